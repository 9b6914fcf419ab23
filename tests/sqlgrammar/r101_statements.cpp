// Prints every statement the module can send to its database, exactly as the module writes them
// (Oracle's dialect, before the embedded engine rewrites anything), as a JSON array of
// {"source", "text"} for the grammar check:
//
//   r101_statements OUTPUT.json
//
// Most are recorded as they run on a small demo database: the session set-up, the server
// look-ups, a whole R101 report run (its per-lot reference count included), a week's period
// figures. The R101 statement list, the lookup dialogs' statements for a sample definition
// (every search operator and case option, typed comparisons on a number and a date field) and
// the preflight's statements and those of a consistent read on Oracle are added as written, so a
// statement the run happens to skip is still checked.

#include "lookup/LookupStatement.h"
#include "platform/data/Connection.h"
#include "platform/data/OracleConsistentRead.h"
#include "platform/data/SqlDialect.h"
#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodStatements.h"
#include "reports/r101/R101Preflight.h"
#include "session/SessionPreflight.h"
#include "session/PlantContractKit.h"
#include "lookup/LookupPreflight.h"
#include "reports/r101/R101Report.h"
#include "reports/r101/R101Statements.h"
#include "session/CompanyNames.h"
#include "session/ServerLookups.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/DemoSession.h"
#include "tests/reports/R101PerLotCounts.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

namespace {

struct Sent {
    QString source;
    QString text;
};

// The embedded engine, noting the text of every statement before it translates it.
class RecordingDialect : public SqlDialect {
public:
    RecordingDialect(QList<Sent> *sink, const QString *step) : m_sink(sink), m_step(step) {}

    QString qtDriver() const override { return m_inner.qtDriver(); }
    void configure(QSqlDatabase &db, const ParamList &params) override { m_inner.configure(db, params); }
    void afterOpen(QSqlDatabase &db, const ParamList &params) override { m_inner.afterOpen(db, params); }
    void beforeClose(QSqlDatabase &db) override { m_inner.beforeClose(db); }
    QString translate(const QString &statement) override { return m_inner.translate(statement); }
    bool executeDirect(const QSqlDatabase &db, const QString &statement) override { return m_inner.executeDirect(db, statement); }
    void beforeExecute(const QString &statement) override
    {
        m_sink->append({*m_step, statement});
        m_inner.beforeExecute(statement);
    }
    int beginConsistentRead(QSqlDatabase &db) override { return m_inner.beginConsistentRead(db); }
    int endConsistentRead(QSqlDatabase &db) noexcept override { return m_inner.endConsistentRead(db); }
    QVariant bindValue(const QVariant &value) override { return m_inner.bindValue(value); }
    ColumnType columnType(const QSqlQuery &query, int column) override { return m_inner.columnType(query, column); }

private:
    EmbeddedDialect m_inner;
    QList<Sent> *m_sink;
    const QString *m_step;
};

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The lookup dialogs' statements around a sample definition: both dialogs' wrappings, with an
// order and with each search condition the search bar can build.
QList<Sent> lookupStatements()
{
    const QString sample =
        QStringLiteral("SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.CIDADE FROM ZELAN_FIS.EMPRESA E WHERE E.UF = 'SP'");
    QList<Sent> out;
    const QStringList simple = LookupStatement::wrapped(QStringLiteral("SELECT * FROM ("), sample, QStringLiteral(")"));
    const QStringList report = LookupStatement::wrapped(QStringLiteral("SELECT T.*  FROM ("), sample, QStringLiteral(") T "));
    out.append({QStringLiteral("lookup dialog"), joined(simple)});
    out.append(
        {QStringLiteral("lookup dialog, ordered"), joined(LookupStatement::withOrderBy(simple, QStringLiteral("RAZAO_SOCIAL")))});
    out.append({QStringLiteral("multi-selection lookup dialog"), joined(report)});
    const QList<std::pair<LookupStatement::CaseOption, QString>> options = {
        {LookupStatement::CaseOption::Maiuscula, QStringLiteral("upper case")},
        {LookupStatement::CaseOption::Minuscula, QStringLiteral("lower case")},
        {LookupStatement::CaseOption::Identico, QStringLiteral("as typed")},
    };
    const QStringList ordered = LookupStatement::withOrderBy(simple, QStringLiteral("CIDADE"));
    for (const QString &operador : LookupStatement::operators()) {
        for (const auto &[option, name] : options) {
            const auto condition =
                LookupStatement::searchCondition(QStringLiteral("RAZAO_SOCIAL"), option, operador, QStringLiteral("Frigo"));
            out.append({QStringLiteral("lookup search '%1', %2").arg(operador, name),
                        joined(LookupStatement::withWhereLine(ordered, condition.whereLine))});
        }
        // Typed comparisons on a number and on a date field.
        const QList<std::tuple<LookupStatement::ValueKind, QString, QString>> typed = {
            {LookupStatement::ValueKind::Number, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("12")},
            {LookupStatement::ValueKind::Date, QStringLiteral("DATA_ABATE"), QStringLiteral("15/12/2026")},
        };
        for (const auto &[kind, field, value] : typed) {
            const auto condition =
                LookupStatement::searchCondition(field, LookupStatement::CaseOption::Maiuscula, operador, value, kind);
            const QStringList built = LookupStatement::withWhereLine(report, condition.whereLine)
                << QStringLiteral(" AND ATIVO = 1 ");
            out.append({QStringLiteral("lookup search '%1' on %2").arg(operador, field), joined(built)});
        }
    }
    return out;
}

int run(const QString &outputPath)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString path = dir.filePath(QStringLiteral("plant.db"));
    DemoOptions options;
    options.days = 1;
    options.lotsPerDay = 3;
    options.carcassesPerLot = 8;
    options.endDate = QDate(2026, 3, 2);
    DemoData::createFile(path, options);

