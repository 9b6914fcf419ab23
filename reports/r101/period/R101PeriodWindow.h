#pragma once
// The period window of report R101, opened by "&Período" on the report form: a line and a first
// and last day (at first the 30 days ending at the form's date), and "Agrupar por" (Dia, Semana
// or Mês; by week beyond 90 days until the operator chooses). Two views: "&Tendência", the trend
// chart of the rates per 100 carcasses (one series per downgrade column, shown or hidden from the
// legend or from "Sé&ries", hidden ones staying hidden when the figures are read again) above
// the table of figures, whose "Dia" column stays in view; and "Carta de &controle", the control
// chart of a column chosen from a list above the table "Alertas" of every column, where a click
// on an alert shows its column and day. "&Visualiza" reads the figures again, "&Imprime" prints
// chart, table and the control pages (or prints to a file), "P&DF" saves them as a PDF and
// "&Planilha" as a workbook. It follows the report form's conventions: Enter moves to the next
// field, the buttons answer to Alt and their underlined letter, "&Sair" closes it.
//
// The figures on show are always named: the charts' titles give their line and period. When the
// line or a date is changed without "&Visualiza", charts and tables are greyed under
// "Desatualizado: pressione Visualiza" until they are read again (or the choices are put back).
// The outputs are always of the line and period chosen in the window: when the choices differ
// from the figures on show, the figures are read again first, and a choice that cannot be read
// writes nothing. A date typed in a date box is read as the box is left or an output is asked
// for; an impossible one is refused with a message, the previous date stays, and nothing runs
// for it.

#include "forms/C_Print_Form7.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/period/R101PeriodRows.h"

#include <QDate>
#include <QSet>
#include <functional>

class DataLookupComboBox;
class FrozenColumnTableView;
class QChartView;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;
class R101AlertsTableModel;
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
    QLabel *LabelAgrupar;
    QComboBox *ComboBoxAgrupar;
    SpeedButton *B_Series;
    SpeedButton *B_Pdf;
    SpeedButton *B_Planilha;
    QTabWidget *PaginasPeriodo;  // "&Tendência", "Carta de &controle"
    QChartView *ChartView;
    FrozenColumnTableView *GridFiguras;
    QLabel *LabelColuna;
    QComboBox *ComboBoxColuna;
    QLabel *LabelBase;
    QChartView *ChartControle;
    QLabel *LabelAlertas;
    QTableView *GridAlertas;
    QLabel *LabelDesatualizado;
    QLabel *LabelSituacao;

    double chosenLine() const;
    QDate firstDay() const;
    QDate lastDay() const;
    R101PeriodGrouping grouping() const;
    void setGrouping(R101PeriodGrouping grouping);

    // The figures on show (none before the first "&Visualiza").
    const R101PeriodFigures &figures() const;
    bool hasFigures() const { return m_loaded; }
    // Whether the figures on show are those of the line and period chosen.
    bool showsChosenFigures() const;
    // Whether charts and tables are greyed as figures of other choices than the ones typed.
    bool isMarkedStale() const { return m_stale; }
    R101PeriodTableModel *tableModel() const { return m_model; }
    // The control charts of the figures on show, and their alerts' table.
    const R101ControlChart &control() const { return m_control; }
    R101AlertsTableModel *alertsModel() const { return m_alertsModel; }
    // The column the control chart draws, and the day of the alert chosen in the table (none).
    int controlColumn() const;
    QDate markedDay() const { return m_markedDay; }
    // Which series the chart shows, one flag per column.
    QList<bool> visibleSeries() const;
    void setSeriesVisible(int column, bool visible);

    void FormShow();
    // "&Visualiza": the figures of the chosen line and period, read again. "&Imprime": the
    // period report of the chosen line and period printed, after the print dialog.
    void B_VisualizaClick(QObject *Sender) override;
    void B_PdfClick();
    void B_PlanilhaClick();
    // An alert of the table chosen: its column drawn, its day ringed.
    void showAlert(int row);

    // Asks where to save a file of the given kind, proposing a path; empty: the user gave up.
    // Replaced in tests; the default is the save dialog.
    std::function<QString(QWidget *parent, const QString &proposed, const QString &filter)> chooseSavePath;
    // Prints the period report; replaced in tests. The default shows the print dialog.
    std::function<void(const R101PeriodFigures &figures, const QList<bool> &visibleSeries, R101PeriodGrouping grouping)>
        printReport;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildParameters();
    void buildTrendPage();
    void buildControlPage();
    void buildButtons();
    bool takeTypedDates();
    void loadChosenFigures();
    void ensureChosenFigures();
    void showFigures();
    void showTrend();
    void showControl(int column);
    void rebuildSeriesMenu();
    void syncSeriesMenu();
    void updateStaleMark();
    void placeStaleMark();
    QString proposedPath(const QString &suffix) const;

    Query m_linesQuery;
    DataSetProvider m_linesProvider;
    DataSet m_lines;
    double m_initialLine;
    QDate m_initialLastDay;
    R101PeriodTableModel *m_model;
    R101AlertsTableModel *m_alertsModel;
    R101ControlChart m_control;
    QMenu *m_seriesMenu;
    // Captions of the series the operator hid: they stay hidden whatever is read next.
    QSet<QString> m_hiddenSeries;
    QDate m_markedDay;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_stale = false;
    bool m_groupingChosen = false;
};
