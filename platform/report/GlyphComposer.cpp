#include "platform/report/GlyphComposer.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

// Qt shapes a text in pieces of at most 4,096 characters, kerning nothing across them; a text in
// a report's box is far shorter than this.
constexpr qsizetype kLongestPlainText = 1000;

// Pairs met so far are kept for the texts that follow. A report's texts meet a few thousand;
// texts of many different characters could meet far more, and the table is emptied when full.
constexpr qsizetype kMaxPairs = 1 << 16;

// The character a probe puts beside the characters it shapes, in an item of its own: a common
// one for a common probe, a Latin letter for a Latin one.
QChar contextOf(GlyphComposer::Script script)
{
    return script == GlyphComposer::Script::Latin ? QChar(u'a') : QChar(u' ');
}

// Positions and advances are whole 64ths of a layout unit and add up exactly; this only absorbs
// the rounding of a subtraction.
bool same(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

// Beyond ASCII, which is all plain: letters of the Latin script and characters common to every
// script, but marks (they attach to their base), controls and formatting characters, spaces
// other than the plain and the no-break one, line and paragraph separators, characters of
// right-to-left or embedding direction, the fraction slashes (shapers build fractions around
// them) and the object replacement character (Qt lays out an object there).
bool plainCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (c.isSurrogate() || u == 0x2044 || u == 0x2215 || u == 0xfffc)
        return false;
    if (c.script() != QChar::Script_Latin && c.script() != QChar::Script_Common)
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    case QChar::Separator_Space:
        return u == 0x20 || u == 0xa0;
    default:
        break;
    }
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirON:
    case QChar::DirWS:
        return true;
    default:
        return false;
    }
}

// Qt itself spaces letters and words, changes case and draws lines along a font's glyphs,
// beyond what shaping gives.
bool plainFont(const QFont &font)
{
    const double spacing = font.letterSpacing();
    const bool spaced = font.letterSpacingType() == QFont::PercentageSpacing ? spacing != 0 && spacing != 100 : spacing != 0;
    return !spaced && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase && !font.underline()
        && !font.overline() && !font.strikeOut();
}

struct Probe {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0;  // the line's natural width
    bool ownFont = false;  // every glyph from the style's own font, and drawn as it is
};

// The glyphs Qt shapes for text.mid(from, length) in `font`, and the line's width. The character
// at `context` (or none, -1) is shaped as an item of its own (a format range of its own makes
// one): the characters around it take its script, as common characters take the Latin script in
// a Latin text, and nothing of it reaches them.
Probe shapeProbe(const QFont &font, const QRawFont &own, const QString &text, qsizetype from, qsizetype length, qsizetype context)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    if (context >= 0) {
        QTextLayout::FormatRange item;
        item.start = int(context);
        item.length = 1;
        layout.setFormats({item});
    }
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Probe result;
    if (!line.isValid())
        return result;
    result.ownFont = true;
    for (const QGlyphRun &run : layout.glyphRuns(int(from), int(length))) {
        result.ownFont &= run.rawFont() == own && run.flags() == QGlyphRun::GlyphRunFlags();
        result.glyphs += run.glyphIndexes();
        result.positions += run.positions();
    }
    result.width = line.naturalTextWidth();
    return result;
}

// The glyphs of `characters` in the script of `context`, with the context after them: the width
// of the line up to it is their advances. Glyphs off the font's line do not count as its own.
Probe advancesProbe(const QFont &font, const QRawFont &own, const QString &characters, QChar context, double contextWidth,
                    double ascent)
{
    Probe result = shapeProbe(font, own, characters + context, 0, characters.size(), characters.size());
    result.width -= contextWidth;
    result.ownFont &=
        std::all_of(result.positions.cbegin(), result.positions.cend(), [&](const QPointF &p) { return same(p.y(), ascent); });
    return result;
}

}  // namespace

std::optional<GlyphComposer::Script> GlyphComposer::plainScript(const QString &text)
{
    if (text.isEmpty() || text.size() > kLongestPlainText)
        return std::nullopt;
    bool latin = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f) {
            latin |= (u | 0x20) >= 'a' && (u | 0x20) <= 'z';
            continue;
        }
        if (!plainCharacter(c))
            return std::nullopt;
        latin |= c.script() == QChar::Script_Latin;
    }
    return latin ? Script::Latin : Script::Common;
}

