#pragma once
// How the host reaches R101 over a period: the "&Período" button of the report form, the
// period's report as a PDF file or a workbook without a window, and the alerts of its control
// charts as CSV.

namespace R101PeriodEntryPoint {

// Makes "&Período" of every R101 form open the period window (modal, destroyed when closed).
void installWindow();

// The period's figures for a line and "dd/mm/yyyy" dates (at most a year), written as the
// printed period report (charts and tables) to a PDF file, or as a workbook, by day up to 90
// days and by week beyond, as the window shows them at first. The line must be one the session
// may report on. Nothing is left at the path on failure.
void exportPdf(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *pdfPath);
void exportXlsx(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *xlsxPath);

// The alerts of the control charts of a line (0: every line the session may report on) over a
// period of "dd/mm/yyyy" dates (at most a year), as CSV (R101AlertsCsv) in the file `csvPath`,
// or on the process's standard output when it is null. Returns the number of alert rows written;
// the CSV is complete or not written at all.
int exportAlertsCsv(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *csvPath);

}  // namespace R101PeriodEntryPoint
