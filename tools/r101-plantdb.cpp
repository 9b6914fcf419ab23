// r101-plantdb: creates the embedded plant database with demo content, and describes one.
//
//   r101-plantdb create FILE [--days N] [--lots-per-day M] [--carcasses-per-lot K] [--seed S]
//                            [--end-date YYYY-MM-DD] [--heavy] [--history-days H] [--force]
//                            [--spike-day YYYY-MM-DD [--spike-days N] [--spike-point CODE]
//                             [--spike-percent P]]
//   r101-plantdb describe FILE

#include "platform/core/Errors.h"
#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/PlantFile.h"
#include "platform/plantdb/PlantSchema.h"
#include "platform/plantdb/PlantStatement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

const char Usage[] = "Usage:\n"
                     "  r101-plantdb create FILE [options]   create a plant database with demo content\n"
                     "  r101-plantdb describe FILE           show what a plant database holds\n"
                     "\n"
                     "Options of create:\n"
                     "  --days N               days with lots, ending on the end date (default 5)\n"
                     "  --lots-per-day M       lots a day on the main line (default 8)\n"
                     "  --carcasses-per-lot K  mean carcasses per lot (default 30)\n"
                     "  --seed S               seed of the generator (default 101)\n"
                     "  --end-date YYYY-MM-DD  last day with lots (default today)\n"
                     "  --heavy                about 120 lots and 6,000 carcasses on the main line on the last\n"
                     "                         day, after a year of history; the options above still apply\n"
                     "  --history-days H       days of history before those days, Sundays off (default 0)\n"
                     "  --force                replace FILE when it exists\n"
                     "  --spike-day YYYY-MM-DD plant a spike for the control charts: from that day on the main\n"
                     "                         line, about P per cent of the carcasses more lose their\n"
                     "                         destination at one control point\n"
                     "  --spike-days N         days the spike lasts (default 1)\n"
                     "  --spike-point CODE     its control point: PE, VIS, MIC or EXP (default VIS)\n"
                     "  --spike-percent P      its share of the day's carcasses, 1 to 100 (default 10)\n";

class UsageError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int positiveNumber(const QString &option, const QString &text, int minimum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw UsageError(
            QStringLiteral("The option %1 needs a whole number of at least %2, not \"%3\".").arg(option).arg(minimum).arg(text));
    return value;
}

QDate isoDate(const QString &option, const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw UsageError(QStringLiteral("The option %1 needs a date written YYYY-MM-DD, not \"%2\".").arg(option, text));
    return date;
}

int create(const QStringList &args)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        throw UsageError(QStringLiteral("create needs the path of the file to create."));
    const QString &path = args.first();
    const bool heavy = args.contains(QStringLiteral("--heavy"));
    DemoOptions options = heavy ? DemoOptions::heavy() : DemoOptions();
    bool force = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args[i];
        if (option == QLatin1String("--heavy"))
            continue;
        if (option == QLatin1String("--force")) {
            force = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("Unknown option or missing value: %1.").arg(option));
        const QString &value = args.at(++i);
        if (option == QLatin1String("--days"))
            options.days = positiveNumber(option, value, 1);
        else if (option == QLatin1String("--lots-per-day"))
            options.lotsPerDay = positiveNumber(option, value, 1);
        else if (option == QLatin1String("--carcasses-per-lot"))
            options.carcassesPerLot = positiveNumber(option, value, 1);
        else if (option == QLatin1String("--history-days"))
            options.historyDays = positiveNumber(option, value, 0);
        else if (option == QLatin1String("--seed")) {
            bool ok = false;
            options.seed = value.toULongLong(&ok);
            if (!ok)
                throw UsageError(QStringLiteral("The seed must be a whole number, not \"%1\".").arg(value));
        } else if (option == QLatin1String("--end-date")) {
            options.endDate = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!options.endDate.isValid())
                throw UsageError(QStringLiteral("The end date must be written YYYY-MM-DD, not \"%1\".").arg(value));
        } else if (option == QLatin1String("--spike-day")) {
            options.spikeDay = isoDate(option, value);
        } else if (option == QLatin1String("--spike-days")) {
            options.spikeDays = positiveNumber(option, value, 1);
        } else if (option == QLatin1String("--spike-percent")) {
            options.spikePercent = positiveNumber(option, value, 1);
            if (options.spikePercent > 100)
                throw UsageError(QStringLiteral("The option --spike-percent takes at most 100, not \"%1\".").arg(value));
        } else if (option == QLatin1String("--spike-point")) {
            if (!DemoOptions::spikePoints().contains(value))
                throw UsageError(QStringLiteral("The option --spike-point takes %1, not \"%2\".")
                                     .arg(DemoOptions::spikePoints().join(QStringLiteral(", ")), value));
            options.spikePoint = value;
        } else {
            throw UsageError(QStringLiteral("Unknown option: %1.").arg(option));
        }
    }

    const bool spikeShaped = std::any_of(args.begin(), args.end(), [](const QString &a) {
        return a == QLatin1String("--spike-days") || a == QLatin1String("--spike-point") || a == QLatin1String("--spike-percent");
    });
    if (spikeShaped && !options.spikeDay.isValid())
        throw UsageError(
            QStringLiteral("--spike-days, --spike-point and --spike-percent shape a spike: give its --spike-day too."));

    QElapsedTimer timer;
    timer.start();
    DemoData::createFile(path, options, force);
    out() << QStringLiteral("Created %1 (%2 days up to %3) in %4 s.\n")
                 .arg(path)
                 .arg(options.days + options.historyDays)
                 .arg(options.lastDay().toString(Qt::ISODate))
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
    return 0;
}

