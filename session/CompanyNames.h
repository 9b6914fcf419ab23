#pragma once
// The names of the companies the session may see, by code, for the windows that list lines of
// several companies: a line of another company says whose it is. The plant database promises
// no name column (its contract has none), so this is a look-up that never fails towards its
// caller, as the logo's: a company table without the name columns, or any other failure, gives
// no names, and the reason goes to the log.

#include <QHash>
#include <QString>
#include <QStringList>

class Connection;

// Trade name, else legal name, of every company the session has permission on; read on the main
// connection (opened first when it is closed), or on `connection`.
QHash<qint64, QString> NomesEmpresas();
QHash<qint64, QString> NomesEmpresas(Connection &connection);

QStringList nomesEmpresasStatement();
