// A slaughter day is the range from its date to the next day: a day's report is the same whether
// its lots and carcasses carry the bare date or a time of day, and a row at 00:00 of the next day
// belongs to the next day's report.

#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/PlantStatement.h"
#include "platform/report/ReportDocument.h"
#include "reports/r101/R101Report.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/ProcessTimeZone.h"
#include "tests/fixtures/SessionFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

const QDate Day(2026, 3, 2);

// Everything a run shows: every field of every lot row, the header rows, the legend and the
// number of pages.
QStringList runOrThrow(TGlobal_Library &library, const QDate &day)
{
    R101Report report(library.DBXConnection);
    report.chosenLine = [] { return double(DemoData::MainLine); };
    report.chosenDate = [day] { return day; };
    report.logoSource = [](double) { return QImage(); };
    report.runDataSteps(1);
    report.ppRelatorio.generate();
    QStringList out;
    const auto rowsOf = [&out](const QString &name, DataSet &data) {
        if (!data.active())
            return;  // a day without lots prints no summary, so no legend
        for (data.first(); !data.eof(); data.next()) {
            QStringList values;
            for (int f = 0; f < data.fieldCount(); ++f)
                values << data.field(f)->asString();
            out << name + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    };
    rowsOf(QStringLiteral("lot"), report.data.cds_Relatorio);
    Query &headers = report.data.Q_SiglasCabecalho;
    for (headers.first(); !headers.eof(); headers.next())
        out << QStringLiteral("header:") + headers.value(QStringLiteral("CABECALHO")).toString();
    rowsOf(QStringLiteral("legend"), report.data.cdsLegendaHabilitacao);
    out << QStringLiteral("pages:%1").arg(report.ppRelatorio.document()->pageCount());
    return out;
}

QStringList runOf(TGlobal_Library &library, const QDate &day)
{
    try {
        return runOrThrow(library, day);
    } catch (const std::exception &e) {
        return {QStringLiteral("failed: ") + QString::fromUtf8(e.what())};
    }
}

}  // namespace

class TestR101Dates : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path;
    sqlite3 *writer = nullptr;
    std::unique_ptr<TGlobal_Library> library;

    void write(const char *sql)
    {
        char *error = nullptr;
        QVERIFY2(sqlite3_exec(writer, sql, nullptr, nullptr, &error) == SQLITE_OK, error);
    }

