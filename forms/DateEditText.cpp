#include "forms/DateEditText.h"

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
    return p.complete ? QDate(p.year, p.month, p.day) : QDate();
}

QString refusal(const QString &text, const QDate &kept)
{
    const Parts p = split(text);
    if (p.complete && QDate(p.year, p.month, p.day).isValid())
        return {};
    const QString keptText = kept.isValid() ? kept.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("vazia");
    const QString typed = text.trimmed();
    QString why;
    if (!p.complete)
        why = QStringLiteral("A data está incompleta: digite o dia, o mês e o ano, no formato dd/mm/aaaa.");
    else if (p.month < 1 || p.month > 12)
        why = QStringLiteral("A data %1 não existe: não há mês %2.")
                  .arg(typed, QString::number(p.month).rightJustified(2, QLatin1Char('0')));
    else if (p.day < 1)
        why = QStringLiteral("A data %1 não existe: não há dia 00.").arg(typed);
    else if (p.year < 1)
        why = QStringLiteral("A data %1 não existe: não há ano 0.").arg(typed);
    else
        why = QStringLiteral("A data %1 não existe: o mês %2/%3 tem %4 dias.")
                  .arg(typed, QString::number(p.month).rightJustified(2, QLatin1Char('0')), QString::number(p.year))
                  .arg(QDate(p.year, p.month, 1).daysInMonth());
    return why + QStringLiteral(" A data anterior, %1, foi mantida.").arg(keptText);
}

}  // namespace DateEditText
