#include "platform/report/ReportPainter.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMetrics.h"

#include <QPainter>

namespace {

// The page walk's canvas on a painter whose unit is the layout unit.
class PainterCanvas : public ReportPageCanvas {
public:
    explicit PainterCanvas(QPainter &painter) : m_painter(painter), m_pen(painter.pen()) { m_painter.setBrush(Qt::NoBrush); }

    void text(const PlacedText &text) override
    {
        if (text.clipped) {
            m_painter.save();  // the pen survives: restore() brings back the same one
            m_painter.setClipRect(text.box, Qt::IntersectClip);
        }
        if (m_pen.color().rgba() != text.color)
            usePen(text.color, m_pen.widthF(), m_pen.capStyle());
        if (text.scale == 1) {
            for (const QGlyphRun &run : text.shape->runs)
                m_painter.drawGlyphRun(text.origin, run);
        } else {
            // Smaller about the baseline: the text keeps its line.
            m_painter.save();
            m_painter.translate(text.origin + QPointF(0, text.baseline));
            m_painter.scale(text.scale, text.scale);
            for (const QGlyphRun &run : text.shape->runs)
                m_painter.drawGlyphRun(QPointF(0, -text.baseline), run);
            m_painter.restore();
        }
        if (text.clipped)
            m_painter.restore();
    }

    void rectangle(const QRectF &rect, QRgb fill, QRgb pen, double penWidth) override
    {
        if (qAlpha(fill) != 0)
            m_painter.fillRect(rect, QColor::fromRgba(fill));
        if (penWidth > 0) {
            usePen(pen, penWidth, Qt::SquareCap);
            m_painter.drawRect(rect);
        }
    }

    void line(const QPointF &from, const QPointF &to, QRgb color, double width) override
    {
        usePen(color, width, Qt::FlatCap);
        m_painter.drawLine(from, to);
    }

    void image(const QRectF &rect, quint32, const QImage &image) override { m_painter.drawImage(rect, image); }

private:
    // Pages repeat one pen for frames and text; every pen change costs an output device (a PDF
    // file above all) a state change, so only real changes reach the painter.
    void usePen(QRgb color, double width, Qt::PenCapStyle cap)
    {
        if (m_pen.color().rgba() == color && m_pen.widthF() == width && m_pen.capStyle() == cap)
            return;
        m_pen = QPen(QColor::fromRgba(color), width, Qt::SolidLine, cap);
        m_painter.setPen(m_pen);
    }

    QPainter &m_painter;
    QPen m_pen;
};

}  // namespace

ReportPainter::ReportPainter(const ReportDocument &document) : m_walk(document) {}

void ReportPainter::paintPage(QPainter &painter, int pageIndex, const QRectF &target)
{
    const QSizeF paper = m_walk.document().pageSizeMm();
    if (paper.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // From here on one unit is one layout unit (kLayoutDpi), the resolution text was measured at.
    painter.scale(target.width() / (paper.width() * kLayoutUnitsPerMm), target.height() / (paper.height() * kLayoutUnitsPerMm));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PainterCanvas canvas(painter);
    m_walk.walk(pageIndex, canvas);
    painter.restore();
}

void paintReportPage(QPainter &painter, const ReportDocument &document, int pageIndex, const QRectF &target)
{
    ReportPainter(document).paintPage(painter, pageIndex, target);
}
