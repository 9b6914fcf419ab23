#pragma once
// Report R101 over a period as an XLSX workbook: sheet "Período" with the title block, the
// table (real dates, counts as numbers, each rate a formula over its row's figure and carcasses,
// the period's totals as SUM formulas) and a line chart of the rates that the spreadsheet program
// draws itself, from the table's cells. Printed on A4 landscape, one page wide.

#include <QString>

class R101PeriodFigures;

namespace R101PeriodWorkbook {

// Sheet rows (0-based) of the table: its two caption rows and its first day.
constexpr int CaptionRow = 5;
constexpr int FirstDayRow = 7;
// Columns: Dia, Lotes, Recebidos, Carcaças, then quantity and rate per downgrade column.
constexpr int FixedColumns = 4;

// Writes the workbook under a temporary name beside `path` and renames it at the end; throws
// ModuleError with a readable sentence when it cannot, leaving nothing behind (an existing file
// at `path` stays as it was).
void write(const R101PeriodFigures &figures, const QString &path);

}  // namespace R101PeriodWorkbook
