#include "session/ServerLookups.h"

#include "platform/core/Errors.h"
#include "platform/core/Logging.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/core/FormatSettings.h"
#include "session/LogoPicture.h"
#include "session/U_Global_Library.h"

namespace {

Connection &mainConnection()
{
    if (!Global_Library)
        throw ModuleError(QStringLiteral("O módulo não está carregado: o seu módulo de dados não existe."));
    return *Global_Library->DBXConnection;
}

}  // namespace

QStringList dataHoraServidorStatement()
{
    return {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")};
}

QStringList logotipoEmpresaStatement()
{
    return {QStringLiteral("SELECT LOGOTIPO FROM ZELAN_FIS.EMPRESA"),
            QStringLiteral(" WHERE CODIGO_EMPRESA = ZELAN.PKG_ZELAN.GET_EMPRESA")};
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

namespace {

// A missing logo never stops the report: every failure of a logo look-up gives no logo, and the
// reason goes to the log.
template <class LookUp>
QImage logoOrNone(const LookUp &lookUp)
{
    try {
        return lookUp();
    } catch (const std::exception &e) {
        qCWarning(R101Log::session, "o logotipo da empresa não pôde ser lido: %s", e.what());
    } catch (...) {
        qCWarning(R101Log::session, "o logotipo da empresa não pôde ser lido (falha de tipo desconhecido).");
    }
    return QImage();
}

// Runs a logo statement and decodes what it finds: no row, a null column or bytes that are no
// BMP picture give no logo.
QImage readLogo(Query &q)
{
    q.open();
    if (q.isEmpty())
        return QImage();
    const QVariant bytes = q.value(QStringLiteral("LOGOTIPO"));
    if (bytes.isNull())
        return QImage();
    QImage picture = decodeLogoPicture(bytes.toByteArray());
    if (picture.isNull())
        qCWarning(R101Log::session, "o logotipo da empresa não é uma imagem BMP legível; o relatório sai sem ele.");
    return picture;
}

}  // namespace

QImage LogotipoEmpresa()
{
    return logoOrNone([] { return LogotipoEmpresa(mainConnection()); });
}

QImage LogotipoEmpresa(Connection &connection)
{
    return logoOrNone([&connection] {
        Query q(&connection);
        q.setSql(logotipoEmpresaStatement());
        return readLogo(q);
    });
}

QImage LogotipoEmpresa(double codigoEmpresa)
{
    return logoOrNone([codigoEmpresa] { return LogotipoEmpresa(mainConnection(), codigoEmpresa); });
}

QImage LogotipoEmpresa(Connection &connection, double codigoEmpresa)
{
    return logoOrNone([&connection, codigoEmpresa] {
        Query q(&connection);
        q.setSql(logotipoEmpresaCodigoStatement());
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsId(codigoEmpresa);
        return readLogo(q);
    });
}
