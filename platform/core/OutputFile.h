#pragma once
// The one way the module writes an output file: a PDF, a workbook, a period's PDF or workbook,
// each archived report, the archive's manifest, a print job sent to a file.
//
// The file is written under a short temporary name in the target's folder (".r101-XXXXXX.tmp",
// so that a target name as long as the file system allows still leaves room for it), flushed to
// the disk and only then renamed over the target. The target is never written into directly: a
// write that fails (a full disk, a folder that takes no new file) leaves an existing file byte
// for byte as it was, and the temporary file is removed on every failure.
//
// An existing target must be a regular file the user may write. A device, a FIFO, a socket or a
// folder is refused and left as it was (replacing /dev/null would replace the system's device); a
// symbolic link is refused (the write would land wherever it points); a file nobody may write
// (mode 444) is refused, also for root, who may write anything: someone protected it.
//
// Every failure is a ModuleError whose message the caller words (`Wording`) around the reason,
// taken from the errno of the call that failed (FileWriteFailure::fromErrno), in Portuguese.
//
// A library that writes to a path itself (libxlsxwriter) is handed temporaryPath(); everything
// else writes through this device.

#include <QIODevice>
#include <QString>
#include <functional>

class OutputFile : public QIODevice {
public:
    // The message of a failure, from the target as the caller named it and the reason clause.
    using Wording = std::function<QString(const QString &path, const QString &reason)>;

    // Whether commit() also makes the rename itself durable (the folder's entry flushed): for a
    // file that states what else is in the folder (the archive's manifest).
    enum class FolderSync { No, Yes };

    explicit OutputFile(const QString &path, Wording wording = {});
    ~OutputFile() override;  // an uncommitted temporary file goes
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Checks the target and creates the temporary file, open for writing.
    void start();
    QString path() const { return m_path; }
    QString temporaryPath() const { return m_temporary; }

    // Writes what is buffered, flushes the file to the disk and renames it over the target.
    void commit(FolderSync sync = FolderSync::No);
    // Throws the failure of the last write through this device (or `reason` when none was seen),
    // after removing the temporary file.
    [[noreturn]] void failWriting(const QString &reason = {});
    // The reason the last write through this device failed, or that the write was interrupted.
    QString writeFailure() const;
    // Throws `reason` as this file's failure, after removing the temporary file.
    [[noreturn]] void fail(const QString &reason);

    // Why an existing entry at `path` may not be replaced by an output (a link, not a regular
    // file, protected against writing); empty when it may, or when nothing is there.
    static QString refusal(const QString &path);
    // The temporary files this class makes look so: ".r101-" six letters or digits ".tmp".
    static bool isTemporaryName(const QString &fileName);
    // Removes the regular files of `folder` named as temporary files of this class (left by a
    // run that was killed); returns how many went. Only for a folder the caller holds alone.
    static int removeStaleTemporaries(const QString &folder);

    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    void dropTemporary();
    [[noreturn]] void failWithErrno(int error);

    QString m_path;
    Wording m_wording;
    QString m_temporary;
    int m_fd = -1;
    int m_writeError = 0;
    bool m_committed = false;
    QByteArray m_buffer;
};
