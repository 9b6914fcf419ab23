#include "platform/report/ShapingFont.h"

#include "platform/report/FontFaces.h"

#include <QFontInfo>
#include <QGlyphRun>

#include <hb.h>

#include <climits>
#include <cmath>

namespace {

// Qt lays a longer text out in pieces of this many characters, kerning nothing across them.
constexpr qsizetype kLongestText = 4096;

constexpr quint8 kUnknown = 0;
constexpr quint8 kRefused = 1;
constexpr quint8 kScriptBase = 2;
static_assert(QChar::ScriptCount + kScriptBase <= 255, "a character's kind holds its script in a byte");

constexpr qint32 kBearingNotAsked = INT_MIN;

// The features Qt asks for: kerning, as the font says.
hb_feature_t kerningFeature(bool on)
{
    return {HB_TAG('k', 'e', 'r', 'n'), on ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

// A piece of text as Qt hands it to HarfBuzz: left to right, in its script, in the process's
// language.
hb_segment_properties_t propertiesOf(hb_script_t script)
{
    hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
    properties.direction = HB_DIRECTION_LTR;
    properties.script = script;
    properties.language = hb_language_get_default();
    return properties;
}

// Qt spaces letters and words, stretches, changes case and draws lines along a font's glyphs
// beyond what shaping gives, and leaves a font asked to go unshaped unshaped.
bool shapedAsItIs(const QFont &font)
{
    const double spacing = font.letterSpacing();
    const bool spaced = font.letterSpacingType() == QFont::PercentageSpacing ? spacing != 0 && spacing != 100 : spacing != 0;
    const bool stretched = font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched;
    return !spaced && !stretched && font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase && !font.underline()
        && !font.overline() && !font.strikeOut() && !(font.styleStrategy() & QFont::PreferNoShaping);
}

// Characters Qt lays out in a piece of their own or by rules beyond shaping: marks (Qt may place
// them by the glyphs' outlines), controls, formatting characters, separators of lines and
// paragraphs, the object replacement character, unpaired surrogates and unassigned code points.
bool laidOutApart(char32_t c)
{
    if (c == 0xfffc)
        return true;
    switch (QChar::category(c)) {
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
        return true;
    default:
        return false;
    }
}

// Characters that keep a line left to right at one level, whatever surrounds them: no
// right-to-left letters or digits, no embeddings, overrides or isolates.
bool leftToRight(char32_t c)
{
    switch (QChar::direction(c)) {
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

// White space as Qt's line counts it: no ink of its own, and a line ending in it gets none added.
// A no-break space counts as part of the word it binds.
bool whiteSpace(char32_t c)
{
    return QChar::isSpace(c) && QChar::decompositionTag(c) != QChar::NoBreak;
}

}  // namespace

ShapingFont::ShapingFont(const QFont &layoutFont, FontFaces &faces)
    : m_font(layoutFont),
      m_raw(QRawFont::fromFont(layoutFont)),
      m_metrics(layoutFont),
      m_kerning(layoutFont.kerning())
{
    if (!m_raw.isValid() || !shapedAsItIs(layoutFont))
        return;
    hb_face_t *face = faces.find(m_raw).harfBuzz;
    if (!face)
        return;
    // The scale Qt gives HarfBuzz: the pixel size in 64ths, y growing downwards.
    const double pixels = m_raw.pixelSize();
    const int scale = int(std::lround(pixels * 64));
    m_faceFont = hb_font_create(face);
    hb_font_set_scale(m_faceFont, scale, -scale);
    hb_font_set_ppem(m_faceFont, unsigned(pixels), unsigned(pixels));
    hb_font_set_ptem(m_faceFont, float(QFontInfo(layoutFont).pointSizeF()));
    hb_font_funcs_t *funcs = hb_font_funcs_create();
    hb_font_funcs_set_nominal_glyph_func(funcs, &ShapingFont::nominalGlyph, nullptr, nullptr);
    hb_font_funcs_set_nominal_glyphs_func(funcs, &ShapingFont::nominalGlyphs, nullptr, nullptr);
    hb_font_funcs_set_glyph_h_advances_func(funcs, &ShapingFont::advances, nullptr, nullptr);
    m_hb = hb_font_create_sub_font(m_faceFont);
    hb_font_set_funcs(m_hb, funcs, this, nullptr);
    hb_font_funcs_destroy(funcs);  // the font keeps its own reference
    m_buffer = hb_buffer_create();
    m_ascent = m_raw.ascent();
}

ShapingFont::~ShapingFont()
{
    for (const auto &plan : m_plans)
        hb_shape_plan_destroy(plan.second);
    if (m_buffer)
        hb_buffer_destroy(m_buffer);
    if (m_hb)
        hb_font_destroy(m_hb);
    if (m_faceFont)
        hb_font_destroy(m_faceFont);
}

int ShapingFont::nominalGlyph(hb_font_t *, void *self, quint32 c, quint32 *glyph, void *)
{
    *glyph = static_cast<ShapingFont *>(self)->glyphOf(c);
    return *glyph != 0;
}

unsigned ShapingFont::nominalGlyphs(hb_font_t *, void *self, unsigned count, const quint32 *characters, unsigned characterStride,
                                    quint32 *glyphs, unsigned glyphStride, void *)
{
    auto *font = static_cast<ShapingFont *>(self);
    for (unsigned i = 0; i < count; ++i) {
        *glyphs = font->glyphOf(*characters);
        if (*glyphs == 0)
            return i;
        characters = reinterpret_cast<const quint32 *>(reinterpret_cast<const char *>(characters) + characterStride);
        glyphs = reinterpret_cast<quint32 *>(reinterpret_cast<char *>(glyphs) + glyphStride);
    }
    return count;
}

void ShapingFont::advances(hb_font_t *, void *self, unsigned count, const quint32 *glyphs, unsigned glyphStride, qint32 *out,
                           unsigned outStride, void *)
{
    auto *font = static_cast<ShapingFont *>(self);
    for (unsigned i = 0; i < count; ++i) {
        *out = font->advanceOf(*glyphs);
        glyphs = reinterpret_cast<const quint32 *>(reinterpret_cast<const char *>(glyphs) + glyphStride);
        out = reinterpret_cast<qint32 *>(reinterpret_cast<char *>(out) + outStride);
    }
}

qint32 ShapingFont::advanceOf(quint32 glyph)
{
    if (glyph >= m_advances.size())
        m_advances.resize(size_t(glyph) + 1, -1);
    if (m_advances[glyph] < 0) {
        QPointF advance;
        m_raw.advancesForGlyphIndexes(&glyph, &advance, 1);
        m_advances[glyph] = qint32(std::lround(advance.x() * 64));
    }
    return m_advances[glyph];
}

// The face's own glyph for `c`, 0 when it has none; remembered below 0x10000.
quint32 ShapingFont::glyphOf(char32_t c)
{
    if (c < m_glyphs.size() && m_glyphs[c] >= 0)
        return quint32(m_glyphs[c]);
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(m_faceFont, c, &glyph))
        glyph = 0;
    if (c < 0x10000) {
        if (c >= m_glyphs.size())
            m_glyphs.resize(size_t(c) + 1, -1);
        m_glyphs[c] = qint32(glyph);
    }
    return glyph;
}

// Whether HarfBuzz may shape a text with `c` in it, and in what script: kRefused, or kScriptBase
// plus its script.
quint8 ShapingFont::kindOf(char32_t c)
{
    if (c < 0x10000) {
        if (c < m_kinds.size() && m_kinds[c] != kUnknown)
            return m_kinds[c];
    }
    quint8 kind = kRefused;
    const QChar::Script script = QChar::script(c);
    if (!laidOutApart(c) && leftToRight(c) && script >= QChar::Script_Common && glyphOf(c) != 0)
        kind = quint8(kScriptBase + script);
    if (c < 0x10000) {
        if (c >= m_kinds.size())
            m_kinds.resize(size_t(c) + 1, kUnknown);
        m_kinds[c] = kind;
    }
    return kind;
}

// The right bearing Qt's line gives `glyph` when it ends the text: that of the last character's
// glyph, measured through the character.
bool ShapingFont::bearingOf(char32_t last, quint32 glyph, qint32 &bearing)
{
    if (last >= 0x10000 || glyphOf(last) != glyph)
        return false;
    if (glyph >= m_bearings.size())
        m_bearings.resize(size_t(glyph) + 1, kBearingNotAsked);
    if (m_bearings[glyph] == kBearingNotAsked)
        m_bearings[glyph] = qint32(std::lround(m_metrics.rightBearing(QChar(char16_t(last))) * 64));
    bearing = m_bearings[glyph];
    return true;
}

hb_shape_plan_t *ShapingFont::planFor(quint32 script)
{
    for (const auto &plan : m_plans) {
        if (plan.first == script)
            return plan.second;
    }
    const hb_feature_t kerning = kerningFeature(m_kerning);
    const hb_segment_properties_t properties = propertiesOf(hb_script_t(script));
    hb_shape_plan_t *plan = hb_shape_plan_create_cached(hb_font_get_face(m_hb), &properties, &kerning, 1, nullptr);
    m_plans.emplace_back(script, plan);
    return plan;
}

bool ShapingFont::shape(const QString &text, QGlyphRun &run, double &width)
{
    if (!m_hb || text.isEmpty() || text.size() > kLongestText)
        return false;
    // One piece for Qt: one script (characters common to every script take the text's), left to
    // right, every character from this font.
    QChar::Script script = QChar::Script_Common;
    char32_t scriptCharacter = 0;
    char32_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const quint8 kind = kindOf(c);
        if (kind == kRefused)
            return false;
        const auto own = QChar::Script(kind - kScriptBase);
        if (own != QChar::Script_Common) {
            if (script == QChar::Script_Common) {
                script = own;
                scriptCharacter = c;
            } else if (own != script) {
                return false;
            }
        }
        last = c;
    }

    // As Qt calls HarfBuzz for such a piece (hb_shape, with the plan kept).
    const hb_script_t hbScript =
        script == QChar::Script_Common ? HB_SCRIPT_COMMON : hb_unicode_script(hb_unicode_funcs_get_default(), scriptCharacter);
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_add_utf16(m_buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, int(text.size()));
    const hb_segment_properties_t properties = propertiesOf(hbScript);
    hb_buffer_set_segment_properties(m_buffer, &properties);
    const hb_feature_t kerning = kerningFeature(m_kerning);
    hb_shape_plan_execute(planFor(hbScript), m_hb, m_buffer, &kerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(m_buffer, nullptr);
    if (count == 0)
        return false;

    // Qt's line is as wide as its advances and, unless it ends in white space, the ink of the
    // glyph its last character starts beyond its advance.
    qint32 bearing = 0;
    if (!whiteSpace(last)) {
        unsigned first = count - 1;
        while (first > 0 && infos[first - 1].cluster == infos[count - 1].cluster)
            --first;
        if (!bearingOf(last, infos[first].codepoint, bearing))
            return false;
    }

    // The lists of the last text shaped are written over, unless a copy of it was kept.
    run.setGlyphIndexes({});
    run.setPositions({});
    m_indexes.resize(count);
    m_points.resize(count);
    quint32 *indexes = m_indexes.data();
    QPointF *points = m_points.data();
    qint64 x = 0;
    for (unsigned i = 0; i < count; ++i) {
        indexes[i] = infos[i].codepoint;
        points[i] = QPointF((x + positions[i].x_offset) / 64.0, m_ascent + positions[i].y_offset / 64.0);
        x += positions[i].x_advance;
    }
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_indexes);
    run.setPositions(m_points);
    width = (x + std::max(0, -bearing)) / 64.0;
    return true;
}
