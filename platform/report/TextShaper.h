#pragma once
// Shaped texts for drawing: the glyphs of a text in a style's layout font, with their positions,
// as every output draws them. A report repeats the same texts on every page, so a text met again
// is shaped once and kept for the pages that follow. Texts are known by their characters, not by
// their place in the document, since a streaming document reuses its page texts' places. Most of
// a long report's distinct texts (numbers, ids, names) are met once, and keeping each would cost
// more than shaping it: a text is kept from its second sight on, in a cache that is bounded too.
//
// HarfBuzz shapes the texts, from the font file's FreeType face (ShapingFont), with the glyphs
// and positions Qt's text layout gives; what Qt lays out by rules beyond one call of HarfBuzz (a
// character the font lacks above all) is laid out by Qt's text layout. The faces are the ones
// the PDF writer embeds.

#include "platform/report/FontFaces.h"

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class ReportDocument;
class ShapingFont;

class TextShaper {
public:
    struct ShapedText {
        QList<QGlyphRun> runs;  // positions from the top-left corner of the text's line
        double width = 0;  // layout units
    };

    // The document gives the styles' fonts; it must outlive the shaper.
    explicit TextShaper(const ReportDocument &document);
    ~TextShaper();
    TextShaper(const TextShaper &) = delete;
    TextShaper &operator=(const TextShaper &) = delete;

    // The reference stays valid until the next call.
    const ShapedText &shaped(const QString &text, quint16 style);

    // The font files the shaped glyphs come from.
    FontFaces &faces() { return m_faces; }

private:
    struct Font {
        std::unique_ptr<ShapingFont> shaping;
        QHash<QString, ShapedText> texts;
    };
    Font &fontOf(quint16 style);

    const ReportDocument &m_document;
    FontFaces m_faces;  // before the fonts, which shape from its faces
    std::vector<std::unique_ptr<Font>> m_fonts;  // styles of one layout font share one
    std::vector<Font *> m_fontOfStyle;
    qsizetype m_count = 0;
    std::vector<quint32> m_seen;  // hashes of the texts met, by a few bits of the hash
    ShapedText m_once;  // the last text met once
};
