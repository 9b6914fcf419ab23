#pragma once
// What r101-host reads from the files beside it: the company of a settings text, as the host
// window shows it before any change, and the deployment settings (r101.ini) kept beside the
// settings file.

#include <QByteArray>
#include <QString>

namespace HostSettings {

// DEFAULT COMPANY of a settings text (NAME=VALUE lines); 0 when it has none or it is no number.
double defaultCompany(const QByteArray &settings);

// When R101_SETTINGS is not set and an r101.ini lies beside the settings file, points
// R101_SETTINGS at it, so the module reads the role password the settings were written with
// (scripts/run writes both side by side). Returns the INI used, or nothing.
QString useIniBeside(const QString &settingsFile);

}  // namespace HostSettings
