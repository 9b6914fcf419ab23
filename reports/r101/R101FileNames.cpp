#include "reports/r101/R101FileNames.h"

#include <cmath>

namespace R101FileNames {

namespace {

QString isoDay(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QString day(qint64 line, const QDate &day, const QString &suffix)
{
    return QStringLiteral("R101-%1-%2.%3").arg(line).arg(isoDay(day), suffix);
}

QString period(qint64 line, const QDate &first, const QDate &last, const QString &suffix)
{
    return QStringLiteral("R101-%1-%2-a-%3.%4").arg(line).arg(isoDay(first), isoDay(last), suffix);
}

qint64 lineNumber(double line)
{
    return std::isfinite(line) ? qint64(std::llround(line)) : 0;
}

}  // namespace R101FileNames
