#pragma once
// What differs between database engines behind one Connection. The module's statements are
// written once, in Oracle's dialect; a dialect makes them run on its engine: it opens the Qt SQL
// connection, translates statement text, runs statements the engine cannot prepare itself and
// reports column types for the map rules.

#include "platform/data/DataType.h"
#include "platform/data/ParamList.h"

#include <QSqlDatabase>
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
    virtual void afterOpen(QSqlDatabase &db, const ParamList &params) { Q_UNUSED(db); Q_UNUSED(params); }
    // Runs right before the driver closes.
    virtual void beforeClose(QSqlDatabase &db) { Q_UNUSED(db); }
    // The engine's text for an Oracle statement. Throws DatabaseError for a statement it cannot
    // run faithfully.
    virtual QString translate(const QString &statement) { return statement; }
    // Runs a statement that cannot be prepared on the engine (e.g. SET ROLE) and returns true,
    // or returns false to let the caller prepare it as usual.
    virtual bool executeDirect(const QSqlDatabase &db, const QString &statement) { Q_UNUSED(db); Q_UNUSED(statement); return false; }
    // Called before every statement execution; a place for fault injection in tests.
    virtual void beforeExecute(const QString &statement) { Q_UNUSED(statement); }
    // Bracket a run of reads that should see one state of the database. Engines whose every
    // statement takes its own snapshot and locks can take them once for the run; by default
    // nothing happens. endConsistentRead must not throw.
    virtual void beginConsistentRead(QSqlDatabase &db) { Q_UNUSED(db); }
    virtual void endConsistentRead(QSqlDatabase &db) noexcept { Q_UNUSED(db); }
    // The engine's value for a bound parameter (dates in the engine's canonical form, ...).
    virtual QVariant bindValue(const QVariant &value) { return value; }
    // The type of result column `column` of an executed query.
    virtual ColumnType columnType(const QSqlQuery &query, int column) = 0;
};

using DialectFactory = std::function<std::unique_ptr<SqlDialect>()>;