// A read-only connection to an existing plant file.
class ReadOnlyPlant {
public:
    explicit ReadOnlyPlant(const QString &path) : m_file(checkedPath(path), PlantFile::Mode::ReadOnly)
    {
        if (queryPlantInteger(db(), "PRAGMA user_version") != PlantSchema::Version)
            throw ModuleError(QStringLiteral("%1 is not a plant database of this version.").arg(path));
    }
    sqlite3 *db() const { return m_file.handle(); }

private:
    static const QString &checkedPath(const QString &path)
    {
        if (!QFileInfo::exists(path))
            throw ModuleError(QStringLiteral("There is no file %1.").arg(path));
        return path;
    }

    PlantFile m_file;
};

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString logoText(PlantStatement &q, int column)
{
    if (q.isNull(column))
        return QStringLiteral("no logo");
    const qint64 size = q.integer(column);
    const QString kind = q.text(column + 1);
    return QStringLiteral("logo %1 (%2 bytes)").arg(kind).arg(size);
}

// Each company with its SIF, place, logo and emission-date switch.
void describeCompanies(sqlite3 *db, QTextStream &s)
{
    PlantStatement companies(db,
                             "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF, LENGTH(LOGOTIPO),"
                             " CASE WHEN SUBSTR(LOGOTIPO, 1, 2) = X'424D' THEN 'bitmap'"
                             "      WHEN SUBSTR(LOGOTIPO, 1, 4) = X'01000001' THEN 'bitmap behind a picture header'"
                             "      ELSE 'of another format' END,"
                             " (SELECT DATA_EMISSAO_RELATORIO FROM PARAMETROS P WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA),"
                             " EXISTS (SELECT 1 FROM PARAMETROS P WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA)"
                             " FROM EMPRESA E ORDER BY CODIGO_EMPRESA");
    while (companies.next()) {
        const QString emission = !companies.integer(8) ? QStringLiteral("no parameters row")
            : companies.isNull(7)                      ? QStringLiteral("emission date not set")
                                  : QStringLiteral("emission date %1").arg(companies.integer(7) == 1 ? "printed" : "hidden");
        s << QStringLiteral("  %1  %2  SIF %3  %4-%5  %6, %7\n")
                 .arg(companies.integer(0))
                 .arg(companies.text(1), orDash(companies.text(2)), orDash(companies.text(3)), orDash(companies.text(4)),
                      logoText(companies, 5), emission);
    }
}

void describeLines(sqlite3 *db, QTextStream &s)
{
    PlantStatement lines(db,
                         "SELECT ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA,"
                         " TIPO_PROCESSO, SIF, LOCAL_PRODUCAO FROM LINHA_PRODUCAO"
                         " ORDER BY CODIGO_EMPRESA, DESCRICAO");
    while (lines.next())
        s << QStringLiteral("  %1  company %2  %3  %4, process %5, SIF %6, place %7\n")
                 .arg(lines.integer(0))
                 .arg(lines.integer(1))
                 .arg(lines.text(2), lines.integer(3) == 1 ? "active" : "inactive", lines.text(4), orDash(lines.text(5)),
                      orDash(lines.text(6)));
}

