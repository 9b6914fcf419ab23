#include "platform/data/DriverSelection.h"

#include "platform/core/Errors.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/OracleDialect.h"

#include <QSqlDatabase>

namespace {

DialectFactory &embeddedFactory()
{
    static DialectFactory factory;
    return factory;
}

}  // namespace

void DriverSelection::registerEmbedded(DialectFactory factory)
{
    embeddedFactory() = std::move(factory);
}

std::unique_ptr<SqlDialect> DriverSelection::create(const QString &engine)
{
    const QStringList available = QSqlDatabase::drivers();
    if (engine == QLatin1String("embedded")) {
        if (!embeddedFactory())
            throw DatabaseError(QStringLiteral("O banco de dados embutido da planta não está disponível nesta compilação."));
        return embeddedFactory()();
    }
    if (engine == QLatin1String("oci") || (engine == QLatin1String("oracle") && available.contains(QStringLiteral("QOCI")))) {
        if (!available.contains(QStringLiteral("QOCI")))
            throw DatabaseError(QStringLiteral("O driver do banco de dados Oracle (plugin QOCI do Qt) não está instalado."));
        return std::make_unique<OracleDialect>(OracleDialect::Driver::Oci);
    }
    if (engine == QLatin1String("odbc") || engine == QLatin1String("oracle")) {
        if (!available.contains(QStringLiteral("QODBC")))
            throw DatabaseError(QStringLiteral("Nenhum dos drivers de banco de dados do Qt, QOCI ou QODBC, está instalado."));
        return std::make_unique<OracleDialect>(OracleDialect::Driver::Odbc, DeploymentSettings::odbcDriver());
    }
    throw DatabaseError(
        QStringLiteral("Banco de dados '%1' desconhecido nas configurações de implantação (use embedded, oracle, oci ou odbc).")
            .arg(engine));
}

std::unique_ptr<SqlDialect> DriverSelection::createConfigured()
{
    return create(DeploymentSettings::engine());
}
