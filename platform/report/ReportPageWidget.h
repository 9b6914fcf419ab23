#pragma once
// The scrolled contents of the page viewer: one page on the viewer's background, surrounded by
// the dead space, at the scale the viewer's state computes.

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PageViewerState &m_state;
    std::shared_ptr<const ReportDocument> m_document;
    std::unique_ptr<ReportPainter> m_painter;  // keeps the shaped texts while the pages are shown
    QColor m_pageColor = Qt::white;
};
