#include "reports/r101/period/R101PeriodEntryPoint.h"

#include "platform/core/Errors.h"
#include "reports/r101/HeadlessInput.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodOutput.h"
#include "reports/r101/period/R101PeriodWindow.h"
#include "reports/r101/period/R101PeriodWorkbook.h"

#include <memory>

namespace R101PeriodEntryPoint {

namespace {

QString outputPath(const char *path, const QString &kind)
{
    if (!path || !*path)
        throw ModuleError(QStringLiteral("A exportação do período em %1 precisa de um caminho de saída.").arg(kind));
    return QString::fromUtf8(path);
}

R101PeriodFigures headlessFigures(double idLinhaProducao, const char *firstDate, const char *lastDate)
{
    Connection *connection = HeadlessInput::sessionConnection();
    const QDate first = HeadlessInput::parseDate(firstDate, QStringLiteral("inicial"));
    const QDate last = HeadlessInput::parseDate(lastDate, QStringLiteral("final"));
    R101PeriodFigures::checkPeriod(first, last);
    HeadlessInput::requireVisibleLine(connection, idLinhaProducao);
    return R101PeriodFigures::load(connection, idLinhaProducao, first, last);
}

}  // namespace

void installWindow()
{
    TF_RResumoDesclassificacoesRastreabilidade::setPeriodWindowOpener([](QWidget *parent, double line, const QDate &lastDay) {
        std::unique_ptr<TF_R101Periodo> window(TCF_Global_Form7::create<TF_R101Periodo>(line, lastDay, parent));
        window->exec();
    });
}

void exportPdf(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *pdfPath)
{
    const QString path = outputPath(pdfPath, QStringLiteral("PDF"));
    R101PeriodOutput::writePdf(headlessFigures(idLinhaProducao, firstDate, lastDate), path);
}

void exportXlsx(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *xlsxPath)
{
    const QString path = outputPath(xlsxPath, QStringLiteral("XLSX"));
    R101PeriodWorkbook::write(headlessFigures(idLinhaProducao, firstDate, lastDate), path);
}

}  // namespace R101PeriodEntryPoint
