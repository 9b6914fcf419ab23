#pragma once
// Settings of the module's deployment, never built into the code: the database engine and the
// password of the database role the session enables. Read from the environment first, then from
// an INI file:
//   R101_DB_ENGINE          embedded | oracle | oci | odbc           (INI: database/engine)
//   R101_ODBC_DRIVER        ODBC driver name for odbc                (INI: database/odbcDriver)
//   R101_ROLE_PASSWORD      the role password                        (INI: database/rolePassword)
//   R101_SETTINGS           path of the INI file; default r101.ini beside the host executable
// The INI file is read one way for every key: section [database], a line "key=value" whose value
// is the raw text after the first "=" to the line's end (no quoting, escapes, lists or trimming:
// a role password there is exactly what R101_ROLE_PASSWORD would give). It must be a regular file
// of at most 1 MB; anything else (a FIFO, a device) is a ModuleError, never a wait.
// The role password is never logged, shown or placed in a message.

#include <QString>

namespace DeploymentSettings {

QString engine();
QString odbcDriver();
// Empty when not configured. These three throw ModuleError for an INI file that is there but
// cannot be read.
QString rolePassword();
// The INI file consulted (may not exist).
QString iniPath();

}  // namespace DeploymentSettings
