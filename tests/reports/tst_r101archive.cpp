// The archive of every day's R101 report: files and manifest on a first run, a second run that
// keeps what still matches and redoes the rest, days without lots, a failing day among good
// ones, a manifest or a folder that tries to send a file elsewhere, a manifest too big to read
// and one that cannot be written; a folder another run holds, a FIFO under a report's name, a
// run without workbooks over a folder with them, a hand-edited manifest, what a killed run left,
// and the longest period.

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/plantdb/DemoData.h"
#include "reports/r101/archive/R101Archive.h"
#include "reports/r101/archive/R101ArchiveEntryPoint.h"
#include "reports/r101/archive/R101ArchiveFolder.h"
#include "reports/r101/R101Report.h"
#include "tests/fixtures/DemoSession.h"
#include "tests/fixtures/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A demo plant: the main lines' lots on 2 to 4 March 2026, with Sunday 1 March off in the
// history before them.
const QDate kFirst(2026, 2, 28);
const QDate kLast(2026, 3, 4);

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isFifo(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

void replaceWithFifo(const QString &path)
{
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
        qFatal("no FIFO at %s", qPrintable(path));
}

// Everything in a folder but the run's lock file.
QStringList contents(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(R101ArchiveFolder::lockName());
    return names;
}

// The lots the daily report lists for a line and day.
int dailyLots(Connection *connection, qint64 line, const QDate &day)
{
    R101Report report(connection);
    report.chosenLine = [line] { return double(line); };
    report.chosenDate = [day] { return day; };
    report.loadLots();
    return report.data.cds_Relatorio.recordCount();
}

}  // namespace

class TestR101Archive : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dataDir;
    QString database;
    std::unique_ptr<DemoSession> session;

    R101Archive::Result archive(const QString &folder, std::optional<qint64> line, bool workbooks = false,
                                QStringList *messages = nullptr)
    {
        R101Archive run(session->connection());
        if (messages)
            run.progress = [messages](const QString &m) { *messages << m; };
        return run.run({folder, kFirst, kLast, line, workbooks});
    }

