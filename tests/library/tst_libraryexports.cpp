// The real libr101.so loaded with dlopen, called as a host calls it.

#include "tests/fixtures/LibraryExports.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QtTest>

class TestLibraryExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SessionFixture::prepareEnvironment(); }

    void lifecycleThroughTheRealLibrary()
    {
        PlantFixture plant({1, 17});
        plant.addCompany();
        plant.close();
        const QByteArray settings = SessionFixture::settingsText(plant);

        LibraryExports lib;
        const QString loadError = lib.load(R101_LIBRARY_PATH);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        // Before DBSyncXE the connection has no database: the driver's error, not a crash.
        QVERIFY(failureOf([&] { lib.setEmpresa(17); }).contains("nenhum banco de dados"));
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, nullptr); }).contains("nulo"));
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.setEmpresa(17); }), QString());
        QVERIFY(failureOf([&] { lib.setEmpresa(std::numeric_limits<double>::quiet_NaN()); }).contains("finito"));
        // A second DBSyncXE starts a new session (with the settings' company).
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        QVERIFY(failureOf([&] { lib.libExit(); }).contains("depois de LibExit"));
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }).contains("depois de LibExit"));
        lib.unload();
    }

    void aMissingDatabaseFailsTheCall()
    {
        LibraryExports lib;
        const QString loadError = lib.load(R101_LIBRARY_PATH);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        const QByteArray settings = "SERVER NAME=/nonexistent/plant.db\r\nUSER NAME=TESTE\r\nPASSWORD=secret-pw\r\n";
        const QString failure = failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); });
        QVERIFY(failure.contains("não existe"));
        QVERIFY(!failure.contains("secret-pw"));
        lib.libExit();
        lib.unload();
    }
};

QTEST_MAIN(TestLibraryExports)
#include "tst_libraryexports.moc"
