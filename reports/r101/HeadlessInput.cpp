#include "reports/r101/HeadlessInput.h"

#include "platform/core/DateInput.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"
#include "reports/r101/R101Statements.h"
#include "session/U_Global_Library.h"

namespace HeadlessInput {

Connection *sessionConnection()
{
    if (!Global_Library)
        throw ModuleError(QStringLiteral("O módulo não está carregado: o seu módulo de dados não existe."));
    return Global_Library->DBXConnection;
}

QDate parseDate(const char *text, const QString &which)
{
    if (!text)
        throw ModuleError(QStringLiteral("Falta a data %1 (foi passado um ponteiro nulo).").arg(which));
    // A date outside the years the module accepts never reaches a statement.
    return DateInput::require(QString::fromUtf8(text), which);
}

void requireVisibleLine(Connection *connection, double idLinhaProducao)
{
    Query lines(connection);
    lines.setSql(R101Statements::linhaProducao());
    bool visible = false;
    lines.forEachRow([&](const QList<QVariant> &row) {
        visible = visible || row[lines.fieldIndex(QStringLiteral("ID_LINHA_PRODUCAO"))].toDouble() == idLinhaProducao;
    });
    if (!visible)
        throw ModuleError(QStringLiteral("A linha de produção %1 não é uma linha de abate ativa visível para esta sessão.")
                              .arg(FormatSettings::global().floatToText(idLinhaProducao)));
}

}  // namespace HeadlessInput
