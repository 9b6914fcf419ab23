#include "reports/r101/archive/R101ArchiveEntryPoint.h"

#include "platform/core/Errors.h"
#include "reports/r101/HeadlessInput.h"
#include "reports/r101/archive/R101Archive.h"

#include <cmath>

namespace R101ArchiveEntryPoint {

void archive(const char *folder, const char *firstDate, const char *lastDate, double idLinhaProducao, bool workbooks,
             const std::function<void(const char *message)> &progress)
{
    Connection *connection = HeadlessInput::sessionConnection();
    if (!folder || !*folder)
        throw ModuleError(QStringLiteral("Informe a pasta do arquivo de relatórios."));
    R101Archive::Options options;
    options.folder = QString::fromUtf8(folder);
    options.first = HeadlessInput::parseDate(firstDate, QStringLiteral("inicial"));
    options.last = HeadlessInput::parseDate(lastDate, QStringLiteral("final"));
    options.workbooks = workbooks;
    if (!std::isfinite(idLinhaProducao) || idLinhaProducao < 0 || idLinhaProducao > 1e15
        || idLinhaProducao != std::floor(idLinhaProducao))
        throw ModuleError(
            QStringLiteral("A linha de produção do arquivo de relatórios deve ser um número inteiro (0 para todas)."));
    if (idLinhaProducao > 0)
        options.line = qint64(idLinhaProducao);

    R101Archive run(connection);
    if (progress)
        run.progress = [&progress](const QString &message) { progress(message.toUtf8().constData()); };
    const R101Archive::Result result = run.run(options);
    if (!result.failures.isEmpty())
        throw ModuleError(QStringLiteral("%1 de %2 relatório(s) não foram arquivados; o manifesto lista os demais:\n%3")
                              .arg(result.failures.size())
                              .arg(result.reports)
                              .arg(result.failures.join(QLatin1Char('\n'))));
}

}  // namespace R101ArchiveEntryPoint
