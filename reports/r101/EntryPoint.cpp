#include "reports/r101/EntryPoint.h"

#include "platform/Errors.h"

namespace R101EntryPoint {

void open(std::uint8_t)
{
    throw ModuleError(QStringLiteral("The R101 report form is not available in this build of the module."));
}

void exportPdf(double, const char *, const char *)
{
    throw ModuleError(QStringLiteral("The R101 report is not available in this build of the module."));
}

} // namespace R101EntryPoint
