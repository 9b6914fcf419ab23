#pragma once
// Report R101 over a period as an XLSX workbook, printed on A4 landscape, one page wide:
//
// - sheet "Período": the title block, the table (real dates, counts as numbers, each rate a
//   formula over its row's figure and carcasses, the period's totals as formulas) and a line chart
//   of the rates that the spreadsheet program draws itself, from the table's cells. Grouped by
//   week or month, each week's or month's row sums its days with SUBTOTAL (its rate from those
//   sums), the days kept under it as an outline group, collapsed, so the chart draws the weeks
//   or months and the days are one click away;
// - sheet "Controle": the control charts, per day of the period with carcasses and per column,
//   its figure and rate (references to "Período") and LC, LSC and LIC as formulas over the period
//   sheet's cells and the baseline's sums, with a native chart of the first column with alerts;
// - sheet "Alertas": every rule broken, as the period window lists them.

#include "reports/r101/period/R101PeriodRows.h"

#include <QString>

class R101PeriodFigures;

namespace R101PeriodWorkbook {

// Sheet rows (0-based) of the period's table: its two caption rows and its first row.
constexpr int CaptionRow = 5;
constexpr int FirstDayRow = 7;
// Columns: Dia, Lotes, Recebidos, Carcaças, then quantity and rate per downgrade column.
constexpr int FixedColumns = 4;
// Sheet "Controle": its caption rows, the baseline's row, its first day. Columns: Dia,
// Carcaças, then Qtde, Taxa, LC, LSC and LIC per downgrade column.
constexpr int ControlCaptionRow = 5;
constexpr int ControlBaseRow = 7;
constexpr int ControlFirstDayRow = 8;
constexpr int ControlFixedColumns = 2;
constexpr int ControlColumnsPerFigure = 5;

// Writes the workbook under a temporary name beside `path` and renames it at the end; throws
// ModuleError with a readable sentence when it cannot, leaving nothing behind (an existing file
// at `path` stays as it was).
void write(const R101PeriodFigures &figures, const QString &path, R101PeriodGrouping grouping = R101PeriodGrouping::Day);

}  // namespace R101PeriodWorkbook
