#include "library/PreflightRun.h"

#include "lookup/LookupPreflight.h"
#include "platform/data/Connection.h"
#include "reports/r101/R101Preflight.h"
#include "reports/r101/archive/R101ArchivePreflight.h"
#include "reports/r101/period/R101PeriodPreflight.h"
#include "session/Preflight.h"
#include "session/SessionPreflight.h"

namespace PreflightRun {

bool run(Preflight &report, const QByteArray &settingsText, std::optional<double> line, const QDate &date)
{
    Connection connection(QStringLiteral("R101Preflight"));
    SessionPreflight::configure(connection, settingsText);
    const QStringList later = {QStringLiteral("Relatório R101"), QStringLiteral("Pesquisas das janelas de pesquisa"),
                               QStringLiteral("Período"), QStringLiteral("Arquivo de um dia")};
    if (!SessionPreflight(report).run(connection)) {
        for (const QString &name : later)
            report.dependsOn(name, SessionPreflight::LogIn);
        return false;
    }
    // Without the role no object of the plant is visible: nothing of the report is to blame.
    if (!report.passed(SessionPreflight::Role)) {
        for (const QString &name : later)
            report.dependsOn(name, SessionPreflight::Role);
        return false;
    }
    const std::optional<R101Preflight::Target> target = R101Preflight(report).run(connection, line, date);
    LookupPreflight::check(report, connection);
    if (!target) {
        for (const QString &name : later.mid(2))
            report.dependsOn(name, R101Preflight::LineCheck);
        return !report.anyFailed();
    }
    R101PeriodPreflight::check(report, connection, target->line, target->date);
    R101ArchivePreflight::check(report, connection, qint64(target->line),
                                target->busiestDay.isValid() ? target->busiestDay : target->date);
    return !report.anyFailed();
}

}  // namespace PreflightRun
