#pragma once
// The scrolled contents of the page viewer: one page on the viewer's background, surrounded by
// the dead space, at the scale the viewer's state computes.

#include <QList>
#include <QRectF>
#include <QWidget>
#include <memory>

class PageViewerState;
class ReportDocument;
class ReportPainter;

class ReportPageWidget : public QWidget {
    Q_OBJECT
public:
    ReportPageWidget(const PageViewerState &state, QWidget *parent = nullptr);
    ~ReportPageWidget() override;

    void setDocument(std::shared_ptr<const ReportDocument> document);
    void setPageColor(const QColor &color);
    // Adopts the size the state computes for the current zoom.
    void updateGeometryFromState();

    // Marks texts found on one page: every box in `boxesMm` lightly, the one at `current` (an
    // index into them, -1 for none) strongly. An empty list or page 0 marks nothing.
    void setHighlights(int page, const QList<QRectF> &boxesMm, int current);
    // Where a box of the page shown lies in this widget, in pixels.
    QRect pixelRect(const QRectF &boxMm) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PageViewerState &m_state;
    std::shared_ptr<const ReportDocument> m_document;
    std::unique_ptr<ReportPainter> m_painter;  // keeps the shaped texts while the pages are shown
    QColor m_pageColor = Qt::white;
    int m_highlightPage = 0;
    QList<QRectF> m_highlights;
    int m_currentHighlight = -1;
};
