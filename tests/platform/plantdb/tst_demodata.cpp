// The demo generator: deterministic, and on its default settings a complete example of every
// case the R101 counts distinguish, checked with plain SQL on the raw tables.

#include "platform/core/Errors.h"
#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/PasswordHash.h"
#include "platform/plantdb/PlantSchema.h"
#include "platform/plantdb/PlantStatement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sqlite3.h>

#include <latch>
#include <thread>

namespace {

class ReadOnly {
public:
    explicit ReadOnly(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw DatabaseError(QStringLiteral("cannot open %1").arg(path));
    }
    ~ReadOnly() { sqlite3_close(m_db); }
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// A digest of every table's rows in key order (not of the file's bytes). Salts and hashes are
// random by design, so only the names of users and roles take part.
QByteArray contentDigest(const QString &path)
{
    ReadOnly plant(path);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &table : PlantSchema::tableNames()) {
        const QByteArray columns = table == QLatin1String("R101_DB_USER") ? "USERNAME"
            : table == QLatin1String("R101_DB_ROLE")                      ? "ROLE"
                                                                          : "*";
        const QByteArray query =
            "SELECT " + columns + " FROM " + table.toLatin1() + (columns == "*" ? " ORDER BY 1, 2" : " ORDER BY 1");
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(plant.db(), query.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(plant.db())));
        digest.addData(table.toLatin1());
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const int type = sqlite3_column_type(stmt, c);
                digest.addData(QByteArray::number(type));
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, c));
                digest.addData(QByteArrayView(bytes, sqlite3_column_bytes(stmt, c)));
                digest.addData("|");
            }
        }
        sqlite3_finalize(stmt);
    }
    return digest.result().toHex();
}

qint64 integer(sqlite3 *db, const QString &sql, const QDate &day = {}, qint64 line = 0)
{
    PlantStatement q(db, sql.toUtf8().constData());
    if (q.parameterCount() >= 1)
        q.bindValue(1, day);
    if (q.parameterCount() >= 2)
        q.bindValue(2, line);
    return q.next() ? q.integer(0) : 0;
}

// Carcasses of the day (?1) and line (?2), with their lot L and purchase order OC.
const char DayCarcasses[] = " FROM REGISTRO_ABATE R"
                            " JOIN LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                            " JOIN ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                            " WHERE date(R.DATA_ABATE) = date(?1) AND OC.ID_LINHA_PRODUCAO = ?2";

// A 'DIF' record of R that lost the lot's destination with the reason of typification TF;
// `earlier` says whether a downgrade at a control point of smaller order came before it.
QString difRecord(bool earlier)
{
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA HH"
                          "   JOIN V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = HH.PONTO_CONTROLE"
                          "  WHERE HH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND HH.PONTO_CONTROLE = 'DIF'"
                          "    AND L.ID_DESTINO_ABATE <> HH.ID_HABILITACAO_ATUAL"
                          "    AND HH.MOTIVO_DESCLASSIFICACAO = TF.MOTIVO_DESCLASSIFICACAO"
                          "    AND %1 EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA HHH"
                          "      JOIN V_DESCRICAO_PONTO_CONTROLE V3 ON V3.PONTO_CONTROLE = HHH.PONTO_CONTROLE"
                          "     WHERE HHH.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND V3.ORDEM < V.ORDEM"
                          "       AND L.ID_DESTINO_ABATE <> HHH.ID_HABILITACAO_ATUAL))")
        .arg(earlier ? "" : "NOT");
}

QString condemnations(const char *side, const char *typification, bool needsParametros, bool earlier = false)
{
    QString sql = QStringLiteral("SELECT COUNT(*)") + QLatin1String(DayCarcasses)
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM TIPIFICACAO_GADO TF WHERE TF.ID_TIPIFICACAO_GADO = R.%1"
                         " AND %2 %3)")
              .arg(QLatin1String(side), QLatin1String(typification), difRecord(earlier));
    if (needsParametros)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM PARAMETROS P WHERE P.CODIGO_EMPRESA = R.CODIGO_EMPRESA)");
    return sql;
}

