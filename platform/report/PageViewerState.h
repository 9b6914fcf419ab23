#pragma once
// What the page viewer shows, without painting: the page number, the zoom and the resulting page
// size in pixels, and the status text. The viewer widget feeds it the viewport size and draws
// what it computes; tests drive it directly.
//
// Zoom: PageWidth fits the page's width (with the dead space on both sides) into the viewport,
// leaving room for a vertical scroll bar when the page is then taller than the viewport;
// WholePage fits the whole page; Percentage shows the page at that percentage of its real size
// on a screen of screenDpi().

#include <QList>
#include <QObject>
#include <QSize>
#include <QSizeF>
#include <QString>

class PageViewerState : public QObject {
    Q_OBJECT
public:
    enum ZoomSetting { PageWidth, WholePage, Percentage };
    Q_ENUM(ZoomSetting)

    explicit PageViewerState(QObject *parent = nullptr);

    int pageCount() const { return m_pageCount; }
    // 1-based; 0 when there are no pages.
    int currentPage() const { return m_currentPage; }
    // Keeps the page shown when the new pages still have it, otherwise shows the first one.
    void setPageCount(int count);

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Numbers outside 1 .. pageCount() are ignored; returns whether the page is now shown.
    bool gotoPage(int page);

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomSetting(ZoomSetting setting);
    int zoomPercentage() const { return m_zoomPercentage; }
    // Switches the zoom setting to Percentage; a percentage below 1 is ignored.
    void setZoomPercentage(int percentage);

    // Zooming in steps (Ctrl+wheel, Ctrl++ and Ctrl+-): from the page's size as shown now, to
    // the next step of zoomSteps() above or below it, as a percentage; nothing beyond the first
    // and last step.
    static const QList<int> &zoomSteps();
    void zoomIn();
    void zoomOut();
    // The percentage of its real size the page is shown at, whatever the zoom setting.
    double shownPercentage() const;

    QSizeF pageSizeMm() const { return m_pageSizeMm; }
    void setPageSizeMm(const QSizeF &size);
    // The largest viewport the scroll area offers (without scroll bars), and a scroll bar's width.
    void setViewportSize(const QSize &size);
    void setScrollBarExtent(int extent);
    double screenDpi() const { return m_screenDpi; }
    void setScreenDpi(double dpi);
    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);

    double pixelsPerMm() const;
    QSize pageSizePx() const;
    // The page with the dead space around it: the size of the scrolled area.
    QSize contentSizePx() const;

    QString statusText() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &text);
    // The page's size in pixels may have changed.
    void geometryChanged();
    // The zoom setting or percentage changed.
    void zoomChanged();

private:
    void showPage(int page);
    void updateStatus();

    int m_pageCount = 0;
    int m_currentPage = 0;
    ZoomSetting m_zoomSetting = PageWidth;
    int m_zoomPercentage = 100;
    QSizeF m_pageSizeMm{210, 297};
    QSize m_viewportSize{800, 600};
    int m_scrollBarExtent = 0;
    double m_screenDpi = 96.0;
    int m_deadSpace = 30;
    QString m_status;
};
