#pragma once
// Draws generated pages on any painter: a widget at any zoom, a printer, a PDF file. A page's
// paper is mapped onto `target` (in the painter's current coordinates); text is drawn with the
// fonts it was measured with, scaled by the painter, so every device shows the same layout.
//
// Shaping text is the costly part of drawing a page, and a report repeats the same texts on
// every page, so a ReportPainter shapes each distinct text once and keeps it for the pages it
// draws next. Texts are known by their characters, not by their place in the document, since a
// streaming document reuses its page texts' places. The cache is bounded: a long report of
// distinct numbers would otherwise keep every one of them shaped. Keep one per output job (or
// per document shown); the document must outlive it.

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class ReportDocument;

class ReportPainter {
public:
    explicit ReportPainter(const ReportDocument &document);
    void paintPage(QPainter &painter, int pageIndex, const QRectF &target);

private:
    struct ShapedText {
        QList<QGlyphRun> runs; // positions from the top-left corner of the text's line
        double width = 0;      // layout units
    };
    const ShapedText &shaped(const QString &text, quint16 style);

    const ReportDocument &m_document;
    std::vector<QHash<QString, ShapedText>> m_shaped; // by style
    qsizetype m_shapedCount = 0;
};

// Draws one page without keeping anything for later pages.
void paintReportPage(QPainter &painter, const ReportDocument &document, int pageIndex, const QRectF &target);
