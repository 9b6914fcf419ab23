#pragma once
// A child report printed inside a band of its parent, over its own pipeline, in the same job.
// Its title band prints once, then a detail band per row of its pipeline, then its summary; its
// header and footer bands are not used. Child items are placed relative to the sub-report's
// left edge and the rows start at its top; the band holding it grows to hold every row. A child
// whose pipeline has no rows prints nothing.

#include "platform/report/ReportItem.h"

class ReportSubReport : public ReportItem {
    Q_OBJECT
public:
    explicit ReportSubReport(ReportBand *band, const QString &name = {});
    Report *childReport() const { return m_child; }
    // Keep every row of the child on one page: when it does not fit below what the page holds
    // already, the whole band moves to a new page. Content taller than a page still flows on.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }

private:
    Report *m_child;
    bool m_keepTogether = false;
};
