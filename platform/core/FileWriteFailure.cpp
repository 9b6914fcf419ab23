#include "platform/core/FileWriteFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>

namespace {

// Below this, a write that failed is taken to have found the disk full.
constexpr qint64 kNearlyFullBytes = 64 * 1024;

bool saysSystem(const QString &message, int error)
{
    return !message.isEmpty() && message.contains(QString::fromLocal8Bit(std::strerror(error)), Qt::CaseInsensitive);
}

}  // namespace

namespace FileWriteFailure {

std::optional<QString> knownReason(const QString &path, const QString &systemMessage)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (file.isDir())
        return QStringLiteral("%1 é uma pasta, não um arquivo").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    const QFileInfo dir(file.absolutePath());
    if (!dir.exists())
        return QStringLiteral("a pasta %1 não existe").arg(folder);
    if (!dir.isDir())
        return QStringLiteral("%1 não é uma pasta").arg(folder);
    if (saysSystem(systemMessage, ENOSPC) || saysSystem(systemMessage, EDQUOT))
        return QStringLiteral("o disco está cheio");
    if (saysSystem(systemMessage, EROFS))
        return QStringLiteral("a pasta %1 está num disco somente para leitura").arg(folder);
    if (saysSystem(systemMessage, EACCES) || saysSystem(systemMessage, EPERM) || !dir.isWritable()
        || (file.exists() && !file.isWritable()))
        return QStringLiteral("não há permissão para gravar na pasta %1").arg(folder);
    const QStorageInfo storage(file.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kNearlyFullBytes)
        return QStringLiteral("o disco está cheio");
    return std::nullopt;
}

QString fromErrno(const QString &path, int error)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("o disco está cheio");
    case EROFS:
        return QStringLiteral("a pasta %1 está num disco somente para leitura").arg(folder);
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para gravar na pasta %1").arg(folder);
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo (ou o caminho) é mais longo do que o sistema de arquivos admite");
    case ENOENT: {
        const QFileInfo dir(file.absolutePath());
        if (dir.isDir())
            return QStringLiteral("a pasta %1 não aceita arquivos novos").arg(folder);
        return QStringLiteral("a pasta %1 não existe").arg(folder);
    }
    case ENOTDIR:
        return QStringLiteral("%1 não é uma pasta").arg(folder);
    case EISDIR:
        return QStringLiteral("%1 é uma pasta, não um arquivo").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    case ELOOP:
        return QStringLiteral("o caminho %1 passa por links simbólicos demais").arg(folder);
    case EIO:
        return QStringLiteral("o disco não completou a gravação (erro de entrada e saída)");
    case EFBIG:
        return QStringLiteral("o arquivo passa do tamanho que o sistema de arquivos admite");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("o sistema não permite abrir mais arquivos agora");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("o arquivo está em uso pelo sistema");
    case ENOMEM:
        return QStringLiteral("faltou memória ao sistema");
    default:
        return QStringLiteral("o sistema recusou a gravação (erro %1: %2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString reason(const QString &path, const QString &systemMessage)
{
    if (const std::optional<QString> known = knownReason(path, systemMessage))
        return *known;
    if (!systemMessage.isEmpty())
        return QStringLiteral("o sistema respondeu \"%1\"").arg(systemMessage);
    return QStringLiteral("o sistema não aceitou a gravação");
}

}  // namespace FileWriteFailure
