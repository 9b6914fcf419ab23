#pragma once
// Functions with Oracle's semantics and the session routines, registered on a SQLite handle.

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Per-connection session state the routines read and change.
struct EmbeddedSession {
    QString user;  // upper case
    double company = 0;  // ZELAN.PKG_ZELAN.SET_EMPRESA / GET_EMPRESA
    bool nlsSet = false;  // ZELAN.SET_NLS_PARAMETERS ran
    bool roleEnabled = false;
    QString path;  // the plant database file
    sqlite3 *handle = nullptr;
    sqlite3_stmt *permission = nullptr;  // cached statements of the routines
    sqlite3_stmt *nextOrigin = nullptr;

    void finalizeStatements();
};

// Registers NVL, DECODE, LPAD, TRIM, SUBSTR, UPPER, LOWER, SYSDATE, ORA_USER, ORA_DATE (CAST AS
// DATE), TRUNC, NLSSORT (binary only), ORA_VARCHAR2 (CAST AS
// VARCHAR2(n)), SESSIONTIMEZONE, TZ_OFFSET and the session routines. Returns false when
// SQLite refused one.
bool registerOracleFunctions(sqlite3 *db, EmbeddedSession *session);

// The canonical text of a date-time on the embedded engine.
QString canonicalDateTime(const class QDateTime &dateTime);
