#pragma once
// Column types as the data access layer sees them, and the map rules that turn the types a
// driver reports into the types the module's fields get.

#include <QList>
#include <QString>
#include <QVariant>

enum class DataType {
    Unknown,
    String,
    SByte,
    Int16,
    Int32,
    Int64,
    Double,
    BCD,  // exact number with scale 0
    FmtBCD,  // exact number with a scale
    Date,
    DateTime,
    DateTimeStamp,
    Blob,
};

QString dataTypeName(DataType type);
bool isNumeric(DataType type);
bool isDateTime(DataType type);

// The type of one result column as the driver reports it.
struct ColumnType {
    DataType type = DataType::Unknown;
    int precision = 0;
    int scale = 0;
    int size = 0;  // characters, for text
};

struct MapRule {
    DataType source;
    int precisionMin = -1;  // -1: any
    int precisionMax = -1;
    int scaleMin = -1;
    int scaleMax = -1;
    DataType target;
};

// Applies the first rule that matches; a type no rule matches keeps the driver's mapping.
DataType applyMapRules(const QList<MapRule> &rules, const ColumnType &column);

// Converts a value read from the driver into the representation of a field type:
// integers as int/qlonglong, exact and float numbers as double, dates as zone-free QDateTime
// (ZoneFree: their fields, in UTC).
QVariant convertToFieldType(const QVariant &value, DataType type);
// The same, in place: a value already in the field type's representation is left as it is,
// which is most values of a large read (a driver's date-time not in UTC is made zone-free).
void convertInPlace(QVariant &value, DataType type);
