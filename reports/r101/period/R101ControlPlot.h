#pragma once
// The control chart of one downgrade column (Qt Charts), as the window shows it and the period
// PDF prints it: the column's rate per 100 carcasses on each day of the period with carcasses as
// points, its centre line LC, and LSC and LIC as lines stepped per day (they move with the
// day's carcasses); points above LSC in red, points of an eight-day run above LC in orange.
// The title names the column, the line, the period and the baseline.

#include "reports/r101/period/R101ControlChart.h"

#include <QDate>
#include <QImage>
#include <QSizeF>
#include <QString>

class QChart;
class R101PeriodFigures;

namespace R101ControlPlot {

// A new chart of `column` (the caller owns it); `marked`, when valid, is ringed (an alert the
// operator chose). Hovering a point shows what pointText() says of it.
QChart *build(const R101PeriodFigures &figures, const R101ControlChart &control, int column, const QDate &marked = {});

// A day of the column: "15/12/2026 - Vísceras: 31,0 em 240 carcaça(s) = 12,92 por 100;
// LC 1,23, LSC 3,46, LIC 0,00 - LSC".
QString pointText(const R101ControlColumn &column, const R101ControlDay &day);

// The chart of `column` drawn into a picture of `sizeMm` at `dotsPerInch`.
QImage render(const R101PeriodFigures &figures, const R101ControlChart &control, int column, const QSizeF &sizeMm,
              int dotsPerInch);

// The colours of the rules, also used by the tables that list the alerts.
QColor breachColour();
QColor runColour();

}  // namespace R101ControlPlot
