#pragma once
// The in-memory data set: a provider step runs a query and loads every row; forms, grids and
// report pipelines then read and edit the rows in memory. Edits never reach the database.

#include "platform/data/DataType.h"

#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class DataSet;
class Query;

enum ProviderFlag {
    pfInUpdate = 0x1,  // written by update statements
    pfInWhere = 0x2,  // identifies the row in update and delete statements
    pfInKey = 0x4,  // part of the row key
    pfHidden = 0x8,
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

class Field {
public:
    Field(DataSet *owner, int index, QString name, DataType type);

    QString fieldName() const { return m_name; }
    DataType dataType() const { return m_type; }
    int index() const { return m_index; }
    DataSet *dataSet() const { return m_owner; }

    ProviderFlags providerFlags = ProviderFlags(pfInUpdate) | pfInWhere;
    bool required = false;
    bool readOnly = false;
    bool visible = true;
    QString displayLabel;
    QString displayFormat;  // e.g. "#,0.0;-#,0.0" or "dd/mm/yyyy"
    int displayWidth = 0;
    int size = 0;

    // Values of the data set's current row (or of the row being edited).
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    double asFloat() const;  // 0 for null
    int asInteger() const;
    QString asString() const;  // empty for null
    QDateTime asDateTime() const;

    // Only while the data set is in edit mode.
    void setValue(const QVariant &value);
    void setAsFloat(double value) { setValue(value); }
    void setAsString(const QString &value) { setValue(value.isEmpty() ? QVariant() : QVariant(value)); }
    void clear() { setValue(QVariant()); }

    // A value's text for display: the display format applied with the module's format settings.
    static QString formatValue(const QVariant &value, DataType type, const QString &displayFormat);

private:
    DataSet *m_owner;
    int m_index;
    QString m_name;
    DataType m_type;
};

// Runs a query and hands its rows to a data set.
class DataSetProvider {
public:
    enum class UpdateMode { WhereAll, WhereChanged, WhereKeyOnly };
    explicit DataSetProvider(Query *query = nullptr, QString name = QString()) : m_query(query), m_name(std::move(name)) {}
    Query *query() const { return m_query; }
    void setQuery(Query *query) { m_query = query; }
    QString name() const { return m_name; }
    UpdateMode updateMode = UpdateMode::WhereAll;

private:
    Query *m_query;
    QString m_name;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit };

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    void setProvider(DataSetProvider *provider) { m_provider = provider; }
    DataSetProvider *provider() const { return m_provider; }

    // Opens through the provider (nothing happens when already open): its query runs and every
    // row is loaded; the query is closed again.
    void open();
    // Loads the rows of an already open query.
    void loadFrom(const Query &query);
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields.at(index).get(); }
    Field *findField(const QString &name) const;
    // Throws DatabaseError "Field 'X' not found".
    Field &fieldByName(const QString &name) const;

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_current; }  // 0-based; -1 when empty
    void first();
    void last();
    void next();
    void prior();
    void setRecNo(int row);
    using Bookmark = int;
    Bookmark bookmark() const { return m_current; }
    void gotoBookmark(Bookmark bookmark) { setRecNo(bookmark); }

    void edit();
    void post();
    void cancel();

    // Direct row access for grids and report pipelines.
    QVariant valueAt(int row, int field) const;
    // Changes one value of a row in memory, outside the edit cycle (an editable grid cell).
    void setValueAt(int row, int field, const QVariant &value);

signals:
    void opened();
    void closed();
    void rowChanged(int row);
    void currentChanged(int row);

private:
    friend class Field;
    QVariant currentValue(int field) const;
    void setCurrentValue(int field, const QVariant &value);
    void checkBrowseMode();
    void moveTo(int row);

    DataSetProvider *m_provider = nullptr;
    State m_state = State::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex;  // upper-case name -> first field of that name
    QList<QList<QVariant>> m_rows;
    QList<QVariant> m_editBuffer;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};
