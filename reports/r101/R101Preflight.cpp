#include "reports/r101/R101Preflight.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DeploymentSettings.h"
#include "platform/data/DriverSelection.h"
#include "platform/data/Query.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101ReportData.h"
#include "reports/r101/R101Statements.h"
#include "session/ConnectionSettingsText.h"
#include "session/LogoPicture.h"
#include "session/PlantContract.h"
#include "session/ServerLookups.h"
#include "session/U_Global_Library.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>
#include <cmath>

namespace {

// What the check sends besides the module's own statements.
const QString GetEmpresa = QStringLiteral("SELECT ZELAN.PKG_ZELAN.GET_EMPRESA EMPRESA FROM DUAL");
const QString PermissaoEmpresa = QStringLiteral("SELECT ZELAN.PERMISSAO_EMPRESA(:EMPRESA) PERMISSAO FROM DUAL");
const QString ProximaProcedencia =
    QStringLiteral("SELECT zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia(0, 0, 0) PROCEDENCIA FROM DUAL");
const QString SessionTimeZone = QStringLiteral("SELECT SESSIONTIMEZONE ZONA, TZ_OFFSET(SESSIONTIMEZONE) DESLOCAMENTO FROM DUAL");
const QString LanguageSettings =
    QStringLiteral("SELECT PARAMETER, VALUE FROM NLS_SESSION_PARAMETERS WHERE PARAMETER IN ('NLS_COMP', 'NLS_SORT')");

QStringList lotsWithTime()
{
    return {QStringLiteral(
                "SELECT COUNT(*) TOTAL, NVL(SUM(CASE WHEN L.DATA <> CAST(:DATA_ABATE AS DATE) THEN 1 ELSE 0 END), 0) COM_HORA"),
            QStringLiteral("  FROM ZELAN_PEC.LOTE_ABATE L"),
            QStringLiteral("  JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
            QStringLiteral(" WHERE ") + R101Statements::dayRange(QStringLiteral("L.DATA"))
                + QStringLiteral(" AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")};
}

QStringList carcassesWithTime()
{
    return {
        QStringLiteral(
            "SELECT COUNT(*) TOTAL, NVL(SUM(CASE WHEN R.DATA_ABATE <> CAST(:DATA_ABATE AS DATE) THEN 1 ELSE 0 END), 0) COM_HORA"),
        QStringLiteral("  FROM ZELAN_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN ZELAN_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"),
        QStringLiteral("  JOIN ZELAN_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"),
        QStringLiteral(" WHERE ") + R101Statements::dayRange(QStringLiteral("R.DATA_ABATE"))
            + QStringLiteral(" AND OC.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO")};
}

// A database error's own text, on one line.
QString reason(const std::exception &e)
{
    return messageOf(e).simplified();
}

QString number(double value)
{
    return FormatSettings::global().floatToText(value);
}

// "+HH:MM" of a UTC offset in seconds.
QString offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString plural(quint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Time and round trips of one step on the connection.
class Measure {
public:
    explicit Measure(Connection &c) : m_connection(c), m_trips(c.roundTrips()) { m_timer.start(); }
    QString text() const
    {
        return QStringLiteral("%1 ms, %2")
            .arg(FormatSettings::global().formatFloat(QStringLiteral("0.0"), m_timer.nsecsElapsed() / 1e6),
                 plural(m_connection.roundTrips() - m_trips, "ida e volta ao servidor", "idas e voltas ao servidor"));
    }

private:
    Connection &m_connection;
    quint64 m_trips;
    QElapsedTimer m_timer;
};

const QString SendToSupport = QStringLiteral("o comando falhou no servidor: envie esta saída a quem mantém o módulo.");

}  // namespace

QString R101Preflight::Check::line() const
{
    const QString tag = status == Status::Ok ? QStringLiteral("OK")
        : status == Status::Falha            ? QStringLiteral("FALHA")
                                             : QStringLiteral("AVISO");
    QString text = tag.leftJustified(7) + name + QStringLiteral(": ") + found;
    if (!action.isEmpty())
        text += QStringLiteral(" O que fazer: ") + action;
    return text;
}

R101Preflight::R101Preflight(std::function<void(const Check &)> sink) : m_sink(std::move(sink)) {}

void R101Preflight::report(Status status, const QString &name, const QString &found, const QString &action)
{
    if (status == Status::Falha)
        m_failed = true;
    if (m_sink)
        m_sink({status, name, found, action});
}

QStringList R101Preflight::statements()
{
    QStringList out;
    for (const PlantContract::Object &object : PlantContract::objects()) {
        out << PlantContract::probe(object.name, object.columns) << PlantContract::probe(object.name, {});
        for (const QString &column : object.columns)
            out << PlantContract::probe(object.name, {column});
    }
    out << GetEmpresa << PermissaoEmpresa << ProximaProcedencia << SessionTimeZone << LanguageSettings
        << lotsWithTime().join(QLatin1Char('\n')) << carcassesWithTime().join(QLatin1Char('\n'));
    return out;
}

bool R101Preflight::run(const QByteArray &settingsText, std::optional<double> wantedLine, const QDate &wantedDate)
{
    m_failed = false;
    const ConnectionSettingsText settings = ConnectionSettingsText::parse(settingsText.constData());
    Connection connection(QStringLiteral("R101Preflight"));
    connection.ownMapRules = true;
    connection.mapRules = TGlobal_Library::mapRules();
    connection.setParam(QStringLiteral("Database"), settings.serverName());
    connection.setParam(QStringLiteral("User_Name"), settings.userName());
    connection.setParam(QStringLiteral("Password"), settings.password());
    if (!settings.defaultCompany().isEmpty())
        connection.setParam(QStringLiteral("DEFAULT COMPANY"), settings.defaultCompany());

    if (!logIn(connection))
        return false;
    const double company = TGlobal_Library::defaultCompany(connection);
    sessionSetUp(connection, company);
    contract(connection);
    clocks(connection);
    languageSettings(connection);

    const QDate date = wantedDate.isValid() ? wantedDate : QDate::currentDate();
    double lineCompany = 0;
    if (const std::optional<double> line = chooseLine(connection, wantedLine, &lineCompany)) {
        timesOfDay(connection, *line, date);
        reportRun(connection, *line, lineCompany, date);
    }
    return !m_failed;
}

bool R101Preflight::logIn(Connection &connection)
{
    const QString engine = DeploymentSettings::engine();
    try {
        const std::unique_ptr<SqlDialect> dialect = DriverSelection::create(engine);
        const int rows = dialect->rowsPerFetchRoundTrip();
        report(Status::Ok, QStringLiteral("Driver"),
               QStringLiteral("banco '%1' pelo driver %2%3.")
                   .arg(engine, dialect->qtDriver(),
                        rows > 0 ? QStringLiteral(", com cerca de %1 linhas por ida e volta ao buscar resultados").arg(rows)
                                 : QString()));
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Driver"), reason(e),
               QStringLiteral(
                   "instale o driver do Qt para Oracle (QOCI, ou QODBC com um driver ODBC da Oracle) ou corrija R101_DB_ENGINE / "
                   "database/engine; as demais verificações precisam dele e não foram feitas."));
        return false;
    }
    const QString who = QStringLiteral("usuário %1 em %2")
                            .arg(connection.param(QStringLiteral("User_Name")), connection.param(QStringLiteral("Database")));
    try {
        connection.open();
        report(Status::Ok, QStringLiteral("Log-in"), who + QLatin1Char('.'));
        return true;
    } catch (const std::exception &e) {
        report(
            Status::Falha, QStringLiteral("Log-in"), QStringLiteral("%1: %2").arg(who, reason(e)),
            QStringLiteral("confira SERVER NAME, USER NAME e PASSWORD no arquivo de configurações e se o usuário pode conectar "
                           "(CREATE SESSION); as demais verificações precisam do log-in e não foram feitas."));
        return false;
    }
}

namespace {

QString grantExecute(const QString &package)
{
    return QStringLiteral("conceda EXECUTE em %1 ao papel ZELAN_USER e confira se está válido (sem erros de compilação).")
        .arg(package);
}

}  // namespace

void R101Preflight::reportRoutine(const QString &name, const std::function<QString()> &call, const QString &action)
{
    try {
        report(Status::Ok, name, call());
    } catch (const std::exception &e) {
        report(Status::Falha, name, reason(e), action);
    }
}

void R101Preflight::sessionSetUp(Connection &connection, double company)
{
    Query q(&connection);
    try {
        q.setSql({TGlobal_Library::setRoleStatement(TGlobal_Library::checkedRolePassword())});
        q.execSql();
        report(Status::Ok, QStringLiteral("Papel ZELAN_USER"),
               QStringLiteral("habilitado com a senha das configurações de implantação."));
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Papel ZELAN_USER"), reason(e),
               QStringLiteral(
                   "conceda o papel ao usuário (GRANT ZELAN_USER TO %1) e confira a senha do papel em R101_ROLE_PASSWORD ou "
                   "database/rolePassword; sem o papel os objetos abaixo ficam invisíveis.")
                   .arg(connection.param(QStringLiteral("User_Name")).toUpper()));
    }
    reportRoutine(
        QStringLiteral("ZELAN.SET_NLS_PARAMETERS"),
        [&] {
            q.setSql({TGlobal_Library::nlsStatement()});
            q.execSql();
            return QStringLiteral("executada.");
        },
        grantExecute(QStringLiteral("ZELAN.SET_NLS_PARAMETERS")));
    sessionCompany(q, company);
    reportRoutine(
        QStringLiteral("zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia"),
        [&] {
            q.setSql({ProximaProcedencia});
            q.open();
            return QStringLiteral("executada.");
        },
        grantExecute(QStringLiteral("ZELAN_PEC.PKG_HISTORICO_ANOMALIA_DIA")));
}

