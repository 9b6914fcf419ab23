#include "session/SessionPreflight.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/ZoneFreeDate.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/DriverSelection.h"
#include "platform/data/OracleConsistentRead.h"
#include "platform/data/Query.h"
#include "session/ConnectionSettingsText.h"
#include "session/ContractPreflight.h"
#include "session/PlantContract.h"
#include "session/Preflight.h"
#include "session/ServerLookups.h"
#include "session/U_Global_Library.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <optional>

const QString SessionPreflight::LogIn = QStringLiteral("Log-in");
const QString SessionPreflight::Role = QStringLiteral("Papel ZELAN_USER");
const QString SessionPreflight::SendToSupport =
    QStringLiteral("o comando falhou no servidor: envie esta saída a quem mantém o módulo");

namespace {

const QString GetEmpresa = QStringLiteral("SELECT ZELAN.PKG_ZELAN.GET_EMPRESA EMPRESA FROM DUAL");
const QString PermissaoEmpresa = QStringLiteral("SELECT ZELAN.PERMISSAO_EMPRESA(:EMPRESA) PERMISSAO FROM DUAL");
const QString ProximaProcedencia =
    QStringLiteral("SELECT zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia(0, 0, 0) PROCEDENCIA FROM DUAL");
const QString SessionTimeZone = QStringLiteral("SELECT SESSIONTIMEZONE ZONA, TZ_OFFSET(SESSIONTIMEZONE) DESLOCAMENTO FROM DUAL");

QString number(double value)
{
    return FormatSettings::global().floatToText(value);
}

QString grantExecute(const QString &grantedOn)
{
    return QStringLiteral("conceda EXECUTE ON %1 TO ZELAN_USER (sql/oracle/01-role-and-grants.sql) e confira se está válido "
                          "(sem erros de compilação)")
        .arg(grantedOn);
}

QString grantedOn(const QString &routine)
{
    for (const PlantContract::Routine &r : PlantContract::routines()) {
        if (r.name.compare(routine, Qt::CaseInsensitive) == 0)
            return r.grantedOn;
    }
    return routine;
}

}  // namespace

SessionPreflight::SessionPreflight(Preflight &report) : m_report(report) {}

void SessionPreflight::configure(Connection &connection, const QByteArray &settingsText)
{
    const ConnectionSettingsText settings = ConnectionSettingsText::parse(settingsText.constData());
    connection.ownMapRules = true;
    connection.mapRules = TGlobal_Library::mapRules();
    connection.setParam(QStringLiteral("Database"), settings.serverName());
    connection.setParam(QStringLiteral("User_Name"), settings.userName());
    connection.setParam(QStringLiteral("Password"), settings.password());
    if (!settings.defaultCompany().isEmpty())
        connection.setParam(QStringLiteral("DEFAULT COMPANY"), settings.defaultCompany());
}

QStringList SessionPreflight::statements()
{
    QStringList out;
    for (const PlantContract::Object &object : PlantContract::objects()) {
        out << PlantContract::probe(object.name, object.columnNames()) << PlantContract::probe(object.name, {});
        for (const QString &column : object.columnNames())
            out << PlantContract::probe(object.name, {column});
    }
    out << GetEmpresa << PermissaoEmpresa << ProximaProcedencia << SessionTimeZone << PlantContract::languageSettingsStatement()
        << PlantContract::columnTypesStatement() << PlantContract::indexColumnsStatement()
        << PlantContract::resourceLimitsStatement() << PlantContract::serverVersionStatement();
    return out;
}

bool SessionPreflight::run(Connection &connection)
{
    if (!logIn(connection))
        return false;
    role(connection);
    routines(connection, TGlobal_Library::defaultCompany(connection));
    ContractPreflight(m_report).run(connection);
    clocks(connection);
    languageSettings(connection);
    limitsAndVersion(connection);
    return true;
}

