#include "platform/plantdb/PlantStatement.h"

#include "platform/core/Errors.h"
#include "platform/core/ZoneFreeDate.h"

#include <sqlite3.h>

namespace {

QString shortSql(const char *sql)
{
    QString s = QString::fromUtf8(sql).simplified();
    if (s.size() > 120)
        s = s.left(117) + QStringLiteral("...");
    return s;
}

}  // namespace

PlantStatement::PlantStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DatabaseError(
            QStringLiteral("O banco de dados da planta recusou o comando \"%1\": %2.").arg(shortSql(sql), reason));
    }
}

PlantStatement::~PlantStatement()
{
    sqlite3_finalize(m_stmt);
}

void PlantStatement::check(int rc, const char *what) const
{
    if (rc == SQLITE_OK)
        return;
    throw DatabaseError(
        QStringLiteral("Não foi possível %1 no comando \"%2\": %3.")
            .arg(QString::fromLatin1(what), shortSql(sqlite3_sql(m_stmt)), QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void PlantStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool PlantStatement::step(bool expectRows)
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE)
        return false;
    if (rc == SQLITE_ROW && expectRows)
        return true;
    const QString reason = rc == SQLITE_ROW ? QStringLiteral("ele retornou registros") : QString::fromUtf8(sqlite3_errmsg(m_db));
    const QString statement = shortSql(sqlite3_sql(m_stmt));
    sqlite3_reset(m_stmt);
    throw DatabaseError(QStringLiteral("O comando \"%1\" falhou no banco de dados da planta: %2.").arg(statement, reason));
}

int PlantStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

bool PlantStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 PlantStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double PlantStatement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString PlantStatement::text(int column) const
{
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QString PlantStatement::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString PlantStatement::dateTimeText(const QDateTime &dateTime)
{
    // Its fields: a local time the process's zone skips at a change of daylight saving is an
    // invalid QDateTime, yet still the time of day the plant stamped.
    return ZoneFree::canonicalText(dateTime);
}

void PlantStatement::bindValue(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_stmt, index), "associar um valor nulo");
}

void PlantStatement::bindValue(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value), "associar um inteiro");
}

void PlantStatement::bindValue(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value), "associar um decimal");
}

void PlantStatement::bindValue(int index, const QString &value)
{
    if (value.isEmpty()) {
        bindValue(index, nullptr);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT), "associar um texto");
}

void PlantStatement::bindValue(int index, const char *value)
{
    if (!value || !*value)
        bindValue(index, nullptr);
    else
        check(sqlite3_bind_text(m_stmt, index, value, -1, SQLITE_TRANSIENT), "associar um texto");
}

void PlantStatement::bindValue(int index, const QByteArray &value)
{
    if (value.isEmpty()) {
        bindValue(index, nullptr);
        return;
    }
    check(sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT), "associar uma imagem");
}

void PlantStatement::bindValue(int index, const QDate &value)
{
    if (!value.isValid())
        bindValue(index, nullptr);
    else
        bindValue(index, dateText(value));
}

void PlantStatement::bindValue(int index, const QDateTime &value)
{
    if (!value.date().isValid())
        bindValue(index, nullptr);
    else
        bindValue(index, dateTimeText(value));
}

void execPlantSql(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return;
    const QString reason = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_free(message);
    throw DatabaseError(QStringLiteral("O banco de dados da planta recusou \"%1\": %2.").arg(shortSql(sql), reason));
}

qint64 queryPlantInteger(sqlite3 *db, const char *sql)
{
    PlantStatement query(db, sql);
    return query.next() ? query.integer(0) : 0;
}
