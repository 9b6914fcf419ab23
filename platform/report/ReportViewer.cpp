#include "platform/report/ReportViewer.h"

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageWidget.h"
#include "platform/report/ThumbnailModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cstdlib>

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent),
      m_scrollArea(new QScrollArea(this)),
      m_page(new ReportPageWidget(m_state)),
      m_thumbnailView(new QListView(this)),
      m_thumbnails(new ThumbnailModel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_thumbnailView->setObjectName(QStringLiteral("thumbnails"));
    m_thumbnailView->setModel(m_thumbnails);
    m_thumbnailView->setViewMode(QListView::IconMode);
    m_thumbnailView->setFlow(QListView::TopToBottom);
    m_thumbnailView->setWrapping(false);
    m_thumbnailView->setMovement(QListView::Static);
    m_thumbnailView->setUniformItemSizes(true);
    m_thumbnailView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thumbnailView->setFocusPolicy(Qt::NoFocus);
    m_thumbnailView->setSpacing(6);
    m_thumbnailView->setIconSize(m_thumbnails->thumbnailSize());
    m_thumbnailView->setFixedWidth(m_thumbnails->thumbnailSize().width() + 2 * 6 + 8
                                   + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(m_thumbnailView, &QListView::clicked, this, [this](const QModelIndex &index) { m_state.gotoPage(index.row() + 1); });
    layout->addWidget(m_thumbnailView);

    m_scrollArea->setObjectName(QStringLiteral("pages"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setWidget(m_page);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_scrollArea->verticalScrollBar()->setSingleStep(kLineIncrement);
    m_scrollArea->horizontalScrollBar()->setSingleStep(kLineIncrement);
    m_scrollArea->viewport()->installEventFilter(this);
    layout->addWidget(m_scrollArea, 1);

    m_state.setScreenDpi(logicalDpiX());
    m_state.setScrollBarExtent(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    connect(&m_state, &PageViewerState::geometryChanged, m_page, &ReportPageWidget::updateGeometryFromState);
    connect(&m_state, &PageViewerState::pageChanged, this, &ReportViewer::onPageChanged);
    connect(&m_state, &PageViewerState::statusChanged, this, &ReportViewer::statusChanged);
    connect(&m_state, &PageViewerState::zoomChanged, this, &ReportViewer::zoomChanged);
    updateViewport();
    m_page->updateGeometryFromState();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report *report)
{
    if (m_report == report)
        return;
    disconnect(m_reportConnection);
    m_report = report;
    if (report) {
        m_reportConnection = connect(report, &Report::generated, this, &ReportViewer::onReportGenerated);
        setDocument(report->document());
    } else {
        setDocument(nullptr);
    }
}

void ReportViewer::onReportGenerated()
{
    if (m_report)
        setDocument(m_report->document());
}

void ReportViewer::setDocument(std::shared_ptr<const ReportDocument> document)
{
    m_document = std::move(document);
    m_page->setDocument(m_document);
    m_page->setHighlights(0, {}, -1);  // found in the pages that went
    m_thumbnails->setDocument(m_document);
    m_thumbnailView->setIconSize(m_thumbnails->thumbnailSize());
    if (m_document)
        m_state.setPageSizeMm(m_document->pageSizeMm());
    const int shown = m_state.currentPage();
    m_state.setPageCount(m_document ? m_document->pageCount() : 0);
    if (m_state.currentPage() == shown)
        selectThumbnail(shown);  // the model was reset under the selection
    m_page->updateGeometryFromState();
}

void ReportViewer::onPageChanged(int page)
{
    m_scrollArea->verticalScrollBar()->setValue(0);
    m_page->update();
    selectThumbnail(page);
    emit pageChanged(page);
}

void ReportViewer::selectThumbnail(int page)
{
    if (page < 1)
        return;
    const QModelIndex index = m_thumbnails->index(page - 1);
    m_thumbnailView->setCurrentIndex(index);
    m_thumbnailView->scrollTo(index);
}

bool ReportViewer::print()
{
    return m_report ? m_report->printToPrinter() : false;
}

QScrollBar *ReportViewer::verticalScrollBar() const
{
    return m_scrollArea->verticalScrollBar();
}

QScrollBar *ReportViewer::horizontalScrollBar() const
{
    return m_scrollArea->horizontalScrollBar();
}

int ReportViewer::clientHeight() const
{
    return m_scrollArea->viewport()->height();
}

bool ReportViewer::thumbnailsVisible() const
{
    return !m_thumbnailView->isHidden();
}

void ReportViewer::setThumbnailsVisible(bool visible)
{
    m_thumbnailView->setVisible(visible);
}

void ReportViewer::setBackgroundColor(const QColor &color)
{
    QPalette palette = m_scrollArea->palette();
    palette.setColor(QPalette::Dark, color);
    m_scrollArea->setPalette(palette);
}

void ReportViewer::setPageColor(const QColor &color)
{
    m_page->setPageColor(color);
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        updateViewport();
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Wheel)
        return wheel(static_cast<QWheelEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool ReportViewer::wheel(QWheelEvent *event)
{
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        m_zoomDelta += delta;
        for (; m_zoomDelta >= notch; m_zoomDelta -= notch)
            zoomIn();
        for (; m_zoomDelta <= -notch; m_zoomDelta += notch)
            zoomOut();
        event->accept();
        return true;
    }
    QScrollBar *bar = verticalScrollBar();
    const bool down = delta<0, up = delta> 0;
    const bool atEdge = (down && bar->value() >= bar->maximum() && currentPage() < pageCount())
        || (up && bar->value() <= bar->minimum() && currentPage() > 1);
    if (!atEdge) {
        m_edgeDelta = 0;
        return false;  // the scroll area scrolls
    }
    m_edgeDelta += delta;
    if (std::abs(m_edgeDelta) >= notch) {
        m_edgeDelta = 0;
        if (down) {
            nextPage();
            bar->setValue(0);
        } else {
            priorPage();
            bar->setValue(bar->maximum());
        }
    }
    event->accept();
    return true;
}

void ReportViewer::setHighlights(int page, const QList<QRectF> &boxesMm, int current)
{
    m_page->setHighlights(page, boxesMm, current);
    if (page < 1 || current < 0 || current >= boxesMm.size())
        return;
    gotoPage(page);
    // Into view with room around it, so the line it is on can be read.
    const QRect box = m_page->pixelRect(boxesMm[current]);
    m_scrollArea->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + 60, box.height() / 2 + 60);
}

void ReportViewer::updateViewport()
{
    m_state.setViewportSize(m_scrollArea->maximumViewportSize());
}
