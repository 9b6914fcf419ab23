// The control charts' statistics against hand-computed cases (a centre line of 0, a day of one
// carcass, runs of exactly seven and eight days, days without carcasses skipped, baselines of 19
// and 20 days, a day exactly at the centre line), the period's rows by week and month (a rate
// from sums, never a mean of rates), the alerts' CSV to the byte, and the trend chart's day
// axis, title, rate axis and hover texts. No database, no window.

#include "reports/r101/period/R101AlertsCsv.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/period/R101PeriodChart.h"
#include "reports/r101/period/R101PeriodRows.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

#include <cmath>

namespace {

const QDate kFirst(2026, 12, 1);

// A day with `carcasses` and one figure per column.
R101PeriodDay day(const QDate &date, double carcasses, const QList<double> &figures)
{
    R101PeriodDay d;
    d.date = date;
    d.lots = 1;
    d.carcasses = carcasses;
    d.figures = figures;
    return d;
}

// `count` days from `from` on, all alike.
QList<R101PeriodDay> days(const QDate &from, int count, double carcasses, const QList<double> &figures)
{
    QList<R101PeriodDay> out;
    for (int i = 0; i < count; ++i)
        out << day(from.addDays(i), carcasses, figures);
    return out;
}

// The 20 days before the period, alike.
QList<R101PeriodDay> baseline(double carcasses, const QList<double> &figures, int count = 20)
{
    return days(kFirst.addDays(-count), count, carcasses, figures);
}

// An alert as "<day of the period, from 1>:<column>:<rule>".
QStringList alertsOf(const R101ControlChart &chart)
{
    QStringList out;
    for (const R101Alert &a : chart.alerts)
        out << QStringLiteral("%1:%2:%3").arg(kFirst.daysTo(a.day) + 1).arg(a.column).arg(R101ControlChart::ruleName(a.rule));
    return out;
}

R101PeriodFigures figuresOf(const QDate &first, const QDate &last, const QList<R101PeriodDay> &periodDays, int columns)
{
    R101PeriodFigures f;
    f.line = 1;
    f.lineCaption = QStringLiteral("1 - Abate Bovinos");
    f.first = first;
    f.last = last;
    for (int c = 0; c < columns; ++c)
        f.columns << R101PeriodColumn{QStringLiteral("Coluna %1").arg(c + 1), QStringLiteral("C%1").arg(c), 0, 0};
    f.days = periodDays;
    return f;
}

}  // namespace

Q_DECLARE_METATYPE(QList<R101PeriodDay>)

