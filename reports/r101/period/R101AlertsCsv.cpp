#include "reports/r101/period/R101AlertsCsv.h"

#include <QString>

namespace {

QByteArray field(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r'))
        bytes = '"' + bytes.replace('"', "\"\"") + '"';
    return bytes;
}

// A fixed number of decimals and a point, whatever the locale.
QByteArray decimal(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

QByteArray lineText(double line)
{
    return QByteArray::number(line, 'g', 15);
}

}  // namespace

namespace R101AlertsCsv {

const char *const Header = "linha,dia,coluna,qtde,carcacas,taxa,lc,lsc,regra";

QByteArray text(const QList<LineAlerts> &lines)
{
    QByteArray out = QByteArray(Header) + '\n';
    for (const LineAlerts &line : lines) {
        for (const R101Alert &a : line.alerts) {
            const QList<QByteArray> fields = {
                lineText(line.line),
                a.day.toString(Qt::ISODate).toLatin1(),
                field(line.captions.value(a.column)),
                decimal(a.figure, 1),
                decimal(a.carcasses, 0),
                decimal(R101ControlChart::per100(a.rate), 4),
                decimal(R101ControlChart::per100(a.centre), 4),
                decimal(R101ControlChart::per100(a.upper), 4),
                R101ControlChart::ruleName(a.rule).toLatin1(),
            };
            out += fields.join(',') + '\n';
        }
    }
    return out;
}

int rowCount(const QList<LineAlerts> &lines)
{
    int rows = 0;
    for (const LineAlerts &line : lines)
        rows += int(line.alerts.size());
    return rows;
}

}  // namespace R101AlertsCsv
