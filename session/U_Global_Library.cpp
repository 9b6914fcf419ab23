#include "session/U_Global_Library.h"

#include "platform/core/Errors.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/Query.h"
#include "platform/core/FormatSettings.h"
#include "session/DailyLog.h"

TGlobal_Library *Global_Library = nullptr;

namespace {

ParamList threadConnectionResourceParams()
{
    // The older driver-style list the second connection is designed with; its before-connect
    // handler replaces it before any connection is made.
    ParamList p;
    p.setValue(QStringLiteral("DriverName"), QStringLiteral("Oracle"));
    p.setValue(QStringLiteral("Database"), QStringLiteral("Database Name"));
    p.setValue(QStringLiteral("User_Name"), QStringLiteral("user"));
    p.setValue(QStringLiteral("Password"), QString());
    p.setValue(QStringLiteral("RowsetSize"), QStringLiteral("20"));
    p.setValue(QStringLiteral("BlobSize"), QStringLiteral("-1"));
    p.setValue(QStringLiteral("ErrorResourceFile"), QString());
    p.setValue(QStringLiteral("Oracle TransIsolation"), QStringLiteral("ReadCommited"));
    p.setValue(QStringLiteral("OS Authentication"), QStringLiteral("False"));
    p.setValue(QStringLiteral("Multiple Transaction"), QStringLiteral("False"));
    p.setValue(QStringLiteral("Trim Char"), QStringLiteral("False"));
    return p;
}

void executeSetEmpresa(Connection *connection, double company)
{
    Query q(connection);
    q.setSql({TGlobal_Library::setEmpresaStatement()});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    q.execSql();
}

}  // namespace

TGlobal_Library::TGlobal_Library(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("Global_Library"));
    DBXConnection = new Connection(QStringLiteral("OracleConnection"), this);
    DBXConnection->setObjectName(QStringLiteral("DBXConnection"));
    DBXConnection->setParam(QStringLiteral("DriverID"), QStringLiteral("Ora"));
    DBXConnection->loginPrompt = false;
    DBXConnection->ownMapRules = true;
    DBXConnection->mapRules = mapRules();
    DBXConnection->afterConnect = [this](Connection &c) { DBXConnectionAfterConnect(c); };
    DBXConnection->beforeConnect = [](Connection &c) {
        requireSettings(c);
        // The role password is sent after the log-in; a setting that SET ROLE could not carry is
        // refused before the log-in goes to the server.
        checkedRolePassword();
    };

    SQLconectionThreads = new Connection(QStringLiteral("OracleConnection"), this);
    SQLconectionThreads->setObjectName(QStringLiteral("SQLconectionThreads"));
    SQLconectionThreads->loginPrompt = false;
    SQLconectionThreads->setParams(threadConnectionResourceParams());
    SQLconectionThreads->beforeConnect = [this](Connection &c) { SQLconectionThreadsBeforeConnect(c); };

    FormCreate();
}

TGlobal_Library::~TGlobal_Library()
{
    SQLconectionThreads->close();
    DBXConnection->close();
}

QList<MapRule> TGlobal_Library::mapRules()
{
    return {
        {DataType::FmtBCD, 0, 38, 1, 38, DataType::Double},
        {DataType::BCD, 0, 2, 0, 0, DataType::SByte},
        {DataType::BCD, 3, 4, 0, 0, DataType::Int16},
        {DataType::BCD, 5, 8, 0, 0, DataType::Int32},
        {DataType::DateTime, -1, -1, -1, -1, DataType::DateTimeStamp},
    };
}

void TGlobal_Library::FormCreate()
{
    SQLconectionThreads->close();
}

double TGlobal_Library::defaultCompany(const Connection &connection)
{
    const QString text = connection.param(QStringLiteral("DEFAULT COMPANY"));
    double company = 0;
    if (text.isEmpty() || !FormatSettings::global().textToFloat(text, &company))
        return 0;
    return company;
}

QString TGlobal_Library::checkedRolePassword()
{
    QString password = DeploymentSettings::rolePassword();
    if (password.isEmpty())
        throw ModuleError(
            QStringLiteral("A senha do papel (role) do banco de dados não está configurada: defina R101_ROLE_PASSWORD ou "
                           "database/rolePassword em %1.")
                .arg(DeploymentSettings::iniPath().isEmpty() ? QStringLiteral("r101.ini") : DeploymentSettings::iniPath()));
    // SET ROLE takes no bind variables: the password goes into the text as a quoted identifier,
    // which Oracle takes with any character but the quotation mark and NUL, 30 bytes at most.
    // Unquoted, a password beginning with a digit or equal to a reserved word is refused.
    if (password.toUtf8().size() > 30 || password.contains(QLatin1Char('"')) || password.contains(QChar(0)))
        throw ModuleError(
            QStringLiteral("A senha configurada para o papel (role) do banco de dados não pode ser usada: ela deve ter "
                           "de 1 a 30 bytes e não pode conter aspas (\") nem o caractere nulo."));
    return password;
}

QString TGlobal_Library::nlsStatement()
{
    return QStringLiteral("BEGIN ZELAN.SET_NLS_PARAMETERS; END;");
}

QString TGlobal_Library::setEmpresaStatement()
{
    return QStringLiteral("BEGIN ZELAN.PKG_ZELAN.SET_EMPRESA(:empresa); END;");
}

QString TGlobal_Library::setRoleStatement(const QString &password)
{
    return QStringLiteral("SET ROLE ZELAN_USER IDENTIFIED BY \"%1\"").arg(password);
}

void TGlobal_Library::requireSettings(const Connection &connection)
{
    // DBSyncXE always names a database, even an empty one; without it the host never connected
    // the module, which is what the operator must hear, not that a setting is missing.
    if (!connection.params().contains(QStringLiteral("Database")))
        throw ModuleError(
            QStringLiteral("O módulo R101 não está conectado ao banco de dados: a aplicação precisa chamar DBSyncXE "
                           "com as configurações de conexão antes de abrir o relatório."));
}

void TGlobal_Library::DBXConnectionAfterConnect(Connection &sender)
{
    // Opened again after the server ended the session, the session gets back the company it had.
    const double company = sender.recovering() && m_company ? *m_company : defaultCompany(sender);
    Query q(&sender);
    q.setSql({setRoleStatement(checkedRolePassword())});
    q.execSql();
    q.setSql({nlsStatement()});
    q.execSql();
    q.setSql({setEmpresaStatement()});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
    q.execSql();
    m_company = company;
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(Connection &sender)
{
    ParamList params = DBXConnection->params();
    params.setValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
    sender.setParams(params);
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    DBXConnection->retryingOnce([&] { executeSetEmpresa(DBXConnection, codigo_empresa); });
    m_company = codigo_empresa;
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    const QString base = m_logBaseFolder.isEmpty() ? DailyLog::hostExecutableFolder() : m_logBaseFolder;
    DailyLog(base).save(msg, Nome);
}