GlyphComposer::GlyphComposer(const QFont &layoutFont, Script script)
    : m_font(layoutFont),
      m_script(script),
      m_raw(QRawFont::fromFont(layoutFont))
{
    if (!m_raw.isValid() || !plainFont(layoutFont))
        return;
    m_rules.emplace(m_raw);
    if (!m_rules->understood())
        return;
    // The context character alone and twice: the line every glyph of the font sits on, the width
    // it adds to a line it ends, and its advance.
    const QString context(contextOf(m_script));
    const Probe alone = shapeProbe(m_font, m_raw, context, 0, 1, -1);
    const Probe twice = shapeProbe(m_font, m_raw, context + context, 0, 2, 1);
    if (!alone.ownFont || alone.glyphs.size() != 1 || !twice.ownFont || twice.glyphs.size() != 2)
        return;
    m_ascent = alone.positions.first().y();
    m_contextWidth = alone.width;
    m_contextAdvance = twice.width - alone.width;
    m_usable = true;
}

const GlyphComposer::Glyph &GlyphComposer::glyphOf(char16_t c)
{
    auto it = m_glyphs.constFind(c);
    if (it != m_glyphs.constEnd())
        return it.value();
    Glyph glyph;
    const Probe single = advancesProbe(m_font, m_raw, QString(QChar(c)), contextOf(m_script), m_contextWidth, m_ascent);
    // The character ending a text, after the context: Qt's width of a line counts the ink of its
    // last glyph that reaches beyond its advance.
    const Probe last = shapeProbe(m_font, m_raw, QString(contextOf(m_script)) + QChar(c), 1, 1, 0);
    if (single.ownFont && single.glyphs.size() == 1 && !m_rules->isContextual(single.glyphs.first()) && last.ownFont
        && last.glyphs == single.glyphs) {
        glyph.index = single.glyphs.first();
        glyph.advance = single.width;
        glyph.offset = single.positions.first().x();
        glyph.ending = last.width - m_contextAdvance;
        glyph.usable = true;
    }
    return m_glyphs.insert(c, glyph).value();
}

const GlyphComposer::Pair &GlyphComposer::pairOf(char16_t a, char16_t b)
{
    const quint32 key = (quint32(a) << 16) | b;
    auto it = m_pairs.constFind(key);
    if (it != m_pairs.constEnd())
        return it.value();
    // Copies: looking the second glyph up may move the first one in the table.
    const Glyph first = glyphOf(a);
    const Glyph second = glyphOf(b);
    Pair pair;
    if (first.usable && second.usable) {
        const QChar characters[2] = {QChar(a), QChar(b)};
        const Probe both = advancesProbe(m_font, m_raw, QString(characters, 2), contextOf(m_script), m_contextWidth, m_ascent);
        if (both.ownFont && both.glyphs.size() == 2 && both.glyphs.at(0) == first.index && both.glyphs.at(1) == second.index
            && same(both.positions.at(0).x(), first.offset)) {
            // Kerning moves the second glyph and all that follows: a pair that moves only its second
            // glyph, or widens it, is not kerning.
            const double kerning = both.positions.at(1).x() - second.offset - first.advance;
            if (same(both.width, first.advance + kerning + second.advance))
                pair = {kerning, true};
        }
    }
    if (m_pairs.size() >= kMaxPairs)
        m_pairs.clear();
    return m_pairs.insert(key, pair).value();
}

bool GlyphComposer::compose(const QString &text, QGlyphRun &run, double &width)
{
    if (!m_usable)
        return false;
    QList<quint32> indexes(text.size());
    QList<QPointF> positions(text.size());
    double x = 0;
    double ending = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i > 0) {
            const Pair &pair = pairOf(text.at(i - 1).unicode(), c);
            if (!pair.usable)
                return false;
            x += pair.kerning;
        }
        const Glyph &glyph = glyphOf(c);
        if (!glyph.usable)
            return false;
        indexes[i] = glyph.index;
        positions[i] = QPointF(x + glyph.offset, m_ascent);
        ending = x + glyph.ending;
        x += glyph.advance;
    }
    run.setRawFont(m_raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    width = ending;
    return true;
}
