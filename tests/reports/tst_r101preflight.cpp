// The preflight a plant's DBA runs before go-live: on the demo database every check passes; on
// broken copies the broken thing is named in a FALHA line, and what depends on it is not
// blamed; through r101-host the exit status says whether every check passed and the last line
// sums them up.

#include "library/PreflightRun.h"
#include "platform/plantdb/DemoData.h"
#include "session/Preflight.h"
#include "tests/fixtures/SessionFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

const QDate Day(2026, 3, 2);

QByteArray settingsFor(const QString &path, const QString &password = QString::fromLatin1(DemoData::DemoPassword))
{
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
        .arg(path, QLatin1String(DemoData::DemoUser), password)
        .toUtf8();
}

struct Outcome {
    bool passed = false;
    QStringList lines;
    QString text() const { return lines.join('\n'); }
};

Outcome preflight(const QByteArray &settings)
{
    Outcome out;
    Preflight report([&out](const Preflight::Check &c) { out.lines << c.lines(); });
    out.passed = PreflightRun::run(report, settings, double(DemoData::MainLine), Day);
    out.lines << report.summary();
    return out;
}

}  // namespace

class TestR101Preflight : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString demo;

    // A copy of the demo database with `sql` applied.
    QString brokenCopy(const QString &name, const QString &sql)
    {
        const QString path = dir.filePath(name + ".db");
        QFile::remove(path);
        if (!QFile::copy(demo, path))
            return QString();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        sqlite3_close(db);
        return rc == SQLITE_OK ? path : QStringLiteral("failed: ") + message;
    }

