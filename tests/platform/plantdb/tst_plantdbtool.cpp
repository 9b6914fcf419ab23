// The r101-plantdb command: creating, refusing to overwrite, describing without secrets.

#include "platform/plantdb/DemoData.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run plantdb(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(R101_PLANTDB_TOOL), args);
    Run r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList storedSecrets(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT SALT, HASH FROM R101_DB_USER UNION ALL SELECT SALT, HASH FROM R101_DB_ROLE", -1, &stmt,
                       nullptr);
    QStringList secrets;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < 2; ++c)
            secrets << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return secrets;
}

}  // namespace

class TestPlantDbTool : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void createsAndRefusesToOverwrite()
    {
        const QString path = m_dir.filePath(QStringLiteral("plant.db"));
        const QStringList small = {QStringLiteral("--days"),
                                   QStringLiteral("2"),
                                   QStringLiteral("--lots-per-day"),
                                   QStringLiteral("3"),
                                   QStringLiteral("--carcasses-per-lot"),
                                   QStringLiteral("5"),
                                   QStringLiteral("--end-date"),
                                   QStringLiteral("2026-05-04")};
        Run r = plantdb(QStringList{QStringLiteral("create"), path} + small);
        QCOMPARE(r.exitCode, 0);
        const QByteArray first = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QVERIFY(!first.isEmpty());

        r = plantdb(QStringList{QStringLiteral("create"), path} + small);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("já existe")), qPrintable(r.err));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), first);

        r = plantdb(
            QStringList{QStringLiteral("create"), path, QStringLiteral("--force"), QStringLiteral("--seed"), QStringLiteral("5")}
            + small);
        QCOMPARE(r.exitCode, 0);

        r = plantdb({QStringLiteral("describe"), path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QLatin1String("first 2026-05-03, last 2026-05-04")), qPrintable(r.out));
        QVERIFY(r.out.contains(QLatin1String("last day, line 1: 3 lots")));
        QVERIFY(r.out.contains(QStringLiteral("Frigorífico Serra Dourada S.A.")));
    }

    void describeNamesUsersButNoSecrets()
    {
        const QString path = m_dir.filePath(QStringLiteral("secrets.db"));
        QCOMPARE(plantdb({QStringLiteral("create"), path, QStringLiteral("--days"), QStringLiteral("1")}).exitCode, 0);
        const Run r = plantdb({QStringLiteral("describe"), path});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QLatin1String("R101 (companies: 1, 2, 3)")));
        QVERIFY(r.out.contains(QLatin1String("VISITANTE (companies: 2)")));
        QVERIFY(r.out.contains(QLatin1String("ZELAN_USER")));
        QStringList secrets = storedSecrets(path);
        QCOMPARE(secrets.size(), 6);
        secrets << QString::fromLatin1(DemoData::DemoPassword) << QString::fromLatin1(DemoData::VisitorPassword)
                << QString::fromLatin1(DemoData::DemoRolePassword);
        for (const QString &secret : secrets)
            QVERIFY2(!r.out.contains(secret) && !r.err.contains(secret), qPrintable(secret));
    }

    void refusesBadUse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString file = QStringLiteral("never.db");
        QTest::newRow("no command") << QStringList() << 2 << "No command";
        QTest::newRow("unknown command") << QStringList{"drop", file} << 2 << "Unknown command";
        QTest::newRow("unknown option") << QStringList{"create", file, "--days", "2", "--fast", "1"} << 2 << "Unknown option";
        QTest::newRow("missing value") << QStringList{"create", file, "--days"} << 2 << "missing value";
        QTest::newRow("bad number") << QStringList{"create", file, "--lots-per-day", "0"} << 2 << "--lots-per-day";
        QTest::newRow("bad date") << QStringList{"create", file, "--end-date", "15/12/2026"} << 2 << "YYYY-MM-DD";
        QTest::newRow("a spike without its day") << QStringList{"create", file, "--spike-percent", "20"} << 2 << "--spike-day";
        QTest::newRow("a spike at no counted point")
            << QStringList{"create", file, "--spike-day", "2026-12-01", "--spike-point", "DIF"} << 2 << "PE, VIS, MIC, EXP";
        QTest::newRow("a spike above 100 per cent")
            << QStringList{"create", file, "--spike-day", "2026-12-01", "--spike-percent", "101"} << 2 << "at most 100";
        QTest::newRow("describe a missing file") << QStringList{"describe", file} << 1 << "There is no file";
    }
    void refusesBadUse()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QDir::setCurrent(m_dir.path());
        const Run r = plantdb(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.db"))));
    }

    void describeRefusesAFileThatIsNotAPlant()
    {
        const QString path = m_dir.filePath(QStringLiteral("other.db"));
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE T (X)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const Run r = plantdb({QStringLiteral("describe"), path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("not a plant database")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestPlantDbTool)
#include "tst_plantdbtool.moc"
