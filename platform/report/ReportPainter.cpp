#include "platform/report/ReportPainter.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMetrics.h"

#include <QPainter>

ReportPainter::ReportPainter(const ReportDocument &document)
    : m_document(document)
    , m_shaper(document)
{
}

void ReportPainter::paintPage(QPainter &painter, int pageIndex, const QRectF &target)
{
    const QSizeF paper = m_document.pageSizeMm();
    if (paper.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // From here on one unit is one layout unit (kLayoutDpi), the resolution text was measured at.
    painter.scale(target.width() / (paper.width() * kLayoutUnitsPerMm),
                  target.height() / (paper.height() * kLayoutUnitsPerMm));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    constexpr double u = kLayoutUnitsPerMm;
    // Pages repeat one pen for frames and text; every pen change costs an output device (a PDF
    // file above all) a state change, so only real changes reach the painter.
    QPen pen = painter.pen();
    auto usePen = [&](QRgb color, double width, Qt::PenCapStyle cap) {
        if (pen.color().rgba() == color && pen.widthF() == width && pen.capStyle() == cap)
            return;
        pen = QPen(QColor::fromRgba(color), width, Qt::SolidLine, cap);
        painter.setPen(pen);
    };
    painter.setBrush(Qt::NoBrush);
    const ReportDocument::Page &page = m_document.page(pageIndex);
    for (const ReportDocument::BandInstance &band : page.bands) {
        quint32 text = band.firstText;
        for (const DisplayOp &op : m_document.layout(band.layout)) {
            const DisplayStyle &style = m_document.style(op.style);
            const QRectF r(op.x * u, (op.y + band.y) * u, op.w * u, op.h * u);
            switch (op.kind) {
            case PageElement::Text: {
                const TextShaper::ShapedText &shape = m_shaper.shaped(m_document.string(page.texts.at(text++)), op.style);
                double x = r.left();
                if (style.alignment & Qt::AlignRight)
                    x = r.right() - shape.width;
                else if (style.alignment & Qt::AlignHCenter)
                    x = r.left() + (r.width() - shape.width) / 2;
                // Text wider than its box is cut at the box's edges.
                const bool clip = shape.width > r.width() + 1;
                if (clip) {
                    painter.save(); // the pen survives: restore() brings back the same one
                    painter.setClipRect(r, Qt::IntersectClip);
                }
                if (pen.color().rgba() != style.color)
                    usePen(style.color, pen.widthF(), pen.capStyle());
                for (const QGlyphRun &run : shape.runs)
                    painter.drawGlyphRun(QPointF(x, r.top()), run);
                if (clip)
                    painter.restore();
                break;
            }
            case PageElement::Rectangle:
                if (qAlpha(style.fill) != 0)
                    painter.fillRect(r, QColor::fromRgba(style.fill));
                if (style.penWidthMm > 0) {
                    usePen(style.color, style.penWidthMm * u, Qt::SquareCap);
                    painter.drawRect(r);
                }
                break;
            case PageElement::Line:
                usePen(style.color, style.penWidthMm * u, Qt::FlatCap);
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            case PageElement::Image:
                painter.drawImage(r, m_document.image(op.image));
                break;
            }
        }
    }
    painter.restore();
}

void paintReportPage(QPainter &painter, const ReportDocument &document, int pageIndex, const QRectF &target)
{
    ReportPainter(document).paintPage(painter, pageIndex, target);
}
