#include "platform/core/ZoneFreeDate.h"

#include <algorithm>
#include <cstdlib>

namespace ZoneFree {

QDateTime dateTime(const QDate &date, const QTime &time)
{
    return date.isValid() ? QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC) : QDateTime();
}

QDateTime fields(const QDateTime &value)
{
    if (value.timeSpec() == Qt::UTC)
        return value;
    // A local value in a gap of daylight saving is invalid, yet keeps the fields it was made of.
    return dateTime(value.date(), value.time());
}

QString canonicalText(const QDateTime &value)
{
    const QDate date = value.date();
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime fromText(const QString &text)
{
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return QDateTime();
    if (text.size() == 10)
        return dateTime(date);
    if (text.size() < 16 || (text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T')))
        return QDateTime();
    QString time = text.mid(11);
    if (time.endsWith(QLatin1Char('Z')))
        time.chop(1);
    else if (const qsizetype sign = std::max(time.lastIndexOf(QLatin1Char('+')), time.lastIndexOf(QLatin1Char('-'))); sign >= 5)
        time.truncate(sign);
    const QTime t = QTime::fromString(time, Qt::ISODateWithMs);
    return t.isValid() ? dateTime(date, t) : QDateTime();
}

QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace ZoneFree
