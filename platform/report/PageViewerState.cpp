#include "platform/report/PageViewerState.h"

#include <algorithm>
#include <cmath>

PageViewerState::PageViewerState(QObject *parent) : QObject(parent) {}

void PageViewerState::setPageCount(int count)
{
    m_pageCount = std::max(0, count);
    if (m_pageCount == 0)
        showPage(0);
    else if (m_currentPage < 1 || m_currentPage > m_pageCount)
        showPage(1);
    updateStatus();
}

void PageViewerState::firstPage()
{
    gotoPage(1);
}
void PageViewerState::priorPage()
{
    gotoPage(m_currentPage - 1);
}
void PageViewerState::nextPage()
{
    gotoPage(m_currentPage + 1);
}
void PageViewerState::lastPage()
{
    gotoPage(m_pageCount);
}

bool PageViewerState::gotoPage(int page)
{
    if (page < 1 || page > m_pageCount)
        return false;
    showPage(page);
    return true;
}

void PageViewerState::showPage(int page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    updateStatus();
    emit pageChanged(page);
}

void PageViewerState::setZoomSetting(ZoomSetting setting)
{
    if (setting == m_zoomSetting)
        return;
    m_zoomSetting = setting;
    emit geometryChanged();
    emit zoomChanged();
}

void PageViewerState::setZoomPercentage(int percentage)
{
    if (percentage < 1)
        return;
    const bool changed = percentage != m_zoomPercentage || m_zoomSetting != Percentage;
    m_zoomPercentage = percentage;
    m_zoomSetting = Percentage;
    if (changed) {
        emit geometryChanged();
        emit zoomChanged();
    }
}

const QList<int> &PageViewerState::zoomSteps()
{
    static const QList<int> steps = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400};
    return steps;
}

double PageViewerState::shownPercentage() const
{
    return pixelsPerMm() * 25.4 / m_screenDpi * 100.0;
}

// Half a percent either way still counts as the step itself: page width at 99.7 % zooms in to
// 125 %, not to 100 %.
void PageViewerState::zoomIn()
{
    const double shown = shownPercentage();
    for (int step : zoomSteps()) {
        if (step > shown + 0.5) {
            setZoomPercentage(step);
            return;
        }
    }
}

void PageViewerState::zoomOut()
{
    const double shown = shownPercentage();
    const QList<int> &steps = zoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (*it < shown - 0.5) {
            setZoomPercentage(*it);
            return;
        }
    }
}

void PageViewerState::setPageSizeMm(const QSizeF &size)
{
    if (size.isEmpty() || size == m_pageSizeMm)
        return;
    m_pageSizeMm = size;
    emit geometryChanged();
}

void PageViewerState::setViewportSize(const QSize &size)
{
    if (size == m_viewportSize)
        return;
    m_viewportSize = size;
    if (m_zoomSetting != Percentage)
        emit geometryChanged();
}

void PageViewerState::setScrollBarExtent(int extent)
{
    m_scrollBarExtent = std::max(0, extent);
}

void PageViewerState::setScreenDpi(double dpi)
{
    if (dpi > 0 && dpi != m_screenDpi) {
        m_screenDpi = dpi;
        emit geometryChanged();
    }
}

void PageViewerState::setDeadSpace(int pixels)
{
    if (pixels >= 0 && pixels != m_deadSpace) {
        m_deadSpace = pixels;
        emit geometryChanged();
    }
}

double PageViewerState::pixelsPerMm() const
{
    const double width = m_viewportSize.width() - 2.0 * m_deadSpace;
    const double height = m_viewportSize.height() - 2.0 * m_deadSpace;
    double scale = 0;
    switch (m_zoomSetting) {
    case PageWidth:
        scale = width / m_pageSizeMm.width();
        // The page will then be taller than the viewport: a vertical scroll bar takes its place.
        if (m_pageSizeMm.height() * scale + 2.0 * m_deadSpace > m_viewportSize.height())
            scale = (width - m_scrollBarExtent) / m_pageSizeMm.width();
        break;
    case WholePage:
        scale = std::min(width / m_pageSizeMm.width(), height / m_pageSizeMm.height());
        break;
    case Percentage:
        scale = m_zoomPercentage / 100.0 * m_screenDpi / 25.4;
        break;
    }
    // A viewport smaller than the dead space still shows a sliver of page.
    return std::max(scale, 0.05);
}

QSize PageViewerState::pageSizePx() const
{
    const double scale = pixelsPerMm();
    return QSize(int(std::lround(m_pageSizeMm.width() * scale)), int(std::lround(m_pageSizeMm.height() * scale)));
}

QSize PageViewerState::contentSizePx() const
{
    return pageSizePx() + QSize(2 * m_deadSpace, 2 * m_deadSpace);
}

QString PageViewerState::statusText() const
{
    return m_status;
}

void PageViewerState::updateStatus()
{
    const QString status = m_pageCount == 0 ? QString() : QStringLiteral("Página %1 de %2").arg(m_currentPage).arg(m_pageCount);
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}
