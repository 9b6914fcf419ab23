#pragma once
// The one walk over a generated page that every output shares. It goes through the page's
// display list in drawing order, places each instruction in layout units (kLayoutDpi, from the
// paper's top-left corner), shapes each text and decides where and how it prints, and hands the
// result to a canvas: the screen and printer painter (ReportPainter) and the PDF writer
// (ReportPdfWriter) are canvases, so what one shows the other shows too.
//
// A text is aligned in its box. A text wider than its box prints smaller, down to the smallest
// legible size, keeping its baseline. A text still too wide at that size is cut at the box's
// edges, unless it is a figure (a number, a date, a time): a figure never loses a character and
// prints whole beyond its box instead, where its alignment puts it.
//
// Texts are shaped through one TextShaper, kept for the pages walked next: keep one walk per
// output job (or per document shown); the document must outlive it.

#include "platform/report/TextShaper.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QImage;
class ReportDocument;

// Where and how one text prints, in layout units.
struct PlacedText {
    const TextShaper::ShapedText *shape = nullptr;
    QPointF origin;  // the line's top-left corner at the text's own size
    double scale = 1;  // below 1: shrunk to its box, about the baseline
    double baseline = 0;  // from the line's top, at the text's own size
    QRgb color = 0xff000000;
    QRectF box;  // the text's box
    bool clipped = false;  // cut at the box's edges
    // Where the glyphs of the shaped text with position p go: origin + (scale * p.x, baseline +
    // scale * (p.y - baseline)).
    QPointF glyphPosition(const QPointF &p) const
    {
        return origin + QPointF(scale * p.x(), baseline + scale * (p.y() - baseline));
    }
    // The width the text takes as printed.
    double width() const { return shape->width * scale; }
};

// What an output draws; every geometry in layout units.
class ReportPageCanvas {
public:
    virtual ~ReportPageCanvas() = default;
    virtual void text(const PlacedText &text) = 0;
    // fill and pen: alpha 0 for none; penWidth 0: no border.
    virtual void rectangle(const QRectF &rect, QRgb fill, QRgb pen, double penWidth) = 0;
    virtual void line(const QPointF &from, const QPointF &to, QRgb color, double width) = 0;
    virtual void image(const QRectF &rect, quint32 imageIndex, const QImage &image) = 0;
};

class ReportPageWalk {
public:
    explicit ReportPageWalk(const ReportDocument &document);
    void walk(int pageIndex, ReportPageCanvas &canvas);

    // Where a text of `style` prints in `box` (layout units).
    PlacedText place(const QString &text, quint16 style, const QRectF &box);

    // A figure: digits with the signs, separators and spaces numbers, dates and times carry.
    static bool isFigure(const QString &text);

    const ReportDocument &document() const { return m_document; }
    TextShaper &shaper() { return m_shaper; }

private:
    const ReportDocument &m_document;
    TextShaper m_shaper;
};
