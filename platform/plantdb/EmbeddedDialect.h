#pragma once
// The embedded plant database: a SQLite file opened read-only through Qt's QSQLITE driver, with
// the Oracle dialect layer on top (OracleRewriter for statement text, functions with Oracle
// semantics, the session routines over per-connection state, the login check and SET ROLE).
//
// The connection's "Database" parameter names the file. Opening checks "User_Name" and
// "Password" against the file's users, as an Oracle login would. The schemas ZELAN, ZELAN_PCP,
// ZELAN_FIS and ZELAN_PEC become readable once "SET ROLE ZELAN_USER IDENTIFIED BY \"<password>\""
// succeeded, as the role grants them on the plant's database.
//
// Values: dates travel as text 'YYYY-MM-DD HH:MM:SS' (bound dates are converted), so date
// columns compare as dates; an empty text is NULL, as on Oracle. The views DUAL and
// NLS_SESSION_PARAMETERS (NLS_SORT and NLS_COMP, both BINARY: what the engine does) exist in
// every session. Known difference: "||" with a
// NULL operand gives NULL here and the other operand on Oracle, so statements wrap nullable
// operands of a concatenation in NVL.

#include "platform/data/SqlDialect.h"

#include <atomic>
#include <chrono>
#include <memory>

struct EmbeddedSession;

class EmbeddedDialect : public SqlDialect {
public:
    EmbeddedDialect();
    ~EmbeddedDialect() override;

    QString qtDriver() const override { return QStringLiteral("QSQLITE"); }
    void configure(QSqlDatabase &db, const ParamList &params) override;
    void afterOpen(QSqlDatabase &db, const ParamList &params) override;
    void beforeClose(QSqlDatabase &db) override;
    QString translate(const QString &statement) override;
    bool executeDirect(const QSqlDatabase &db, const QString &statement) override;
    void beforeExecute(const QString &statement) override;
    // One read transaction for the run: every statement sees the state of the file at the run's
    // first read, whatever another connection writes meanwhile (in WAL mode; in rollback-journal
    // mode a writer waits for the run). SQLite also stops taking and dropping its shared lock, and
    // checking every attached schema for a journal, around each statement.
    int beginConsistentRead(QSqlDatabase &db) override;
    int endConsistentRead(QSqlDatabase &db) noexcept override;
    QString consistentReadForm() const override;
    ReadInspection inspectConsistentRead(QSqlDatabase &db) override;
    // The file gone or unreadable under the open handle (an I/O error): opened again, the
    // connection reads the file as it is now.
    bool isSessionLost(const QSqlError &error) const override;
    int rowsPerFetchRoundTrip() const override;
    void afterFetch(quint64 roundTrips) override;
    QVariant bindValue(const QVariant &value) override;
    ColumnType columnType(const QSqlQuery &query, int column) override;

    // Test hook: the k-th statement executed on any embedded connection opened from now on
    // fails with a DatabaseError (counted per connection, from 1); 0 switches it off.
    static void failStatementNumber(int k);
    // Test hooks for one open connection: how many statements it has executed since it was
    // opened (the number failStatementNumber counts), and which of them is to fail (0: none).
    // A fault sweep arms each statement of a clean run in turn without opening a new session.
    int statementsExecuted() const { return m_statementCount; }
    void failStatementOfThisConnection(int k) { m_failAt = k; }
    // Test hooks: the server ends the session at the k-th statement (counted as above), as an
    // idle limit or a restart would: that statement and every later one on the session fail
    // with a SessionLostError ("ORA-03113" in its words), until the connection is opened again.
    // The static one arms every embedded connection opened from now on (0 switches it off).
    static void endSessionAtStatement(int k);
    void endThisSessionAtStatement(int k) { m_endSessionAt = k; }

    // Benchmark hook: the engine counts and waits for the round trips a server would cost: each
    // statement (and the begin and end of a consistent read), and each fetch round trip of a
    // result read `rowsPerFetch` rows at a time (SqlDialect::fetchRoundTrips; 0, the default:
    // results cost none, as on a local engine), each waiting `latency` (zero, the default: no
    // wait, the round trips still counted). Not a setting: only a program that calls it gets it.
    static void simulateRoundTrip(std::chrono::microseconds latency, int rowsPerFetch = 0);

    // Registers this engine as the data access layer's "embedded" engine.
    static void registerEngine();

private:
    static void waitRoundTrips(quint64 count);

    std::unique_ptr<EmbeddedSession> m_session;
    int m_statementCount = 0;
    int m_failAt = 0;
    int m_endSessionAt = 0;
    bool m_sessionEnded = false;
    quint64 m_readNumber = 0;
    bool m_readTransaction = false;
    static std::atomic<int> s_failAt;
    static std::atomic<int> s_endSessionAt;
    static std::atomic<qint64> s_roundTripMicroseconds;
    static std::atomic<int> s_rowsPerFetch;
};
