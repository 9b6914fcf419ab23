#include "platform/report/ReportPdfWriter.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/TextShaper.h"

#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QRawFont>
#include <QRectF>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

// cairo's image library (pixman) sets up tables for the whole process when it is loaded and never
// frees them. A host that unloads this module would unload it too and leave them behind, once
// per load. Both stay loaded once they are.
[[maybe_unused]] const bool kCairoStaysLoaded = [] {
    for (const char *library : {"libpixman-1.so.0", "libcairo.so.2"})
        dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return true;
}();

// One FreeType library for the process: cairo may keep a face in its caches after a writer is
// gone, and the face needs its library.
FT_Library freeType()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

const cairo_user_data_key_t kFaceKey{};

void releaseFace(void *face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

void setSource(cairo_t *cr, QRgb color)
{
    // An opaque colour as such: a translucent one makes cairo add a graphics state to each use.
    if (qAlpha(color) == 255)
        cairo_set_source_rgb(cr, qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0);
    else
        cairo_set_source_rgba(cr, qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0, qAlpha(color) / 255.0);
}

} // namespace

struct ReportPdfWriter::Private {
    explicit Private(QIODevice &out)
        : device(out)
    {
    }
    ~Private()
    {
        for (cairo_surface_t *image : images)
            cairo_surface_destroy(image);
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
        for (cairo_font_face_t *face : faces)
            cairo_font_face_destroy(face);
    }

