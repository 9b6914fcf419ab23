#pragma once
// The R101 parameter form: a production line and a slaughter date; "&Visualiza" previews the
// report, "&Imprime" prints it directly. Both run the whole report: the lots are loaded again,
// the emission-date switch read, the columns planned and the counts filled. The preview gets a
// "Planilha" button that saves the same run as an XLSX workbook. The form opens on the line the
// user chose last, when the list still has it.

#include "forms/C_Print_Form7.h"
#include "forms/DateEdit.h"
#include "reports/r101/R101Report.h"

#include <functional>
#include <memory>

class DataLookupComboBox;
class TCF_Preview7;
class QLabel;

class TF_RResumoDesclassificacoesRastreabilidade : public TCF_Print_Form7 {
    Q_OBJECT
public:
    explicit TF_RResumoDesclassificacoesRastreabilidade(QWidget *parent = nullptr);
    ~TF_RResumoDesclassificacoesRastreabilidade() override;

    QLabel *lineCaption;  // Label1: "Linha Produção"
    DataLookupComboBox *DBLookupComboBoxLinha;
    QLabel *dateCaption;  // Label2: "Data do Abate"
    TDateEdit *cxDateEditDataAbate;

    // The report with its data chains, layout and events.
    R101Report &report() { return *m_report; }
    Report &ppRelatorio() { return m_report->ppRelatorio; }
    bool ImprimiDataEmissao() const { return m_report->ImprimiDataEmissao; }

    // The chosen line (the list's key value as a float, 0 when none) and date.
    double chosenLine() const;
    QDate chosenDate() const;

    void FormShow();
    // The report run, for both buttons, told apart by the sender.
    void B_VisualizaClick(QObject *Sender) override;

    // Opens the preview for a report; replaced in tests. The default creates a TCF_Preview7
    // owned by this form, keeps it in CF_Preview7 while it is shown and releases it afterwards,
    // also when Execute fails.
    std::function<void(Report &)> openPreview;

    // Adds the "Planilha" button to a preview of this form's report.
    void addWorkbookButton(TCF_Preview7 &preview);
    // The "Planilha" click: asks where to save and writes the workbook of the run on show.
    void B_PlanilhaClick(QWidget *window);
    // R101-<line>-<yyyy-mm-dd>.xlsx (R101FileNames) in the folder the user last saved in, else
    // the documents folder (UserChoices).
    QString proposedWorkbookPath() const;
    // Where the line chosen last is remembered for the user (UserChoices).
    static QString lineChoiceKey() { return QStringLiteral("r101/line"); }

    // Asks where to save the workbook, proposing a path; an empty answer means the user gave
    // up. Replaced in tests; the default is the save dialog.
    std::function<QString(QWidget *parent, const QString &proposed)> chooseWorkbookPath;

    // "&Período": the period window for the chosen line, ending on the chosen date.
    SpeedButton *B_Periodo;
    void B_PeriodoClick();
    // Opens the period window for a line and the period's last day, over `parent`. The period
    // view sits above the daily report and installs its window here when the module starts;
    // tests install their own.
    using PeriodWindowOpener = std::function<void(QWidget *parent, double line, const QDate &lastDay)>;
    static void setPeriodWindowOpener(PeriodWindowOpener opener);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void previewReport(Report &report);
    void rememberLine();

    std::unique_ptr<R101Report> m_report;
};

// The report form created last.
extern TF_RResumoDesclassificacoesRastreabilidade *F_RResumoDesclassificacoesRastreabilidade;
