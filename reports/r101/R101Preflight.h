#pragma once
// The preflight's checks of report R101 itself, after the session's (session/SessionPreflight):
//   - the production lines the session sees, and the line to check;
//   - how many of the day's lots and carcasses carry a time of day (an AVISO: the report counts
//     them on their day, programs that compare a date with "=" lose them);
//   - every data step of a report run for the line on the chosen date, and again on the line's
//     busiest day of the 30 days before it (a date with no lots shows no error that needs real
//     rows), each run in one consistent read whose form the server took is proven as far as it
//     lets the session see, with its rows, time and round trips to the server.
// The period's and the archive's statements are checked by their own parts, the lookups' by
// theirs; library/CheckExport.cpp runs them all in order. It writes nothing.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class Preflight;

class R101Preflight {
public:
    explicit R101Preflight(Preflight &report);

    // What the later parts check on.
    struct Target {
        double line = 0;
        double company = 0;  // the line's company
        QDate date;  // the chosen date
        QDate busiestDay;  // the line's busiest day of the 30 days before the date; invalid when none has lots
    };

    // `line` empty: the first production line the session sees; an invalid `date`: today.
    // Empty when there is no line to check.
    std::optional<Target> run(Connection &connection, std::optional<double> line, const QDate &date);

    // The statements these checks send besides the report run's (for the grammar check).
    static QStringList statements();

    // The name of the check the later parts depend on.
    static const QString LineCheck;

private:
    std::optional<double> chooseLine(Connection &connection, std::optional<double> wanted, double *company);
    void timesOfDay(Connection &connection, double line, const QDate &date);
    QDate busiestDay(Connection &connection, double line, const QDate &date);
    void reportRun(Connection &connection, double line, double company, const QDate &date, const QString &label);
    bool dataSteps(Connection &connection, double line, double company, const QDate &date, const QString &where);

    Preflight &m_report;
};
