#pragma once
// The data chains of report R101 (query -> provider -> in-memory data set), all on one
// connection, and the steps of a report run that only touch data: loading the lots, the
// emission-date switch, the header rows, the per-lot counts and the legend. The form drives
// them; tests drive them without a window.

#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QDate>
#include <QHash>
#include <optional>

class Connection;

class R101ReportData {
public:
    explicit R101ReportData(Connection *connection);

    Query Q_LinhaProducao;
    DataSetProvider dsp_LinhaProducao;
    DataSet cds_LinhaProducao;

    Query Q_Relatorio;
    DataSetProvider dsp_Relatorio;
    DataSet cds_Relatorio;

    Query Q_SiglasCabecalho;
    // Every count of the day in one statement.
    Query Q_QuantidadesDia;

    Query qLegendaHabilitacao;
    DataSetProvider dspLegendaHabilitacao;
    DataSet cdsLegendaHabilitacao;

    // Opens the production lines (nothing happens when already open).
    void openLines();
    // Closes cds_Relatorio, binds the line and date and loads every lot. On a day without lots
    // it also reads the line's title (lineWithoutLots), for the page that says so.
    void loadLots(double idLinhaProducao, const QDate &dataAbate);
    // What the lot rows would give the title block and the footer: the line, the establishment
    // and the session's user.
    struct LineTitle {
        QString linhaProducao;
        QString sif;
        QString usuario;
    };
    // Set by loadLots on a day without lots of a line that exists; empty otherwise.
    std::optional<LineTitle> lineWithoutLots;
    // True when the company prints the emission date (DATA_EMISSAO_RELATORIO = 1); a missing
    // row or null reads as 0. The query is freed on every path.
    bool emissionDateSwitch(double codigoEmpresa);
    // Closes, binds and opens the header rows, on their first row.
    void openHeaderRows(double idLinhaProducao, const QDate &dataAbate);
    // For every lot row and header row p: COLUNAp := the lot's count for that header row (0 when
    // it has none), from one run of the day's counts for the line and date. Header rows with the
    // same key get the same figure; header rows past the last COLUNA field (the 20th to 22nd)
    // have no column: their counts go to countsWithoutColumn. Leaves cds_Relatorio on its first
    // row.
    void preencheQuantidades(double idLinhaProducao, const QDate &dataAbate);
    // The counts of the header rows that have no COLUNA field, by lot row (cds_Relatorio's
    // order) and then in header row order; empty when every header row has its field.
    QList<QList<double>> countsWithoutColumn;
    // The count of lot row `row` (from 0) for header row `headerRow` (from 1), wherever it is
    // kept; 0 when there is none.
    double count(int row, int headerRow) const;
    // The sum of a header row's counts over the day's lots.
    double dayTotal(int headerRow) const;
    // A header row's counts, one per lot row in cds_Relatorio's order.
    QList<double> counts(int headerRow) const;

    // The header query keeps 22 rows: on a day with more, TOTAL and then the origins of highest
    // priority are cut (in Oracle's ROWNUM <= 22, before sorting). The day's counts still come
    // for every origin and for TOTAL; those the header rows lost are kept here, and with the
    // legend open (which lists every origin of the day) they become the rows past the cut.
    struct RowPastTheCut {
        QString caption;
        QList<double> counts;  // one per lot row
        double dayTotal = 0;
    };
    // The rows past the cut, origins by the legend's order then TOTAL; empty when the day has
    // at most 22 header rows or the legend is not open.
    QList<RowPastTheCut> rowsPastTheCut() const;
    // Closes, binds and reopens the legend.
    void openLegend(double idLinhaProducao, const QDate &dataAbate);

private:
    // Writes the day's figures (by lot id, one per header row) into the lot rows' COLUNA fields,
    // by header row (-1: no field), and the rest into countsWithoutColumn.
    void storeFigures(const QHash<qint64, QList<double>> &figuresByLot, const QList<int> &fields);
    // Where a header row without a COLUNA field is in countsWithoutColumn's rows.
    int asideIndex(int headerRow) const;
    // The origin counts (and TOTAL's) that reached no header row, by abbreviation and lot id;
    // kept on a day of 22 header rows only, when some may have been cut.
    QHash<QString, QHash<qint64, double>> m_pastTheCut;
};
