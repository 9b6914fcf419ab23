#pragma once
// How the host reaches report R101: the form opened modal or modeless, and the same report
// written to a PDF file or an XLSX workbook without a window.

#include <cstdint>
#include <functional>

namespace R101EntryPoint {

// Creates a report form; modal 0 shows it modeless and returns at once; any other value
// compares the server's clock with the local one first (more than 0.125 day apart: a warning
// and no form), shows the form modally and destroys it before returning.
void open(std::uint8_t modal);

// Runs the report for a line and a "dd/mm/yyyy" date and writes it to a PDF file.
void exportPdf(double idLinhaProducao, const char *date, const char *pdfPath);
// The same report run, written as an XLSX workbook; nothing is left at the path on failure.
void exportXlsx(double idLinhaProducao, const char *date, const char *xlsxPath);

// The clocks the modal check reads, as day numbers; tests replace them (nullptr restores the
// server's clock and the computer's).
void setClocks(std::function<double()> server, std::function<double()> local);

}  // namespace R101EntryPoint
