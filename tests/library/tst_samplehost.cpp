// The sample host as a newcomer meets it, with the real libr101.so: the deployment settings
// found beside the settings file, a script of steps that stops at a failed connection (one
// message, no form), and the picture of one window.

#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/library/HostRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestSampleHost : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<PlantFixture> m_plant;
    QString m_settings;

    // r101-host as the README runs it: no R101_SETTINGS, no role password in the environment.
    Run host(const QStringList &arguments)
    {
        // The settings the host finds beside its settings file, not the tests' environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("R101_SETTINGS");
        env.remove("R101_ROLE_PASSWORD");
        env.remove("R101_DB_ENGINE");
        return runHost(m_settings, arguments, env);
    }

    void writeIni(bool withPassword)
    {
        QFile ini(m_dir.filePath("r101.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\nengine=embedded\n");
        if (withPassword)
            ini.write(QByteArray("rolePassword=") + PlantFixture::RolePassword + "\n");
    }

private slots:
    void initTestCase()
    {
        SessionFixture::prepareEnvironment();
        m_plant = std::make_unique<PlantFixture>();
        m_plant->addCompany();
        m_plant->addLine();
        m_plant->close();
        m_settings = m_dir.filePath("plant.settings");
        QFile settings(m_settings);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(SessionFixture::settingsText(*m_plant));
    }

    void theSettingsFolderHoldsTheDeploymentSettings()
    {
        writeIni(true);
        const QString shot = m_dir.filePath("form.png");
        const Run r = host({"--run", "connect,modeless,until=F_RResumoDesclassificacoesRastreabilidade", "--screenshot", shot,
                            "--screenshot-window", "F_RResumoDesclassificacoesRastreabilidade", "--after", "60000"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains("Conectar (DBSyncXE): ok"), qPrintable(r.err));
        QVERIFY2(r.err.contains("Abrir o R101 (não modal) (Ex_F_RResumoDesclassificacoesRastreabilidade): ok"),
                 qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), shot);
        // The form alone, at its own size.
        const QImage picture(shot);
        QVERIFY(!picture.isNull());
        QVERIFY2(picture.width() < 700 && picture.height() < 400,
                 qPrintable(QString("%1x%2").arg(picture.width()).arg(picture.height())));
    }

    void aFailedConnectionStopsTheScript()
    {
        writeIni(false);
        const Run r = host(
            {"--run", "connect,modeless,press=B_Visualiza", "--screenshot", m_dir.filePath("failed.png"), "--after", "60000"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Conectar (DBSyncXE): erro: A senha do papel (role)"), qPrintable(r.err));
        QVERIFY(r.err.contains("o passo \"connect\" falhou; os passos seguintes não foram executados."));
        // No form was opened, and no button pressed.
        QVERIFY2(!r.err.contains("Abrir o R101"), qPrintable(r.err));
        QVERIFY(!r.err.contains("nenhum botão"));
        QCOMPARE(r.err.count("erro:"), 1);
    }
};

QTEST_MAIN(TestSampleHost)
#include "tst_samplehost.moc"