void R101Preflight::sessionCompany(Query &q, double company)
{
    reportRoutine(
        QStringLiteral("ZELAN.PKG_ZELAN.SET_EMPRESA"),
        [&] {
            q.setSql({TGlobal_Library::setEmpresaStatement()});
            q.paramByName(QStringLiteral("empresa")).setAsFloat(company);
            q.execSql();
            return QStringLiteral("empresa %1 (DEFAULT COMPANY).").arg(number(company));
        },
        grantExecute(QStringLiteral("ZELAN.PKG_ZELAN")));
    reportRoutine(
        QStringLiteral("ZELAN.PKG_ZELAN.GET_EMPRESA"),
        [&] {
            q.setSql({GetEmpresa});
            q.open();
            const double current = q.value(0).toDouble();
            if (current != company)
                throw ModuleError(
                    QStringLiteral("devolveu a empresa %1 depois de SET_EMPRESA(%2).").arg(number(current), number(company)));
            return QStringLiteral("devolve a empresa %1.").arg(number(current));
        },
        grantExecute(QStringLiteral("ZELAN.PKG_ZELAN")));
    try {
        q.setSql({PermissaoEmpresa});
        q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(company);
        q.open();
        if (q.value(0).toDouble() == 1.0)
            report(Status::Ok, QStringLiteral("ZELAN.PERMISSAO_EMPRESA"),
                   QStringLiteral("o usuário pode ver a empresa %1.").arg(number(company)));
        else
            report(Status::Falha, QStringLiteral("ZELAN.PERMISSAO_EMPRESA"),
                   QStringLiteral("o usuário não pode ver a empresa %1: o relatório não lista as suas linhas de produção.")
                       .arg(number(company)),
                   QStringLiteral(
                       "dê ao usuário permissão na empresa no cadastro de permissões da planta, ou corrija DEFAULT COMPANY."));
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("ZELAN.PERMISSAO_EMPRESA"), reason(e),
               grantExecute(QStringLiteral("ZELAN.PERMISSAO_EMPRESA")));
    }
}

