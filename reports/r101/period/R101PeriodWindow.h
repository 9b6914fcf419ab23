#pragma once
// The period window of report R101, opened by "&Período" on the report form: a line and a first
// and last day (at first the 30 days ending at the form's date), the trend chart of the rates
// per 100 carcasses (one series per downgrade column, shown or hidden from the legend or from
// "Sé&ries"), and the table of figures below it. "&Visualiza" reads the figures again, "&Imprime"
// prints chart and table (or prints to a file), "P&DF" saves them as a PDF and "&Planilha" as a
// workbook. It follows the report form's conventions: Enter moves to the next field, the
// buttons answer to Alt and their underlined letter, "&Sair" closes it.
//
// The outputs are always of the line and period chosen in the window: when the choices differ
// from the figures on show (changed without "&Visualiza", or a period just refused), the
// figures are read again first, and a choice that cannot be read writes nothing. A date typed
// in a date box is read as the box is left or an output is asked for; an impossible one is
// refused with a message, the previous date stays, and nothing runs for it.

#include "forms/C_Print_Form7.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QDate>
#include <functional>

class DataLookupComboBox;
class QChartView;
class QLabel;
class QMenu;
class QTableView;
class R101PeriodFigures;
class R101PeriodTableModel;
class TDateEdit;

class TF_R101Periodo : public TCF_Print_Form7 {
    Q_OBJECT
public:
    // `line` and `lastDay` are the report form's choices.
    TF_R101Periodo(double line, const QDate &lastDay, QWidget *parent = nullptr);
    ~TF_R101Periodo() override;

    QLabel *Label1;
    DataLookupComboBox *DBLookupComboBoxLinha;
    QLabel *Label2;
    TDateEdit *cxDateEditPrimeiroDia;
    QLabel *Label3;
    TDateEdit *cxDateEditUltimoDia;
    SpeedButton *B_Series;
    SpeedButton *B_Pdf;
    SpeedButton *B_Planilha;
    QChartView *ChartView;
    QTableView *GridFiguras;
    QLabel *LabelSituacao;

    double chosenLine() const;
    QDate firstDay() const;
    QDate lastDay() const;

    // The figures on show (none before the first "&Visualiza").
    const R101PeriodFigures &figures() const;
    bool hasFigures() const { return m_loaded; }
    // Whether the figures on show are those of the line and period chosen.
    bool showsChosenFigures() const;
    R101PeriodTableModel *tableModel() const { return m_model; }
    // Which series the chart shows, one flag per column.
    QList<bool> visibleSeries() const;
    void setSeriesVisible(int column, bool visible);

    void FormShow();
    // "&Visualiza": the figures of the chosen line and period, read again. "&Imprime": the
    // period report of the chosen line and period printed, after the print dialog.
    void B_VisualizaClick(QObject *Sender) override;
    void B_PdfClick();
    void B_PlanilhaClick();

    // Asks where to save a file of the given kind, proposing a path; empty: the user gave up.
    // Replaced in tests; the default is the save dialog.
    std::function<QString(QWidget *parent, const QString &proposed, const QString &filter)> chooseSavePath;
    // Prints the period report; replaced in tests. The default shows the print dialog.
    std::function<void(const R101PeriodFigures &figures, const QList<bool> &visibleSeries)> printReport;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildParameters();
    void buildChartAndTable();
    void buildButtons();
    bool takeTypedDates();
    void loadChosenFigures();
    void ensureChosenFigures();
    void showFigures();
    void rebuildSeriesMenu();
    void syncSeriesMenu();
    QString proposedPath(const QString &suffix) const;

    Query m_linesQuery;
    DataSetProvider m_linesProvider;
    DataSet m_lines;
    double m_initialLine;
    QDate m_initialLastDay;
    R101PeriodTableModel *m_model;
    QMenu *m_seriesMenu;
    bool m_loaded = false;
    bool m_shown = false;
};
