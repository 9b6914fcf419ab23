#include "reports/r101/archive/R101ArchiveFolder.h"

#include "platform/core/Errors.h"
#include "platform/core/FileWriteFailure.h"
#include "platform/core/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

R101ArchiveFolder::R101ArchiveFolder(const QString &folder) : m_folder(folder)
{
    const QString path = QDir(folder).filePath(lockName());
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // A folder that takes no file fails here, before anything is written.
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | flags, 0666);
    if (m_fd < 0)
        throw ModuleError(QStringLiteral("O arquivo de relatórios não pode ser gravado na pasta %1: %2.")
                              .arg(shown(folder), FileWriteFailure::fromErrno(path, errno)));
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw ModuleError(QStringLiteral("O arquivo de relatórios não pode usar a pasta %1: %2 não é um arquivo comum.")
                              .arg(shown(folder), lockName()));
    }
    int locked = 0;
    do {
        locked = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        if (error == EWOULDBLOCK)
            throw ModuleError(
                QStringLiteral("A pasta %1 está sendo usada por outro arquivamento; espere que ele termine e tente de novo.")
                    .arg(shown(folder)));
        throw ModuleError(QStringLiteral("A pasta %1 não pôde ser reservada para o arquivamento: %2.")
                              .arg(shown(folder), FileWriteFailure::fromErrno(path, error)));
    }
}

R101ArchiveFolder::~R101ArchiveFolder()
{
    // Closing releases the lock. The file stays: removing it would let a run that opened it a
    // moment ago lock a file no longer in the folder while a third run locks a new one.
    if (m_fd >= 0)
        ::close(m_fd);
}

int R101ArchiveFolder::removeStaleTemporaries() const
{
    int removed = OutputFile::removeStaleTemporaries(m_folder);
    // The workbook writer's earlier temporary names: ".<report>.xlsx.XXXXXX.part".
    static const QRegularExpression earlier(QStringLiteral("^\\.R101-\\d+-\\d{4}-\\d{2}-\\d{2}\\.xlsx\\.[A-Za-z0-9]{6}\\.part$"));
    const QDir dir(m_folder);
    const QStringList names = dir.entryList({QStringLiteral(".R101-*.part")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        struct stat info {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (earlier.match(name).hasMatch() && ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

QString R101ArchiveFolder::read(const QString &path, qint64 limit, QByteArray *bytes, bool *tooBig)
{
    bytes->clear();
    if (tooBig)
        *tooBig = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return QStringLiteral("%1 é um link simbólico").arg(QFileInfo(path).fileName());
        if (errno == ENOENT)
            return QStringLiteral("%1 não existe mais").arg(QFileInfo(path).fileName());
        return QStringLiteral("%1 não pôde ser lido (%2)")
            .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    QString problem;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = QStringLiteral("%1 não é um arquivo comum").arg(QFileInfo(path).fileName());
    } else if (info.st_size > limit) {
        problem = QStringLiteral("%1 é grande demais").arg(QFileInfo(path).fileName());
        if (tooBig)
            *tooBig = true;
    } else {
        bytes->reserve(qsizetype(info.st_size));
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                problem = QStringLiteral("%1 não pôde ser lido").arg(QFileInfo(path).fileName());
                break;
            }
            if (n == 0)
                break;
            if (bytes->size() + n > limit) {
                problem = QStringLiteral("%1 é grande demais").arg(QFileInfo(path).fileName());
                if (tooBig)
                    *tooBig = true;
                break;
            }
            bytes->append(buffer, qsizetype(n));
        }
    }
    ::close(fd);
    if (!problem.isEmpty())
        bytes->clear();
    return problem;
}