void R101Preflight::contract(Connection &connection)
{
    Query q(&connection);
    const auto runs = [&](const QString &statement) {
        try {
            q.setSql({statement});
            q.open();
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    };
    for (const PlantContract::Object &object : PlantContract::objects()) {
        const QString kind = object.view ? QStringLiteral("a visão") : QStringLiteral("a tabela");
        try {
            q.setSql({PlantContract::probe(object.name, object.columns)});
            q.open();
            report(Status::Ok, object.name,
                   QStringLiteral("SELECT n%1 e nas colunas %2.").arg(kind, object.columns.join(QStringLiteral(", "))));
            continue;
        } catch (const DatabaseError &e) {
            // Which part is missing: the object (or the right to read it), or some columns.
            if (!runs(PlantContract::probe(object.name, {}))) {
                report(Status::Falha, object.name,
                       QStringLiteral("%1 não existe ou a sessão não tem SELECT nela (%2).").arg(kind, reason(e)),
                       QStringLiteral("conceda SELECT ON %1 TO ZELAN_USER (ou confira se o objeto existe nesse esquema).")
                           .arg(object.name));
                continue;
            }
            QStringList missing;
            for (const QString &column : object.columns) {
                if (!runs(PlantContract::probe(object.name, {column})))
                    missing << column;
            }
            report(Status::Falha, object.name,
                   missing.isEmpty()
                       ? reason(e)
                       : QStringLiteral("faltam as colunas %1 que o módulo lê.").arg(missing.join(QStringLiteral(", "))),
                   QStringLiteral(
                       "o banco da planta não tem a versão do esquema que o módulo espera: confira a atualização do esquema %1.")
                       .arg(object.name.section(QLatin1Char('.'), 0, 0)));
        }
    }
}

void R101Preflight::clocks(Connection &connection)
{
    try {
        const double server = DataHoraServidor(connection);
        const QDateTime localNow = QDateTime::currentDateTime();
        const double local = toDayNumber(localNow);
        const qint64 seconds = std::llround((server - local) * 86400.0);
        const QString found = QStringLiteral("servidor %1, computador %2 (diferença de %3 s).")
                                  .arg(FormatSettings::global().formatDateTime(fromDayNumber(server)),
                                       FormatSettings::global().formatDateTime(localNow))
                                  .arg(seconds);
        if (server - 0.125 > local || server + 0.125 < local)
            report(Status::Falha, QStringLiteral("Relógios"),
                   found + QStringLiteral(" O relatório modal não abre com mais de 3 horas de diferença."),
                   QStringLiteral("acerte o relógio (e o fuso horário do sistema) do servidor ou do computador."));
        else
            report(Status::Ok, QStringLiteral("Relógios"), found);
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Relógios"), reason(e), SendToSupport);
    }

    try {
        Query q(&connection);
        q.setSql({SessionTimeZone});
        q.open();
        const QString zone = q.value(QStringLiteral("ZONA")).toString();
        const QString sessionOffset = q.value(QStringLiteral("DESLOCAMENTO")).toString().trimmed();
        const QString clientOffset = offsetText(QDateTime::currentDateTime().offsetFromUtc());
        const QString found = QStringLiteral("sessão %1 (%2), computador %3.").arg(zone, sessionOffset, clientOffset);
        if (sessionOffset == clientOffset)
            report(Status::Ok, QStringLiteral("Fuso horário"), found);
        else
            report(
                Status::Falha, QStringLiteral("Fuso horário"),
                found
                    + QStringLiteral(
                        " Datas e horas que a sessão converte pelo fuso (CURRENT_DATE, TIMESTAMP WITH TIME ZONE) não são as do computador."),
                QStringLiteral(
                    "defina o fuso da sessão como o do computador (%1): ORA_SDTZ no ambiente do cliente ou ALTER SESSION SET "
                    "TIME_ZONE em ZELAN.SET_NLS_PARAMETERS.")
                    .arg(clientOffset));
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Fuso horário"), reason(e), SendToSupport);
    }
}

void R101Preflight::languageSettings(Connection &connection)
{
    try {
        Query q(&connection);
        q.setSql({LanguageSettings});
        q.open();
        QString comp, sort;
        for (q.first(); !q.eof(); q.next()) {
            const QString parameter = q.value(QStringLiteral("PARAMETER")).toString();
            (parameter == QLatin1String("NLS_COMP") ? comp : sort) = q.value(QStringLiteral("VALUE")).toString();
        }
        const QString found = QStringLiteral("NLS_COMP=%1, NLS_SORT=%2.").arg(comp, sort);
        if (comp.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            report(
                Status::Falha, QStringLiteral("Comparação de textos"),
                found
                    + QStringLiteral(
                        " A sessão compara textos pela regra linguística: siglas e códigos comparam de outro modo e os índices "
                        "de colunas de texto não servem."),
                QStringLiteral("deixe NLS_COMP=BINARY na sessão (ZELAN.SET_NLS_PARAMETERS)."));
        else if (sort.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            report(
                Status::Ok, QStringLiteral("Comparação de textos"),
                found
                    + QStringLiteral(
                        " Listas em ordem alfabética seguem NLS_SORT (o banco embutido ordena pelos códigos dos caracteres)."));
        else
            report(Status::Ok, QStringLiteral("Comparação de textos"), found);
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Comparação de textos"), reason(e), SendToSupport);
    }
}

std::optional<double> R101Preflight::chooseLine(Connection &connection, std::optional<double> wanted, double *company)
{
    R101ReportData data(&connection);
    try {
        const Measure measure(connection);
        data.openLines();
        report(Status::Ok, QStringLiteral("Linhas de produção"),
               QStringLiteral("%1, %2.").arg(
                   plural(quint64(data.cds_LinhaProducao.recordCount()), "linha visível", "linhas visíveis"), measure.text()));
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Linhas de produção"), reason(e), SendToSupport);
        return std::nullopt;
    }
    DataSet &lines = data.cds_LinhaProducao;
    for (lines.first(); !lines.eof(); lines.next()) {
        const double id = lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
        if (!wanted || *wanted == id) {
            *company = lines.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
            return id;
        }
    }
    report(Status::Falha, QStringLiteral("Linha de produção"),
           wanted ? QStringLiteral("a linha %1 não é uma linha de abate ativa visível para esta sessão.").arg(number(*wanted))
                  : QStringLiteral("a sessão não vê nenhuma linha de abate ativa."),
           QStringLiteral("escolha com --line uma linha da lista do relatório, ou dê ao usuário permissão na empresa da linha."));
    return std::nullopt;
}

void R101Preflight::timesOfDay(Connection &connection, double line, const QDate &date)
{
    const QString day = FormatSettings::global().formatDate(date);
    try {
        Query q(&connection);
        QStringList found;
        quint64 stamped = 0;
        for (const auto &[statement, what] : {std::pair{lotsWithTime(), "lotes"}, std::pair{carcassesWithTime(), "carcaças"}}) {
            q.setSql(statement);
            q.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(date);
            q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(line);
            q.open();
            const quint64 withTime = quint64(q.value(QStringLiteral("COM_HORA")).toDouble());
            stamped += withTime;
            found << QStringLiteral("%1 de %2 %3")
                         .arg(withTime)
                         .arg(quint64(q.value(QStringLiteral("TOTAL")).toDouble()))
                         .arg(QString::fromUtf8(what));
        }
        const QString text =
            QStringLiteral("%1 da linha %2 em %3 têm hora do dia.").arg(found.join(QStringLiteral(" e ")), number(line), day);
        if (stamped == 0)
            report(Status::Ok, QStringLiteral("Datas com hora"), text);
        else
            report(Status::Aviso, QStringLiteral("Datas com hora"),
                   text + QStringLiteral(" O R101 os conta no seu dia; um programa que compare a data com \"=\" os perde."),
                   QStringLiteral(
                       "confira se os programas que gravam LOTE_ABATE.DATA e REGISTRO_ABATE.DATA_ABATE deviam gravar só a data "
                       "(um abate depois da meia-noite conta no dia seguinte)."));
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Datas com hora"), reason(e), SendToSupport);
    }
}

namespace {

// What the report would find of the line's company's letterhead.
QString letterheadFinding(Connection &connection, double company)
{
    Query q(&connection);
    q.setSql(logotipoEmpresaCodigoStatement());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(company);
    q.open();
    if (q.isEmpty() || q.value(QStringLiteral("LOGOTIPO")).isNull())
        return QStringLiteral("sem logotipo (o relatório sai sem ele)");
    const QByteArray bytes = q.value(QStringLiteral("LOGOTIPO")).toByteArray();
    return decodeLogoPicture(bytes).isNull()
        ? QStringLiteral("%1 bytes que não são um bitmap legível (o relatório sai sem logotipo)").arg(bytes.size())
        : QStringLiteral("bitmap de %1 bytes").arg(bytes.size());
}

}  // namespace

bool R101Preflight::reportStep(Connection &connection, const QString &name, const std::function<QString()> &work)
{
    const Measure measure(connection);
    try {
        const QString found = work();
        report(Status::Ok, name, QStringLiteral("%1, %2.").arg(found, measure.text()));
        return true;
    } catch (const std::exception &e) {
        report(Status::Falha, name, reason(e), SendToSupport);
        return false;
    }
}

bool R101Preflight::reportDataSteps(Connection &connection, double line, double company, const QDate &date, const QString &where)
{
    R101ReportData data(&connection);
    const auto rows = [](quint64 n) { return plural(n, "linha", "linhas"); };
    return reportStep(connection, QStringLiteral("Lotes do dia (%1)").arg(where),
                      [&] {
                          data.loadLots(line, date);
                          return rows(quint64(data.cds_Relatorio.recordCount()));
                      })
        && reportStep(
               connection, QStringLiteral("Data de emissão"),
               [&] { return data.emissionDateSwitch(company) ? QStringLiteral("impressa") : QStringLiteral("não impressa"); })
        && reportStep(connection, QStringLiteral("Cabeçalhos das colunas"),
                      [&] {
                          data.openHeaderRows(line, date);
                          return rows(quint64(data.Q_SiglasCabecalho.recordCount()));
                      })
        && reportStep(connection, QStringLiteral("Contagens do dia"),
                      [&] {
                          data.preencheQuantidades(line, date);
                          return rows(data.Q_QuantidadesDia.rowsRead());
                      })
        && reportStep(connection, QStringLiteral("Legenda"),
                      [&] {
                          data.openLegend(line, date);
                          return rows(quint64(data.cdsLegendaHabilitacao.recordCount()));
                      })
        // The letterhead is that of the company owning the line.
        && reportStep(connection, QStringLiteral("Logotipo da empresa"), [&] { return letterheadFinding(connection, company); });
}

void R101Preflight::reportRun(Connection &connection, double line, double company, const QDate &date)
{
    const QString where = QStringLiteral("linha %1, %2").arg(number(line), FormatSettings::global().formatDate(date));
    QElapsedTimer total;
    total.start();
    const quint64 statementsBefore = connection.statementExecutions();
    const quint64 tripsBefore = connection.roundTrips();
    try {
        std::optional<Connection::ConsistentRead> run;
        if (!reportStep(connection, QStringLiteral("Leitura consistente"), [&] {
                run.emplace(&connection);
                return QStringLiteral("iniciada: %1").arg(connection.consistentReadForm());
            }))
            return;
        if (!reportDataSteps(connection, line, company, date, where))
            return;
        reportStep(connection, QStringLiteral("Fim da leitura consistente"), [&] {
            run.reset();
            return QStringLiteral("encerrada");
        });
    } catch (const std::exception &e) {
        report(Status::Falha, QStringLiteral("Execução do relatório"), reason(e), SendToSupport);
        return;
    }
    report(Status::Ok, QStringLiteral("Execução do relatório (%1)").arg(where),
           QStringLiteral("%1 e %2 em %3 ms.")
               .arg(plural(connection.statementExecutions() - statementsBefore, "comando", "comandos"),
                    plural(connection.roundTrips() - tripsBefore, "ida e volta ao servidor", "idas e voltas ao servidor"))
               .arg(total.elapsed()));
}
