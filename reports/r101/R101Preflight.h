#pragma once
// The preflight a plant's DBA runs before go-live (r101-host --check): read-only checks of the
// configured database, each reported as one Portuguese line with OK, FALHA or AVISO, what was
// found and, for a failure, what to do:
//   - the driver, the log-in, the role and its password setting;
//   - every object and column the module reads (session/PlantContract.h), with SELECT on it;
//   - the session routines;
//   - the server's clock against the local clock (the modal report refuses to open beyond three
//     hours) and the session's time zone against the computer's;
//   - the comparison and sort rules (NLS_COMP, NLS_SORT) in force;
//   - how many of the day's lots and carcasses carry a time of day (an AVISO: the report counts
//     them on their day, programs that compare a date with "=" lose them);
//   - every statement of a report run for the line and date, in one consistent read, with its
//     rows, time and round trips to the server.
// It runs on a session of its own, never on the module's main connection, and writes nothing.
// An AVISO does not fail the preflight; any FALHA does.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Connection;
class Query;

class R101Preflight {
public:
    enum class Status { Ok, Falha, Aviso };
    struct Check {
        Status status = Status::Ok;
        QString name;  // what was checked: "Log-in", "ZELAN_PEC.LOTE_ABATE", ...
        QString found;  // what was found
        QString action;  // for a failure or a warning: what to do
        // "OK     Log-in: usuário R101 em plant.db", "FALHA  ...: .... O que fazer: ...".
        QString line() const;
    };

    // Each check is handed to `sink` as soon as it is done.
    explicit R101Preflight(std::function<void(const Check &)> sink);

    // Runs every check with the connection settings text (as DBSyncXE reads it). `line` empty:
    // the first production line the session sees; an invalid `date`: today. Returns true when no
    // check failed.
    bool run(const QByteArray &settingsText, std::optional<double> line, const QDate &date);

    // The statements the preflight itself sends, besides the report run's and the session
    // set-up's (for the grammar check): the probes of every object and its columns, the routine
    // calls and the session queries.
    static QStringList statements();

private:
    void report(Status status, const QString &name, const QString &found, const QString &action = QString());
    bool logIn(Connection &connection);
    void sessionSetUp(Connection &connection, double company);
    // The session routines that set and check the company, on the set-up's query.
    void sessionCompany(Query &q, double company);
    // A routine's check: what `call` found, or its failure with `action`.
    void reportRoutine(const QString &name, const std::function<QString()> &call, const QString &action);
    void contract(Connection &connection);
    void clocks(Connection &connection);
    void languageSettings(Connection &connection);
    void timesOfDay(Connection &connection, double line, const QDate &date);
    void reportRun(Connection &connection, double line, double company, const QDate &date);
    // The data steps of a report run, each a check with its cost; false at the first failure.
    bool reportDataSteps(Connection &connection, double line, double company, const QDate &date, const QString &where);
    // One step of the report run: what `work` found and what it cost, or its failure.
    bool reportStep(Connection &connection, const QString &name, const std::function<QString()> &work);
    // The line to check: the given one when the session sees it, else the first it sees; the
    // company of that line through *company. Empty when there is none.
    std::optional<double> chooseLine(Connection &connection, std::optional<double> wanted, double *company);

    std::function<void(const Check &)> m_sink;
    bool m_failed = false;
};
