#pragma once
// Shaped texts for drawing: the glyphs of a text in a style's layout font, with their positions,
// as every output draws them. Shaping is the costly part of drawing a page, and a report repeats
// the same texts on every page, so each distinct text is shaped once and kept for the pages that
// follow. Texts are known by their characters, not by their place in the document, since a
// streaming document reuses its page texts' places. The cache is bounded: a long report of
// distinct numbers would otherwise keep every one of them shaped.
//
// Plain texts (Latin letters, digits, punctuation: GlyphComposer) are most of a long report's
// distinct texts, and shaping each of them costs more than writing it: they are put together
// from each character's glyph and each pair's kerning, shaped once per style, the same glyphs at
// the same positions as shaping the whole text. Any other text, and a plain one the style's font
// cannot vouch for, is shaped whole.

#include "platform/report/GlyphComposer.h"

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class ReportDocument;

class TextShaper {
public:
    struct ShapedText {
        QList<QGlyphRun> runs;  // positions from the top-left corner of the text's line
        double width = 0;  // layout units
    };

    // The document gives the styles' fonts; it must outlive the shaper.
    explicit TextShaper(const ReportDocument &document);
    // The reference stays valid until the next call.
    const ShapedText &shaped(const QString &text, quint16 style);

private:
    GlyphComposer &composerFor(quint16 style, GlyphComposer::Script script);
    ShapedText shape(const QString &text, quint16 style) const;

    const ReportDocument &m_document;
    std::vector<std::unique_ptr<GlyphComposer>> m_composers;  // by style and script
    ShapedText m_composed;
    std::vector<QHash<QString, ShapedText>> m_shaped;  // by style
    qsizetype m_count = 0;
};
