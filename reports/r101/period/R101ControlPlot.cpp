#include "reports/r101/period/R101ControlPlot.h"

#include "platform/data/DataSet.h"
#include "reports/r101/period/R101PeriodChart.h"
#include "reports/r101/period/R101PeriodFigures.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QString rateText(double proportion)
{
    return Field::formatValue(R101ControlChart::per100(proportion), DataType::Double, QStringLiteral("#,0.00;-#,0.00"));
}

QLineSeries *line(const QString &name, const QColor &colour, Qt::PenStyle style, double width = 1.5)
{
    auto *series = new QLineSeries;
    series->setName(name);
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setStyle(style);
    series->setPen(pen);
    return series;
}

QScatterSeries *points(const QString &name, const QColor &colour, double size)
{
    auto *series = new QScatterSeries;
    series->setName(name);
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(size);
    series->setColor(colour);
    series->setBorderColor(colour.darker(130));
    return series;
}

// A limit as a step per day: level over the day's own stretch of the axis, kept over the days
// without carcasses until the next day with them.
void addStep(QLineSeries *series, double x, double level)
{
    if (series->count() > 0)
        series->append(x - 0.5, series->at(series->count() - 1).y());
    series->append(x - 0.5, level);
    series->append(x + 0.5, level);
}

}  // namespace

namespace R101ControlPlot {

QColor breachColour()
{
    return QColor(0xc0, 0x00, 0x00);
}

QColor runColour()
{
    return QColor(0xe4, 0x6c, 0x0a);
}

QString pointText(const R101ControlColumn &column, const R101ControlDay &day)
{
    QStringList rules;
    if (day.aboveUpper)
        rules << R101ControlChart::ruleName(R101ControlRule::Lsc);
    if (day.inRun)
        rules << R101ControlChart::ruleName(R101ControlRule::Seq8);
    return QStringLiteral("%1 - %2: %3 em %4 carcaça(s) = %5 por 100; LC %6, LSC %7, LIC %8%9")
        .arg(day.day.toString(QStringLiteral("dd/MM/yyyy")), column.caption,
             Field::formatValue(day.figure, DataType::Double, QStringLiteral("#,0.0;-#,0.0")),
             Field::formatValue(day.carcasses, DataType::Double, QStringLiteral("#,0;-#,0")), rateText(day.rate),
             rateText(column.centre), rateText(day.upper), rateText(day.lower),
             rules.isEmpty() ? QString() : QStringLiteral(" - ") + rules.join(QStringLiteral(", ")));
}

QChart *build(const R101PeriodFigures &figures, const R101ControlChart &control, int column, const QDate &marked)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    const R101ControlColumn *col = column >= 0 && column < control.columns.size() ? &control.columns.at(column) : nullptr;
    chart->setTitle(QStringLiteral("Carta de controle - %1 - %2 - %3")
                        .arg(col ? col->caption : QString(), R101PeriodChart::subject(figures), control.baseText()));

    // Each day owns its stretch of the axis, from half a day before it to half a day after.
    const double length = double(figures.first.daysTo(figures.last));
    QList<int> labelled;
    for (int d = 0; d <= int(length); ++d)
        labelled << d;
    QCategoryAxis *days =
        R101PeriodChart::dayAxis(figures.first, figures.last, -0.5, length + 0.5, labelled, R101PeriodGrouping::Day);
    auto *rates = new QValueAxis;
    rates->setTitleText(QStringLiteral("por 100 carcaças"));
    rates->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(rates, Qt::AlignLeft);

    QLineSeries *trace = line(QStringLiteral("Taxa"), QColor(0x1f, 0x77, 0xb4), Qt::SolidLine, 1.0);
    QLineSeries *centre = line(QStringLiteral("LC"), QColor(0x2c, 0xa0, 0x2c), Qt::SolidLine, 2.0);
    QLineSeries *upper = line(QStringLiteral("LSC"), breachColour(), Qt::DashLine);
    QLineSeries *lower = line(QStringLiteral("LIC"), breachColour(), Qt::DotLine);
    QScatterSeries *inControl = points(QStringLiteral("Taxa do dia"), QColor(0x1f, 0x77, 0xb4), 7);
    QScatterSeries *breach = points(QStringLiteral("Acima do LSC"), breachColour(), 11);
    QScatterSeries *run = points(QStringLiteral("SEQ8: 8 dias acima do LC"), runColour(), 10);
    QScatterSeries *chosen = points(QStringLiteral("Alerta escolhido"), Qt::transparent, 20);
    chosen->setBorderColor(Qt::black);
    QPen ring(Qt::black);
    ring.setWidthF(2.0);
    chosen->setPen(ring);

    double highest = 0;
    if (col) {
        centre->append(-0.5, R101ControlChart::per100(col->centre));
        centre->append(length + 0.5, R101ControlChart::per100(col->centre));
        highest = R101ControlChart::per100(col->centre);
        for (const R101ControlDay &d : col->days) {
            const double x = R101PeriodChart::dayPosition(figures.first, d.day);
            const double rate = R101ControlChart::per100(d.rate);
            trace->append(x, rate);
            addStep(upper, x, R101ControlChart::per100(d.upper));
            addStep(lower, x, R101ControlChart::per100(d.lower));
            (d.aboveUpper ? breach : d.inRun ? run : inControl)->append(x, rate);
            if (d.day == marked)
                chosen->append(x, rate);
            highest = std::max({highest, rate, R101ControlChart::per100(d.upper)});
        }
    }
    for (QXYSeries *series : std::initializer_list<QXYSeries *>{trace, centre, upper, lower, inControl, breach, run, chosen}) {
        chart->addSeries(series);
        series->attachAxis(days);
        series->attachAxis(rates);
    }
    // The trace and the chosen ring explain themselves; the legend names the rest.
    for (QXYSeries *unnamed : {static_cast<QXYSeries *>(trace), static_cast<QXYSeries *>(chosen)})
        for (QLegendMarker *marker : chart->legend()->markers(unnamed))
            marker->setVisible(false);
    rates->setRange(0, highest > 0 ? highest * 1.1 : 1.0);
    rates->applyNiceNumbers();

    if (col) {
        const R101ControlColumn copy = *col;
        const QDate first = figures.first;
        for (QScatterSeries *series : {inControl, breach, run}) {
            QObject::connect(series, &QScatterSeries::hovered, chart, [copy, first](const QPointF &point, bool state) {
                const auto day = std::min_element(copy.days.begin(), copy.days.end(), [&](const auto &a, const auto &b) {
                    return std::abs(R101PeriodChart::dayPosition(first, a.day) - point.x())
                        < std::abs(R101PeriodChart::dayPosition(first, b.day) - point.x());
                });
                if (state && day != copy.days.end())
                    QToolTip::showText(QCursor::pos(), pointText(copy, *day));
                else
                    QToolTip::hideText();
            });
        }
    }
    return chart;
}

QImage render(const R101PeriodFigures &figures, const R101ControlChart &control, int column, const QSizeF &sizeMm,
              int dotsPerInch)
{
    return R101PeriodChart::renderChart(build(figures, control, column), sizeMm, dotsPerInch);
}

}  // namespace R101ControlPlot
