#include "platform/data/DriverSelection.h"

#include "platform/Errors.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/OracleDialect.h"

#include <QSqlDatabase>

namespace {

DialectFactory &embeddedFactory()
{
    static DialectFactory factory;
    return factory;
}

} // namespace

void DriverSelection::registerEmbedded(DialectFactory factory)
{
    embeddedFactory() = std::move(factory);
}

std::unique_ptr<SqlDialect> DriverSelection::create(const QString &engine)
{
    const QStringList available = QSqlDatabase::drivers();
    if (engine == QLatin1String("embedded")) {
        if (!embeddedFactory())
            throw DatabaseError(QStringLiteral("The embedded plant database engine is not available in this build."));
        return embeddedFactory()();
    }
    if (engine == QLatin1String("oci") || (engine == QLatin1String("oracle") && available.contains(QStringLiteral("QOCI")))) {
        if (!available.contains(QStringLiteral("QOCI")))
            throw DatabaseError(QStringLiteral("The Oracle database driver (Qt's QOCI plugin) is not installed."));
        return std::make_unique<OracleDialect>(OracleDialect::Driver::Oci);
    }
    if (engine == QLatin1String("odbc") || engine == QLatin1String("oracle")) {
        if (!available.contains(QStringLiteral("QODBC")))
            throw DatabaseError(QStringLiteral("Neither Qt's QOCI nor its QODBC database driver is installed."));
        return std::make_unique<OracleDialect>(OracleDialect::Driver::Odbc, DeploymentSettings::odbcDriver());
    }
    throw DatabaseError(QStringLiteral("Unknown database engine '%1' in the deployment settings (expected embedded, oracle, oci or odbc).").arg(engine));
}

std::unique_ptr<SqlDialect> DriverSelection::createConfigured()
{
    return create(DeploymentSettings::engine());
}
