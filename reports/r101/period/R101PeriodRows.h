#pragma once
// The rows a view of the period shows: its days with lots, or those days summed by week or by
// month ("Agrupar por: Dia / Semana / Mês"). A week's or a month's rate comes from its sums (its
// figure per 100 of its carcasses), never from a mean of daily rates. Weeks run from Sunday to
// Saturday, as a Brazilian calendar shows them; the first and last week or month are cut to the
// period. A week or month without lots has no row, as a day without lots has none.

#include "reports/r101/period/R101PeriodFigures.h"

#include <QList>
#include <QString>

enum class R101PeriodGrouping { Day, Week, Month };

struct R101PeriodRow {
    QDate first;  // the day, or the first day of the week or month within the period
    QDate last;  // the same day, or the last day of the week or month within the period
    int firstDay = 0;  // its days: figures.days[firstDay] to [firstDay + dayCount - 1]
    int dayCount = 0;
    R101PeriodDay sums;  // dated with `first`
};

namespace R101PeriodRows {

// Periods up to these many days are shown by day, longer ones by week.
constexpr int DailyUpTo = 90;
R101PeriodGrouping defaultFor(const QDate &first, const QDate &last);

QList<R101PeriodRow> of(const R101PeriodFigures &figures, R101PeriodGrouping grouping);

// The list's items: "Dia", "Semana", "Mês".
QString name(R101PeriodGrouping grouping);
// The caption of the rows' first column: "Dia", "Semana de", "Mês".
QString caption(R101PeriodGrouping grouping);
// A row's text in that column: "15/12/2026", the week's first day, "12/2026".
QString label(const R101PeriodRow &row, R101PeriodGrouping grouping);
// A row as a hover or a message names it: "15/12/2026", "semana de 13/12/2026 a 19/12/2026",
// "12/2026".
QString longLabel(const R101PeriodRow &row, R101PeriodGrouping grouping);

}  // namespace R101PeriodRows