private slots:
    void initTestCase()
    {
        path = dir.filePath("plant.db");
        DemoOptions options;
        options.days = 2;
        options.lotsPerDay = 6;
        options.carcassesPerLot = 12;
        options.endDate = Day;
        DemoData::createFile(path, options);
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        SessionFixture::prepareEnvironment(QString::fromLatin1(DemoData::DemoRolePassword));
        library = std::make_unique<TGlobal_Library>();
        Connection *c = library->DBXConnection;
        c->setParam("Database", path);
        c->setParam("User_Name", DemoData::DemoUser);
        c->setParam("Password", DemoData::DemoPassword);
        c->setParam("DEFAULT COMPANY", "1");
    }

    void cleanupTestCase()
    {
        library.reset();
        sqlite3_close(writer);
    }

    void aDaysReportIgnoresTheTimeOfDay()
    {
        // The demo stamps some rows with a time of day; first every row at midnight.
        write("UPDATE LOTE_ABATE SET DATA = date(DATA) || ' 00:00:00';"
              "UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || ' 00:00:00'");
        const QStringList atMidnight = runOf(*library, Day);
        QVERIFY(atMidnight.filter(QRegularExpression("^lot:")).size() == 6);
        QVERIFY(!atMidnight.filter(QRegularExpression("^legend:")).isEmpty());

        // Then every row of the day at some moment of it, up to the last second.
        write("UPDATE LOTE_ABATE SET DATA = date(DATA) || ' ' || printf('%02d:%02d:59', ID_LOTE_ABATE % 24, ID_LOTE_ABATE % 60);"
              "UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || ' '"
              " || CASE WHEN ID_REGISTRO_ABATE % 5 = 0 THEN '23:59:59' ELSE printf('%02d:%02d:%02d',"
              " ID_REGISTRO_ABATE % 24, ID_REGISTRO_ABATE % 60, ID_REGISTRO_ABATE % 59) END");
        const QStringList atTimesOfDay = runOf(*library, Day);
        QVERIFY2(!atTimesOfDay.value(0).startsWith("failed"), qPrintable(atTimesOfDay.value(0)));
        QCOMPARE(atTimesOfDay, atMidnight);

        // A lot and a carcass at 00:00 of the next day, with an origin of their own, are not
        // the day's: the day's report stays as it was, the next day's shows them.
        write("INSERT INTO DESTINO_ABATE VALUES (90, 'MEIANOITE', 'Destino da meia-noite', 20);"
              "INSERT INTO LOTE_ABATE SELECT 900, 77, date(DATA, '+1 day') || ' 00:00:00', ID_DESTINO_ABATE, ID_ORDEM_COMPRA_GADO"
              "  FROM LOTE_ABATE WHERE ID_LOTE_ABATE = (SELECT MIN(L.ID_LOTE_ABATE) FROM LOTE_ABATE L"
              "   JOIN ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
              "  WHERE date(L.DATA) = '2026-03-02' AND OC.ID_LINHA_PRODUCAO = 1);"
              "INSERT INTO REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, DATA_ABATE, CODIGO_EMPRESA, PROCEDENCIA_CAMARA)"
              " VALUES (90000, 900, '2026-03-03 00:00:00', 1, 90)");
        QCOMPARE(runOf(*library, Day), atMidnight);
        const QStringList nextDay = runOf(*library, Day.addDays(1));
        QCOMPARE(nextDay.filter(QRegularExpression("^lot:")).size(), 1);
        QVERIFY2(nextDay.join('\n').contains("|77|"), qPrintable(nextDay.join('\n')));
        QVERIFY(nextDay.contains(QStringLiteral("header:MEIANOITE")));
    }

    // A day reports the same on a computer whose clocks change around it as on one in UTC: the
    // day São Paulo's clocks skipped its midnight (lots at 00:00), the day before it, the day whose
    // 23:00 came twice, and a change at 02:00. Lots sit at midnight and at 23:30, carcasses at
    // midnight, 00:30 and 23:30.
    void daysAroundDaylightSavingChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        const QByteArray saoPaulo("America/Sao_Paulo");
        QTest::newRow("São Paulo, the day that began at 01:00") << saoPaulo << QDate(2018, 11, 4);
        QTest::newRow("São Paulo, the day before it") << saoPaulo << QDate(2018, 11, 3);
        QTest::newRow("São Paulo, the day whose 23:00 came twice") << saoPaulo << QDate(2019, 2, 16);
        QTest::newRow("Berlin, the day its clocks went from 02:00 to 03:00") << QByteArray("Europe/Berlin") << QDate(2026, 3, 29);
    }
    void daysAroundDaylightSavingChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        const QString file = dir.filePath(QStringLiteral("dst-%1.db").arg(day.toString(Qt::ISODate)));
        DemoOptions options;
        options.days = 3;
        options.lotsPerDay = 6;
        options.carcassesPerLot = 12;
        options.endDate = day.addDays(1);
        DemoData::createFile(file, options);
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(
            db,
            "UPDATE LOTE_ABATE SET DATA = date(DATA) || CASE ID_LOTE_ABATE % 2 WHEN 0 THEN ' 00:00:00' ELSE ' 23:30:00' END;"
            "UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || CASE ID_REGISTRO_ABATE % 3"
            " WHEN 0 THEN ' 00:00:00' WHEN 1 THEN ' 23:30:00' ELSE ' 00:30:00' END",
            nullptr, nullptr, &error);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, error);

        TGlobal_Library session;
        Connection *c = session.DBXConnection;
        c->setParam("Database", file);
        c->setParam("User_Name", DemoData::DemoUser);
        c->setParam("Password", DemoData::DemoPassword);
        c->setParam("DEFAULT COMPANY", "1");
        QStringList inUtc;
        {
            const ProcessTimeZone utc("UTC");
            inUtc = runOf(session, day);
        }
        QVERIFY2(inUtc.filter(QRegularExpression("^lot:")).size() == 6, qPrintable(inUtc.join('\n')));
        const ProcessTimeZone local(zone);
        c->close();  // a session of the computer in that zone
        QCOMPARE(runOf(session, day), inUtc);
    }
};

QTEST_MAIN(TestR101Dates)
#include "tst_r101dates.moc"
