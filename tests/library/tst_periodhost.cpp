// r101-host's period commands with the real libr101.so, each one process and one session: the
// period's PDF and workbook, the archive with its progress, a second archive run over the same
// folder, an archive with a failing day, and the mistakes an operator makes on the command line.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

}  // namespace

class TestPeriodHost : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;
    QString m_settings;
    qint64 m_line = 0;

    Run host(const QStringList &arguments)
    {
        QProcess p;
        p.start(QStringLiteral(R101_HOST_PATH),
                QStringList{"--library", R101_LIBRARY_PATH, "--settings", m_settings} + arguments);
        if (!p.waitForFinished(120000))
            qFatal("r101-host did not finish");
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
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
        const qint64 mi = m_plant->addDestination("MI", "Mercado Interno", 2);
        const qint64 oc = m_plant->addPurchaseOrder(m_line);
        for (int d : {14, 16}) {
            const qint64 lot = m_plant->addLot({.ordemCompra = oc, .data = QDate(2026, 12, d), .destino = ue, .curral = {2}});
            const qint64 c = m_plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
            m_plant->addAnomaly({.registro = c, .ponto = "PE", .banda = "AB", .anterior = ue, .atual = mi});
            m_plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        }
        m_plant->close();
        m_settings = m_dir.filePath("plant.settings");
        QFile settings(m_settings);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(SessionFixture::settingsText(*m_plant));
    }

    void periodFiles()
    {
        const QString line = QString::number(m_line);
        const QString pdf = m_dir.filePath("periodo.pdf");
        Run r = host({"--period", "13/12/2026", "17/12/2026", "--pdf", pdf, "--line", line});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), pdf);
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(5), QByteArray("%PDF-"));

        const QString xlsx = m_dir.filePath("periodo.xlsx");
        r = host({"--period", "13/12/2026", "17/12/2026", "--xlsx", xlsx, "--line", line});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFile::exists(xlsx));

        // Mistakes: a missing last day, a period over a year, an unknown line. Nothing is written.
        const QString none = m_dir.filePath("nada.pdf");
        r = host({"--period", "13/12/2026", "--pdf", none, "--line", line});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("--period precisa do primeiro e do último dia"), qPrintable(r.err));
        r = host({"--period", "13/12/2025", "17/12/2026", "--pdf", none, "--line", line});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("maior que um ano"), qPrintable(r.err));
        r = host({"--period", "13/12/2026", "17/12/2026", "--pdf", none, "--line", "77"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("77 não é uma linha de abate ativa"), qPrintable(r.err));
        QVERIFY(!QFile::exists(none));
    }

    // A number on the command line that is not one (or is out of range) is refused by name with
    // the text given, before the module is asked for anything: never read as 0.
    void numbersThatAreNotNumbers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString none = m_dir.filePath("nada.pdf");
        QTest::newRow("a day's PDF") << QStringList{"--pdf", none, "--line", "abc", "--date", "14/12/2026"}
                                     << "--line deve ser o número de uma linha de produção: um número inteiro de 1 a "
                                        "9999999999, não 'abc'.";
        QTest::newRow("a day's workbook") << QStringList{"--xlsx", none, "--line", "1.5", "--date", "14/12/2026"}
                                          << "--line deve ser o número de uma linha de produção";
        QTest::newRow("a period") << QStringList{"--period", "13/12/2026", "17/12/2026", "--pdf", none, "--line", "-3"}
                                  << "não '-3'.";
        QTest::newRow("the preflight") << QStringList{"--check", "--line", "um"} << "não 'um'.";
        QTest::newRow("the picture's delay")
            << QStringList{"--screenshot", none, "--after", "2s"} << "--after deve ser um tempo em milissegundos";
        QTest::newRow("a scripted company") << QStringList{"--run", "connect,company=x"} << "O passo company= do --run";
    }
    void numbersThatAreNotNumbers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run r = host(arguments);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(!r.err.contains("A linha de produção"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath("nada.pdf")));
    }

    void archiveTwice()
    {
        const QString folder = m_dir.filePath("arquivo");
        Run r = host({"--archive", folder, "--from", "13/12/2026", "--to", "16/12/2026", "--line", "all", "--xlsx"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // One line per line-day (Qt may add notes of its own).
        const QStringList progress = r.err.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^\\[\\d+/\\d+\\] "));
        QVERIFY2(progress.size() == 4, qPrintable(r.err));
        QVERIFY2(progress.at(0).contains("[1/4] linha") && progress.at(0).contains("13/12/2026: sem lotes"),
                 qPrintable(progress.at(0)));
        QVERIFY2(progress.at(1).contains("[2/4]") && progress.at(1).contains("gravado R101-"), qPrintable(progress.at(1)));
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        const QString day14 = QStringLiteral("R101-%1-2026-12-14").arg(m_line);
        const QString day16 = QStringLiteral("R101-%1-2026-12-16").arg(m_line);
        QCOMPARE(files, QStringList({day14 + ".pdf", day14 + ".xlsx", day16 + ".pdf", day16 + ".xlsx", "manifest.csv"}));

        // The second run keeps every file.
        r = host({"--archive", folder, "--from", "13/12/2026", "--to", "16/12/2026", "--xlsx"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err.count("inalterado"), 2);

        // Mistakes: a line that is not a number, no --to.
        r = host({"--archive", folder, "--from", "13/12/2026", "--to", "16/12/2026", "--line", "../1"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("deve ser o número de uma linha ou all"), qPrintable(r.err));
        r = host({"--archive", folder, "--from", "13/12/2026"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("--archive precisa de --from e --to"), qPrintable(r.err));
    }

    // A day that fails (a link planted under its report's name) is reported on stderr with its
    // reason; the other days are written, the manifest leaves the failed day out, and the host
    // ends with status 1.
    void anArchiveWithAFailingDay()
    {
        QTemporaryDir out;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("outro.pdf");
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        const QString day14 = QStringLiteral("R101-%1-2026-12-14.pdf").arg(m_line);
        const QString day16 = QStringLiteral("R101-%1-2026-12-16.pdf").arg(m_line);
        QVERIFY(QFile::link(target, out.filePath(day16)));

        const Run r =
            host({"--archive", out.path(), "--from", "13/12/2026", "--to", "16/12/2026", "--line", QString::number(m_line)});
        QCOMPARE(r.code, 1);
        const QStringList failed = r.err.split('\n').filter("FALHA");
        QVERIFY2(failed.size() == 1, qPrintable(r.err));
        QVERIFY2(failed.first().startsWith(QStringLiteral("[4/4] linha %1, 16/12/2026: FALHA: ").arg(m_line))
                     && failed.first().contains("link simbólico"),
                 qPrintable(failed.first()));
        QVERIFY2(r.err.contains("r101-host: 1 de 4 relatório(s) não foram arquivados"), qPrintable(r.err));
        QCOMPARE(QFileInfo(target).size(), 0);

        QFile day14File(out.filePath(day14));
        QVERIFY(day14File.open(QIODevice::ReadOnly));
        QCOMPARE(day14File.read(5), QByteArray("%PDF-"));
        QFile manifest(out.filePath("manifest.csv"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        const QString rows = QString::fromUtf8(manifest.readAll());
        QVERIFY2(rows.contains(QStringLiteral(",2026-12-13,0,,,")) && rows.contains("," + day14 + ",")
                     && rows.contains(",2026-12-15,0,,,") && !rows.contains("2026-12-16"),
                 qPrintable(rows));
    }
};

QTEST_GUILESS_MAIN(TestPeriodHost)
#include "tst_periodhost.moc"
