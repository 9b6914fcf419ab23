#include "platform/core/DateInput.h"

#include "platform/core/Errors.h"

#include <algorithm>

namespace {

bool digitsOnly(const QString &text, int maxLength)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

namespace DateInput {

QDate firstDay()
{
    return QDate(FirstYear, 1, 1);
}

QDate lastDay()
{
    return QDate(LastYear, 12, 31);
}

bool accepted(const QDate &date)
{
    return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear;
}

QString rangeDetail()
{
    return QStringLiteral("o ano deve estar entre %1 e %2").arg(FirstYear).arg(LastYear);
}

QString dayProblem(int year, int month, int day)
{
    if (month < 1 || month > 12)
        return QStringLiteral("não há mês %1").arg(twoDigits(month));
    if (day < 1)
        return QStringLiteral("não há dia %1").arg(twoDigits(day));
    const int days = QDate(year, month, 1).daysInMonth();
    if (day > days)
        return QStringLiteral("o mês %1/%2 tem %3 dias").arg(twoDigits(month)).arg(year).arg(days);
    return QString();
}

Reading read(const QString &text, const FormatSettings &settings)
{
    Reading r;
    const QStringList parts = text.trimmed().split(settings.dateSeparator);
    // The year may carry a sign: "-2026" is a year, only not one of a plant's.
    QString year = parts.size() == 3 ? parts[2] : QString();
    const bool negative = year.startsWith(QLatin1Char('-'));
    if (negative)
        year.remove(0, 1);
    if (parts.size() != 3 || !digitsOnly(parts[0], 2) || !digitsOnly(parts[1], 2) || !digitsOnly(year, 64)) {
        r.problem = Problem::Format;
        r.detail = QStringLiteral("escreva-a como dd/mm/aaaa");
        return r;
    }
    const int day = parts[0].toInt();
    const int month = parts[1].toInt();
    // Beyond nine digits a year no longer fits a number; it is out of range all the same.
    int y = year.size() > 9 ? LastYear + 1 : year.toInt();
    if (!negative && year.size() <= 2)
        y += 2000;
    if (negative || y < FirstYear || y > LastYear) {
        r.problem = Problem::OutOfRange;
        r.detail = rangeDetail();
        return r;
    }
    r.detail = dayProblem(y, month, day);
    if (!r.detail.isEmpty()) {
        r.problem = Problem::NoSuchDay;
        return r;
    }
    r.date = QDate(y, month, day);
    return r;
}

QString sentence(const Reading &reading, const QString &text, const QString &which)
{
    const QString shown = text.trimmed();
    const QString named = which.isEmpty() ? QStringLiteral("A data") : QStringLiteral("A data %1").arg(which);
    switch (reading.problem) {
    case Problem::None:
        return QString();
    case Problem::Format:
        return QStringLiteral("'%1' não é uma data%2 válida: %3.")
            .arg(shown, which.isEmpty() ? QString() : QLatin1Char(' ') + which, reading.detail);
    case Problem::NoSuchDay:
        return QStringLiteral("%1 %2 não existe: %3.").arg(named, shown, reading.detail);
    case Problem::OutOfRange:
        return QStringLiteral("%1 %2 está fora das datas aceitas: %3.").arg(named, shown, reading.detail);
    }
    return QString();
}

QDate require(const QString &text, const QString &which)
{
    const Reading reading = read(text);
    if (reading.problem != Problem::None)
        throw ModuleError(sentence(reading, text, which));
    return reading.date;
}

}  // namespace DateInput
