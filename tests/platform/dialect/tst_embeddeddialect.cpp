// The Oracle forms of statements the module uses, run on the embedded engine over a fixture.

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/ProcessTimeZone.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

QString role(const char *password = PlantFixture::RolePassword)
{
    return QStringLiteral("SET ROLE ZELAN_USER IDENTIFIED BY \"%1\"").arg(QLatin1String(password));
}

QString localOffset()
{
    const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? '-' : '+')
        .arg(qAbs(minutes) / 60, 2, 10, QLatin1Char('0'))
        .arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

class TestEmbeddedDialect : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    std::unique_ptr<Connection> c;
    qint64 lot = 0, ue = 0;

    QVariant scalar(const QString &sql, const QVariantMap &params = {})
    {
        Query q(c.get());
        q.setSql(sql.split('\n'));
        for (auto it = params.begin(); it != params.end(); ++it) {
            const QVariant &v = it.value();
            if (v.metaType().id() == QMetaType::QDate)
                q.paramByName(it.key()).setAsDate(v.toDate());
            else if (v.metaType().id() == QMetaType::QString)
                q.paramByName(it.key()).setAsString(v.toString());
            else
                q.paramByName(it.key()).setAsFloat(v.toDouble());
        }
        q.open();
        return q.isEmpty() ? QVariant() : q.value(0);
    }

    void exec(const QString &sql)
    {
        Query q(c.get());
        q.setSql({sql});
        q.execSql();
    }

    static Connection *connectTo(const PlantFixture &p, const QString &user, const QString &password)
    {
        auto *conn = new Connection;
        conn->setDialectFactory([] { return std::make_unique<EmbeddedDialect>(); });
        conn->setParam("Database", p.path());
        conn->setParam("User_Name", user);
        conn->setParam("Password", password);
        return conn;
    }

