#pragma once
// How the host reaches R101 over a period without a window: the period's report as a PDF file
// or a workbook, and the archive of every day's report of the chosen lines.

#include <functional>

namespace R101PeriodEntryPoint {

// The period's figures for a line and "dd/mm/yyyy" dates (at most a year), written as the
// printed period report (chart and table) to a PDF file, or as a workbook. The line must be one
// the session may report on. Nothing is left at the path on failure.
void exportPdf(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *pdfPath);
void exportXlsx(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *xlsxPath);

// Every day's report from the first to the last "dd/mm/yyyy" date for one line (idLinhaProducao
// > 0) or for every line the session may see (0), into `folder` (see R101Archive). Each
// message goes to `progress` as it happens. When some days failed, the manifest is written all
// the same and a ModuleError then says how many.
void archive(const char *folder, const char *firstDate, const char *lastDate, double idLinhaProducao, bool workbooks,
             const std::function<void(const char *message)> &progress);

}  // namespace R101PeriodEntryPoint
