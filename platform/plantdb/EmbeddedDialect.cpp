#include "platform/plantdb/EmbeddedDialect.h"

#include "platform/core/Errors.h"
#include "platform/data/SessionLost.h"
#include "platform/data/DriverSelection.h"
#include "platform/plantdb/OracleFunctions.h"
#include "platform/plantdb/OracleRewriter.h"
#include "platform/plantdb/PasswordHash.h"
#include "platform/core/ZoneFreeDate.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlResult>
#include <sqlite3.h>
#include <thread>

std::atomic<int> EmbeddedDialect::s_failAt{0};
std::atomic<int> EmbeddedDialect::s_endSessionAt{0};
std::atomic<qint64> EmbeddedDialect::s_roundTripMicroseconds{0};
std::atomic<int> EmbeddedDialect::s_rowsPerFetch{0};

namespace {

const char *const kSchemas[] = {"ZELAN", "ZELAN_PCP", "ZELAN_FIS", "ZELAN_PEC"};

// The schemas as rows, for the dictionary views: each is the plant file attached under its name.
const char *const kSchemaRows = "SELECT 'ZELAN' AS OWNER UNION ALL SELECT 'ZELAN_PCP' UNION ALL SELECT 'ZELAN_FIS'"
                                " UNION ALL SELECT 'ZELAN_PEC'";

// Oracle's dictionary as far as the preflight reads it, over the engine's own catalogue: the
// declared types (written as Oracle's: NUMBER(10), VARCHAR2(60), DATE, BLOB) without their
// lengths, the indexes and their columns. Created once the role makes the schemas visible, as
// Oracle shows only what the session may read.
QByteArray dictionaryViews()
{
    const QByteArray schemas(kSchemaRows);
    return "CREATE TEMP VIEW ALL_TAB_COLUMNS AS"
           " SELECT S.OWNER, M.NAME AS TABLE_NAME, UPPER(P.NAME) AS COLUMN_NAME,"
           " UPPER(TRIM(CASE WHEN INSTR(P.TYPE, '(') > 0 THEN SUBSTR(P.TYPE, 1, INSTR(P.TYPE, '(') - 1) ELSE P.TYPE END))"
           " AS DATA_TYPE, P.CID + 1 AS COLUMN_ID"
           " FROM ("
        + schemas
        + ") S JOIN main.sqlite_master M ON M.TYPE IN ('table', 'view') AND M.NAME NOT LIKE 'sqlite%'"
          " JOIN pragma_table_info(M.NAME) P;"
          "CREATE TEMP VIEW ALL_IND_COLUMNS AS"
          " SELECT S.OWNER AS INDEX_OWNER, L.NAME AS INDEX_NAME, S.OWNER AS TABLE_OWNER, M.NAME AS TABLE_NAME,"
          " UPPER(I.NAME) AS COLUMN_NAME, I.SEQNO + 1 AS COLUMN_POSITION"
          " FROM ("
        + schemas
        + ") S JOIN main.sqlite_master M ON M.TYPE = 'table' AND M.NAME NOT LIKE 'sqlite%'"
          " JOIN pragma_index_list(M.NAME) L JOIN pragma_index_info(L.NAME) I";
}

sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

// Runs one statement on the native handle; returns SQLite's message on failure.
QString execNative(sqlite3 *db, const QByteArray &sql, const QByteArray &arg = QByteArray())
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    if (!arg.isNull())
        sqlite3_bind_text(stmt, 1, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    QString error;
    if (rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return error;
}

// Reads the salt and hash of a user or role; false when there is no such row.
bool readSecret(sqlite3 *db, const char *sql, const QString &name, QString *salt, QString *hash, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const QByteArray key = name.toUtf8();
    sqlite3_bind_text(stmt, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    bool found = false;
    if (rc == SQLITE_ROW) {
        *salt = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        *hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        found = true;
    } else if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
    return found;
}

ColumnType parseDeclaredType(const QString &declared)
{
    ColumnType t;
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([A-Za-z0-9_ ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = shape.match(declared);
    if (!m.hasMatch())
        return t;
    const QString base = m.captured(1).toUpper();
    const int p = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL")) {
        if (m.captured(2).isEmpty()) {
            t.type = DataType::FmtBCD;  // NUMBER without precision
            t.precision = 38;
            t.scale = 4;
        } else {
            t.type = s > 0 ? DataType::FmtBCD : DataType::BCD;
            t.precision = p;
            t.scale = s;
        }
    } else if (base.startsWith(QLatin1String("VARCHAR")) || base == QLatin1String("CHAR") || base == QLatin1String("TEXT")
               || base == QLatin1String("NVARCHAR2") || base == QLatin1String("CLOB")) {
        t.type = DataType::String;
        t.size = p;
    } else if (base == QLatin1String("DATE") || base == QLatin1String("TIMESTAMP")) {
        t.type = DataType::DateTime;
    } else if (base == QLatin1String("BLOB") || base == QLatin1String("LONG RAW") || base == QLatin1String("RAW")) {
        t.type = DataType::Blob;
    } else if (base.contains(QLatin1String("INT"))) {
        t.type = DataType::Int64;
    } else if (base == QLatin1String("REAL") || base == QLatin1String("FLOAT") || base == QLatin1String("DOUBLE")) {
        t.type = DataType::Double;
    }
    return t;
}

}  // namespace

EmbeddedDialect::EmbeddedDialect() : m_session(std::make_unique<EmbeddedSession>()) {}

EmbeddedDialect::~EmbeddedDialect()
{
    m_session->finalizeStatements();
}

void EmbeddedDialect::failStatementNumber(int k)
{
    s_failAt = k;
}

void EmbeddedDialect::endSessionAtStatement(int k)
{
    s_endSessionAt = k;
}

void EmbeddedDialect::registerEngine()
{
    DriverSelection::registerEmbedded([] { return std::make_unique<EmbeddedDialect>(); });
}

void EmbeddedDialect::configure(QSqlDatabase &db, const ParamList &params)
{
    const QString path = params.value(QStringLiteral("Database"));
    if (path.isEmpty())
        throw DatabaseError(QStringLiteral(
            "Não foi possível conectar: nenhum banco de dados foi informado (as configurações de conexão não têm SERVER NAME)."));
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(
            QStringLiteral("Não foi possível conectar: o arquivo do banco de dados da planta '%1' não existe.").arg(path));
    m_session->path = info.absoluteFilePath();
    db.setDatabaseName(m_session->path);
    // The module only reads the plant database.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
}

void EmbeddedDialect::afterOpen(QSqlDatabase &db, const ParamList &params)
{
    sqlite3 *h = nativeHandle(db);
    if (!h)
        throw DatabaseError(QStringLiteral("O driver do banco de dados embutido não forneceu o acesso nativo à base."));
    m_session->handle = h;
    m_failAt = s_failAt;
    m_endSessionAt = s_endSessionAt;
    m_sessionEnded = false;
    m_statementCount = 0;

    // Oracle behaviour: a double-quoted name is a name, never a string; LIKE is case-sensitive.
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    QString error = execNative(h, "PRAGMA case_sensitive_like = ON");
    if (error.isEmpty() && !registerOracleFunctions(h, m_session.get()))
        error = QString::fromUtf8(sqlite3_errmsg(h));
    if (error.isEmpty())
        error = execNative(h, "CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY");
    // What the engine does, in Oracle's words: texts compare and sort by their characters' codes.
    if (error.isEmpty())
        error = execNative(h,
                           "CREATE TEMP VIEW NLS_SESSION_PARAMETERS AS"
                           " SELECT 'NLS_SORT' AS PARAMETER, 'BINARY' AS VALUE UNION ALL SELECT 'NLS_COMP', 'BINARY'");
    // No profile limits a session of the embedded engine; the engine names itself as the server.
    if (error.isEmpty())
        error = execNative(h,
                           "CREATE TEMP VIEW USER_RESOURCE_LIMITS AS"
                           " SELECT 'IDLE_TIME' AS RESOURCE_NAME, 'UNLIMITED' AS \"LIMIT\""
                           " UNION ALL SELECT 'CONNECT_TIME', 'UNLIMITED'");
    if (error.isEmpty())
        error = execNative(h,
                           "CREATE TEMP VIEW PRODUCT_COMPONENT_VERSION AS"
                           " SELECT 'Banco embutido da planta (SQLite)' AS PRODUCT, sqlite_version() AS VERSION");
    if (!error.isEmpty())
        throw DatabaseError(
            QStringLiteral("O arquivo '%1' não é um banco de dados da planta utilizável: %2").arg(m_session->path, error));

    // The login, checked as the database server would check it.
    const QString user = params.value(QStringLiteral("User_Name")).toUpper();
    QString salt, hash;
    error.clear();
    const bool found = readSecret(h, "SELECT SALT, HASH FROM main.R101_DB_USER WHERE USERNAME = ?1", user, &salt, &hash, &error);
    if (!error.isEmpty())
        throw DatabaseError(
            QStringLiteral("O arquivo '%1' não é um banco de dados da planta utilizável: %2").arg(m_session->path, error));
    if (!found || !verifyPassword(params.value(QStringLiteral("Password")), salt, hash))
        throw DatabaseError(QStringLiteral("Acesso recusado: usuário ou senha inválidos (usuário '%1').").arg(user));
    m_session->user = user;
}

void EmbeddedDialect::beforeClose(QSqlDatabase &)
{
    m_session->finalizeStatements();
    m_session->handle = nullptr;
}

QString EmbeddedDialect::translate(const QString &statement)
{
    return OracleRewriter::rewrite(statement);
}

bool EmbeddedDialect::executeDirect(const QSqlDatabase &db, const QString &statement)
{
    QString role, password;
    if (!OracleRewriter::parseSetRole(statement, &role, &password))
        return false;
    sqlite3 *h = nativeHandle(db);
    role = role.toUpper();
    QString salt, hash, error;
    const bool found = readSecret(h, "SELECT SALT, HASH FROM main.R101_DB_ROLE WHERE ROLE = ?1", role, &salt, &hash, &error);
    if (!error.isEmpty())
        throw DatabaseError(QStringLiteral("Não foi possível habilitar o papel %1: %2").arg(role, error));
    if (!found)
        throw DatabaseError(QStringLiteral("Não foi possível habilitar o papel %1: o papel não existe.").arg(role));
    if (!verifyPassword(password, salt, hash))
        throw DatabaseError(
            QStringLiteral("Não foi possível habilitar o papel %1: a senha do papel falta ou é inválida.").arg(role));
    if (!m_session->roleEnabled) {
        const QByteArray path = m_session->path.toUtf8();
        for (const char *schema : kSchemas) {
            error = execNative(h, QByteArray("ATTACH DATABASE ?1 AS ") + schema, path);
            if (!error.isEmpty())
                throw DatabaseError(QStringLiteral("Não foi possível habilitar o papel %1: %2").arg(role, error));
        }
        for (const QByteArray &view : dictionaryViews().split(';')) {
            error = execNative(h, view);
            if (!error.isEmpty())
                throw DatabaseError(QStringLiteral("Não foi possível habilitar o papel %1: %2").arg(role, error));
        }
        m_session->roleEnabled = true;
    }
    return true;
}

void EmbeddedDialect::simulateRoundTrip(std::chrono::microseconds latency, int rowsPerFetch)
{
    s_roundTripMicroseconds = std::max<qint64>(0, latency.count());
    s_rowsPerFetch = std::max(0, rowsPerFetch);
}

void EmbeddedDialect::waitRoundTrips(quint64 count)
{
    if (const qint64 wait = s_roundTripMicroseconds.load(); wait > 0 && count > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(wait) * count);
}

int EmbeddedDialect::rowsPerFetchRoundTrip() const
{
    return s_rowsPerFetch.load();
}

void EmbeddedDialect::afterFetch(quint64 roundTrips)
{
    waitRoundTrips(roundTrips);
}

void EmbeddedDialect::beforeExecute(const QString &statement)
{
    ++m_statementCount;
    waitRoundTrips(1);
    if (m_endSessionAt > 0 && m_statementCount >= m_endSessionAt)
        m_sessionEnded = true;
    if (m_sessionEnded) {
        const QString cause = QStringLiteral("ORA-03113: fim de arquivo no canal de comunicação (sessão encerrada no comando %1)")
                                  .arg(m_endSessionAt);
        throw SessionLostError(QStringLiteral("O banco de dados recusou o comando: %1").arg(cause), cause);
    }
    if (m_failAt > 0 && m_statementCount == m_failAt) {
        // Named by its first line, without the role password a SET ROLE carries (quoted, it may
        // hold blanks: everything after IDENTIFIED BY goes).
        static const QRegularExpression secret(QStringLiteral("(IDENTIFIED\\s+BY\\s+).*$"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString line = statement.section(QLatin1Char('\n'), 0, 0).trimmed();
        line.replace(secret, QStringLiteral("\\1..."));
        throw DatabaseError(
            QStringLiteral("Falha de banco de dados provocada no comando %1: %2").arg(m_statementCount).arg(line));
    }
}

int EmbeddedDialect::beginConsistentRead(QSqlDatabase &)
{
    sqlite3 *h = m_session->handle;
    // Inside a transaction someone else opened, the reads already share it.
    if (!h || !sqlite3_get_autocommit(h))
        return 0;
    // As SET TRANSACTION READ ONLY is on a server.
    waitRoundTrips(1);
    if (const QString error = execNative(h, "BEGIN DEFERRED"); !error.isEmpty())
        throw DatabaseError(
            QStringLiteral("Não foi possível iniciar uma transação de leitura no banco de dados da planta: %1").arg(error));
    m_readTransaction = true;
    ++m_readNumber;
    return 1;
}

int EmbeddedDialect::endConsistentRead(QSqlDatabase &) noexcept
{
    if (!m_readTransaction)
        return 0;
    m_readTransaction = false;
    waitRoundTrips(1);
    if (sqlite3 *h = m_session->handle; h && !sqlite3_get_autocommit(h)) {
        // Nothing was written, so a failed commit loses nothing; the rollback ends it anyway.
        if (!execNative(h, "COMMIT").isEmpty())
            execNative(h, "ROLLBACK");
    }
    return 1;
}

SqlDialect::ReadInspection EmbeddedDialect::inspectConsistentRead(QSqlDatabase &)
{
    ReadInspection out;
    sqlite3 *h = m_session->handle;
    out.visible = h != nullptr;
    // A transaction is open on the handle exactly when it is out of autocommit.
    if (h && !sqlite3_get_autocommit(h)) {
        out.transaction = QStringLiteral("leitura %1 desta sessão").arg(m_readNumber);
        out.kind = QStringLiteral("transação de leitura do SQLite");
    }
    return out;
}

bool EmbeddedDialect::isSessionLost(const QSqlError &error) const
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    return numeric && (code & 0xff) == SQLITE_IOERR;
}

QString EmbeddedDialect::consistentReadForm() const
{
    return QStringLiteral("transação de leitura do banco de dados embutido (BEGIN DEFERRED)");
}

QVariant EmbeddedDialect::bindValue(const QVariant &value)
{
    // Dates go as the text of their fields: a day whose midnight the process's zone skips (a change
    // to daylight saving at midnight) is bound as that midnight all the same.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(canonicalDateTime(ZoneFree::dateTime(value.toDate())));
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(canonicalDateTime(value.toDateTime()));
    default:
        return value;
    }
}

ColumnType EmbeddedDialect::columnType(const QSqlQuery &query, int column)
{
    const QVariant h = query.result() ? query.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return ColumnType();
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(h.data());
    const char *declared = stmt ? sqlite3_column_decltype(stmt, column) : nullptr;
    return declared ? parseDeclaredType(QString::fromUtf8(declared)) : ColumnType();
}
