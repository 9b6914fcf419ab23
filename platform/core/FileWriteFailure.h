#pragma once
// Why a file could not be written, said so that an operator can act on it: the folder does not
// exist, there is no permission to write there, the disk is full. Every output that writes a
// file (PDF, printing to a file, the workbook) names the reason with this: OutputFile from the
// errno of the call that failed (fromErrno), which is the system's own reason; reason() guesses
// from how the file system looks when all a caller has is a message.

#include <QString>
#include <optional>

namespace FileWriteFailure {

// The reason as a clause for a message ("a pasta /x não existe", "não há permissão para gravar
// na pasta /x", "o disco está cheio"). The file system is looked at first; then the system's
// own message (a Qt errorString) is recognised or, failing that, quoted as it is.
QString reason(const QString &path, const QString &systemMessage = {});

// The same reason when the file system or the system's message shows one; nothing when all that
// is left is to quote the system, so a caller that knows more (a library's own error) says that.
std::optional<QString> knownReason(const QString &path, const QString &systemMessage = {});

// The reason of a failed call on `path` (the file being written, or its temporary file beside
// it) from the call's errno: what the system said, not a guess from how the folder looks now. A
// missing folder is told from one that takes no new files (/proc).
QString fromErrno(const QString &path, int error);

}  // namespace FileWriteFailure
