#pragma once
// A prepared statement on a plant database file, written through the SQLite C API. It is
// prepared once and re-bound for every row, which is what makes bulk generation fast. Values
// are stored the way the dialect layer reads them back: integers as INTEGER, decimals as REAL,
// dates as 'YYYY-MM-DD HH:MM:SS' text, and empty text as NULL (as Oracle does).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class PlantStatement {
public:
    // Throws DatabaseError naming the statement when it cannot be prepared.
    PlantStatement(sqlite3 *db, const char *sql);
    ~PlantStatement();
    PlantStatement(const PlantStatement &) = delete;
    PlantStatement &operator=(const PlantStatement &) = delete;

    // Binds the values to parameters 1, 2, ... in order, runs the statement to its end and
    // resets it for the next row.
    template <typename... Values>
    void run(const Values &...values)
    {
        int index = 0;
        (bindValue(++index, values), ...);
        step(false);
        reset();
    }

    // For queries: binds the values, then next() moves through the rows.
    template <typename... Values>
    void bindAll(const Values &...values)
    {
        reset();
        int index = 0;
        (bindValue(++index, values), ...);
    }
    bool next() { return step(true); }
    int parameterCount() const;
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;

    // Text form of a date: midnight for a QDate.
    static QString dateText(const QDate &date);
    static QString dateTimeText(const QDateTime &dateTime);

    void bindValue(int index, std::nullptr_t);
    void bindValue(int index, int value) { bindValue(index, qint64(value)); }
    void bindValue(int index, qint64 value);
    void bindValue(int index, double value);
    void bindValue(int index, const QString &value);  // empty text binds NULL
    void bindValue(int index, const char *value);  // UTF-8; null or empty binds NULL
    void bindValue(int index, const QByteArray &value);  // a BLOB; empty binds NULL
    void bindValue(int index, const QDate &value);  // invalid binds NULL
    void bindValue(int index, const QDateTime &value);
    template <typename T>
    void bindValue(int index, const std::optional<T> &value)
    {
        if (value)
            bindValue(index, *value);
        else
            bindValue(index, nullptr);
    }

private:
    bool step(bool expectRows);
    void check(int rc, const char *what) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Runs one or more statements without results; throws DatabaseError on failure.
void execPlantSql(sqlite3 *db, const char *sql);

// The single integer result of a query (0 when it returns no row or NULL).
qint64 queryPlantInteger(sqlite3 *db, const char *sql);