// Records at a control point that count there: the lot's destination lost at that record.
QString pointRecords(const char *point, const char *banda)
{
    return QStringLiteral("SELECT COUNT(*)") + QLatin1String(DayCarcasses)
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA H"
                         "   JOIN V_DESCRICAO_PONTO_CONTROLE V ON V.PONTO_CONTROLE = H.PONTO_CONTROLE"
                         "  WHERE H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND H.PONTO_CONTROLE = '%1'"
                         "    AND H.BANDA %2 AND L.ID_DESTINO_ABATE <> H.ID_HABILITACAO_ATUAL"
                         "    AND H.ID_HABILITACAO_ANTERIOR = L.ID_DESTINO_ABATE)")
              .arg(QLatin1String(point), QLatin1String(banda));
}

QString carcassesWhere(const char *condition)
{
    return QStringLiteral("SELECT COUNT(*)") + QLatin1String(DayCarcasses) + QStringLiteral(" AND ") + QLatin1String(condition);
}

}  // namespace

class TestDemoData : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_demo;  // the default demo
    QDate m_today;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = m_dir.filePath(QStringLiteral("demo.db"));
        DemoData::createFile(m_demo, DemoOptions());
        // The day the demo ended on, which is today unless the run crossed midnight.
        ReadOnly plant(m_demo);
        PlantStatement last(plant.db(), "SELECT substr(MAX(DATA), 1, 10) FROM LOTE_ABATE");
        QVERIFY(last.next());
        m_today = QDate::fromString(last.text(0), Qt::ISODate);
        QVERIFY(m_today == QDate::currentDate() || m_today == QDate::currentDate().addDays(-1));
    }

    void sameOptionsGiveTheSameRows()
    {
        DemoOptions options;
        options.days = 2;
        options.lotsPerDay = 3;
        options.carcassesPerLot = 12;
        options.historyDays = 3;
        options.endDate = QDate(2026, 3, 2);
        options.seed = 7;
        const QString a = m_dir.filePath(QStringLiteral("a.db"));
        const QString b = m_dir.filePath(QStringLiteral("b.db"));
        const QString c = m_dir.filePath(QStringLiteral("c.db"));
        DemoData::createFile(a, options);
        DemoData::createFile(b, options);
        options.seed = 8;
        DemoData::createFile(c, options);
        const QByteArray first = contentDigest(a);
        QCOMPARE(contentDigest(b), first);
        QVERIFY(contentDigest(c) != first);
    }

    // A database with a year of history must hold the same last day as one without, or a
    // comparison of the two measures the data rather than the history.
    void historyLeavesTheLastDayAsItIs()
    {
        DemoOptions options;
        options.days = 1;
        options.lotsPerDay = 4;
        options.carcassesPerLot = 10;
        options.endDate = QDate(2026, 3, 2);
        const QString alone = m_dir.filePath(QStringLiteral("alone.db"));
        const QString withHistory = m_dir.filePath(QStringLiteral("history.db"));
        DemoData::createFile(alone, options);
        options.historyDays = 9;
        DemoData::createFile(withHistory, options);
        // Every row of the day on the active lines, without generated ids: lot, destination,
        // carcass, origins, typifications and anomaly records. (An inactive line only has lots
        // on the first day generated, which moves with the history.)
        const char *dayRows =
            "SELECT group_concat(row, ';') FROM (SELECT OC.ID_LINHA_PRODUCAO || '/' || L.SEQUENCIA || '/'"
            " || L.ID_DESTINO_ABATE || '/' || R.SEQUENCIA || '/' || IFNULL(R.PROCEDENCIA_CURRAL, '-') || '/'"
            " || IFNULL(R.PROCEDENCIA_CAMARA, '-') || '/' || IFNULL(R.PROCEDENCIA_CAMARA_B, '-') || '/'"
            " || IFNULL((SELECT TF.GRAXARIA || TF.CONDENACAO || IFNULL(TF.MOTIVO_DESCLASSIFICACAO, '-')"
            "            FROM TIPIFICACAO_GADO TF WHERE TF.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO), '-') || '/'"
            " || IFNULL((SELECT TF.GRAXARIA || TF.CONDENACAO || IFNULL(TF.MOTIVO_DESCLASSIFICACAO, '-')"
            "            FROM TIPIFICACAO_GADO TF WHERE TF.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO_B), '-') || '/'"
            " || IFNULL((SELECT group_concat(H.PONTO_CONTROLE || H.BANDA || IFNULL(H.ID_HABILITACAO_ATUAL, '-')"
            "                                || IFNULL(H.MOTIVO_DESCLASSIFICACAO, '-'), ',')"
            "            FROM HISTORICO_ANOMALIA H WHERE H.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE), '') row"
            " FROM REGISTRO_ABATE R"
            " JOIN LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
            " JOIN ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
            " JOIN LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO"
            " WHERE date(L.DATA) = date(?1) AND LP.ATIVA = 1 ORDER BY 1)";
        auto rowsOf = [&](const QString &path) {
            ReadOnly plant(path);
            PlantStatement q(plant.db(), dayRows);
            q.bindValue(1, options.endDate);
            return q.next() ? q.text(0) : QString();
        };
        const QString expected = rowsOf(alone);
        QVERIFY(expected.count(QLatin1Char(';')) > 40);
        QCOMPARE(rowsOf(withHistory), expected);
    }

    void refusesToOverwriteUnlessAsked()
    {
        const QString path = m_dir.filePath(QStringLiteral("existing.db"));
        DemoOptions small;
        small.days = 1;
        small.lotsPerDay = 1;
        small.carcassesPerLot = 2;
        DemoData::createFile(path, small);
        const QByteArray before = contentDigest(path);
        small.seed = 99;
        QVERIFY_THROWS_EXCEPTION(ModuleError, DemoData::createFile(path, small));
        QCOMPARE(contentDigest(path), before);
        DemoData::createFile(path, small, true);
        QVERIFY(contentDigest(path) != before);
        QVERIFY(!QFile::exists(path + QStringLiteral(".building")));
    }

    // Two runs over one target at once each build in a file of their own: both succeed, the
    // target ends as one of the two whole databases, and nothing else is left beside it.
    void twoRunsOverOneTargetAtOnce()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DemoOptions first;
        first.days = 3;
        first.lotsPerDay = 4;
        first.carcassesPerLot = 10;
        DemoOptions second = first;
        second.seed = 7;
        const QString firstAlone = dir.filePath(QStringLiteral("first-alone.db"));
        const QString secondAlone = dir.filePath(QStringLiteral("second-alone.db"));
        DemoData::createFile(firstAlone, first);
        DemoData::createFile(secondAlone, second);

        const QString path = dir.filePath(QStringLiteral("both.db"));
        std::latch start(2);
        QString failures[2];
        auto build = [&](int run, const DemoOptions &options) {
            start.arrive_and_wait();
            try {
                DemoData::createFile(path, options, true);
            } catch (const std::exception &e) {
                failures[run] = messageOf(e);
            }
        };
        std::thread one(build, 0, first);
        std::thread other(build, 1, second);
        one.join();
        other.join();
        QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
        QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
        const QByteArray result = contentDigest(path);
        QVERIFY(result == contentDigest(firstAlone) || result == contentDigest(secondAlone));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({"both.db", "first-alone.db", "second-alone.db"}));
    }

    // A run that fails part-way (dates the schema refuses) leaves the old database as it was
    // and nothing beside it.
    void aFailedRunLeavesTheOldDatabase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("kept.db"));
        DemoOptions small;
        small.days = 1;
        small.lotsPerDay = 1;
        small.carcassesPerLot = 2;
        DemoData::createFile(path, small);
        const QByteArray before = contentDigest(path);
        DemoOptions refused = small;
        refused.endDate = QDate(3100, 1, 1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DemoData::createFile(path, refused, true));
        QCOMPARE(contentDigest(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"kept.db"}));
    }

    // A run that was killed leaves its folder beside the target; the next run removes it, and
    // leaves alone the folders of runs still building (their lock is held) or about to start.
    void aKilledRunsFolderIsSweptByTheNext()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("swept.db"));
        const QDir folder(dir.path());
        QVERIFY(folder.mkdir(QStringLiteral(".swept.db.killed")));
        QVERIFY(folder.mkdir(QStringLiteral(".swept.db.living")));
        QVERIFY(folder.mkdir(QStringLiteral(".swept.db.starts")));
        QFile(folder.filePath(QStringLiteral(".swept.db.killed/swept.db"))).open(QIODevice::WriteOnly);
        // The killed run's lock, as it left it: taken, then its process gone.
        QByteArray stale;
        {
            QLockFile taken(folder.filePath(QStringLiteral(".swept.db.killed/lock")));
            QVERIFY(taken.lock());
            QFile written(folder.filePath(QStringLiteral(".swept.db.killed/lock")));
            QVERIFY(written.open(QIODevice::ReadOnly));
            stale = written.readAll();
        }
        stale = "999999999" + stale.mid(stale.indexOf('\n'));
        QFile killed(folder.filePath(QStringLiteral(".swept.db.killed/lock")));
        QVERIFY(killed.open(QIODevice::WriteOnly));
        killed.write(stale);
        killed.close();
        QLockFile living(folder.filePath(QStringLiteral(".swept.db.living/lock")));
        QVERIFY(living.lock());

        DemoOptions small;
        small.days = 1;
        small.lotsPerDay = 1;
        small.carcassesPerLot = 2;
        DemoData::createFile(path, small);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({".swept.db.living", ".swept.db.starts", "swept.db"}));
    }

    void daysEndOnTheEndDate()
    {
        DemoOptions options;
        options.days = 3;
        options.lotsPerDay = 2;
        options.carcassesPerLot = 3;
        options.endDate = QDate(2026, 3, 2);  // a Monday: the Sunday before still has lots
        const QString path = m_dir.filePath(QStringLiteral("days.db"));
        DemoData::createFile(path, options);
        ReadOnly plant(path);
        PlantStatement dates(plant.db(),
                             "SELECT group_concat(DAY, ' ') FROM"
                             " (SELECT DISTINCT date(DATA) DAY FROM LOTE_ABATE ORDER BY 1)");
        QVERIFY(dates.next());
        QCOMPARE(dates.text(0), QStringLiteral("2026-02-28 2026-03-01 2026-03-02"));
    }

    void defaultDemoShowsTodayOnTheMainLine()
    {
        ReadOnly plant(m_demo);
        sqlite3 *db = plant.db();
        QCOMPARE(integer(db,
                         "SELECT COUNT(*) FROM LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = ?2"
                         " AND ATIVA = 1 AND TIPO_PROCESSO = 'M' AND CODIGO_EMPRESA = 1",
                         {}, DemoData::MainLine),
                 qint64(1));
        const qint64 lots = integer(db,
                                    "SELECT COUNT(*) FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                                    " ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                                    " WHERE date(L.DATA) = date(?1) AND OC.ID_LINHA_PRODUCAO = ?2",
                                    m_today, DemoData::MainLine);
        QCOMPARE(lots, qint64(DemoOptions().lotsPerDay));
        // Every active slaughter line has lots today; inactive and other lines have none.
        QCOMPARE(integer(db,
                         "SELECT COUNT(*) FROM LINHA_PRODUCAO LP WHERE LP.ATIVA = 1 AND LP.TIPO_PROCESSO = 'M'"
                         " AND NOT EXISTS (SELECT 1 FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                         "   ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                         "  WHERE date(L.DATA) = date(?1) AND OC.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO)",
                         m_today),
                 qint64(0));
        QCOMPARE(integer(db,
                         "SELECT COUNT(*) FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                         " ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                         " JOIN LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO"
                         " WHERE date(L.DATA) = date(?1) AND (LP.ATIVA <> 1 OR LP.TIPO_PROCESSO <> 'M')",
                         m_today),
                 qint64(0));
        // Purchase orders belong to their line's company; carcasses to their lot's company and date.
        QCOMPARE(integer(db,
                         "SELECT COUNT(*) FROM ORDEM_COMPRA_GADO OC JOIN LINHA_PRODUCAO LP"
                         " ON LP.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO"
                         " WHERE LP.CODIGO_EMPRESA <> OC.CODIGO_EMPRESA"),
                 qint64(0));
        QCOMPARE(integer(db,
                         "SELECT COUNT(*) FROM REGISTRO_ABATE R JOIN LOTE_ABATE L"
                         " ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE JOIN ORDEM_COMPRA_GADO OC"
                         " ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                         " WHERE date(R.DATA_ABATE) <> date(L.DATA) OR R.CODIGO_EMPRESA <> OC.CODIGO_EMPRESA"),
                 qint64(0));
        // Some of today's lots and carcasses carry the time of day they were slaughtered, as rows
        // stamped with the clock do on a plant's Oracle; the others the bare date.
        for (const char *column : {"L.DATA", "R.DATA_ABATE"}) {
            const QString stamped =
                QStringLiteral("SELECT COUNT(*) FROM REGISTRO_ABATE R JOIN LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                               " WHERE date(R.DATA_ABATE) = date(?1) AND time(%1) %2 '00:00:00'")
                    .arg(QLatin1String(column));
            QVERIFY2(integer(db, stamped.arg(QStringLiteral("<>")), m_today) > 0, column);
            QVERIFY2(integer(db, stamped.arg(QStringLiteral("=")), m_today) > 0, column);
        }
    }

    // Six control points with columns, 'DIF' fourth, and 'PH' first without one: eight reason
    // columns with 'Não Apreendidas' and 'Condenações'.
    void controlPointsFillEightReasonColumns()
    {
        ReadOnly plant(m_demo);
        PlantStatement q(plant.db(),
                         "SELECT group_concat(PONTO_CONTROLE || ':' || ORDEM, ' ') FROM"
                         " (SELECT * FROM V_DESCRICAO_PONTO_CONTROLE ORDER BY ORDEM)");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QStringLiteral("PH:0 CUR:1 PE:2 VIS:3 DIF:4 MIC:5 EXP:6"));
        // Captions are cut at 20 characters; the demo's fit.
        QVERIFY(integer(plant.db(), "SELECT MAX(LENGTH(DESCRICAO)) FROM V_DESCRICAO_PONTO_CONTROLE") <= 20);
    }

    // Each branch of the per-lot count query has carcasses on the main line today, and so does
    // each case that must not count.
    void everyCountCaseOccursToday_data()
    {
        QTest::addColumn<QString>("sql");
        for (const char *point : {"PE", "VIS", "MIC", "EXP"}) {
            QTest::addRow("whole carcass downgraded at %s", point) << pointRecords(point, "= 'AB'");
        }
        QTest::newRow("half downgraded at a control point") << pointRecords("VIS", "IN ('A', 'B')");
        QTest::newRow("half downgraded at another point") << pointRecords("PE", "IN ('A', 'B')");
        QTest::newRow("corral origin differs from the lot's") << carcassesWhere("R.PROCEDENCIA_CURRAL <> L.ID_DESTINO_ABATE");
        QTest::newRow("no corral origin") << carcassesWhere("R.PROCEDENCIA_CURRAL IS NULL");
        QTest::newRow("rendering, side A") << condemnations("ID_TIPIFICACAO", "TF.GRAXARIA = 1", true);
        QTest::newRow("rendering, side B") << condemnations("ID_TIPIFICACAO_B", "TF.GRAXARIA = 1", false);
        QTest::newRow("not seized, side A") << condemnations("ID_TIPIFICACAO", "TF.GRAXARIA = 0 AND TF.CONDENACAO = 1", true);
        QTest::newRow("not seized, side B") << condemnations("ID_TIPIFICACAO_B", "TF.GRAXARIA = 0 AND TF.CONDENACAO = 1", false);
        QTest::newRow("conditional use, side A")
            << condemnations("ID_TIPIFICACAO", "TF.GRAXARIA IN (2, 3) AND TF.CONDENACAO = 1", true);
        QTest::newRow("conditional use, side B")
            << condemnations("ID_TIPIFICACAO_B", "TF.GRAXARIA IN (2, 3) AND TF.CONDENACAO = 1", false);
        QTest::newRow("rendering without condemnation flag")
            << condemnations("ID_TIPIFICACAO", "TF.GRAXARIA = 1 AND TF.CONDENACAO = 0", true);
        QTest::newRow("condemned at DIF after an earlier downgrade")
            << condemnations("ID_TIPIFICACAO", "TF.CONDENACAO = 1", false, true);
        QTest::newRow("DIF reason differs from the typification's")
            << carcassesWhere("EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA H JOIN TIPIFICACAO_GADO TF"
                              " ON TF.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO WHERE H.ID_REGISTRO_ABATE ="
                              " R.ID_REGISTRO_ABATE AND H.PONTO_CONTROLE = 'DIF' AND TF.CONDENACAO = 1"
                              " AND H.MOTIVO_DESCLASSIFICACAO <> TF.MOTIVO_DESCLASSIFICACAO)");
        QTest::newRow("downgraded at PH, which has no column")
            << carcassesWhere("EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA H WHERE H.ID_REGISTRO_ABATE ="
                              " R.ID_REGISTRO_ABATE AND H.PONTO_CONTROLE = 'PH'"
                              " AND H.ID_HABILITACAO_ATUAL <> L.ID_DESTINO_ABATE)");
        QTest::newRow("record that kept the lot's destination")
            << carcassesWhere("EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA H WHERE H.ID_REGISTRO_ABATE ="
                              " R.ID_REGISTRO_ABATE AND H.ID_HABILITACAO_ATUAL = L.ID_DESTINO_ABATE)");
        QTest::newRow("second downgrade from a destination already lost")
            << carcassesWhere("EXISTS (SELECT 1 FROM HISTORICO_ANOMALIA H WHERE H.ID_REGISTRO_ABATE ="
                              " R.ID_REGISTRO_ABATE AND H.PONTO_CONTROLE NOT IN ('DIF', 'CUR', 'PH')"
                              " AND H.ID_HABILITACAO_ANTERIOR <> L.ID_DESTINO_ABATE)");
        QTest::newRow("chamber origin differs from the lot's") << carcassesWhere("R.PROCEDENCIA_CAMARA <> L.ID_DESTINO_ABATE");
        QTest::newRow("no chamber origin on side A") << carcassesWhere("R.PROCEDENCIA_CAMARA IS NULL");
        QTest::newRow("no chamber origin on side B") << carcassesWhere("R.PROCEDENCIA_CAMARA_B IS NULL");
        QTest::newRow("sides from different destinations") << carcassesWhere("R.PROCEDENCIA_CAMARA_B <> R.PROCEDENCIA_CAMARA");
        QTest::newRow("destination only side B comes from")
            << carcassesWhere("R.PROCEDENCIA_CAMARA_B NOT IN (SELECT IFNULL(R2.PROCEDENCIA_CAMARA,"
                              " L2.ID_DESTINO_ABATE) FROM REGISTRO_ABATE R2 JOIN LOTE_ABATE L2"
                              " ON L2.ID_LOTE_ABATE = R2.ID_LOTE_ABATE WHERE date(R2.DATA_ABATE) = date(?1))");
        QTest::newRow("not typified") << carcassesWhere("R.ID_TIPIFICACAO IS NULL");
        QTest::newRow("lot without corral rows")
            << QStringLiteral("SELECT COUNT(*) FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                              " ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                              " WHERE date(L.DATA) = date(?1) AND OC.ID_LINHA_PRODUCAO = ?2 AND NOT EXISTS"
                              " (SELECT 1 FROM LOTE_ABATE_CURRAL C WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE)");
        QTest::newRow("lot with corral rows")
            << QStringLiteral("SELECT COUNT(*) FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                              " ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                              " WHERE date(L.DATA) = date(?1) AND OC.ID_LINHA_PRODUCAO = ?2 AND"
                              " (SELECT SUM(QUANTIDADE) FROM LOTE_ABATE_CURRAL C"
                              "   WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE) >="
                              " (SELECT COUNT(*) FROM REGISTRO_ABATE R WHERE R.ID_LOTE_ABATE = L.ID_LOTE_ABATE)");
        QTest::newRow("three or more side-A origins")
            << QStringLiteral("SELECT COUNT(DISTINCT IFNULL(R.PROCEDENCIA_CAMARA, L.ID_DESTINO_ABATE)) - 2")
                + QLatin1String(DayCarcasses);
    }
    void everyCountCaseOccursToday()
    {
        QFETCH(QString, sql);
        ReadOnly plant(m_demo);
        const qint64 n = integer(plant.db(), sql, m_today, DemoData::MainLine);
        QVERIFY2(n > 0, qPrintable(QStringLiteral("%1 rows").arg(n)));
    }

    // Company 3 has no PARAMETROS row, so its side-A condemnations exercise the join that
    // drops them; company 1 prints the emission date and company 2 does not.
    void parametrosPerCompany()
    {
        ReadOnly plant(m_demo);
        sqlite3 *db = plant.db();
        PlantStatement q(db,
                         "SELECT group_concat(CODIGO_EMPRESA || '=' || DATA_EMISSAO_RELATORIO, ' ')"
                         " FROM (SELECT * FROM PARAMETROS ORDER BY CODIGO_EMPRESA)");
        QVERIFY(q.next());
        QCOMPARE(q.text(0), QStringLiteral("1=1 2=0"));
        const qint64 companyThreeLine = integer(db,
                                                "SELECT MIN(ID_LINHA_PRODUCAO) FROM LINHA_PRODUCAO"
                                                " WHERE CODIGO_EMPRESA = 3 AND ATIVA = 1 AND TIPO_PROCESSO = 'M'");
        QVERIFY(integer(db, condemnations("ID_TIPIFICACAO", "TF.CONDENACAO = 1", false), m_today, companyThreeLine) > 0);
    }

    void logosInEachForm()
    {
        ReadOnly plant(m_demo);
        const auto logo = [&](int company) {
            sqlite3_stmt *stmt = nullptr;
            const QByteArray sql = "SELECT LOGOTIPO FROM EMPRESA WHERE CODIGO_EMPRESA = " + QByteArray::number(company);
            sqlite3_prepare_v2(plant.db(), sql.constData(), -1, &stmt, nullptr);
            QByteArray bytes;
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_BLOB)
                bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
            sqlite3_finalize(stmt);
            return bytes;
        };
        const QByteArray first = logo(1);
        QVERIFY(first.size() > 8);
        QCOMPARE(qFromLittleEndian<quint16>(first.constData()), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(first.constData() + 2), quint16(0x0100));
        QCOMPARE(qint64(qFromLittleEndian<quint32>(first.constData() + 4)), qint64(first.size() - 8));
        QVERIFY(first.mid(8).startsWith("BM"));
        QVERIFY(!QImage::fromData(first.mid(8), "BMP").isNull());
        const QByteArray second = logo(2);
        QVERIFY(second.startsWith("BM"));
        QVERIFY(!QImage::fromData(second, "BMP").isNull());
        // The third company's too: a report of its line prints its own letterhead.
        const QByteArray third = logo(3);
        QVERIFY(third.startsWith("BM"));
        QVERIFY(!QImage::fromData(third, "BMP").isNull());
        QVERIFY(third != second);
    }

    void demoLogins()
    {
        ReadOnly plant(m_demo);
        const auto verifies = [&](const char *table, const char *key, const char *name, const char *password) {
            const QByteArray sql = QByteArray("SELECT SALT, HASH FROM ") + table + " WHERE " + key + " = ?1";
            PlantStatement q(plant.db(), sql.constData());
            q.bindAll(name);
            return q.next() && verifyPassword(QString::fromLatin1(password), q.text(0), q.text(1));
        };
        QVERIFY(verifies("R101_DB_USER", "USERNAME", DemoData::DemoUser, DemoData::DemoPassword));
        QVERIFY(verifies("R101_DB_USER", "USERNAME", DemoData::VisitorUser, DemoData::VisitorPassword));
        QVERIFY(!verifies("R101_DB_USER", "USERNAME", DemoData::VisitorUser, DemoData::DemoPassword));
        QVERIFY(verifies("R101_DB_ROLE", "ROLE", DemoData::RoleName, DemoData::DemoRolePassword));
        QCOMPARE(QString::fromLatin1(DemoData::DemoRolePassword).size(), 29);

        PlantStatement permitted(plant.db(),
                                 "SELECT group_concat(USERNAME || CODIGO_EMPRESA, ' ') FROM"
                                 " (SELECT * FROM R101_DB_USER_COMPANY ORDER BY 1, 2)");
        QVERIFY(permitted.next());
        QCOMPARE(permitted.text(0), QStringLiteral("R1011 R1012 R1013 VISITANTE2"));
    }

    // The heavy plant on a short history: the last day is the full size.
    void heavyLastDay()
    {
        DemoOptions options = DemoOptions::heavy();
        options.historyDays = 2;
        options.endDate = QDate(2026, 3, 3);  // a Tuesday: the history's Sunday has no lots
        const QString path = m_dir.filePath(QStringLiteral("heavy.db"));
        DemoData::createFile(path, options);
        ReadOnly plant(path);
        const char lotsOfDay[] = "SELECT COUNT(*) FROM LOTE_ABATE L JOIN ORDEM_COMPRA_GADO OC"
                                 " ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                                 " WHERE date(L.DATA) = date(?1) AND OC.ID_LINHA_PRODUCAO = ?2";
        QCOMPARE(integer(plant.db(), lotsOfDay, options.endDate, DemoData::MainLine), qint64(120));
        const qint64 carcasses = integer(plant.db(), QStringLiteral("SELECT COUNT(*)") + QLatin1String(DayCarcasses),
                                         options.endDate, DemoData::MainLine);
        QVERIFY2(carcasses > 5600 && carcasses < 6400, qPrintable(QString::number(carcasses)));
        QCOMPARE(integer(plant.db(), "SELECT COUNT(DISTINCT date(DATA)) FROM LOTE_ABATE"), qint64(2));
        QVERIFY(integer(plant.db(), lotsOfDay, QDate(2026, 3, 2), DemoData::MainLine) > 90);
        QCOMPARE(integer(plant.db(), lotsOfDay, QDate(2026, 3, 1), DemoData::MainLine), qint64(0));
        // Lot numbers past 99 occur, as on a real heavy day.
        QVERIFY(integer(plant.db(), "SELECT MAX(SEQUENCIA) FROM LOTE_ABATE") >= 100);
        // Thirteen chamber origins: with eight reason rows and TOTAL, the 22 header rows the
        // report keeps at most.
        QCOMPARE(integer(plant.db(),
                         QStringLiteral("SELECT COUNT(DISTINCT IFNULL(D.SIGLA, D2.SIGLA))")
                             + QString::fromLatin1(DayCarcasses)
                                   .replace(" WHERE",
                                            " LEFT JOIN DESTINO_ABATE D ON D.ID_DESTINO_ABATE = R.PROCEDENCIA_CAMARA"
                                            " JOIN DESTINO_ABATE D2 ON D2.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE WHERE"),
                         options.endDate, DemoData::MainLine),
                 qint64(13));
    }
};

QTEST_APPLESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
