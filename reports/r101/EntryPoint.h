#pragma once
// How the host reaches report R101: the form opened modal or modeless, and the same report
// written to a PDF file without a window.

#include <cstdint>

namespace R101EntryPoint {

// Creates a report form; modal 0 shows it modeless, any other value runs the clock check and
// shows it modally, destroying it before returning.
void open(std::uint8_t modal);

// Runs the report for a line and a "dd/mm/yyyy" date and writes it to a PDF file.
void exportPdf(double idLinhaProducao, const char *date, const char *pdfPath);

} // namespace R101EntryPoint
