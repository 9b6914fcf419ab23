#include "platform/report/ReportPdfWriter.h"

#include "platform/report/FontFaces.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageWalk.h"
#include "platform/report/TextMetrics.h"

#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QRawFont>
#include <QRectF>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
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

const cairo_user_data_key_t kFaceKey{};

void setSource(cairo_t *cr, QRgb color)
{
    // An opaque colour as such: a translucent one makes cairo add a graphics state to each use.
    if (qAlpha(color) == 255)
        cairo_set_source_rgb(cr, qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0);
    else
        cairo_set_source_rgba(cr, qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0, qAlpha(color) / 255.0);
}

}  // namespace

// The page walk's canvas on a cairo context whose unit is the layout unit.
struct ReportPdfWriter::Private : ReportPageCanvas {
    explicit Private(QIODevice &out) : device(out) {}
    ~Private() override
    {
        for (cairo_surface_t *image : std::as_const(images))
            cairo_surface_destroy(image);
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
        for (cairo_font_face_t *face : std::as_const(faces))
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

    void text(const PlacedText &text) override;
    void rectangle(const QRectF &rect, QRgb fill, QRgb pen, double penWidth) override;
    void line(const QPointF &from, const QPointF &to, QRgb color, double width) override;
    void image(const QRectF &rect, quint32 imageIndex, const QImage &image) override;

    cairo_font_face_t *faceFor(const QRawFont &font);
    cairo_surface_t *imageFor(quint32 index, const QImage &source);
    // Texts in one font, size and colour go out as one run of glyphs: far fewer operations for
    // cairo to track and write than one per text. A frame or line that does not touch the texts
    // waiting in the run is drawn before them (the order of things apart does not show); one
    // that does, or an image, sends the run first, so what overlaps keeps its order. A text cut
    // at its box goes out on its own, inside the box, before the run as well unless the run
    // reaches the box in another colour.
    void drawText(const PlacedText &text);
    void drawCut(const PlacedText &text);
    static void appendGlyphs(const PlacedText &text, const QGlyphRun &run, std::vector<cairo_glyph_t> &to);
    void flushIfOverlapping(const QRectF &area, double reach);
    void flush();

    QIODevice &device;
    bool writeFailed = false;
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
    const ReportDocument *document = nullptr;
    std::unique_ptr<ReportPageWalk> walk;
    QHash<QString, cairo_font_face_t *> faces;  // by family and style
    QRawFont lastFont;  // and the face of the last font asked for
    cairo_font_face_t *lastFace = nullptr;
    QHash<quint32, cairo_surface_t *> images;  // by the document's image index
    cairo_font_face_t *batchFace = nullptr;
    double batchSize = 0;
    QRgb batchColor = 0;
    std::vector<cairo_glyph_t> glyphs;  // the run not yet sent
    std::vector<cairo_glyph_t> cut;  // the glyphs of a text cut at its box
    std::vector<QRectF> glyphBoxes;  // where its texts are, overhangs included
};

cairo_font_face_t *ReportPdfWriter::Private::faceFor(const QRawFont &font)
{
    // Consecutive texts are mostly in one font.
    if (lastFace && font == lastFont)
        return lastFace;
    const QString family = font.familyName();
    const QString key = family + QChar(0x1f) + font.styleName();
    auto it = faces.constFind(key);
    if (it == faces.constEnd()) {
        // The file the shaper shaped from: its glyph numbers are the ones to write.
        FontFaces &files = walk->shaper().faces();
        FT_Face face = files.find(font).freeType;
        if (!face)
            throw UnsupportedFont{family};
        // cairo may keep the face in its caches after the shaper is gone.
        void *held = files.hold(face);
        cairo_font_face_t *cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, held, &FontFaces::release) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(cairoFace);
            FontFaces::release(held);
            throw UnsupportedFont{family};
        }
        it = faces.insert(key, cairoFace);
    }
    lastFont = font;
    lastFace = it.value();
    return lastFace;
}

cairo_surface_t *ReportPdfWriter::Private::imageFor(quint32 index, const QImage &source)
{
    auto it = images.constFind(index);
    if (it != images.constEnd())
        return it.value();
    const bool alpha = source.hasAlphaChannel();
    // Both formats are 32-bit words 0xAARRGGBB (premultiplied), the layout cairo expects.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    cairo_surface_t *surface =
        cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.width(), image.height());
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

