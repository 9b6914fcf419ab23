#pragma once
// Single values read from the plant database on the main connection: the server's clock and
// the current company's logo. Both open the connection first when it is closed.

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

// The statements of the two look-ups, as they are sent.
QStringList dataHoraServidorStatement();
QStringList logotipoEmpresaStatement();
