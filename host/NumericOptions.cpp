#include "host/NumericOptions.h"

#include <limits>
#include <stdexcept>

namespace NumericOptions {

qint64 wholeNumber(const QString &option, const QString &text, qint64 min, qint64 max, const QString &meaning)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < min || value > max)
        throw std::runtime_error(QStringLiteral("%1 deve ser %2: um número inteiro de %3 a %4, não '%5'.")
                                     .arg(option, meaning)
                                     .arg(min)
                                     .arg(max)
                                     .arg(text)
                                     .toStdString());
    return value;
}

double lineId(const QString &option, const QString &text)
{
    return double(wholeNumber(option, text, 1, LargestId, QStringLiteral("o número de uma linha de produção")));
}

int milliseconds(const QString &option, const QString &text)
{
    return int(wholeNumber(option, text, 0, std::numeric_limits<int>::max(), QStringLiteral("um tempo em milissegundos")));
}

double companyCode(const QString &option, const QString &text)
{
    return double(wholeNumber(option, text, 0, LargestId, QStringLiteral("o código de uma empresa")));
}

void checkSteps(const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("company=")))
            companyCode(QStringLiteral("O passo company= do --run"), step.mid(8));
        else if (step.startsWith(QLatin1String("wait=")))
            milliseconds(QStringLiteral("O passo wait= do --run"), step.mid(5));
    }
}

}  // namespace NumericOptions
