#pragma once
// Report R101 over a period, printed: A4 landscape through the module's report engine, with the
// title block of the daily report (title, line, period, establishment, "R101") on every page.
// First the trend: the chart on the first page, then the table of figures (one line per day with
// lots, or per week or month; the caption rows repeated on every page) and the period's totals.
// Then the control charts: for each column with alerts a page of its own with its control chart
// and its alerts, and a page "Alertas" listing every alert; or, without alerts, the one line
// "Nenhum alerta no período." under the table. Footer with the emission date and the page.
//
// The report prints one pipeline of rows of several kinds (RowKind), each kind showing its own
// items of the detail band; a control chart's row and the "Alertas" row start a page.

#include "platform/report/Report.h"
#include "platform/report/ReportPipeline.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodRows.h"

#include <QImage>
#include <QList>

class ReportBand;
class ReportImage;
class ReportItem;

class R101PeriodReport {
public:
    // Chart height on the first page, in millimetres.
    static constexpr double ChartHeightMm = 95.0;
    // A control chart's height on its page.
    static constexpr double ControlChartHeightMm = 105.0;

    // What a row of the pipeline prints (its field TIPO).
    enum RowKind {
        TableRow,  // a day (or week, month) of the table
        TotalRow,  // the period's totals
        NoLots,  // the sentence of a period without lots
        ControlPage,  // a column's control chart with the captions of its alerts, on a new page
        AlertRow,  // an alert
        AlertsPage,  // the title "Alertas" and the captions of every alert, on a new page
        NoAlerts,  // the line "Nenhum alerta no período."
    };

    // `visibleSeries`: which columns the trend chart draws (all when empty), as the window shows
    // them; `grouping`: the table's rows.
    explicit R101PeriodReport(const R101PeriodFigures &figures, const QList<bool> &visibleSeries = {},
                              R101PeriodGrouping grouping = R101PeriodGrouping::Day);
    R101PeriodReport(const R101PeriodReport &) = delete;
    R101PeriodReport &operator=(const R101PeriodReport &) = delete;

    // Names of the pipeline's fields for the table: ROTULO (the day, week or month as printed),
    // LOTES, RECEBIDOS, CARCACAS, then QTDEn and TAXAn for column n (from 1); a rate is null on a
    // row without carcasses.
    static QString quantityField(int column) { return QStringLiteral("QTDE%1").arg(column + 1); }
    static QString rateField(int column) { return QStringLiteral("TAXA%1").arg(column + 1); }

    const R101PeriodFigures figures;
    const R101PeriodGrouping grouping;
    const R101ControlChart control;
    MemoryPipeline rows;
    Report report;

private:
    void fillRows();
    void build(const QList<bool> &visibleSeries);
    void pageByPage(ReportBand *header, ReportImage *chart, const QList<ReportItem *> &tableCaptions,
                    const QList<ReportItem *> &alertCaptions);
    RowKind currentKind() const;

    QList<QImage> m_controlCharts;  // per column with alerts, in the order of their pages
    int m_page = 0;
};
