#pragma once
// A real Oracle database through Qt's QOCI or QODBC driver: statements go through unchanged.
//
// Round trips: OCI prefetches one row by default and Qt's QOCI fetches one row per call, so a
// result of n rows would cost about n/2 round trips; the connection asks for PrefetchRows rows
// per round trip instead (QOCI's connect options; for QODBC, the Oracle ODBC driver's fetch
// buffer, FBS). A report run reads one consistent view: a read-only transaction, or where the
// server refuses one after the driver began its transaction, a serializable one
// (OracleConsistentRead).

#include "platform/data/OracleConsistentRead.h"
#include "platform/data/SqlDialect.h"

class OracleDialect : public SqlDialect {
public:
    enum class Driver { Oci, Odbc };
    explicit OracleDialect(Driver driver, QString odbcDriverName = QString());

    // Rows a fetch round trip brings, and the memory OCI may use for them per statement.
    static constexpr int PrefetchRows = 1000;
    static constexpr int PrefetchMemoryBytes = 16 * 1024 * 1024;
    // The Oracle ODBC driver's fetch buffer, in bytes: about PrefetchRows rows of 4 KB.
    static constexpr int OdbcFetchBufferBytes = 4 * 1024 * 1024;
    // Oracle's own default: one row prefetched.
    static constexpr int DefaultPrefetchRows = 1;
    // Rows a fetch round trip brings through QOCI, which asks for one row per call: that row and
    // the prefetch after it.
    static constexpr int ociRowsPerRoundTrip(int prefetchRows) { return prefetchRows + 1; }

    QString qtDriver() const override;
    void configure(QSqlDatabase &db, const ParamList &params) override;
    bool executeDirect(const QSqlDatabase &db, const QString &statement) override;
    int beginConsistentRead(QSqlDatabase &db) override;
    int endConsistentRead(QSqlDatabase &db) noexcept override;
    QString consistentReadForm() const override;
    ReadInspection inspectConsistentRead(QSqlDatabase &db) override;
    bool isSessionLost(const QSqlError &error) const override;
    bool statementsKeepTransactionMode() const override { return m_driver == Driver::Oci; }
    int rowsPerFetchRoundTrip() const override;
    QVariant bindValue(const QVariant &value) override;
    ColumnType columnType(const QSqlQuery &query, int column) override;

    // QOCI's connect options: the prefetch.
    static QString ociConnectOptions();
    // The ODBC connection string for the connection parameters. Every value is enclosed in
    // braces with "}" doubled, so a server name or password cannot add attributes of its own.
    static QString odbcConnectionString(const QString &odbcDriver, const ParamList &params);

private:
    Driver m_driver;
    QString m_odbcDriverName;
    OracleConsistentRead m_consistentRead;  // one per session: it keeps the form the server accepted
};
