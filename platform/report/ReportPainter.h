#pragma once
// Draws generated pages on any painter: a widget at any zoom, a printer, a PDF file. A page's
// paper is mapped onto `target` (in the painter's current coordinates); text is drawn with the
// fonts it was measured with, scaled by the painter, so every device shows the same layout.
//
// A ReportPainter keeps the texts it shaped (TextShaper) for the pages it draws next: keep one
// per output job (or per document shown); the document must outlive it.

#include "platform/report/TextShaper.h"

#include <QRectF>

class QPainter;
class ReportDocument;

class ReportPainter {
public:
    explicit ReportPainter(const ReportDocument &document);
    void paintPage(QPainter &painter, int pageIndex, const QRectF &target);

private:
    const ReportDocument &m_document;
    TextShaper m_shaper;
};

// Draws one page without keeping anything for later pages.
void paintReportPage(QPainter &painter, const ReportDocument &document, int pageIndex, const QRectF &target);
