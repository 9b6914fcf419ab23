#include "forms/PreviewPageNumber.h"

#include "platform/core/Errors.h"

#include <algorithm>

int PreviewPageNumber::fromValue(double value, const FormatSettings &settings)
{
    const QString text = settings.floatToText(value);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw ModuleError(QStringLiteral("'%1' não é um número de página válido: digite um número inteiro.").arg(text));
    return page;
}

int PreviewPageNumber::within(int page, int pageCount)
{
    if (pageCount < 1)
        return page;
    return std::clamp(page, 1, pageCount);
}
