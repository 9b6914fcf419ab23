#pragma once
// What the archive asks of its folder besides writing its files (OutputFile does that): to hold
// it alone for a run, to read what is in it without ever waiting on it, and to clear what a
// killed run left.

#include <QByteArray>
#include <QString>

class R101ArchiveFolder {
public:
    // Takes the folder for this run: an exclusive lock (flock) on the hidden file
    // ".r101-arquivamento.lock" in it, held until this goes. A ModuleError, before anything is
    // written, when another run holds it or the folder takes no file.
    explicit R101ArchiveFolder(const QString &folder);
    ~R101ArchiveFolder();
    R101ArchiveFolder(const R101ArchiveFolder &) = delete;
    R101ArchiveFolder &operator=(const R101ArchiveFolder &) = delete;

    static QString lockName() { return QStringLiteral(".r101-arquivamento.lock"); }

    // Removes the temporary files a killed run (or a killed workbook export) left in the folder,
    // those named as only the module names them; returns how many went.
    int removeStaleTemporaries() const;

    // Reads the regular file `path` whole, up to `limit` bytes (more is an error), opening it
    // without blocking and never through a link: a FIFO or a device under a report's name is
    // refused at once instead of waited on. Returns why it could not be read; empty on success.
    // `tooBig` says whether that was the limit.
    static QString read(const QString &path, qint64 limit, QByteArray *bytes, bool *tooBig = nullptr);

private:
    QString m_folder;
    int m_fd = -1;
};
