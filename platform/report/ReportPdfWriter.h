#pragma once
// Writes report pages to a PDF file through cairo's PDF surface, one page at a time.
//
// Qt's PDF engine places every glyph with an operator of its own and measures each text again
// as it draws it, which makes a dense report slow to write and large. cairo writes a text as one
// array of glyphs with only the adjustments its positions need, and embeds subsets of the fonts
// as Qt does. The page looks as ReportPainter draws it: the same shaped glyphs (TextShaper) at
// the same places, from the same font files (the shaper's FontFaces), so the text stays real
// text (selectable and searchable).
//
// A font whose file cannot be handed to cairo as the one the glyphs come from throws
// UnsupportedFont; the caller then writes the file with Qt's engine instead.

#include <QSizeF>
#include <QString>
#include <memory>

class QIODevice;
class ReportDocument;

class ReportPdfWriter {
public:
    struct UnsupportedFont {
        QString family;
    };

    // Pages of paperPoints (the paper's size in whole points, as Qt's printer and PDF writer give
    // it) go to `device` (open for writing), which must outlive the writer.
    ReportPdfWriter(QIODevice &device, const QSizeF &paperPoints, const QString &title, const QString &creator = {});
    ~ReportPdfWriter();
    ReportPdfWriter(const ReportPdfWriter &) = delete;
    ReportPdfWriter &operator=(const ReportPdfWriter &) = delete;

    // Adds a page; the document must stay the same for a writer's pages. False when writing
    // failed.
    bool paintPage(const ReportDocument &document, int pageIndex);
    // Completes the file; false when writing failed.
    bool finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
