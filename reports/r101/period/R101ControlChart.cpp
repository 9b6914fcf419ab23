#include "reports/r101/period/R101ControlChart.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

int daysWithCarcasses(const QList<R101PeriodDay> &days)
{
    return int(std::count_if(days.begin(), days.end(), [](const R101PeriodDay &d) { return d.carcasses > 0; }));
}

// Three standard deviations of a day's proportion around p̄. A p̄ above 1 (a column counting
// more than one figure per carcass) has no binomial spread: its limits are p̄ itself.
double threeSigma(double centre, double carcasses)
{
    return 3.0 * std::sqrt(std::max(0.0, centre * (1.0 - centre)) / carcasses);
}

R101ControlColumn chartOf(const QString &caption, int c, const QList<R101PeriodDay> &base, const QList<R101PeriodDay> &period)
{
    R101ControlColumn column;
    column.caption = caption;
    for (const R101PeriodDay &day : base) {
        if (day.carcasses > 0) {
            column.baseFigure += day.figures.value(c);
            column.baseCarcasses += day.carcasses;
        }
    }
    column.centre = column.baseCarcasses > 0 ? column.baseFigure / column.baseCarcasses : 0.0;

    int run = 0;
    for (const R101PeriodDay &day : period) {
        if (day.carcasses <= 0)
            continue;
        R101ControlDay d;
        d.day = day.date;
        d.carcasses = day.carcasses;
        d.figure = day.figures.value(c);
        d.rate = d.figure / d.carcasses;
        const double spread = threeSigma(column.centre, d.carcasses);
        d.upper = column.centre + spread;
        d.lower = std::max(0.0, column.centre - spread);
        d.aboveUpper = d.rate > d.upper;
        // Above the centre line compared without division, x·Σn > Σx·n: figures are whole or
        // halves and carcasses whole, so the products are exact and a day at exactly p̄ is not
        // taken for one above it.
        const bool above =
            column.baseCarcasses > 0 ? d.figure * column.baseCarcasses > column.baseFigure * d.carcasses : d.figure > 0;
        run = above ? run + 1 : 0;
        d.inRun = run >= R101ControlChart::RunLength;
        column.days << d;
    }
    return column;
}

}  // namespace

bool R101ControlColumn::hasAlerts() const
{
    return std::any_of(days.begin(), days.end(), [](const R101ControlDay &d) { return d.aboveUpper || d.inRun; });
}

R101ControlChart R101ControlChart::of(const R101PeriodFigures &figures)
{
    QStringList captions;
    for (const R101PeriodColumn &column : figures.columns)
        captions << column.caption;
    return compute(captions, figures.baseline, figures.days);
}

R101ControlChart R101ControlChart::compute(const QStringList &captions, const QList<R101PeriodDay> &baseline,
                                           const QList<R101PeriodDay> &period)
{
    R101ControlChart out;
    const int prior = daysWithCarcasses(baseline);
    out.base = prior >= MinimumBaselineDays ? Base::PriorDays : Base::OwnPeriod;
    const QList<R101PeriodDay> &base = out.base == Base::PriorDays ? baseline : period;
    out.baseDays = out.base == Base::PriorDays ? prior : daysWithCarcasses(period);
    for (int c = 0; c < captions.size(); ++c)
        out.columns << chartOf(captions.at(c), c, base, period);

    for (int c = 0; c < out.columns.size(); ++c) {
        const R101ControlColumn &column = out.columns.at(c);
        for (const R101ControlDay &d : column.days) {
            const R101Alert alert{d.day, c, R101ControlRule::Lsc, d.figure, d.carcasses, d.rate, column.centre, d.upper};
            if (d.aboveUpper)
                out.alerts << alert;
            if (d.inRun) {
                out.alerts << alert;
                out.alerts.last().rule = R101ControlRule::Seq8;
            }
        }
    }
    std::stable_sort(out.alerts.begin(), out.alerts.end(), [](const R101Alert &a, const R101Alert &b) {
        return std::tie(a.day, a.column, a.rule) < std::tie(b.day, b.column, b.rule);
    });
    return out;
}

QString R101ControlChart::ruleName(R101ControlRule rule)
{
    return rule == R101ControlRule::Lsc ? QStringLiteral("LSC") : QStringLiteral("SEQ8");
}

QString R101ControlChart::baseText() const
{
    return base == Base::PriorDays ? QStringLiteral("Base: %1 dias anteriores").arg(R101PeriodFigures::BaselineDays)
                                   : QStringLiteral("Base: o próprio período");
}

QList<int> R101ControlChart::columnsWithAlerts() const
{
    QList<int> out;
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).hasAlerts())
            out << c;
    return out;
}
