#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"

#include "forms/DataLookupComboBox.h"
#include "forms/SaveFileDialog.h"
#include "forms/U_Preview7.h"
#include "forms/ToolBarParts.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/UserChoices.h"
#include "platform/ui/AppServices.h"
#include "platform/ui/BusyFeedback.h"
#include "reports/r101/R101FileNames.h"
#include "reports/r101/R101LineList.h"
#include "reports/r101/R101Workbook.h"
#include "session/U_Global_Library.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QShowEvent>

TF_RResumoDesclassificacoesRastreabilidade *F_RResumoDesclassificacoesRastreabilidade = nullptr;

namespace {

QString askWorkbookPath(QWidget *parent, const QString &proposed)
{
    return SaveFileDialog::ask(parent, QStringLiteral("Salvar planilha"), proposed,
                               QStringLiteral("Planilhas do Excel (*.xlsx)"));
}

}  // namespace

TF_RResumoDesclassificacoesRastreabilidade::TF_RResumoDesclassificacoesRastreabilidade(QWidget *parent)
    : TCF_Print_Form7(parent),
      m_report(std::make_unique<R101Report>(Global_Library ? Global_Library->DBXConnection : nullptr))
{
    setObjectName(QStringLiteral("F_RResumoDesclassificacoesRastreabilidade"));
    setWindowTitle(QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
    setClientSize(513, 233);

    lineCaption = new QLabel(QStringLiteral("Linha Produção"), this);
    lineCaption->setObjectName(QStringLiteral("Label1"));
    lineCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineCaption->setGeometry(8, 92, 100, 21);
    DBLookupComboBoxLinha = new DataLookupComboBox(this);
    DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    DBLookupComboBoxLinha->setGeometry(116, 92, 370, 23);
    R101LineList::attach(DBLookupComboBoxLinha, &m_report->data.cds_LinhaProducao);

    dateCaption = new QLabel(QStringLiteral("Data do Abate"), this);
    dateCaption->setObjectName(QStringLiteral("Label2"));
    dateCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateCaption->setGeometry(8, 128, 100, 21);
    cxDateEditDataAbate = new TDateEdit(this);
    cxDateEditDataAbate->setObjectName(QStringLiteral("cxDateEditDataAbate"));
    cxDateEditDataAbate->setGeometry(116, 128, 120, 23);

    setTabOrder(DBLookupComboBoxLinha, cxDateEditDataAbate);

    m_report->chosenLine = [this] { return chosenLine(); };
    m_report->chosenDate = [this] { return chosenDate(); };
    // "&Imprime" runs the same handler as "&Visualiza"; the sender tells them apart.
    B_Imprime->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    openPreview = [this](Report &report) { previewReport(report); };
    chooseWorkbookPath = askWorkbookPath;

    // After "&Sair": every inherited control keeps its place on the tool bar (the divider at 135,
    // "&Sair" at 143), and the form's own button comes after them.
    B_Periodo = addSpeedButtonAfter(B_Sair, B_Imprime, QStringLiteral("B_Periodo"), QStringLiteral("&Período"),
                                    QStringLiteral("Desclassificações da linha ao longo de um período"));
    B_Periodo->OnClick = [this](QObject *) { B_PeriodoClick(); };

    // The line the user picks is the one the form opens on next time.
    connect(DBLookupComboBoxLinha, &QComboBox::activated, this, [this] { rememberLine(); });
}

namespace {

TF_RResumoDesclassificacoesRastreabilidade::PeriodWindowOpener &periodWindowOpener()
{
    static TF_RResumoDesclassificacoesRastreabilidade::PeriodWindowOpener opener;
    return opener;
}

}  // namespace

void TF_RResumoDesclassificacoesRastreabilidade::setPeriodWindowOpener(PeriodWindowOpener opener)
{
    periodWindowOpener() = std::move(opener);
}

void TF_RResumoDesclassificacoesRastreabilidade::B_PeriodoClick()
{
    if (!periodWindowOpener())
        throw ModuleError(QStringLiteral("A janela do período não está disponível neste programa."));
    periodWindowOpener()(this, chosenLine(), chosenDate());
}

TF_RResumoDesclassificacoesRastreabilidade::~TF_RResumoDesclassificacoesRastreabilidade()
{
    // Cleared only if it still points here: destroying an older form must not wipe the pointer to
    // a newer one.
    if (F_RResumoDesclassificacoesRastreabilidade == this)
        F_RResumoDesclassificacoesRastreabilidade = nullptr;
}

double TF_RResumoDesclassificacoesRastreabilidade::chosenLine() const
{
    const QVariant key = DBLookupComboBoxLinha->keyValue();
    // No selection reads as 0, the same key FormShow sets when the list is empty.
    return key.isNull() ? 0.0 : key.toDouble();
}

QDate TF_RResumoDesclassificacoesRastreabilidade::chosenDate() const
{
    return cxDateEditDataAbate->date();
}

void TF_RResumoDesclassificacoesRastreabilidade::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Running FormShow for them would throw away the user's line and date.
    if (!event->spontaneous())
        AppServices::guarded([this] { FormShow(); });
}

