#pragma once
// How the report prints a field value: numbers through a display mask such as "#,0.0;-#,0.0",
// dates through the short date format or a date mask, with the module's format settings.

#include <QString>
#include <QVariant>

class FormatSettings;

// Text of a value; a null value prints as nothing. A mask applies to numbers and dates; text is
// printed as it stands. Numbers without a mask print in full with the locale's decimal separator.
QString formatReportValue(const QVariant &value, const QString &displayFormat, const FormatSettings &settings);

// Reads a value as a number for a sum: null gives false (it adds nothing); a value that is not a
// number raises ModuleError naming the field.
bool reportValueToNumber(const QVariant &value, const QString &fieldName, double *number);