    static cairo_status_t write(void *closure, const unsigned char *data, unsigned int length)
    {
        auto *self = static_cast<Private *>(closure);
        if (self->device.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) {
            self->writeFailed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    bool healthy() const { return !writeFailed && cairo_status(cr) == CAIRO_STATUS_SUCCESS; }

    cairo_font_face_t *faceFor(const QRawFont &font);
    cairo_surface_t *imageFor(quint32 index);
    // Texts in one font and colour go out as one run of glyphs: far fewer operations for cairo
    // to track and write than one per text. A frame or line that does not touch the texts
    // waiting in the run is drawn before them (the order of things apart does not show); one
    // that does, an image or a clip sends the run first, so what overlaps keeps its order.
    void drawText(const TextShaper::ShapedText &shape, double x, double top, double height, QRgb color);
    void flushIfOverlapping(double x, double y, double w, double h, double reach);
    void flush();

    QIODevice &device;
    bool writeFailed = false;
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
    const ReportDocument *document = nullptr;
    std::unique_ptr<TextShaper> shaper;
    QHash<QString, cairo_font_face_t *> faces; // by family and style
    QHash<quint32, cairo_surface_t *> images;  // by the document's image index
    cairo_font_face_t *batchFace = nullptr;
    double batchSize = 0;
    QRgb batchColor = 0;
    std::vector<cairo_glyph_t> glyphs; // the run not yet sent
    std::vector<QRectF> glyphBoxes;     // where its texts are, overhangs included
};

cairo_font_face_t *ReportPdfWriter::Private::faceFor(const QRawFont &font)
{
    const QString family = font.familyName();
    const QString style = font.styleName();
    const QString key = family + QChar(0x1f) + style;
    auto it = faces.constFind(key);
    if (it != faces.constEnd())
        return it.value();
    // The file fontconfig gives for the family and style Qt chose (Qt finds its fonts through
    // fontconfig too); its names are checked, since glyph numbers only hold within one file.
    FT_Face face = nullptr;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8 *>(style.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    int index = 0;
    if (match && freeType() && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(freeType(), reinterpret_cast<const char *>(file), index, &face) != 0)
            face = nullptr;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (face && (QString::fromUtf8(face->family_name) != family || QString::fromUtf8(face->style_name) != style)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (!face)
        throw UnsupportedFont{family};
    cairo_font_face_t *cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, releaseFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        throw UnsupportedFont{family};
    }
    faces.insert(key, cairoFace);
    return cairoFace;
}

cairo_surface_t *ReportPdfWriter::Private::imageFor(quint32 index)
{
    auto it = images.constFind(index);
    if (it != images.constEnd())
        return it.value();
    const QImage &source = document->image(index);
    const bool alpha = source.hasAlphaChannel();
    // Both formats are 32-bit words 0xAARRGGBB (premultiplied), the layout cairo expects.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    cairo_surface_t *surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.width(), image.height());
    cairo_surface_flush(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (data) {
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(data + y * stride, image.constScanLine(y), size_t(image.width()) * 4);
    }
    cairo_surface_mark_dirty(surface);
    images.insert(index, surface);
    return surface;
}

void ReportPdfWriter::Private::drawText(const TextShaper::ShapedText &shape, double x, double top, double height, QRgb color)
{
    for (const QGlyphRun &run : shape.runs) {
        const QRawFont font = run.rawFont();
        cairo_font_face_t *face = faceFor(font);
        if (face != batchFace || font.pixelSize() != batchSize || color != batchColor) {
            flush();
            batchFace = face;
            batchSize = font.pixelSize();
            batchColor = color;
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.push_back({indexes.at(i), x + positions.at(i).x(), top + positions.at(i).y()});
        // Glyphs may reach out of their advances and below the line by a fraction of the size.
        const double overhang = font.pixelSize() / 2;
        glyphBoxes.emplace_back(x - overhang, top - overhang, shape.width + 2 * overhang, std::max(height, font.pixelSize()) + 2 * overhang);
    }
}

void ReportPdfWriter::Private::flushIfOverlapping(double x, double y, double w, double h, double reach)
{
    const QRectF area = QRectF(x, y, w, h).normalized().adjusted(-reach, -reach, reach, reach);
    for (const QRectF &box : glyphBoxes) {
        if (box.intersects(area)) {
            flush();
            return;
        }
    }
}

void ReportPdfWriter::Private::flush()
{
    if (glyphs.empty())
        return;
    cairo_set_font_face(cr, batchFace);
    cairo_set_font_size(cr, batchSize);
    setSource(cr, batchColor);
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    glyphs.clear();
    glyphBoxes.clear();
}

ReportPdfWriter::ReportPdfWriter(QIODevice &device, const QSizeF &paperPoints, const QString &title)
    : d(std::make_unique<Private>(device))
{
    d->surface = cairo_pdf_surface_create_for_stream(&Private::write, d.get(), paperPoints.width(), paperPoints.height());
    if (!title.isEmpty())
        cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    d->cr = cairo_create(d->surface);
    // Glyphs go where Qt placed them: no hinting of outlines or advances.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(d->cr, options);
    cairo_font_options_destroy(options);
}

ReportPdfWriter::~ReportPdfWriter() = default;

bool ReportPdfWriter::paintPage(const ReportDocument &document, int pageIndex)
{
    if (!d->healthy())
        return false;
    if (d->document != &document) {
        d->document = &document;
        d->shaper = std::make_unique<TextShaper>(document);
    }
    cairo_t *cr = d->cr;
    cairo_save(cr);
    // From here on one unit is one layout unit (kLayoutDpi), as in ReportPainter.
    cairo_scale(cr, 72.0 / kLayoutDpi, 72.0 / kLayoutDpi);
    constexpr double u = kLayoutUnitsPerMm;
    const ReportDocument::Page &page = document.page(pageIndex);
    for (const ReportDocument::BandInstance &band : page.bands) {
        quint32 text = band.firstText;
        for (const DisplayOp &op : document.layout(band.layout)) {
            const DisplayStyle &style = document.style(op.style);
            const double x = op.x * u, y = (op.y + band.y) * u, w = op.w * u, h = op.h * u;
            switch (op.kind) {
            case PageElement::Text: {
                const TextShaper::ShapedText &shape = d->shaper->shaped(document.string(page.texts.at(text++)), op.style);
                double left = x;
                if (style.alignment & Qt::AlignRight)
                    left = x + w - shape.width;
                else if (style.alignment & Qt::AlignHCenter)
                    left = x + (w - shape.width) / 2;
                // Text wider than its box is cut at the box's edges.
                const bool clip = shape.width > w + 1;
                if (clip) {
                    d->flush();
                    cairo_save(cr);
                    cairo_rectangle(cr, x, y, w, h);
                    cairo_clip(cr);
                }
                d->drawText(shape, left, y, h, style.color);
                if (clip) {
                    d->flush();
                    cairo_restore(cr);
                }
                break;
            }
            case PageElement::Rectangle:
                d->flushIfOverlapping(x, y, w, h, style.penWidthMm * u);
                if (qAlpha(style.fill) != 0) {
                    setSource(cr, style.fill);
                    cairo_rectangle(cr, x, y, w, h);
                    cairo_fill(cr);
                }
                if (style.penWidthMm > 0) {
                    setSource(cr, style.color);
                    cairo_set_line_width(cr, style.penWidthMm * u);
                    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
                    cairo_rectangle(cr, x, y, w, h);
                    cairo_stroke(cr);
                }
                break;
            case PageElement::Line:
                d->flushIfOverlapping(x, y, w, h, style.penWidthMm * u);
                setSource(cr, style.color);
                cairo_set_line_width(cr, style.penWidthMm * u);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + w, y + h);
                cairo_stroke(cr);
                break;
            case PageElement::Image: {
                d->flush();
                cairo_surface_t *image = d->imageFor(op.image);
                const int iw = cairo_image_surface_get_width(image);
                const int ih = cairo_image_surface_get_height(image);
                if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0)
                    break;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, w / iw, h / ih);
                cairo_set_source_surface(cr, image, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                break;
            }
            }
        }
    }
    d->flush();
    cairo_restore(cr);
    cairo_show_page(cr);
    return d->healthy();
}

bool ReportPdfWriter::finish()
{
    if (!d->healthy())
        return false;
    cairo_surface_finish(d->surface);
    return !d->writeFailed && cairo_surface_status(d->surface) == CAIRO_STATUS_SUCCESS;
}
