#pragma once
// Single values read from the plant database on the main connection: the server's clock and
// a company's logo. Both open the connection first when it is closed.

#include <QImage>
#include <QStringList>

class Connection;

// The server's local date and time, to whole seconds, as days since 30 December 1899.
// Every failure reaches the caller.
double DataHoraServidor();
double DataHoraServidor(Connection &connection);

// The logo of the session's current company, or a null image when there is none or it cannot be
// read. Never fails towards its caller.
QImage LogotipoEmpresa();
QImage LogotipoEmpresa(Connection &connection);
// The same for a given company: a report of a line carries the letterhead of the company that
// owns the line, which need not be the session's.
QImage LogotipoEmpresa(double codigoEmpresa);
QImage LogotipoEmpresa(Connection &connection, double codigoEmpresa);

// The statements of the look-ups, as they are sent: the session's company's logo, and a given
// company's (bound as :CODIGO_EMPRESA).
QStringList dataHoraServidorStatement();
QStringList logotipoEmpresaStatement();
QStringList logotipoEmpresaCodigoStatement();
