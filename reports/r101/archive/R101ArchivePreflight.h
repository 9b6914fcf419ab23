#pragma once
// The preflight's check of the archive: one day of the line archived as the archive does it, into
// a temporary folder that is removed afterwards (its PDF, its workbook and the manifest).

#include <QDate>

class Connection;
class Preflight;

namespace R101ArchivePreflight {

void check(Preflight &report, Connection &connection, qint64 line, const QDate &day);

}  // namespace R101ArchivePreflight
