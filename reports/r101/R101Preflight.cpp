#include "reports/r101/R101Preflight.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "reports/r101/R101ReportData.h"
#include "reports/r101/R101Statements.h"
#include "session/LogoPicture.h"
#include "session/Preflight.h"
#include "session/ServerLookups.h"
#include "session/SessionPreflight.h"

#include <QElapsedTimer>
#include <functional>

const QString R101Preflight::LineCheck = QStringLiteral("Linha de produção");

namespace {

QStringList lotsWithTime()
{
    return {QStringLiteral(
                "SELECT COUNT(*) TOTAL, NVL(SUM(CASE WHEN L.DATA <> CAST(:DATA_ABATE AS DATE) THEN 1 ELSE 0 END), 0) COM_HORA"),
            QStringLiteral("  FROM ZELAN_PEC.LOTE_ABATE L"),
            QStringLiteral("  JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
            QStringLiteral(" WHERE ") + R101Statements::dayRange(QStringLiteral("L.DATA"))
                + QStringLiteral(" AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")};
}

QStringList carcassesWithTime()
{
    return {
        QStringLiteral(
            "SELECT COUNT(*) TOTAL, NVL(SUM(CASE WHEN R.DATA_ABATE <> CAST(:DATA_ABATE AS DATE) THEN 1 ELSE 0 END), 0) COM_HORA"),
        QStringLiteral("  FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral("  JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral(" WHERE ") + R101Statements::dayRange(QStringLiteral("R.DATA_ABATE"))
            + QStringLiteral(" AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")};
}

QString number(double value)
{
    return FormatSettings::global().floatToText(value);
}

QString plural(quint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Time and round trips of one step on the connection.
class Measure {
public:
    explicit Measure(Connection &c) : m_connection(c), m_trips(c.roundTrips()) { m_timer.start(); }
    QString text() const
    {
        return QStringLiteral("%1 ms, %2")
            .arg(FormatSettings::global().formatFloat(QStringLiteral("0.0"), m_timer.nsecsElapsed() / 1e6),
                 plural(m_connection.roundTrips() - m_trips, "ida e volta ao servidor", "idas e voltas ao servidor"));
    }

private:
    Connection &m_connection;
    quint64 m_trips;
    QElapsedTimer m_timer;
};

// A failure of one of the module's own statements: the server's words, then what to do.
void failedStatement(Preflight &report, const QString &name, const std::exception &e)
{
    const QString text = Preflight::reason(e);
    report.fail(name, QStringLiteral("o comando do módulo falhou no servidor"), Preflight::serverPart(text),
                SessionPreflight::SendToSupport);
}

// What the report would find of the line's company's letterhead.
QString letterheadFinding(Connection &connection, double company)
{
    Query q(&connection);
    q.setSql(logotipoEmpresaCodigoStatement());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsId(company);
    q.open();
    if (q.isEmpty() || q.value(QStringLiteral("LOGOTIPO")).isNull())
        return QStringLiteral("sem logotipo (o relatório sai sem ele)");
    const QByteArray bytes = q.value(QStringLiteral("LOGOTIPO")).toByteArray();
    return decodeLogoPicture(bytes).isNull()
        ? QStringLiteral("%1 bytes que não são um bitmap legível (o relatório sai sem logotipo)").arg(bytes.size())
        : QStringLiteral("bitmap de %1 bytes").arg(bytes.size());
}

}  // namespace

R101Preflight::R101Preflight(Preflight &report) : m_report(report) {}

QStringList R101Preflight::statements()
{
    return {lotsWithTime().join(QLatin1Char('\n')), carcassesWithTime().join(QLatin1Char('\n'))};
}

std::optional<R101Preflight::Target> R101Preflight::run(Connection &connection, std::optional<double> wantedLine,
                                                        const QDate &wantedDate)
{
    Target target;
    target.date = wantedDate.isValid() ? wantedDate : QDate::currentDate();
    const std::optional<double> line = chooseLine(connection, wantedLine, &target.company);
    if (!line)
        return std::nullopt;
    target.line = *line;
    timesOfDay(connection, target.line, target.date);
    reportRun(connection, target.line, target.company, target.date, QStringLiteral("dia escolhido"));
    target.busiestDay = busiestDay(connection, target.line, target.date);
    if (target.busiestDay.isValid() && target.busiestDay != target.date)
        reportRun(connection, target.line, target.company, target.busiestDay, QStringLiteral("dia mais movimentado"));
    return target;
}

std::optional<double> R101Preflight::chooseLine(Connection &connection, std::optional<double> wanted, double *company)
{
    R101ReportData data(&connection);
    const QString lines = QStringLiteral("Linhas de produção");
    try {
        const Measure measure(connection);
        data.openLines();
        m_report.ok(
            lines,
            QStringLiteral("%1, %2").arg(
                plural(quint64(data.cds_LinhaProducao.recordCount()), "linha visível", "linhas visíveis"), measure.text()));
    } catch (const std::exception &e) {
        failedStatement(m_report, lines, e);
        m_report.dependsOn(LineCheck, lines);
        return std::nullopt;
    }
    DataSet &list = data.cds_LinhaProducao;
    for (list.first(); !list.eof(); list.next()) {
        const double id = list.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
        if (!wanted || *wanted == id) {
            *company = list.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
            m_report.ok(LineCheck,
                        QStringLiteral("linha %1 (%2), da empresa %3")
                            .arg(number(id), list.fieldByName(QStringLiteral("DESCRICAO")).asString(), number(*company)));
            return id;
        }
    }
    m_report.fail(
        LineCheck,
        wanted ? QStringLiteral("a linha %1 não é uma linha de abate ativa visível para esta sessão").arg(number(*wanted))
               : QStringLiteral("a sessão não vê nenhuma linha de abate ativa"),
        QString(),
        QStringLiteral("escolha com --line uma linha da lista do relatório, ou dê ao usuário permissão na empresa da linha"));
    return std::nullopt;
}

void R101Preflight::timesOfDay(Connection &connection, double line, const QDate &date)
{
    const QString name = QStringLiteral("Datas com hora");
    const QString day = FormatSettings::global().formatDate(date);
    try {
        Query q(&connection);
        QStringList found;
        quint64 stamped = 0;
        for (const auto &[statement, what] : {std::pair{lotsWithTime(), "lotes"}, std::pair{carcassesWithTime(), "carcaças"}}) {
            q.setSql(statement);
            q.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(date);
            q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(line);
            q.open();
            const quint64 withTime = quint64(q.value(QStringLiteral("COM_HORA")).toDouble());
            stamped += withTime;
            found << QStringLiteral("%1 de %2 %3")
                         .arg(withTime)
                         .arg(quint64(q.value(QStringLiteral("TOTAL")).toDouble()))
                         .arg(QString::fromUtf8(what));
        }
        const QString text =
            QStringLiteral("%1 da linha %2 em %3 têm hora do dia").arg(found.join(QStringLiteral(" e ")), number(line), day);
        if (stamped == 0)
            m_report.ok(name, text);
        else
            m_report.warn(
                name, text + QStringLiteral(". O R101 os conta no seu dia; um programa que compare a data com \"=\" os perde"),
                QStringLiteral("confira se os programas que gravam LOTE_ABATE.DATA e REGISTRO_ABATE.DATA_ABATE deviam "
                               "gravar só a data (um abate depois da meia-noite conta no dia seguinte)"));
    } catch (const std::exception &e) {
        failedStatement(m_report, name, e);
    }
}

QDate R101Preflight::busiestDay(Connection &connection, double line, const QDate &date)
{
    const QString name = QStringLiteral("Dia mais movimentado");
    const QDate first = date.addDays(-30), last = date.addDays(-1);
    try {
        Query q(&connection);
        q.setSql(R101Statements::lotesPorDia());
        q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(line);
        q.paramByName(QStringLiteral("PRIMEIRO_DIA")).setAsDate(first);
        q.paramByName(QStringLiteral("ULTIMO_DIA")).setAsDate(last);
        QDate busiest;
        double most = 0;
        q.forEachRow([&](const QList<QVariant> &row) {
            const double lots = row[q.fieldIndex(QStringLiteral("LOTES"))].toDouble();
            const QDate day =
                convertToFieldType(row[q.fieldIndex(QStringLiteral("DIA"))], DataType::DateTime).toDateTime().date();
            if (lots > most || (lots == most && day > busiest)) {
                most = lots;
                busiest = day;
            }
        });
        const QString period = QStringLiteral("de %1 a %2")
                                   .arg(FormatSettings::global().formatDate(first), FormatSettings::global().formatDate(last));
        if (!busiest.isValid()) {
            m_report.warn(name,
                          QStringLiteral("a linha não tem lotes %1: os comandos só rodaram sobre o dia escolhido").arg(period),
                          QStringLiteral("rode o preflight com --date num dia de abate da linha"));
            return QDate();
        }
        m_report.ok(name,
                    QStringLiteral("%1, com %2 (%3)")
                        .arg(FormatSettings::global().formatDate(busiest), plural(quint64(most), "lote", "lotes"), period));
        return busiest;
    } catch (const std::exception &e) {
        failedStatement(m_report, name, e);
        return QDate();
    }
}

bool R101Preflight::dataSteps(Connection &connection, double line, double company, const QDate &date, const QString &where)
{
    R101ReportData data(&connection);
    const auto rows = [](quint64 n) { return plural(n, "linha", "linhas"); };
    const auto step = [&](const QString &name, const std::function<QString()> &work) {
        const QString check = QStringLiteral("%1 (%2)").arg(name, where);
        const Measure measure(connection);
        try {
            const QString found = work();
            m_report.ok(check, QStringLiteral("%1, %2").arg(found, measure.text()));
            return true;
        } catch (const std::exception &e) {
            failedStatement(m_report, check, e);
            return false;
        }
    };
    return step(QStringLiteral("Lotes do dia"),
                [&] {
                    data.loadLots(line, date);
                    return rows(quint64(data.cds_Relatorio.recordCount()));
                })
        && step(QStringLiteral("Data de emissão"),
                [&] { return data.emissionDateSwitch(company) ? QStringLiteral("impressa") : QStringLiteral("não impressa"); })
        && step(QStringLiteral("Cabeçalhos das colunas"),
                [&] {
                    data.openHeaderRows(line, date);
                    return rows(quint64(data.Q_SiglasCabecalho.recordCount()));
                })
        && step(QStringLiteral("Contagens do dia"),
                [&] {
                    data.preencheQuantidades(line, date);
                    return rows(data.Q_QuantidadesDia.rowsRead());
                })
        && step(QStringLiteral("Legenda"),
                [&] {
                    data.openLegend(line, date);
                    return rows(quint64(data.cdsLegendaHabilitacao.recordCount()));
                })
        // The letterhead is that of the company owning the line.
        && step(QStringLiteral("Logotipo da empresa"), [&] { return letterheadFinding(connection, company); });
}

void R101Preflight::reportRun(Connection &connection, double line, double company, const QDate &date, const QString &label)
{
    const QString where = QStringLiteral("%1, linha %2, %3").arg(label, number(line), FormatSettings::global().formatDate(date));
    QElapsedTimer total;
    total.start();
    const quint64 statementsBefore = connection.statementExecutions();
    const quint64 tripsBefore = connection.roundTrips();
    const bool passed = SessionPreflight::inConsistentRead(m_report, connection, where,
                                                           [&] { return dataSteps(connection, line, company, date, where); });
    if (!passed)
        return;
    m_report.ok(QStringLiteral("Execução do relatório (%1)").arg(where),
                QStringLiteral("%1 e %2 em %3 ms")
                    .arg(plural(connection.statementExecutions() - statementsBefore, "comando", "comandos"),
                         plural(connection.roundTrips() - tripsBefore, "ida e volta ao servidor", "idas e voltas ao servidor"))
                    .arg(total.elapsed()));
}
