#include "platform/data/Connection.h"

#include "platform/core/Errors.h"
#include "platform/core/Logging.h"
#include "platform/data/DriverSelection.h"
#include "platform/data/Query.h"
#include "platform/data/SessionLost.h"

#include <QAtomicInteger>
#include <QScopedValueRollback>
#include <QSqlError>

namespace {

QString uniqueQtConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("r101-connection-%1").arg(++counter);
}

}  // namespace

Connection::Connection(const QString &connectionName, QObject *parent) : QObject(parent), m_connectionName(connectionName)
{
    setObjectName(connectionName);
}

Connection::~Connection()
{
    close();
    for (Query *q : std::as_const(m_queries))
        q->connectionDestroyed();
}

void Connection::setParam(const QString &name, const QString &value)
{
    if (m_params.contains(name) && m_params.value(name) == value)
        return;
    close();
    m_params.setValue(name, value);
}

void Connection::removeParam(const QString &name)
{
    if (!m_params.contains(name))
        return;
    close();
    m_params.remove(name);
}

void Connection::setParams(const ParamList &params)
{
    if (m_params == params)
        return;
    close();
    m_params = params;
}

void Connection::ensureOpen()
{
    if (m_sessionLost)
        reconnect();
    else if (!m_connected)
        open();
}

void Connection::reconnect()
{
    const QScopedValueRollback recovering(m_recovering, true);
    close();
    try {
        open();
    } catch (...) {
        m_sessionLost = true;  // the next use tries again, still to restore the lost session
        throw;
    }
}

void Connection::retryingOnce(const std::function<void()> &work)
{
    if (m_retryDepth > 0) {
        work();
        return;
    }
    const QScopedValueRollback depth(m_retryDepth, 1);
    QString cause;
    try {
        work();
        return;
    } catch (const SessionLostError &e) {
        cause = e.cause();
        qCInfo(R101Log::data, "the server ended the session (%s): connecting again", qUtf8Printable(cause));
    }
    try {
        ensureOpen();
    } catch (const std::exception &e) {
        throw DatabaseError(
            QStringLiteral("A conexão com o banco de dados foi encerrada pelo servidor (%1) e não foi possível conectar de "
                           "novo: %2")
                .arg(cause, messageOf(e).simplified()));
    }
    try {
        work();
    } catch (const SessionLostError &e) {
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados foi encerrada pelo servidor (%1) e, conectada de "
                                           "novo, foi encerrada outra vez (%2). Nada foi mostrado pela metade: tente de "
                                           "novo e, se persistir, chame o responsável pelo banco de dados.")
                                .arg(cause, e.cause()));
    }
}

SqlDialect::ReadInspection Connection::inspectConsistentRead()
{
    if (!m_connected || !m_dialect)
        return {};
    return m_dialect->inspectConsistentRead(m_db);
}

void Connection::open()
{
    if (m_connected || m_opening)
        return;
    const QScopedValueRollback opening(m_opening, true);

    if (beforeConnect)
        beforeConnect(*this);

    m_dialect = m_dialectFactory ? m_dialectFactory() : DriverSelection::createConfigured();
    m_qtConnectionName = uniqueQtConnectionName();
    m_db = QSqlDatabase::addDatabase(m_dialect->qtDriver(), m_qtConnectionName);
    if (!m_db.isValid()) {
        releaseDriver();
        throw DatabaseError(QStringLiteral("Não foi possível carregar o driver de banco de dados %1.")
                                .arg(m_dialect ? m_dialect->qtDriver() : QString()));
    }
    try {
        m_dialect->configure(m_db, m_params);
        if (!m_db.open()) {
            // The driver's text names the database, never the password.
            const QString reason = m_db.lastError().text();
            throw DatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados '%1': %2")
                                    .arg(m_params.value(QStringLiteral("Database")), reason));
        }
        m_dialect->afterOpen(m_db, m_params);
    } catch (...) {
        releaseDriver();
        throw;
    }

    m_connected = true;
    ++m_openingCount;
    ++m_preparationEpoch;
    try {
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        close();
        throw;
    }
    emit opened();
}

void Connection::close()
{
    m_sessionLost = false;
    if (!m_connected && !m_db.isValid())
        return;
    const bool wasConnected = m_connected;
    m_connected = false;
    for (Query *q : std::as_const(m_queries))
        q->connectionClosing();
    releaseDriver();
    if (wasConnected)
        emit closed();
}

void Connection::releaseDriver()
{
    if (m_db.isValid()) {
        if (m_dialect && m_db.isOpen())
            m_dialect->beforeClose(m_db);
        m_db.close();
    }
    m_db = QSqlDatabase();
    if (!m_qtConnectionName.isEmpty()) {
        QSqlDatabase::removeDatabase(m_qtConnectionName);
        m_qtConnectionName.clear();
    }
    m_dialect.reset();
}

void Connection::countFetch(quint64 rows)
{
    if (!m_dialect)
        return;
    const quint64 trips = SqlDialect::fetchRoundTrips(rows, m_dialect->rowsPerFetchRoundTrip());
    m_fetchRoundTrips += trips;
    m_dialect->afterFetch(trips);
}

Connection::ConsistentRead::ConsistentRead(Connection *connection) : m_connection(connection)
{
    if (!m_connection)
        return;  // the run's first statement says that the query has no connection
    Connection &c = *m_connection;
    c.ensureOpen();
    // A read begun on an earlier opening ended with it: this session needs its own.
    if (c.m_consistentReads == 0 || c.m_consistentReadOpening != c.m_openingCount) {
        if (c.m_dialect->statementsKeepTransactionMode())
            ++c.m_preparationEpoch;
        try {
            c.m_statementExecutions += quint64(c.m_dialect->beginConsistentRead(c.m_db));
        } catch (const SessionLostError &e) {
            c.markSessionLost(e.cause());
            throw;
        }
        c.m_consistentReadOpening = c.m_openingCount;
    }
    ++c.m_consistentReads;
}

Connection::ConsistentRead::~ConsistentRead()
{
    if (!m_connection)
        return;
    Connection &c = *m_connection;
    if (--c.m_consistentReads > 0)
        return;
    // A connection closed (or reopened) meanwhile ended the read with it, and a session the
    // server ended has nothing left to end.
    if (c.m_connected && !c.m_sessionLost && c.m_dialect && c.m_consistentReadOpening == c.m_openingCount) {
        c.m_statementExecutions += quint64(c.m_dialect->endConsistentRead(c.m_db));
        if (c.m_dialect->statementsKeepTransactionMode())
            ++c.m_preparationEpoch;
    }
}
