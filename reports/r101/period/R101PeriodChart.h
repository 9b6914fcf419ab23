#pragma once
// The trend chart of a period (Qt Charts): the rate per 100 carcasses of each downgrade column,
// one line series per column in the columns' order, over the days with lots. The window shows
// it; the printed and PDF period report draw the same chart as a picture.

#include <QImage>
#include <QList>
#include <QSizeF>

class QChart;
class R101PeriodFigures;

namespace R101PeriodChart {

// A new chart of the figures (the caller owns it). Clicking a series' legend marker shows or
// hides the series; the marker stays, faded while its series is hidden.
QChart *build(const R101PeriodFigures &figures);

// The series of column `column` shown or hidden, its marker faded accordingly.
void setSeriesVisible(QChart *chart, int column, bool visible);
bool isSeriesVisible(const QChart *chart, int column);
// Which series are shown, one flag per column.
QList<bool> visibleSeries(const QChart *chart);

// The chart drawn into a picture of `sizeMm` at `dotsPerInch`, with only the `visible` series
// (every series when the list is empty). Needs a QApplication (Qt Charts draws through the
// graphics view).
QImage render(const R101PeriodFigures &figures, const QList<bool> &visible, const QSizeF &sizeMm, int dotsPerInch);

}  // namespace R101PeriodChart
