#include "reports/r101/archive/R101Archive.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataType.h"
#include "platform/data/Query.h"
#include "platform/core/DateInput.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/OutputFile.h"
#include "platform/report/PdfPageCount.h"
#include "reports/r101/R101FileNames.h"
#include "reports/r101/R101Report.h"
#include "reports/r101/R101Statements.h"
#include "reports/r101/R101Workbook.h"
#include "reports/r101/archive/R101ArchiveFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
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
    for (const QDate &day : {options.first, options.last}) {
        if (!DateInput::accepted(day))
            throw ModuleError(
                QStringLiteral("A data %1 está fora das datas aceitas: %2.").arg(dateText(day), DateInput::rangeDetail()));
    }
    if (options.last < options.first)
        throw ModuleError(QStringLiteral("A data final (%1) é anterior à data inicial (%2).")
                              .arg(dateText(options.last), dateText(options.first)));
    // Longer periods are audits of their own, run by parts: a run stays minutes long and its
    // manifest one that the next run reads.
    const qint64 days = options.first.daysTo(options.last) + 1;
    if (days > R101Archive::MaxDays)
        throw ModuleError(QStringLiteral("O período de %1 a %2 tem %3 dias; o arquivo de relatórios cobre no máximo 5 anos "
                                         "(%4 dias) por execução: divida-o em partes.")
                              .arg(dateText(options.first), dateText(options.last))
                              .arg(days)
                              .arg(FormatSettings::global().formatFloat(QStringLiteral("#,0"), R101Archive::MaxDays)));
}

QString manifestWording(const QString &path, const QString &reason)
{
    return QStringLiteral("O manifesto %1 não pôde ser gravado: %2.").arg(path, reason);
}

}  // namespace

QString R101Archive::fileName(qint64 line, const QDate &day, const QString &suffix)
{
    return R101FileNames::day(line, day, suffix);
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
    return inspect(path).sha256;
}

R101Archive::Inspection R101Archive::inspect(const QString &path)
{
    Inspection out;
    QByteArray bytes;
    out.problem = R101ArchiveFolder::read(path, FileReadLimit, &bytes);
    if (!out.problem.isEmpty())
        return out;
    out.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    if (path.endsWith(QLatin1String(".pdf")))
        out.pages = PdfPageCount::of(bytes);
    return out;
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
    // The folder is this run's alone until it ends: two runs would write each other's files
    // under one manifest.
    const R101ArchiveFolder folder(pass.folder.absolutePath());
    const QString manifestPath = pass.folder.filePath(manifestName());
    {
        // The manifest is written last: that it can be (a regular file, a folder that takes a new
        // one) is known before any report is.
        OutputFile probe(manifestPath, manifestWording);
        probe.start();
    }
    if (!m_connection)
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));
    if (const int stale = folder.removeStaleTemporaries())
        say(QStringLiteral("%1 arquivo(s) temporário(s) de uma execução interrompida foram removidos da pasta.").arg(stale));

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
    say(summary(pass.result));
    return pass.result;
}

QString R101Archive::summary(const Result &result)
{
    QString line = QStringLiteral("Resumo: %1 arquivo(s) gravado(s), %2 mantido(s), %3 dia(s) sem lotes, %4 falha(s)")
                       .arg(result.written)
                       .arg(result.unchanged + result.workbooksKept)
                       .arg(result.withoutLots)
                       .arg(result.failures.size());
    if (result.workbooksKept > 0)
        line += QStringLiteral("; %1 planilha(s) de execuções anteriores continuam no manifesto, embora esta execução não "
                               "grave planilhas")
                    .arg(result.workbooksKept);
    return line + QLatin1Char('.');
}

QList<R101Archive::Entry> R101Archive::readEarlierManifest(const QString &path) const
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    // Half a manifest would keep some files and forget others: one too big to read is not read
    // at all, and every report of the run is written again.
    const QString ignored =
        QStringLiteral("O manifesto anterior %1 %2; todos os relatórios do período são refeitos e as linhas de "
                       "outros períodos que ele listava deixam de constar.");
    const QString limit =
        QStringLiteral("passa de %1 MB, o tamanho que o arquivo de relatórios lê").arg(ManifestReadLimit / (1024 * 1024));
    QByteArray text;
    bool tooBig = false;
    const QString problem = R101ArchiveFolder::read(path, ManifestReadLimit, &text, &tooBig);
    if (!problem.isEmpty()) {
        say(ignored.arg(QDir::toNativeSeparators(path), tooBig ? limit : QStringLiteral("não pôde ser lido (%1)").arg(problem)));
        return {};
    }
    return parseManifest(text);
}

