#include "platform/report/ReportValueFormat.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"

#include <QDate>
#include <QDateTime>

namespace {

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

}  // namespace

QString formatReportValue(const QVariant &value, const QString &displayFormat, const FormatSettings &settings)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int typeId = value.typeId();
    if (isIntegerType(typeId) || isFloatType(typeId)) {
        if (!displayFormat.isEmpty())
            return settings.formatFloat(displayFormat, value.toDouble());
        if (isIntegerType(typeId))
            return value.toString();
        return settings.floatToText(value.toDouble());
    }
    if (typeId == QMetaType::QDate) {
        const QDate date = value.toDate();
        return displayFormat.isEmpty() ? settings.formatDate(date)
                                       : settings.formatWithMask(displayFormat, QDateTime(date, QTime(0, 0)));
    }
    if (typeId == QMetaType::QDateTime) {
        const QDateTime dateTime = value.toDateTime();
        if (!displayFormat.isEmpty())
            return settings.formatWithMask(displayFormat, dateTime);
        // A date-time at midnight is a plain date, as the toolkit prints it.
        return dateTime.time() == QTime(0, 0) ? settings.formatDate(dateTime.date()) : settings.formatDateTime(dateTime);
    }
    return value.toString();
}

bool reportValueToNumber(const QVariant &value, const QString &fieldName, double *number)
{
    if (!value.isValid() || value.isNull())
        return false;
    const int typeId = value.typeId();
    bool ok = isIntegerType(typeId) || isFloatType(typeId);
    double result = ok ? value.toDouble() : 0.0;
    if (!ok && typeId == QMetaType::QString)
        result = value.toString().trimmed().toDouble(&ok);
    if (!ok) {
        throw ModuleError(QStringLiteral("O campo \"%1\" contém \"%2\", que não é um número e não pode ser somado.")
                              .arg(fieldName, value.toString()));
    }
    *number = result;
    return true;
}
