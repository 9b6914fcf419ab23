#include "forms/DateEditText.h"

#include "platform/core/DateInput.h"

#include <QStringList>

namespace {

struct Parts {
    int day = 0, month = 0, year = 0;
    bool complete = false;
};

Parts split(const QString &text)
{
    Parts p;
    const QStringList fields = text.trimmed().split(QLatin1Char('/'));
    if (fields.size() != 3 || fields[0].size() != 2 || fields[1].size() != 2 || fields[2].size() != 4)
        return p;
    bool d = false, m = false, y = false;
    p.day = fields[0].toInt(&d);
    p.month = fields[1].toInt(&m);
    p.year = fields[2].toInt(&y);
    p.complete = d && m && y;
    return p;
}

}  // namespace

namespace DateEditText {

QDate parse(const QString &text)
{
    const Parts p = split(text);
    const QDate date = p.complete ? QDate(p.year, p.month, p.day) : QDate();
    return DateInput::accepted(date) ? date : QDate();
}

QString refusal(const QString &text, const QDate &kept)
{
    const Parts p = split(text);
    const QString typed = text.trimmed();
    QString why;
    if (!p.complete) {
        why = QStringLiteral("A data está incompleta: digite o dia, o mês e o ano, no formato dd/mm/aaaa.");
    } else if (p.year < DateInput::FirstYear || p.year > DateInput::LastYear) {
        why = QStringLiteral("A data %1 está fora das datas aceitas: %2.").arg(typed, DateInput::rangeDetail());
    } else {
        const QString detail = DateInput::dayProblem(p.year, p.month, p.day);
        if (detail.isEmpty())
            return {};
        why = QStringLiteral("A data %1 não existe: %2.").arg(typed, detail);
    }
    const QString keptText = kept.isValid() ? kept.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("vazia");
    return why + QStringLiteral(" A data anterior, %1, foi mantida.").arg(keptText);
}

}  // namespace DateEditText
