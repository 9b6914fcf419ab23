// The preflight a plant's DBA runs before go-live: on the demo database every check passes; on
// broken copies the broken thing is named in a FALHA line; through r101-host the exit status
// says whether every check passed.

#include "platform/plantdb/DemoData.h"
#include "reports/r101/R101Preflight.h"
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
    R101Preflight check([&out](const R101Preflight::Check &c) { out.lines << c.line(); });
    out.passed = check.run(settings, double(DemoData::MainLine), Day);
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
        for (const char *expected :
             {"OK     Log-in", "OK     Papel ZELAN_USER", "OK     ZELAN_PEC.REGISTRO_ABATE", "OK     ZELAN.PERMISSAO_EMPRESA",
              "OK     Relógios", "OK     Fuso horário", "OK     Comparação de textos: NLS_COMP=BINARY",
              "OK     Leitura consistente: iniciada: transação de leitura do banco de dados embutido", "OK     Contagens do dia",
              "OK     Execução do relatório"})
            QVERIFY2(o.text().contains(QString::fromUtf8(expected)), expected);
        // The demo stamps some rows with a time of day: named, counted, not a failure.
        QVERIFY2(
            o.text().contains(QRegularExpression("AVISO  Datas com hora: [1-9]\\d* de 4 lotes e [1-9]\\d* de \\d+ carcaças")),
            qPrintable(o.text()));
        // Every statement of the run with its rows, time and round trips.
        QVERIFY2(o.text().contains(
                     QRegularExpression("OK     Lotes do dia \\(linha 1, 02/03/2026\\): 4 linhas, [\\d,]+ ms, 1 ida e volta")),
                 qPrintable(o.text()));
    }

    void brokenCopiesAreNamed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("a missing column") << "ALTER TABLE DESTINO_ABATE DROP COLUMN PRIORIDADE" << false
                                          << QStringList{"FALHA  ZELAN_PEC.DESTINO_ABATE: faltam as colunas PRIORIDADE"};
        // The embedded engine has no grants: an object the session cannot see stands for one.
        QTest::newRow("an object the session cannot read")
            << "DROP VIEW V_DESCRICAO_PONTO_CONTROLE" << false
            << QStringList{"FALHA  ZELAN_PEC.V_DESCRICAO_PONTO_CONTROLE: a visão não existe ou a sessão não tem SELECT"};
        QTest::newRow("a missing role") << "DELETE FROM R101_DB_ROLE" << false
                                        << QStringList{"FALHA  Papel ZELAN_USER", "GRANT ZELAN_USER TO R101"};
        QTest::newRow("no permission on the company")
            << "DELETE FROM R101_DB_USER_COMPANY WHERE USERNAME = 'R101' AND CODIGO_EMPRESA = 1" << false
            << QStringList{"FALHA  ZELAN.PERMISSAO_EMPRESA: o usuário não pode ver a empresa 1",
                           "FALHA  Linha de produção: a linha 1 não é uma linha de abate ativa"};
        QTest::newRow("no row with a time of day")
            << "UPDATE LOTE_ABATE SET DATA = date(DATA) || ' 00:00:00'; UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || ' 00:00:00'"
            << true << QStringList{"OK     Datas com hora: 0 de 4 lotes e 0 de"};
        QTest::newRow("every row with a time of day")
            << "UPDATE LOTE_ABATE SET DATA = date(DATA) || ' 06:15:00'; UPDATE REGISTRO_ABATE SET DATA_ABATE = date(DATA_ABATE) || ' 23:59:59'"
            << true << QStringList{"AVISO  Datas com hora: 4 de 4 lotes", "OK     Lotes do dia (linha 1, 02/03/2026): 4 linhas"};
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
        // Whatever broke, the checks that do not depend on it still ran to the end.
        QVERIFY2(o.text().contains("Comparação de textos"), qPrintable(o.text()));
    }

    void aRefusedLogInStopsTheChecks()
    {
        const Outcome o = preflight(settingsFor(demo, "errada"));
        QVERIFY(!o.passed);
        QCOMPARE(o.lines.size(), 2);
        QVERIFY(o.lines[0].startsWith("OK     Driver"));
        QVERIFY2(o.lines[1].startsWith("FALHA  Log-in: usuário R101") && o.lines[1].contains("O que fazer:"),
                 qPrintable(o.lines[1]));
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
        if (exitCode == 0)
            QVERIFY2(out.contains("OK     Execução do relatório") && !out.contains("FALHA"), qPrintable(out));
        else
            QVERIFY2(out.contains("FALHA  ZELAN_PEC.LOTE_ABATE_CURRAL: faltam as colunas QUANTIDADE")
                         && out.contains("FALHA  Lotes do dia"),
                     qPrintable(out));
    }
};

QTEST_MAIN(TestR101Preflight)
#include "tst_r101preflight.moc"
