#include "reports/r101/R101Archive.h"

#include "platform/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataType.h"
#include "platform/data/Query.h"
#include "platform/ui/FormatSettings.h"
#include "reports/r101/R101PeriodStatements.h"
#include "reports/r101/R101Report.h"
#include "reports/r101/R101Statements.h"
#include "reports/r101/R101Workbook.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

const QByteArray kHeader = "linha,data,lotes,paginas,arquivo,sha256";

QString dateText(const QDate &date)
{
    return FormatSettings::global().formatDate(date);
}

// Only a plain file, never a link: a link planted in the folder would send the write elsewhere.
void requireReplaceable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        throw ModuleError(QStringLiteral("%1 é um link simbólico; o arquivo não foi substituído.").arg(info.fileName()));
    if (info.exists() && !info.isFile())
        throw ModuleError(QStringLiteral("%1 existe e não é um arquivo comum; não foi substituído.").arg(info.fileName()));
}

QString reasonOf(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const ModuleError *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString R101Archive::fileName(qint64 line, const QDate &day, const QString &suffix)
{
    return QStringLiteral("R101-%1-%2.%3").arg(line).arg(day.toString(Qt::ISODate), suffix);
}

QByteArray R101Archive::manifestText(const QList<Entry> &entries)
{
    QByteArray out = kHeader + '\n';
    for (const Entry &e : entries) {
        out += QByteArray::number(e.line) + ',' + e.date.toString(Qt::ISODate).toLatin1() + ',' + QByteArray::number(e.lots) + ','
            + (e.pages ? QByteArray::number(*e.pages) : QByteArray()) + ',' + e.file.toUtf8() + ',' + e.sha256.toLatin1() + '\n';
    }
    return out;
}

QList<R101Archive::Entry> R101Archive::parseManifest(const QByteArray &text)
{
    static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{64}$"));
    QList<Entry> out;
    for (const QByteArray &raw : text.split('\n')) {
        const QList<QByteArray> parts = raw.trimmed().split(',');
        if (parts.size() != 6 || raw.trimmed() == kHeader)
            continue;
        Entry e;
        bool lineOk = false, lotsOk = false;
        e.line = parts[0].toLongLong(&lineOk);
        e.date = QDate::fromString(QString::fromLatin1(parts[1]), Qt::ISODate);
        e.lots = parts[2].toInt(&lotsOk);
        if (!lineOk || e.line < 0 || !e.date.isValid() || !lotsOk || e.lots < 0)
            continue;
        if (!parts[3].isEmpty()) {
            bool pagesOk = false;
            e.pages = parts[3].toInt(&pagesOk);
            if (!pagesOk)
                continue;
        }
        e.file = QString::fromUtf8(parts[4]);
        e.sha256 = QString::fromLatin1(parts[5]);
        // A row names a file of the folder only by the name its line and date give.
        const bool namedFile = e.file == fileName(e.line, e.date, QStringLiteral("pdf"))
            || e.file == fileName(e.line, e.date, QStringLiteral("xlsx"));
        if (!e.file.isEmpty() && (!namedFile || !sha.match(e.sha256).hasMatch()))
            continue;
        out << e;
    }
    return out;
}

QString R101Archive::sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

R101Archive::R101Archive(Connection *connection) : m_connection(connection)
{
}

void R101Archive::say(const QString &message) const
{
    if (progress)
        progress(message);
}

QList<R101Archive::Line> R101Archive::chooseLines(const Options &options)
{
    // The lines the session may report on, as the report form lists them.
    Query lines(m_connection);
    lines.setSql(R101Statements::linhaProducao());
    QMap<qint64, Line> visible;
    lines.forEachRow([&](const QList<QVariant> &row) {
        const double id = row[lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"))].toDouble();
        // Line numbers name the files: a line without a whole number cannot be archived.
        if (id >= 0 && id == std::floor(id) && id < 1e15)
            visible.insert(qint64(id), Line{qint64(id), row[lines.fieldIndex(QStringLiteral("CODIGO_EMPRESA"))].toDouble()});
    });
    if (!options.line)
        return visible.values();
    if (!visible.contains(*options.line))
        throw ModuleError(QStringLiteral("A linha de produção %1 não é uma linha de abate ativa visível para esta sessão.").arg(*options.line));
    return {visible.value(*options.line)};
}

R101Archive::Result R101Archive::run(const Options &options)
{
    if (options.folder.isEmpty())
        throw ModuleError(QStringLiteral("Informe a pasta do arquivo de relatórios."));
    if (!options.first.isValid() || !options.last.isValid())
        throw ModuleError(QStringLiteral("O arquivo de relatórios precisa de uma data inicial e de uma data final válidas."));
    if (options.last < options.first)
        throw ModuleError(QStringLiteral("A data final (%1) é anterior à data inicial (%2).").arg(dateText(options.last), dateText(options.first)));
    const QDir folder(options.folder);
    if (!QDir().mkpath(folder.absolutePath()) || !QFileInfo(folder.absolutePath()).isDir())
        throw ModuleError(QStringLiteral("A pasta %1 não existe e não pôde ser criada.").arg(options.folder));
    const QString manifestPath = folder.filePath(manifestName());
    requireReplaceable(manifestPath);
    if (!m_connection)
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));

    // What an earlier run left: its rows by file name, trusted only while the file still matches.
    QList<Entry> earlierRows;
    if (QFile previous(manifestPath); previous.exists() && previous.open(QIODevice::ReadOnly))
        earlierRows = parseManifest(previous.read(16 * 1024 * 1024));
    QHash<QString, Entry> earlier;
    for (const Entry &e : std::as_const(earlierRows))
        if (!e.file.isEmpty())
            earlier.insert(e.file, e);

    const QList<Line> lines = chooseLines(options);
    const int days = int(options.first.daysTo(options.last)) + 1;
    const int total = int(lines.size()) * days;
    QStringList suffixes = {QStringLiteral("pdf")};
    if (options.workbooks)
        suffixes << QStringLiteral("xlsx");

    Result result;
    int n = 0;
    for (const Line &line : lines) {
        // The lots of each day of the period, in one statement for the line.
        QHash<QDate, int> lotsOfDay;
        QString lineFailure;
        try {
            Query totals(m_connection);
            totals.setSql(R101PeriodStatements::lotesDia());
            totals.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(double(line.id));
            totals.paramByName(QStringLiteral("PRIMEIRO_DIA")).setAsDate(options.first);
            totals.paramByName(QStringLiteral("ULTIMO_DIA")).setAsDate(options.last);
            totals.forEachRow([&](const QList<QVariant> &row) {
                const QDate day = convertToFieldType(row[totals.fieldIndex(QStringLiteral("DIA"))], DataType::DateTime).toDateTime().date();
                lotsOfDay[day] += int(qRound64(row[totals.fieldIndex(QStringLiteral("LOTES"))].toDouble()));
            });
        } catch (const std::exception &e) {
            lineFailure = reasonOf(e);
        }

        // One report for the line's days: its layout is built once.
        QDate chosenDay;
        std::unique_ptr<R101Report> report;
        for (QDate day = options.first; day <= options.last; day = day.addDays(1)) {
            ++n;
            const QString prefix = QStringLiteral("[%1/%2] linha %3, %4").arg(n).arg(total).arg(line.id).arg(dateText(day));
            ++result.reports;
            if (!lineFailure.isEmpty()) {
                result.failures << prefix + QStringLiteral(": ") + lineFailure;
                say(prefix + QStringLiteral(": FALHA: ") + lineFailure);
                continue;
            }
            if (lotsOfDay.value(day) == 0) {
                result.manifest << Entry{line.id, day, 0, std::nullopt, QString(), QString()};
                ++result.withoutLots;
                say(prefix + QStringLiteral(": sem lotes"));
                continue;
            }

            QList<Entry> kept;
            QStringList toWrite;
            for (const QString &suffix : suffixes) {
                const QString name = fileName(line.id, day, suffix);
                const QString path = folder.filePath(name);
                const auto old = earlier.constFind(name);
                if (old != earlier.constEnd() && !QFileInfo(path).isSymLink() && sha256Of(path) == old->sha256)
                    kept << *old;
                else
                    toWrite << suffix;
            }
            if (toWrite.isEmpty()) {
                result.manifest << kept;
                result.unchanged += int(kept.size());
                say(prefix + QStringLiteral(": inalterado"));
                continue;
            }

            try {
                if (!report) {
                    report = std::make_unique<R101Report>(m_connection);
                    const double id = double(line.id);
                    report->chosenLine = [id] { return id; };
                    report->chosenDate = [&chosenDay] { return chosenDay; };
                }
                chosenDay = day;
                QList<Entry> written;
                QStringList notes;
                {
                    // The day's report reads one state of the database, its outputs included.
                    const Connection::ConsistentRead read(m_connection);
                    report->loadLots();
                    report->readEmissionSwitch(line.company);
                    report->MontaColunas();
                    report->PreencheQuantidades();
                    const int lots = report->data.cds_Relatorio.recordCount();
                    for (const QString &suffix : std::as_const(toWrite)) {
                        const QString name = fileName(line.id, day, suffix);
                        const QString path = folder.filePath(name);
                        requireReplaceable(path);
                        Entry entry{line.id, day, lots, std::nullopt, name, QString()};
                        if (suffix == QLatin1String("pdf")) {
                            entry.pages = report->ppRelatorio.exportPdf(path);
                            notes << QStringLiteral("%1 (%2 página(s))").arg(name).arg(*entry.pages);
                        } else {
                            R101Workbook::fromReport(*report).write(path);
                            notes << name;
                        }
                        entry.sha256 = sha256Of(path);
                        if (entry.sha256.isEmpty())
                            throw ModuleError(QStringLiteral("%1 foi gravado mas não pôde ser lido de volta.").arg(name));
                        written << entry;
                    }
                }
                result.manifest << kept << written;
                result.unchanged += int(kept.size());
                result.written += int(written.size());
                say(prefix + QStringLiteral(": gravado ") + notes.join(QStringLiteral(", ")));
            } catch (const std::exception &e) {
                const QString reason = reasonOf(e);
                result.failures << prefix + QStringLiteral(": ") + reason;
                say(prefix + QStringLiteral(": FALHA: ") + reason);
            }
        }
    }

    // Rows of other lines and days, from runs over other periods, stay while they hold: the
    // folder's manifest lists everything in it that is still as it was written.
    QSet<qint64> lineIds;
    for (const Line &line : lines)
        lineIds.insert(line.id);
    for (const Entry &e : std::as_const(earlierRows)) {
        if (lineIds.contains(e.line) && e.date >= options.first && e.date <= options.last)
            continue;
        const QString path = folder.filePath(e.file);
        if (e.file.isEmpty() || (!QFileInfo(path).isSymLink() && sha256Of(path) == e.sha256))
            result.manifest << e;
        else
            say(QStringLiteral("%1 não confere mais com o manifesto anterior (alterado ou removido) e deixa de ser listado.").arg(e.file));
    }

    std::sort(result.manifest.begin(), result.manifest.end(), [](const Entry &a, const Entry &b) {
        return std::tie(a.line, a.date, a.file) < std::tie(b.line, b.date, b.file);
    });
    QSaveFile manifest(manifestPath);
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(manifestText(result.manifest)) < 0 || !manifest.commit())
        throw ModuleError(QStringLiteral("O manifesto %1 não pôde ser gravado: %2.").arg(manifestPath, manifest.errorString()));
    return result;
}