void TF_RResumoDesclassificacoesRastreabilidade::FormShow()
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    R101ReportData &data = m_report->data;
    data.openLines();
    // The line chosen last while the list still has it; otherwise the list's current row, right
    // after opening the current company's first line.
    const QVariant key = data.cds_LinhaProducao.isEmpty()
        ? QVariant(0.0)
        : QVariant(data.cds_LinhaProducao.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat());
    bool remembered = false;
    const double last = UserChoices::value(lineChoiceKey()).toDouble(&remembered);
    DBLookupComboBoxLinha->setKeyValue(remembered ? QVariant(last) : key);
    if (DBLookupComboBoxLinha->keyValue().isNull())
        DBLookupComboBoxLinha->setKeyValue(key);
}

void TF_RResumoDesclassificacoesRastreabilidade::rememberLine()
{
    const QVariant key = DBLookupComboBoxLinha->keyValue();
    if (!key.isNull())
        UserChoices::setValue(lineChoiceKey(), key.toDouble());
}

void TF_RResumoDesclassificacoesRastreabilidade::B_VisualizaClick(QObject *Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    // A date just refused as the box was left: the operator is told why, and no report runs for
    // a date that was not the one typed.
    if (cxDateEditDataAbate->takeRefusal())
        return;
    R101Report &r = *m_report;
    rememberLine();
    const DataSet &lines = r.data.cds_LinhaProducao;
    const double company =
        lines.active() && !lines.isEmpty() && !lines.eof() ? lines.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() : 0.0;
    {
        // A server a network away can take a while: the hourglass, then a word on the steps.
        BusyFeedback busy(QStringLiteral("Lendo os lotes do dia..."), 4);
        // One state of the database, read before anything is shown and ended with the data
        // steps: the preview, printing and the workbook use what is in memory, and a writer is
        // never held back by a preview left open.
        r.runDataSteps(company, [&busy](const QString &next, int done) {
            busy.step(done);
            if (!next.isEmpty())
                busy.setText(next);
        });
    }
    // Every output of this run (the preview, a print, a PDF, the workbook) carries one emission
    // time and offers one file name.
    r.ppRelatorio.setPrintDateTime(QDateTime::currentDateTime());
    r.ppRelatorio.setDefaultFileName(
        R101FileNames::day(R101FileNames::lineNumber(chosenLine()), chosenDate(), QStringLiteral("pdf")));
    if (Sender == B_Visualiza) {
        r.ppRelatorio.setDeviceType(Report::screenDevice());
        openPreview(r.ppRelatorio);
    } else if (Sender == B_Imprime) {
        r.ppRelatorio.setDeviceType(Report::printerDevice());
        if (!r.ppRelatorio.print() && r.ppRelatorio.jobCancelled())
            AppServices::messageBox(this, QMessageBox::Information, QStringLiteral("Imprime"),
                                    QStringLiteral("Impressão cancelada"));
    }
}

void TF_RResumoDesclassificacoesRastreabilidade::previewReport(Report &report)
{
    // The form owns its preview window.
    TCF_Preview7::showReport(this, &report, [this](TCF_Preview7 &preview) { addWorkbookButton(preview); });
}

void TF_RResumoDesclassificacoesRastreabilidade::addWorkbookButton(TCF_Preview7 &preview)
{
    SpeedButton *button =
        preview.addToolButton("B_Planilha", QStringLiteral("&Planilha"),
                              QStringLiteral("Salvar a tabela do relatório como planilha (XLSX)"), QStyle::SP_DialogSaveButton);
    TCF_Preview7 *window = &preview;
    button->OnClick = [this, window](QObject *) { B_PlanilhaClick(window); };
}

QString TF_RResumoDesclassificacoesRastreabilidade::proposedWorkbookPath() const
{
    return UserChoices::proposedPath(
        R101FileNames::day(R101FileNames::lineNumber(chosenLine()), chosenDate(), QStringLiteral("xlsx")));
}

void TF_RResumoDesclassificacoesRastreabilidade::B_PlanilhaClick(QWidget *window)
{
    const QString path = chooseWorkbookPath ? chooseWorkbookPath(window, proposedWorkbookPath()) : QString();
    if (path.isEmpty())
        return;
    {
        const AppServices::HourglassCursor busy;
        // The run on show: the data sets the preview prints from, not a new run, with its
        // emission time.
        const QDateTime emitted = m_report->ppRelatorio.printDateTime();
        R101Workbook::fromReport(*m_report, emitted.isValid() ? emitted : QDateTime::currentDateTime()).write(path);
    }
    AppServices::messageBox(
        window, QMessageBox::Information, QStringLiteral("Planilha"),
        QStringLiteral("A planilha foi gravada em %1.").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}
