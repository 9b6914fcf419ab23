#pragma once
// What the period window and the headless exports share: the default period, the file names
// proposed for the outputs, and the outputs themselves (PDF file, printer, workbook).

#include "reports/r101/period/R101PeriodRows.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class R101PeriodFigures;

namespace R101PeriodOutput {

// The days the window shows at first: these many, ending on the report form's date.
constexpr int DefaultDays = 30;
QPair<QDate, QDate> defaultPeriod(const QDate &lastDay);

// Where files are proposed: the folder the user last saved in, else the documents folder.
QString defaultFolder();
// "R101-<line>-<yyyy-mm-dd>-a-<yyyy-mm-dd>.<suffix>" (R101FileNames), in `folder`.
QString proposedPath(const QString &folder, double line, const QDate &first, const QDate &last, const QString &suffix);

// The printed period report (trend chart and table, then the control charts' pages) written to a
// PDF file; `visibleSeries` as the window shows them (all when empty), the table by `grouping`.
// Throws ModuleError when the file cannot be written, and leaves no partial file.
void writePdf(const R101PeriodFigures &figures, const QString &path, const QList<bool> &visibleSeries = {},
              R101PeriodGrouping grouping = R101PeriodGrouping::Day);
// The same report on a printer, after the print dialog (which may print to a file); false
// when the user cancelled.
bool print(const R101PeriodFigures &figures, const QList<bool> &visibleSeries = {},
           R101PeriodGrouping grouping = R101PeriodGrouping::Day);

}  // namespace R101PeriodOutput