void R101Archive::archiveLine(const Line &line, Pass &pass)
{
    // The line's lots per day in one statement; then each day is read on its own, in a read
    // that ends with its data steps, so an archive of a year holds no read open for long. A
    // written file's row carries the lots its own read listed.
    QHash<QDate, int> lotsOfDay;
    QString lineFailure;
    try {
        m_connection->retryingOnce([&] { lotsOfDay = countLots(line, pass.options); });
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
    totals.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(double(line.id));
    totals.paramByName(QStringLiteral("PRIMEIRO_DIA")).setAsDate(options.first);
    totals.paramByName(QStringLiteral("ULTIMO_DIA")).setAsDate(options.last);
    totals.forEachRow([&](const QList<QVariant> &row) {
        const QDate day =
            convertToFieldType(row[totals.fieldIndex(QStringLiteral("DIA"))], DataType::DateTime).toDateTime().date();
        lotsOfDay[day] += int(qRound64(row[totals.fieldIndex(QStringLiteral("LOTES"))].toDouble()));
    });
    return lotsOfDay;
}

std::optional<R101Archive::Entry> R101Archive::stillValid(qint64 line, const QDate &day, int lots, const QString &name,
                                                          const Pass &pass) const
{
    const auto old = pass.earlier.constFind(name);
    if (old == pass.earlier.constEnd() || old->lots != lots)
        return std::nullopt;
    const Inspection file = inspect(pass.folder.filePath(name));
    if (!file.problem.isEmpty() || file.sha256 != old->sha256)
        return std::nullopt;
    // The pages are the file's own, not what the row said.
    if (name.endsWith(QLatin1String(".pdf")) && !file.pages)
        return std::nullopt;
    return Entry{line, day, lots, file.pages, name, file.sha256};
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
        if (const std::optional<Entry> entry = stillValid(report.line.id, day, lots, name, pass))
            kept << *entry;
        else
            toWrite << suffix;
    }
    // A run without workbooks leaves those of earlier runs listed while they still hold; one
    // that does not is named, and a run with workbooks writes it again.
    QList<Entry> workbooks;
    if (!pass.options.workbooks) {
        const QString name = fileName(report.line.id, day, QStringLiteral("xlsx"));
        if (const std::optional<Entry> entry = stillValid(report.line.id, day, lots, name, pass))
            workbooks << *entry;
        else if (pass.earlier.contains(name))
            say(QStringLiteral("%1 não confere mais com o manifesto anterior (alterada, removida ou de outros lotes) e deixa "
                               "de ser listada; um arquivamento com planilhas a grava de novo.")
                    .arg(name));
    }
    if (toWrite.isEmpty()) {
        pass.result.manifest << kept << workbooks;
        pass.result.unchanged += int(kept.size());
        pass.result.workbooksKept += int(workbooks.size());
        say(prefix + QStringLiteral(": inalterado"));
        return;
    }

    QStringList notes;
    const QList<Entry> written = writeFiles(report, day, toWrite, pass.folder, notes);
    pass.result.manifest << kept << written << workbooks;
    pass.result.unchanged += int(kept.size());
    pass.result.workbooksKept += int(workbooks.size());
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
    // The day's data steps read one state of the database; its files are written from memory.
    R101Report &r = *report.report;
    r.runDataSteps(report.line.company);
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
// folder's manifest lists everything in it that is still as it was written, once, with the
// pages the file has.
void R101Archive::keepOtherRows(const QList<Entry> &earlierRows, const QList<Line> &lines, Pass &pass) const
{
    QSet<qint64> lineIds;
    for (const Line &line : lines)
        lineIds.insert(line.id);
    QSet<QString> listed;
    for (const Entry &e : earlierRows) {
        if (lineIds.contains(e.line) && e.date >= pass.options.first && e.date <= pass.options.last)
            continue;
        // One row per file; a day without lots is one row too.
        const QString key = e.file.isEmpty() ? QStringLiteral("%1/%2").arg(e.line).arg(e.date.toString(Qt::ISODate)) : e.file;
        if (listed.contains(key))
            continue;
        listed.insert(key);
        if (e.file.isEmpty()) {
            pass.result.manifest << e;
            continue;
        }
        const Inspection file = inspect(pass.folder.filePath(e.file));
        const bool pdf = e.file.endsWith(QLatin1String(".pdf"));
        if (file.problem.isEmpty() && file.sha256 == e.sha256 && (!pdf || file.pages)) {
            Entry row = e;
            row.pages = file.pages;
            pass.result.manifest << row;
        } else {
            say(QStringLiteral("%1 não confere mais com o manifesto anterior (alterado ou removido) e deixa de ser listado.")
                    .arg(e.file));
        }
    }
}

void R101Archive::writeManifest(const QString &path, const QList<Entry> &entries)
{
    // The manifest says what the folder holds: its rename is made durable with it.
    OutputFile manifest(path, manifestWording);
    manifest.start();
    const QByteArray text = manifestText(entries);
    if (manifest.write(text) != text.size())
        manifest.failWriting();
    manifest.commit(OutputFile::FolderSync::Yes);
}
