#pragma once
// What differs between database engines behind one Connection. The module's statements are
// written once, in Oracle's dialect; a dialect makes them run on its engine: it opens the Qt SQL
// connection, translates statement text, runs statements the engine cannot prepare itself and
// reports column types for the map rules.

#include "platform/data/DataType.h"
#include "platform/data/ParamList.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The Qt SQL driver this dialect runs on ("QSQLITE", "QOCI", "QODBC").
    virtual QString qtDriver() const = 0;
    // Sets database name, options and credentials on a fresh QSqlDatabase from the connection
    // parameters (Database, User_Name, Password, ...).
    virtual void configure(QSqlDatabase &db, const ParamList &params) = 0;
    // Runs right after the driver opened: login checks, session functions. Throws DatabaseError.
    virtual void afterOpen(QSqlDatabase &db, const ParamList &params)
    {
        Q_UNUSED(db);
        Q_UNUSED(params);
    }
    // Runs right before the driver closes.
    virtual void beforeClose(QSqlDatabase &db) { Q_UNUSED(db); }
    // The engine's text for an Oracle statement. Throws DatabaseError for a statement it cannot
    // run faithfully.
    virtual QString translate(const QString &statement) { return statement; }
    // Runs a statement that cannot be prepared on the engine (e.g. SET ROLE) and returns true,
    // or returns false to let the caller prepare it as usual.
    virtual bool executeDirect(const QSqlDatabase &db, const QString &statement)
    {
        Q_UNUSED(db);
        Q_UNUSED(statement);
        return false;
    }
    // Called before every statement execution; a place for fault injection in tests.
    virtual void beforeExecute(const QString &statement) { Q_UNUSED(statement); }
    // Bracket a run of reads that must see one state of the database (a report run): Oracle's
    // read-only transaction, the embedded engine's read transaction. Each returns the round trips
    // to the server it made. beginConsistentRead throws DatabaseError when the engine refuses;
    // endConsistentRead must not throw.
    virtual int beginConsistentRead(QSqlDatabase &db)
    {
        Q_UNUSED(db);
        return 0;
    }
    virtual int endConsistentRead(QSqlDatabase &db) noexcept
    {
        Q_UNUSED(db);
        return 0;
    }
    // How the engine reads one state (in Portuguese, for the preflight), once a read began;
    // empty when it has no such read.
    virtual QString consistentReadForm() const { return QString(); }
    // What the engine lets the session see of the consistent read under way, for the preflight's
    // proof. Never throws.
    struct ReadInspection {
        bool visible = false;  // the engine answered about the session's transaction
        QString transaction;  // its identifier; empty when the session has none
        QString kind;  // what the engine shows of its kind; empty when it does not show it
        QString unseen;  // why the engine did not answer, or did not show the kind (its own words)
    };
    virtual ReadInspection inspectConsistentRead(QSqlDatabase &db)
    {
        Q_UNUSED(db);
        return {};
    }
    // True when a driver error says that the server ended the session: the connection must be
    // opened again before anything else can run.
    virtual bool isSessionLost(const QSqlError &error) const
    {
        Q_UNUSED(error);
        return false;
    }
    // True when a statement prepared on the driver keeps the transaction mode it was prepared
    // in (Qt's QOCI commits after every statement prepared outside a transaction): statements
    // are then prepared again when a consistent read begins and ends.
    virtual bool statementsKeepTransactionMode() const { return false; }
    // Rows one fetch round trip brings once the statement has run (the driver's prefetch); 0
    // when reading a result costs no round trip, as on a local engine. A result of n rows costs
    // fetchRoundTrips(n, rows) round trips besides the statement's own: the statement brings the
    // first batch, each later batch is a round trip, and a last batch that came full costs one
    // more to learn that nothing follows.
    virtual int rowsPerFetchRoundTrip() const { return 0; }
    static quint64 fetchRoundTrips(quint64 rows, int rowsPerRoundTrip)
    {
        return rowsPerRoundTrip > 0 ? rows / quint64(rowsPerRoundTrip) : 0;
    }
    // Called when a result has been read, with the fetch round trips it cost.
    virtual void afterFetch(quint64 roundTrips) { Q_UNUSED(roundTrips); }
    // The engine's value for a bound parameter (dates in the engine's canonical form, ...).
    virtual QVariant bindValue(const QVariant &value) { return value; }
    // The type of result column `column` of an executed query.
    virtual ColumnType columnType(const QSqlQuery &query, int column) = 0;
};

using DialectFactory = std::function<std::unique_ptr<SqlDialect>()>;
