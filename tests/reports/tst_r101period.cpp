// Report R101 over a period: every figure against the TOTAL row and captions of the daily report
// run for each day of generated periods (the demo's days with history, a busy period whose
// TOTAL column is not printed, days without lots, a control point that starts mid-period, lots
// the daily report does not list), the statement executions, the period's limits, and the
// outputs read back by independent readers (the workbook with openpyxl, chart included; the PDF
// with poppler), and the reasons given when they cannot be written.

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/plantdb/DemoData.h"
#include "platform/report/ReportTextItems.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/period/R101PeriodEntryPoint.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodOutput.h"
#include "reports/r101/period/R101PeriodTableModel.h"
#include "reports/r101/period/R101PeriodWorkbook.h"
#include "reports/r101/R101Report.h"
#include "tests/fixtures/DemoSession.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/ReadOnlyFolder.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/reports/R101Reference.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

double MainLine()
{
    return double(DemoData::MainLine);
}

QString key(const QString &sigla, int condenacao, int naoApreendidas)
{
    return QStringLiteral("%1/%2/%3").arg(sigla).arg(condenacao).arg(naoApreendidas);
}

// What the daily report prints on its TOTAL row, read from the report itself after a run.
struct DailyTotal {
    int lots = 0;
    double received = 0;
    double carcasses = 0;
    bool totalPrinted = false;  // the TOTAL column has a printed slot
    QStringList downgradeKeys;  // the reason group's printed columns, in slot order
    QHash<QString, double> figures;  // by key
    QHash<QString, QString> captions;
};

DailyTotal dailyTotal(Connection *connection, const R101Reference &reference, qint64 line, const QDate &day)
{
    R101Report report(connection);
    report.logoSource = [](double) { return QImage(); };
    report.chosenLine = [line] { return double(line); };
    report.chosenDate = [day] { return day; };
    report.runDataSteps(1);
    report.ppRelatorio.generate();

    DailyTotal out;
    out.lots = report.data.cds_Relatorio.recordCount();
    out.received = report.ppRelatorio.findItem<ReportDataCalc>("ppDBCalc1")->value();
    Query &rows = report.data.Q_SiglasCabecalho;
    int p = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++p) {
        const QString sigla = rows.value("SIGLA").toString();
        const QString group = rows.value("TIPO_GRUPO").toString();
        if (sigla == "TOTAL" && p <= 18) {
            out.totalPrinted = true;
            out.carcasses = report.ppRelatorio.findItem<ReportDataCalc>(QStringLiteral("txtTot%1").arg(p))->value();
        }
        if (group != "M" || p > 18)
            continue;
        const QString k = key(sigla, rows.value("CONDENACAO").toInt(), rows.value("NAO_APREENDIDAS").toInt());
        out.downgradeKeys << k;
        out.figures[k] = report.ppRelatorio.findItem<ReportDataCalc>(QStringLiteral("txtTot%1").arg(p))->value();
        // Slot 4's figure stands under the fixed sub-caption "Sequestro".
        out.captions[k] = p == 4 ? report.ppRelatorio.findItem<ReportLabel>("ppLabel8")->text()
                                 : report.ppRelatorio.findItem<ReportLabel>(QStringLiteral("lblMtv%1").arg(p))->text();
    }
    if (!out.totalPrinted && out.lots > 0) {
        // Past the printed slots the TOTAL column is the report's own count all the same: one per
        // carcass of the listed lots.
        const ReferenceHeader total{"TOTAL", "TOTAL", "P", 0, 0};
        for (const ReferenceLot &lot : reference.lots(line, day, {total}))
            out.carcasses += reference.count(lot.id, total);
    }
    return out;
}

// Compares the period's figures with the daily report of every day of the period; returns the
// first difference as a sentence (empty when all agree) and counts the days with lots.
QString compareWithDailyReports(Connection *connection, const QString &databasePath, qint64 line, const R101PeriodFigures &period,
                                int *daysWithLots, bool *sawUnprintedTotal)
{
    const R101Reference reference(databasePath);
    QHash<QDate, const R101PeriodDay *> byDate;
    for (const R101PeriodDay &day : period.days)
        byDate.insert(day.date, &day);
    QStringList periodKeys;
    for (const R101PeriodColumn &c : period.columns)
        periodKeys << key(c.sigla, c.condenacao, c.naoApreendidas);

    for (QDate day = period.first; day <= period.last; day = day.addDays(1)) {
        const DailyTotal daily = dailyTotal(connection, reference, line, day);
        const QString where = QStringLiteral("line %1, %2").arg(line).arg(day.toString(Qt::ISODate));
        if (daily.lots == 0) {
            if (byDate.contains(day))
                return where + ": the day has no lots but the period lists it";
            continue;
        }
        ++*daysWithLots;
        *sawUnprintedTotal = *sawUnprintedTotal || !daily.totalPrinted;
        const R101PeriodDay *got = byDate.value(day);
        if (!got)
            return where + ": the day has lots but the period does not list it";
        if (got->lots != daily.lots || got->received != daily.received || got->carcasses != daily.carcasses)
            return where
                + QStringLiteral(": lots/received/carcasses %1/%2/%3, the daily report %4/%5/%6")
                      .arg(got->lots)
                      .arg(got->received)
                      .arg(got->carcasses)
                      .arg(daily.lots)
                      .arg(daily.received)
                      .arg(daily.carcasses);
        if (periodKeys != daily.downgradeKeys)
            return where
                + QStringLiteral(": columns %1, the daily report's %2").arg(periodKeys.join(','), daily.downgradeKeys.join(','));
        for (int c = 0; c < period.columns.size(); ++c) {
            const QString &k = periodKeys.at(c);
            if (period.columns.at(c).caption != daily.captions.value(k))
                return where
                    + QStringLiteral(": caption '%1', the daily report's '%2'")
                          .arg(period.columns.at(c).caption, daily.captions.value(k));
            if (got->figures.value(c) != daily.figures.value(k))
                return where
                    + QStringLiteral(": column %1 is %2, the daily TOTAL row %3")
                          .arg(k)
                          .arg(got->figures.value(c))
                          .arg(daily.figures.value(k));
        }
    }
    return QString();
}

