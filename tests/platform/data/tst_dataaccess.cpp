// The data access layer through the embedded engine: connection parameters and hooks, strict
// named parameters, prepared statements, type map rules, the in-memory data set and its grid model.

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

namespace {

QByteArray fileChecksum(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A connection to the fixture without the module's session set-up.
void configure(Connection &c, const PlantFixture &plant)
{
    c.setDialectFactory([] { return std::make_unique<EmbeddedDialect>(); });
    c.setParam("Database", plant.path());
    c.setParam("User_Name", PlantFixture::User);
    c.setParam("Password", PlantFixture::Password);
    c.afterConnect = [](Connection &self) {
        Query q(&self);
        q.setSql({QStringLiteral("SET ROLE ZELAN_USER IDENTIFIED BY ") + PlantFixture::RolePassword});
        q.execSql();
    };
}

}  // namespace

class TestDataAccess : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    qint64 line = 0, ue = 0, lot = 0;

private slots:
    void initTestCase()
    {
        plant = std::make_unique<PlantFixture>();
        plant->addCompany();
        line = plant->addLine();
        ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 oc = plant->addPurchaseOrder(line);
        lot = plant->addLot({.ordemCompra = oc, .destino = ue, .sequencia = 7, .curral = {20, 10}});
        plant->addLot({.ordemCompra = oc, .destino = ue, .sequencia = 8});
        plant->close();
    }