private slots:
    void initTestCase()
    {
        database = dataDir.filePath("plant.db");
        DemoOptions options;
        options.days = 3;
        options.historyDays = 1;
        options.lotsPerDay = 2;
        options.carcassesPerLot = 6;
        options.endDate = kLast;
        DemoData::createFile(database, options);
        session = std::make_unique<DemoSession>(database);
    }

    void firstRunThenSecondRun()
    {
        QTemporaryDir out;
        const QString folder = out.filePath("arquivo/r101");  // made by the run
        QStringList messages;
        const R101Archive::Result first = archive(folder, DemoData::MainLine, true, &messages);
        QVERIFY(first.failures.isEmpty());
        const int days = int(kFirst.daysTo(kLast)) + 1;
        QCOMPARE(first.reports, days);
        // One line per line-day, then the summary.
        QCOMPARE(messages.size(), days + 1);
        QCOMPARE(messages.last(),
                 QStringLiteral("Resumo: 6 arquivo(s) gravado(s), 0 mantido(s), %1 dia(s) sem lotes, 0 falha(s).").arg(days - 3));
        QVERIFY2(messages.first().startsWith(QStringLiteral("[1/%1] linha 1, 28/02/2026: ").arg(days)),
                 qPrintable(messages.first()));

        // One row per file, a row with 0 lots and no file for each day without lots.
        Connection *c = session->connection();
        const QList<R101Archive::Entry> manifest = R101Archive::parseManifest(readAll(QDir(folder).filePath("manifest.csv")));
        QCOMPARE(manifest.size(), first.manifest.size());
        int withLots = 0;
        for (QDate day = kFirst; day <= kLast; day = day.addDays(1)) {
            const int lots = dailyLots(c, DemoData::MainLine, day);
            QList<R101Archive::Entry> rows;
            for (const R101Archive::Entry &e : manifest)
                if (e.date == day)
                    rows << e;
            if (lots == 0) {
                QCOMPARE(rows.size(), 1);
                QCOMPARE(rows.first().lots, 0);
                QVERIFY(rows.first().file.isEmpty());
                QVERIFY(!QFile::exists(QDir(folder).filePath(R101Archive::fileName(DemoData::MainLine, day, "pdf"))));
                continue;
            }
            ++withLots;
            QCOMPARE(rows.size(), 2);
            for (const R101Archive::Entry &e : std::as_const(rows)) {
                QCOMPARE(e.line, qint64(DemoData::MainLine));
                QCOMPARE(e.lots, lots);
                const QString path = QDir(folder).filePath(e.file);
                QCOMPARE(R101Archive::sha256Of(path), e.sha256);
                if (e.file.endsWith(".pdf")) {
                    QCOMPARE(e.file, QStringLiteral("R101-1-%1.pdf").arg(day.toString(Qt::ISODate)));
                    QCOMPARE(readAll(path).left(5), QByteArray("%PDF-"));
                    QVERIFY(e.pages && *e.pages >= 1);
                } else {
                    QCOMPARE(readAll(path).left(2), QByteArray("PK"));
                    QVERIFY(!e.pages);
                }
            }
        }
        QCOMPARE(withLots, 3);
        QCOMPARE(first.written, 6);
        QCOMPARE(first.withoutLots, days - 3);
        QVERIFY(readAll(QDir(folder).filePath("manifest.csv")).startsWith("linha,data,lotes,paginas,arquivo,sha256\n"));

        // A second run keeps everything and writes the same manifest.
        const QByteArray before = readAll(QDir(folder).filePath("manifest.csv"));
        const R101Archive::Result second = archive(folder, DemoData::MainLine, true);
        QCOMPARE(second.written, 0);
        QCOMPARE(second.unchanged, 6);
        QCOMPARE(readAll(QDir(folder).filePath("manifest.csv")), before);

        // A changed file and a missing one are redone; the others are kept.
        const QString changed = R101Archive::fileName(DemoData::MainLine, kLast, "pdf");
        const QString missing = R101Archive::fileName(DemoData::MainLine, kLast.addDays(-1), "xlsx");
        {
            QFile f(QDir(folder).filePath(changed));
            QVERIFY(f.open(QIODevice::Append));
            f.write("alterado");
        }
        QVERIFY(QFile::remove(QDir(folder).filePath(missing)));
        messages.clear();
        const R101Archive::Result third = archive(folder, DemoData::MainLine, true, &messages);
        QCOMPARE(third.written, 2);
        QCOMPARE(third.unchanged, 4);
        QVERIFY(third.failures.isEmpty());
        QCOMPARE(messages.filter("inalterado").size(), 1);
        const QList<R101Archive::Entry> redone = R101Archive::parseManifest(readAll(QDir(folder).filePath("manifest.csv")));
        QCOMPARE(redone.size(), manifest.size());
        for (int i = 0; i < redone.size(); ++i) {
            const R101Archive::Entry &now = redone.at(i);
            const R101Archive::Entry &then = manifest.at(i);
            QCOMPARE(now.file, then.file);
            QCOMPARE(now.lots, then.lots);
            if (now.file == changed || now.file == missing)
                QCOMPARE(now.sha256, R101Archive::sha256Of(QDir(folder).filePath(now.file)));
            else
                QCOMPARE(now.sha256, then.sha256);
        }
    }

    void aFailingDayDoesNotStopTheRun()
    {
        QTemporaryDir out;
        QTemporaryDir elsewhere;
        // A link where a day's PDF goes: writing it would write outside the folder.
        const QString target = elsewhere.filePath("outro.pdf");
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        const QString trap = out.filePath(R101Archive::fileName(DemoData::MainLine, kLast, "pdf"));
        QVERIFY(QFile::link(target, trap));

        QStringList messages;
        const R101Archive::Result result = archive(out.path(), DemoData::MainLine, false, &messages);
        QCOMPARE(result.failures.size(), 1);
        QVERIFY2(result.failures.first().contains("link simbólico"), qPrintable(result.failures.first()));
        QCOMPARE(messages.filter("FALHA").size(), 1);
        QVERIFY2(messages.last().startsWith("Resumo: 2 arquivo(s) gravado(s)") && messages.last().endsWith(", 1 falha(s)."),
                 qPrintable(messages.last()));
        QCOMPARE(QFileInfo(target).size(), 0);
        QCOMPARE(result.written, 2);  // the other days with lots
        // The failed day is not in the manifest, so the next run tries it again.
        const QList<R101Archive::Entry> manifest = R101Archive::parseManifest(readAll(out.filePath("manifest.csv")));
        QVERIFY(std::none_of(manifest.begin(), manifest.end(), [](const R101Archive::Entry &e) { return e.date == kLast; }));

        // Through the entry point, the run ends in an error saying how many days failed, after
        // the manifest is written.
        QFile::remove(out.filePath("manifest.csv"));
        QStringList progress;
        try {
            R101ArchiveEntryPoint::archive(out.path().toUtf8().constData(), "28/02/2026", "04/03/2026", DemoData::MainLine, false,
                                           [&](const char *m) { progress << QString::fromUtf8(m); });
            QFAIL("a failed day did not fail the call");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().startsWith("1 de 5 relatório(s) não foram arquivados"), qPrintable(e.message()));
        }
        QCOMPARE(progress.size(), 5 + 1);
        QVERIFY(QFile::exists(out.filePath("manifest.csv")));
    }

    // A manifest row whose lots are not the day's any more does not keep its file: the day is
    // written again and its row says what the day has now.
    void aKeptFileCarriesTheDaysLots()
    {
        QTemporaryDir out;
        archive(out.path(), DemoData::MainLine);
        const QString manifestPath = out.filePath("manifest.csv");
        const QString name = R101Archive::fileName(DemoData::MainLine, kLast, "pdf");
        QList<R101Archive::Entry> rows = R101Archive::parseManifest(readAll(manifestPath));
        for (R101Archive::Entry &e : rows)
            if (e.file == name)
                e.lots += 5;
        QFile tampered(manifestPath);
        QVERIFY(tampered.open(QIODevice::WriteOnly | QIODevice::Truncate));
        tampered.write(R101Archive::manifestText(rows));
        tampered.close();

        const R101Archive::Result again = archive(out.path(), DemoData::MainLine);
        QCOMPARE(again.written, 1);
        QCOMPARE(again.unchanged, 2);
        const QList<R101Archive::Entry> now = R101Archive::parseManifest(readAll(manifestPath));
        const auto row = std::find_if(now.begin(), now.end(), [&](const R101Archive::Entry &e) { return e.file == name; });
        QVERIFY(row != now.end());
        QCOMPARE(row->lots, dailyLots(session->connection(), DemoData::MainLine, kLast));
    }

    // A manifest past the size the archive reads is not half-read (which would keep some files
    // and forget others): the run says so and writes every report again.
    void aManifestTooBigToReadRedoesEverything()
    {
        QTemporaryDir out;
        archive(out.path(), DemoData::MainLine);
        const QString manifestPath = out.filePath("manifest.csv");
        {
            // Its rows come first and still match; what follows is past the limit.
            QFile grown(manifestPath);
            QVERIFY(grown.open(QIODevice::Append));
            const QByteArray filler = QByteArray(1023, '#') + '\n';
            for (qint64 written = 0; written <= R101Archive::ManifestReadLimit; written += filler.size())
                grown.write(filler);
        }
        QStringList messages;
        const R101Archive::Result again = archive(out.path(), DemoData::MainLine, false, &messages);
        QCOMPARE(again.unchanged, 0);
        QCOMPARE(again.written, 3);
        QVERIFY(again.failures.isEmpty());
        QVERIFY2(messages.first().contains("passa de 16 MB")
                     && messages.first().contains("todos os relatórios do período são refeitos"),
                 qPrintable(messages.first()));
        QVERIFY(QFileInfo(manifestPath).size() < 4096);
    }

    // The manifest is the run's last write; when it fails, the call says why in the operator's
    // words: a folder nobody may write in, or one that went away during the run.
    void aManifestThatCannotBeWrittenSaysWhy_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("the folder went away") << false;
    }
    void aManifestThatCannotBeWrittenSaysWhy()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir out;
        const QDate sunday(2026, 3, 1);  // no lots: the manifest is the only file
        QString message;
        const auto run = [&](const QString &folder, const std::function<void(const QString &)> &progress) {
            R101Archive archive(session->connection());
            archive.progress = progress;
            try {
                archive.run({folder, sunday, sunday, DemoData::MainLine, false});
            } catch (const ModuleError &e) {
                message = e.message();
            }
        };
        if (readOnly) {
            // Known before any report is written: the run cannot even take the folder.
            const ReadOnlyFolder locked(out.filePath("fechada"));
            locked.run([&] { run(locked.path(), nullptr); });
            QCOMPARE(message,
                     "O arquivo de relatórios não pode ser gravado na pasta " + locked.path()
                         + ": não há permissão para gravar na pasta " + locked.path() + ".");
            QVERIFY(QDir(locked.path()).isEmpty());
            return;
        }
        const QString folder = out.filePath("removida");
        run(folder, [&](const QString &) { QDir(folder).removeRecursively(); });
        const QString expected = "a pasta " + folder + " não existe";
        QVERIFY2(message.startsWith("O manifesto ") && message.contains("não pôde ser gravado: " + expected),
                 qPrintable(message));
    }

    void runsOverOtherPeriodsKeepTheirRows()
    {
        QTemporaryDir out;
        R101Archive run(session->connection());
        QStringList messages;
        run.progress = [&](const QString &m) { messages << m; };
        const QDate middle = kFirst.addDays(2);  // 2 March, the first day with lots
        run.run({out.path(), kFirst, middle, DemoData::MainLine, false});
        run.run({out.path(), middle.addDays(1), kLast, DemoData::MainLine, false});
        QList<R101Archive::Entry> manifest = R101Archive::parseManifest(readAll(out.filePath("manifest.csv")));
        QCOMPARE(manifest.size(), int(kFirst.daysTo(kLast)) + 1);
        QCOMPARE(manifest.first().date, kFirst);
        QCOMPARE(manifest.last().date, kLast);

        // A file of the earlier period that no longer matches leaves the manifest, with a word.
        const QString touched = R101Archive::fileName(DemoData::MainLine, middle, "pdf");
        {
            QFile f(out.filePath(touched));
            QVERIFY(f.open(QIODevice::Append));
            f.write("x");
        }
        messages.clear();
        run.run({out.path(), middle.addDays(1), kLast, DemoData::MainLine, false});
        manifest = R101Archive::parseManifest(readAll(out.filePath("manifest.csv")));
        QCOMPARE(manifest.size(), int(kFirst.daysTo(kLast)));
        QVERIFY(std::none_of(manifest.begin(), manifest.end(), [&](const R101Archive::Entry &e) { return e.file == touched; }));
        QVERIFY2(messages.filter(touched + " não confere mais").size() == 1, qPrintable(messages.join('\n')));
    }

    // Another run holds the folder (its lock file, as another process holds it): this one fails
    // at once and writes nothing; once that run is over the folder is free again.
    void aFolderInUseIsRefused()
    {
        QTemporaryDir out;
        const int other = ::open(QFile::encodeName(out.filePath(R101ArchiveFolder::lockName())).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0);
        QString message;
        try {
            archive(out.path(), DemoData::MainLine);
        } catch (const ModuleError &e) {
            message = e.message();
        }
        QCOMPARE(message,
                 "A pasta " + out.path() + " está sendo usada por outro arquivamento; espere que ele termine e tente de novo.");
        QCOMPARE(contents(out.path()), QStringList());
        ::close(other);
        QVERIFY(archive(out.path(), DemoData::MainLine).failures.isEmpty());
        QVERIFY(QFile::exists(out.filePath("manifest.csv")));
    }

    // A FIFO under a report's name is never opened to wait for a writer: the day it belongs to
    // fails with the reason, a workbook of a run without workbooks leaves the manifest with a
    // word, and both stay FIFOs.
    void aFifoInTheFolderIsNeverWaitedOn()
    {
        QTemporaryDir out;
        QVERIFY(archive(out.path(), DemoData::MainLine, true).failures.isEmpty());
        const QString pdf = R101Archive::fileName(DemoData::MainLine, kLast, "pdf");
        const QString xlsx = R101Archive::fileName(DemoData::MainLine, kLast.addDays(-1), "xlsx");
        replaceWithFifo(out.filePath(pdf));
        replaceWithFifo(out.filePath(xlsx));

        QStringList messages;
        const R101Archive::Result again = archive(out.path(), DemoData::MainLine, false, &messages);
        QCOMPARE(again.failures.size(), 1);
        QVERIFY2(again.failures.first().contains(pdf + " existe e não é um arquivo comum; não foi substituído"),
                 qPrintable(again.failures.first()));
        QVERIFY2(messages.filter(xlsx + " não confere mais").size() == 1, qPrintable(messages.join('\n')));
        QCOMPARE(again.unchanged, 2);
        QCOMPARE(again.workbooksKept, 1);  // the third day's workbook is still as written
        QVERIFY(isFifo(out.filePath(pdf)));
        QVERIFY(isFifo(out.filePath(xlsx)));
        const QList<R101Archive::Entry> manifest = R101Archive::parseManifest(readAll(out.filePath("manifest.csv")));
        QVERIFY(std::none_of(manifest.begin(), manifest.end(),
                             [&](const R101Archive::Entry &e) { return e.file == pdf || e.file == xlsx; }));

        // A FIFO named like an earlier manifest's row of a day outside the run is dropped too.
        const R101Archive::Result other =
            R101Archive(session->connection()).run({out.path(), kFirst, kFirst, DemoData::MainLine, false});
        QVERIFY(other.failures.isEmpty());
        QVERIFY(isFifo(out.filePath(pdf)));
    }

    // A run without workbooks over a folder that has them keeps listing those that still hold
    // and says so in its summary; a run with workbooks writes the one that went missing.
    void aRunWithoutWorkbooksKeepsTheirRows()
    {
        QTemporaryDir out;
        QVERIFY(archive(out.path(), DemoData::MainLine, true).failures.isEmpty());
        const QByteArray written = readAll(out.filePath("manifest.csv"));
        QStringList messages;
        const R101Archive::Result without = archive(out.path(), DemoData::MainLine, false, &messages);
        QCOMPARE(without.workbooksKept, 3);
        QCOMPARE(without.unchanged, 3);
        QCOMPARE(without.written, 0);
        QCOMPARE(readAll(out.filePath("manifest.csv")), written);
        QCOMPARE(messages.last(),
                 QString("Resumo: 0 arquivo(s) gravado(s), 6 mantido(s), 2 dia(s) sem lotes, 0 falha(s); 3 "
                         "planilha(s) de execuções anteriores continuam no manifesto, embora esta execução "
                         "não grave planilhas."));

        QVERIFY(QFile::remove(out.filePath(R101Archive::fileName(DemoData::MainLine, kLast, "xlsx"))));
        const R101Archive::Result with = archive(out.path(), DemoData::MainLine, true);
        QCOMPARE(with.written, 1);
        QCOMPARE(with.unchanged, 5);
        QCOMPARE(R101Archive::parseManifest(readAll(out.filePath("manifest.csv"))).size(),
                 R101Archive::parseManifest(written).size());
    }

    // The manifest says what the run verified, not what an earlier one said: rows repeated by
    // hand appear once, and a page count edited by hand is the file's again, for the run's days
    // and for the days of other periods.
    void theManifestIsRebuiltFromTheFiles()
    {
        QTemporaryDir out;
        archive(out.path(), DemoData::MainLine);
        const QString manifestPath = out.filePath("manifest.csv");
        const QByteArray truth = readAll(manifestPath);
        QList<R101Archive::Entry> edited = R101Archive::parseManifest(truth);
        QVERIFY(
            std::any_of(edited.begin(), edited.end(), [](const R101Archive::Entry &e) { return e.date == kLast && e.pages; }));
        for (R101Archive::Entry &e : edited)
            if (e.pages)
                e.pages = 999;
        edited << edited;
        {
            QFile f(manifestPath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(R101Archive::manifestText(edited));
        }
        // The last day is the run's; the others are rows of another period now.
        const R101Archive::Result again =
            R101Archive(session->connection()).run({out.path(), kLast, kLast, DemoData::MainLine, false});
        QCOMPARE(again.unchanged, 1);
        QCOMPARE(readAll(manifestPath), truth);
    }

    // What a killed run or a killed workbook export left in the folder goes at the start of the
    // next run; files of other names stay.
    void leftoversOfAKilledRunAreRemoved()
    {
        QTemporaryDir out;
        const QStringList leftovers{".r101-k1ll3d.tmp", ".R101-1-2026-03-02.xlsx.AbC123.part"};
        for (const QString &name : leftovers + QStringList{"notas.txt"}) {
            QFile f(out.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList messages;
        archive(out.path(), DemoData::MainLine, false, &messages);
        for (const QString &name : leftovers)
            QVERIFY2(!QFile::exists(out.filePath(name)), qPrintable(name));
        QVERIFY(QFile::exists(out.filePath("notas.txt")));
        QCOMPARE(messages.first(), QString("2 arquivo(s) temporário(s) de uma execução interrompida foram removidos da pasta."));
        QCOMPARE(contents(out.path()).filter(".r101-"), QStringList());
    }

    // Five years at most, and only dates of the years the module takes, refused before the
    // folder is even made.
    void theLongestPeriod()
    {
        QTemporaryDir out;
        const QString folder = out.filePath("cinco-anos");
        const QDate first = kLast.addDays(-(R101Archive::MaxDays - 1));
        const R101Archive::Result longest =
            R101Archive(session->connection()).run({folder, first, kLast, DemoData::MainLine, false});
        QCOMPARE(longest.reports, R101Archive::MaxDays);
        QVERIFY(longest.failures.isEmpty());

        const QString other = out.filePath("longo-demais");
        try {
            R101Archive(session->connection()).run({other, first.addDays(-1), kLast, DemoData::MainLine, false});
            QFAIL("a period of more than five years was archived");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains("tem 1828 dias; o arquivo de relatórios cobre no máximo 5 anos (1.827 dias)"),
                     qPrintable(e.message()));
        }
        for (const auto &[from, to] : {std::pair("01/01/0001", "30/12/9999"), std::pair("01/03/2026", "31/12/9999")}) {
            try {
                R101ArchiveEntryPoint::archive(other.toUtf8().constData(), from, to, DemoData::MainLine, false, nullptr);
                QFAIL("a date outside the years the module takes was archived");
            } catch (const ModuleError &e) {
                QVERIFY2(e.message().contains("está fora das datas aceitas: o ano deve estar entre 1900 e 2999"),
                         qPrintable(e.message()));
            }
        }
        QVERIFY(!QFileInfo::exists(other));
    }

    void manifestRowsCannotNameOtherFiles()
    {
        const QByteArray forged = "linha,data,lotes,paginas,arquivo,sha256\n"
                                  "1,2026-03-02,2,1,../fora.pdf,"
            + QByteArray(64, 'a')
            + "\n"
              "1,2026-03-02,2,1,R101-2-2026-03-02.pdf,"
            + QByteArray(64, 'a')
            + "\n"
              "1,2026-03-02,2,1,R101-1-2026-03-02.pdf,"
            + QByteArray(64, 'a')
            + "\n"
              "1,2026-03-03,x,1,R101-1-2026-03-03.pdf,"
            + QByteArray(64, 'a') + "\n";
        const QList<R101Archive::Entry> rows = R101Archive::parseManifest(forged);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().file, QString("R101-1-2026-03-02.pdf"));
        QCOMPARE(R101Archive::manifestText(rows),
                 QByteArray("linha,data,lotes,paginas,arquivo,sha256\n1,2026-03-02,2,1,R101-1-2026-03-02.pdf,")
                     + QByteArray(64, 'a') + "\n");
    }

    void everyLineAndTheChecksBeforeAnything()
    {
        QTemporaryDir out;
        const R101Archive::Result all = archive(out.path(), std::nullopt);
        QVERIFY(all.failures.isEmpty());
        QSet<qint64> lines;
        for (const R101Archive::Entry &e : all.manifest)
            lines.insert(e.line);
        QVERIFY2(lines.size() >= 3, qPrintable(QString::number(lines.size())));
        QCOMPARE(all.reports, int(lines.size()) * 5);

        auto failure = [&](const R101Archive::Options &options) {
            try {
                R101Archive(session->connection()).run(options);
            } catch (const ModuleError &e) {
                return e.message();
            }
            return QString();
        };
        QTemporaryDir empty;
        QVERIFY(failure({empty.path(), kFirst, kLast, 999, false}).contains("999 não é uma linha"));
        QVERIFY(failure({empty.path(), kLast, kFirst, 1, false}).contains("anterior à data inicial"));
        QVERIFY(failure({QString(), kFirst, kLast, 1, false}).contains("Informe a pasta"));
        QVERIFY(QDir(empty.path()).isEmpty());
        // A file where the folder should be.
        QFile blocker(empty.filePath("ocupado"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(failure({empty.filePath("ocupado"), kFirst, kLast, 1, false}).contains("não pôde ser criada"));
    }
};

QTEST_MAIN(TestR101Archive)
#include "tst_r101archive.moc"
