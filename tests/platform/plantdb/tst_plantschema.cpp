// The plant file's schema as the module's dialect layer relies on it, the statement helper's
// storage rules, and the test fixture built on both.

#include "platform/core/Errors.h"
#include "platform/plantdb/PasswordHash.h"
#include "platform/plantdb/PlantSchema.h"
#include "platform/plantdb/PlantStatement.h"
#include "platform/plantdb/PlantTransaction.h"
#include "tests/fixtures/PlantFixture.h"

#include <QtTest>

#include <sqlite3.h>

namespace {

QString queryText(sqlite3 *db, const char *sql)
{
    PlantStatement q(db, sql);
    return q.next() ? q.text(0) : QString();
}

// The module's way in: the file attached read-only under the plant's schema names.
struct AttachedPlant {
    explicit AttachedPlant(const QString &path)
    {
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
        for (const char *schema : {"ZELAN", "ZELAN_PCP", "ZELAN_FIS", "ZELAN_PEC"}) {
            PlantStatement attach(db, "ATTACH DATABASE ? AS ?");
            attach.run(QStringLiteral("file:%1?mode=ro").arg(path), schema);
        }
    }
    ~AttachedPlant() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

}  // namespace

class TestPlantSchema : public QObject {
    Q_OBJECT
private slots:
    void createsEveryObjectWithOracleTypes()
    {
        PlantFixture fx;
        sqlite3 *db = fx.db();
        QCOMPARE(queryPlantInteger(db, "PRAGMA user_version"), qint64(PlantSchema::Version));
        for (const QString &table : PlantSchema::tableNames()) {
            const QByteArray sql =
                "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name = '" + table.toLatin1() + "'";
            QVERIFY2(queryPlantInteger(db, sql.constData()) == 1, qPrintable(table));
        }
        QCOMPARE(queryPlantInteger(db,
                                   "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'view'"
                                   " AND name = 'V_DESCRICAO_PONTO_CONTROLE'"),
                 qint64(1));

        // The data layer maps field types from these declarations.
        const struct {
            const char *table, *column, *type;
        } declared[] = {
            {"LOTE_ABATE", "ID_LOTE_ABATE", "NUMBER(10)"},     {"LOTE_ABATE", "DATA", "DATE"},
            {"LINHA_PRODUCAO", "ATIVA", "NUMBER(1)"},          {"LINHA_PRODUCAO", "DESCRICAO", "VARCHAR2(60)"},
            {"LOTE_ABATE_CURRAL", "QUANTIDADE", "NUMBER(5)"},  {"EMPRESA", "LOGOTIPO", "BLOB"},
            {"REGISTRO_ABATE", "PESO_BANDA_A", "NUMBER(6,1)"}, {"DESTINO_ABATE", "PRIORIDADE", "NUMBER(5)"},
        };
        for (const auto &d : declared) {
            PlantStatement q(db, "SELECT type FROM pragma_table_info(?) WHERE name = ?");
            q.bindAll(d.table, d.column);
            QVERIFY2(q.next(), d.column);
            QCOMPARE(q.text(0), QString::fromLatin1(d.type));
        }
    }

    void viewAndTablesResolveThroughTheAttachedNames()
    {
        PlantFixture fx;
        fx.addStandardControlPoints();
        fx.addCompany();
        const qint64 line = fx.addLine();
        const qint64 ue = fx.addDestination(QStringLiteral("UE"), QStringLiteral("União Europeia"), 1);
        fx.addLot({.ordemCompra = fx.addPurchaseOrder(line), .destino = ue});
        fx.close();

        AttachedPlant plant(fx.path());
        QCOMPARE(queryPlantInteger(plant.db, "SELECT COUNT(*) FROM ZELAN_PEC.LOTE_ABATE"), qint64(1));
        QCOMPARE(queryText(plant.db, "SELECT DESCRICAO FROM ZELAN_PCP.LINHA_PRODUCAO"), QStringLiteral("Abate Bovinos"));
        QCOMPARE(queryText(plant.db,
                           "SELECT group_concat(PONTO_CONTROLE || ORDEM, ',') FROM"
                           " (SELECT * FROM ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE ORDER BY ORDEM)"),
                 QStringLiteral("PH0,CUR1,PE2,VIS3,DIF4,MIC5,EXP6"));
        QCOMPARE(queryText(plant.db,
                           "SELECT DESCRICAO FROM ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE"
                           " WHERE PONTO_CONTROLE = 'DIF'"),
                 QStringLiteral("Inspeção Final"));
        // Read-only: the module never writes to the plant.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, execPlantSql(plant.db, "DELETE FROM ZELAN_PEC.LOTE_ABATE"));
    }

