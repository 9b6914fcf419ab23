#pragma once
// A statement on a Connection, held as a list of lines with named parameters (":NAME").
// Open runs it and reads every row; ExecSQL runs it without rows. The statement is prepared
// once and re-bound on every later run: changing the text prepares it again, changing parameter
// values does not. Binding is strict: a parameter the text does not have, or a placeholder left
// without a value, is an error, never a silent NULL. Names ignore letter case; the query binds
// every occurrence by its position itself (Placeholders.h), so a name may repeat, in any case,
// in a query or an anonymous block. Results are read forward-only, once.

#include "platform/data/DataType.h"

#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>
#include <memory>

class Connection;

class QueryParam {
public:
    QString name() const { return m_name; }
    DataType dataType() const { return m_type; }
    QVariant value() const { return m_value; }
    bool assigned() const { return m_assigned; }

    void setAsFloat(double value) { assign(DataType::Double, value); }
    void setAsInteger(qlonglong value) { assign(DataType::Int64, value); }
    // An identifier the host hands over as a double (a line, a lot, a company): bound as an
    // integer when it is a whole number, which QOCI sends as an Oracle NUMBER (a double goes as a
    // binary float the server converts), else as the double it is, which then matches nothing.
    void setAsId(double value)
    {
        if (std::isfinite(value) && std::fabs(value) < 9e15 && value == std::trunc(value))
            setAsInteger(qlonglong(value));
        else
            setAsFloat(value);
    }
    // Empty text is NULL, as on Oracle.
    void setAsString(const QString &value) { assign(DataType::String, value.isEmpty() ? QVariant() : QVariant(value)); }
    void setAsDate(const QDate &value) { assign(DataType::Date, value.isValid() ? QVariant(value) : QVariant()); }
    void setAsDateTime(const QDateTime &value) { assign(DataType::DateTime, value.isValid() ? QVariant(value) : QVariant()); }
    void setNull(DataType type) { assign(type, QVariant()); }
    void clear()
    {
        m_assigned = false;
        m_value = QVariant();
    }

private:
    friend class Query;
    void assign(DataType type, const QVariant &value)
    {
        m_type = type;
        m_value = value;
        m_assigned = true;
    }
    QString m_name;
    DataType m_type = DataType::Unknown;
    QVariant m_value;
    bool m_assigned = false;
};

struct FieldDef {
    QString name;
    DataType type = DataType::Unknown;
    ColumnType source;
};

class Query {
public:
    explicit Query(Connection *connection = nullptr);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection);

    // The statement text, line by line.
    QStringList sql() const { return m_lines; }
    void setSql(const QStringList &lines);
    void addLine(const QString &line);
    void clearSql() { setSql({}); }
    const QString &text() const { return m_text; }

    // Throws DatabaseError "Parameter 'X' not found" when the text has no such placeholder.
    QueryParam &paramByName(const QString &name);
    QueryParam *findParam(const QString &name);
    const QueryParam *findParam(const QString &name) const;

    void open();
    // Runs the statement and hands each row to `visit` without keeping it: for results read
    // once and summed up. The fields are known before the first row; values of columns the
    // engine declares come in their field type, those of expression columns as the engine
    // gives them. The query is not active afterwards.
    void forEachRow(const std::function<void(const QList<QVariant> &row)> &visit);
    void execSql();
    void close();
    bool active() const { return m_active; }

    // Rows of an open query.
    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return !m_active || m_current >= m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void first() { m_current = 0; }
    void next();
    int recNo() const { return int(m_current); }
    const QList<FieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;  // -1 when missing
    // The current row's value of a field; throws "Field 'X' not found".
    QVariant value(const QString &field) const;
    QVariant value(int column) const;
    const QList<QList<QVariant>> &rows() const { return m_rows; }

    // How often the text was prepared on the engine: stays 1 across re-bound runs.
    int prepareCount() const { return m_prepareCount; }
    // Rows the last run read (open or forEachRow).
    quint64 rowsRead() const { return m_rowsRead; }

    // Called by the connection.
    void connectionClosing();
    void connectionDestroyed();

private:
    void run(bool wantRows);
    // Runs the statement; true when it has rows to read, with the fields set.
    bool execute(bool wantRows);
    // Ends reading a result of `rows` rows: counts them, then fails if the driver reported an error.
    void finishRows(quint64 rows);
    // Counts `rows` rows read of the result, with the fetch round trips they cost; never throws.
    void countRows(quint64 rows);
    DataType fieldType(const ColumnType &source) const;
    void prepare();
    void bindAll();
    QString firstLine() const;
    [[noreturn]] void fail(const QString &reason) const;
    // A failure the driver reported: a SessionLostError (the connection marked lost) when the
    // server ended the session, else as fail(), with the driver's text after `sentence`.
    [[noreturn]] void failFromDriver(const QString &sentence, const QSqlError &error) const;

    Connection *m_connection = nullptr;
    QStringList m_lines;
    QString m_text;  // the lines joined: read on every execution
    QString m_lexError;  // why the text cannot be sent; empty when it can
    QList<QueryParam> m_params;
    QStringList m_occurrences;  // the parameter at each position of the prepared text
    std::unique_ptr<QSqlQuery> m_query;
    quint64 m_preparedOn = 0;  // the connection's preparation epoch
    bool m_direct = false;  // the statement is run by the dialect itself
    int m_prepareCount = 0;
    quint64 m_rowsRead = 0;
    bool m_active = false;
    QList<FieldDef> m_fields;
    QList<QList<QVariant>> m_rows;
    qsizetype m_current = 0;
};
