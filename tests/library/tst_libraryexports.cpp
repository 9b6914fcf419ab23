// The real libr101.so loaded with dlopen, called as a host calls it.

#include "tests/fixtures/LibraryExports.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QDir>
#include <QTemporaryDir>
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

        // Loading runs the start-up. It must come after every global of the library exists: in
        // a debug build the multi-selection dialog it builds asserts so, and the load stops here.
        // This process runs under C.UTF-8, as a default Debian does: once the module is in use,
        // Qt's widgets and dialogs speak Brazilian Portuguese.
        QCOMPARE(QLocale().language(), QLocale::C);
        LibraryExports lib;
        const QString loadError = lib.load(R101_LIBRARY_PATH);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        // Before DBSyncXE the module was never connected, and says so; no crash.
        QVERIFY(failureOf([&] { lib.setEmpresa(17); }).contains("não está conectado"));
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, nullptr); }).contains("nulo"));
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(QLocale().name(), QString("pt_BR"));
        QCOMPARE(QLocale().firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
        QCOMPARE(failureOf([&] { lib.setEmpresa(17); }), QString());
        QVERIFY(failureOf([&] { lib.setEmpresa(std::numeric_limits<double>::quiet_NaN()); }).contains("finito"));
        // A second DBSyncXE starts a new session (with the settings' company).
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        // A repeated LibExit is quiet; the other exports keep refusing.
        QCOMPARE(failureOf([&] { lib.libExit(); }), QString());
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }).contains("depois de LibExit"));
        lib.unload();
    }

    // The settings text is in the locale's encoding (UTF-8 where the tests run): a folder and
    // a password with accents reach the database as the host wrote them.
    void accentedPathAndPasswordConnect()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QString::fromUtf8("joão")));
        PlantFixture plant({1}, dir.filePath(QString::fromUtf8("joão/plant.db")));
        plant.addCompany();
        plant.addUser(QStringLiteral("OPERADOR"), QString::fromUtf8("maçã-€"), {1});
        plant.close();
        const QString text = QStringLiteral("SERVER NAME=%1\r\nUSER NAME=OPERADOR\r\nPASSWORD=%2\r\nDEFAULT COMPANY=1\r\n");

        LibraryExports lib;
        const QString loadError = lib.load(R101_LIBRARY_PATH);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        const QByteArray wrong = text.arg(plant.path(), QString::fromUtf8("maca-€")).toUtf8();
        QVERIFY(failureOf([&] { lib.dbSyncXE(0, 0, wrong.constData()); }).contains("Acesso recusado"));
        const QByteArray right = text.arg(plant.path(), QString::fromUtf8("maçã-€")).toUtf8();
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, right.constData()); }), QString());
        QCOMPARE(failureOf([&] { lib.setEmpresa(1); }), QString());
        lib.libExit();
        lib.unload();
    }

    void theWorkbookExportThroughTheRealLibrary()
    {
        PlantFixture plant;
        plant.addCompany();
        plant.addStandardControlPoints();
        const qint64 line = plant.addLine();
        const qint64 ue = plant.addDestination("UE", "União Europeia", 1);
        const qint64 lot = plant.addLot({.ordemCompra = plant.addPurchaseOrder(line), .destino = ue, .curral = {2}});
        plant.addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        plant.close();
        const QByteArray settings = SessionFixture::settingsText(plant);
        QTemporaryDir out;
        const QByteArray xlsx = out.filePath("r101.xlsx").toUtf8();

        LibraryExports lib;
        const QString loadError = lib.load(R101_LIBRARY_PATH);
        QVERIFY2(loadError.isEmpty(), qPrintable(loadError));
        QCOMPARE(failureOf([&] { lib.dbSyncXE(0, 0, settings.constData()); }), QString());
        QVERIFY(
            failureOf([&] { lib.exportXlsx(double(line), "15-12-2026", xlsx.constData()); }).contains("não é uma data válida"));
        QVERIFY(!QFile::exists(QString::fromUtf8(xlsx)));
        QCOMPARE(failureOf([&] { lib.exportXlsx(double(line), "15/12/2026", xlsx.constData()); }), QString());
        QFile written(QString::fromUtf8(xlsx));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(2), QByteArray("PK"));  // a zip container, as XLSX is
        lib.libExit();
        QVERIFY(failureOf([&] { lib.exportXlsx(double(line), "15/12/2026", xlsx.constData()); }).contains("depois de LibExit"));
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
