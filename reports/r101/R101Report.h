#pragma once
// Report R101 without its window: the data chains, the layout, the column plan and the band
// events, driven by the chosen line and date. The parameter form and the headless PDF export
// both run a report through it.

#include "platform/report/Report.h"
#include "platform/report/DataSetPipeline.h"
#include "reports/r101/R101ReportData.h"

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
    DataSetPipeline lotsPipeline;
    DataSetPipeline legendPipeline;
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

    // The events bound in the layout.
    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    // "Não exibidas por falta de espaço: ..." naming every header row past the printed columns
    // with its day total; empty when every header row has its column.
    QString unprintedRowsNote();

private:
    // The company whose logo the image holds; NaN before the first fetch.
    double m_logoCompany = std::numeric_limits<double>::quiet_NaN();
};
