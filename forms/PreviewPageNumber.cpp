#include "forms/PreviewPageNumber.h"

#include "platform/Errors.h"

int PreviewPageNumber::fromValue(double value, const FormatSettings &settings)
{
    const QString text = settings.floatToText(value);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw ModuleError(QStringLiteral("'%1' is not a valid page number: type a whole number.").arg(text));
    return page;
}
