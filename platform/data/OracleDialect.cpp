#include "platform/data/OracleDialect.h"

#include "platform/core/Errors.h"
#include "platform/core/ZoneFreeDate.h"
#include "platform/data/SessionLost.h"

#include <QRegularExpression>
#include <algorithm>

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// The consistent read's view of the Qt connection: the driver's transaction and plain statements.
// It keeps whether a refusal said that the server ended the session.
class DriverSession : public OracleConsistentRead::Session {
public:
    DriverSession(QSqlDatabase &db, const SqlDialect &dialect) : m_db(db), m_dialect(dialect) {}
    bool beginTransaction(QString *error) override
    {
        if (m_db.transaction())
            return true;
        *error = noted(m_db.lastError());
        return false;
    }
    bool commit() override { return m_db.commit(); }
    bool rollback() override { return m_db.rollback(); }
    bool exec(const QString &statement, QString *error) override
    {
        QSqlQuery q(m_db);
        if (q.exec(statement))
            return true;
        const QString text = noted(q.lastError());
        if (error)
            *error = text;
        return false;
    }
    // The server's text of the refusal that said the session was gone; empty when none did.
    QString lostCause() const { return m_lostCause; }

private:
    QString noted(const QSqlError &e)
    {
        if (m_lostCause.isEmpty() && m_dialect.isSessionLost(e))
            m_lostCause = e.text().simplified();
        return e.text();
    }
    QSqlDatabase &m_db;
    const SqlDialect &m_dialect;
    QString m_lostCause;
};

// The Oracle errors that end a session or what the module set up in it: 28 session killed,
// 1012 not logged on, 2396 idle time exceeded, 3113 end-of-file on the channel, 3114 not
// connected, 3135 connection lost contact, 4068 package state discarded (the company set by
// SET_EMPRESA with it), 4061 and 4065 its companions.
bool isSessionEndingOracleError(int code)
{
    static const int codes[] = {28, 1012, 2396, 3113, 3114, 3135, 4061, 4065, 4068};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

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
    DriverSession session(db, *this);
    try {
        return m_consistentRead.begin(session);
    } catch (const DatabaseError &e) {
        if (!session.lostCause().isEmpty())
            throw SessionLostError(e.message(), session.lostCause());
        throw;
    }
}

int OracleDialect::endConsistentRead(QSqlDatabase &db) noexcept
{
    DriverSession session(db, *this);
    return m_consistentRead.end(session);
}

bool OracleDialect::isSessionLost(const QSqlError &error) const
{
    // QOCI gives the ORA number as the native code, the Oracle ODBC driver too; the text says
    // "ORA-03113" either way, and an ODBC driver that lost the link says so with SQLSTATE 08S01.
    bool numeric = false;
    const int native = error.nativeErrorCode().toInt(&numeric);
    if (numeric && isSessionEndingOracleError(native))
        return true;
    static const QRegularExpression ora(QStringLiteral("ORA-(\\d{5})(?!\\d)"));
    for (auto it = ora.globalMatch(error.text()); it.hasNext();) {
        if (isSessionEndingOracleError(it.next().captured(1).toInt()))
            return true;
    }
    return error.text().contains(QLatin1String("08S01")) || error.text().contains(QLatin1String("Communication link failure"));
}

SqlDialect::ReadInspection OracleDialect::inspectConsistentRead(QSqlDatabase &db)
{
    ReadInspection out;
    QSqlQuery q(db);
    if (!q.exec(OracleConsistentRead::TransactionId) || !q.next()) {
        out.unseen = q.lastError().text().simplified();
        return out;
    }
    out.visible = true;
    out.transaction = q.value(0).toString().trimmed();
    if (m_consistentRead.form() == OracleConsistentRead::Form::ReadOnlyTransaction) {
        // The server took SET TRANSACTION READ ONLY as the transaction's first statement, which
        // it refuses otherwise: the kind is the one asked for.
        out.kind = QStringLiteral("somente leitura");
        return out;
    }
    QSqlQuery flag(db);
    if (!flag.exec(OracleConsistentRead::SerializableFlag))
        out.unseen = flag.lastError().text().simplified();
    else if (!flag.next())
        out.unseen = QStringLiteral("a transação não tem linha em V$TRANSACTION");
    else
        out.kind = flag.value(0).toLongLong() != 0 ? QStringLiteral("serializável") : QStringLiteral("não serializável");
    return out;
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
