// r101-host's period commands with the real libr101.so, each one process and one session: the
// period's PDF and workbook, the control charts' alerts as CSV with their exit statuses, the
// archive with its progress, a second archive run over the same folder, an archive with a
// failing day, and the mistakes an operator makes on the command line; then every file output of
// the host over what is not a file to replace (a FIFO, a device, a file of mode 444), dates no
// plant has and a settings file that is a FIFO.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/library/HostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class TestPeriodHost : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;
    QString m_settings;
    qint64 m_line = 0;

    Run host(const QStringList &arguments) { return runHost(m_settings, arguments); }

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
            {{"--alerts", "31/02/2026", "15/12/2026", "--line", "all"}, "A data inicial 31/02/2026 não existe"},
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

        // The second run keeps every file, and says so in its last line.
        r = host({"--archive", folder, "--from", "13/12/2026", "--to", "16/12/2026", "--xlsx"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err.count("inalterado"), 2);
        QVERIFY2(r.err.trimmed().endsWith("Resumo: 0 arquivo(s) gravado(s), 4 mantido(s), 2 dia(s) sem lotes, 0 falha(s)."),
                 qPrintable(r.err));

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

    // Every file the host writes is refused over what is not a regular file it may write, with
    // exit status 1 and the reason, and the entry is left as it was (a device node stands for
    // /dev/null, which root would otherwise replace).
    void outputsReplaceOnlyRegularFiles_data()
    {
        QTest::addColumn<QStringList>("command");  // "{file}" is the target
        QTest::addColumn<QString>("target");
        const QString line = QString::number(m_line);
        const QStringList pdf{"--pdf", "{file}", "--line", line, "--date", "16/12/2026"};
        const QStringList xlsx{"--xlsx", "{file}", "--line", line, "--date", "16/12/2026"};
        const QStringList periodPdf{"--period", "13/12/2026", "17/12/2026", "--pdf", "{file}", "--line", line};
        const QStringList periodXlsx{"--period", "13/12/2026", "17/12/2026", "--xlsx", "{file}", "--line", line};
        QTest::newRow("PDF over a device") << pdf << "device";
        QTest::newRow("PDF over a FIFO") << pdf << "fifo";
        QTest::newRow("workbook over a file of mode 444") << xlsx << "readonly";
        QTest::newRow("workbook over a device") << xlsx << "device";
        QTest::newRow("period PDF over a FIFO") << periodPdf << "fifo";
        QTest::newRow("period PDF over a file of mode 444") << periodPdf << "readonly";
        QTest::newRow("period workbook over a device") << periodXlsx << "device";
        QTest::newRow("period workbook over a FIFO") << periodXlsx << "fifo";
        // Whatever the alerts are, exit status 1 is the failure to write them (not 0 or 3).
        const QStringList alerts{"--alerts", "13/12/2026", "17/12/2026", "--line", line, "--csv", "{file}"};
        QTest::newRow("alerts CSV over a FIFO") << alerts << "fifo";
        QTest::newRow("alerts CSV over a device") << alerts << "device";
        QTest::newRow("alerts CSV over a file of mode 444") << alerts << "readonly";
    }
    void outputsReplaceOnlyRegularFiles()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, target);
        QTemporaryDir dir;
        const QString file = dir.filePath("alvo");
        const QByteArray name = QFile::encodeName(file);
        if (target == "device") {
            if (::geteuid() != 0)
                QSKIP("only root may make a device node (a copy of /dev/null)");
            QVERIFY(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0);
        } else if (target == "fifo") {
            QVERIFY(::mkfifo(name.constData(), 0644) == 0);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
            f.close();
            QVERIFY(::chmod(name.constData(), 0444) == 0);
        }
        struct stat before {};
        QVERIFY(::lstat(name.constData(), &before) == 0);
        command.replaceInStrings("{file}", file);
        const Run r = host(command);
        QCOMPARE(r.code, 1);
        const QString reason = target == "device" ? "é um dispositivo, não um arquivo comum, e não foi substituído"
            : target == "fifo"                    ? "é um FIFO (pipe nomeado), não um arquivo comum, e não foi substituído"
                                                  : "está protegido contra gravação e não foi substituído";
        QVERIFY2(r.err.contains(file + " " + reason) || r.err.contains("arquivo " + file + " " + reason), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        struct stat after {};
        QVERIFY(::lstat(name.constData(), &after) == 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"alvo"});
    }

    // Dates no plant has are refused before any statement is sent, in Portuguese, never with the
    // engine's text quoting the statement; the archive over thousands of years writes nothing.
    void datesNoPlantHas_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("message");
        const QString line = QString::number(m_line);
        QTest::newRow("a negative year") << QStringList{"--pdf", "{dir}/r.pdf", "--line", line, "--date", "15/11/-2026"}
                                         << "A data 15/11/-2026 está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("31 February") << QStringList{"--xlsx", "{dir}/r.xlsx", "--line", line, "--date", "31/02/2026"}
                                     << "A data 31/02/2026 não existe: o mês 02/2026 tem 28 dias.";
        QTest::newRow("a period to the year 9999")
            << QStringList{"--period", "01/12/9999", "31/12/9999", "--pdf", "{dir}/p.pdf", "--line", line}
            << "A data inicial 01/12/9999 está fora das datas aceitas";
        QTest::newRow("the archive from the year 1")
            << QStringList{"--archive", "{dir}/arquivo", "--from", "01/01/0001", "--to", "30/12/9999"}
            << "A data inicial 01/01/0001 está fora das datas aceitas";
        QTest::newRow("the archive over six years")
            << QStringList{"--archive", "{dir}/arquivo", "--from", "01/01/2020", "--to", "31/12/2025", "--line", line}
            << "tem 2192 dias; o arquivo de relatórios cobre no máximo 5 anos (1.827 dias)";
        QTest::newRow("the preflight's date")
            << QStringList{"--check", "--date", "31/12/9999"} << "A data 31/12/9999 está fora das datas aceitas";
    }
    void datesNoPlantHas()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, message);
        QTemporaryDir dir;
        command.replaceInStrings("{dir}", dir.path());
        const Run r = host(command);
        QVERIFY2(r.code != 0 && r.err.contains(message), qPrintable(r.err));
        QVERIFY2(!r.err.contains("Comando:") && !r.err.contains("SELECT"), qPrintable(r.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // A settings file that is a FIFO (no writer) is an error at once, not a host waiting for good.
    void aSettingsFileThatIsAFifo()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("plant.settings");
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        QProcess p;
        p.start(QStringLiteral(R101_HOST_PATH),
                {"--library", R101_LIBRARY_PATH, "--settings", fifo, "--pdf", dir.filePath("r.pdf"), "--line", "1", "--date",
                 "16/12/2026"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError())
                     .contains("Não foi possível ler o arquivo de configurações " + fifo
                               + ": ele não é um arquivo comum (um FIFO, um dispositivo ou uma pasta)."),
                 "the host did not refuse the FIFO");
    }
};

QTEST_GUILESS_MAIN(TestPeriodHost)
#include "tst_periodhost.moc"
