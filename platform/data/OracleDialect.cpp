#include "platform/data/OracleDialect.h"

#include "platform/core/Errors.h"
#include "platform/core/ZoneFreeDate.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// The consistent read's view of the Qt connection: the driver's transaction and plain statements.
class DriverSession : public OracleConsistentRead::Session {
public:
    explicit DriverSession(QSqlDatabase &db) : m_db(db) {}
    bool beginTransaction(QString *error) override
    {
        if (m_db.transaction())
            return true;
        *error = m_db.lastError().text();
        return false;
    }
    bool commit() override { return m_db.commit(); }
    bool rollback() override { return m_db.rollback(); }
    bool exec(const QString &statement, QString *error) override
    {
        QSqlQuery q(m_db);
        if (q.exec(statement))
            return true;
        if (error)
            *error = q.lastError().text();
        return false;
    }

private:
    QSqlDatabase &m_db;
};

QString braced(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

}  // namespace

OracleDialect::OracleDialect(Driver driver, QString odbcDriverName)
    : m_driver(driver),
      m_odbcDriverName(std::move(odbcDriverName))
{}

QString OracleDialect::qtDriver() const
{
    return m_driver == Driver::Oci ? QStringLiteral("QOCI") : QStringLiteral("QODBC");
}

QString OracleDialect::odbcConnectionString(const QString &odbcDriver, const ParamList &params)
{
    return QStringLiteral("DRIVER=%1;DBQ=%2;UID=%3;PWD=%4;FBS=%5;")
        .arg(braced(odbcDriver), braced(params.value(QStringLiteral("Database"))),
             braced(params.value(QStringLiteral("User_Name"))), braced(params.value(QStringLiteral("Password"))))
        .arg(OdbcFetchBufferBytes);
}

QString OracleDialect::ociConnectOptions()
{
    return QStringLiteral("OCI_ATTR_PREFETCH_ROWS=%1;OCI_ATTR_PREFETCH_MEMORY=%2").arg(PrefetchRows).arg(PrefetchMemoryBytes);
}

int OracleDialect::rowsPerFetchRoundTrip() const
{
    // QOCI asks for one row per call and OCI adds the prefetch; the ODBC driver fills its buffer.
    return m_driver == Driver::Oci ? ociRowsPerRoundTrip(PrefetchRows) : PrefetchRows;
}

void OracleDialect::configure(QSqlDatabase &db, const ParamList &params)
{
    if (m_driver == Driver::Odbc) {
        db.setDatabaseName(odbcConnectionString(m_odbcDriverName, params));
        return;
    }
    db.setConnectOptions(ociConnectOptions());
    db.setDatabaseName(params.value(QStringLiteral("Database")));
    db.setUserName(params.value(QStringLiteral("User_Name")));
    db.setPassword(params.value(QStringLiteral("Password")));
}

bool OracleDialect::executeDirect(const QSqlDatabase &db, const QString &statement)
{
    // SET ROLE takes no bind variables; it is sent as it stands.
    if (!statement.trimmed().startsWith(QLatin1String("SET ROLE"), Qt::CaseInsensitive))
        return false;
    QSqlQuery q(db);
    if (!q.exec(statement))
        throw DatabaseError(
            QStringLiteral("O banco de dados recusou habilitar o papel (role) da sessão: %1").arg(q.lastError().databaseText()));
    return true;
}

int OracleDialect::beginConsistentRead(QSqlDatabase &db)
{
    DriverSession session(db);
    return m_consistentRead.begin(session);
}

int OracleDialect::endConsistentRead(QSqlDatabase &db) noexcept
{
    DriverSession session(db);
    return m_consistentRead.end(session);
}

QString OracleDialect::consistentReadForm() const
{
    return m_consistentRead.description();
}

QVariant OracleDialect::bindValue(const QVariant &value)
{
    if (value.isNull())
        return value;
    // A DATE has no time zone and the statements cast what is bound to DATE, which keeps the
    // fields. QOCI binds a date as a timestamp at the value's own UTC offset, a QDate made local
    // midnight first: on a day that starts with a change to daylight saving that is 01:00, and the
    // day's lots at midnight would drop out. Bound as its fields at UTC, the day starts at 00:00.
    // QODBC binds a QDate as an ODBC date, fields and all.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return m_driver == Driver::Oci ? QVariant(ZoneFree::dateTime(value.toDate())) : value;
    case QMetaType::QDateTime:
        return ZoneFree::fields(value.toDateTime());
    default:
        return value;
    }
}

ColumnType OracleDialect::columnType(const QSqlQuery &query, int column)
{
    const QSqlField field = query.record().field(column);
    ColumnType t;
    const int precision = field.length();
    const int scale = field.precision();
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        t.type = DataType::BCD;
        t.precision = precision;
        break;
    case QMetaType::Double:
        t.type = scale > 0 ? DataType::FmtBCD : DataType::BCD;
        t.precision = precision;
        t.scale = scale;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        t.type = DataType::DateTime;
        break;
    case QMetaType::QByteArray:
        t.type = DataType::Blob;
        break;
    default:
        t.type = DataType::String;
        t.size = precision;
        break;
    }
    return t;
}