bool SessionPreflight::logIn(Connection &connection)
{
    const QString engine = DeploymentSettings::engine();
    try {
        const std::unique_ptr<SqlDialect> dialect = DriverSelection::create(engine);
        const int rows = dialect->rowsPerFetchRoundTrip();
        m_report.ok(QStringLiteral("Driver"),
                    QStringLiteral("banco '%1' pelo driver %2%3")
                        .arg(engine, dialect->qtDriver(),
                             rows > 0 ? QStringLiteral(", com cerca de %1 linhas por ida e volta ao buscar resultados").arg(rows)
                                      : QString()));
    } catch (const std::exception &e) {
        m_report.fail(QStringLiteral("Driver"), Preflight::reason(e), QString(),
                      QStringLiteral("instale o driver do Qt para Oracle (QOCI, ou QODBC com um driver ODBC da Oracle) ou "
                                     "corrija R101_DB_ENGINE / database/engine"));
        m_report.dependsOn(LogIn, QStringLiteral("Driver"));
        return false;
    }
    const QString who = QStringLiteral("usuário %1 em %2")
                            .arg(connection.param(QStringLiteral("User_Name")), connection.param(QStringLiteral("Database")));
    try {
        connection.open();
        m_report.ok(LogIn, who);
        return true;
    } catch (const std::exception &e) {
        m_report.failFrom(
            LogIn, e,
            QStringLiteral("confira SERVER NAME, USER NAME e PASSWORD no arquivo de configurações e se o usuário pode "
                           "conectar (CREATE SESSION)"),
            QStringLiteral("o servidor recusou a conexão do %1").arg(who));
        return false;
    }
}

void SessionPreflight::role(Connection &connection)
{
    QString password;
    try {
        password = TGlobal_Library::checkedRolePassword();
    } catch (const std::exception &e) {
        // The setting first: without it nothing reaches the server, and no grant is to blame.
        m_report.fail(Role, Preflight::reason(e), QString(),
                      QStringLiteral("escreva em R101_ROLE_PASSWORD ou database/rolePassword a senha que o DBA deu ao papel "
                                     "ZELAN_USER (sql/oracle/01-role-and-grants.sql)"));
        return;
    }
    try {
        Query q(&connection);
        q.setSql({TGlobal_Library::setRoleStatement(password)});
        q.execSql();
        m_report.ok(Role, QStringLiteral("habilitado com a senha das configurações de implantação"));
    } catch (const std::exception &e) {
        const QString text = Preflight::reason(e);
        const QString user = connection.param(QStringLiteral("User_Name")).toUpper();
        // ORA-01979: wrong or missing password; ORA-01924: not granted or does not exist.
        const bool wrongPassword = text.contains(QLatin1String("ORA-01979")) || text.contains(QLatin1String("senha"));
        const bool notGranted = text.contains(QLatin1String("ORA-01924")) || text.contains(QLatin1String("ORA-01919"))
            || text.contains(QStringLiteral("não existe"));
        const QString action = wrongPassword
            ? QStringLiteral("confira a senha do papel em R101_ROLE_PASSWORD ou database/rolePassword: é a que o DBA deu ao "
                             "papel ZELAN_USER")
            : notGranted
            ? QStringLiteral("crie e conceda o papel com sql/oracle/01-role-and-grants.sql (GRANT ZELAN_USER TO %1)").arg(user)
            : QStringLiteral("confira a senha do papel em R101_ROLE_PASSWORD ou database/rolePassword e se o papel foi "
                             "concedido ao usuário (GRANT ZELAN_USER TO %1)")
                  .arg(user);
        m_report.failFrom(
            Role, e, action,
            QStringLiteral("o servidor não habilitou o papel; sem ele os objetos do banco da planta ficam invisíveis"));
    }
}

