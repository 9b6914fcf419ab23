#include "platform/report/ReportPageWalk.h"

#include "platform/report/CaptionFit.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/TextMetrics.h"

#include <algorithm>

namespace {

// A text may reach this far past its box (one layout unit) and still count as fitting: the
// measuring of an autosized box and the shaping round differently.
constexpr double kFitTolerance = 1;

double baselineOf(const TextShaper::ShapedText &shape)
{
    for (const QGlyphRun &run : shape.runs) {
        const QList<QPointF> positions = run.positions();
        if (!positions.isEmpty())
            return positions.first().y();
    }
    return 0;
}

}  // namespace

ReportPageWalk::ReportPageWalk(const ReportDocument &document) : m_document(document), m_shaper(document) {}

bool ReportPageWalk::isFigure(const QString &text)
{
    bool digit = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (!(u == '.' || u == ',' || u == '-' || u == '+' || u == '/' || u == ':' || u == '%' || u == ' '))
            return false;
    }
    return digit;
}

PlacedText ReportPageWalk::place(const QString &text, quint16 style, const QRectF &box)
{
    const DisplayStyle &look = m_document.style(style);
    PlacedText placed;
    placed.shape = &m_shaper.shaped(text, style);
    placed.color = look.color;
    placed.box = box;
    const double width = placed.shape->width;
    if (width > box.width() + kFitTolerance) {
        // Smaller, down to the smallest legible size, as captions print.
        const double points = look.font.pointSizeF() > 0 ? look.font.pointSizeF() : 10.0;
        const double smallest = std::min(1.0, CaptionFit::kSmallestPoints / points);
        placed.scale = std::max(smallest, std::max(box.width(), 0.0) / width);
        placed.baseline = baselineOf(*placed.shape);
        placed.clipped = placed.width() > box.width() + kFitTolerance && !isFigure(text);
    }
    const double printed = placed.width();
    double x = box.left();
    if (look.alignment & Qt::AlignRight)
        x = box.right() - printed;
    else if (look.alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - printed) / 2;
    placed.origin = QPointF(x, box.top());
    return placed;
}

void ReportPageWalk::walk(int pageIndex, ReportPageCanvas &canvas)
{
    constexpr double u = kLayoutUnitsPerMm;
    const ReportDocument::Page &page = m_document.page(pageIndex);
    for (const ReportDocument::BandInstance &band : page.bands) {
        quint32 text = band.firstText;
        for (const DisplayOp &op : m_document.layout(band.layout)) {
            const DisplayStyle &style = m_document.style(op.style);
            const QRectF r(op.x * u, (op.y + band.y) * u, op.w * u, op.h * u);
            switch (op.kind) {
            case PageElement::Text:
                canvas.text(place(m_document.string(page.texts.at(text++)), op.style, r));
                break;
            case PageElement::Rectangle:
                canvas.rectangle(r, style.fill, style.color, style.penWidthMm * u);
                break;
            case PageElement::Line:
                canvas.line(r.topLeft(), r.bottomRight(), style.color, style.penWidthMm * u);
                break;
            case PageElement::Image:
                canvas.image(r, op.image, m_document.image(op.image));
                break;
            }
        }
    }
}
