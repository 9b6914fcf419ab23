#include "reports/r101/period/R101PeriodOutput.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/UserChoices.h"
#include "reports/r101/R101FileNames.h"
#include "reports/r101/period/R101PeriodReport.h"

#include <QDir>
#include <QFileInfo>

namespace R101PeriodOutput {

QPair<QDate, QDate> defaultPeriod(const QDate &lastDay)
{
    return {lastDay.addDays(-(DefaultDays - 1)), lastDay};
}

QString defaultFolder()
{
    return UserChoices::saveFolder();
}

QString proposedPath(const QString &folder, double line, const QDate &first, const QDate &last, const QString &suffix)
{
    return QDir(folder).filePath(R101FileNames::period(R101FileNames::lineNumber(line), first, last, suffix));
}

void writePdf(const R101PeriodFigures &figures, const QString &path, const QList<bool> &visibleSeries,
              R101PeriodGrouping grouping)
{
    if (path.isEmpty())
        throw ModuleError(QStringLiteral("Informe o arquivo em que o PDF deve ser gravado."));
    if (QFileInfo(path).isDir())
        throw ModuleError(QStringLiteral("O PDF não pôde ser gravado: %1 é uma pasta, não um arquivo.").arg(path));
    R101PeriodReport printed(figures, visibleSeries, grouping);
    printed.report.exportPdf(path);
}

bool print(const R101PeriodFigures &figures, const QList<bool> &visibleSeries, R101PeriodGrouping grouping)
{
    R101PeriodReport printed(figures, visibleSeries, grouping);
    printed.report.setDeviceType(Report::printerDevice());
    printed.report.setDefaultFileName(
        proposedPath(defaultFolder(), figures.line, figures.first, figures.last, QStringLiteral("pdf")));
    return printed.report.print();
}

}  // namespace R101PeriodOutput
