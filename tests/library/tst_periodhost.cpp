// r101-host's period commands with the real libr101.so, each one process and one session: the
// period's PDF and workbook, the control charts' alerts as CSV with their exit statuses, the
// archive with its progress, a second archive run over the same folder, an archive with a
// failing day, and the mistakes an operator makes on the command line.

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

    // --alerts: the CSV on standard output or in --csv's file, exactly; exit status 0 without
    // alerts, 3 with alerts, 1 on a failure with its reason. A second plant has a line whose
    // 20 days before the period never lost a carcass's destination at the viscera, and lose
    // one half of its two carcasses' there on the period's last day: p̄ = 0, so that is an LSC.
    void alerts()
    {
        const QString line = QString::number(m_line);
        // The first plant's two days: Pesagem 50 per 100 on both, its own baseline; no alert.
        Run r = host({"--alerts", "13/12/2026", "17/12/2026", "--line", line});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString("linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra\n"));

        QTemporaryDir dir;
        PlantFixture plant;
        plant.addCompany();
        plant.setParametros(1, 0);
        plant.addStandardControlPoints();
        plant.addLine({.descricao = "Abate Ovinos"});  // no lots: a line of "all" without alerts
        const qint64 spiking = plant.addLine();
        const qint64 ue = plant.addDestination("UE", "União Europeia", 1);
        const qint64 mi = plant.addDestination("MI", "Mercado Interno", 2);
        const qint64 oc = plant.addPurchaseOrder(spiking);
        for (int d = 20; d >= 1; --d) {
            const qint64 lot = plant.addLot({.ordemCompra = oc, .data = QDate(2026, 12, 15).addDays(-d), .destino = ue});
            plant.addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        }
        const qint64 lot = plant.addLot({.ordemCompra = oc, .data = QDate(2026, 12, 15), .destino = ue});
        const qint64 c = plant.addCarcass({.lote = lot, .camara = ue, .camaraB = mi});
        plant.addAnomaly({.registro = c, .ponto = "VIS", .banda = "B", .anterior = ue, .atual = mi});
        plant.addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        plant.close();
        const QString settings = dir.filePath("alertas.settings");
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SessionFixture::settingsText(plant));
        file.close();
        const QString settingsBefore = m_settings;
        m_settings = settings;
        const auto restore = qScopeGuard([&] { m_settings = settingsBefore; });

        const QString expected = QStringLiteral("linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra\n"
                                                "%1,2026-12-15,Vísceras,0.5,2,25.0000,0.0000,0.0000,LSC\n")
                                     .arg(spiking);
        r = host({"--alerts", "15/12/2026", "15/12/2026", "--line", "all"});
        QVERIFY2(r.code == 3, qPrintable(QString::number(r.code) + r.err));
        QCOMPARE(r.out, expected);
        const QString csv = dir.filePath("alertas.csv");
        r = host({"--alerts", "15/12/2026", "15/12/2026", "--line", QString::number(spiking), "--csv", csv});
        QCOMPARE(r.code, 3);
        QCOMPARE(r.out.trimmed(), csv);
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), expected);
        // The day before: no alert, and the file is replaced by the header alone.
        r = host({"--alerts", "14/12/2026", "14/12/2026", "--line", "all", "--csv", csv});
        QCOMPARE(r.code, 0);
        QFile replaced(csv);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), QByteArray("linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra\n"));

        // Failures: exit 1 with the reason, and no file.
        const QString none = dir.filePath("nada.csv");
        const QList<QPair<QStringList, QString>> mistakes = {
            {{"--alerts", "15/12/2026", "--line", "all"}, "--alerts precisa do primeiro e do último dia"},
            {{"--alerts", "15/12/2026", "15/12/2026"}, "--alerts precisa de --line"},
            {{"--alerts", "15/12/2026", "15/12/2026", "--line", "x1"},
             "--line do --alerts deve ser o número de uma linha ou all"},
            {{"--alerts", "31/02/2026", "15/12/2026", "--line", "all"}, "não é uma data inicial válida"},
            {{"--alerts", "15/12/2026", "14/12/2026", "--line", "all"}, "é anterior à data inicial"},
            {{"--alerts", "15/12/2026", "15/12/2026", "--line", "77"}, "77 não é uma linha de abate ativa"},
            {{"--alerts", "15/12/2026", "15/12/2026", "--line", "all", "--csv", dir.filePath("falta/nada.csv")}, "não existe"},
        };
        for (const auto &[arguments, reason] : mistakes) {
            r = host(arguments + QStringList{"--csv", none}.mid(arguments.contains("--csv") ? 2 : 0));
            QVERIFY2(r.code == 1, qPrintable(arguments.join(' ') + ": " + QString::number(r.code)));
            QVERIFY2(r.err.contains(reason), qPrintable(arguments.join(' ') + ": " + r.err));
            QVERIFY(!QFile::exists(none));
        }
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