void describeTables(sqlite3 *db, QTextStream &s)
{
    for (const QString &table : PlantSchema::tableNames()) {
        const QByteArray sql = "SELECT COUNT(*) FROM " + table.toLatin1();
        s << QStringLiteral("  %1 %2\n").arg(table, -24).arg(queryPlantInteger(db, sql.constData()), 10);
    }
}

// The first and last slaughter days (whatever time of day a row carries), and the last day's
// lots and carcasses per line.
void describeDates(sqlite3 *db, QTextStream &s)
{
    PlantStatement dates(db, "SELECT MIN(date(DATA)), MAX(date(DATA)), COUNT(DISTINCT date(DATA)) FROM LOTE_ABATE");
    if (dates.next() && !dates.isNull(0)) {
        const QString last = dates.text(1);
        s << QStringLiteral("  first %1, last %2, %3 days with lots\n")
                 .arg(dates.text(0).left(10), last.left(10))
                 .arg(dates.integer(2));
        PlantStatement lastDay(db,
                               "SELECT OC.ID_LINHA_PRODUCAO, COUNT(*),"
                               " (SELECT COUNT(*) FROM REGISTRO_ABATE R JOIN LOTE_ABATE L2"
                               "   ON L2.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                               "  JOIN ORDEM_COMPRA_GADO O2 ON O2.ID_ORDEM_COMPRA_GADO = L2.ID_ORDEM_COMPRA_GADO"
                               "  WHERE date(R.DATA_ABATE) = ?1 AND O2.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO)"
                               " FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                               "   ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                               " WHERE date(L.DATA) = ?1 GROUP BY OC.ID_LINHA_PRODUCAO"
                               " ORDER BY OC.ID_LINHA_PRODUCAO");
        lastDay.bindAll(last);
        while (lastDay.next())
            s << QStringLiteral("  last day, line %1: %2 lots, %3 carcasses\n")
                     .arg(lastDay.integer(0))
                     .arg(lastDay.integer(1))
                     .arg(lastDay.integer(2));
    } else {
        s << "  no lots\n";
    }
}

// Names only: passwords are never stored, and their hashes are not shown either.
void describeAccounts(sqlite3 *db, QTextStream &s)
{
    PlantStatement users(db,
                         "SELECT U.USERNAME, GROUP_CONCAT(C.CODIGO_EMPRESA, ', ')"
                         " FROM R101_DB_USER U LEFT JOIN (SELECT * FROM R101_DB_USER_COMPANY"
                         "   ORDER BY USERNAME, CODIGO_EMPRESA) C ON C.USERNAME = U.USERNAME"
                         " GROUP BY U.USERNAME ORDER BY U.USERNAME");
    while (users.next())
        s << QStringLiteral("  %1 (companies: %2)\n").arg(users.text(0), orDash(users.text(1)));
    s << "Roles:\n";
    PlantStatement roles(db, "SELECT ROLE FROM R101_DB_ROLE ORDER BY ROLE");
    while (roles.next())
        s << "  " << roles.text(0) << "\n";
}

int describe(const QStringList &args)
{
    if (args.size() != 1)
        throw UsageError(QStringLiteral("describe needs exactly one file."));
    const ReadOnlyPlant plant(args.first());
    sqlite3 *db = plant.db();
    QTextStream &s = out();
    s << "Plant database " << args.first() << "\n";
    s << "\nCompanies:\n";
    describeCompanies(db, s);
    s << "\nProduction lines:\n";
    describeLines(db, s);
    s << "\nRows per table:\n";
    describeTables(db, s);
    s << "\nSlaughter dates:\n";
    describeDates(db, s);
    s << "\nUsers:\n";
    describeAccounts(db, s);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QLatin1String("create"))
            return create(args);
        if (command == QLatin1String("describe"))
            return describe(args);
        if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
            out() << Usage;
            return 0;
        }
        throw UsageError(command.isEmpty() ? QStringLiteral("No command given.")
                                           : QStringLiteral("Unknown command: %1.").arg(command));
    } catch (const UsageError &e) {
        std::fprintf(stderr, "r101-plantdb: %s\n\n%s", e.what(), Usage);
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-plantdb: %s\n", e.what());
        return 1;
    }
}