class TestR101Control : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void handComputedCases_data()
    {
        QTest::addColumn<QList<R101PeriodDay>>("base");
        QTest::addColumn<QList<R101PeriodDay>>("period");
        QTest::addColumn<bool>("priorDays");
        QTest::addColumn<double>("centre");  // of the first column, a proportion
        QTest::addColumn<QStringList>("alerts");

        // p̄ = 0: both limits 0, any downgrade is above the upper one.
        QTest::newRow("centre line 0") << baseline(50, {0}) << QList{day(kFirst, 40, {0}), day(kFirst.addDays(1), 40, {0.5})}
                                       << true << 0.0 << QStringList{"2:0:LSC"};
        // One carcass: LSC = 0.05 + 3·√(0.05·0.95/1) = 0.7038; the whole carcass is above it.
        QTest::newRow("one carcass") << baseline(100, {5}) << QList{day(kFirst, 1, {1}), day(kFirst.addDays(1), 1, {0})} << true
                                     << 0.05 << QStringList{"1:0:LSC"};
        // Above the centre line (0.03 > 0.02), below LSC (0.062): seven days are no run, eight are.
        QTest::newRow("a run of 7") << baseline(100, {2}) << days(kFirst, 7, 100, {3}) + QList{day(kFirst.addDays(7), 100, {1})}
                                    << true << 0.02 << QStringList{};
        QTest::newRow("a run of 8") << baseline(100, {2}) << days(kFirst, 8, 100, {3}) << true << 0.02 << QStringList{"8:0:SEQ8"};
        // A day with lots but no carcass neither breaks the run nor counts in it.
        QTest::newRow("a run over a day without carcasses")
            << baseline(100, {2})
            << days(kFirst, 4, 100, {3}) + QList{day(kFirst.addDays(4), 0, {0})} + days(kFirst.addDays(5), 5, 100, {3}) << true
            << 0.02 << QStringList{"9:0:SEQ8", "10:0:SEQ8"};
        // 19 days with carcasses before the period (and one with lots but none): the period is
        // its own baseline, p̄ = 3 / 300.
        QTest::newRow("a baseline of 19 days") << baseline(100, {10}, 19) + QList{day(kFirst.addDays(-20), 0, {0})}
                                               << days(kFirst, 3, 100, {1}) << false << 0.01 << QStringList{};
        QTest::newRow("a baseline of 20 days")
            << baseline(100, {10}) << days(kFirst, 3, 100, {1}) << true << 0.1 << QStringList{};
        // Every day exactly at p̄ = 1/3: none is above it, so there is no run.
        QTest::newRow("days exactly at the centre line")
            << QList<R101PeriodDay>{} << days(kFirst, 10, 3, {1}) << false << 1.0 / 3 << QStringList{};
        // Eight days above LSC: a row per rule, LSC before SEQ8; the second column's alerts
        // after the first's on the same day.
        QTest::newRow("both rules, two columns")
            << baseline(100, {1, 1}) << days(kFirst, 8, 100, {5, 5}) << true << 0.01
            << QStringList{"1:0:LSC", "1:1:LSC", "2:0:LSC", "2:1:LSC", "3:0:LSC", "3:1:LSC", "4:0:LSC",  "4:1:LSC", "5:0:LSC",
                           "5:1:LSC", "6:0:LSC", "6:1:LSC", "7:0:LSC", "7:1:LSC", "8:0:LSC", "8:0:SEQ8", "8:1:LSC", "8:1:SEQ8"};
    }
    void handComputedCases()
    {
        QFETCH(QList<R101PeriodDay>, base);
        QFETCH(QList<R101PeriodDay>, period);
        QFETCH(bool, priorDays);
        QFETCH(double, centre);
        QFETCH(QStringList, alerts);
        const int columns = int(period.first().figures.size());
        QStringList captions;
        for (int c = 0; c < columns; ++c)
            captions << QStringLiteral("C%1").arg(c);
        const R101ControlChart chart = R101ControlChart::compute(captions, base, period);
        QCOMPARE(chart.base == R101ControlChart::Base::PriorDays, priorDays);
        QCOMPARE(chart.baseText(), priorDays ? QString("Base: 90 dias anteriores") : QString("Base: o próprio período"));
        QCOMPARE(chart.columns.size(), columns);
        QVERIFY2(std::abs(chart.columns.first().centre - centre) < 1e-12,
                 qPrintable(QString::number(chart.columns.first().centre)));
        QCOMPARE(alertsOf(chart), alerts);
        // Every limit as the formula gives it, for the days with carcasses only.
        const R101ControlColumn &c0 = chart.columns.first();
        QCOMPARE(c0.days.size(),
                 std::count_if(period.begin(), period.end(), [](const R101PeriodDay &d) { return d.carcasses > 0; }));
        for (const R101ControlDay &d : c0.days) {
            const double sigma = std::sqrt(centre * (1 - centre) / d.carcasses);
            QVERIFY(std::abs(d.upper - (centre + 3 * sigma)) < 1e-12);
            QVERIFY(std::abs(d.lower - std::max(0.0, centre - 3 * sigma)) < 1e-12);
        }
        QCOMPARE(chart.columnsWithAlerts().isEmpty(), alerts.isEmpty());
    }

    void oneCarcassLimitsByHand()
    {
        const R101ControlChart chart =
            R101ControlChart::compute({"C"}, baseline(100, {5}), {day(kFirst, 1, {1}), day(kFirst.addDays(1), 4, {0})});
        const R101ControlDay &one = chart.columns.first().days.at(0);
        QVERIFY(std::abs(one.upper - 0.703835) < 1e-6);
        QCOMPARE(one.lower, 0.0);
        QCOMPARE(one.rate, 1.0);
        const R101ControlDay &four = chart.columns.first().days.at(1);
        QVERIFY(std::abs(four.upper - (0.05 + 3 * std::sqrt(0.05 * 0.95 / 4))) < 1e-12);
        QCOMPARE(chart.baseDays, 20);
    }

    void weeksAndMonths()
    {
        // Wednesday 2 to Tuesday 15 December 2026: weeks run from Sunday, cut to the period.
        R101PeriodFigures f =
            figuresOf(QDate(2026, 12, 2), QDate(2026, 12, 15),
                      {day(QDate(2026, 12, 2), 10, {1}), day(QDate(2026, 12, 5), 90, {1}), day(QDate(2026, 12, 6), 50, {2}),
                       day(QDate(2026, 12, 12), 50, {0}), day(QDate(2026, 12, 15), 20, {4})},
                      1);
        const QList<R101PeriodRow> weeks = R101PeriodRows::of(f, R101PeriodGrouping::Week);
        QCOMPARE(weeks.size(), 3);
        QCOMPARE(weeks.at(0).first, QDate(2026, 12, 2));
        QCOMPARE(weeks.at(0).last, QDate(2026, 12, 5));
        QCOMPARE(weeks.at(1).first, QDate(2026, 12, 6));
        QCOMPARE(weeks.at(1).last, QDate(2026, 12, 12));
        QCOMPARE(weeks.at(2).first, QDate(2026, 12, 13));
        QCOMPARE(weeks.at(2).last, QDate(2026, 12, 15));
        QCOMPARE(weeks.at(0).dayCount, 2);
        QCOMPARE(weeks.at(1).firstDay, 2);
        // 10% and 1.1% on the first week's days: the week's rate is 2 per 100, not their mean.
        QCOMPARE(weeks.at(0).sums.carcasses, 100.0);
        QCOMPARE(R101PeriodFigures::rate(weeks.at(0).sums.figures.at(0), weeks.at(0).sums.carcasses).value(), 2.0);
        QCOMPARE(R101PeriodRows::label(weeks.at(1), R101PeriodGrouping::Week), QString("06/12/2026"));
        QCOMPARE(R101PeriodRows::longLabel(weeks.at(1), R101PeriodGrouping::Week), QString("semana de 06/12/2026 a 12/12/2026"));
        QCOMPARE(R101PeriodRows::caption(R101PeriodGrouping::Week), QString("Semana de"));

        f = figuresOf(QDate(2026, 11, 20), QDate(2027, 1, 10),
                      {day(QDate(2026, 11, 20), 10, {1}), day(QDate(2026, 11, 30), 10, {1}), day(QDate(2027, 1, 10), 5, {0})}, 1);
        const QList<R101PeriodRow> months = R101PeriodRows::of(f, R101PeriodGrouping::Month);
        QCOMPARE(months.size(), 2);  // December had no lots
        QCOMPARE(months.at(0).first, QDate(2026, 11, 20));
        QCOMPARE(months.at(0).last, QDate(2026, 11, 30));
        QCOMPARE(months.at(0).sums.carcasses, 20.0);
        QCOMPARE(months.at(1).first, QDate(2027, 1, 1));
        QCOMPARE(months.at(1).last, QDate(2027, 1, 10));
        QCOMPARE(R101PeriodRows::label(months.at(1), R101PeriodGrouping::Month), QString("01/2027"));
        QCOMPARE(R101PeriodRows::of(f, R101PeriodGrouping::Day).size(), 3);

        QCOMPARE(R101PeriodRows::defaultFor(QDate(2026, 1, 1), QDate(2026, 3, 31)), R101PeriodGrouping::Day);  // 90 days
        QCOMPARE(R101PeriodRows::defaultFor(QDate(2026, 1, 1), QDate(2026, 4, 1)), R101PeriodGrouping::Week);
    }

    void theAlertsCsv()
    {
        R101AlertsCsv::LineAlerts first{1, {"Vísceras", "Linha \"A\", pesada"}, {}};
        first.alerts << R101Alert{QDate(2026, 12, 15), 0, R101ControlRule::Lsc, 31, 240, 31.0 / 240, 0.012345, 0.0345678}
                     << R101Alert{QDate(2026, 12, 15), 1, R101ControlRule::Seq8, 0.5, 7, 0.5 / 7, 0, 0};
        const R101AlertsCsv::LineAlerts none{2, {"Vísceras"}, {}};
        R101AlertsCsv::LineAlerts third{12, {"Curral"}, {}};
        third.alerts << R101Alert{QDate(2026, 1, 2), 0, R101ControlRule::Seq8, 2, 100, 0.02, 0.01, 0.04};
        const QByteArray text = R101AlertsCsv::text({first, none, third});
        QCOMPARE(text,
                 QByteArray("linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra\n"
                            "1,2026-12-15,Vísceras,31.0,240,12.9167,1.2345,3.4568,LSC\n"
                            "1,2026-12-15,\"Linha \"\"A\"\", pesada\",0.5,7,7.1429,0.0000,0.0000,SEQ8\n"
                            "12,2026-01-02,Curral,2.0,100,2.0000,1.0000,4.0000,SEQ8\n"));
        QCOMPARE(R101AlertsCsv::rowCount({first, none, third}), 3);
        QCOMPARE(R101AlertsCsv::text({none}), QByteArray("linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra\n"));
    }

    void theDayAxis_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<QString>("lastLabel");
        QTest::newRow("a month") << QDate(2026, 11, 16) << QDate(2026, 12, 15) << 0.0 << 29.0 << "16/11"
                                 << "13/12";
        // 17 days, labelled every third day: dates with their year are wider.
        QTest::newRow("across two years") << QDate(2026, 12, 20) << QDate(2027, 1, 5) << 0.0 << 16.0 << "20/12/2026"
                                          << "04/01/2027";
        QTest::newRow("one day") << QDate(2026, 12, 15) << QDate(2026, 12, 15) << -0.5 << 0.5 << "15/12"
                                 << "15/12";
    }
    void theDayAxis()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, firstLabel);
        QFETCH(QString, lastLabel);
        std::unique_ptr<QChart> chart(R101PeriodChart::build(figuresOf(first, last, {day(last, 10, {1})}, 1)));
        auto *axis = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).first());
        QVERIFY(axis);
        // Exactly the period: no room before its first day or after its last.
        QCOMPARE(axis->min(), min);
        QCOMPARE(axis->max(), max);
        QCOMPARE(axis->categoriesLabels().first(), firstLabel);
        QCOMPARE(axis->categoriesLabels().last(), lastLabel);
        QVERIFY(axis->categoriesLabels().size() <= 12);
        // The one day is drawn at its place on the axis, inside it.
        auto *series = qobject_cast<QLineSeries *>(chart->series().first());
        QCOMPARE(series->count(), 1);
        QCOMPARE(series->at(0).x(), double(first.daysTo(last)));
        QVERIFY(series->at(0).x() >= axis->min() && series->at(0).x() <= axis->max());
    }

    void theTrendChart()
    {
        const R101PeriodFigures f =
            figuresOf(kFirst, kFirst.addDays(2), {day(kFirst, 100, {8, 1}), day(kFirst.addDays(2), 50, {1, 2})}, 2);
        std::unique_ptr<QChart> chart(R101PeriodChart::build(f));
        QCOMPARE(chart->title(), QString("Desclassificações por 100 carcaças - 1 - Abate Bovinos, 01/12/2026 a 03/12/2026"));
        auto *rates = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).first());
        QVERIFY(rates->max() >= 8.0);
        // Hiding the series with the highest rate fits the axis to the rest.
        R101PeriodChart::setSeriesVisible(chart.get(), 0, false);
        QCOMPARE(R101PeriodChart::highestShown(chart.get()), 4.0);
        QVERIFY2(rates->max() < 8.0 && rates->max() >= 4.0, qPrintable(QString::number(rates->max())));
        R101PeriodChart::setSeriesVisible(chart.get(), 0, true);
        QVERIFY(rates->max() >= 8.0);

        // A hover names the day, the column, the figure and the rate.
        const QList<R101PeriodRow> rows = R101PeriodRows::of(f, R101PeriodGrouping::Day);
        QCOMPARE(R101PeriodChart::nearestRow(rows, kFirst, 1.8), 1);
        QCOMPARE(R101PeriodChart::pointText(f, R101PeriodGrouping::Day, rows.at(1), 1),
                 QString("03/12/2026 - Coluna 2: 2,0 em 50 carcaça(s) = 4,00 por 100 carcaças"));
        const QList<R101PeriodRow> weeks = R101PeriodRows::of(f, R101PeriodGrouping::Week);
        QCOMPARE(R101PeriodChart::pointText(f, R101PeriodGrouping::Week, weeks.at(0), 0),
                 QString("Semana de 01/12/2026 a 03/12/2026 - Coluna 1: 9,0 em 150 carcaça(s) = 6,00 por 100 carcaças"));

        // A year of days is a line without markers; a month has them.
        QList<R101PeriodDay> year;
        for (int d = 0; d < 300; ++d)
            year << day(kFirst.addDays(d), 10, {1});
        std::unique_ptr<QChart> yearChart(R101PeriodChart::build(figuresOf(kFirst, kFirst.addDays(299), year, 1)));
        QVERIFY(!qobject_cast<QLineSeries *>(yearChart->series().first())->pointsVisible());
        QVERIFY(qobject_cast<QLineSeries *>(chart->series().first())->pointsVisible());
    }
};

QTEST_MAIN(TestR101Control)
#include "tst_r101control.moc"
