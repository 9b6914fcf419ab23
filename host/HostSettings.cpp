#include "host/HostSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace HostSettings {

double defaultCompany(const QByteArray &settings)
{
    for (QByteArray line : settings.split('\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed().toUpper() != "DEFAULT COMPANY")
            continue;
        bool ok = false;
        const double company = line.mid(equals + 1).trimmed().toDouble(&ok);
        return ok && company >= 0 ? company : 0.0;
    }
    return 0.0;
}

QString useIniBeside(const QString &settingsFile)
{
    if (qEnvironmentVariableIsSet("R101_SETTINGS") || settingsFile.isEmpty())
        return QString();
    QString ini = QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("r101.ini"));
    if (!QFileInfo(ini).isFile())
        return QString();
    qputenv("R101_SETTINGS", QFile::encodeName(ini));
    return ini;
}

}  // namespace HostSettings
