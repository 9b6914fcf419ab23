#include "reports/r101/period/R101PeriodRows.h"

#include "platform/core/FormatSettings.h"

#include <algorithm>

namespace {

// The first day of the week or month holding `day`, and its last.
QPair<QDate, QDate> spanOf(const QDate &day, R101PeriodGrouping grouping)
{
    switch (grouping) {
    case R101PeriodGrouping::Day:
        break;
    case R101PeriodGrouping::Week: {
        const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
        return {sunday, sunday.addDays(6)};
    }
    case R101PeriodGrouping::Month: {
        const QDate first(day.year(), day.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    }
    return {day, day};
}

void add(R101PeriodDay &sum, const R101PeriodDay &day)
{
    sum.lots += day.lots;
    sum.received += day.received;
    sum.carcasses += day.carcasses;
    for (int c = 0; c < sum.figures.size(); ++c)
        sum.figures[c] += day.figures.value(c);
}

}  // namespace

namespace R101PeriodRows {

R101PeriodGrouping defaultFor(const QDate &first, const QDate &last)
{
    return first.daysTo(last) + 1 > DailyUpTo ? R101PeriodGrouping::Week : R101PeriodGrouping::Day;
}

QList<R101PeriodRow> of(const R101PeriodFigures &figures, R101PeriodGrouping grouping)
{
    QList<R101PeriodRow> rows;
    for (int d = 0; d < figures.days.size(); ++d) {
        const R101PeriodDay &day = figures.days.at(d);
        const QPair<QDate, QDate> span = spanOf(day.date, grouping);
        if (rows.isEmpty() || day.date > rows.last().last) {
            R101PeriodRow row;
            row.first = std::max(span.first, figures.first);
            row.last = std::min(span.second, figures.last);
            row.firstDay = d;
            row.sums.date = row.first;
            row.sums.figures.fill(0.0, figures.columns.size());
            rows << row;
        }
        R101PeriodRow &row = rows.last();
        ++row.dayCount;
        add(row.sums, day);
    }
    return rows;
}

QString name(R101PeriodGrouping grouping)
{
    switch (grouping) {
    case R101PeriodGrouping::Day:
        break;
    case R101PeriodGrouping::Week:
        return QStringLiteral("Semana");
    case R101PeriodGrouping::Month:
        return QStringLiteral("Mês");
    }
    return QStringLiteral("Dia");
}

QString caption(R101PeriodGrouping grouping)
{
    return grouping == R101PeriodGrouping::Week ? QStringLiteral("Semana de") : name(grouping);
}

QString label(const R101PeriodRow &row, R101PeriodGrouping grouping)
{
    if (grouping == R101PeriodGrouping::Month)
        return row.first.toString(QStringLiteral("MM/yyyy"));
    return FormatSettings::global().formatDate(row.first);
}

QString longLabel(const R101PeriodRow &row, R101PeriodGrouping grouping)
{
    const FormatSettings &fs = FormatSettings::global();
    if (grouping == R101PeriodGrouping::Week)
        return QStringLiteral("semana de %1 a %2").arg(fs.formatDate(row.first), fs.formatDate(row.last));
    return label(row, grouping);
}

}  // namespace R101PeriodRows
