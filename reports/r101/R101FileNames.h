#pragma once
// The one naming scheme of R101's files, whoever writes them (the preview, the form's
// workbook, the print dialog's file, the period window, the archive):
//   R101-<line>-<yyyy-mm-dd>.<suffix>                      one day
//   R101-<line>-<yyyy-mm-dd>-a-<yyyy-mm-dd>.<suffix>       a period, first and last day
// Built from the line's number and the dates only, so a name never carries a text typed by
// anyone and sorts by line, then by date.

#include <QDate>
#include <QString>

namespace R101FileNames {

QString day(qint64 line, const QDate &day, const QString &suffix);
QString period(qint64 line, const QDate &first, const QDate &last, const QString &suffix);
// The line as the forms hold it (a whole number kept in a double).
qint64 lineNumber(double line);

}  // namespace R101FileNames