// A small plant with one line over five days: a control point that starts on the fourth day, a
// day without lots, a lot without received head, a lot without carcasses, a lot stamped with its
// time of day, a lot of another company's purchase order on the line, which the daily report does
// not list, and a lot at 00:00 of the day after.
struct HandMadePlant {
    static QDate day(int n) { return QDate(2026, 12, 14).addDays(n); }  // day(0) .. day(4)

    HandMadePlant()
    {
        fx.addCompany();
        fx.addCompany({.codigo = 2});
        fx.setParametros(1, 1);
        fx.addStandardControlPoints();
        fx.addControlPoint("LAB", "Laboratório", 7);
        line = fx.addLine();
        const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
        const qint64 mi = fx.addDestination("MI", "Mercado Interno", 3);
        const qint64 oc = fx.addPurchaseOrder(line);
        const qint64 foreign = fx.addPurchaseOrder(line, 2);
        const qint64 grax = fx.addTypification({.graxaria = 1, .condenacao = 1, .motivo = "TUBERCULOSE"});
        const qint64 seq = fx.addTypification({.graxaria = 2, .condenacao = 1, .motivo = "ABSCESSO"});
        // day(0): two lots; day(1): one lot without received head; day(2): none; day(3): the
        // new control point, a lot without carcasses and the other company's lot.
        auto carcasses = [&](qint64 lot, int n, bool lab) {
            for (int i = 0; i < n; ++i) {
                const qint64 c = fx.addCarcass({.lote = lot,
                                                .camara = mi,
                                                .camaraB = ue,
                                                .curral = i % 3 == 0 ? mi : ue,
                                                .tipificacao = i % 4 == 0 ? grax : seq,
                                                .tipificacaoB = seq});
                // Every fourth carcass is condemned at the final inspection, the others lose
                // the lot's destination at the weighing.
                if (i % 4 == 0)
                    fx.addAnomaly(
                        {.registro = c, .ponto = "DIF", .banda = "AB", .anterior = ue, .atual = mi, .motivo = "TUBERCULOSE"});
                else
                    fx.addAnomaly({.registro = c, .ponto = "PE", .banda = i % 2 ? "A" : "AB", .anterior = ue, .atual = mi});
                if (lab)
                    fx.addAnomaly({.registro = c, .ponto = "LAB", .banda = "AB", .anterior = ue, .atual = mi});
            }
        };
        carcasses(fx.addLot({.ordemCompra = oc, .data = day(0), .destino = ue, .sequencia = 1, .curral = {6, 2}}), 8, false);
        const qint64 afternoon = fx.addLot({.ordemCompra = oc, .data = day(0), .destino = mi, .sequencia = 2, .curral = {5}});
        carcasses(afternoon, 5, false);
        carcasses(fx.addLot({.ordemCompra = oc, .data = day(1), .destino = ue, .sequencia = 1}), 4, false);
        carcasses(fx.addLot({.ordemCompra = oc, .data = day(3), .destino = ue, .sequencia = 1, .curral = {10}}), 10, true);
        fx.addLot({.ordemCompra = oc, .data = day(3), .destino = ue, .sequencia = 2, .curral = {3}});
        carcasses(fx.addLot({.ordemCompra = foreign, .data = day(3), .destino = ue, .sequencia = 3, .curral = {7}}), 6, true);
        // A lot stamped with its time of day counts on its day; one at 00:00 after the last day
        // is not the period's.
        const qint64 midnight = fx.addLot({.ordemCompra = oc, .data = day(5), .destino = ue, .sequencia = 1, .curral = {9}});
        carcasses(midnight, 3, true);
        fx.exec(QStringLiteral("UPDATE LOTE_ABATE SET DATA = '%1 15:30:00' WHERE ID_LOTE_ABATE = %2")
                    .arg(day(0).toString(Qt::ISODate))
                    .arg(afternoon));
        fx.close();
    }

    PlantFixture fx;
    qint64 line = 0;
};

QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(tool), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The workbook's sheets, as openpyxl reads them: "Período", "Controle", "Alertas".
QJsonArray readSheets(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral(R101_PYTHON), {QStringLiteral(R101_XLSX_DUMP), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        qFatal("The workbook reader failed: %s", reader.readAllStandardError().constData());
    QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("sheets").toArray();
    QStringList titles;
    for (const auto &sheet : std::as_const(sheets))
        titles << sheet.toObject().value("title").toString();
    if (titles != QStringList({"Período", "Controle", "Alertas"}))
        qFatal("The workbook's sheets are %s.", qPrintable(titles.join(", ")));
    return sheets;
}

QJsonObject readWorkbook(const QString &path, int sheet = 0)
{
    return readSheets(path).at(sheet).toObject();
}

QJsonObject cellOf(const QJsonObject &sheet, const QString &ref)
{
    return sheet.value("cells").toObject().value(ref).toObject();
}

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

}  // namespace