    // Each access path of the report's statements goes through an index, so a day's report does
    // not read the whole history.
    void accessPathsUseIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("lines by company") << "SELECT * FROM LINHA_PRODUCAO WHERE CODIGO_EMPRESA = 1"
                                          << "IX_LINHA_PRODUCAO_EMPRESA";
        QTest::newRow("purchase orders by line") << "SELECT * FROM ORDEM_COMPRA_GADO WHERE ID_LINHA_PRODUCAO = 1"
                                                 << "IX_ORDEM_COMPRA_GADO_LINHA";
        QTest::newRow("lots of a day")
            << "SELECT * FROM LOTE_ABATE WHERE DATA >= '2026-12-15 00:00:00' AND DATA < '2026-12-16 00:00:00'"
            << "IX_LOTE_ABATE_DATA";
        QTest::newRow("lots by purchase order") << "SELECT * FROM LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = 3"
                                                << "IX_LOTE_ABATE_ORDEM";
        QTest::newRow("corral rows by lot") << "SELECT SUM(QUANTIDADE) FROM LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = 3"
                                            << "IX_LOTE_ABATE_CURRAL_LOTE";
        QTest::newRow("carcasses by lot") << "SELECT * FROM REGISTRO_ABATE WHERE ID_LOTE_ABATE = 3"
                                          << "IX_REGISTRO_ABATE_LOTE";
        QTest::newRow("carcasses of a day")
            << "SELECT * FROM REGISTRO_ABATE WHERE DATA_ABATE >= '2026-12-15 00:00:00' AND DATA_ABATE < '2026-12-16 00:00:00'"
            << "IX_REGISTRO_ABATE_DATA";
        QTest::newRow("anomalies by carcass and point")
            << "SELECT * FROM HISTORICO_ANOMALIA WHERE ID_REGISTRO_ABATE = 3 AND PONTO_CONTROLE = 'DIF'"
            << "IX_HISTORICO_ANOMALIA_REGISTRO";
        QTest::newRow("typification by id") << "SELECT * FROM TIPIFICACAO_GADO WHERE ID_TIPIFICACAO_GADO = 3"
                                            << "PRIMARY KEY";
        QTest::newRow("destination by id") << "SELECT * FROM DESTINO_ABATE WHERE ID_DESTINO_ABATE = 3"
                                           << "PRIMARY KEY";
    }
    void accessPathsUseIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        PlantFixture fx;
        PlantStatement plan(fx.db(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData());
        QString details;
        while (plan.next())
            details += plan.text(3) + QLatin1Char('\n');
        QVERIFY2(details.contains(index) && details.contains(QLatin1String("SEARCH")), qPrintable(details));
    }

