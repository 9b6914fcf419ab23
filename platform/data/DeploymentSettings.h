#pragma once
// Settings of the module's deployment, never built into the code: the database engine and the
// password of the database role the session enables. Read from the environment first, then from
// an INI file:
//   R101_DB_ENGINE          embedded | oracle | oci | odbc           (INI: database/engine)
//   R101_ODBC_DRIVER        ODBC driver name for odbc                (INI: database/odbcDriver)
//   R101_ROLE_PASSWORD      the role password                        (INI: database/rolePassword)
//   R101_SETTINGS           path of the INI file; default r101.ini beside the host executable
// The role password is never logged, shown or placed in a message.

#include <QString>

namespace DeploymentSettings {

QString engine();
QString odbcDriver();
// Empty when not configured.
QString rolePassword();
// The INI file consulted (may not exist).
QString iniPath();

}  // namespace DeploymentSettings
