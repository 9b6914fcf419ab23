#pragma once
// A real Oracle database through Qt's QOCI or QODBC driver: statements go through unchanged.

#include "platform/data/SqlDialect.h"

class OracleDialect : public SqlDialect {
public:
    enum class Driver { Oci, Odbc };
    explicit OracleDialect(Driver driver, QString odbcDriverName = QString());

    QString qtDriver() const override;
    void configure(QSqlDatabase &db, const ParamList &params) override;
    bool executeDirect(const QSqlDatabase &db, const QString &statement) override;
    ColumnType columnType(const QSqlQuery &query, int column) override;

    // The ODBC connection string for the connection parameters. Every value is enclosed in
    // braces with "}" doubled, so a server name or password cannot add attributes of its own.
    static QString odbcConnectionString(const QString &odbcDriver, const ParamList &params);

private:
    Driver m_driver;
    QString m_odbcDriverName;
};
