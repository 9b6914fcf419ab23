#include "tests/reports/R101Reference.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace {

class Reader {
public:
    explicit Reader(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database");
    }
    ~Reader() { sqlite3_close(m_db); }

    template <class F>
    void each(const char *sql, F &&f)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        while (sqlite3_step(stmt) == SQLITE_ROW)
            f(stmt);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3 *m_db = nullptr;
};

qint64 id(sqlite3_stmt *s, int c)
{
    return sqlite3_column_type(s, c) == SQLITE_NULL ? -1 : sqlite3_column_int64(s, c);
}

QString text(sqlite3_stmt *s, int c)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    return p ? QString::fromUtf8(p) : QString();
}

QDate day(sqlite3_stmt *s, int c)
{
    return QDate::fromString(text(s, c).left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

R101Reference::R101Reference(const QString &path)
{
    Reader r(path);
    r.each("SELECT ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE FROM DESTINO_ABATE", [&](sqlite3_stmt *s) {
        m_destinations[id(s, 0)] = {text(s, 1), text(s, 2), sqlite3_column_type(s, 3) != SQLITE_NULL, sqlite3_column_int(s, 3)};
    });
    r.each("SELECT PONTO_CONTROLE, DESCRICAO, ORDEM FROM V_DESCRICAO_PONTO_CONTROLE", [&](sqlite3_stmt *s) {
        m_controlPoints[text(s, 0)] = {text(s, 1), sqlite3_column_int(s, 2)};
    });
    r.each("SELECT ID_LOTE_ABATE, SEQUENCIA, DATA, ID_DESTINO_ABATE, ID_ORDEM_COMPRA_GADO FROM LOTE_ABATE", [&](sqlite3_stmt *s) {
        m_lots[id(s, 0)] = {id(s, 0), sqlite3_column_int(s, 1), day(s, 2), id(s, 3), id(s, 4)};
    });
    r.each("SELECT ID_ORDEM_COMPRA_GADO, ID_LINHA_PRODUCAO FROM ORDEM_COMPRA_GADO",
           [&](sqlite3_stmt *s) { m_orderLine[id(s, 0)] = id(s, 1); });
    r.each("SELECT ID_REGISTRO_ABATE, ID_LOTE_ABATE, DATA_ABATE, CODIGO_EMPRESA, PROCEDENCIA_CAMARA, PROCEDENCIA_CAMARA_B,"
           " PROCEDENCIA_CURRAL, ID_TIPIFICACAO, ID_TIPIFICACAO_B FROM REGISTRO_ABATE ORDER BY ID_REGISTRO_ABATE",
           [&](sqlite3_stmt *s) {
               m_carcassesByLot[id(s, 1)].append(
                   {id(s, 0), id(s, 1), day(s, 2), id(s, 3), id(s, 4), id(s, 5), id(s, 6), id(s, 7), id(s, 8)});
           });
    r.each("SELECT ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, ID_HABILITACAO_ANTERIOR, ID_HABILITACAO_ATUAL,"
           " MOTIVO_DESCLASSIFICACAO FROM HISTORICO_ANOMALIA",
           [&](sqlite3_stmt *s) {
               m_anomalies[id(s, 0)].append({text(s, 1), text(s, 2), id(s, 3), id(s, 4), text(s, 5)});
           });
    r.each("SELECT ID_TIPIFICACAO_GADO, GRAXARIA, CONDENACAO, MOTIVO_DESCLASSIFICACAO FROM TIPIFICACAO_GADO",
           [&](sqlite3_stmt *s) {
               m_typifications[id(s, 0)] = {sqlite3_column_int(s, 1), sqlite3_column_int(s, 2), text(s, 3)};
           });
    r.each("SELECT CODIGO_EMPRESA FROM PARAMETROS", [&](sqlite3_stmt *s) { m_companiesWithParameters << id(s, 0); });
}

QList<ReferenceHeader> R101Reference::headers(qint64 line, const QDate &date) const
{
    struct Row {
        ReferenceHeader h;
        int prioridade;
        int ramo;
        int ordemRamo;
        QString chave;
    };
    QList<Row> rows;
    QList<QString> codes = m_controlPoints.keys();
    std::sort(codes.begin(), codes.end(), [&](const QString &a, const QString &b) {
        const int oa = m_controlPoints[a].ordem, ob = m_controlPoints[b].ordem;
        return oa != ob ? oa < ob : a < b;
    });
    for (const QString &code : codes) {
        if (code == QLatin1String("PH"))
            continue;
        const ControlPoint &cp = m_controlPoints[code];
        rows.append({{cp.descricao.left(20), code, "M", 0, 0}, cp.ordem, 1, cp.ordem, code});
    }
    rows.append({{"Condenações", "DIF", "M", 1, 0}, 4, 2, 0, "DIF"});
    rows.append({{"Não Apreendidas", "DIF", "M", 0, 1}, 4, 3, 0, "DIF"});
    QList<Row> origins;
    for (const Lot &lot : m_lots) {
        if (m_orderLine.value(lot.ordem) != line)
            continue;
        for (const Carcass &c : m_carcassesByLot.value(lot.id)) {
            if (c.data != date)
                continue;
            const bool hasOrigin = m_destinations.contains(c.camara);
            const Destination &d2 = m_destinations[lot.destino];
            const QString sigla = hasOrigin ? m_destinations[c.camara].sigla : d2.sigla;
            int prio = 0;
            if (hasOrigin && m_destinations[c.camara].hasPriority)
                prio = m_destinations[c.camara].prioridade;
            else if (d2.hasPriority)
                prio = d2.prioridade;
            Row row{{sigla.left(20), sigla, "P", 0, 0}, 99 + prio, 4, 99 + prio, sigla};
            const bool seen = std::any_of(origins.begin(), origins.end(), [&](const Row &o) {
                return o.h.sigla == row.h.sigla && o.prioridade == row.prioridade;
            });
            if (!seen)
                origins.append(row);
        }
    }
    std::sort(origins.begin(), origins.end(), [](const Row &a, const Row &b) {
        return a.prioridade != b.prioridade ? a.prioridade < b.prioridade : a.chave < b.chave;
    });
    rows += origins;
    rows.append({{"TOTAL", "TOTAL", "P", 0, 0}, 9999, 5, 0, "TOTAL"});
    rows = rows.mid(0, 22);
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.h.tipoGrupo != b.h.tipoGrupo)
            return a.h.tipoGrupo < b.h.tipoGrupo;
        if (a.prioridade != b.prioridade)
            return a.prioridade < b.prioridade;
        return a.h.condenacao < b.h.condenacao;
    });
    QList<ReferenceHeader> out;
    for (const Row &r : rows)
        out << r.h;
    return out;
}

