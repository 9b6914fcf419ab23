#include "platform/data/DataType.h"

#include <QDateTime>

QString dataTypeName(DataType type)
{
    switch (type) {
    case DataType::Unknown: return QStringLiteral("Unknown");
    case DataType::String: return QStringLiteral("String");
    case DataType::SByte: return QStringLiteral("SByte");
    case DataType::Int16: return QStringLiteral("Int16");
    case DataType::Int32: return QStringLiteral("Int32");
    case DataType::Int64: return QStringLiteral("Int64");
    case DataType::Double: return QStringLiteral("Double");
    case DataType::BCD: return QStringLiteral("BCD");
    case DataType::FmtBCD: return QStringLiteral("FmtBCD");
    case DataType::Date: return QStringLiteral("Date");
    case DataType::DateTime: return QStringLiteral("DateTime");
    case DataType::DateTimeStamp: return QStringLiteral("DateTimeStamp");
    case DataType::Blob: return QStringLiteral("Blob");
    }
    return QStringLiteral("Unknown");
}

bool isNumeric(DataType type)
{
    switch (type) {
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
    case DataType::Int64:
    case DataType::Double:
    case DataType::BCD:
    case DataType::FmtBCD:
        return true;
    default:
        return false;
    }
}

bool isDateTime(DataType type)
{
    return type == DataType::Date || type == DataType::DateTime || type == DataType::DateTimeStamp;
}

static bool inRange(int value, int min, int max)
{
    return (min < 0 || value >= min) && (max < 0 || value <= max);
}

DataType applyMapRules(const QList<MapRule> &rules, const ColumnType &column)
{
    for (const MapRule &rule : rules) {
        if (rule.source == column.type && inRange(column.precision, rule.precisionMin, rule.precisionMax)
            && inRange(column.scale, rule.scaleMin, rule.scaleMax))
            return rule.target;
    }
    return column.type;
}

QVariant convertToFieldType(const QVariant &value, DataType type)
{
    if (value.isNull())
        return QVariant();
    switch (type) {
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
        return value.toInt();
    case DataType::Int64:
        return value.toLongLong();
    case DataType::Double:
    case DataType::BCD:
    case DataType::FmtBCD:
        return value.toDouble();
    case DataType::Date:
    case DataType::DateTime:
    case DataType::DateTimeStamp: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return value;
        if (value.metaType().id() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        const QString text = value.toString();
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(text, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case DataType::Blob:
        return value.toByteArray();
    case DataType::String:
        return value.toString();
    case DataType::Unknown:
        return value;
    }
    return value;
}
