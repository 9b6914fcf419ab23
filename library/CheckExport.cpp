// The preflight's entry point, R101_Check (r101.h): the checks a plant's DBA runs before go-live,
// on a session of their own (PreflightRun), one line at a time, then the summary line.

#include "library/HostCall.h"
#include "library/ModuleApplication.h"
#include "library/ModuleLifecycle.h"
#include "library/PreflightRun.h"
#include "platform/core/Errors.h"
#include "platform/core/DateInput.h"
#include "r101/r101.h"
#include "session/Preflight.h"

#include <cmath>
#include <optional>

extern "C" {

R101_EXPORT int R101_Check(const char *settings, double id_linha_producao, const char *date,
                           void (*write_line)(const char *line, void *context), void *context)
{
    const HostCall call("R101_Check", HostCall::Kind::Run);
    if (ModuleLifecycle::released())
        throw ModuleError(QStringLiteral("R101_Check foi chamada depois de LibExit: o módulo já foi liberado."));
    if (!settings)
        throw ModuleError(
            QStringLiteral("R101_Check precisa do texto das configurações de conexão (foi passado um ponteiro nulo)."));
    QDate day;
    if (date && *date)
        day = DateInput::require(QString::fromUtf8(date));
    // The checks need Qt's SQL drivers, which need an application object.
    ModuleApplication::instance()->ensureGuiApplication();
    const auto write = [write_line, context](const QString &text) {
        if (write_line)
            write_line(text.toUtf8().constData(), context);
    };
    Preflight report([&write](const Preflight::Check &check) {
        for (const QString &text : check.lines())
            write(text);
    });
    const std::optional<double> line =
        std::isfinite(id_linha_producao) && id_linha_producao > 0 ? std::optional(id_linha_producao) : std::nullopt;
    const bool passed = PreflightRun::run(report, QByteArray(settings), line, day);
    write(report.summary());
    return passed && !report.anyFailed() ? 0 : 1;
}

}  // extern "C"
