// Which engine the deployment settings choose, and the ODBC connection string a real Oracle gets.

#include "platform/core/Errors.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/DriverSelection.h"
#include "platform/data/OracleDialect.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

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
};

QTEST_GUILESS_MAIN(TestDriverSelection)
#include "tst_driverselection.moc"
