// The real libr101.so loaded with dlopen, called as a host calls it.

#include "r101/r101.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QtTest>
#include <dlfcn.h>

namespace {

struct Exports {
    void *handle = nullptr;
    void(R101_REGISTER *dbSyncXE)(int32_t, int32_t, const char *) = nullptr;
    void(R101_STDCALL *setEmpresa)(double) = nullptr;
    void(R101_REGISTER *open)(int32_t, uint8_t) = nullptr;
    void (*libExit)() = nullptr;

    bool load()
    {
        handle = dlopen(R101_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        dbSyncXE = reinterpret_cast<decltype(dbSyncXE)>(dlsym(handle, "DBSyncXE"));
        setEmpresa = reinterpret_cast<decltype(setEmpresa)>(dlsym(handle, "SetEmpresa"));
        open = reinterpret_cast<decltype(open)>(dlsym(handle, "Ex_F_RResumoDesclassificacoesRastreabilidade"));
        libExit = reinterpret_cast<decltype(libExit)>(dlsym(handle, "LibExit"));
        return dbSyncXE && setEmpresa && open && libExit;
    }
    void unload()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
    }
};

// The message of the exception a call raises, or an empty text when it returned normally.
template <class F>
QString failureOf(F &&call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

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

        Exports lib;
        QVERIFY2(lib.load(), dlerror());
        // Before DBSyncXE the connection has no database: the driver's error, not a crash.
        QVERIFY(failureOf([&] { lib.setEmpresa(17); }).contains("no database"));
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, nullptr); }).contains("null"));
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.setEmpresa(17); }), QString());
        QVERIFY(failureOf([&] { lib.setEmpresa(std::numeric_limits<double>::quiet_NaN()); }).contains("finite"));
        // A second DBSyncXE starts a new session (with the settings' company).
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        QVERIFY(failureOf([&] { lib.libExit(); }).contains("after LibExit"));
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }).contains("after LibExit"));
        lib.unload();
    }

    void aMissingDatabaseFailsTheCall()
    {
        Exports lib;
        QVERIFY2(lib.load(), dlerror());
        const QByteArray settings = "SERVER NAME=/nonexistent/plant.db\r\nUSER NAME=TESTE\r\nPASSWORD=secret-pw\r\n";
        const QString failure = failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); });
        QVERIFY(failure.contains("does not exist"));
        QVERIFY(!failure.contains("secret-pw"));
        lib.libExit();
        lib.unload();
    }
};

QTEST_MAIN(TestLibraryExports)
#include "tst_libraryexports.moc"
