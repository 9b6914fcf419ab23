#pragma once
// Oracle's DATE has no time zone: it is a day and a time of day, nothing more. The module carries
// such values as QDateTime in UTC, whose date() and time() are the value's own fields, and does
// their arithmetic there. In the process's local time a day that begins with a change to daylight
// saving (as it did where the clocks moved at midnight) has no midnight: Qt makes that value
// invalid, a QDate turned into a date-time starts at 01:00, and days added across a change land an
// hour off.

#include <QDateTime>
#include <QString>

namespace ZoneFree {

// The value with these fields.
QDateTime dateTime(const QDate &date, const QTime &time = QTime(0, 0));
// The fields of `value`, whatever zone it was read in (a driver's local time or session offset),
// as a zone-free value; invalid when it has no valid date.
QDateTime fields(const QDateTime &value);
// "yyyy-MM-dd HH:mm:ss" of the value's fields (milliseconds dropped); empty without a valid date.
QString canonicalText(const QDateTime &value);
// A date-time text read as its fields: "yyyy-MM-dd", or that with a time of day after a blank or
// a "T" (fractions of a second allowed; a zone designator is dropped, as Oracle drops it when a
// timestamp becomes a DATE). Invalid for any other text.
QDateTime fromText(const QString &text);
// A UTC offset in seconds as Oracle writes a session's time zone: "+HH:MM" or "-HH:MM".
QString offsetText(int seconds);

}  // namespace ZoneFree
