#pragma once
// One font at the layout size, shaped by HarfBuzz from its file's face and placed as Qt's text
// layout places it.
//
// Qt shapes with the same HarfBuzz. A text Qt lays out in one piece (one script, left to right,
// every character from the font's own file) is one HarfBuzz call there, and here it is the same
// call: the same tables, the same scale (the pixel size in 64ths), the same features, and the
// advances Qt's font engine gives each glyph (its hinting decides them). The glyphs then sit on
// the font's ascent, and the text is as wide as Qt's line of it: its advances, and the ink of its
// last glyph beyond them. Shaping a short text this way costs a fraction of Qt's layout of it.
//
// Qt's text layout is left with what it lays out in pieces or measures by rules of its own (the
// caller lays those out with it):
//  - a character the font lacks: Qt takes it from another font;
//  - a text of two scripts, or with right-to-left writing, combining marks, controls, formatting
//    characters, line or paragraph separators or an object;
//  - a text ending in a glyph other than its last character's own (a ligature), whose ink Qt
//    measures by the glyph's metrics alone;
//  - a font Qt spaces, stretches, changes the case of or draws lines along, or one asked to go
//    unshaped, and a font whose file has no face (FontFaces).

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <vector>

class FontFaces;
class QGlyphRun;
struct hb_buffer_t;
struct hb_font_t;
struct hb_shape_plan_t;

class ShapingFont {
public:
    // layoutFont: a style's font at the layout resolution; its file's face comes from `faces`.
    ShapingFont(const QFont &layoutFont, FontFaces &faces);
    ~ShapingFont();
    ShapingFont(const ShapingFont &) = delete;
    ShapingFont &operator=(const ShapingFont &) = delete;

    const QFont &font() const { return m_font; }

    // The glyphs of `text`, positioned from the top-left corner of its line, and its width, in
    // layout units. False, leaving both alone, when the text is Qt's to lay out (above).
    bool shape(const QString &text, QGlyphRun &run, double &width);

private:
    // HarfBuzz asks these of the font: each character's glyph (the face's), each glyph's advance
    // (Qt's); every other metric comes from the face.
    static int nominalGlyph(hb_font_t *, void *self, quint32 c, quint32 *glyph, void *);
    static unsigned nominalGlyphs(hb_font_t *, void *self, unsigned count, const quint32 *characters, unsigned characterStride,
                                  quint32 *glyphs, unsigned glyphStride, void *);
    static void advances(hb_font_t *, void *self, unsigned count, const quint32 *glyphs, unsigned glyphStride, qint32 *out,
                         unsigned outStride, void *);

    quint32 glyphOf(char32_t c);
    quint8 kindOf(char32_t c);
    qint32 advanceOf(quint32 glyph);
    bool bearingOf(char32_t last, quint32 glyph, qint32 &bearing);
    hb_shape_plan_t *planFor(quint32 script);

    QFont m_font;
    QRawFont m_raw;
    QFontMetricsF m_metrics;
    hb_font_t *m_faceFont = nullptr;  // the face's own metrics and character map
    hb_font_t *m_hb = nullptr;  // the same with Qt's advances; null: nothing is shaped
    hb_buffer_t *m_buffer = nullptr;
    QList<quint32> m_indexes;  // the glyphs of the last text shaped
    QList<QPointF> m_points;
    bool m_kerning = true;
    double m_ascent = 0;
    std::vector<std::pair<quint32, hb_shape_plan_t *>> m_plans;  // by HarfBuzz's script
    std::vector<qint32> m_glyphs;  // by character below 0x10000, 0 for none; -1 not yet asked
    std::vector<quint8> m_kinds;  // by character below 0x10000: 0 unknown, 1 refused, else 2 + its script
    std::vector<qint32> m_advances;  // by glyph, in 64ths of a layout unit; -1 not yet asked
    std::vector<qint32> m_bearings;  // by glyph, the right bearing in 64ths; kUnknown not yet asked
};
