#include "reports/r101/archive/R101Archive.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataType.h"
#include "platform/data/Query.h"
#include "platform/core/FileWriteFailure.h"
#include "platform/core/FormatSettings.h"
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

// The options' mistakes, before anything is written.
void checkOptions(const R101Archive::Options &options)
{
    if (options.folder.isEmpty())
        throw ModuleError(QStringLiteral("Informe a pasta do arquivo de relatórios."));
    if (!options.first.isValid() || !options.last.isValid())
        throw ModuleError(QStringLiteral("O arquivo de relatórios precisa de uma data inicial e de uma data final válidas."));
    if (options.last < options.first)
        throw ModuleError(QStringLiteral("A data final (%1) é anterior à data inicial (%2).")
                              .arg(dateText(options.last), dateText(options.first)));
}

}  // namespace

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

R101Archive::R101Archive(Connection *connection) : m_connection(connection) {}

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
        throw ModuleError(
            QStringLiteral("A linha de produção %1 não é uma linha de abate ativa visível para esta sessão.").arg(*options.line));
    return {visible.value(*options.line)};
}

// One run: its choices, what the folder's earlier manifest says, and the result so far.
struct R101Archive::Pass {
    const Options &options;
    QDir folder;
    QStringList suffixes;
    QHash<QString, Entry> earlier;  // the earlier manifest's rows by file name
    int total = 0;  // line-days of the run
    int n = 0;  // line-days looked at so far
    Result result;
};

R101Archive::Result R101Archive::run(const Options &options)
{
    checkOptions(options);
    Pass pass{options, QDir(options.folder), {QStringLiteral("pdf")}, {}, 0, 0, {}};
    if (!QDir().mkpath(pass.folder.absolutePath()) || !QFileInfo(pass.folder.absolutePath()).isDir())
        throw ModuleError(QStringLiteral("A pasta %1 não existe e não pôde ser criada.").arg(options.folder));
    const QString manifestPath = pass.folder.filePath(manifestName());
    requireReplaceable(manifestPath);
    if (!m_connection)
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));

    // What an earlier run left: its rows by file name, trusted only while the file still matches.
    const QList<Entry> earlierRows = readEarlierManifest(manifestPath);
    for (const Entry &e : earlierRows)
        if (!e.file.isEmpty())
            pass.earlier.insert(e.file, e);

    const QList<Line> lines = chooseLines(options);
    pass.total = int(lines.size()) * (int(options.first.daysTo(options.last)) + 1);
    if (options.workbooks)
        pass.suffixes << QStringLiteral("xlsx");
    for (const Line &line : lines)
        archiveLine(line, pass);

    keepOtherRows(earlierRows, lines, pass);
    std::sort(pass.result.manifest.begin(), pass.result.manifest.end(),
              [](const Entry &a, const Entry &b) { return std::tie(a.line, a.date, a.file) < std::tie(b.line, b.date, b.file); });
    writeManifest(manifestPath, pass.result.manifest);
    return pass.result;
}

QList<R101Archive::Entry> R101Archive::readEarlierManifest(const QString &path) const
{
    QFile previous(path);
    if (!previous.exists())
        return {};
    // Half a manifest would keep some files and forget others: one too big to read is not read
    // at all, and every report of the run is written again.
    const QString ignored =
        QStringLiteral("O manifesto anterior %1 %2; todos os relatórios do período são refeitos e as linhas de "
                       "outros períodos que ele listava deixam de constar.");
    const QString limit =
        QStringLiteral("passa de %1 MB, o tamanho que o arquivo de relatórios lê").arg(ManifestReadLimit / (1024 * 1024));
    if (previous.size() > ManifestReadLimit) {
        say(ignored.arg(QDir::toNativeSeparators(path), limit));
        return {};
    }
    if (!previous.open(QIODevice::ReadOnly)) {
        say(ignored.arg(QDir::toNativeSeparators(path), QStringLiteral("não pôde ser lido")));
        return {};
    }
    const QByteArray text = previous.read(ManifestReadLimit + 1);
    if (text.size() > ManifestReadLimit) {  // it grew as it was read
        say(ignored.arg(QDir::toNativeSeparators(path), limit));
        return {};
    }
    return parseManifest(text);
}

void R101Archive::archiveLine(const Line &line, Pass &pass)
{
    // The line's days read one state of the database: the lots counted for a day are those its
    // report lists, and a kept file's row carries the day's lots as they are now.
    std::optional<Connection::ConsistentRead> read;
    QHash<QDate, int> lotsOfDay;
    QString lineFailure;
    try {
        read.emplace(m_connection);
        lotsOfDay = countLots(line, pass.options);
    } catch (const std::exception &e) {
        lineFailure = messageOf(e);
    }

    // One report for the line's days: its layout is built once.
    LineReport report{line, nullptr, QDate()};
    for (QDate day = pass.options.first; day <= pass.options.last; day = day.addDays(1)) {
        ++pass.n;
        ++pass.result.reports;
        const QString prefix = QStringLiteral("[%1/%2] linha %3, %4").arg(pass.n).arg(pass.total).arg(line.id).arg(dateText(day));
        if (!lineFailure.isEmpty()) {
            fail(prefix, lineFailure, pass);
            continue;
        }
        const int lots = lotsOfDay.value(day);
        if (lots == 0) {
            pass.result.manifest << Entry{line.id, day, 0, std::nullopt, QString(), QString()};
            ++pass.result.withoutLots;
            say(prefix + QStringLiteral(": sem lotes"));
            continue;
        }
        try {
            archiveDay(report, day, lots, prefix, pass);
        } catch (const std::exception &e) {
            fail(prefix, messageOf(e), pass);
        }
    }
}

