#pragma once
// What the module relies on in the plant's Oracle database: the objects and columns it reads
// with their types, the routines it calls, and the indexes its statements need. The preflight
// (r101-host --check) checks them one by one on a plant's server, and the DBA kit under
// sql/oracle is generated from the same table (PlantContractKit), so the two cannot drift.

#include <QString>
#include <QStringList>

namespace PlantContract {

// The kinds of column the statements are written for. A CHAR column compared with a VARCHAR2
// one compares with padding (rows drop silently), an NVARCHAR2 fails the UNION ALLs (ORA-12704),
// a date held as text breaks every range.
enum class Type { Number, Varchar2, Date, Blob };

struct Column {
    QString name;
    Type type;
};

struct Object {
    QString name;  // SCHEMA.OBJECT
    QList<Column> columns;
    bool view = false;

    QStringList columnNames() const;
    QString owner() const { return name.section(QLatin1Char('.'), 0, 0); }
    QString objectName() const { return name.section(QLatin1Char('.'), 1); }
};

// Every table and view the module reads, with the columns it reads there.
const QList<Object> &objects();

// A routine the module calls and what EXECUTE is granted on for it (its package, or itself).
struct Routine {
    QString name;  // as the module calls it: ZELAN.PKG_ZELAN.SET_EMPRESA
    QString grantedOn;  // ZELAN.PKG_ZELAN
};
const QList<Routine> &routines();
// The objects EXECUTE is granted on, each once, in the routines' order.
QStringList executeGrants();

// An index the statements need: its leading columns, in order (an index that begins with them
// serves). `name` is the one the DBA kit gives it when it is missing.
struct Index {
    QString table;  // SCHEMA.TABLE
    QStringList columns;
    QString name;
    QString why;  // which statements use it, for the preflight and the kit
};
const QList<Index> &indexes();

// The Oracle data types (ALL_TAB_COLUMNS.DATA_TYPE) a column of this kind may have, the first
// being the one expected.
QStringList acceptedTypes(Type type);

// A statement that reads the given columns of an object and no row: it runs only when the
// object exists, the session may select from it and every column exists.
QString probe(const QString &object, const QStringList &columns);

// The dictionary queries behind the preflight, with their binds (:OWNER, :TABLE_NAME).
QString columnTypesStatement();  // COLUMN_NAME, DATA_TYPE of one table or view
QString indexColumnsStatement();  // INDEX_NAME, COLUMN_NAME, COLUMN_POSITION of one table's indexes
QString resourceLimitsStatement();  // RESOURCE_NAME, LIMIT: IDLE_TIME, CONNECT_TIME
QString serverVersionStatement();  // PRODUCT, VERSION
QString languageSettingsStatement();  // PARAMETER, VALUE: NLS_COMP, NLS_SORT

}  // namespace PlantContract
