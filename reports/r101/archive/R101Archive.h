#pragma once
// The archive of R101 reports for an audit: every day's report of the chosen lines over a
// period, as PDF files (and, when asked, workbooks) in one folder, in one session, with a
// manifest that lists what was produced and proves each file unchanged.
//
// Files are named R101-<line>-<yyyy-mm-dd>.pdf (.xlsx), the line being its number: nothing the
// caller or the database gives can lead a file outside the folder. manifest.csv lists, one row
// per file, the line, the date, the day's lots, the PDF's pages, the file name and its SHA-256;
// a day without lots is a row with 0 lots and no file. It is written last, in one step.
//
// A second run over the same folder keeps every file whose manifest row still matches it (same
// name, same SHA-256, the lots the day has now) without running its day again, and redoes the
// rest. Each day is read in a read of its own that ends with its data steps. Rows of
// lines and days the run does not cover (an earlier month in the same folder) stay in the
// manifest while their files still match; so do the workbooks of a run without workbooks. The
// manifest is rebuilt from what the run verified: one row per file, the pages counted in the
// file. A day that fails is reported with its reason and left out of the manifest; the run goes
// on with the next one, and ends with a summary line.
//
// A run holds its folder alone (R101ArchiveFolder): a second run on it fails at once. Every file
// is written through OutputFile; a file is read without ever waiting on it (a FIFO under a
// report's name is refused, not opened for good).

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class QDir;
class R101Report;

class R101Archive {
public:
    struct Options {
        QString folder;
        QDate first;
        QDate last;
        std::optional<qint64> line;  // none: every line the session may report on
        bool workbooks = false;  // an XLSX beside each PDF
    };

    struct Entry {
        qint64 line = 0;
        QDate date;
        int lots = 0;
        std::optional<int> pages;  // PDFs only
        QString file;  // empty for a day without lots
        QString sha256;  // lower-case hex; empty without a file
    };

    struct Result {
        int reports = 0;  // line-days looked at
        int written = 0;  // files written
        int unchanged = 0;  // files kept as they were
        int withoutLots = 0;  // line-days without lots
        int workbooksKept = 0;  // workbooks of earlier runs still listed by a run without workbooks
        QStringList failures;  // one sentence per failed line-day
        QList<Entry> manifest;
    };

    static QString manifestName() { return QStringLiteral("manifest.csv"); }
    // R101-<line>-<yyyy-mm-dd>.<suffix>
    static QString fileName(qint64 line, const QDate &day, const QString &suffix);

    // The manifest's text and its reading back. Rows that are not well-formed, or whose file
    // is not the name their line and date give, are ignored when read.
    static QByteArray manifestText(const QList<Entry> &entries);
    static QList<Entry> parseManifest(const QByteArray &text);
    static QString sha256Of(const QString &path);  // empty when the file cannot be read

    explicit R101Archive(Connection *connection);

    // Messages for the operator, one per line-day ("[3/60] linha 1, 15/12/2026: ..."), and
    // failures with their reason.
    std::function<void(const QString &message)> progress;

    // Runs the archive. Throws ModuleError before writing anything when the options are wrong
    // (no folder, a folder that cannot be made or is in use by another run, dates out of order,
    // outside the years the module accepts or more than MaxDays apart, a line the session may
    // not see), and when the manifest cannot be written; a failing day is only counted in the
    // result.
    Result run(const Options &options);

    // The longest period of a run: five years.
    static constexpr int MaxDays = 1827;
    // The line said at the end of a run: written, kept, without lots, failed.
    static QString summary(const Result &result);

    // The earlier manifest is read up to this size; a bigger one is not read at all (every
    // report of the run is written again) rather than read in part.
    static constexpr qint64 ManifestReadLimit = 16 * 1024 * 1024;
    // An archived file bigger than this is not read to be verified: it is written again.
    static constexpr qint64 FileReadLimit = 256 * 1024 * 1024;

private:
    struct Line {
        qint64 id;
        double company;
    };
    // The report of one line's days, made at its first day that is written.
    struct LineReport {
        Line line;
        std::unique_ptr<R101Report> report;
        QDate day;
    };
    struct Pass;
    // What a file of the folder holds, read without waiting on it.
    struct Inspection {
        QString problem;  // why it could not be read (not a regular file, a link, missing)
        QString sha256;
        std::optional<int> pages;  // a PDF's, when it says
    };
    static Inspection inspect(const QString &path);
    // The row of a file that still matches its earlier row for the day's lots; none otherwise.
    std::optional<Entry> stillValid(qint64 line, const QDate &day, int lots, const QString &name, const Pass &pass) const;

    QList<Line> chooseLines(const Options &options);
    QList<Entry> readEarlierManifest(const QString &path) const;
    void archiveLine(const Line &line, Pass &pass);
    QHash<QDate, int> countLots(const Line &line, const Options &options) const;
    void archiveDay(LineReport &report, const QDate &day, int lots, const QString &prefix, Pass &pass);
    QList<Entry> writeFiles(LineReport &report, const QDate &day, const QStringList &suffixes, const QDir &folder,
                            QStringList &notes);
    void fail(const QString &prefix, const QString &reason, Pass &pass) const;
    void keepOtherRows(const QList<Entry> &earlierRows, const QList<Line> &lines, Pass &pass) const;
    static void writeManifest(const QString &path, const QList<Entry> &entries);
    void say(const QString &message) const;

    Connection *m_connection;
};
