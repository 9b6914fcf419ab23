#pragma once
// The whole preflight, in order, on a session of its own: the session and the plant database
// contract (session/SessionPreflight), report R101 on the chosen date and on the line's busiest
// day (reports/r101/R101Preflight), the lookups' statements (lookup/LookupPreflight), the
// period's (reports/r101/period/R101PeriodPreflight), one archived day
// (reports/r101/archive/R101ArchivePreflight). What cannot run for want of the log-in, the role
// or a line says so. The caller writes the summary.

#include <QByteArray>
#include <QDate>
#include <optional>

class Preflight;

namespace PreflightRun {

// True when no check failed. `line` empty: the first line the session sees; an invalid `date`:
// today.
bool run(Preflight &report, const QByteArray &settingsText, std::optional<double> line, const QDate &date);

}  // namespace PreflightRun