    // The rules the dialect layer relies on are enforced by the file itself.
    void refusesRowsThatBreakTheStorageRules_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("date in another form") << "INSERT INTO LOTE_ABATE VALUES (9, 1, '15/12/2026', 1, 1)";
        QTest::newRow("date without time") << "INSERT INTO LOTE_ABATE VALUES (9, 1, '2026-12-15', 1, 1)";
        QTest::newRow("anomaly time in another form")
            << "INSERT INTO HISTORICO_ANOMALIA (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, PONTO_CONTROLE,"
               " BANDA, DATA_HORA) VALUES (9, 1, 'DIF', 'AB', '2026-12-15T08:00:00')";
        QTest::newRow("empty text") << "INSERT INTO DESTINO_ABATE VALUES (9, 'UE', '', 1)";
        QTest::newRow("missing description") << "INSERT INTO DESTINO_ABATE VALUES (9, 'UE', NULL, 1)";
        QTest::newRow("lower-case user") << "INSERT INTO R101_DB_USER VALUES ('teste', 'aa', 'bb')";
        QTest::newRow("lot without date") << "INSERT INTO LOTE_ABATE VALUES (9, 1, NULL, 1, 1)";
        QTest::newRow("duplicate key") << "INSERT INTO PARAMETROS VALUES (1, 1); INSERT INTO PARAMETROS VALUES (1, 0)";
    }
    void refusesRowsThatBreakTheStorageRules()
    {
        QFETCH(QString, sql);
        PlantFixture fx;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, fx.exec(sql));
    }

    void statementStoresValuesTheAgreedWay()
    {
        PlantFixture fx;
        PlantStatement insert(fx.db(),
                              "INSERT INTO ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO,"
                              " CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_COMPRA, PECUARISTA,"
                              " FAZENDA, QUANTIDADE) VALUES (?,?,?,?,?,?,?)");
        insert.run(qint64(1), 1, 1, QDate(2026, 3, 4), QString(), "", std::optional<int>());
        insert.run(qint64(2), 1, 1, QDate(), QStringLiteral("José"), "Fazenda São José", std::optional<int>(7));
        QCOMPARE(queryText(fx.db(),
                           "SELECT DATA_COMPRA || '|' || typeof(PECUARISTA) || '|' ||"
                           " typeof(FAZENDA) || '|' || typeof(QUANTIDADE)"
                           " FROM ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1"),
                 QStringLiteral("2026-03-04 00:00:00|null|null|null"));
        QCOMPARE(queryText(fx.db(),
                           "SELECT typeof(DATA_COMPRA) || '|' || PECUARISTA || '|' || FAZENDA"
                           " || '|' || typeof(QUANTIDADE) FROM ORDEM_COMPRA_GADO"
                           " WHERE ID_ORDEM_COMPRA_GADO = 2"),
                 QStringLiteral("null|José|Fazenda São José|integer"));

        PlantStatement weight(fx.db(),
                              "INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE,"
                              " DATA_ABATE, CODIGO_EMPRESA, PESO_BANDA_A) VALUES (?,?,?,?,?)");
        weight.run(qint64(1), 1, QDate(2026, 12, 15), 1, 131.5);
        QCOMPARE(queryText(fx.db(), "SELECT typeof(PESO_BANDA_A) || '|' || PESO_BANDA_A FROM REGISTRO_ABATE"),
                 QStringLiteral("real|131.5"));
        // A slaughter date may carry a time of day, as an Oracle DATE stamped with the clock does.
        weight.run(qint64(2), 1, QDateTime(QDate(2026, 12, 15), QTime(8, 30)), 1, 120.0);
        QCOMPARE(queryText(fx.db(), "SELECT DATA_ABATE FROM REGISTRO_ABATE WHERE ID_REGISTRO_ABATE = 2"),
                 QStringLiteral("2026-12-15 08:30:00"));
        QCOMPARE(PlantStatement::dateTimeText(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("2026-01-02 03:04:05"));
    }

    void badStatementsNameWhatFailed()
    {
        PlantFixture fx;
        try {
            const PlantStatement statement(fx.db(), "SELECT NOPE FROM LOTE_ABATE");
            Q_UNUSED(statement);
            QFAIL("a statement naming a missing column was prepared");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains(QLatin1String("NOPE")), qPrintable(e.message()));
        }
    }

    // A transaction that goes without its commit takes back what it wrote and leaves the handle
    // out of any transaction; a failed schema (a second one over the first) writes nothing.
    void transactionsEndOnEveryWayOut()
    {
        PlantFixture fx;
        sqlite3 *db = fx.db();
        const qint64 companies = queryPlantInteger(db, "SELECT COUNT(*) FROM EMPRESA");
        try {
            PlantTransaction transaction(db);
            fx.addCompany();
            throw DatabaseError(QStringLiteral("a failure before the commit"));
        } catch (const DatabaseError &) {}
        QVERIFY(sqlite3_get_autocommit(db));
        QCOMPARE(queryPlantInteger(db, "SELECT COUNT(*) FROM EMPRESA"), companies);
        {
            PlantTransaction transaction(db);
            fx.addCompany();
            transaction.commit();
        }
        QCOMPARE(queryPlantInteger(db, "SELECT COUNT(*) FROM EMPRESA"), companies + 1);

        const qint64 objects = queryPlantInteger(db, "SELECT COUNT(*) FROM sqlite_schema");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, PlantSchema::create(db));
        QVERIFY(sqlite3_get_autocommit(db));
        QCOMPARE(queryPlantInteger(db, "SELECT COUNT(*) FROM sqlite_schema"), objects);
    }

    void fixtureHelpersWriteTheirRows()
    {
        PlantFixture fx({1, 2});
        QCOMPARE(fx.addCompany(), qint64(1));
        QCOMPARE(fx.addCompany({.codigo = 7, .sif = QString(), .logotipo = QByteArray("BM..")}), qint64(7));
        const qint64 line = fx.addLine({.empresa = 7, .localProducao = QStringLiteral("Unidade II")});
        const qint64 ue = fx.addDestination(QStringLiteral("UE"));
        const qint64 mi = fx.addDestination(QStringLiteral("MI"), QStringLiteral("Mercado Interno"), {});
        QVERIFY(ue != mi);
        const qint64 oc = fx.addPurchaseOrder(line);
        const qint64 lot = fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 7, .curral = {20, 12}});
        const qint64 bare = fx.addLot({.ordemCompra = oc, .data = QDate(2026, 1, 5), .destino = mi});
        const qint64 typ = fx.addTypification({.graxaria = 2, .condenacao = 1, .motivo = QStringLiteral("Cisticercose")});
        const qint64 carcass = fx.addCarcass({.lote = lot, .camara = mi, .curral = ue, .tipificacao = typ});
        fx.addCarcass({.lote = bare});
        fx.addAnomaly({.registro = carcass,
                       .ponto = QStringLiteral("DIF"),
                       .anterior = ue,
                       .atual = mi,
                       .motivo = QStringLiteral("Cisticercose")});
        fx.setParametros(7, 1);
        fx.setParametros(7, std::nullopt);  // replaces the row

        QCOMPARE(fx.queryInteger("SELECT CODIGO_EMPRESA FROM ORDEM_COMPRA_GADO"), qint64(7));
        QCOMPARE(fx.queryInteger("SELECT SUM(QUANTIDADE) FROM LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = " + QString::number(lot)),
                 qint64(32));
        QCOMPARE(fx.queryInteger("SELECT COUNT(*) FROM LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = " + QString::number(bare)),
                 qint64(0));
        QCOMPARE(queryText(fx.db(),
                           "SELECT DATA_ABATE || '|' || CODIGO_EMPRESA || '|' ||"
                           " typeof(PROCEDENCIA_CAMARA_B) FROM REGISTRO_ABATE ORDER BY 1"),
                 QStringLiteral("2026-01-05 00:00:00|7|null"));
        QCOMPARE(queryText(fx.db(), "SELECT DATA || SEQUENCIA FROM LOTE_ABATE WHERE SEQUENCIA = 7"),
                 PlantFixture::defaultDay().toString(Qt::ISODate) + QStringLiteral(" 00:00:007"));
        QCOMPARE(queryText(fx.db(),
                           "SELECT DESCRICAO || '|' || typeof(PRIORIDADE) FROM DESTINO_ABATE"
                           " WHERE SIGLA = 'MI'"),
                 QStringLiteral("Mercado Interno|null"));
        QCOMPARE(queryText(fx.db(),
                           "SELECT typeof(E.SIF) || '|' || L.LOCAL_PRODUCAO FROM EMPRESA E"
                           " JOIN LINHA_PRODUCAO L USING (CODIGO_EMPRESA)"),
                 QStringLiteral("null|Unidade II"));
        QCOMPARE(fx.queryInteger("SELECT COUNT(*) FROM HISTORICO_ANOMALIA WHERE BANDA = 'AB'"
                                 " AND ID_HABILITACAO_ATUAL = "
                                 + QString::number(mi)),
                 qint64(1));
        QCOMPARE(fx.queryInteger("SELECT COUNT(*) FROM PARAMETROS WHERE DATA_EMISSAO_RELATORIO IS NULL"), qint64(1));
    }

    void fixtureSecurityRowsMatchItsConstants()
    {
        PlantFixture fx({2, 5});
        fx.addUser(QStringLiteral("outro"), QStringLiteral("segredo"), {5});
        PlantStatement user(fx.db(), "SELECT SALT, HASH FROM R101_DB_USER WHERE USERNAME = ?");
        user.bindAll(PlantFixture::User);
        QVERIFY(user.next());
        QVERIFY(verifyPassword(QString::fromLatin1(PlantFixture::Password), user.text(0), user.text(1)));
        PlantStatement role(fx.db(), "SELECT SALT, HASH FROM R101_DB_ROLE WHERE ROLE = ?");
        role.bindAll(PlantFixture::Role);
        QVERIFY(role.next());
        QVERIFY(verifyPassword(QString::fromLatin1(PlantFixture::RolePassword), role.text(0), role.text(1)));
        QVERIFY(!verifyPassword(QStringLiteral("TESTROLEPASSWORD2026FIXTURE02"), role.text(0), role.text(1)));
        QCOMPARE(queryText(fx.db(),
                           "SELECT group_concat(USERNAME || CODIGO_EMPRESA, ',') FROM"
                           " (SELECT * FROM R101_DB_USER_COMPANY ORDER BY 1, 2)"),
                 QStringLiteral("OUTRO5,TESTE2,TESTE5"));
        QCOMPARE(QString::fromLatin1(PlantFixture::RolePassword).size(), 29);
    }

    void fixtureAtAGivenPath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("given.db"));
        {
            PlantFixture fx({1}, path);
            QCOMPARE(fx.path(), path);
            fx.addCompany();
        }
        QVERIFY(QFile::exists(path));  // a given file outlives the fixture
        QVERIFY_THROWS_EXCEPTION(ModuleError, PlantFixture({1}, path));
    }
};

QTEST_APPLESS_MAIN(TestPlantSchema)
#include "tst_plantschema.moc"
