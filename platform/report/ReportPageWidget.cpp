#include "platform/report/ReportPageWidget.h"

#include "platform/report/PageViewerState.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>

ReportPageWidget::ReportPageWidget(const PageViewerState &state, QWidget *parent) : QWidget(parent), m_state(state) {}

ReportPageWidget::~ReportPageWidget() = default;

void ReportPageWidget::setDocument(std::shared_ptr<const ReportDocument> document)
{
    m_painter.reset();
    m_document = std::move(document);
    if (m_document)
        m_painter = std::make_unique<ReportPainter>(*m_document);
    update();
}

void ReportPageWidget::setPageColor(const QColor &color)
{
    m_pageColor = color;
    update();
}

void ReportPageWidget::updateGeometryFromState()
{
    resize(m_state.contentSizePx());
    update();
}

void ReportPageWidget::setHighlights(int page, const QList<QRectF> &boxesMm, int current)
{
    m_highlightPage = page;
    m_highlights = boxesMm;
    m_currentHighlight = current;
    update();
}

QRect ReportPageWidget::pixelRect(const QRectF &boxMm) const
{
    const int dead = m_state.deadSpace();
    const double scale = m_state.pixelsPerMm();
    return QRectF(dead + boxMm.left() * scale, dead + boxMm.top() * scale, boxMm.width() * scale, boxMm.height() * scale)
        .toAlignedRect();
}

void ReportPageWidget::paintEvent(QPaintEvent *event)
{
    const int page = m_state.currentPage();
    if (!m_document || page < 1 || page > m_document->pageCount())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const int dead = m_state.deadSpace();
    const QRect paper(QPoint(dead, dead), m_state.pageSizePx());
    // A soft shadow sets the sheet off the background.
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, m_pageColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter->paintPage(painter, page - 1, paper);
    if (page != m_highlightPage)
        return;
    // Over the text, like a marker pen: the text stays readable through it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < m_highlights.size(); ++i) {
        const QRect box = pixelRect(m_highlights[i]).adjusted(-1, -1, 1, 1);
        if (i == m_currentHighlight) {
            painter.fillRect(box, QColor(255, 150, 0, 110));
            painter.setPen(QPen(QColor(230, 90, 0), 2));
            painter.drawRect(box);
        } else {
            painter.fillRect(box, QColor(255, 230, 0, 90));
        }
    }
}
