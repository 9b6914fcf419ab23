#pragma once
// A database connection with a NAME=VALUE parameter list (Database, User_Name, Password,
// DriverID and free ones such as "DEFAULT COMPANY"), before- and after-connect hooks and the
// type map rules its queries apply. It opens explicitly, or implicitly when a query needs it.
// Changing a parameter of an open connection closes it.

#include "platform/data/DataType.h"
#include "platform/data/ParamList.h"
#include "platform/data/SqlDialect.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class Query;

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString &connectionName = QStringLiteral("OracleConnection"), QObject *parent = nullptr);
    ~Connection() override;

    QString connectionName() const { return m_connectionName; }

    const ParamList &params() const { return m_params; }
    QString param(const QString &name) const { return m_params.value(name); }
    void setParam(const QString &name, const QString &value);
    void removeParam(const QString &name);
    // Replaces the whole list.
    void setParams(const ParamList &params);

    bool loginPrompt = false;  // never shown: kept as a setting for parity with the hosts
    bool ownMapRules = false;
    QList<MapRule> mapRules;

    // Runs before the driver connects (may change the parameters) and after every successful
    // opening, with the connection already usable. A failing after-connect hook fails the
    // opening and leaves the connection closed.
    std::function<void(Connection &)> beforeConnect;
    std::function<void(Connection &)> afterConnect;

    // Which engine to use; by default the one the deployment settings choose.
    void setDialectFactory(DialectFactory factory) { m_dialectFactory = std::move(factory); }

    void open();
    void close();
    bool connected() const { return m_connected; }
    // Opens the connection when it is closed, and opens it again when the server ended its
    // session: the implicit opening a query relies on.
    void ensureOpen();

    // The server ended the session (SessionLostError): the next use opens the connection again,
    // with the same settings and the after-connect hook's set-up.
    void markSessionLost(const QString &cause)
    {
        m_sessionLost = m_connected;
        m_lossCause = cause;
    }
    bool sessionLost() const { return m_sessionLost; }
    // The server's words for the last loss.
    QString lossCause() const { return m_lossCause; }
    // True while the connection is opened again after a lost session (the after-connect hook
    // restores the session's state, such as its current company, rather than the defaults).
    bool recovering() const { return m_recovering; }
    // Runs `work` (a whole run: everything it reads is read again), and once more from its start
    // when the server ended the session meanwhile. A second loss, or a failure to connect again,
    // throws one DatabaseError naming the cause ("A conexão com o banco de dados foi encerrada
    // pelo servidor ..."). Nested, only the outermost retries.
    void retryingOnce(const std::function<void()> &work);

    // For queries running on this connection.
    QSqlDatabase database() const { return m_db; }
    SqlDialect *dialect() const { return m_dialect.get(); }
    quint64 openingCount() const { return m_openingCount; }
    // Changes whenever statements prepared on the driver must be prepared again: at every
    // opening, and where the engine needs it at the start and end of a consistent read.
    quint64 preparationEpoch() const { return m_preparationEpoch; }
    // Statement executions on this connection since it was created, each one a round trip to a
    // database server; queries count their runs here.
    quint64 statementExecutions() const { return m_statementExecutions; }
    void countStatementExecution() { ++m_statementExecutions; }
    // Round trips to the server: the statement executions and the fetch round trips of their
    // results (SqlDialect::rowsPerFetchRoundTrip).
    quint64 roundTrips() const { return m_statementExecutions + m_fetchRoundTrips; }
    // A result of `rows` rows has been read.
    void countFetch(quint64 rows);
    void registerQuery(Query *query) { m_queries.insert(query); }

    // For the life of the object, every statement on the connection reads one state of the
    // database: a report run's lots, counts and legend agree even while slaughter goes on. On
    // Oracle a read-only transaction (SET TRANSACTION READ ONLY), on the embedded engine its read
    // transaction; ended when the object goes, also when the run failed. Nests; opens the
    // connection when it is closed; throws DatabaseError when the engine refuses to begin.
    class ConsistentRead {
    public:
        explicit ConsistentRead(Connection *connection);
        ~ConsistentRead();
        ConsistentRead(const ConsistentRead &) = delete;
        ConsistentRead &operator=(const ConsistentRead &) = delete;

    private:
        QPointer<Connection> m_connection;  // the connection may go first (the module unloaded)
    };
    // How this session's consistent reads are made (SqlDialect::consistentReadForm).
    QString consistentReadForm() const { return m_dialect ? m_dialect->consistentReadForm() : QString(); }
    // What the engine shows of the consistent read under way (SqlDialect::inspectConsistentRead).
    SqlDialect::ReadInspection inspectConsistentRead();
    void unregisterQuery(Query *query) { m_queries.remove(query); }

signals:
    void opened();
    void closed();

private:
    void releaseDriver();
    // Closes and opens again after a lost session.
    void reconnect();

    QString m_connectionName;
    QString m_qtConnectionName;
    ParamList m_params;
    DialectFactory m_dialectFactory;
    std::unique_ptr<SqlDialect> m_dialect;
    QSqlDatabase m_db;
    bool m_connected = false;
    bool m_opening = false;
    quint64 m_openingCount = 0;
    quint64 m_preparationEpoch = 0;
    quint64 m_statementExecutions = 0;
    quint64 m_fetchRoundTrips = 0;
    int m_consistentReads = 0;
    bool m_sessionLost = false;
    QString m_lossCause;
    bool m_recovering = false;
    int m_retryDepth = 0;
    quint64 m_consistentReadOpening = 0;  // the opening the current consistent read began on
    QSet<Query *> m_queries;
};
