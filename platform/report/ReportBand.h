#pragma once
// A band of a report: a strip of the page with its items. Heights follow the report's unit like
// item geometry (height()) or millimetres (heightMm()). A band that can grow prints as tall as
// its lowest visible item when that is below its own height; sub-reports always make room for
// their rows, growing or not.

#include "platform/report/ReportUnits.h"

#include <QList>
#include <QObject>
#include <functional>

class Report;
class ReportItem;

class ReportBand : public QObject {
    Q_OBJECT
public:
    enum Kind {
        Title,  // once, at the start of the report (below the header of the first page)
        Header,  // at the top of every page
        Detail,  // once per row of the pipeline
        Summary,  // once, after the last row
        Footer,  // at the bottom of every page
    };
    Q_ENUM(Kind)

    ReportBand(Kind kind, Report *report);

    Kind kind() const { return m_kind; }
    Report *report() const;

    double height() const;
    void setHeight(double value);
    double heightMm() const { return m_heightMm; }
    void setHeightMm(double value) { m_heightMm = value; }
    bool canGrow() const { return m_canGrow; }
    void setCanGrow(bool canGrow) { m_canGrow = canGrow; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // A body band (title, detail, summary) that starts a new page when the page it would print on
    // holds body bands already; a beforePrint may set it for one row and clear it for the next.
    bool startsNewPage() const { return m_startsNewPage; }
    void setStartsNewPage(bool starts) { m_startsNewPage = starts; }

    // Items in drawing order (the order they were created in).
    QList<ReportItem *> items() const;

    // Runs each time the band is about to print, before its items are read. An exception thrown
    // here stops the generation and reaches the caller of generate() or print().
    std::function<void()> beforePrint;

private:
    Kind m_kind;
    double m_heightMm = 0.0;
    bool m_canGrow = false;
    bool m_visible = true;
    bool m_startsNewPage = false;
};
