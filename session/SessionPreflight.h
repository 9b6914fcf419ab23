#pragma once
// The preflight's checks of the session and of the plant database contract, on a connection of
// the preflight's own:
//   - the driver, the log-in, the role ZELAN_USER and its password setting;
//   - the session routines (national-language settings, company, permission, next origin);
//   - the plant database contract: objects, columns and their types, indexes (ContractPreflight);
//   - the server's clock and the session's time zone against the computer's;
//   - NLS_COMP (a FALHA unless BINARY) and NLS_SORT (shown: the module's orders do not depend
//     on it);
//   - the user's idle and connect limits, and the server's version.
// A check whose dependency failed (the log-in, the role, an object) is not run and says so.
// It also offers the proof of a consistent read around a report run's steps. Nothing is written.

#include "platform/data/Connection.h"

#include <QStringList>
#include <functional>

class Preflight;

class SessionPreflight {
public:
    // The names of the checks the others depend on.
    static const QString LogIn;
    static const QString Role;

    explicit SessionPreflight(Preflight &report);

    // Fills the connection from the settings text, as DBSyncXE reads it.
    static void configure(Connection &connection, const QByteArray &settingsText);

    // Every check above, in order. False when there is no usable session (the driver or the
    // log-in failed): nothing else can be checked.
    bool run(Connection &connection);

    // Runs `steps` (false: one failed, and said so) inside one consistent read and proves what it
    // can of it: the form the server took, that a transaction of that kind is active at the first
    // statement (DBMS_TRANSACTION.LOCAL_TRANSACTION_ID; V$TRANSACTION where the session may read
    // it), and that it is the same one at the last. What the server does not show is "NÃO
    // VERIFICADO" with its reason. `where` tells the checks of one run from another's. Returns
    // whether the steps passed.
    static bool inConsistentRead(Preflight &report, Connection &connection, const QString &where,
                                 const std::function<bool()> &steps);

    // The statements these checks send besides the session set-up's (for the grammar check).
    static QStringList statements();

    // What a failed statement of the module's own means: send the output to its maintainers.
    static const QString SendToSupport;

private:
    bool logIn(Connection &connection);
    void role(Connection &connection);
    void routines(Connection &connection, double company);
    void clocks(Connection &connection);
    void languageSettings(Connection &connection);
    void limitsAndVersion(Connection &connection);

    Preflight &m_report;
};
