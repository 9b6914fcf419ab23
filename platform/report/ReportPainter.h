#pragma once
// Draws generated pages on any painter: a widget at any zoom, a printer, a PDF file. A page's
// paper is mapped onto `target` (in the painter's current coordinates); text is drawn with the
// fonts it was measured with, scaled by the painter, so every device shows the same layout.
// What goes where is the page walk's (ReportPageWalk); this is its canvas on a QPainter.
//
// A ReportPainter keeps the texts it shaped for the pages it draws next: keep one per output job
// (or per document shown); the document must outlive it.

#include "platform/report/ReportPageWalk.h"

#include <QRectF>

class QPainter;
class ReportDocument;

class ReportPainter {
public:
    explicit ReportPainter(const ReportDocument &document);
    void paintPage(QPainter &painter, int pageIndex, const QRectF &target);

private:
    ReportPageWalk m_walk;
};

// Draws one page without keeping anything for later pages.
void paintReportPage(QPainter &painter, const ReportDocument &document, int pageIndex, const QRectF &target);
