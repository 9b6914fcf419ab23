#include "reports/r101/period/R101PeriodEntryPoint.h"

#include "platform/core/Errors.h"
#include "platform/core/OutputFile.h"
#include "platform/data/Query.h"
#include "reports/r101/R101Statements.h"
#include "reports/r101/period/R101AlertsCsv.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/HeadlessInput.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodOutput.h"
#include "reports/r101/period/R101PeriodWindow.h"
#include "reports/r101/period/R101PeriodWorkbook.h"

#include <cstdio>
#include <memory>
#include <set>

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

// The lines the session may report on, as the report form lists them, by number.
QList<double> visibleLines(Connection *connection)
{
    Query lines(connection);
    lines.setSql(R101Statements::linhaProducao());
    std::set<double> ids;
    lines.forEachRow(
        [&](const QList<QVariant> &row) { ids.insert(row[lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"))].toDouble()); });
    return QList<double>(ids.begin(), ids.end());
}

void writeCsv(const QByteArray &text, const char *csvPath)
{
    if (!csvPath) {
        if (std::fwrite(text.constData(), 1, size_t(text.size()), stdout) != size_t(text.size()) || std::fflush(stdout) != 0)
            throw ModuleError(QStringLiteral("Os alertas não puderam ser escritos na saída padrão."));
        return;
    }
    const QString path = outputPath(csvPath, QStringLiteral("CSV"));
    // Through the module's one writer: a device, a FIFO or a link is refused and an existing file
    // stays as it was unless the whole text reached the disk.
    OutputFile file(path, [](const QString &target, const QString &why) {
        return QStringLiteral("Os alertas não puderam ser gravados em %1: %2.").arg(target, why);
    });
    file.start();
    if (file.write(text) != text.size())
        file.failWriting();
    file.commit();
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
    const R101PeriodFigures figures = headlessFigures(idLinhaProducao, firstDate, lastDate);
    R101PeriodOutput::writePdf(figures, path, {}, R101PeriodRows::defaultFor(figures.first, figures.last));
}

void exportXlsx(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *xlsxPath)
{
    const QString path = outputPath(xlsxPath, QStringLiteral("XLSX"));
    const R101PeriodFigures figures = headlessFigures(idLinhaProducao, firstDate, lastDate);
    R101PeriodWorkbook::write(figures, path, R101PeriodRows::defaultFor(figures.first, figures.last));
}

int exportAlertsCsv(double idLinhaProducao, const char *firstDate, const char *lastDate, const char *csvPath)
{
    if (csvPath && !*csvPath)
        throw ModuleError(QStringLiteral("A exportação dos alertas em CSV recebeu um caminho de saída vazio."));
    Connection *connection = HeadlessInput::sessionConnection();
    const QDate first = HeadlessInput::parseDate(firstDate, QStringLiteral("inicial"));
    const QDate last = HeadlessInput::parseDate(lastDate, QStringLiteral("final"));
    R101PeriodFigures::checkPeriod(first, last);
    QList<double> lines;
    if (idLinhaProducao == 0) {
        lines = visibleLines(connection);
    } else {
        HeadlessInput::requireVisibleLine(connection, idLinhaProducao);
        lines << idLinhaProducao;
    }
    // Every line is read before anything is written: the CSV is whole or not there.
    QList<R101AlertsCsv::LineAlerts> alerts;
    for (const double line : lines) {
        const R101PeriodFigures figures = R101PeriodFigures::load(connection, line, first, last);
        R101AlertsCsv::LineAlerts lineAlerts{line, {}, R101ControlChart::of(figures).alerts};
        for (const R101PeriodColumn &column : figures.columns)
            lineAlerts.captions << column.caption;
        alerts << lineAlerts;
    }
    writeCsv(R101AlertsCsv::text(alerts), csvPath);
    return R101AlertsCsv::rowCount(alerts);
}

}  // namespace R101PeriodEntryPoint