QList<ReferenceLot> R101Reference::lots(qint64 line, const QDate &date, const QList<ReferenceHeader> &headers) const
{
    QList<ReferenceLot> out;
    for (const Lot &lot : m_lots) {
        if (lot.data != date || m_orderLine.value(lot.ordem) != line)
            continue;
        ReferenceLot r;
        r.id = lot.id;
        r.lote = QString::number(lot.sequencia).rightJustified(2, QLatin1Char('0'));
        for (const ReferenceHeader &h : headers)
            r.counts << count(lot.id, h);
        out << r;
    }
    std::stable_sort(out.begin(), out.end(), [](const ReferenceLot &a, const ReferenceLot &b) {
        return a.lote.size() != b.lote.size() ? a.lote.size() < b.lote.size() : a.lote < b.lote;
    });
    return out;
}

bool R101Reference::qualifyingDif(const Carcass &c, const Lot &lot, const QString &motivo) const
{
    if (!m_controlPoints.contains(QStringLiteral("DIF")) || motivo.isEmpty())
        return false;
    const int difOrder = m_controlPoints[QStringLiteral("DIF")].ordem;
    const QList<Anomaly> records = m_anomalies.value(c.id);
    for (const Anomaly &a : records) {
        if (a.ponto != QLatin1String("DIF") || a.atual == Null || a.atual == lot.destino || a.motivo != motivo)
            continue;
        const bool earlierLoss = std::any_of(records.begin(), records.end(), [&](const Anomaly &e) {
            return m_controlPoints.contains(e.ponto) && m_controlPoints[e.ponto].ordem < difOrder && e.atual != Null
                && e.atual != lot.destino;
        });
        if (!earlierLoss)
            return true;
    }
    return false;
}

double R101Reference::count(qint64 lotId, const ReferenceHeader &h) const
{
    const Lot &lot = m_lots[lotId];
    const QList<Carcass> carcasses = m_carcassesByLot.value(lotId);
    double total = 0;
    if (h.tipoGrupo == QLatin1String("M")) {
        const bool reason = h.condenacao == 0 && h.naoApreendidas == 0;
        if (reason && h.sigla != QLatin1String("DIF") && h.sigla != QLatin1String("CUR") && m_controlPoints.contains(h.sigla)) {
            for (const Carcass &c : carcasses) {
                for (const Anomaly &a : m_anomalies.value(c.id)) {
                    if (a.ponto == h.sigla && a.atual != Null && a.atual != lot.destino && a.anterior == lot.destino)
                        total += a.banda == QLatin1String("AB") ? 1.0 : 0.5;
                }
            }
        }
        if (h.sigla == QLatin1String("CUR") && m_controlPoints.contains(QStringLiteral("CUR"))) {
            for (const Carcass &c : carcasses) {
                if (c.curral != Null && c.curral != lot.destino)
                    total += 1.0;
            }
        }
        for (const Carcass &c : carcasses) {
            for (int side = 0; side < 2; ++side) {
                const qint64 tip = side == 0 ? c.tip : c.tipB;
                if (tip == Null || !m_typifications.contains(tip))
                    continue;
                if (side == 0 && !m_companiesWithParameters.contains(c.empresa))
                    continue;
                const Typification &t = m_typifications[tip];
                bool applies = false;
                if (t.graxaria == 1)
                    applies = h.condenacao == 1 && h.naoApreendidas == 0 && (side == 0 || h.sigla == QLatin1String("DIF"));
                else if (t.graxaria == 0 && t.condenacao == 1)
                    applies = h.condenacao == 0 && h.naoApreendidas == 1 && h.sigla == QLatin1String("DIF");
                else if ((t.graxaria == 2 || t.graxaria == 3) && t.condenacao == 1)
                    applies = h.condenacao == 0 && h.naoApreendidas == 0 && h.sigla == QLatin1String("DIF");
                if (applies && qualifyingDif(c, lot, t.motivo))
                    total += 0.5;
            }
        }
    } else if (h.condenacao == 0 && h.naoApreendidas == 0) {
        for (const Carcass &c : carcasses) {
            for (qint64 origin : {c.camara, c.camaraB}) {
                const QString sigla =
                    m_destinations.contains(origin) ? m_destinations[origin].sigla : m_destinations[lot.destino].sigla;
                if (sigla == h.sigla || h.sigla == QLatin1String("TOTAL"))
                    total += 0.5;
            }
        }
    }
    return total;
}
