#pragma once
// Report R101 over a period, printed: A4 landscape through the module's report engine, with the
// title block of the daily report (title, line, period, establishment, "R101"), the trend chart
// on the first page, then the table of figures (one line per day with lots, the caption rows
// repeated on every page) and the period's totals; footer with the emission date and the page.

#include "platform/report/Report.h"
#include "platform/report/ReportPipeline.h"
#include "reports/r101/period/R101PeriodFigures.h"

#include <QList>

class ReportBand;
class ReportImage;
class ReportItem;

class R101PeriodReport {
public:
    // Chart height on the first page, in millimetres.
    static constexpr double ChartHeightMm = 95.0;

    // `visibleSeries`: which columns the chart draws (all when empty), as the window shows them.
    explicit R101PeriodReport(const R101PeriodFigures &figures, const QList<bool> &visibleSeries = {});
    R101PeriodReport(const R101PeriodReport &) = delete;
    R101PeriodReport &operator=(const R101PeriodReport &) = delete;

    // Names of the pipeline's fields: DIA, LOTES, RECEBIDOS, CARCACAS, then QTDEn and TAXAn for
    // column n (from 1); a rate is null on a day without carcasses.
    static QString quantityField(int column) { return QStringLiteral("QTDE%1").arg(column + 1); }
    static QString rateField(int column) { return QStringLiteral("TAXA%1").arg(column + 1); }

    const R101PeriodFigures figures;
    MemoryPipeline rows;
    Report report;

private:
    void build(const QList<bool> &visibleSeries);
    void pageByPage(ReportBand *header, ReportImage *chart, const QList<ReportItem *> &captions);

    int m_page = 0;
};
