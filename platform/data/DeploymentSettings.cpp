#include "platform/data/DeploymentSettings.h"

#include "platform/core/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More than any settings file holds; a bigger one is not read.
constexpr qint64 kIniLimit = 1024 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The INI file's bytes; nothing when there is no file. Only a regular file is read, opened
// without blocking: a FIFO or a device under the name is an error, never a wait.
std::optional<QByteArray> iniBytes(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw ModuleError(QStringLiteral("O arquivo de configurações %1 não pôde ser lido: %2.")
                              .arg(shown(path), QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat info {};
    QString problem;
    QByteArray bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = QStringLiteral("ele não é um arquivo comum (um FIFO, um dispositivo ou uma pasta)");
    } else if (info.st_size > kIniLimit) {
        problem = QStringLiteral("ele passa de 1 MB");
    } else {
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (n == 0)
                break;
            if (bytes.size() + n > kIniLimit) {
                problem = QStringLiteral("ele passa de 1 MB");
                break;
            }
            bytes.append(buffer, qsizetype(n));
        }
    }
    ::close(fd);
    if (!problem.isEmpty())
        throw ModuleError(QStringLiteral("O arquivo de configurações %1 não pôde ser lido: %2.").arg(shown(path), problem));
    return bytes;
}

// The value of `key` in `[section]` of the INI text: the raw text of its line after the first
// "=", up to the line's end (LF or CR LF), nothing removed, nothing unescaped. A line whose first
// non-blank character is ";" or "#" is a comment. Section and key names are compared without
// regard to case; the first line with the key counts.
std::optional<QString> iniValue(const QByteArray &bytes, const QString &section, const QString &key)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString current;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            current = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return std::nullopt;
}

QString read(const char *env, const QString &key, const QString &fallback = QString())
{
    const QByteArray fromEnv = qgetenv(env);
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    const QString ini = DeploymentSettings::iniPath();
    if (ini.isEmpty())
        return fallback;
    const std::optional<QByteArray> bytes = iniBytes(ini);
    if (!bytes)
        return fallback;
    return iniValue(*bytes, QStringLiteral("database"), key).value_or(fallback);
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
    return read("R101_DB_ENGINE", QStringLiteral("engine"), QStringLiteral("embedded")).trimmed().toLower();
}

QString DeploymentSettings::odbcDriver()
{
    return read("R101_ODBC_DRIVER", QStringLiteral("odbcDriver"), QStringLiteral("Oracle ODBC Driver")).trimmed();
}

QString DeploymentSettings::rolePassword()
{
    // As written, whatever it holds: the same text the environment variable gives.
    return read("R101_ROLE_PASSWORD", QStringLiteral("rolePassword"));
}
