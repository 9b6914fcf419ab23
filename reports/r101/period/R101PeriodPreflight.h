#pragma once
// The preflight's check of the period view: its statements over the 30 days before the chosen
// date, for the line, as the period window and its exports run them.

#include <QDate>
#include <QStringList>

class Connection;
class Preflight;

namespace R101PeriodPreflight {

void check(Preflight &report, Connection &connection, double line, const QDate &date);

}  // namespace R101PeriodPreflight
