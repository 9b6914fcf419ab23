#include "bench/R101Yardstick.h"

#include "platform/data/Query.h"
#include "reports/r101/R101ReportData.h"

#include <cmath>

namespace {

// The day's carcasses of the line, with their lot L.
const QStringList DayCarcasses = {
    QStringLiteral("          FROM ZELAN_PEC.LOTE_ABATE L"),
    QStringLiteral("          JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
    QStringLiteral("          JOIN ZELAN_PEC.REGISTRO_ABATE R ON R.ID_LOTE_ABATE = L.ID_LOTE_ABATE"),
};
const QString DayFilter = QStringLiteral("         WHERE L.DATA = :DATA_ABATE AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO");

// A condemnation of one side: the header row it counts under follows from the typification
// (rendering -> "Condenações", other condemnation -> "Não Apreendidas", seizure -> the 'DIF'
// control point), and only with a first 'DIF' record of the same reason.
QStringList condemnations(const QString &typificationColumn, bool needsParametros)
{
    QStringList lines = {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT R.ID_LOTE_ABATE, 'M' TIPO_GRUPO, 'DIF' SIGLA,"),
        QStringLiteral("               CASE WHEN TF.GRAXARIA = 1 THEN 1 ELSE 0 END CONDENACAO,"),
        QStringLiteral("               CASE WHEN TF.GRAXARIA = 0 THEN 1 ELSE 0 END NAO_APREENDIDAS, 0.5 QTDE"),
    };
    lines << DayCarcasses;
    lines << QStringLiteral("          JOIN ZELAN_PEC.TIPIFICACAO_GADO TF ON TF.ID_TIPIFICACAO_GADO = R.%1").arg(typificationColumn);
    if (needsParametros)
        lines << QStringLiteral("          JOIN ZELAN_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA");
    lines << DayFilter;
    lines << QStringList{
        QStringLiteral("           AND (TF.GRAXARIA = 1 OR (TF.GRAXARIA IN (0, 2, 3) AND TF.CONDENACAO = 1))"),
        QStringLiteral("           AND EXISTS (SELECT 1"),
        QStringLiteral("                         FROM ZELAN_PEC.HISTORICO_ANOMALIA HH"),
        QStringLiteral("                         JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE VH ON VH.PONTO_CONTROLE = HH.PONTO_CONTROLE"),
        QStringLiteral("                        WHERE HH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("                          AND HH.PONTO_CONTROLE = 'DIF'"),
        QStringLiteral("                          AND L.ID_DESTINO_ABATE <> HH.ID_HABILITACAO_ATUAL"),
        QStringLiteral("                          AND HH.MOTIVO_DESCLASSIFICACAO = TF.MOTIVO_DESCLASSIFICACAO"),
        QStringLiteral("                          AND NOT EXISTS (SELECT 1"),
        QStringLiteral("                                            FROM ZELAN_PEC.HISTORICO_ANOMALIA HHH"),
        QStringLiteral("                                            JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE VHH"),
        QStringLiteral("                                              ON VHH.PONTO_CONTROLE = HHH.PONTO_CONTROLE"),
        QStringLiteral("                                           WHERE HHH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("                                             AND VHH.ORDEM < VH.ORDEM"),
        QStringLiteral("                                             AND L.ID_DESTINO_ABATE <> HHH.ID_HABILITACAO_ATUAL))"),
    };
    return lines;
}

QStringList origins(const QString &column)
{
    QStringList lines = {
        QStringLiteral("        UNION ALL"),
        QStringLiteral("        SELECT R.ID_LOTE_ABATE, 'P' TIPO_GRUPO, NVL(D.SIGLA, D2.SIGLA) SIGLA, 0, 0, 0.5 QTDE"),
    };
    lines << DayCarcasses;
    lines << QStringLiteral("          LEFT JOIN ZELAN_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.%1").arg(column)
          << QStringLiteral("          JOIN ZELAN_PEC.DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE")
          << DayFilter;
    return lines;
}

QStringList statement()
{
    QStringList lines = {
        QStringLiteral("SELECT ID_LOTE_ABATE, TIPO_GRUPO, SIGLA, CONDENACAO, NAO_APREENDIDAS, SUM(QTDE) QTDE"),
        QStringLiteral("  FROM (SELECT R.ID_LOTE_ABATE, 'M' TIPO_GRUPO, H.PONTO_CONTROLE SIGLA, 0 CONDENACAO, 0 NAO_APREENDIDAS,"),
        QStringLiteral("               CASE WHEN H.BANDA = 'AB' THEN 1 ELSE 0.5 END QTDE"),
    };
    lines << DayCarcasses;
    lines << QStringList{
        QStringLiteral("          JOIN ZELAN_PEC.HISTORICO_ANOMALIA H ON H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE"),
        QStringLiteral("          JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = H.PONTO_CONTROLE"),
        DayFilter,
        QStringLiteral("           AND H.PONTO_CONTROLE <> 'DIF' AND H.PONTO_CONTROLE <> 'CUR'"),
        QStringLiteral("           AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL"),
        QStringLiteral("           AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE"),
        QStringLiteral("        UNION ALL"),
        // The corral origin against the lot's own destination, which is what the session
        // routine of the report's statement returns for it.
        QStringLiteral("        SELECT R.ID_LOTE_ABATE, 'M', 'CUR', 0, 0, 1"),
    };
    lines << DayCarcasses;
    lines << QStringLiteral("          JOIN ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = 'CUR'")
          << DayFilter
          << QStringLiteral("           AND R.PROCEDENCIA_CURRAL <> L.ID_DESTINO_ABATE");
    lines << condemnations(QStringLiteral("ID_TIPIFICACAO"), true);
    lines << condemnations(QStringLiteral("ID_TIPIFICACAO_B"), false);
    lines << origins(QStringLiteral("PROCEDENCIA_CAMARA"));
    lines << origins(QStringLiteral("PROCEDENCIA_CAMARA_B"));
    lines << QStringLiteral("        UNION ALL")
          << QStringLiteral("        SELECT R.ID_LOTE_ABATE, 'P', 'TOTAL', 0, 0, 1");
    lines << DayCarcasses;
    lines << DayFilter;
    lines << QStringLiteral("       )")
          << QStringLiteral(" GROUP BY ID_LOTE_ABATE, TIPO_GRUPO, SIGLA, CONDENACAO, NAO_APREENDIDAS");
    return lines;
}

QString key(double lot, const QString &group, const QString &sigla, double condemnation, double notSeized)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(qint64(lot)).arg(group, sigla).arg(qint64(condemnation)).arg(qint64(notSeized));
}

} // namespace

struct R101Yardstick::Impl {
    Query query;
};

R101Yardstick::R101Yardstick(Connection *connection) : d(new Impl)
{
    d->query.setConnection(connection);
    d->query.setSql(statement());
}

R101Yardstick::~R101Yardstick()
{
    delete d;
}

void R101Yardstick::run(double idLinhaProducao, const QDate &day)
{
    Query &q = d->query;
    q.close();
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(idLinhaProducao);
    q.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(day);
    q.open();
    m_counts.clear();
    for (q.first(); !q.eof(); q.next()) {
        m_counts.insert(key(q.value(QStringLiteral("ID_LOTE_ABATE")).toDouble(), q.value(QStringLiteral("TIPO_GRUPO")).toString(),
                            q.value(QStringLiteral("SIGLA")).toString(), q.value(QStringLiteral("CONDENACAO")).toDouble(),
                            q.value(QStringLiteral("NAO_APREENDIDAS")).toDouble()),
                        q.value(QStringLiteral("QTDE")).toDouble());
    }
    q.close();
}

QString R101Yardstick::differenceFrom(R101ReportData &data) const
{
    DataSet &lots = data.cds_Relatorio;
    Query &header = data.Q_SiglasCabecalho;
    int compared = 0;
    for (lots.first(); !lots.eof(); lots.next()) {
        const double lot = lots.fieldByName(QStringLiteral("ID_LOTE_ABATE")).asFloat();
        int p = 1;
        for (header.first(); !header.eof(); header.next(), ++p) {
            Field *column = lots.findField(QStringLiteral("COLUNA%1").arg(p));
            if (!column)
                continue;
            const QString k = key(lot, header.value(QStringLiteral("TIPO_GRUPO")).toString(), header.value(QStringLiteral("SIGLA")).toString(),
                                  header.value(QStringLiteral("CONDENACAO")).toDouble(), header.value(QStringLiteral("NAO_APREENDIDAS")).toDouble());
            const double expected = m_counts.value(k, 0.0);
            if (std::abs(column->asFloat() - expected) > 1e-9)
                return QStringLiteral("lot %1, column %2 (%3): the report counts %4, the yardstick %5")
                    .arg(qint64(lot)).arg(p).arg(k).arg(column->asFloat()).arg(expected);
            ++compared;
        }
    }
    lots.first();
    if (compared == 0)
        return QStringLiteral("there were no counts to compare");
    return QString();
}
