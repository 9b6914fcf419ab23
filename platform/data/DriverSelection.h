#pragma once
// Which database engine the module talks to, chosen by the deployment (never by the host):
//   embedded  the embedded plant database (a file named by "SERVER NAME"), the default;
//   oci       a real Oracle through Qt's QOCI driver;
//   odbc      a real Oracle through Qt's QODBC driver and an Oracle ODBC driver.
// "oracle" picks QOCI when that plugin is installed, else QODBC.

#include "platform/data/SqlDialect.h"

#include <QString>

namespace DriverSelection {

// The engine's factory for the embedded database is registered by the layer that provides it,
// so the data access layer does not depend on it.
void registerEmbedded(DialectFactory factory);

// The dialect for the configured engine. Throws DatabaseError when it is not available.
std::unique_ptr<SqlDialect> createConfigured();
std::unique_ptr<SqlDialect> create(const QString &engine);

}  // namespace DriverSelection
