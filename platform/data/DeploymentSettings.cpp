#include "platform/data/DeploymentSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

QString read(const char *env, const QString &iniKey, const QString &fallback = QString())
{
    const QByteArray fromEnv = qgetenv(env);
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    const QString ini = DeploymentSettings::iniPath();
    if (!ini.isEmpty() && QFile::exists(ini)) {
        QSettings settings(ini, QSettings::IniFormat);
        const QVariant v = settings.value(iniKey);
        if (v.isValid())
            return v.toString();
    }
    return fallback;
}

}  // namespace

QString DeploymentSettings::iniPath()
{
    const QByteArray explicitPath = qgetenv("R101_SETTINGS");
    if (!explicitPath.isEmpty())
        return QString::fromLocal8Bit(explicitPath);
    if (!QCoreApplication::instance())
        return QString();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("r101.ini"));
}

QString DeploymentSettings::engine()
{
    return read("R101_DB_ENGINE", QStringLiteral("database/engine"), QStringLiteral("embedded")).trimmed().toLower();
}

QString DeploymentSettings::odbcDriver()
{
    return read("R101_ODBC_DRIVER", QStringLiteral("database/odbcDriver"), QStringLiteral("Oracle ODBC Driver"));
}

QString DeploymentSettings::rolePassword()
{
    return read("R101_ROLE_PASSWORD", QStringLiteral("database/rolePassword"));
}
