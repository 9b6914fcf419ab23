// The DBA kit under sql/oracle is the contract the preflight checks, written out: regenerated
// here and compared with the files, so a change to the contract that the kit does not follow
// fails. R101_WRITE_DBA_KIT=1 writes the files anew (then review and commit them).

#include "session/PlantContract.h"
#include "session/PlantContractKit.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestDbaKit : public QObject {
    Q_OBJECT
private slots:
    void theKitIsTheContract()
    {
        const QDir kit(QStringLiteral(R101_SOURCE_DIR "/sql/oracle"));
        const bool write = qEnvironmentVariableIntValue("R101_WRITE_DBA_KIT") == 1;
        for (const PlantContractKit::File &file : PlantContractKit::files()) {
            QFile f(kit.filePath(file.name));
            if (write) {
                QVERIFY(kit.mkpath(QStringLiteral(".")));
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(file.text.toUtf8());
                continue;
            }
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName() + ": missing (R101_WRITE_DBA_KIT=1 writes it)"));
            QVERIFY2(QString::fromUtf8(f.readAll()) == file.text,
                     qPrintable(f.fileName() + ": differs from the contract (R101_WRITE_DBA_KIT=1 writes it anew)"));
        }
    }

    // Every object and routine the contract names has its grant, and every index its block.
    void theKitGrantsEverythingTheContractNames()
    {
        const QList<PlantContractKit::File> files = PlantContractKit::files();
        const QString grants = files.value(0).text;
        for (const PlantContract::Object &o : PlantContract::objects())
            QVERIFY2(grants.contains(QStringLiteral("GRANT SELECT ON %1 TO ZELAN_USER;").arg(o.name)), qPrintable(o.name));
        for (const PlantContract::Routine &r : PlantContract::routines())
            QVERIFY2(grants.contains(QStringLiteral("GRANT EXECUTE ON %1 TO ZELAN_USER;").arg(r.grantedOn)), qPrintable(r.name));
        QVERIFY(!grants.contains(QStringLiteral("IDENTIFIED BY \"") + QStringLiteral("ZELAN")));  // no password of its own
        const QString indexes = files.value(1).text;
        for (const PlantContract::Index &i : PlantContract::indexes())
            QVERIFY2(indexes.contains(QStringLiteral(" ON %1 (%2) ONLINE").arg(i.table, i.columns.join(QStringLiteral(", ")))),
                     qPrintable(i.name));
    }
};

QTEST_APPLESS_MAIN(TestDbaKit)
#include "tst_dbakit.moc"
