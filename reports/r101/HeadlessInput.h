#pragma once
// What every export without a window checks of the host's arguments before it reads anything:
// the module is loaded, a date given as "dd/mm/yyyy" is a real date, the line is one the session
// may report on.

#include <QDate>
#include <QString>

class Connection;

namespace HeadlessInput {

// The session's main connection; a ModuleError when the module is not loaded.
Connection *sessionConnection();
// The date `text` names ("dd/mm/yyyy"); `which` says which date it is in the message
// ("inicial", "final"). A null pointer, a text that is no date, a day that does not exist or a
// year outside 1900 to 2999 is a ModuleError (DateInput).
QDate parseDate(const char *text, const QString &which);
// A ModuleError unless the line is an active slaughter line the session may see, as the report
// form lists them.
void requireVisibleLine(Connection *connection, double idLinhaProducao);

}  // namespace HeadlessInput
