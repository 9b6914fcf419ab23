#include "platform/core/UserChoices.h"

#include "platform/core/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace UserChoices {

namespace {

// The module's own file, whatever organisation and application names the host process set.
QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("R101"), QStringLiteral("user-choices"));
}

}  // namespace

QString saveFolder()
{
    const QString remembered = value(QLatin1String(kSaveFolderKey)).toString();
    if (!remembered.isEmpty() && QDir::isAbsolutePath(remembered) && QFileInfo(remembered).isDir())
        return QDir(remembered).absolutePath();
    return UserFolders::documents();
}

void rememberSavedFile(const QString &filePath)
{
    if (filePath.isEmpty())
        return;
    setValue(QLatin1String(kSaveFolderKey), QFileInfo(filePath).absolutePath());
}

QString proposedPath(const QString &fileName)
{
    return QDir(saveFolder()).filePath(fileName);
}

QVariant value(const QString &key, const QVariant &fallback)
{
    return settings().value(key, fallback);
}

void setValue(const QString &key, const QVariant &value)
{
    QSettings s = settings();
    s.setValue(key, value);
}

void remove(const QString &key)
{
    QSettings s = settings();
    s.remove(key);
}

}  // namespace UserChoices
