#pragma once
// The module's life as the host sees it: start-up at load, the work behind each export, LibExit
// and the final release at unload. Kept apart from the exported symbols so tests drive it
// without loading the library.

#include <cstdint>
#include <functional>

namespace ModuleLifecycle {

// At load: the unit initialisations (the JSON maps), then the start-up block: Global_Library,
// the two lookup dialog objects (no widgets yet), the module-wide short date format.
void startUp();
// At unload: whatever LibExit did not release (windows still open, the JSON maps).
void unload();

void dbSyncXE(const char *settings);
void setEmpresa(double codigoEmpresa);
void openReport(std::uint8_t modal);
void exportPdf(double idLinhaProducao, const char *date, const char *pdfPath);
void exportXlsx(double idLinhaProducao, const char *date, const char *xlsxPath);
void exportPeriodPdf(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *pdfPath);
void exportPeriodXlsx(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *xlsxPath);
int exportAlertsCsv(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *csvPath);
void exportArchive(const char *folder, const char *firstDate, const char *lastDate, double idLinhaProducao, bool workbooks,
                   const std::function<void(const char *message)> &progress);
// A second call is a quiet no-op.
void libExit();

// After LibExit no other entry point may be called.
bool released();
bool started();

}  // namespace ModuleLifecycle
