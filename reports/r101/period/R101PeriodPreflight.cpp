#include "reports/r101/period/R101PeriodPreflight.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/Connection.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "session/Preflight.h"
#include "session/SessionPreflight.h"

#include <QElapsedTimer>

namespace R101PeriodPreflight {

void check(Preflight &report, Connection &connection, double line, const QDate &date)
{
    const QDate first = date.addDays(-30), last = date.addDays(-1);
    const FormatSettings &f = FormatSettings::global();
    const QString name =
        QStringLiteral("Período (linha %1, %2 a %3)").arg(f.floatToText(line), f.formatDate(first), f.formatDate(last));
    const quint64 statements = connection.statementExecutions();
    QElapsedTimer timer;
    timer.start();
    try {
        const R101PeriodFigures figures = R101PeriodFigures::load(&connection, line, first, last);
        report.ok(name,
                  QStringLiteral("%1 dia(s) com lotes, %2 coluna(s) de desclassificação; %3 comando(s) em %4 ms")
                      .arg(figures.days.size())
                      .arg(figures.columns.size())
                      .arg(connection.statementExecutions() - statements)
                      .arg(timer.elapsed()));
    } catch (const std::exception &e) {
        report.fail(name, QStringLiteral("o comando do módulo falhou no servidor"), Preflight::serverPart(Preflight::reason(e)),
                    SessionPreflight::SendToSupport);
    }
}

}  // namespace R101PeriodPreflight
