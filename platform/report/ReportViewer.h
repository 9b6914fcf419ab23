#pragma once
// The page viewer: the cached pages of a report, one at a time in a scroll area, with a strip of
// thumbnails beside it. Attach a report with setReport(); whenever the report generates, the
// viewer shows the new pages (the page shown stays when it still exists). The navigation and
// zoom logic live in state(); this widget draws what it computes.
//
// The page's scroll bars are the scroll area's own: a bar's position is value(), its line
// increment singleStep(); the old toolkit's "range minus client height" is maximum(). The wheel
// scrolls within a page and goes on to the next one past its end; Ctrl+wheel zooms.

#include "platform/report/PageViewerState.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QListView;
class QScrollArea;
class QScrollBar;
class QWheelEvent;
class Report;
class ReportDocument;
class ReportPageWidget;
class ThumbnailModel;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    Report *report() const { return m_report; }
    void setReport(Report *report);
    // The pages shown; setReport() keeps them in step with the report's generations.
    std::shared_ptr<const ReportDocument> document() const { return m_document; }
    void setDocument(std::shared_ptr<const ReportDocument> document);

    PageViewerState *state() { return &m_state; }

    int pageCount() const { return m_state.pageCount(); }
    int currentPage() const { return m_state.currentPage(); }
    void firstPage() { m_state.firstPage(); }
    void priorPage() { m_state.priorPage(); }
    void nextPage() { m_state.nextPage(); }
    void lastPage() { m_state.lastPage(); }
    // Pages that do not exist are ignored.
    void gotoPage(int page) { m_state.gotoPage(page); }
    PageViewerState::ZoomSetting zoomSetting() const { return m_state.zoomSetting(); }
    void setZoomSetting(PageViewerState::ZoomSetting setting) { m_state.setZoomSetting(setting); }
    int zoomPercentage() const { return m_state.zoomPercentage(); }
    void setZoomPercentage(int percentage) { m_state.setZoomPercentage(percentage); }
    // One step of PageViewerState::zoomSteps() up or down (Ctrl+wheel does the same).
    void zoomIn() { m_state.zoomIn(); }
    void zoomOut() { m_state.zoomOut(); }
    QString statusText() const { return m_state.statusText(); }

    // Marks the boxes of texts found on `page` (see ReportPageWidget::setHighlights); with a
    // current one, shows that page and scrolls the box into view.
    void setHighlights(int page, const QList<QRectF> &boxesMm, int current);
    void clearHighlights() { setHighlights(0, {}, -1); }

    // Prints the attached report on the printer, through its print dialog; false when cancelled.
    // Failures propagate to the caller.
    bool print();

    QScrollArea *scrollArea() const { return m_scrollArea; }
    QScrollBar *verticalScrollBar() const;
    QScrollBar *horizontalScrollBar() const;
    int clientHeight() const;

    bool thumbnailsVisible() const;
    void setThumbnailsVisible(bool visible);
    ThumbnailModel *thumbnailModel() const { return m_thumbnails; }
    QListView *thumbnailView() const { return m_thumbnailView; }

    void setBackgroundColor(const QColor &color);
    void setPageColor(const QColor &color);
    void setDeadSpace(int pixels) { m_state.setDeadSpace(pixels); }

    static constexpr int kLineIncrement = 20;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &text);
    // The zoom setting or percentage changed, by code or by Ctrl+wheel.
    void zoomChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onReportGenerated();
    void onPageChanged(int page);
    void selectThumbnail(int page);
    void updateViewport();
    // The mouse wheel over the page: Ctrl zooms in steps; past the bottom (or the top) of a
    // page it goes on to the next (or the previous) page, as Page Down and Page Up do.
    bool wheel(QWheelEvent *event);

    PageViewerState m_state;
    QPointer<Report> m_report;
    std::shared_ptr<const ReportDocument> m_document;
    QScrollArea *m_scrollArea;
    ReportPageWidget *m_page;
    QListView *m_thumbnailView;
    ThumbnailModel *m_thumbnails;
    QMetaObject::Connection m_reportConnection;
    // Wheel turns not yet acted on: a fine-grained wheel or touchpad sends small deltas, and a
    // page turns (or the zoom steps) once a whole notch has gathered.
    int m_zoomDelta = 0;
    int m_edgeDelta = 0;
};
