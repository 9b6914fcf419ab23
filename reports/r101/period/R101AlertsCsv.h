#pragma once
// The alerts of the control charts as CSV, for a nightly job to read or mail:
//
//   linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra
//   1,2026-12-15,Vísceras,31.0,240,12.9167,1.2345,3.4567,LSC
//
// one row per line, day, column and rule broken, ordered by line, day, the columns' order in the
// period view and rule (LSC before SEQ8). `dia` is yyyy-mm-dd, `coluna` the period view's
// caption (quoted as CSV quotes a text when it holds a comma, a quotation mark or a line break),
// `qtde` the figure with one decimal, `carcacas` a whole number, `taxa`, `lc` and `lsc` per 100
// carcasses with four decimals, always with a point as the decimal separator. UTF-8, lines
// ended by LF.

#include "reports/r101/period/R101ControlChart.h"

#include <QByteArray>
#include <QList>

namespace R101AlertsCsv {

struct LineAlerts {
    double line = 0;
    QStringList captions;  // the line's downgrade columns, in the period view's order
    QList<R101Alert> alerts;  // in R101ControlChart's order
};

extern const char *const Header;

// The header and one row per alert, the lines in the order given.
QByteArray text(const QList<LineAlerts> &lines);
// The number of rows text() writes below its header.
int rowCount(const QList<LineAlerts> &lines);

}  // namespace R101AlertsCsv
