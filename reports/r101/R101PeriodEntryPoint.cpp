#include "reports/r101/R101PeriodEntryPoint.h"

#include "platform/Errors.h"
#include "platform/data/Query.h"
#include "platform/ui/FormatSettings.h"
#include "reports/r101/R101Archive.h"
#include "reports/r101/R101PeriodFigures.h"
#include "reports/r101/R101PeriodOutput.h"
#include "reports/r101/R101PeriodWorkbook.h"
#include "reports/r101/R101Statements.h"
#include "session/U_Global_Library.h"

#include <cmath>

namespace R101PeriodEntryPoint {

namespace {

Connection *sessionConnection()
{
    if (!Global_Library)
        throw ModuleError(QStringLiteral("O módulo não está carregado: o seu módulo de dados não existe."));
    return Global_Library->DBXConnection;
}

QDate parseDate(const char *text, const QString &which)
{
    if (!text)
        throw ModuleError(QStringLiteral("Falta a data %1 (foi passado um ponteiro nulo).").arg(which));
    const QString dateText = QString::fromUtf8(text);
    const QDate day = FormatSettings::global().parseDate(dateText);
    if (!day.isValid())
        throw ModuleError(QStringLiteral("'%1' não é uma data %2 válida: escreva-a como dd/mm/aaaa.").arg(dateText, which));
    return day;
}

QString outputPath(const char *path, const QString &kind)
{
    if (!path || !*path)
        throw ModuleError(QStringLiteral("A exportação do período em %1 precisa de um caminho de saída.").arg(kind));
    return QString::fromUtf8(path);
}

// The line must be one the session may report on, as in the report form's list.
void requireVisibleLine(Connection *connection, double idLinhaProducao)
{
    Query lines(connection);
    lines.setSql(R101Statements::linhaProducao());
    bool visible = false;
    lines.forEachRow([&](const QList<QVariant> &row) {
        visible = visible || row[lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"))].toDouble() == idLinhaProducao;
    });
    if (!visible)
        throw ModuleError(QStringLiteral("A linha de produção %1 não é uma linha de abate ativa visível para esta sessão.")
                              .arg(FormatSettings::global().floatToText(idLinhaProducao)));
}

R101PeriodFigures headlessFigures(double idLinhaProducao, const char *firstDate, const char *lastDate)
{
    Connection *connection = sessionConnection();
    const QDate first = parseDate(firstDate, QStringLiteral("inicial"));
    const QDate last = parseDate(lastDate, QStringLiteral("final"));
    R101PeriodFigures::checkPeriod(first, last);
    requireVisibleLine(connection, idLinhaProducao);
    return R101PeriodFigures::load(connection, idLinhaProducao, first, last);
}

}  // namespace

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

void archive(const char *folder, const char *firstDate, const char *lastDate, double idLinhaProducao, bool workbooks,
             const std::function<void(const char *message)> &progress)
{
    Connection *connection = sessionConnection();
    if (!folder || !*folder)
        throw ModuleError(QStringLiteral("Informe a pasta do arquivo de relatórios."));
    R101Archive::Options options;
    options.folder = QString::fromUtf8(folder);
    options.first = parseDate(firstDate, QStringLiteral("inicial"));
    options.last = parseDate(lastDate, QStringLiteral("final"));
    options.workbooks = workbooks;
    if (!std::isfinite(idLinhaProducao) || idLinhaProducao < 0 || idLinhaProducao > 1e15
        || idLinhaProducao != std::floor(idLinhaProducao))
        throw ModuleError(
            QStringLiteral("A linha de produção do arquivo de relatórios deve ser um número inteiro (0 para todas)."));
    if (idLinhaProducao > 0)
        options.line = qint64(idLinhaProducao);

    R101Archive run(connection);
    if (progress)
        run.progress = [&progress](const QString &message) { progress(message.toUtf8().constData()); };
    const R101Archive::Result result = run.run(options);
    if (!result.failures.isEmpty())
        throw ModuleError(QStringLiteral("%1 de %2 relatório(s) não foram arquivados; o manifesto lista os demais:\n%3")
                              .arg(result.failures.size())
                              .arg(result.reports)
                              .arg(result.failures.join(QLatin1Char('\n'))));
}

}  // namespace R101PeriodEntryPoint
