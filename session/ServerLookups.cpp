#include "session/ServerLookups.h"

#include "platform/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/ui/FormatSettings.h"
#include "session/LogoPicture.h"
#include "session/U_Global_Library.h"

namespace {

Connection &mainConnection()
{
    if (!Global_Library)
        throw ModuleError(QStringLiteral("O módulo não está carregado: o seu módulo de dados não existe."));
    return *Global_Library->DBXConnection;
}

} // namespace

QStringList dataHoraServidorStatement()
{
    return {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")};
}

QStringList logotipoEmpresaStatement()
{
    return {QStringLiteral("SELECT LOGOTIPO FROM ZELAN_FIS.EMPRESA"), QStringLiteral(" WHERE CODIGO_EMPRESA = ZELAN.PKG_ZELAN.GET_EMPRESA")};
}

QStringList logotipoEmpresaCodigoStatement()
{
    return {QStringLiteral("SELECT LOGOTIPO FROM ZELAN_FIS.EMPRESA"), QStringLiteral(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")};
}

double DataHoraServidor()
{
    return DataHoraServidor(mainConnection());
}

double DataHoraServidor(Connection &connection)
{
    Query q(&connection);
    q.setSql(dataHoraServidorStatement());
    q.open();
    const QVariant value = q.value(QStringLiteral("Data"));
    const QDateTime dateTime = value.toDateTime();
    if (!dateTime.isValid())
        throw DatabaseError(QStringLiteral("O servidor de banco de dados não retornou uma data e hora válidas."));
    return toDayNumber(dateTime);
}

QImage LogotipoEmpresa()
{
    try {
        return LogotipoEmpresa(mainConnection());
    } catch (...) {
        return QImage();
    }
}

namespace {

// Runs a logo statement and decodes what it finds; every failure gives no logo.
QImage readLogo(Query &q)
{
    try {
        q.open();
        if (q.isEmpty())
            return QImage();
        const QVariant bytes = q.value(QStringLiteral("LOGOTIPO"));
        if (bytes.isNull())
            return QImage();
        return decodeLogoPicture(bytes.toByteArray());
    } catch (const std::exception &e) {
        // A missing logo never stops the report.
        qWarning("R101: the company logo could not be read: %s", e.what());
        return QImage();
    } catch (...) {
        return QImage();
    }
}

} // namespace

QImage LogotipoEmpresa(Connection &connection)
{
    try {
        Query q(&connection);
        q.setSql(logotipoEmpresaStatement());
        return readLogo(q);
    } catch (...) {
        return QImage();
    }
}

QImage LogotipoEmpresa(double codigoEmpresa)
{
    try {
        return LogotipoEmpresa(mainConnection(), codigoEmpresa);
    } catch (...) {
        return QImage();
    }
}

QImage LogotipoEmpresa(Connection &connection, double codigoEmpresa)
{
    try {
        Query q(&connection);
        q.setSql(logotipoEmpresaCodigoStatement());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
        return readLogo(q);
    } catch (...) {
        return QImage();
    }
}