    // Engines without a date type hand dates over as text; the text is read the same way however
    // often the same value repeats.
    void dateTextBecomesDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("canonical") << "2026-03-02 14:05:09" << QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9));
        QTest::newRow("midnight") << "2026-03-02 00:00:00" << QDateTime(QDate(2026, 3, 2), QTime(0, 0));
        QTest::newRow("ISO with T") << "2026-03-02T14:05:09" << QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9));
        QTest::newRow("no such day") << "2026-02-30 00:00:00" << QDateTime();
        QTest::newRow("no such hour") << "2026-03-02 24:00:01" << QDateTime();
        QTest::newRow("letters") << "2026-03-0x 00:00:00" << QDateTime();
        QTest::newRow("signs") << "2026-+3-02 00:00:00" << QDateTime();
        QTest::newRow("not a date") << "Abate Bovinos" << QDateTime();
    }

    void dateTextBecomesDateTime()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        for (int repeat = 0; repeat < 2; ++repeat) {
            const QVariant v = convertToFieldType(text, DataType::DateTime);
            QCOMPARE(v.isNull(), !expected.isValid());
            if (expected.isValid())
                QCOMPARE(v.toDateTime(), expected);
        }
    }

    void parametersAreCaseInsensitiveAndChangesClose()
    {
        Connection c;
        configure(c, *plant);
        QCOMPARE(c.param("database"), plant->path());
        c.open();
        QVERIFY(c.connected());
        c.setParam("PASSWORD", PlantFixture::Password);  // same value: stays open
        QVERIFY(c.connected());
        c.setParam("DEFAULT COMPANY", "3");
        QVERIFY(!c.connected());
        QCOMPARE(c.params().count(), 4);
    }

    void afterConnectRunsOnEveryOpeningAndItsFailureCloses()
    {
        Connection c;
        configure(c, *plant);
        int runs = 0;
        auto setRole = c.afterConnect;
        c.afterConnect = [&](Connection &self) {
            ++runs;
            setRole(self);
        };
        c.open();
        c.close();
        Query q(&c);  // implicit opening
        q.setSql({"SELECT COUNT(*) N FROM ZELAN_PEC.LOTE_ABATE"});
        q.open();
        QCOMPARE(runs, 2);
        QCOMPARE(q.value("n").toInt(), 2);

        c.close();
        c.afterConnect = [](Connection &) { throw DatabaseError("set-up refused"); };
        QVERIFY_THROWS_EXCEPTION(DatabaseError, c.open());
        QVERIFY(!c.connected());
    }

    void bindingIsStrict()
    {
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql({"SELECT SEQUENCIA FROM ZELAN_PEC.LOTE_ABATE", " WHERE ID_LOTE_ABATE = :ID"});
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.paramByName("IDD"));
        try {
            q.open();
            QFAIL("an unbound placeholder was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("'ID' não tem valor"));
            QVERIFY(e.message().contains("SELECT SEQUENCIA"));
        }
        q.paramByName("id").setAsFloat(lot);  // names ignore case
        q.open();
        QCOMPARE(q.recordCount(), 1);
    }

    // The query binds every placeholder by its position itself: a comment holding a ':word' or an
    // apostrophe shifts nothing, and a name written in two letter cases is one parameter (binding
    // is strict, so a second one would stay unbound and refuse the run). Two different values
    // make a shifted bind find no row.
    void placeholdersBindByPosition_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("notParameters");
        QTest::newRow("comment with a colon and an apostrophe")
            << QStringList{"SELECT SEQUENCIA FROM ZELAN_PEC.LOTE_ABATE /* it's :NOT_A_PARAMETER */",
                           " WHERE ID_LOTE_ABATE = :ID -- the lot's ':ID'", "   AND SEQUENCIA = :SEQ"}
            << QStringList{"NOT_A_PARAMETER"};
        QTest::newRow("a name in two cases")
            << QStringList{"SELECT SEQUENCIA FROM ZELAN_PEC.LOTE_ABATE", " WHERE ID_LOTE_ABATE = :id AND SEQUENCIA = :Seq",
                           "   AND ID_LOTE_ABATE = :ID AND SEQUENCIA = :SEQ"}
            << QStringList();
        QTest::newRow("literal and quoted name holding colons")
            << QStringList{"SELECT SEQUENCIA \":X\" FROM ZELAN_PEC.LOTE_ABATE", " WHERE ID_LOTE_ABATE = :ID AND ':Y' <> :SEQ",
                           "   AND SEQUENCIA = :SEQ"}
            << QStringList{"X", "Y"};
    }
    void placeholdersBindByPosition()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, notParameters);
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql(sql);
        for (const QString &name : notParameters)
            QVERIFY_THROWS_EXCEPTION(DatabaseError, q.paramByName(name));
        q.paramByName("ID").setAsFloat(lot);
        q.paramByName("SEQ").setAsFloat(7);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.value(0).toInt(), 7);
    }

    void nameRepeatedInAnAnonymousBlock()
    {
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql({"BEGIN ZELAN.PKG_ZELAN.SET_EMPRESA(:Empresa); ZELAN.PKG_ZELAN.SET_EMPRESA(:EMPRESA); END;"});
        // One parameter, under the spelling it first has; bound once, it serves both places.
        QCOMPARE(q.paramByName("EMPRESA").name(), QString("Empresa"));
        q.paramByName("empresa").setAsFloat(7);
        q.execSql();
        Query current(&c);
        current.setSql({"SELECT ZELAN.PKG_ZELAN.GET_EMPRESA E FROM DUAL"});
        current.open();
        QCOMPARE(current.value("E").toDouble(), 7.0);
    }

    // A text the lexer cannot read to its end is never sent: the error names what is unclosed.
    void unclosedQuoteIsAClearErrorAndSendsNothing()
    {
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql({"SELECT SEQUENCIA FROM ZELAN_PEC.LOTE_ABATE", " WHERE DESCRICAO = 'Frigo AND ID_LOTE_ABATE = :ID"});
        for (const std::function<void()> &attempt :
             {std::function<void()>([&] { q.paramByName("ID"); }), std::function<void()>([&] { q.open(); })}) {
            try {
                attempt();
                QFAIL("a statement with an unclosed literal was accepted");
            } catch (const DatabaseError &e) {
                QVERIFY2(e.message().contains("apóstrofos") && e.message().contains("linha 2"), qPrintable(e.message()));
            }
        }
        QVERIFY(!c.connected());
        QCOMPARE(c.statementExecutions(), quint64(0));
    }

    void reopeningRebindsWithoutPreparingAgain()
    {
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql({"SELECT SEQUENCIA FROM ZELAN_PEC.LOTE_ABATE WHERE SEQUENCIA = :S"});
        for (int s : {7, 8, 9}) {
            q.close();
            q.paramByName("S").setAsFloat(s);
            q.open();
            QCOMPARE(q.recordCount(), s == 9 ? 0 : 1);
        }
        QCOMPARE(q.prepareCount(), 1);
        q.setSql({"SELECT 1 X FROM DUAL"});
        q.open();
        QCOMPARE(q.prepareCount(), 2);
        // A reconnection prepares again on the new session.
        c.close();
        q.open();
        QCOMPARE(q.prepareCount(), 3);
    }

    void mapRulesGiveTheModuleTypes()
    {
        Connection c;
        configure(c, *plant);
        c.ownMapRules = true;
        c.mapRules = TGlobal_Library::mapRules();
        Query q(&c);
        q.setSql({"SELECT L.ID_LOTE_ABATE, L.SEQUENCIA, L.DATA, LP.ATIVA, 0 COLUNA1, SUM(C.QUANTIDADE) TOTAL, descricao,",
                  "       :D P_DATA",
                  "  FROM ZELAN_PEC.LOTE_ABATE L JOIN ZELAN_PEC.LOTE_ABATE_CURRAL C ON C.ID_LOTE_ABATE = L.ID_LOTE_ABATE,",
                  "       ZELAN_PCP.LINHA_PRODUCAO LP", " GROUP BY L.ID_LOTE_ABATE, L.SEQUENCIA, L.DATA, LP.ATIVA, DESCRICAO"});
        q.paramByName("D").setAsDate(QDate(2026, 12, 15));
        q.open();
        const QList<FieldDef> &f = q.fields();
        QCOMPARE(f[0].name, QString("ID_LOTE_ABATE"));
        QCOMPARE(f[0].type, DataType::BCD);  // NUMBER(10): no rule
        QCOMPARE(f[1].type, DataType::Int32);  // NUMBER(5)
        QCOMPARE(f[2].type, DataType::DateTimeStamp);  // DATE
        QCOMPARE(f[3].type, DataType::SByte);  // NUMBER(1)
        QCOMPARE(f[4].type, DataType::Double);  // an expression
        QCOMPARE(f[5].type, DataType::Double);
        QCOMPARE(f[6].name, QString("DESCRICAO"));  // unquoted names come back upper-case
        QCOMPARE(f[7].type, DataType::DateTimeStamp);  // a bound date returned as a column
        QCOMPARE(q.value("DATA").toDateTime(), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        QCOMPARE(q.value("TOTAL").toDouble(), 30.0);
        QCOMPARE(q.value("P_DATA").toDateTime().date(), QDate(2026, 12, 15));
        // Values come in their field type's representation, however the engine handed them over.
        QCOMPARE(q.value("ID_LOTE_ABATE").metaType().id(), QMetaType::Double);
        QCOMPARE(q.value("SEQUENCIA").metaType().id(), QMetaType::Int);
        QCOMPARE(q.value("DATA").metaType().id(), QMetaType::QDateTime);
        QCOMPARE(q.value("COLUNA1").metaType().id(), QMetaType::Double);
        QCOMPARE(q.value("P_DATA").metaType().id(), QMetaType::QDateTime);
        QCOMPARE(q.value("DESCRICAO").metaType().id(), QMetaType::QString);
    }

    // Rows read once and summed up: the same values as open() gives, none kept.
    void forEachRowHandsOverEveryRowWithoutKeepingIt()
    {
        Connection c;
        configure(c, *plant);
        c.ownMapRules = true;
        c.mapRules = TGlobal_Library::mapRules();
        Query q(&c);
        q.setSql({"SELECT L.SEQUENCIA, L.DATA, 0.5 * L.SEQUENCIA METADE FROM ZELAN_PEC.LOTE_ABATE L ORDER BY L.SEQUENCIA"});
        q.open();
        const QList<QList<QVariant>> opened = q.rows();
        QCOMPARE(opened.size(), 2);

        QList<QList<QVariant>> visited;
        int sequencia = -1;
        q.forEachRow([&](const QList<QVariant> &row) {
            sequencia = q.fieldIndex("SEQUENCIA");  // the fields are known while rows come
            visited << row;
        });
        QCOMPARE(sequencia, 0);
        QCOMPARE(visited.size(), 2);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(visited[r][0], opened[r][0]);
            QCOMPARE(visited[r][0].metaType().id(), QMetaType::Int);
            QCOMPARE(visited[r][1], opened[r][1]);
            QCOMPARE(visited[r][2].toDouble(), opened[r][2].toDouble());  // an expression, as the engine gives it
        }
        QVERIFY(!q.active());
        QCOMPARE(q.recordCount(), 0);

        // A visitor that gives up leaves the query usable.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 q.forEachRow([](const QList<QVariant> &) { throw DatabaseError(QStringLiteral("parou")); }));
        q.open();
        QCOMPARE(q.recordCount(), 2);
    }

    void dataSetEditsStayInMemory()
    {
        const QByteArray before = fileChecksum(plant->path());
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql({"SELECT ID_LOTE_ABATE, SEQUENCIA, 0 COLUNA1 FROM ZELAN_PEC.LOTE_ABATE ORDER BY SEQUENCIA"});
        DataSetProvider provider(&q, "dsp");
        DataSet ds;
        ds.setProvider(&provider);
        ds.open();
        QVERIFY(!q.active());
        QCOMPARE(ds.recordCount(), 2);
        try {
            ds.fieldByName("COLUNA2");
            QFAIL("a missing field was found");
        } catch (const DatabaseError &e) {
            QCOMPARE(e.message(), QString("Field 'COLUNA2' not found"));
        }
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.fieldByName("coluna1").setAsFloat(1));  // not in edit mode

        int visited = 0;
        for (ds.first(); !ds.eof(); ds.next()) {
            ds.edit();
            ds.fieldByName("coluna1").setAsFloat(12.5 * (++visited));
            ds.post();
        }
        QCOMPARE(visited, 2);
        ds.first();
        QCOMPARE(ds.fieldByName("COLUNA1").asFloat(), 12.5);
        ds.last();
        QCOMPARE(ds.fieldByName("COLUNA1").asFloat(), 25.0);

        // Required fields refuse an empty value on post.
        ds.fieldByName("SEQUENCIA").required = true;
        ds.edit();
        ds.fieldByName("SEQUENCIA").clear();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
        ds.cancel();
        QCOMPARE(ds.fieldByName("SEQUENCIA").asInteger(), 8);

        const DataSet::Bookmark mark = ds.bookmark();
        ds.first();
        ds.gotoBookmark(mark);
        QCOMPARE(ds.fieldByName("SEQUENCIA").asInteger(), 8);
        c.close();
        QCOMPARE(fileChecksum(plant->path()), before);
    }

    void gridModelShowsAndEditsInMemory()
    {
        Connection c;
        configure(c, *plant);
        Query q(&c);
        q.setSql({"SELECT SEQUENCIA, 0 SEL, 1234.5 VALOR FROM ZELAN_PEC.LOTE_ABATE ORDER BY SEQUENCIA"});
        q.open();
        DataSet ds;
        ds.loadFrom(q);
        ds.fieldByName("VALOR").displayFormat = "#,0.0;-#,0.0";
        DataSetModel model(&ds);
        model.setCheckField("SEL", true);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString("1.234,5"));
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(ds.valueAt(1, 1).toDouble(), 1.0);
        QVERIFY(!model.setData(model.index(1, 0), 99, Qt::EditRole));
        ds.fieldByName("VALOR").visible = false;
        model.refreshColumns();
        QCOMPARE(model.columnCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDataAccess)
#include "tst_dataaccess.moc"
