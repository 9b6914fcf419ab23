#pragma once
// Report R101 without its window: the data chains, the layout, the column plan and the band
// events, driven by the chosen line and date. The parameter form and the headless PDF export
// both run a report through it.

#include "platform/report/Report.h"
#include "platform/report/ReportItemStates.h"
#include "platform/report/ReportPipeline.h"
#include "reports/r101/R101Layout.h"
#include "reports/r101/R101LotsPipeline.h"
#include "reports/r101/R101ReportData.h"
#include "reports/r101/R101TableFit.h"

#include <QDate>
#include <QImage>
#include <array>
#include <functional>
#include <limits>

class Connection;

class R101Report {
public:
    explicit R101Report(Connection *connection);
    R101Report(const R101Report &) = delete;
    R101Report &operator=(const R101Report &) = delete;

    R101ReportData data;
    // The report's rows, one per lot of cds_Relatorio (the main pipeline, ppBDEPipeline1), and
    // the legend sub-report's rows over cdsLegendaHabilitacao (ppBDEPipeline3).
    R101LotsPipeline lotsPipeline;
    DataSetPipeline legendPipeline;
    // On a day without lots, the one row the page that says so prints its title block from.
    MemoryPipeline noLotsPipeline;
    Report ppRelatorio;

    // The report prints its emission date and time.
    bool ImprimiDataEmissao = false;
    // One total per count column. The column plan resets them and nothing sets them otherwise,
    // so they hold 0, as do the lots' TOTAL1 ... TOTAL19 fields they would be copied into: the
    // summary copies nothing (and the detail band has no event of its own).
    std::array<double, 19> vTotal{};

    // The chosen line (the lookup's key value) and date; the form connects its controls here.
    std::function<double()> chosenLine = [] { return 0.0; };
    std::function<QDate()> chosenDate = [] { return QDate(); };
    // The company that owns the chosen line, whose letterhead the report carries; set by
    // readEmissionSwitch, which is given that company.
    double lineCompany = 0;
    // Where a company's logo comes from.
    std::function<QImage(double codigoEmpresa)> logoSource;

    // Steps of a report run, in the run's order.
    void loadLots();
    void readEmissionSwitch(double codigoEmpresa);
    void MontaColunas();
    void PreencheQuantidades();
    // The legend and the letterhead of the line's company (fetched once per company; a failure
    // leaves the report without it, the reason in the log), read with the data so that the
    // pages send nothing.
    void readLegendAndLogo();
    // Every data step above, in order, in one consistent read that ends with them: everything
    // the pages, printing and exports need is then in memory, and they send no statement. Run
    // once more from its start when the server ended the session meanwhile (Connection).
    // `progress`, when set, hears what comes next and how many of the four steps are done.
    void runDataSteps(double codigoEmpresa, const std::function<void(const QString &next, int done)> &progress = {});

    // The events bound in the layout.
    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    // "Não exibidas por falta de espaço: ..." naming every header row that the table being
    // printed has no column for, with its day total. Under the last table, the origins and
    // TOTAL a day of more than 22 header rows has beyond the 22, which only the workbook shows
    // (with the legend open); empty when there are none.
    QString unprintedRowsNote();

    // The tables the day's header rows print in: the main one (rows 1 to 18) and, for the rows
    // past it, continuation tables of at most R101Layout::ContinuationSlots columns each, printed
    // one after the other over the same lots (see Report::printAgain). 1 before a column plan.
    int tableCount() const;
    // The header rows (from 1) table `table` (from 0) prints.
    QList<int> headerRowsOf(int table) const;

private:
    // At the start of every generation: the arrangement the column plan left, then the main
    // table's (or, without lots, the page that says so).
    void startPrinting();
    // After a table's totals: the next table's arrangement, or back to the column plan's.
    bool printNextTable(int printed);
    void arrangeTable(int table);
    // What table `table` prints that can need room: its columns' widest texts, its totals.
    R101TableFit::Table tableTexts(int table) const;

    // The layout as built, and as the column plan left it.
    ReportItemStates m_designed;
    ReportItemStates m_planned;
    // Every header row of the column plan: its caption and its group.
    QList<R101Layout::TableColumn> m_headerColumns;
    // The table being printed (0: the main one).
    int m_table = 0;
    // The company whose logo m_logo holds; NaN before the first fetch.
    double m_logoCompany = std::numeric_limits<double>::quiet_NaN();
    QImage m_logo;
};
