#pragma once
// r101-host's period commands, each a whole run in one session (connect, export, release):
//
//   --period FIRST LAST --pdf|--xlsx FILE --line ID        the period's report or workbook
//   --archive DIR --from DD/MM/YYYY --to DD/MM/YYYY [--line ID|all] [--xlsx]
//                                                          every day's report of the lines, with
//                                                          manifest.csv; progress on stderr
//   --alerts FIRST LAST --line ID|all [--csv FILE]         the control charts' alerts as CSV, on
//                                                          stdout without --csv
//
// Each returns the process's exit status: 0 on success, 1 with the error on stderr; --alerts
// returns 0 when there is no alert and 3 when there are alerts.

#include <QByteArray>
#include <QString>
#include <QStringList>

class ModuleLibrary;

namespace PeriodCommands {

// The command line with archive's bare "--xlsx" (a switch there, a file option elsewhere) made
// into an option without value, so the parser does not take the next argument for its file.
QStringList normalizedArguments(const QStringList &arguments);

// "all" (or nothing) is every line, 0 for the module; else a whole positive number. Throws
// std::runtime_error for anything else, naming the command's option (`command`: "--archive").
double archiveLine(const QString &text, const QString &command = QStringLiteral("--archive"));

int exportPeriod(ModuleLibrary &module, const QByteArray &settings, bool pdf, const QString &file, double line,
                 const QString &first, const QString &last);
// The exit status of --alerts when it found alerts.
constexpr int AlertsFound = 3;
int alerts(ModuleLibrary &module, const QByteArray &settings, const QString &first, const QString &last, double line,
           const QString &csv);
int archive(ModuleLibrary &module, const QByteArray &settings, const QString &folder, const QString &from, const QString &to,
            double line, bool workbooks);

}  // namespace PeriodCommands
