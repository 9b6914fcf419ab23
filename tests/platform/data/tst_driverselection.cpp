// Which engine the deployment settings choose, how the INI file is read (one way: the raw text of
// a line, the same value the environment variable gives; only a regular file), and the ODBC
// connection string a real Oracle gets.

#include "platform/core/Errors.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/DriverSelection.h"
#include "platform/data/OracleDialect.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestDriverSelection : public QObject {
    Q_OBJECT
private slots:
    void odbcValuesCannotAddAttributes_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "PLANTA"
                               << "segredo"
                               << "DRIVER={Oracle};DBQ={PLANTA};UID={R101};PWD={segredo};FBS=4194304;";
        QTest::newRow("semicolon in the password") << "PLANTA"
                                                   << "a;DRIVER=evil"
                                                   << "DRIVER={Oracle};DBQ={PLANTA};UID={R101};PWD={a;DRIVER=evil};FBS=4194304;";
        QTest::newRow("closing brace doubled") << "srv};UID=SYS"
                                               << "x}"
                                               << "DRIVER={Oracle};DBQ={srv}};UID=SYS};UID={R101};PWD={x}}};FBS=4194304;";
    }
    void odbcValuesCannotAddAttributes()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        ParamList params;
        params.setValue("Database", server);
        params.setValue("User_Name", "R101");
        params.setValue("Password", password);
        QCOMPARE(OracleDialect::odbcConnectionString("Oracle", params), expected);
    }

    // Results arrive a thousand rows a round trip, not Oracle's default of one row prefetched.
    void prefetchIsSet()
    {
        QCOMPARE(OracleDialect::ociConnectOptions(), QString("OCI_ATTR_PREFETCH_ROWS=1000;OCI_ATTR_PREFETCH_MEMORY=16777216"));
        QCOMPARE(OracleDialect(OracleDialect::Driver::Oci).rowsPerFetchRoundTrip(), 1001);
        QVERIFY(OracleDialect(OracleDialect::Driver::Oci).statementsKeepTransactionMode());
        QVERIFY(!OracleDialect(OracleDialect::Driver::Odbc).statementsKeepTransactionMode());
    }

    void engineComesFromTheSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("r101.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[database]\nengine=odbc\nrolePassword=FROMINI1\n");
        f.close();
        qputenv("R101_SETTINGS", ini.toLocal8Bit());
        // Cleared because a value inherited from the environment would win over the file and hide
        // what is being tested.
        qunsetenv("R101_DB_ENGINE");
        qunsetenv("R101_ROLE_PASSWORD");
        QCOMPARE(DeploymentSettings::engine(), QString("odbc"));
        QCOMPARE(DeploymentSettings::rolePassword(), QString("FROMINI1"));
        qputenv("R101_ROLE_PASSWORD", "FROMENV1");  // the environment wins
        QCOMPARE(DeploymentSettings::rolePassword(), QString("FROMENV1"));

        qputenv("R101_DB_ENGINE", "sybase");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DriverSelection::createConfigured());
        // A real Oracle engine needs Qt's QOCI or QODBC plugin; without it the error says so.
        for (const char *engine : {"oci", "odbc", "oracle"}) {
            // Only "oci" needs QOCI, while the other two names go through QODBC. Engines whose
            // plugin is installed are skipped, so the result does not depend on the machine.
            const bool available = QSqlDatabase::drivers().contains(qstrcmp(engine, "oci") == 0 ? "QOCI" : "QODBC");
            if (available)
                continue;
            try {
                DriverSelection::create(QString::fromLatin1(engine));
                QFAIL("a missing driver was accepted");
            } catch (const DatabaseError &e) {
                QVERIFY2(e.message().contains("instalado"), qPrintable(e.message()));
            }
        }
        qunsetenv("R101_SETTINGS");
        qunsetenv("R101_DB_ENGINE");
    }

    // The role password in the INI file is the text after "=" to the line's end, as written:
    // no list at a comma, no escape at a backslash, no comment at a semicolon, no trimming.
    void theIniValueIsTheRawTextOfItsLine_data()
    {
        QTest::addColumn<QByteArray>("line");  // as written in the file, after "rolePassword="
        QTest::addColumn<QString>("password");
        QTest::newRow("a comma") << QByteArray("pa,ss") << "pa,ss";
        QTest::newRow("a semicolon") << QByteArray("pa;ss") << "pa;ss";
        QTest::newRow("a semicolon first") << QByteArray(";pass") << ";pass";
        QTest::newRow("a backslash") << QByteArray("pa\\ss\\") << "pa\\ss\\";
        QTest::newRow("a leading blank") << QByteArray(" pass") << " pass";
        QTest::newRow("a trailing blank") << QByteArray("pass ") << "pass ";
        QTest::newRow("an equals sign") << QByteArray("a=b") << "a=b";
        QTest::newRow("a hash") << QByteArray("#pass") << "#pass";
        QTest::newRow("accents") << QByteArray("sẽnhá") << "sẽnhá";
        QTest::newRow("a Windows line end") << QByteArray("pass\r") << "pass";
    }
    void theIniValueIsTheRawTextOfItsLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString ini = dir.filePath("r101.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; the plant's settings\n[general]\nrolePassword=NOTTHIS\n[Database]\nengine = embedded \nrolePassword=" + line
                + "\nrolePassword=SECOND\n");
        f.close();
        qputenv("R101_SETTINGS", ini.toLocal8Bit());
        qunsetenv("R101_ROLE_PASSWORD");
        qunsetenv("R101_DB_ENGINE");
        QCOMPARE(DeploymentSettings::rolePassword(), password);
        QCOMPARE(DeploymentSettings::engine(), QString("embedded"));
        // The environment variable with the same text gives the same value.
        qputenv("R101_ROLE_PASSWORD", password.toLocal8Bit());
        QCOMPARE(DeploymentSettings::rolePassword(), password);
        qunsetenv("R101_ROLE_PASSWORD");
        qunsetenv("R101_SETTINGS");
    }

    // An INI file that is not a regular file is an error at once, never a read that waits.
    void theIniFileMustBeARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void theIniFileMustBeARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString ini = dir.filePath("r101.ini");
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(ini).constData(), 0644) == 0);
        else
            QVERIFY(QDir(dir.path()).mkdir("r101.ini"));
        qputenv("R101_SETTINGS", ini.toLocal8Bit());
        qunsetenv("R101_ROLE_PASSWORD");
        try {
            DeploymentSettings::rolePassword();
            QFAIL("a settings file that is no regular file was read");
        } catch (const ModuleError &e) {
            QCOMPARE(e.message(),
                     "O arquivo de configurações " + ini
                         + " não pôde ser lido: ele não é um arquivo comum (um FIFO, um dispositivo ou uma pasta).");
        }
        // No file at all is no setting.
        qputenv("R101_SETTINGS", dir.filePath("missing.ini").toLocal8Bit());
        QCOMPARE(DeploymentSettings::rolePassword(), QString());
        qunsetenv("R101_SETTINGS");
    }
};

QTEST_GUILESS_MAIN(TestDriverSelection)
#include "tst_driverselection.moc"