    QList<Sent> sent;
    QString step = QStringLiteral("session set-up");
    {
        DemoSession session(path, false);
        Connection *connection = session.connection();
        connection->setDialectFactory([&] { return std::make_unique<RecordingDialect>(&sent, &step); });
        connection->open();
        step = QStringLiteral("company change");
        session.library()->SetEmpresa(1);

        step = QStringLiteral("server look-ups");
        DataHoraServidor();
        LogotipoEmpresa();
        LogotipoEmpresa(1.0);

        step = QStringLiteral("R101 report run");
        {
            R101Report report(connection);
            report.chosenLine = [] { return double(DemoData::MainLine); };
            report.chosenDate = [&] { return options.endDate; };
            report.data.openLines();
            report.runDataSteps(1);
            report.ppRelatorio.generate();
            step = QStringLiteral("R101 per-lot reference count");
            R101PerLotCounts(connection).fill(report.data);
        }
        step = QStringLiteral("R101 period figures");
        R101PeriodFigures::load(connection, double(DemoData::MainLine), options.endDate.addDays(-6), options.endDate);
    }

    const QList<std::pair<const char *, QStringList>> r101 = {
        {"R101 production lines", R101Statements::linhaProducao()},
        {"company names of the line lists", nomesEmpresasStatement()},
        {"R101 lots", R101Statements::relatorio()},
        {"R101 line of a day without lots", R101Statements::linhaSemLotes()},
        {"R101 emission switch", R101Statements::emissaoRelatorio()},
        {"R101 header rows", R101Statements::siglasCabecalho()},
        {"R101 per-lot count", R101PerLotCounts::statement()},
        {"R101 day's counts", R101Statements::quantidadesDia()},
        {"R101 legend", R101Statements::legendaHabilitacao()},
        {"R101 period line", R101PeriodStatements::linha()},
        {"R101 period lots per day", R101Statements::lotesPorDia()},
        {"R101 period figures", R101PeriodStatements::quantidadesDia()},
    };
    for (const auto &[name, lines] : r101)
        sent.append({QString::fromLatin1(name), joined(lines)});
    sent.append(lookupStatements());
    // The preflight's own statements (object probes, routines, session settings) and the run's
    // read-only transaction, which the embedded engine opens without a statement.
    for (const QString &statement : SessionPreflight::statements() + R101Preflight::statements())
        sent.append({QStringLiteral("preflight"), statement});
    for (const QString &statement : LookupPreflight::statements())
        sent.append({QStringLiteral("preflight: lookup"), statement});
    // The DBA kit's statements, SQL*Plus commands and substitution variables left out.
    for (const PlantContractKit::File &file : PlantContractKit::files()) {
        QStringList kept;
        for (const QString &line : file.text.split(QLatin1Char('\n'))) {
            static const QRegularExpression sqlPlus(QStringLiteral("^(SET|ACCEPT|PROMPT|--)|&"));
            if (!line.contains(sqlPlus))
                kept << line;
        }
        // Each statement keeps its ";" (the grammar takes DDL as a script's), each block its "END;".
        static const QRegularExpression end(QStringLiteral("(?<=;)\\s*\n(?=\\s*(SELECT|GRANT|CREATE|ALTER|$))|\n/\n"));
        for (QString statement : kept.join(QLatin1Char('\n')).split(end, Qt::SkipEmptyParts)) {
            statement = statement.trimmed();
            if (!statement.isEmpty())
                sent.append({QStringLiteral("DBA kit: ") + file.name, statement});
        }
    }
    // What a consistent read sends to Oracle (the embedded engine has a read transaction instead).
    for (const QString &statement : OracleConsistentRead::statements())
        sent.append({QStringLiteral("Oracle consistent read"), statement});

    // The role password is a secret: it never goes into a file or a test log.
    static const QRegularExpression secret(QStringLiteral("(IDENTIFIED\\s+BY\\s+).*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QJsonArray array;
    QSet<QString> seen;
    for (Sent s : std::as_const(sent)) {
        s.text.replace(secret, QStringLiteral("\\1********"));
        if (seen.contains(s.text))
            continue;
        seen.insert(s.text);
        array.append(QJsonObject{{QStringLiteral("source"), s.source}, {QStringLiteral("text"), s.text}});
    }
    QFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(outputPath).toStdString());
    file.write(QJsonDocument(array).toJson());
    std::printf("%lld statements written to %s\n", static_cast<long long>(array.size()), qPrintable(outputPath));
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: r101_statements OUTPUT.json\n");
        return 64;
    }
    try {
        return run(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101_statements: %s\n", e.what());
        return 1;
    }
}