class TestR101Period : public QObject {
    Q_OBJECT
private:
    // Sheet "Controle": per day with carcasses and column, its figure and rate from the period
    // sheet, LC from the baseline's row, LSC and LIC as formulas over the period sheet's
    // carcasses, each with the result the statistics give; a native chart of the first column
    // with alerts. Sheet "Alertas": every alert in the window's order.
    static void checkControlSheets(const QString &path, const R101PeriodFigures &period, int totalRow)
    {
        const R101ControlChart control = R101ControlChart::of(period);
        QVERIFY(control.base == R101ControlChart::Base::OwnPeriod);
        const QJsonArray sheets = readSheets(path);
        const QJsonObject sheet = sheets.at(1).toObject();
        QCOMPARE(cellOf(sheet, "A1").value("value").toString(), QString("Cartas de controle (gráfico p) - Período"));
        QCOMPARE(cellOf(sheet, "B2").value("value").toString(), period.lineCaption);
        QVERIFY(cellOf(sheet, "A5").value("value").toString().startsWith("Base: o próprio período (3 dia(s) com carcaças"));
        QCOMPARE(cellOf(sheet, "C6").value("value").toString(), QString("Curral"));
        QCOMPARE(cellOf(sheet, "D7").value("value").toString(), QString("Taxa"));
        QCOMPARE(cellOf(sheet, "G7").value("value").toString(), QString("LIC"));
        // The baseline's row: the period's own totals.
        QCOMPARE(cellOf(sheet, "B8").value("value").toString(), QStringLiteral("='Período'!D%1").arg(totalRow));
        QCOMPARE(cellOf(sheet, "B8").value("result").toDouble(), 27.0);
        const auto near = [](const QJsonObject &c, double expected) {
            return std::abs(c.value("result").toDouble() - expected) < 1e-9;
        };
        const QList<R101ControlDay> &days = control.columns.first().days;
        QCOMPARE(days.size(), 3);
        for (int c = 0; c < control.columns.size(); ++c) {
            const R101ControlColumn &column = control.columns.at(c);
            const auto ref = [c](int part, int row) { return columnName(2 + 5 * c + part) + QString::number(row); };
            QCOMPARE(cellOf(sheet, ref(0, 8)).value("value").toString(),
                     QStringLiteral("='Período'!%1%2").arg(columnName(4 + 2 * c)).arg(totalRow));
            QCOMPARE(cellOf(sheet, ref(1, 8)).value("value").toString(),
                     QStringLiteral("=IF($B$8>0,%1*100/$B$8,0)").arg(ref(0, 8)));
            QVERIFY(near(cellOf(sheet, ref(1, 8)), column.centre * 100));
            for (int d = 0; d < days.size(); ++d) {
                const int row = 9 + d;
                const int periodRow = 8
                    + int(std::find_if(period.days.begin(), period.days.end(),
                                       [&](const R101PeriodDay &p) { return p.date == days.at(d).day; })
                          - period.days.begin());
                const R101ControlDay &day = column.days.at(d);
                QCOMPARE(cellOf(sheet, QStringLiteral("A%1").arg(row)).value("value").toString(),
                         day.day.startOfDay().toString(Qt::ISODate));
                QCOMPARE(cellOf(sheet, QStringLiteral("B%1").arg(row)).value("value").toString(),
                         QStringLiteral("='Período'!D%1").arg(periodRow));
                QCOMPARE(cellOf(sheet, ref(1, row)).value("value").toString(),
                         QStringLiteral("='Período'!%1%2").arg(columnName(5 + 2 * c)).arg(periodRow));
                QCOMPARE(cellOf(sheet, ref(2, row)).value("value").toString(),
                         QStringLiteral("=$%1$8").arg(columnName(2 + 5 * c + 1)));
                const QString spread =
                    QStringLiteral("300*SQRT(MAX(0,%1/100*(1-%1/100))/'Período'!$D%2)").arg(ref(2, row)).arg(periodRow);
                QCOMPARE(cellOf(sheet, ref(3, row)).value("value").toString(), QStringLiteral("=%1+%2").arg(ref(2, row), spread));
                QCOMPARE(cellOf(sheet, ref(4, row)).value("value").toString(),
                         QStringLiteral("=MAX(0,%1-%2)").arg(ref(2, row), spread));
                QVERIFY(near(cellOf(sheet, ref(1, row)), day.rate * 100));
                QVERIFY(near(cellOf(sheet, ref(3, row)), day.upper * 100));
                QVERIFY(near(cellOf(sheet, ref(4, row)), day.lower * 100));
            }
        }
        const QJsonArray charts = sheet.value("charts").toArray();
        QCOMPARE(charts.size(), 1);
        const int alerting = control.columnsWithAlerts().first();
        QVERIFY(charts.first().toObject().value("title").toString().startsWith(
            QStringLiteral("Carta de controle - %1 - ").arg(control.columns.at(alerting).caption)));
        QCOMPARE(charts.first().toObject().value("series").toArray().size(), 4);
        QCOMPARE(charts.first().toObject().value("series").toArray().at(0).toObject().value("values").toString(),
                 QStringLiteral("Controle!$%1$9:$%1$11").arg(columnName(2 + 5 * alerting + 1)));

        const QJsonObject alerts = sheets.at(2).toObject();
        QCOMPARE(cellOf(alerts, "A5").value("value").toString(), QString("Base: o próprio período"));
        QCOMPARE(cellOf(alerts, "H6").value("value").toString(), QString("Regra"));
        QVERIFY(!control.alerts.isEmpty());
        for (int a = 0; a < control.alerts.size(); ++a) {
            const R101Alert &alert = control.alerts.at(a);
            const int row = 7 + a;
            QCOMPARE(cellOf(alerts, QStringLiteral("A%1").arg(row)).value("value").toString(),
                     alert.day.startOfDay().toString(Qt::ISODate));
            QCOMPARE(cellOf(alerts, QStringLiteral("B%1").arg(row)).value("value").toString(),
                     control.columns.at(alert.column).caption);
            QCOMPARE(cellOf(alerts, QStringLiteral("D%1").arg(row)).value("value").toDouble(), alert.carcasses);
            QCOMPARE(cellOf(alerts, QStringLiteral("H%1").arg(row)).value("value").toString(),
                     R101ControlChart::ruleName(alert.rule));
        }
        // The new control point, 100 per 100 on its one day against its period's 37 per 100.
        QVERIFY(std::any_of(control.alerts.begin(), control.alerts.end(), [&](const R101Alert &a) {
            return control.columns.at(a.column).caption == "Laboratório" && a.day == HandMadePlant::day(3)
                && a.rule == R101ControlRule::Lsc;
        }));
    }

private slots:
    void figuresEqualTheDailyTotalRows_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("historyDays");
        QTest::addColumn<int>("lotsPerDay");
        QTest::addColumn<int>("carcassesPerLot");
        QTest::addColumn<int>("extraDestinations");
        QTest::addColumn<bool>("unprintedTotal");
        // The demo's days after a history with Sundays off, and days before and after the data.
        QTest::newRow("demo days") << 3 << 5 << 3 << 12 << 0 << false;
        // A busy plant's header rows: the TOTAL column falls past the printed slots.
        QTest::newRow("heavy period") << 2 << 0 << 14 << 3 << 5 << true;
    }
    void figuresEqualTheDailyTotalRows()
    {
        QFETCH(int, days);
        QFETCH(int, historyDays);
        QFETCH(int, lotsPerDay);
        QFETCH(int, carcassesPerLot);
        QFETCH(int, extraDestinations);
        QFETCH(bool, unprintedTotal);
        QTemporaryDir dir;
        const QString path = dir.filePath("plant.db");
        DemoOptions options;
        options.days = days;
        options.historyDays = historyDays;
        options.lotsPerDay = lotsPerDay;
        options.carcassesPerLot = carcassesPerLot;
        options.extraDestinations = extraDestinations;
        options.endDate = QDate(2026, 3, 4);
        DemoData::createFile(path, options);
        const DemoSession session(path);
        const QDate first = options.endDate.addDays(-(days + historyDays + 1));
        const QDate last = options.endDate.addDays(1);

        int daysWithLots = 0;
        bool sawUnprintedTotal = false;
        for (qint64 line : {qint64(DemoData::MainLine), qint64(2)}) {
            const R101PeriodFigures period = R101PeriodFigures::load(session.connection(), double(line), first, last);
            QVERIFY(!period.columns.isEmpty());
            const QString difference =
                compareWithDailyReports(session.connection(), path, line, period, &daysWithLots, &sawUnprintedTotal);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        QVERIFY(daysWithLots >= days * 2);
        QCOMPARE(sawUnprintedTotal, unprintedTotal);
        const R101PeriodDay sum = R101PeriodFigures::load(session.connection(), MainLine(), first, last).total();
        QVERIFY(std::count_if(sum.figures.begin(), sum.figures.end(), [](double f) { return f > 0; }) >= 4);

        // The same few statements whatever the period's length.
        Connection *c = session.connection();
        quint64 before = c->statementExecutions();
        R101PeriodFigures::load(c, DemoData::MainLine, options.endDate, options.endDate);
        const quint64 oneDay = c->statementExecutions() - before;
        before = c->statementExecutions();
        R101PeriodFigures::load(c, DemoData::MainLine, options.endDate.addDays(-200), options.endDate);
        const quint64 manyDays = c->statementExecutions() - before;
        QCOMPARE(oneDay, manyDays);
        QVERIFY2(manyDays <= 5, qPrintable(QString::number(manyDays)));
    }

    // The baseline's days come from the same statement as the period's, and equal the daily
    // reports too; a spike planted by the demo generator is an LSC alert of its column on its
    // day against those days, and leaves every other day as it was.
    void theBaselineAndAPlantedSpike()
    {
        QTemporaryDir dir;
        DemoOptions options;
        options.days = 2;
        options.historyDays = 24;
        options.lotsPerDay = 3;
        options.carcassesPerLot = 15;
        options.endDate = QDate(2026, 3, 4);
        DemoData::createFile(dir.filePath("plain.db"), options);
        options.spikeDay = options.endDate;
        options.spikePoint = "VIS";
        options.spikePercent = 30;
        const QString path = dir.filePath("spike.db");
        DemoData::createFile(path, options);

        const DemoSession plain(dir.filePath("plain.db"));
        const DemoSession session(path);
        const QDate first = options.endDate.addDays(-1);
        const R101PeriodFigures period = R101PeriodFigures::load(session.connection(), MainLine(), first, options.endDate);
        QCOMPARE(period.baselineFirst(), first.addDays(-90));
        QVERIFY2(period.baseline.size() >= 20, qPrintable(QString::number(period.baseline.size())));
        QVERIFY(period.baseline.last().date < first);
        R101PeriodFigures base = period;
        base.first = period.baselineFirst();
        base.last = first.addDays(-1);
        base.days = period.baseline;
        int daysWithLots = 0;
        bool unprinted = false;
        const QString difference =
            compareWithDailyReports(session.connection(), path, qint64(MainLine()), base, &daysWithLots, &unprinted);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(daysWithLots, int(period.baseline.size()));

        const R101ControlChart control = R101ControlChart::of(period);
        QVERIFY(control.base == R101ControlChart::Base::PriorDays);
        int visceras = -1;
        for (int c = 0; c < period.columns.size(); ++c)
            if (period.columns.at(c).caption == "Vísceras")
                visceras = c;
        QVERIFY(visceras >= 0);
        QVERIFY2(std::any_of(control.alerts.begin(), control.alerts.end(),
                             [&](const R101Alert &a) {
                                 return a.column == visceras && a.day == options.endDate && a.rule == R101ControlRule::Lsc;
                             }),
                 qPrintable(QString::number(control.alerts.size())));

        const R101PeriodFigures without = R101PeriodFigures::load(plain.connection(), MainLine(), first, options.endDate);
        QCOMPARE(without.baseline.size(), period.baseline.size());
        for (int d = 0; d < period.baseline.size(); ++d)
            QCOMPARE(without.baseline.at(d).figures, period.baseline.at(d).figures);
        QCOMPARE(without.days.first().figures, period.days.first().figures);
        QCOMPARE(without.days.last().carcasses, period.days.last().carcasses);
        QVERIFY(period.days.last().figures.at(visceras) > without.days.last().figures.at(visceras) + 3);
    }

    void handMadePeriod()
    {
        HandMadePlant plant;
        const SessionFixture session(plant.fx);
        const R101PeriodFigures period =
            R101PeriodFigures::load(session.connection(), double(plant.line), HandMadePlant::day(0), HandMadePlant::day(4));
        int daysWithLots = 0;
        bool unprinted = false;
        const QString difference =
            compareWithDailyReports(session.connection(), plant.fx.path(), plant.line, period, &daysWithLots, &unprinted);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(daysWithLots, 3);

        QCOMPARE(period.lineCaption, QStringLiteral("%1 - Abate Bovinos").arg(plant.line));
        QStringList captions;
        for (const R101PeriodColumn &c : period.columns)
            captions << c.caption;
        QCOMPARE(captions,
                 QStringList({"Curral", "Pesagem", "Vísceras", "Sequestro", "Não Apreendidas", "Condenações", "Microbiologia",
                              "Expedição", "Laboratório"}));
        QCOMPARE(period.days.size(), 3);
        const R101PeriodDay &first = period.days.at(0);
        const R101PeriodDay &second = period.days.at(1);
        const R101PeriodDay &fourth = period.days.at(2);
        QCOMPARE(first.date, HandMadePlant::day(0));
        QCOMPARE(first.lots, 2);
        QCOMPARE(first.received, 13.0);
        QCOMPARE(first.carcasses, 13.0);
        QCOMPARE(second.received, 0.0);  // no received head: nothing added, as on the TOTAL row
        // The other company's lot is not listed: one lot with carcasses and one without.
        QCOMPARE(fourth.date, HandMadePlant::day(3));
        QCOMPARE(fourth.lots, 2);
        QCOMPARE(fourth.carcasses, 10.0);
        // The new control point: zero before its first records, as the daily reports print it.
        QCOMPARE(first.figures.last(), 0.0);
        QCOMPARE(fourth.figures.last(), 10.0);

        // The table: one row per day and the period's; rates per 100 carcasses.
        R101PeriodTableModel model;
        model.setFigures(period);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 4 + 2 * 9);
        QCOMPARE(model.headerData(4 + 2 * 8, Qt::Horizontal).toString(), QString("Laboratório\nQtde"));
        QCOMPARE(model.index(2, 0).data().toString(), QString("17/12/2026"));
        QCOMPARE(model.index(2, 4 + 2 * 8 + 1).data().toString(), QString("100,00"));
        QCOMPARE(model.index(3, 0).data().toString(), QString("Período"));
        QCOMPARE(model.index(3, 3).data().toString(), QString("27"));
        QCOMPARE(model.index(3, 4 + 2 * 8).data().toString(), QString("10,0"));
        QCOMPARE(model.index(3, 4 + 2 * 8 + 1).data().toString(), QString("37,04"));
        QCOMPARE(model.index(0, 4 + 2 * 8 + 1).data(Qt::UserRole).toDouble(), 0.0);
    }

    void periodLimits_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("error");
        QTest::newRow("one day") << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QString();
        QTest::newRow("a whole year") << QDate(2026, 3, 1) << QDate(2027, 2, 28) << QString();
        QTest::newRow("a year and a day") << QDate(2026, 3, 1) << QDate(2027, 3, 1) << QString("maior que um ano");
        QTest::newRow("last before first") << QDate(2026, 3, 2) << QDate(2026, 3, 1) << QString("é anterior à data inicial");
        QTest::newRow("no date") << QDate() << QDate(2026, 3, 1) << QString("data final válidas");
    }
    void periodLimits()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, error);
        QString message;
        try {
            R101PeriodFigures::checkPeriod(first, last);
        } catch (const ModuleError &e) {
            message = e.message();
        }
        if (error.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.contains(error), qPrintable(message));
    }

    void aLineThatDoesNotExist()
    {
        HandMadePlant plant;
        const SessionFixture session(plant.fx);
        try {
            R101PeriodFigures::load(session.connection(), 999, HandMadePlant::day(0), HandMadePlant::day(4));
            QFAIL("a line that does not exist was accepted");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains("999 não existe"), qPrintable(e.message()));
        }
    }

    void theWorkbookReadBack()
    {
        HandMadePlant plant;
        const SessionFixture session(plant.fx);
        const R101PeriodFigures period =
            R101PeriodFigures::load(session.connection(), double(plant.line), HandMadePlant::day(0), HandMadePlant::day(4));
        QTemporaryDir dir;
        const QString path = dir.filePath("periodo.xlsx");
        R101PeriodWorkbook::write(period, path);
        const QJsonObject sheet = readWorkbook(path);

        QCOMPARE(sheet.value("title").toString(), QString("Período"));
        QCOMPARE(cellOf(sheet, "A1").value("value").toString(), QString("Resumo Desclassificações Rastreabilidade - Período"));
        QCOMPARE(cellOf(sheet, "B2").value("value").toString(), period.lineCaption);
        QCOMPARE(cellOf(sheet, "B3").value("value").toString(), QString("2026-12-14T00:00:00"));
        QCOMPARE(cellOf(sheet, "D3").value("value").toString(), QString("2026-12-18T00:00:00"));
        QCOMPARE(cellOf(sheet, "A6").value("value").toString(), QString("Dia"));
        QCOMPARE(cellOf(sheet, "E6").value("value").toString(), QString("Curral"));
        QCOMPARE(cellOf(sheet, "F7").value("value").toString(), QString("% carc."));
        QVERIFY(sheet.value("merged").toVariant().toStringList().contains("E6:F6"));

        // One row per day: a real date, numbers, and each rate a formula over its row.
        const int columns = int(period.columns.size());
        for (int d = 0; d < period.days.size(); ++d) {
            const R101PeriodDay &day = period.days.at(d);
            const int row = 8 + d;
            const QJsonObject date = cellOf(sheet, QStringLiteral("A%1").arg(row));
            QCOMPARE(date.value("type").toString(), QString("datetime"));
            QCOMPARE(date.value("value").toString(), day.date.startOfDay().toString(Qt::ISODate));
            QCOMPARE(date.value("format").toString(), QString("dd/mm/yyyy"));
            QCOMPARE(cellOf(sheet, QStringLiteral("B%1").arg(row)).value("value").toDouble(), double(day.lots));
            QCOMPARE(cellOf(sheet, QStringLiteral("D%1").arg(row)).value("value").toDouble(), day.carcasses);
            for (int c = 0; c < columns; ++c) {
                const QString quantity = columnName(4 + 2 * c) + QString::number(row);
                const QJsonObject figure = cellOf(sheet, quantity);
                QVERIFY(figure.value("type").toString() == "int" || figure.value("type").toString() == "float");  // a number
                QCOMPARE(figure.value("value").toDouble(), day.figures.at(c));
                const QJsonObject rate = cellOf(sheet, columnName(5 + 2 * c) + QString::number(row));
                QCOMPARE(rate.value("value").toString(), QStringLiteral("=IF($D%1>0,%2*100/$D%1,\"\")").arg(row).arg(quantity));
                const std::optional<double> expected = R101PeriodFigures::rate(day.figures.at(c), day.carcasses);
                QVERIFY(expected);
                QVERIFY(qAbs(rate.value("result").toDouble() - *expected) < 1e-9);
            }
        }
        // The period's row: sums over the days' rows.
        const int totalRow = 8 + int(period.days.size());
        QCOMPARE(cellOf(sheet, QStringLiteral("A%1").arg(totalRow)).value("value").toString(), QString("Período"));
        QCOMPARE(cellOf(sheet, QStringLiteral("D%1").arg(totalRow)).value("value").toString(),
                 QStringLiteral("=SUM(D8:D%1)").arg(totalRow - 1));
        QCOMPARE(cellOf(sheet, QStringLiteral("D%1").arg(totalRow)).value("result").toDouble(), 27.0);
        for (int c = 0; c < 4 + 2 * columns; ++c)
            QVERIFY(cellOf(sheet, columnName(c) + QString::number(totalRow)).value("bold").toBool());

        // A native line chart of the rates, one series per column, named by its caption cell.
        const QJsonArray charts = sheet.value("charts").toArray();
        QCOMPARE(charts.size(), 1);
        const QJsonObject chart = charts.first().toObject();
        QCOMPARE(chart.value("kind").toString(), QString("lineChart"));
        QCOMPARE(chart.value("title").toString(),
                 QStringLiteral("Desclassificações por 100 carcaças - %1, 14/12/2026 a 18/12/2026").arg(period.lineCaption));
        const QJsonArray series = chart.value("series").toArray();
        QCOMPARE(series.size(), columns);
        for (int c = 0; c < columns; ++c) {
            const QJsonObject s = series.at(c).toObject();
            const QString rateColumn = columnName(5 + 2 * c);
            QCOMPARE(s.value("values").toString(), QStringLiteral("'Período'!$%1$8:$%1$%2").arg(rateColumn).arg(totalRow - 1));
            QCOMPARE(s.value("categories").toString(), QStringLiteral("'Período'!$A$8:$A$%1").arg(totalRow - 1));
            QCOMPARE(s.value("name").toString(), QStringLiteral("'Período'!$%1$6").arg(columnName(4 + 2 * c)));
        }
        QVERIFY(chart.value("anchor").toArray().at(0).toInt() > totalRow);

        QCOMPARE(sheet.value("orientation").toString(), QString("landscape"));
        QCOMPARE(sheet.value("paperSize").toInt(), 9);
        QVERIFY(sheet.value("fitToPage").toBool());
        QCOMPARE(sheet.value("fitToWidth").toInt(1), 1);  // one page wide (1 is the default, left out)
        QCOMPARE(sheet.value("fitToHeight").toInt(), 0);
        QCOMPARE(sheet.value("freeze").toString(), QString("B8"));

        checkControlSheets(path, period, totalRow);
    }

    // Grouped by week, the period sheet keeps each day's row (hidden under its week, an outline
    // level) and adds the week's row of SUBTOTALs; the period's row leaves the weeks out, and the
    // control sheet still reads the days.
    void theWorkbookByWeek()
    {
        HandMadePlant plant;
        const SessionFixture session(plant.fx);
        const R101PeriodFigures period =
            R101PeriodFigures::load(session.connection(), double(plant.line), HandMadePlant::day(0), HandMadePlant::day(4));
        QTemporaryDir dir;
        const QString path = dir.filePath("semanas.xlsx");
        R101PeriodWorkbook::write(period, path, R101PeriodGrouping::Week);
        const QJsonArray sheets = readSheets(path);
        const QJsonObject sheet = sheets.at(0).toObject();
        // 14 to 18 December 2026, Monday to Friday: one week, its days 14, 15 and 17.
        QCOMPARE(cellOf(sheet, "A6").value("value").toString(), QString("Semana de"));
        QCOMPARE(sheet.value("hiddenRows").toArray(), QJsonArray({8, 9, 10}));
        QCOMPARE(sheet.value("outline").toObject().value("8").toInt(), 1);
        QCOMPARE(cellOf(sheet, "A11").value("value").toString(), QString("2026-12-14T00:00:00"));
        QCOMPARE(cellOf(sheet, "D11").value("value").toString(), QString("=SUBTOTAL(9,D8:D10)"));
        QCOMPARE(cellOf(sheet, "D11").value("result").toDouble(), 27.0);
        QCOMPARE(cellOf(sheet, "E11").value("value").toString(), QString("=SUBTOTAL(9,E8:E10)"));
        QCOMPARE(cellOf(sheet, "F11").value("value").toString(), QString("=IF($D11>0,E11*100/$D11,\"\")"));
        QCOMPARE(cellOf(sheet, "A12").value("value").toString(), QString("Período"));
        QCOMPARE(cellOf(sheet, "D12").value("value").toString(), QString("=SUBTOTAL(9,D8:D11)"));
        QCOMPARE(cellOf(sheet, "D12").value("result").toDouble(), 27.0);
        const QJsonObject control = sheets.at(1).toObject();
        QCOMPARE(cellOf(control, "B8").value("value").toString(), QString("='Período'!D12"));
        QCOMPARE(cellOf(control, "B11").value("value").toString(), QString("='Período'!D10"));

        // Without a window, the exports group as the window does at first: by day up to 90 days,
        // by week beyond.
        const QString daily = dir.filePath("dias.xlsx");
        const QString weekly = dir.filePath("semanas-headless.xlsx");
        R101PeriodEntryPoint::exportXlsx(double(plant.line), "19/09/2026", "17/12/2026", daily.toUtf8().constData());
        R101PeriodEntryPoint::exportXlsx(double(plant.line), "18/09/2026", "17/12/2026", weekly.toUtf8().constData());
        QCOMPARE(cellOf(readWorkbook(daily), "A6").value("value").toString(), QString("Dia"));
        QCOMPARE(cellOf(readWorkbook(weekly), "A6").value("value").toString(), QString("Semana de"));
    }

    void thePdfReadBack()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfimages").isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfimages) is not installed");
        HandMadePlant plant;
        const SessionFixture session(plant.fx);
        const R101PeriodFigures period =
            R101PeriodFigures::load(session.connection(), double(plant.line), HandMadePlant::day(0), HandMadePlant::day(4));
        QTemporaryDir dir;
        const QString path = dir.filePath("periodo.pdf");
        R101PeriodOutput::writePdf(period, path);
        const QString text = poppler("pdftotext", {"-layout", path, "-"});
        for (const QString &expected :
             {QStringLiteral("Resumo Desclassificações Rastreabilidade - Período"), period.lineCaption,
              QStringLiteral("14/12/2026 a 18/12/2026"), QStringLiteral("Laboratório"), QStringLiteral("Sequestro"),
              QStringLiteral("17/12/2026"), QStringLiteral("37,04"), QStringLiteral("Pag.:")})
            QVERIFY2(text.contains(expected), qPrintable(expected + " is missing from:\n" + text));
        // The day without lots has no line.
        QVERIFY(!text.contains(QRegularExpression("(^|\\n)\\s*16/12/2026\\s+\\d")));
        // The chart is a picture on the first page.
        const QString images = poppler("pdfimages", {"-list", path});
        QVERIFY2(images.split('\n').filter(QRegularExpression("^\\s+1\\s+\\d+\\s+image")).size() == 1, qPrintable(images));

        // After the trend, a page per column with alerts (its control chart, a picture, and its
        // alerts), then the page "Alertas"; each page starts with the title block.
        const R101ControlChart control = R101ControlChart::of(period);
        const QList<int> alerting = control.columnsWithAlerts();
        QVERIFY(!alerting.isEmpty());
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts).filter(QRegularExpression("\\S"));
        QCOMPARE(pages.size(), 1 + alerting.size() + 1);
        for (int i = 0; i < alerting.size(); ++i) {
            const QString &page = pages.at(1 + i);
            const QString caption = control.columns.at(alerting.at(i)).caption;
            QVERIFY2(page.contains(QStringLiteral("Carta de controle - %1 - Base: o próprio período").arg(caption))
                         && page.contains("Resumo Desclassificações Rastreabilidade - Período") && page.contains("Regra"),
                     qPrintable(page));
            QVERIFY2(images.split('\n').filter(QRegularExpression(QStringLiteral("^\\s+%1\\s+\\d+\\s+image").arg(2 + i))).size()
                         == 1,
                     qPrintable(images));
        }
        QVERIFY2(pages.last().contains("Alertas - Base: o próprio período"), qPrintable(pages.last()));
        QCOMPARE(pages.last().count("LSC") + pages.last().count("SEQ8") - 1, control.alerts.size());  // the caption "LSC"
        QVERIFY(!text.contains("Nenhum alerta no período."));

        // A period without lots still says what was asked, and that nothing was found.
        const R101PeriodFigures empty =
            R101PeriodFigures::load(session.connection(), double(plant.line), QDate(2026, 1, 1), QDate(2026, 1, 31));
        QVERIFY(empty.days.isEmpty());
        R101PeriodOutput::writePdf(empty, path);
        const QString emptyText = poppler("pdftotext", {"-layout", path, "-"});
        QVERIFY2(emptyText.contains("Nenhum lote abatido nesta linha no período.")
                     && emptyText.contains("01/01/2026 a 31/01/2026") && emptyText.contains("Nenhum alerta no período."),
                 qPrintable(emptyText));
        QCOMPARE(poppler("pdfinfo", {path}).contains(QRegularExpression("Pages:\\s+1\\n")), true);
        R101PeriodWorkbook::write(empty, dir.filePath("vazio.xlsx"));
        const QJsonObject emptySheet = readWorkbook(dir.filePath("vazio.xlsx"));
        QCOMPARE(cellOf(emptySheet, "A8").value("value").toString(), QString("Nenhum lote abatido nesta linha no período."));
        QCOMPARE(emptySheet.value("charts").toArray().size(), 0);
        const QJsonArray emptySheets = readSheets(dir.filePath("vazio.xlsx"));
        QCOMPARE(cellOf(emptySheets.at(1).toObject(), "A8").value("value").toString(),
                 QString("Nenhum dia com carcaças no período."));
        QCOMPARE(cellOf(emptySheets.at(2).toObject(), "A7").value("value").toString(), QString("Nenhum alerta no período."));
    }

    // The period's PDF and workbook name why they could not be written, in the operator's
    // words, and leave nothing behind.
    void outputsThatCannotBeWrittenSayWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("PDF, missing folder") << "pdf" << false;
        QTest::newRow("PDF, read-only folder") << "pdf" << true;
        QTest::newRow("workbook, missing folder") << "xlsx" << false;
        QTest::newRow("workbook, read-only folder") << "xlsx" << true;
    }
    void outputsThatCannotBeWrittenSayWhy()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        HandMadePlant plant;
        const SessionFixture session(plant.fx);
        const R101PeriodFigures period =
            R101PeriodFigures::load(session.connection(), double(plant.line), HandMadePlant::day(0), HandMadePlant::day(4));
        QTemporaryDir dir;
        QString message;
        const auto write = [&](const QString &path) {
            try {
                if (kind == "pdf")
                    R101PeriodOutput::writePdf(period, path);
                else
                    R101PeriodWorkbook::write(period, path);
            } catch (const ModuleError &e) {
                message = e.message();
            }
        };
        QString reason;
        if (readOnly) {
            const ReadOnlyFolder locked(dir.filePath("fechada"));
            locked.run([&] { write(locked.filePath("periodo." + kind)); });
            reason = "não há permissão para gravar na pasta " + locked.path();
            QVERIFY(QDir(locked.path()).isEmpty());
        } else {
            write(dir.filePath("nao/existe/periodo." + kind));
            reason = "a pasta " + dir.filePath("nao/existe") + " não existe";
            QVERIFY(QDir(dir.path()).isEmpty());
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(message.startsWith(kind == "pdf" ? "Não foi possível gravar o arquivo PDF" : "A planilha não pôde ser gravada"),
                 qPrintable(message));
    }
};

QTEST_MAIN(TestR101Period)
#include "tst_r101period.moc"
