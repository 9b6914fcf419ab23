#include "platform/core/OutputFile.h"

#include "platform/core/Errors.h"
#include "platform/core/FileWriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written to the disk in pieces of this size; the PDF writers hand over many small ones.
constexpr qsizetype kBufferBytes = 64 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString defaultWording(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(shown(path), reason);
}

// Why the entry `info` describes may not be replaced; empty when it may.
QString refusalOf(const QString &path, const struct stat &info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 é um link simbólico, e o módulo não grava através de links; nada foi substituído")
            .arg(shown(path));
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("%1 é uma pasta, não um arquivo").arg(shown(path));
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("%1 é um dispositivo, não um arquivo comum, e não foi substituído").arg(shown(path));
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("%1 é um FIFO (pipe nomeado), não um arquivo comum, e não foi substituído").arg(shown(path));
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("%1 é um socket, não um arquivo comum, e não foi substituído").arg(shown(path));
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 não é um arquivo comum e não foi substituído").arg(shown(path));
    // Root may write any file: one that nobody may write was protected on purpose all the same.
    const bool protectedFile = ::geteuid() == 0
        ? (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
        : ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
    if (protectedFile)
        return QStringLiteral("o arquivo %1 está protegido contra gravação e não foi substituído").arg(shown(path));
    return QString();
}

QString randomLetters(int count)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return out;
}

}  // namespace

OutputFile::OutputFile(const QString &path, Wording wording) : m_path(path), m_wording(std::move(wording))
{
    if (!m_wording)
        m_wording = defaultWording;
}

OutputFile::~OutputFile()
{
    dropTemporary();
}

QString OutputFile::refusal(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    return refusalOf(path, info);
}

bool OutputFile::isTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.r101-[a-z0-9]{6}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

int OutputFile::removeStaleTemporaries(const QString &folder)
{
    const QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({QStringLiteral(".r101-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        struct stat info {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        if (isTemporaryName(name) && ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)
            && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

void OutputFile::start()
{
    if (m_fd >= 0 || m_committed)
        return;
    if (m_path.isEmpty())
        fail(QStringLiteral("nenhum arquivo foi informado"));
    const QByteArray target = QFile::encodeName(m_path);
    struct stat existing {};
    const bool existed = ::lstat(target.constData(), &existing) == 0;
    if (!existed && errno != ENOENT)
        failWithErrno(errno);
    if (existed) {
        const QString refused = refusalOf(m_path, existing);
        if (!refused.isEmpty())
            fail(refused);
    }

    const QString folder = QFileInfo(m_path).absolutePath();
    int fd = -1;
    QString temporary;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = QDir(folder).filePath(QStringLiteral(".r101-%1.tmp").arg(randomLetters(6)));
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100))
            failWithErrno(errno);
    }
    m_fd = fd;
    m_temporary = temporary;
    if (existed) {
        // The new file replaces the old one as it was: its permissions and, for root, its owner.
        ::fchmod(m_fd, existing.st_mode & 07777);
        if (::geteuid() == 0 && ::fchown(m_fd, existing.st_uid, existing.st_gid) != 0)
            ::fchmod(m_fd, existing.st_mode & 0777);
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void OutputFile::close()
{
    if (isOpen())
        flushBuffer();
    QIODevice::close();
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_writeError)
        return -1;
    m_buffer.append(data, qsizetype(size));
    if (m_buffer.size() >= kBufferBytes && !flushBuffer())
        return -1;
    return size;
}

bool OutputFile::flushBuffer()
{
    if (m_writeError)
        return false;
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_writeError = n < 0 ? errno : ENOSPC;
            setErrorString(FileWriteFailure::fromErrno(m_path, m_writeError));
            m_buffer.clear();
            return false;
        }
        done += n;
    }
    m_buffer.clear();
    return true;
}

void OutputFile::commit(FolderSync sync)
{
    if (m_fd < 0)
        fail(QStringLiteral("o arquivo temporário não está aberto"));
    if (!flushBuffer())
        failWithErrno(m_writeError);
    // A file system that cannot flush (EINVAL) has nothing more to write.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        failWithErrno(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        failWithErrno(errno);
    QIODevice::close();
    // What took the target's place during the write is not replaced either.
    const QString refused = refusal(m_path);
    if (!refused.isEmpty())
        fail(refused);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0)
        failWithErrno(errno);
    m_committed = true;
    m_temporary.clear();
    if (sync == FolderSync::Yes) {
        const int folder =
            ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int error = folder < 0 ? errno : (::fsync(folder) != 0 ? errno : 0);
        if (folder >= 0)
            ::close(folder);
        if (error && error != EINVAL)
            throw ModuleError(m_wording(m_path, FileWriteFailure::fromErrno(m_path, error)));
    }
}

QString OutputFile::writeFailure() const
{
    return m_writeError ? FileWriteFailure::fromErrno(m_path, m_writeError) : QStringLiteral("a gravação foi interrompida");
}

void OutputFile::failWriting(const QString &reason)
{
    if (m_writeError)
        failWithErrno(m_writeError);
    fail(reason.isEmpty() ? QStringLiteral("a gravação foi interrompida") : reason);
}

void OutputFile::fail(const QString &reason)
{
    dropTemporary();
    throw ModuleError(m_wording(m_path, reason));
}

void OutputFile::failWithErrno(int error)
{
    fail(FileWriteFailure::fromErrno(m_path, error));
}

void OutputFile::dropTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (isOpen())
        QIODevice::close();
    m_buffer.clear();
    if (!m_committed && !m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}
