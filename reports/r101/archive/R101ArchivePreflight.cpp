#include "reports/r101/archive/R101ArchivePreflight.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/archive/R101Archive.h"
#include "session/Preflight.h"
#include "session/SessionPreflight.h"

#include <QDir>
#include <QTemporaryDir>

namespace R101ArchivePreflight {

void check(Preflight &report, Connection &connection, qint64 line, const QDate &day)
{
    const QString name =
        QStringLiteral("Arquivo de um dia (linha %1, %2)").arg(line).arg(FormatSettings::global().formatDate(day));
    QString folder;
    try {
        R101Archive::Result result;
        {
            QTemporaryDir temporary;
            if (!temporary.isValid())
                throw ModuleError(QStringLiteral("não foi possível criar uma pasta temporária: %1").arg(temporary.errorString()));
            folder = temporary.path();
            result = R101Archive(&connection).run({temporary.path(), day, day, line, true});
        }
        const bool removed = !QDir(folder).exists();
        if (!result.failures.isEmpty()) {
            report.fail(name, QStringLiteral("o arquivo do dia falhou"), result.failures.join(QStringLiteral(" | ")),
                        SessionPreflight::SendToSupport);
            return;
        }
        const R101Archive::Entry entry = result.manifest.value(0);
        report.ok(name,
                  QStringLiteral("%1 arquivo(s) e o manifesto gravados numa pasta temporária (%2 lote(s)%3), %4")
                      .arg(result.written)
                      .arg(entry.lots)
                      .arg(entry.pages ? QStringLiteral(", %1 página(s)").arg(*entry.pages) : QString(),
                           removed ? QStringLiteral("pasta removida") : QStringLiteral("a pasta %1 ficou").arg(folder)));
    } catch (const std::exception &e) {
        report.fail(name, QStringLiteral("o arquivo do dia falhou"), Preflight::serverPart(Preflight::reason(e)),
                    SessionPreflight::SendToSupport);
    }
}

}  // namespace R101ArchivePreflight