void SessionPreflight::routines(Connection &connection, double company)
{
    const QStringList names = {QStringLiteral("ZELAN.SET_NLS_PARAMETERS"), QStringLiteral("ZELAN.PKG_ZELAN.SET_EMPRESA"),
                               QStringLiteral("ZELAN.PKG_ZELAN.GET_EMPRESA"), QStringLiteral("ZELAN.PERMISSAO_EMPRESA"),
                               QStringLiteral("zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia")};
    if (!m_report.passed(Role)) {
        for (const QString &name : names)
            m_report.dependsOn(name, Role);
        return;
    }
    Query q(&connection);
    const auto check = [&](const QString &name, const std::function<QString()> &call) {
        try {
            m_report.ok(name, call());
        } catch (const std::exception &e) {
            m_report.failFrom(name, e, grantExecute(grantedOn(name)));
        }
    };
    check(names[0], [&] {
        q.setSql({TGlobal_Library::nlsStatement()});
        q.execSql();
        return QStringLiteral("executada");
    });
    check(names[1], [&] {
        q.setSql({TGlobal_Library::setEmpresaStatement()});
        q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
        q.execSql();
        return QStringLiteral("empresa %1 (DEFAULT COMPANY)").arg(number(company));
    });
    check(names[2], [&] {
        q.setSql({GetEmpresa});
        q.open();
        const double current = q.value(0).toDouble();
        if (current != company)
            throw ModuleError(
                QStringLiteral("devolveu a empresa %1 depois de SET_EMPRESA(%2)").arg(number(current), number(company)));
        return QStringLiteral("devolve a empresa %1").arg(number(current));
    });
    try {
        q.setSql({PermissaoEmpresa});
        q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(company);
        q.open();
        if (q.value(0).toDouble() == 1.0)
            m_report.ok(names[3], QStringLiteral("o usuário pode ver a empresa %1").arg(number(company)));
        else
            m_report.fail(names[3],
                          QStringLiteral("o usuário não pode ver a empresa %1: o relatório não lista as suas linhas de produção")
                              .arg(number(company)),
                          QString(),
                          QStringLiteral("dê ao usuário permissão na empresa no cadastro de permissões da planta, ou corrija "
                                         "DEFAULT COMPANY"));
    } catch (const std::exception &e) {
        m_report.failFrom(names[3], e, grantExecute(grantedOn(names[3])));
    }
    check(names[4], [&] {
        q.setSql({ProximaProcedencia});
        q.open();
        return QStringLiteral("executada");
    });
}

void SessionPreflight::clocks(Connection &connection)
{
    try {
        const double server = DataHoraServidor(connection);
        const QDateTime localNow = QDateTime::currentDateTime();
        const double local = toDayNumber(localNow);
        const qint64 seconds = std::llround((server - local) * 86400.0);
        const QString found = QStringLiteral("servidor %1, computador %2 (diferença de %3 s)")
                                  .arg(FormatSettings::global().formatDateTime(fromDayNumber(server)),
                                       FormatSettings::global().formatDateTime(localNow))
                                  .arg(seconds);
        if (server - 0.125 > local || server + 0.125 < local)
            m_report.fail(QStringLiteral("Relógios"),
                          found + QStringLiteral(". O relatório modal não abre com mais de 3 horas de diferença"), QString(),
                          QStringLiteral("acerte o relógio (e o fuso horário do sistema) do servidor ou do computador"));
        else
            m_report.ok(QStringLiteral("Relógios"), found);
    } catch (const std::exception &e) {
        m_report.failFrom(QStringLiteral("Relógios"), e, SendToSupport);
    }

    try {
        Query q(&connection);
        q.setSql({SessionTimeZone});
        q.open();
        const QString zone = q.value(QStringLiteral("ZONA")).toString();
        const QString sessionOffset = q.value(QStringLiteral("DESLOCAMENTO")).toString().trimmed();
        const QString clientOffset = ZoneFree::offsetText(QDateTime::currentDateTime().offsetFromUtc());
        const QString found = QStringLiteral("sessão %1 (%2), computador %3").arg(zone, sessionOffset, clientOffset);
        if (sessionOffset == clientOffset)
            m_report.ok(QStringLiteral("Fuso horário"), found);
        else
            m_report.fail(QStringLiteral("Fuso horário"),
                          found
                              + QStringLiteral(". Datas e horas que a sessão converte pelo fuso (CURRENT_DATE, TIMESTAMP WITH "
                                               "TIME ZONE) não são as do computador"),
                          QString(),
                          QStringLiteral("defina o fuso da sessão como o do computador (%1): ORA_SDTZ no ambiente do cliente "
                                         "ou ALTER SESSION SET TIME_ZONE em ZELAN.SET_NLS_PARAMETERS")
                              .arg(clientOffset));
    } catch (const std::exception &e) {
        m_report.failFrom(QStringLiteral("Fuso horário"), e, SendToSupport);
    }
}

