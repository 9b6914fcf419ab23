#pragma once
// Plain texts put together from glyphs shaped once, for one style's font.
//
// Shaping a text costs far more than writing it, and a long report prints tens of thousands of
// distinct ones (ids, names, numbers, dates). A plain text is made of characters that need no
// complex shaping: letters of the Latin script (Portuguese with its accents) and the characters
// every script shares (digits, punctuation, spaces), left to right, with no marks, controls or
// formatting characters. Its glyphs are each character's glyph and advance, shaped once, placed
// with the kerning of each pair, shaped once too: the same glyphs at the same positions as
// shaping the whole text, provided that
//  - every glyph comes from the style's own font (a character that falls back to another font
//    changes the text's font and line; the text is shaped whole),
//  - the font takes no part of the text in a rule beyond a pair (FontContextRules: ligatures,
//    contextual forms; a text with such a glyph is shaped whole),
//  - characters and pairs are shaped in the script the whole text is: a text with a Latin letter
//    is shaped as Latin throughout, one of common characters only (a number, a date) as common,
//    and fonts may kern the two differently.

#include "platform/report/FontContextRules.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <optional>

class GlyphComposer {
public:
    enum class Script : quint8 { Common, Latin };

    // The script a plain text is shaped in; none when the text is not plain.
    static std::optional<Script> plainScript(const QString &text);

    // layoutFont: the style's font at the layout resolution.
    GlyphComposer(const QFont &layoutFont, Script script);

    // The glyphs of a plain text of the composer's script, positioned from the top-left corner of
    // its line, and its width. False, leaving both alone, when a character or pair of it cannot
    // be composed: the text is then to be shaped whole.
    bool compose(const QString &text, QGlyphRun &run, double &width);

private:
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
        double offset = 0;  // from the pen position
        double ending = 0;  // what it adds to the width of a text it ends
        bool usable = false;
    };
    struct Pair {
        double kerning = 0;
        bool usable = false;
    };
    const Glyph &glyphOf(char16_t c);
    const Pair &pairOf(char16_t a, char16_t b);

    QFont m_font;
    Script m_script;
    QRawFont m_raw;  // the style's own font
    std::optional<FontContextRules> m_rules;
    bool m_usable = false;
    double m_ascent = 0;
    double m_contextWidth = 0;  // the context character's width alone
    double m_contextAdvance = 0;  // and its advance
    QHash<char16_t, Glyph> m_glyphs;
    QHash<quint32, Pair> m_pairs;  // by the two characters
};
