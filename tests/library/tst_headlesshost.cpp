// Hosts without a display: a separate process (headless_host) loads the real libr101.so with
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed from its environment, once with no Qt
// application object and once with a QCoreApplication of its own. What can work there works;
// what cannot is a clear error of the call that needs it; the host is never aborted.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestHeadlessHost : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;
    QString m_settingsFile;
    qint64 m_line = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        SessionFixture::prepareEnvironment();
        m_plant = std::make_unique<PlantFixture>(QList<qint64>{1});
        m_plant->addCompany();
        m_plant->setParametros(1, 1);
        m_plant->addStandardControlPoints();
        m_line = m_plant->addLine();
        const qint64 ue = m_plant->addDestination("UE", "União Europeia", 1);
        const qint64 lot = m_plant->addLot({.ordemCompra = m_plant->addPurchaseOrder(m_line), .destino = ue, .curral = {3}});
        m_plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        m_plant->close();
        m_settingsFile = m_dir.filePath(QStringLiteral("plant.settings"));
        QFile settings(m_settingsFile);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(SessionFixture::settingsText(*m_plant));
    }

    void exportsWithoutADisplay_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QStringList>("expected");  // per call: "ok", or a part of its error
        QTest::addColumn<bool>("pdfWritten");
        // Without an application object the module makes one on the offscreen platform: the
        // PDF is written; a window has no display to go to.
        QTest::newRow("no application object")
            << "none" << QStringList{"ok", "ok", "ok", "não tem nenhuma (DISPLAY e WAYLAND_DISPLAY", "ok", "ok"} << true;
        // The host's QCoreApplication cannot give fonts or windows: those calls fail clearly.
        QTest::newRow("host's QCoreApplication")
            << "core" << QStringList{"ok", "ok", "criou um QCoreApplication", "criou um QCoreApplication", "ok", "ok"} << false;
    }
    void exportsWithoutADisplay()
    {
        QFETCH(QString, application);
        QFETCH(QStringList, expected);
        QFETCH(bool, pdfWritten);
        const QString pdf = m_dir.filePath(application + QStringLiteral(".pdf"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(R101_HEADLESS_HOST_PATH),
                   {application, QStringLiteral(R101_LIBRARY_PATH), m_settingsFile, pdf, QString::number(m_line),
                    PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy"))});
        QVERIFY(host.waitForFinished(120000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0, qPrintable(out + err));

        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (expected.at(i) == QLatin1String("ok"))
                QVERIFY2(lines.at(i).endsWith(QLatin1String(": ok")), qPrintable(lines.at(i)));
            else
                QVERIFY2(lines.at(i).contains(QLatin1String(": error: ")) && lines.at(i).contains(expected.at(i)),
                         qPrintable(lines.at(i)));
        }
        QCOMPARE(QFileInfo(pdf).size() > 0, pdfWritten);
        if (pdfWritten) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.read(5) == "%PDF-");
        }
    }
};

QTEST_GUILESS_MAIN(TestHeadlessHost)
#include "tst_headlesshost.moc"
