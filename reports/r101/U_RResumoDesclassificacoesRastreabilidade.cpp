#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"

#include "forms/DataLookupComboBox.h"
#include "forms/SaveFileDialog.h"
#include "forms/U_Preview7.h"
#include "forms/ToolBarParts.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/UserFolders.h"
#include "platform/ui/AppServices.h"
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

    B_Periodo = addSpeedButtonAfter(B_Imprime, B_Imprime, QStringLiteral("B_Periodo"), QStringLiteral("&Período"),
                                    QStringLiteral("Desclassificações da linha ao longo de um período"));
    B_Periodo->OnClick = [this](QObject *) { B_PeriodoClick(); };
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
    if (F_RResumoDesclassificacoesRastreabilidade == this)
        F_RResumoDesclassificacoesRastreabilidade = nullptr;
}

double TF_RResumoDesclassificacoesRastreabilidade::chosenLine() const
{
    const QVariant key = DBLookupComboBoxLinha->keyValue();
    return key.isNull() ? 0.0 : key.toDouble();
}

QDate TF_RResumoDesclassificacoesRastreabilidade::chosenDate() const
{
    return cxDateEditDataAbate->date();
}

void TF_RResumoDesclassificacoesRastreabilidade::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous())
        AppServices::guarded([this] { FormShow(); });
}

void TF_RResumoDesclassificacoesRastreabilidade::FormShow()
{
    cxDateEditDataAbate->setDate(QDate::currentDate());
    R101ReportData &data = m_report->data;
    data.openLines();
    // The list's current row: right after opening, the current company's first line.
    const QVariant key = data.cds_LinhaProducao.isEmpty()
        ? QVariant(0.0)
        : QVariant(data.cds_LinhaProducao.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat());
    DBLookupComboBoxLinha->setKeyValue(key);
}

void TF_RResumoDesclassificacoesRastreabilidade::B_VisualizaClick(QObject *Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    // A date just refused as the box was left: the operator is told why, and no report runs for
    // a date that was not the one typed.
    if (cxDateEditDataAbate->takeRefusal())
        return;
    R101Report &r = *m_report;
    const DataSet &lines = r.data.cds_LinhaProducao;
    const double company =
        lines.active() && !lines.isEmpty() && !lines.eof() ? lines.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() : 0.0;
    // One state of the database, read before anything is shown and ended with the data steps:
    // the preview, printing and the workbook use what is in memory, and a writer is never held
    // back by a preview left open.
    r.runDataSteps(company);
    if (Sender == B_Visualiza) {
        r.ppRelatorio.setDeviceType(Report::screenDevice());
        openPreview(r.ppRelatorio);
    } else if (Sender == B_Imprime) {
        r.ppRelatorio.setDeviceType(Report::printerDevice());
        r.ppRelatorio.print();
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
    const QString name =
        QStringLiteral("R101-%1-%2.xlsx")
            .arg(FormatSettings::global().floatToText(chosenLine()), chosenDate().toString(QStringLiteral("dd-MM-yyyy")));
    return QDir(UserFolders::documents()).filePath(name);
}

void TF_RResumoDesclassificacoesRastreabilidade::B_PlanilhaClick(QWidget *window)
{
    const QString path = chooseWorkbookPath ? chooseWorkbookPath(window, proposedWorkbookPath()) : QString();
    if (path.isEmpty())
        return;
    {
        const AppServices::HourglassCursor busy;
        // The run on show: the data sets the preview prints from, not a new run.
        R101Workbook::fromReport(*m_report).write(path);
    }
    AppServices::messageBox(
        window, QMessageBox::Information, QStringLiteral("Planilha"),
        QStringLiteral("A planilha foi gravada em %1.").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}