private slots:
    void initTestCase()
    {
        demo = dir.filePath("demo.db");
        DemoOptions options;
        options.days = 1;
        options.lotsPerDay = 4;
        options.carcassesPerLot = 8;
        options.endDate = Day;
        DemoData::createFile(demo, options);
        SessionFixture::prepareEnvironment(QString::fromLatin1(DemoData::DemoRolePassword));
        qputenv("R101_DB_ENGINE", "embedded");
    }

    void theDemoDatabasePasses()
    {
        const Outcome o = preflight(settingsFor(demo));
        QVERIFY2(o.passed, qPrintable(o.text()));
        QVERIFY2(o.text().indexOf(QRegularExpression("^FALHA", QRegularExpression::MultilineOption)) < 0, qPrintable(o.text()));
        for (
            const char *expected :
            {"OK     Log-in",
             "OK     Papel ZELAN_USER",
             "OK     ZELAN_PEC.REGISTRO_ABATE: SELECT na tabela e nas colunas",
             "dos tipos esperados",
             "OK     Índice ZELAN_PEC.LOTE_ABATE (DATA): IX_LOTE_ABATE_DATA",
             "OK     ZELAN.PERMISSAO_EMPRESA",
             "OK     Relógios",
             "OK     Fuso horário",
             "OK     Comparação de textos: NLS_COMP=BINARY, NLS_SORT=BINARY",
             "OK     Limites da sessão: IDLE_TIME=UNLIMITED",
             "OK     Versão do servidor",
             "OK     Leitura consistente (dia escolhido, linha 1, 02/03/2026): iniciada: transação de leitura do banco de dados embutido",
             "OK     Transação da leitura (dia escolhido",
             "OK     Tipo da transação (dia escolhido",
             "OK     Uma só transação (dia escolhido",
             "OK     Contagens do dia (dia escolhido",
             "OK     Execução do relatório (dia escolhido",
             "OK     Pesquisas das janelas de pesquisa: 42 comandos",
             "OK     Período (linha 1, 31/01/2026 a 01/03/2026)",
             "OK     Arquivo de um dia (linha 1, 02/03/2026)",
             "pasta removida"})
            QVERIFY2(o.text().contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + "\n---\n" + o.text()));
        QVERIFY2(o.lines.last().contains(QRegularExpression("^Resumo: \\d+ OK, [1-9]\\d* AVISO, 0 FALHA, 0 NÃO VERIFICADO$")),
                 qPrintable(o.lines.last()));
        // The demo stamps some rows with a time of day: named, counted, not a failure.
        QVERIFY2(
            o.text().contains(QRegularExpression("AVISO  Datas com hora: [1-9]\\d* de 4 lotes e [1-9]\\d* de \\d+ carcaças")),
            qPrintable(o.text()));
        // Every statement of the run with its rows, time and round trips.
        QVERIFY2(o.text().contains(QRegularExpression(
                     "OK     Lotes do dia \\(dia escolhido, linha 1, 02/03/2026\\): 4 linhas, [\\d,]+ ms, 1 ida e volta")),
                 qPrintable(o.text()));
    }

    void brokenCopiesAreNamed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("a missing column") << "ALTER TABLE DESTINO_ABATE DROP COLUMN PRIORIDADE" << false
                                          << QStringList{"FALHA  ZELAN_PEC.DESTINO_ABATE: faltam as colunas PRIORIDADE"};
        // A CHAR code compares with padding, an NVARCHAR2 breaks the unions, a date as text every range.
        QTest::newRow("columns of other types")
            << "ALTER TABLE DESTINO_ABATE RENAME TO D_OLD;"
               " CREATE TABLE DESTINO_ABATE (ID_DESTINO_ABATE NUMBER(10), SIGLA CHAR(10), DESCRICAO NVARCHAR2(80),"
               " PRIORIDADE VARCHAR2(5));"
               " INSERT INTO DESTINO_ABATE SELECT * FROM D_OLD"
            << false
            << QStringList{"FALHA  ZELAN_PEC.DESTINO_ABATE: SELECT na tabela e nas colunas ID_DESTINO_ABATE, SIGLA, DESCRICAO, "
                           "PRIORIDADE, mas SIGLA é CHAR (o módulo espera VARCHAR2); DESCRICAO é NVARCHAR2 (o módulo espera "
                           "VARCHAR2); PRIORIDADE é VARCHAR2 (o módulo espera NUMBER)"};
        QTest::newRow("a missing index") << "DROP INDEX IX_HISTORICO_ANOMALIA_REGISTRO" << true
                                         << QStringList{"AVISO  Índice ZELAN_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE): nenhum "
                                                        "índice de ZELAN_PEC.HISTORICO_ANOMALIA começa por ID_REGISTRO_ABATE",
                                                        "O que fazer: crie o índice com sql/oracle/02-indexes.sql"};
        // The embedded engine has no grants: an object the session cannot see stands for one.
        QTest::newRow("an object the session cannot read")
            << "DROP VIEW V_DESCRICAO_PONTO_CONTROLE" << false
            << QStringList{"FALHA  ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE: a visão não existe ou a sessão não tem SELECT"};
        // The role failing blames no object: what needs it is not verified.
        QTest::newRow("a missing role") << "DELETE FROM R101_DB_ROLE" << false
                                        << QStringList{"FALHA  Papel ZELAN_USER", "GRANT ZELAN_USER TO R101",
                                                       "NÃO VERIFICADO ZELAN_PEC.LOTE_ABATE: depende de Papel ZELAN_USER",
                                                       "NÃO VERIFICADO Relatório R101: depende de Papel ZELAN_USER"};
        QTest::newRow("no permission on the company")
            << "DELETE FROM R101_DB_USER_COMPANY WHERE USERNAME = 'R101' AND CODIGO_EMPRESA = 1" << false
            << QStringList{"FALHA  ZELAN.PERMISSAO_EMPRESA: o usuário não pode ver a empresa 1",
                           "FALHA  Linha de produção: a linha 1 não é uma linha de abate ativa"};
        QTest::newRow("no row with a time of day")
            << "UPDATE LOTE_ABATE SET DATA = date(DATA) || ' 00:00:00'; UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || ' 00:00:00'"
            << true << QStringList{"OK     Datas com hora: 0 de 4 lotes e 0 de"};
        QTest::newRow("every row with a time of day")
            << "UPDATE LOTE_ABATE SET DATA = date(DATA) || ' 06:15:00'; UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || ' 23:59:59'"
            << true
            << QStringList{"AVISO  Datas com hora: 4 de 4 lotes",
                           "OK     Lotes do dia (dia escolhido, linha 1, 02/03/2026): 4 linhas"};
    }
    void brokenCopiesAreNamed()
    {
        QFETCH(QString, sql);
        QFETCH(bool, passes);
        QFETCH(QStringList, named);
        const QString path = brokenCopy(QTest::currentDataTag(), sql);
        QVERIFY2(!path.startsWith("failed"), qPrintable(path));
        const Outcome o = preflight(settingsFor(path));
        QCOMPARE(o.passed, passes);
        for (const QString &line : named)
            QVERIFY2(o.text().contains(line), qPrintable(line + "\n---\n" + o.text()));
        // Whatever broke, the checks that do not depend on it still ran to the end, and no
        // object is blamed for the role.
        QVERIFY2(o.text().contains("Comparação de textos"), qPrintable(o.text()));
        QVERIFY2(!o.text().contains(QRegularExpression("^FALHA  ZELAN_PEC", QRegularExpression::MultilineOption))
                     || !o.text().contains("FALHA  Papel"),
                 qPrintable(o.text()));
        QVERIFY2(o.lines.last().startsWith("Resumo: "), qPrintable(o.lines.last()));
    }

    // The commonest failure, the role: an unset password setting is answered with the setting
    // (nothing to grant), a wrong one with the password; neither blames an object.
    void theRoleIsAnsweredByItsCause_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("action");
        QTest::newRow("unset") << QByteArray() << "escreva em R101_ROLE_PASSWORD ou database/rolePassword";
        QTest::newRow("wrong") << QByteArray("OUTRASENHA") << "confira a senha do papel";
    }
    void theRoleIsAnsweredByItsCause()
    {
        QFETCH(QByteArray, password);
        QFETCH(QString, action);
        const QByteArray saved = qgetenv("R101_ROLE_PASSWORD");
        if (password.isEmpty())
            qunsetenv("R101_ROLE_PASSWORD");
        else
            qputenv("R101_ROLE_PASSWORD", password);
        const Outcome o = preflight(settingsFor(demo));
        qputenv("R101_ROLE_PASSWORD", saved);
        QVERIFY(!o.passed);
        QVERIFY2(o.text().contains("FALHA  Papel ZELAN_USER") && o.text().contains("O que fazer: " + action),
                 qPrintable(o.text()));
        QVERIFY2(!o.text().contains("GRANT ZELAN_USER"), qPrintable(o.text()));
        QVERIFY2(!o.text().contains(QRegularExpression("^FALHA  ZELAN", QRegularExpression::MultilineOption)),
                 qPrintable(o.text()));
        QVERIFY2(o.lines.last().contains(" 1 FALHA, "), qPrintable(o.lines.last()));
    }

    void aRefusedLogInStopsTheChecks()
    {
        const Outcome o = preflight(settingsFor(demo, "errada"));
        QVERIFY(!o.passed);
        QVERIFY(o.lines[0].startsWith("OK     Driver"));
        // The sentence, the server's own words quoted on their own line, then what to do.
        QVERIFY2(o.lines[1].startsWith("FALHA  Log-in: o servidor recusou a conexão do usuário R101"), qPrintable(o.text()));
        QVERIFY2(o.lines[2].startsWith("       \"") && o.lines[2].endsWith("\""), qPrintable(o.text()));
        QVERIFY2(o.lines[3].startsWith("       O que fazer: confira SERVER NAME"), qPrintable(o.text()));
        QVERIFY2(o.text().contains("NÃO VERIFICADO Relatório R101: depende de Log-in"), qPrintable(o.text()));
        QCOMPARE(o.lines.last(), QStringLiteral("Resumo: 1 OK, 0 AVISO, 1 FALHA, 4 NÃO VERIFICADO"));
        QVERIFY(!o.text().contains("errada"));
    }

    // r101-host --check through the real library: the lines on standard output, the status.
    void theHostsCheck_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("demo") << QString() << 0;
        QTest::newRow("missing column") << "ALTER TABLE LOTE_ABATE_CURRAL DROP COLUMN QUANTIDADE" << 1;
    }
    void theHostsCheck()
    {
        QFETCH(QString, sql);
        QFETCH(int, exitCode);
        const QString path = sql.isEmpty() ? demo : brokenCopy("host", sql);
        const QString settings = dir.filePath("host.settings");
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(settingsFor(path));
        f.close();
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("R101_LIBRARY", R101_LIBRARY_PATH);
        host.setProcessEnvironment(env);
        host.start(R101_HOST_PATH, {"--settings", settings, "--check", "--line", "1", "--date", "02/03/2026"});
        QVERIFY(host.waitForFinished(120000));
        const QString out = QString::fromUtf8(host.readAllStandardOutput());
        QVERIFY2(host.exitCode() == exitCode, qPrintable(out + host.readAllStandardError()));
        QVERIFY2(out.startsWith("OK     Driver"), qPrintable(out));
        const QStringList lines = out.trimmed().split('\n');
        QVERIFY2(lines.last().contains(QRegularExpression("^Resumo: \\d+ OK, \\d+ AVISO, \\d+ FALHA, \\d+ NÃO VERIFICADO$")),
                 qPrintable(lines.last()));
        if (exitCode == 0)
            QVERIFY2(out.contains("OK     Execução do relatório")
                         && !out.contains(QRegularExpression("^FALHA", QRegularExpression::MultilineOption))
                         && lines.last().contains(" 0 FALHA"),
                     qPrintable(out));
        else
            QVERIFY2(out.contains("FALHA  ZELAN_PEC.LOTE_ABATE_CURRAL: faltam as colunas QUANTIDADE")
                         && out.contains("FALHA  Lotes do dia") && !lines.last().contains(" 0 FALHA"),
                     qPrintable(out));
    }
};

QTEST_MAIN(TestR101Preflight)
#include "tst_r101preflight.moc"
