#pragma once
// The trend chart of a period (Qt Charts): the rate per 100 carcasses of each downgrade column,
// one line series per column in the columns' order, over the period's rows (its days with lots,
// or its weeks or months). The window shows it; the printed and PDF period report draw the same
// chart as a picture. Its title names the line and the period of the figures it draws; its day
// axis spans exactly the period (a one-day period has its day in the middle) and its dates carry
// the year when the period spans two years; the rate axis fits the series shown.

#include "reports/r101/period/R101PeriodRows.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

class QCategoryAxis;
class QChart;
class R101PeriodFigures;

namespace R101PeriodChart {

// Markers are drawn on the points of series of at most this many points; a longer series is a
// line only (hovering it still names its points).
constexpr int MarkedPointsUpTo = 62;

// A new chart of the figures (the caller owns it). Clicking a series' legend marker shows or
// hides the series; the marker stays, faded while its series is hidden. Hovering a point shows
// what pointText() says of it.
QChart *build(const R101PeriodFigures &figures, R101PeriodGrouping grouping = R101PeriodGrouping::Day);

// "1 - Abate Bovinos, 16/11/2026 a 15/12/2026": the line and period of the figures.
QString subject(const R101PeriodFigures &figures);
// Day, column, figure and rate of a row of a series: "15/12/2026 - Pesagem: 3,0 em 240
// carcaças = 1,25 por 100 carcaças".
QString pointText(const R101PeriodFigures &figures, R101PeriodGrouping grouping, const R101PeriodRow &row, int column);
// The row of `rows` drawn nearest to x (a day's offset from the period's first day).
int nearestRow(const QList<R101PeriodRow> &rows, const QDate &periodFirst, double x);
// A day's place on the day axis: its offset from the period's first day.
double dayPosition(const QDate &periodFirst, const QDate &day);

// The day axis of a period: from `min` to `max` (offsets from the first day), labelled on the
// days of `labelled` (offsets; thinned to about a dozen), as "dd/MM", "dd/MM/yyyy" when the
// period spans two years, or "MM/yyyy" for months.
QCategoryAxis *dayAxis(const QDate &first, const QDate &last, double min, double max, const QList<int> &labelled,
                       R101PeriodGrouping grouping);

// The series of column `column` shown or hidden, its marker faded accordingly; the rate axis
// fits the series then shown.
void setSeriesVisible(QChart *chart, int column, bool visible);
bool isSeriesVisible(const QChart *chart, int column);
// Which series are shown, one flag per column.
QList<bool> visibleSeries(const QChart *chart);
// The highest point of the series shown; 0 when none shows a point above 0.
double highestShown(const QChart *chart);

// The chart drawn into a picture of `sizeMm` at `dotsPerInch`, with only the `visible` series
// (every series when the list is empty). Needs a QApplication (Qt Charts draws through the
// graphics view).
QImage render(const R101PeriodFigures &figures, const QList<bool> &visible, const QSizeF &sizeMm, int dotsPerInch,
              R101PeriodGrouping grouping = R101PeriodGrouping::Day);
// Any chart drawn into such a picture (the chart is deleted).
QImage renderChart(QChart *chart, const QSizeF &sizeMm, int dotsPerInch);

}  // namespace R101PeriodChart
