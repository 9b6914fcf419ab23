// The calling rules of r101.h, broken by a host on purpose (rules_host, the real libr101.so):
// calls from inside a running archive (its progress callback, or an event the callback lets run)
// and calls from threads other than the host's are refused with an error the host catches, the
// archive they interrupted goes on to its end on objects still alive, with the figures of the
// database it started on, and the module works on afterwards. Also under the sanitizers, which
// turn a use of a destroyed object into a failed run.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Busy = QStringLiteral("ainda está em andamento: o módulo R101 está ocupado.");
const QString OtherThread = QStringLiteral("foi chamada por outra thread: o módulo R101 aceita chamadas apenas da thread que "
                                           "fez a primeira chamada");

}  // namespace

class TestHostCalls : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;
    std::unique_ptr<PlantFixture> m_other;
    QString m_settings;
    QString m_otherSettings;
    qint64 m_line = 0;

    static QString writeSettings(const QString &path, const PlantFixture &plant)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(SessionFixture::settingsText(plant));
        return path;
    }

    // The host's lines, after it ended with status 0.
    QStringList host(const QString &mode, const QString &folder)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(R101_RULES_HOST_PATH),
                {mode, QStringLiteral(R101_LIBRARY_PATH), m_settings, m_otherSettings, folder, QString::number(m_line),
                 "16/12/2026", "13/12/2026", "17/12/2026"});
        if (!p.waitForFinished(120000))
            qFatal("rules_host did not finish");
        const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            qWarning("rules_host ended with status %d:\n%s", p.exitCode(), qPrintable(lines.join('\n')));
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? lines : QStringList{"<the host failed>"};
    }

    // The archive ran to its end on the plant it started on: the two days with lots, with their
    // lots, the others without, and its PDFs written.
    void verifyArchive(const QString &folder)
    {
        QFile manifest(QDir(folder).filePath("manifest.csv"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QString line = QString::number(m_line);
        const QStringList rows = QString::fromUtf8(manifest.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.filter(QRegularExpression("^" + line + ",2026-12-1[46],1,1,R101-" + line + "-2026-12-1[46]\\.pdf,")).size(),
                 2);
        QCOMPARE(rows.filter(QRegularExpression("^" + line + ",2026-12-1[357],0,,,$")).size(), 3);
        QVERIFY(QFileInfo(QDir(folder).filePath("R101-" + line + "-2026-12-14.pdf")).size() > 1000);
        QVERIFY(!QFile::exists(QDir(folder).filePath("inside.pdf")));
    }

private slots:
    void initTestCase()
    {
        SessionFixture::prepareEnvironment();
        m_plant = std::make_unique<PlantFixture>();
        m_plant->addCompany();
        m_plant->setParametros(1, 0);
        m_plant->addStandardControlPoints();
        m_line = m_plant->addLine();
        const qint64 ue = m_plant->addDestination("UE", "União Europeia", 1);
        const qint64 oc = m_plant->addPurchaseOrder(m_line);
        for (int d : {14, 16}) {
            const qint64 lot = m_plant->addLot({.ordemCompra = oc, .data = QDate(2026, 12, d), .destino = ue, .curral = {2}});
            m_plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        }
        m_plant->close();
        // Another plant with the same line and no lots: a run switched to it would list none.
        m_other = std::make_unique<PlantFixture>();
        m_other->addCompany();
        m_other->addStandardControlPoints();
        m_other->addLine();
        m_other->close();
        m_settings = writeSettings(m_dir.filePath("plant.settings"), *m_plant);
        m_otherSettings = writeSettings(m_dir.filePath("other.settings"), *m_other);
    }

    void callsFromInsideARunningArchive_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("where");
        QTest::newRow("from the progress callback") << "callback"
                                                    << "callback";
        QTest::newRow("from an event the callback lets run") << "events"
                                                             << "event";
    }
    void callsFromInsideARunningArchive()
    {
        QFETCH(QString, mode);
        QFETCH(QString, where);
        const QString folder = m_dir.filePath("arquivo-" + mode);
        const QStringList lines = host(mode, folder);
        QCOMPARE(lines.first(), QString("host DBSyncXE: ok"));
        for (const char *name : {"LibExit", "DBSyncXE", "SetEmpresa", "R101_ExportPdf", "R101_ExportArchive"}) {
            const QStringList said = lines.filter(where + " " + name + ": ");
            QCOMPARE(said.size(), 1);
            QVERIFY2(said.first().startsWith(
                         QString("%1 %2: error: %2 foi chamada enquanto R101_ExportArchive %3").arg(where, name, Busy)),
                     qPrintable(said.first()));
        }
        QVERIFY(lines.contains("host R101_ExportArchive: ok"));
        verifyArchive(folder);
        // Once the archive is over the module takes calls again.
        QCOMPARE(lines.mid(lines.size() - 2), QStringList({"host R101_ExportPdf: ok", "host LibExit: ok"}));
    }

    void callsFromOtherThreads()
    {
        const QString folder = m_dir.filePath("threads");
        QVERIFY(QDir().mkpath(folder));
        const QStringList lines = host("threads", folder);
        const QStringList fromThreads = lines.filter(QRegularExpression("^thread "));
        QCOMPARE(fromThreads.size(), 3);
        for (const QString &said : fromThreads)
            QVERIFY2(said.contains(": error: ") && said.contains(OtherThread), qPrintable(said));
        QVERIFY(!QFile::exists(QDir(folder).filePath("thread-a.pdf")));
        QVERIFY(!QFile::exists(QDir(folder).filePath("thread-b.pdf")));
        QCOMPARE(lines.mid(lines.size() - 2), QStringList({"host R101_ExportPdf: ok", "host LibExit: ok"}));
        QVERIFY(QFileInfo(QDir(folder).filePath("after.pdf")).size() > 1000);
    }
};

QTEST_GUILESS_MAIN(TestHostCalls)
#include "tst_hostcalls.moc"