private slots:
    void initTestCase()
    {
        plant = std::make_unique<PlantFixture>(QList<qint64>{1});
        plant->addCompany();
        plant->addCompany({.codigo = 2});
        const qint64 line = plant->addLine();
        ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 oc = plant->addPurchaseOrder(line);
        lot = plant->addLot({.ordemCompra = oc, .destino = ue, .sequencia = 123});
        plant->addStandardControlPoints();
        plant->close();
        c.reset(connectTo(*plant, PlantFixture::User, PlantFixture::Password));
        c->open();
    }

    void loginIsChecked()
    {
        std::unique_ptr<Connection> wrong(connectTo(*plant, "teste", "secret-wrong"));
        try {
            wrong->open();
            QFAIL("a wrong password was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("Acesso recusado"));
            QVERIFY(!e.message().contains("secret-wrong"));
        }
        QVERIFY(!wrong->connected());
        std::unique_ptr<Connection> right(connectTo(*plant, "teste", PlantFixture::Password));  // user name in any case
        right->open();
        QVERIFY(right->connected());
    }

    void badFilesAreClearErrors()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.db");
        std::unique_ptr<Connection> a(connectTo(*plant, "TESTE", "teste"));
        a->setParam("Database", missing);
        try {
            a->open();
            QFAIL("a missing file was opened");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("não existe"));
        }
        const QString corrupt = dir.filePath("corrupt.db");
        QFile f(corrupt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        a->setParam("Database", corrupt);
        try {
            a->open();
            QFAIL("a corrupt file was opened");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains("não é um banco de dados da planta utilizável"), qPrintable(e.message()));
        }
    }

    void schemasNeedTheRole()
    {
        std::unique_ptr<Connection> fresh(connectTo(*plant, "TESTE", "teste"));
        Query q(fresh.get());
        q.setSql({"SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        Query setRole(fresh.get());
        setRole.setSql({role("WRONG")});
        try {
            setRole.execSql();
            QFAIL("a wrong role password was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("senha do papel falta ou é inválida"));
            QVERIFY(!e.message().contains("WRONG"));
        }
        setRole.setSql({"SET ROLE NO_SUCH_ROLE IDENTIFIED BY X"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, setRole.execSql());
        setRole.setSql({role()});
        setRole.execSql();
        q.open();
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void sessionRoutines()
    {
        exec(role());
        exec("BEGIN ZELAN.SET_NLS_PARAMETERS; END;");
        Query set(c.get());
        set.setSql({"BEGIN ZELAN.PKG_ZELAN.SET_EMPRESA(:empresa); END;"});
        set.paramByName("empresa").setAsFloat(2);
        set.execSql();
        QCOMPARE(scalar("SELECT ZELAN.PKG_ZELAN.Get_Empresa FROM DUAL").toDouble(), 2.0);
        QCOMPARE(scalar("SELECT zelan.pkg_zelan.get_empresa() FROM DUAL").toDouble(), 2.0);
        QCOMPARE(
            scalar("SELECT CODIGO_EMPRESA FROM ZELAN_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = ZELAN.PKG_ZELAN.GET_EMPRESA").toInt(),
            2);
        QCOMPARE(scalar("SELECT ZELAN.PERMISSAO_EMPRESA(1) FROM DUAL").toInt(), 1);
        QCOMPARE(scalar("SELECT ZELAN.PERMISSAO_EMPRESA(2) FROM DUAL").toInt(), 0);
        QCOMPARE(
            scalar("SELECT zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia(0, 0, :L) FROM DUAL", {{"L", lot}})
                .toLongLong(),
            ue);
        QCOMPARE(scalar("SELECT TRIM(USER) FROM DUAL").toString(), QString("TESTE"));
        const QDateTime server = scalar("SELECT SYSDATE \"Data\" FROM DUAL").toDateTime();
        QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(server.time().msec(), 0);
    }

    void oracleFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("lpad cuts") << "LPAD('123', 2, '0')" << QVariant("12");
        QTest::newRow("lpad pads") << "LPAD(7, 2, '0')" << QVariant("07");
        QTest::newRow("lpad default blank") << "LPAD('ab', 4)" << QVariant("  ab");
        QTest::newRow("lpad with an empty padding") << "LPAD('a', 5, x'')" << QVariant();
        QTest::newRow("lpad beyond any length") << "LPAD('a', 1e300)" << QVariant();
        QTest::newRow("nvl null") << "NVL(NULL, 'x')" << QVariant("x");
        QTest::newRow("nvl empty text is null") << "NVL('', 'x')" << QVariant("x");
        QTest::newRow("nvl keeps value") << "NVL(3, 4)" << QVariant(3);
        QTest::newRow("nvl keeps zero and a blank") << "NVL(0, 4) || NVL(' ', 'x')" << QVariant("0 ");
        QTest::newRow("nvl of nvl") << "NVL(NVL('', NULL), 'y')" << QVariant("y");
        QTest::newRow("decode match") << "DECODE(2, 1, 'um', 2, 'dois', 'outro')" << QVariant("dois");
        QTest::newRow("decode default") << "DECODE(9, 1, 'um', 'outro')" << QVariant("outro");
        QTest::newRow("decode nulls match") << "DECODE(NULL, NULL, 'nulo', 'outro')" << QVariant("nulo");
        QTest::newRow("decode no default") << "DECODE(9, 1, 'um')" << QVariant();
        QTest::newRow("trim to nothing is null") << "TRIM('   ')" << QVariant();
        QTest::newRow("trim") << "TRIM('  a b  ')" << QVariant("a b");
        QTest::newRow("substr from zero") << "SUBSTR('abcdef', 0, 3)" << QVariant("abc");
        QTest::newRow("substr negative") << "SUBSTR('abcdef', -2)" << QVariant("ef");
        QTest::newRow("substr from beyond the end") << "SUBSTR('abc', 1e300)" << QVariant();
        QTest::newRow("substr from far before the start") << "SUBSTR('abc', -1e300)" << QVariant();
        QTest::newRow("substr of a huge length") << "SUBSTR('abc', 2, 1e300)" << QVariant("bc");
        QTest::newRow("substr of a huge negative length") << "SUBSTR('abc', 2, -1e300)" << QVariant();
        QTest::newRow("substr counts characters") << "SUBSTR('Condenações', 1, 20)" << QVariant("Condenações");
        QTest::newRow("substr cut") << "SUBSTR('Condenações', 7, 3)" << QVariant("açõ");
        QTest::newRow("upper accents") << "UPPER('ação')" << QVariant("AÇÃO");
        QTest::newRow("like is case-sensitive") << "CASE WHEN 'Abc' LIKE 'a%' THEN 1 ELSE 0 END" << QVariant(0);
        QTest::newRow("case") << "CASE WHEN 1 = 1 THEN 'sim' END" << QVariant("sim");
        // Oracle's CAST to DATE and its days arithmetic, on the engine's date text.
        QTest::newRow("cast as date plus a day")
            << "CAST('2026-12-31 08:30:00' AS DATE) + 1" << QVariant(QDateTime(QDate(2027, 1, 1), QTime(8, 30)));
        QTest::newRow("cast of a bare day minus half a day")
            << "CAST('2026-03-01' AS DATE) - 0.5" << QVariant(QDateTime(QDate(2026, 2, 28), QTime(12, 0)));
        QTest::newRow("cast of null") << "CAST(NULL AS DATE) + 1" << QVariant();
        QTest::newRow("trunc of a date with a time")
            << "TRUNC(CAST('2026-12-31 23:59:59' AS DATE))" << QVariant(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
        QTest::newRow("trunc of a number") << "TRUNC(-2.7)" << QVariant(-2);
        QTest::newRow("a text cast to its length") << "CAST('UE' AS VARCHAR2(2))" << QVariant("UE");
        QTest::newRow("a binary sort key is its text") << "NLSSORT('Água', 'NLS_SORT=BINARY')" << QVariant("Água");
        QTest::newRow("session time zone") << "SESSIONTIMEZONE" << QVariant(localOffset());
        QTest::newRow("offset of an offset") << "TZ_OFFSET('-03:00')" << QVariant("-03:00");
        QTest::newRow("offset of a zone name") << "TZ_OFFSET('UTC')" << QVariant("+00:00");
        QTest::newRow("comparison rules")
            << "(SELECT MIN(VALUE) || MAX(VALUE) FROM NLS_SESSION_PARAMETERS WHERE PARAMETER IN ('NLS_COMP', 'NLS_SORT'))"
            << QVariant("BINARYBINARY");
    }
    void oracleFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        const QVariant actual = scalar("SELECT " + expression + " V FROM DUAL");
        if (expected.isNull())
            QVERIFY2(actual.isNull(), qPrintable(actual.toString()));
        else if (expected.metaType().id() == QMetaType::Int)
            QCOMPARE(actual.toInt(), expected.toInt());
        else if (expected.metaType().id() == QMetaType::QDateTime)
            QCOMPARE(actual.toDateTime(), expected.toDateTime());
        else
            QCOMPARE(actual.toString(), expected.toString());
    }

    // Oracle's DATE has no time zone: its arithmetic and a bound date land on the same fields
    // whatever the computer's zone, on the days its clocks change too. São Paulo moved them at
    // midnight (2018-11-04 began at 01:00; 2019-02-16 had its 23:00 twice), Berlin at 02:00.
    void datesAcrossDaylightSavingChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QDate>("bound");
        QTest::addColumn<QString>("expected");
        const QByteArray saoPaulo("America/Sao_Paulo");
        QTest::newRow("a day on reaches the midnight the clocks skip")
            << saoPaulo << "CAST('2018-11-03 00:00:00' AS DATE) + 1" << QDate() << "2018-11-04 00:00:00";
        QTest::newRow("the midnight the clocks skip")
            << saoPaulo << "CAST('2018-11-04' AS DATE)" << QDate() << "2018-11-04 00:00:00";
        QTest::newRow("from it to the next midnight")
            << saoPaulo << "CAST('2018-11-04 00:00:00' AS DATE) + 1" << QDate() << "2018-11-05 00:00:00";
        QTest::newRow("back across the change")
            << saoPaulo << "CAST('2018-11-05 00:00:00' AS DATE) - 1" << QDate() << "2018-11-04 00:00:00";
        QTest::newRow("half a day into it") << saoPaulo << "CAST('2018-11-03 12:00:00' AS DATE) + 0.5" << QDate()
                                            << "2018-11-04 00:00:00";
        QTest::newRow("the day whose last hour repeats")
            << saoPaulo << "CAST('2019-02-16 00:00:00' AS DATE) + 1" << QDate() << "2019-02-17 00:00:00";
        QTest::newRow("a bound date of the skipped midnight")
            << saoPaulo << "CAST(:D AS DATE)" << QDate(2018, 11, 4) << "2018-11-04 00:00:00";
        QTest::newRow("the day after a bound date of the skipped midnight")
            << saoPaulo << "CAST(:D AS DATE) + 1" << QDate(2018, 11, 4) << "2018-11-05 00:00:00";
        QTest::newRow("a day across a change at 02:00")
            << QByteArray("Europe/Berlin") << "CAST('2026-03-29 00:00:00' AS DATE) + 1" << QDate() << "2026-03-30 00:00:00";
    }
    void datesAcrossDaylightSavingChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, expression);
        QFETCH(QDate, bound);
        QFETCH(QString, expected);
        const ProcessTimeZone tz(zone);
        const QVariantMap params = bound.isValid() ? QVariantMap{{"D", bound}} : QVariantMap{};
        const QDateTime actual = scalar("SELECT " + expression + " V FROM DUAL", params).toDateTime();
        QCOMPARE(actual.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), expected);
        // The server's clock is the computer's local time, whatever its zone.
        const QDateTime server = scalar("SELECT SYSDATE FROM DUAL").toDateTime();
        const QDateTime local = QDateTime::currentDateTime();
        QVERIFY(qAbs(QDateTime(server.date(), server.time(), Qt::UTC).secsTo(QDateTime(local.date(), local.time(), Qt::UTC)))
                < 5);
    }

    void boundValues()
    {
        exec(role());
        // An empty text is NULL; a bound date compares with a date column.
        QCOMPARE(scalar("SELECT NVL(:T, 'nulo') FROM DUAL", {{"T", QString("")}}).toString(), QString("nulo"));
        const QString byDate = "SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE L\n"
                               " WHERE L.DATA >= CAST(:DATA_ABATE AS DATE) AND L.DATA < CAST(:DATA_ABATE AS DATE) + 1";
        QCOMPARE(scalar(byDate, {{"DATA_ABATE", PlantFixture::defaultDay()}}).toInt(), 1);
        QCOMPARE(scalar(byDate, {{"DATA_ABATE", PlantFixture::defaultDay().addDays(1)}}).toInt(), 0);
        QCOMPARE(scalar(byDate, {{"DATA_ABATE", PlantFixture::defaultDay().addDays(-1)}}).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, scalar("SELECT CAST(:D AS DATE) FROM DUAL", {{"D", QString("15/12/2026")}}));
        // One parameter used twice is one value.
        QCOMPARE(scalar("SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE L WHERE L.DATA = :D AND :D IS NOT NULL",
                        {{"D", PlantFixture::defaultDay()}})
                     .toInt(),
                 1);
    }

    void rownumKeepsTheTopRowsOfAnOrderedSubquery()
    {
        exec(role());
        // The top-N form: the inner ORDER BY decides which rows the limit keeps, the outer one
        // how the kept rows are shown.
        const QString sql = "SELECT * FROM (SELECT * FROM (\n"
                            "  SELECT 3 N, 1 R FROM DUAL UNION ALL SELECT 1, 2 FROM DUAL UNION ALL SELECT 2, 3 FROM DUAL\n"
                            "  ORDER BY R) WHERE ROWNUM <= 2) ORDER BY N";
        Query q(c.get());
        q.setSql(sql.split('\n'));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.value(0).toInt(), 1);
        q.next();
        QCOMPARE(q.value(0).toInt(), 3);
    }

    // A destination without a priority comes where Oracle puts it: after the others ascending,
    // before them descending, unless the statement says otherwise.
    void nullsSortAsOnOracle_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascending") << "PRIORIDADE"
                                   << "B A N";
        QTest::newRow("descending") << "PRIORIDADE DESC"
                                    << "N A B";
        QTest::newRow("ascending, nulls first as written") << "PRIORIDADE NULLS FIRST"
                                                           << "N B A";
        QTest::newRow("descending, nulls last as written") << "PRIORIDADE DESC NULLS LAST"
                                                           << "A B N";
        QTest::newRow("by an expression") << "PRIORIDADE * 2"
                                          << "B A N";
    }
    void nullsSortAsOnOracle()
    {
        QFETCH(QString, order);
        QFETCH(QString, expected);
        PlantFixture p;
        p.addDestination("A", {}, 2);
        p.addDestination("N", {}, std::nullopt);
        p.addDestination("B", {}, 1);
        p.close();
        std::unique_ptr<Connection> conn(connectTo(p, PlantFixture::User, PlantFixture::Password));
        conn->open();
        Query setRole(conn.get());
        setRole.setSql({role()});
        setRole.execSql();
        Query q(conn.get());
        q.setSql({"SELECT SIGLA FROM ZELAN_PEC.DESTINO_ABATE ORDER BY " + order});
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.value(0).toString();
        QCOMPARE(rows.join(' '), expected);
    }

    void refusedStatementsNameThemselves()
    {
        Query q(c.get());
        q.setSql({"SELECT \"NO_SUCH_COLUMN\" FROM DUAL"});  // a quoted name is never a string
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        q.setSql({"SELEC 1 FROM DUAL", "second line"});
        try {
            q.open();
            QFAIL("a syntax error was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("Comando: SELEC 1 FROM DUAL"));
        }
    }

    // Oracle refuses a text longer than the VARCHAR2 it is cast to; so does the engine. Its only
    // sort rule is the binary one: a linguistic NLSSORT is refused, not run another way.
    void aTextLongerThanItsCastIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(DatabaseError, scalar("SELECT NLSSORT('a', 'NLS_SORT=XPORTUGUESE') FROM DUAL"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, scalar("SELECT CAST(:S AS VARCHAR2(2)) FROM DUAL", {{"S", QString("UEX")}}));
        QCOMPARE(scalar("SELECT CAST(:S AS VARCHAR2(3)) FROM DUAL", {{"S", QString("UEX")}}).toString(), QString("UEX"));
    }

    void theModuleCannotWrite()
    {
        exec(role());
        Query q(c.get());
        q.setSql({"DELETE FROM ZELAN_PEC.LOTE_ABATE"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        QCOMPARE(scalar("SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE").toInt(), 1);
    }

    // A consistent read keeps one read transaction from its first statement to the end of the
    // outermost scope: a writer elsewhere cannot commit meanwhile, and can right after.
    void consistentReadHoldsOneSnapshotUntilTheOutermostScopeEnds()
    {
        exec(role());
        sqlite3 *writer = nullptr;
        QCOMPARE(sqlite3_open_v2(plant->path().toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        auto tryWrite = [&] {
            const int rc = sqlite3_exec(writer, "CREATE TABLE R101_PROBE (X); DROP TABLE R101_PROBE;", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        };
        {
            const Connection::ConsistentRead outer(c.get());
            QCOMPARE(scalar("SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE").toInt(), 1);
            {
                const Connection::ConsistentRead inner(c.get());
                QCOMPARE(scalar("SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE").toInt(), 1);
            }
            QCOMPARE(tryWrite(), SQLITE_BUSY);
        }
        QCOMPARE(tryWrite(), SQLITE_OK);
        sqlite3_close(writer);

        // A connection closed inside the scope ends the read with it; the scope's end is harmless.
        std::unique_ptr<Connection> conn(connectTo(*plant, "TESTE", "teste"));
        {
            const Connection::ConsistentRead read(conn.get());
            QVERIFY(conn->connected());
            conn->close();
        }
        conn->open();
        Query q(conn.get());
        q.setSql({"SELECT 1 FROM DUAL"});
        q.open();
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // In WAL mode a writer commits while a consistent read is under way; the read goes on seeing
    // the file as it was at its first statement, and sees the new row once it ended.
    void consistentReadKeepsItsSnapshotWhileAWriterCommits()
    {
        PlantFixture wal;
        wal.addCompany();
        const qint64 oc = wal.addPurchaseOrder(wal.addLine());
        const qint64 dest = wal.addDestination("UE");
        wal.addLot({.ordemCompra = oc, .destino = dest});
        wal.exec("PRAGMA journal_mode = WAL");
        std::unique_ptr<Connection> reader(connectTo(wal, PlantFixture::User, PlantFixture::Password));
        Query setRole(reader.get());
        setRole.setSql({role()});
        setRole.execSql();
        Query count(reader.get());
        count.setSql({"SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE"});
        const auto lots = [&] {
            count.open();
            return count.value(0).toInt();
        };
        {
            const Connection::ConsistentRead run(reader.get());
            QCOMPARE(lots(), 1);
            wal.addLot({.ordemCompra = oc, .destino = dest, .sequencia = 2});
            QCOMPARE(wal.queryInteger("SELECT COUNT(*) FROM LOTE_ABATE"), qint64(2));
            QCOMPARE(lots(), 1);
        }
        QCOMPARE(lots(), 2);
    }

    // With the benchmark's round trip hook on, a result costs fetch round trips besides its
    // statement: the statement brings the first batch, each later one is a trip, and a full last
    // batch one more. Without it, the local engine costs one per statement.
    void roundTripsCountFetchBatches_data()
    {
        QTest::addColumn<int>("rowsPerFetch");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("trips");
        QTest::newRow("hook off") << 0 << 7 << 1;
        QTest::newRow("one row a trip") << 1 << 7 << 8;
        QTest::newRow("last batch short") << 3 << 7 << 3;
        QTest::newRow("last batch full") << 3 << 6 << 3;
        QTest::newRow("one batch") << 1000 << 7 << 1;
    }
    void roundTripsCountFetchBatches()
    {
        QFETCH(int, rowsPerFetch);
        QFETCH(int, rows);
        QFETCH(int, trips);
        exec(role());
        EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(rowsPerFetch > 0 ? 1 : 0), rowsPerFetch);
        Query q(c.get());
        q.setSql(
            {QStringLiteral("SELECT PONTO_CONTROLE FROM ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE WHERE ROWNUM <= %1").arg(rows)});
        const quint64 before = c->roundTrips();
        q.open();
        const quint64 cost = c->roundTrips() - before;
        const quint64 beforeVisit = c->roundTrips();
        q.forEachRow([](const QList<QVariant> &) {});
        const quint64 visitCost = c->roundTrips() - beforeVisit;
        EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(0));
        QCOMPARE(q.rowsRead(), quint64(rows));
        QCOMPARE(cost, quint64(trips));
        QCOMPARE(visitCost, quint64(trips));
    }

    // A visitor that stops part-way (throws) was still brought the rows it saw: their fetch
    // batches count as round trips, as a server would have made them.
    void partReadResultCountsItsFetchBatches_data()
    {
        QTest::addColumn<int>("rowsPerFetch");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("trips");
        QTest::newRow("first row") << 3 << 1 << 1;
        QTest::newRow("into the second batch") << 3 << 4 << 2;
        QTest::newRow("one row a trip") << 1 << 5 << 6;
    }
    void partReadResultCountsItsFetchBatches()
    {
        QFETCH(int, rowsPerFetch);
        QFETCH(int, stopAt);
        QFETCH(int, trips);
        exec(role());
        EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(1), rowsPerFetch);
        const auto hookOff = qScopeGuard([] { EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds(0)); });
        Query q(c.get());
        q.setSql({"SELECT PONTO_CONTROLE FROM ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE WHERE ROWNUM <= 7"});
        const quint64 before = c->roundTrips();
        int seen = 0;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.forEachRow([&](const QList<QVariant> &) {
            if (++seen == stopAt)
                throw DatabaseError(QStringLiteral("parou"));
        }));
        QCOMPARE(seen, stopAt);
        QCOMPARE(q.rowsRead(), quint64(stopAt));
        QCOMPARE(c->roundTrips() - before, quint64(trips));
        // The query is usable again, and a whole read costs what it always did.
        q.forEachRow([](const QList<QVariant> &) {});
        QCOMPARE(q.rowsRead(), quint64(7));
    }

    void faultInjectionFailsTheChosenStatement()
    {
        EmbeddedDialect::failStatementNumber(2);
        std::unique_ptr<Connection> conn(connectTo(*plant, "TESTE", "teste"));
        conn->open();
        EmbeddedDialect::failStatementNumber(0);
        Query q(conn.get());
        q.setSql({"SELECT 1 FROM DUAL"});
        q.open();
        try {
            q.open();
            QFAIL("the injected fault did not happen");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("Falha de banco de dados provocada no comando 2"));
        }
        q.open();
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedDialect)
#include "tst_embeddeddialect.moc"
