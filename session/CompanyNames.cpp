#include "session/CompanyNames.h"

#include "platform/core/Errors.h"
#include "platform/core/Logging.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "session/U_Global_Library.h"

#include <cmath>

QStringList nomesEmpresasStatement()
{
    return {
        QStringLiteral("SELECT CODIGO_EMPRESA, NVL(NOME_FANTASIA, RAZAO_SOCIAL) NOME_EMPRESA"),
        QStringLiteral("  FROM ZELAN_FIS.EMPRESA"),
        QStringLiteral(" WHERE ZELAN.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1"),
    };
}

namespace {

template <class LookUp>
QHash<qint64, QString> namesOrNone(const LookUp &lookUp)
{
    try {
        return lookUp();
    } catch (const std::exception &e) {
        qCWarning(R101Log::session, "os nomes das empresas não puderam ser lidos; as listas de linhas dizem só o código: %s",
                  e.what());
    } catch (...) {
        qCWarning(R101Log::session, "os nomes das empresas não puderam ser lidos (falha de tipo desconhecido).");
    }
    return {};
}

}  // namespace

QHash<qint64, QString> NomesEmpresas()
{
    return namesOrNone([] {
        if (!Global_Library)
            throw ModuleError(QStringLiteral("O módulo não está carregado: o seu módulo de dados não existe."));
        return NomesEmpresas(*Global_Library->DBXConnection);
    });
}

QHash<qint64, QString> NomesEmpresas(Connection &connection)
{
    return namesOrNone([&connection] {
        Query q(&connection);
        q.setSql(nomesEmpresasStatement());
        q.open();
        QHash<qint64, QString> names;
        for (q.first(); !q.eof(); q.next()) {
            const double code = q.value(QStringLiteral("CODIGO_EMPRESA")).toDouble();
            const QString name = q.value(QStringLiteral("NOME_EMPRESA")).toString().trimmed();
            if (std::isfinite(code) && !name.isEmpty())
                names.insert(qint64(std::llround(code)), name);
        }
        return names;
    });
}