void ReportPdfWriter::Private::drawText(const PlacedText &text)
{
    for (const QGlyphRun &run : text.shape->runs) {
        const QRawFont font = run.rawFont();
        cairo_font_face_t *face = faceFor(font);
        const double size = font.pixelSize() * text.scale;
        if (face != batchFace || size != batchSize || text.color != batchColor) {
            flush();
            batchFace = face;
            batchSize = size;
            batchColor = text.color;
        }
        appendGlyphs(text, run, glyphs);
        // Glyphs may reach out of their advances and below the line by a fraction of the size.
        const double overhang = size / 2;
        glyphBoxes.emplace_back(text.origin.x() - overhang, text.box.top() - overhang, text.width() + 2 * overhang,
                                std::max(text.box.height(), size) + 2 * overhang);
    }
}

void ReportPdfWriter::Private::appendGlyphs(const PlacedText &text, const QGlyphRun &run, std::vector<cairo_glyph_t> &to)
{
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const QPointF at = text.glyphPosition(positions.at(i));
        to.push_back({indexes.at(i), at.x(), at.y()});
    }
}

void ReportPdfWriter::Private::drawCut(const PlacedText &text)
{
    // The run waiting may go out after this text where nothing of it can show differently for
    // that: it does not reach the box, or it is of the text's own opaque colour (glyphs of one
    // opaque colour look the same drawn in either order).
    if (qAlpha(text.color) != 255 || text.color != batchColor)
        flushIfOverlapping(text.box, 0);
    cairo_save(cr);
    cairo_rectangle(cr, text.box.x(), text.box.y(), text.box.width(), text.box.height());
    cairo_clip(cr);
    setSource(cr, text.color);
    for (const QGlyphRun &run : text.shape->runs) {
        const QRawFont font = run.rawFont();
        cut.clear();
        appendGlyphs(text, run, cut);
        cairo_set_font_face(cr, faceFor(font));
        cairo_set_font_size(cr, font.pixelSize() * text.scale);
        cairo_show_glyphs(cr, cut.data(), int(cut.size()));
    }
    cairo_restore(cr);
}

void ReportPdfWriter::Private::flushIfOverlapping(const QRectF &area, double reach)
{
    const QRectF reached = area.normalized().adjusted(-reach, -reach, reach, reach);
    for (const QRectF &box : glyphBoxes) {
        if (box.intersects(reached)) {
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

void ReportPdfWriter::Private::text(const PlacedText &text)
{
    if (text.clipped)
        drawCut(text);
    else
        drawText(text);
}

void ReportPdfWriter::Private::rectangle(const QRectF &rect, QRgb fill, QRgb pen, double penWidth)
{
    flushIfOverlapping(rect, penWidth);
    if (qAlpha(fill) != 0) {
        setSource(cr, fill);
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_fill(cr);
    }
    if (penWidth > 0) {
        setSource(cr, pen);
        cairo_set_line_width(cr, penWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_stroke(cr);
    }
}

void ReportPdfWriter::Private::line(const QPointF &from, const QPointF &to, QRgb color, double width)
{
    flushIfOverlapping(QRectF(from, to), width);
    setSource(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, from.x(), from.y());
    cairo_line_to(cr, to.x(), to.y());
    cairo_stroke(cr);
}

void ReportPdfWriter::Private::image(const QRectF &rect, quint32 imageIndex, const QImage &source)
{
    flush();
    cairo_surface_t *picture = imageFor(imageIndex, source);
    const int iw = cairo_image_surface_get_width(picture);
    const int ih = cairo_image_surface_get_height(picture);
    if (iw <= 0 || ih <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, rect.x(), rect.y());
    cairo_scale(cr, rect.width() / iw, rect.height() / ih);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

ReportPdfWriter::ReportPdfWriter(QIODevice &device, const QSizeF &paperPoints, const QString &title, const QString &creator)
    : d(std::make_unique<Private>(device))
{
    d->surface = cairo_pdf_surface_create_for_stream(&Private::write, d.get(), paperPoints.width(), paperPoints.height());
    if (!title.isEmpty())
        cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    if (!creator.isEmpty())
        cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_CREATOR, creator.toUtf8().constData());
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
        d->walk = std::make_unique<ReportPageWalk>(document);
    }
    cairo_t *cr = d->cr;
    cairo_save(cr);
    // From here on one unit is one layout unit (kLayoutDpi), as in ReportPainter.
    cairo_scale(cr, 72.0 / kLayoutDpi, 72.0 / kLayoutDpi);
    d->walk->walk(pageIndex, *d);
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
