#pragma once
// A workbook file written with libxlsxwriter, as both of the module's workbooks (the day's and
// the period's) write theirs: through OutputFile, as every output of the module, so it is
// written under a temporary name beside the target and renamed over it once complete and
// flushed; a failure never leaves a half-written workbook, an existing file stays as it was, and
// the target must be a regular file the user may write. Every failure is a sentence naming the
// file and why it could not be written: the file system's reason (the folder does not exist, no
// permission, a read-only disk, the disk is full), else what libxlsxwriter's error means, in
// Portuguese; the library's own English text never reaches standard error.

#include <QString>
#include <functional>

#include <xlsxwriter.h>

namespace XlsxFile {

// Writes at `path` the workbook that `fill` makes (its sheets, formats and charts); `fill` throws
// ModuleError when it cannot make it, and nothing is left behind then either.
void write(const QString &path, const std::function<void(lxw_workbook *)> &fill);

// What an error of libxlsxwriter means, as a clause for a message ("faltou memória ...").
QString reason(lxw_error error);

}  // namespace XlsxFile
