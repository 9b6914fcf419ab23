#include "platform/data/DataType.h"

#include "platform/core/ZoneFreeDate.h"

#include <QDateTime>
#include <QHash>

QString dataTypeName(DataType type)
{
    switch (type) {
    case DataType::Unknown:
        return QStringLiteral("Unknown");
    case DataType::String:
        return QStringLiteral("String");
    case DataType::SByte:
        return QStringLiteral("SByte");
    case DataType::Int16:
        return QStringLiteral("Int16");
    case DataType::Int32:
        return QStringLiteral("Int32");
    case DataType::Int64:
        return QStringLiteral("Int64");
    case DataType::Double:
        return QStringLiteral("Double");
    case DataType::BCD:
        return QStringLiteral("BCD");
    case DataType::FmtBCD:
        return QStringLiteral("FmtBCD");
    case DataType::Date:
        return QStringLiteral("Date");
    case DataType::DateTime:
        return QStringLiteral("DateTime");
    case DataType::DateTimeStamp:
        return QStringLiteral("DateTimeStamp");
    case DataType::Blob:
        return QStringLiteral("Blob");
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

namespace {

// "yyyy-MM-dd HH:mm:ss", the form engines without a date type hand dates over in, read
// directly: a lookup of a hundred thousand rows converts that many, and the general parser costs
// tens of microseconds each. Anything else gives an invalid value.
QDateTime canonicalDateTime(const QString &text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return QDateTime();
    int parts[6];
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int p = 0; p < 6; ++p) {
        int n = 0;
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return QDateTime();
            n = n * 10 + (c - u'0');
        }
        parts[p] = n;
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return ZoneFree::dateTime(date, time);
}

// A column of days repeats the same few values over thousands of rows: the values seen recently
// are kept, and the memo starts afresh when it grows large. The module runs
// on the host's GUI thread only; a thread_local here would keep libr101.so from ever unloading
// (the C library holds a library with pending thread-local destructors until the thread ends).
QDateTime cachedCanonicalDateTime(const QString &text)
{
    static QHash<QString, QDateTime> seen;
    if (const auto it = seen.constFind(text); it != seen.cend())
        return *it;
    QDateTime value = canonicalDateTime(text);
    if (seen.size() >= 4096)
        seen.clear();
    seen.insert(text, value);
    return value;
}

}  // namespace

namespace {

// The representation convertToFieldType gives a field type, or Unknown for "any".
QMetaType::Type representation(DataType type)
{
    switch (type) {
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
        return QMetaType::Int;
    case DataType::Int64:
        return QMetaType::LongLong;
    case DataType::Double:
    case DataType::BCD:
    case DataType::FmtBCD:
        return QMetaType::Double;
    case DataType::Date:
    case DataType::DateTime:
    case DataType::DateTimeStamp:
        return QMetaType::QDateTime;
    case DataType::Blob:
        return QMetaType::QByteArray;
    case DataType::String:
        return QMetaType::QString;
    case DataType::Unknown:
        break;
    }
    return QMetaType::UnknownType;
}

}  // namespace

void convertInPlace(QVariant &value, DataType type)
{
    if (value.isNull()) {
        if (value.isValid())
            value = QVariant();
        return;
    }
    const QMetaType::Type wanted = representation(type);
    const int id = value.metaType().id();
    if (id == QMetaType::QDateTime && wanted == QMetaType::QDateTime) {
        // A driver's date-time in local time or at the session's offset: its fields, zone-free.
        if (static_cast<const QDateTime *>(value.constData())->timeSpec() != Qt::UTC)
            value = convertToFieldType(value, type);
        return;
    }
    if (wanted == QMetaType::UnknownType || id == wanted)
        return;
    // Whole numbers of the engine into number fields, the most common conversion, directly.
    if (wanted == QMetaType::Double && id == QMetaType::LongLong) {
        value = QVariant(double(*static_cast<const qlonglong *>(value.constData())));
        return;
    }
    if (wanted == QMetaType::Double && id == QMetaType::Int) {
        value = QVariant(double(*static_cast<const int *>(value.constData())));
        return;
    }
    value = convertToFieldType(value, type);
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
        // Oracle's DATE has no time zone: dates are their fields (ZoneFree), whatever zone the
        // driver read them in.
        if (value.metaType().id() == QMetaType::QDateTime)
            return ZoneFree::fields(*static_cast<const QDateTime *>(value.constData()));
        if (value.metaType().id() == QMetaType::QDate)
            return ZoneFree::dateTime(value.toDate());
        const QString text = value.toString();
        QDateTime dt = cachedCanonicalDateTime(text);
        if (!dt.isValid())
            dt = ZoneFree::fromText(text);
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