void SessionPreflight::languageSettings(Connection &connection)
{
    const QString name = QStringLiteral("Comparação de textos");
    try {
        Query q(&connection);
        q.setSql({PlantContract::languageSettingsStatement()});
        q.open();
        QString comp, sort;
        for (q.first(); !q.eof(); q.next()) {
            const QString parameter = q.value(QStringLiteral("PARAMETER")).toString();
            (parameter == QLatin1String("NLS_COMP") ? comp : sort) = q.value(QStringLiteral("VALUE")).toString();
        }
        const QString found = QStringLiteral("NLS_COMP=%1, NLS_SORT=%2").arg(comp, sort);
        if (comp.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            m_report.fail(name,
                          found
                              + QStringLiteral(". A sessão compara textos pela regra linguística: siglas e códigos comparam de "
                                               "outro modo e os índices de colunas de texto não servem"),
                          QString(), QStringLiteral("deixe NLS_COMP=BINARY na sessão (ZELAN.SET_NLS_PARAMETERS)"));
        else
            m_report.ok(name,
                        found
                            + QStringLiteral(" (as ordens do relatório, da legenda e da lista de linhas são pelos códigos "
                                             "dos caracteres, qualquer que seja NLS_SORT)"));
    } catch (const std::exception &e) {
        m_report.failFrom(name, e, SendToSupport);
    }
}

void SessionPreflight::limitsAndVersion(Connection &connection)
{
    const QString limits = QStringLiteral("Limites da sessão");
    try {
        Query q(&connection);
        q.setSql({PlantContract::resourceLimitsStatement()});
        q.open();
        QStringList found;
        bool limited = false;
        for (q.first(); !q.eof(); q.next()) {
            const QString limit = q.value(1).toString().trimmed();
            found << QStringLiteral("%1=%2").arg(q.value(0).toString(), limit);
            limited = limited || (limit != QLatin1String("UNLIMITED") && limit != QLatin1String("DEFAULT"));
        }
        if (found.isEmpty())
            m_report.notVerified(limits, QStringLiteral("USER_RESOURCE_LIMITS não mostra IDLE_TIME nem CONNECT_TIME"));
        else
            m_report.ok(limits,
                        found.join(QStringLiteral(", "))
                            + (limited ? QStringLiteral(" (minutos): quando o servidor encerra a sessão, o módulo se "
                                                        "reconecta e refaz a execução uma vez")
                                       : QString()));
    } catch (const std::exception &e) {
        m_report.notVerified(limits, QStringLiteral("USER_RESOURCE_LIMITS não pôde ser lida: %1").arg(Preflight::reason(e)));
    }

    const QString version = QStringLiteral("Versão do servidor");
    try {
        Query q(&connection);
        q.setSql({PlantContract::serverVersionStatement()});
        q.open();
        QString product, number;
        for (q.first(); !q.eof(); q.next()) {
            if (product.isEmpty() || q.value(0).toString().startsWith(QLatin1String("Oracle"))) {
                product = q.value(0).toString().trimmed();
                number = q.value(1).toString().trimmed();
                if (product.startsWith(QLatin1String("Oracle")))
                    break;
            }
        }
        static const QRegularExpression versionNumber(QStringLiteral("^(\\d+)\\.(\\d+)"));
        const QRegularExpressionMatch m = versionNumber.match(number);
        const bool shortNames = product.startsWith(QLatin1String("Oracle")) && m.hasMatch()
            && (m.captured(1).toInt() < 12 || (m.captured(1).toInt() == 12 && m.captured(2).toInt() < 2));
        if (product.isEmpty())
            m_report.notVerified(version, QStringLiteral("PRODUCT_COMPONENT_VERSION não mostra o servidor"));
        else
            m_report.ok(version,
                        QStringLiteral("%1 %2%3").arg(product, number,
                                                      shortNames ? QStringLiteral(" (nomes de até 30 caracteres)") : QString()));
    } catch (const std::exception &e) {
        m_report.notVerified(version,
                             QStringLiteral("PRODUCT_COMPONENT_VERSION não pôde ser lida: %1").arg(Preflight::reason(e)));
    }
}

bool SessionPreflight::inConsistentRead(Preflight &report, Connection &connection, const QString &where,
                                        const std::function<bool()> &steps)
{
    const QString begun = QStringLiteral("Leitura consistente (%1)").arg(where);
    std::optional<Connection::ConsistentRead> read;
    try {
        read.emplace(&connection);
        report.ok(begun, QStringLiteral("iniciada: %1").arg(connection.consistentReadForm()));
    } catch (const std::exception &e) {
        report.failFrom(
            begun, e,
            QStringLiteral("o relatório não roda sem ela: confira se o usuário pode usar SET TRANSACTION (ou envie esta "
                           "saída a quem mantém o módulo)"),
            QStringLiteral("o servidor recusou as formas de leitura consistente"));
        report.dependsOn(QStringLiteral("Execução do relatório (%1)").arg(where), begun);
        return false;
    }
    const QString active = QStringLiteral("Transação da leitura (%1)").arg(where);
    const SqlDialect::ReadInspection first = connection.inspectConsistentRead();
    if (!first.visible)
        report.notVerified(
            active, QStringLiteral("o servidor não mostra a transação da sessão (DBMS_TRANSACTION): %1").arg(first.unseen));
    else if (first.transaction.isEmpty())
        report.notVerified(active,
                           QStringLiteral("DBMS_TRANSACTION.LOCAL_TRANSACTION_ID não mostra transação ativa; que os "
                                          "comandos leem um só estado do banco não pôde ser provado"));
    else
        report.ok(active, QStringLiteral("ativa, %1").arg(first.transaction));
    const QString kind = QStringLiteral("Tipo da transação (%1)").arg(where);
    if (first.kind == QStringLiteral("não serializável"))
        report.fail(kind, QStringLiteral("a transação da leitura não é serializável: cada comando lê o seu próprio momento"),
                    QString(), SendToSupport);
    else if (!first.kind.isEmpty())
        report.ok(kind, first.kind);
    else
        report.notVerified(kind,
                           QStringLiteral("o servidor não mostra o tipo da transação: %1")
                               .arg(first.unseen.isEmpty() ? QStringLiteral("sem acesso a V$TRANSACTION") : first.unseen));

    const bool passed = steps();
    const QString same = QStringLiteral("Uma só transação (%1)").arg(where);
    if (passed) {
        const SqlDialect::ReadInspection last = connection.inspectConsistentRead();
        if (first.transaction.isEmpty() || !last.visible)
            report.dependsOn(same, active);
        else if (last.transaction == first.transaction)
            report.ok(same, QStringLiteral("o primeiro e o último comando leram na mesma transação"));
        else
            report.fail(same,
                        QStringLiteral("a transação mudou durante a execução (de %1 para %2): os comandos leram momentos "
                                       "diferentes do banco")
                            .arg(first.transaction, last.transaction.isEmpty() ? QStringLiteral("nenhuma") : last.transaction),
                        QString(), SendToSupport);
    }
    read.reset();
    return passed;
}