QHash<QDate, int> R101Archive::countLots(const Line &line, const Options &options) const
{
    // The lots of each day of the period, in one statement for the line.
    QHash<QDate, int> lotsOfDay;
    Query totals(m_connection);
    totals.setSql(R101Statements::lotesPorDia());
    totals.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(double(line.id));
    totals.paramByName(QStringLiteral("PRIMEIRO_DIA")).setAsDate(options.first);
    totals.paramByName(QStringLiteral("ULTIMO_DIA")).setAsDate(options.last);
    totals.forEachRow([&](const QList<QVariant> &row) {
        const QDate day =
            convertToFieldType(row[totals.fieldIndex(QStringLiteral("DIA"))], DataType::DateTime).toDateTime().date();
        lotsOfDay[day] += int(qRound64(row[totals.fieldIndex(QStringLiteral("LOTES"))].toDouble()));
    });
    return lotsOfDay;
}

void R101Archive::archiveDay(LineReport &report, const QDate &day, int lots, const QString &prefix, Pass &pass)
{
    // A file is kept while its earlier row names it with the same SHA-256 and the day still has
    // the lots it had: the row is the day's as it is now. A day whose lots changed since is a
    // different report, written again.
    QList<Entry> kept;
    QStringList toWrite;
    for (const QString &suffix : std::as_const(pass.suffixes)) {
        const QString name = fileName(report.line.id, day, suffix);
        const QString path = pass.folder.filePath(name);
        const auto old = pass.earlier.constFind(name);
        if (old != pass.earlier.constEnd() && old->lots == lots && !QFileInfo(path).isSymLink() && sha256Of(path) == old->sha256)
            kept << Entry{report.line.id, day, lots, old->pages, name, old->sha256};
        else
            toWrite << suffix;
    }
    if (toWrite.isEmpty()) {
        pass.result.manifest << kept;
        pass.result.unchanged += int(kept.size());
        say(prefix + QStringLiteral(": inalterado"));
        return;
    }

    QStringList notes;
    const QList<Entry> written = writeFiles(report, day, toWrite, pass.folder, notes);
    pass.result.manifest << kept << written;
    pass.result.unchanged += int(kept.size());
    pass.result.written += int(written.size());
    say(prefix + QStringLiteral(": gravado ") + notes.join(QStringLiteral(", ")));
}

// Runs the day's report and writes its files of the given kinds; `notes` names each for the
// progress line.
QList<R101Archive::Entry> R101Archive::writeFiles(LineReport &report, const QDate &day, const QStringList &suffixes,
                                                  const QDir &folder, QStringList &notes)
{
    if (!report.report) {
        report.report = std::make_unique<R101Report>(m_connection);
        const double id = double(report.line.id);
        report.report->chosenLine = [id] { return id; };
        report.report->chosenDate = [&report] { return report.day; };
    }
    report.day = day;
    // The day's report reads one state of the database, its outputs included.
    const Connection::ConsistentRead read(m_connection);
    R101Report &r = *report.report;
    r.loadLots();
    r.readEmissionSwitch(report.line.company);
    r.MontaColunas();
    r.PreencheQuantidades();
    const int listed = r.data.cds_Relatorio.recordCount();
    QList<Entry> written;
    for (const QString &suffix : suffixes) {
        const QString name = fileName(report.line.id, day, suffix);
        const QString path = folder.filePath(name);
        requireReplaceable(path);
        Entry entry{report.line.id, day, listed, std::nullopt, name, QString()};
        if (suffix == QLatin1String("pdf")) {
            entry.pages = r.ppRelatorio.exportPdf(path);
            notes << QStringLiteral("%1 (%2 página(s))").arg(name).arg(*entry.pages);
        } else {
            R101Workbook::fromReport(r).write(path);
            notes << name;
        }
        entry.sha256 = sha256Of(path);
        if (entry.sha256.isEmpty())
            throw ModuleError(QStringLiteral("%1 foi gravado mas não pôde ser lido de volta.").arg(name));
        written << entry;
    }
    return written;
}

void R101Archive::fail(const QString &prefix, const QString &reason, Pass &pass) const
{
    pass.result.failures << prefix + QStringLiteral(": ") + reason;
    say(prefix + QStringLiteral(": FALHA: ") + reason);
}

// Rows of other lines and days, from runs over other periods, stay while they hold: the
// folder's manifest lists everything in it that is still as it was written.
void R101Archive::keepOtherRows(const QList<Entry> &earlierRows, const QList<Line> &lines, Pass &pass) const
{
    QSet<qint64> lineIds;
    for (const Line &line : lines)
        lineIds.insert(line.id);
    for (const Entry &e : earlierRows) {
        if (lineIds.contains(e.line) && e.date >= pass.options.first && e.date <= pass.options.last)
            continue;
        const QString path = pass.folder.filePath(e.file);
        if (e.file.isEmpty() || (!QFileInfo(path).isSymLink() && sha256Of(path) == e.sha256))
            pass.result.manifest << e;
        else
            say(QStringLiteral("%1 não confere mais com o manifesto anterior (alterado ou removido) e deixa de ser listado.")
                    .arg(e.file));
    }
}

void R101Archive::writeManifest(const QString &path, const QList<Entry> &entries)
{
    QSaveFile manifest(path);
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(manifestText(entries)) < 0 || !manifest.commit())
        throw ModuleError(QStringLiteral("O manifesto %1 não pôde ser gravado: %2.")
                              .arg(path, FileWriteFailure::reason(path, manifest.errorString())));
}
