#include "reports/r101/EntryPoint.h"

#include "platform/Errors.h"
#include "platform/ui/FormatSettings.h"
#include "reports/r101/R101Report.h"
#include "session/U_Global_Library.h"

#include <QFileInfo>

namespace R101EntryPoint {

void open(std::uint8_t)
{
    throw ModuleError(QStringLiteral("The R101 report form is not available in this build of the module."));
}

void exportPdf(double idLinhaProducao, const char *date, const char *pdfPath)
{
    if (!Global_Library)
        throw ModuleError(QStringLiteral("The module is not loaded: its data module does not exist."));
    if (!date || !pdfPath)
        throw ModuleError(QStringLiteral("The PDF export needs a date and an output path (a null pointer was passed)."));
    const QString dateText = QString::fromUtf8(date);
    const QDate day = FormatSettings::global().parseDate(dateText);
    if (!day.isValid())
        throw ModuleError(QStringLiteral("'%1' is not a valid date: write it as dd/mm/yyyy.").arg(dateText));
    const QString path = QString::fromUtf8(pdfPath);
    if (path.isEmpty())
        throw ModuleError(QStringLiteral("The PDF export needs an output path."));

    R101Report report(Global_Library->DBXConnection);
    report.chosenLine = [idLinhaProducao] { return idLinhaProducao; };
    report.chosenDate = [day] { return day; };

    // The line must be one the session may report on, as in the form's list.
    report.data.openLines();
    DataSet &lines = report.data.cds_LinhaProducao;
    double company = -1;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat() == idLinhaProducao) {
            company = lines.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
            break;
        }
    }
    if (company < 0)
        throw ModuleError(QStringLiteral("Production line %1 is not an active slaughter line this session may see.")
                              .arg(FormatSettings::global().floatToText(idLinhaProducao)));

    report.loadLots();
    report.readEmissionSwitch(company);
    report.MontaColunas();
    report.PreencheQuantidades();
    report.ppRelatorio.exportPdf(path);
    if (!QFileInfo::exists(path))
        throw ModuleError(QStringLiteral("The PDF file %1 could not be written.").arg(path));
}

} // namespace R101EntryPoint
