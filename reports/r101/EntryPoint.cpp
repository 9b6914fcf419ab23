#include "reports/r101/EntryPoint.h"

#include "platform/core/DateInput.h"
#include "platform/core/Errors.h"
#include "platform/ui/AppServices.h"
#include "platform/core/FileWriteFailure.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Report.h"
#include "reports/r101/R101Workbook.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "session/ServerLookups.h"
#include "session/U_Global_Library.h"

#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace R101EntryPoint {

namespace {

std::function<double()> s_serverClock;
std::function<double()> s_localClock;

}  // namespace

void setClocks(std::function<double()> server, std::function<double()> local)
{
    s_serverClock = std::move(server);
    s_localClock = std::move(local);
}

void open(std::uint8_t modal)
{
    using Form = TF_RResumoDesclassificacoesRastreabilidade;
    Form *form = TCF_Global_Form7::create<Form>();
    AppServices::adoptWindow(form);
    F_RResumoDesclassificacoesRastreabilidade = form;
    if (modal == 0) {
        // A closed modeless form goes at once; it never ends the host's event loop.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setAttribute(Qt::WA_QuitOnClose, false);
        form->show();
        return;
    }
    std::unique_ptr<Form> owned(form);
    double server = 0;
    if (s_serverClock)
        server = s_serverClock();
    else if (Global_Library)
        Global_Library->DBXConnection->retryingOnce([&] { server = DataHoraServidor(); });
    else
        server = DataHoraServidor();
    const double local = s_localClock ? s_localClock() : toDayNumber(QDateTime::currentDateTime());
    if (server - 0.125 > local || server + 0.125 < local) {
        AppServices::messageBox(nullptr, QMessageBox::Warning, QStringLiteral("R101"),
                                QStringLiteral("Data/hora do servidor é muito diferente do computador local."), QMessageBox::Ok);
        return;
    }
    form->exec();
}

namespace {

// The checks of a headless export, the report's data steps in the form's order (the lots, the
// emission switch, the column plan and the counts), then `output`, all reading one state of the
// database. Both file outputs run here, so they print the same numbers. `kind` names the output
// in the messages ("PDF", "XLSX").
void runHeadless(double idLinhaProducao, const char *date, const char *outputPath, const QString &kind,
                 const std::function<void(R101Report &)> &output)
{
    if (!Global_Library)
        throw ModuleError(QStringLiteral("O módulo não está carregado: o seu módulo de dados não existe."));
    if (!date || !outputPath)
        throw ModuleError(
            QStringLiteral("A exportação em %1 precisa de uma data e de um caminho de saída (foi passado um ponteiro nulo).")
                .arg(kind));
    const QDate day = DateInput::require(QString::fromUtf8(date));
    if (QString::fromUtf8(outputPath).isEmpty())
        throw ModuleError(QStringLiteral("A exportação em %1 precisa de um caminho de saída.").arg(kind));

    auto report = std::make_unique<R101Report>(Global_Library->DBXConnection);
    report->chosenLine = [idLinhaProducao] { return idLinhaProducao; };
    report->chosenDate = [day] { return day; };

    // The line must be one the session may report on, as in the form's list.
    Global_Library->DBXConnection->retryingOnce([&] { report->data.openLines(); });
    DataSet &lines = report->data.cds_LinhaProducao;
    double company = -1;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat() == idLinhaProducao) {
            company = lines.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
            break;
        }
    }
    if (company < 0)
        throw ModuleError(QStringLiteral("A linha de produção %1 não é uma linha de abate ativa visível para esta sessão.")
                              .arg(FormatSettings::global().floatToText(idLinhaProducao)));

    report->runDataSteps(company);
    output(*report);
}

}  // namespace

void exportPdf(double idLinhaProducao, const char *date, const char *pdfPath)
{
    runHeadless(idLinhaProducao, date, pdfPath, QStringLiteral("PDF"), [pdfPath](R101Report &report) {
        const QString path = QString::fromUtf8(pdfPath);
        report.ppRelatorio.exportPdf(path);
        if (!QFileInfo::exists(path))
            throw ModuleError(
                QStringLiteral("Não foi possível gravar o arquivo PDF %1: %2.").arg(path, FileWriteFailure::reason(path)));
    });
}

void exportXlsx(double idLinhaProducao, const char *date, const char *xlsxPath)
{
    runHeadless(idLinhaProducao, date, xlsxPath, QStringLiteral("XLSX"),
                [xlsxPath](R101Report &report) { R101Workbook::fromReport(report).write(QString::fromUtf8(xlsxPath)); });
}

}  // namespace R101EntryPoint
