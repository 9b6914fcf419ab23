#pragma once
// Control charts of the period's downgrade rates (p-charts): is a day's rate at a control point
// noise, or a process out of control? For each downgrade column and each day of the period with
// carcasses, n = the day's carcasses, x = the column's figure (halves count 0.5, as printed) and
// p = x / n, judged against the column's own history:
//
// - the baseline is the line's days with carcasses in the 90 days before the period, when there
//   are at least 20 of them; otherwise the period's own days;
// - the centre line is p̄ = Σx / Σn over the baseline's days, and day i's limits are
//   LSC = p̄ + 3·√(p̄(1 − p̄) / n) and LIC = max(0, p̄ − 3·√(p̄(1 − p̄) / n)); with p̄ = 0 both are 0,
//   so any downgrade on such a column is above its limit;
// - rule LSC: p > LSC; rule SEQ8: eight consecutive days of the period (days with carcasses; a
//   day without carcasses is skipped, not a break) with p > p̄, flagged on the eighth and on every
//   following day of the run.
//
// Days with lots but no carcass have no rate and take no part. Pure arithmetic over the figures
// already read: no statement, no window.

#include "reports/r101/period/R101PeriodFigures.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class R101ControlRule { Lsc, Seq8 };

struct R101ControlDay {
    QDate day;
    double carcasses = 0;  // n
    double figure = 0;  // x
    double rate = 0;  // p = x / n, a proportion
    double upper = 0;  // LSC, a proportion
    double lower = 0;  // LIC, a proportion
    bool aboveUpper = false;  // breaks LSC
    bool inRun = false;  // breaks SEQ8
};

struct R101ControlColumn {
    QString caption;
    double baseFigure = 0;  // Σx over the baseline's days
    double baseCarcasses = 0;  // Σn over the baseline's days
    double centre = 0;  // p̄ = Σx / Σn (0 without carcasses)
    QList<R101ControlDay> days;  // the period's days with carcasses, in date order

    bool hasAlerts() const;
};

struct R101Alert {
    QDate day;
    int column = 0;  // index in R101ControlChart::columns, the period view's order
    R101ControlRule rule = R101ControlRule::Lsc;
    double figure = 0;
    double carcasses = 0;
    double rate = 0;  // proportions, as in R101ControlDay
    double centre = 0;
    double upper = 0;
};

class R101ControlChart {
public:
    enum class Base { PriorDays, OwnPeriod };
    static constexpr int MinimumBaselineDays = 20;
    static constexpr int RunLength = 8;

    // The charts of the figures' columns, over their baseline and period days.
    static R101ControlChart of(const R101PeriodFigures &figures);
    // The same from plain lists: `captions` name the columns (a day's figures are in their order),
    // `baseline` the days before the period, `period` the period's days, each in date order.
    static R101ControlChart compute(const QStringList &captions, const QList<R101PeriodDay> &baseline,
                                    const QList<R101PeriodDay> &period);

    // "LSC", "SEQ8".
    static QString ruleName(R101ControlRule rule);
    // A proportion per 100 carcasses, as the period view shows rates.
    static double per100(double proportion) { return proportion * 100.0; }

    Base base = Base::OwnPeriod;
    int baseDays = 0;  // the baseline's days with carcasses
    QList<R101ControlColumn> columns;
    // Every rule broken, ordered by day, then the columns' order, then the rule (LSC first).
    QList<R101Alert> alerts;

    // "Base: 90 dias anteriores" or "Base: o próprio período", as every output says it.
    QString baseText() const;
    // The columns with at least one alert, in their order.
    QList<int> columnsWithAlerts() const;
};
