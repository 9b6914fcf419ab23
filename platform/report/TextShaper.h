#pragma once
// Shaped texts for drawing: the glyphs of a text in a style's layout font, with their positions,
// as every output draws them. Shaping is the costly part of drawing a page, and a report repeats
// the same texts on every page, so each distinct text is shaped once and kept for the pages that
// follow. Texts are known by their characters, not by their place in the document, since a
// streaming document reuses its page texts' places. The cache is bounded: a long report of
// distinct numbers would otherwise keep every one of them shaped.
//
// Numbers and dates are most of a long report's distinct texts, and shaping each of them costs
// more than writing it. Their characters (digits, separators, signs) form no ligatures, so their
// glyphs are put together from each character's glyph and advance plus the kerning of each pair,
// both shaped once per style: the same glyphs at the same positions as shaping the whole text.

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRawFont>
#include <QString>
#include <vector>

class ReportDocument;

class TextShaper {
public:
    struct ShapedText {
        QList<QGlyphRun> runs; // positions from the top-left corner of the text's line
        double width = 0;      // layout units
    };

    // The document gives the styles' fonts; it must outlive the shaper.
    explicit TextShaper(const ReportDocument &document);
    // The reference stays valid until the next call.
    const ShapedText &shaped(const QString &text, quint16 style);

private:
    // A style's characters and pairs of characters, shaped one by one as they are met.
    struct Composer {
        QRawFont font;
        double ascent = 0;
        QHash<char16_t, QPair<quint32, double>> glyphs; // glyph and advance
        QHash<quint32, double> kerning;                  // by the pair's two characters
    };
    static bool composable(const QString &text);
    void compose(const QString &text, quint16 style, ShapedText &out);
    ShapedText shape(const QString &text, quint16 style) const;

    const ReportDocument &m_document;
    std::vector<Composer> m_composers; // by style
    ShapedText m_composed;
    std::vector<QHash<QString, ShapedText>> m_shaped; // by style
    qsizetype m_count = 0;
};
