// The database password and the role password never leave the module: not in a message shown,
// an exception's text, a daily log file, the process's standard output or error, nor in what
// r101-host prints - not as typed, upper- or lower-cased, in hex or in Base64.

#include "forms/U_Preview7.h"
#include "library/ModuleLifecycle.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/hardening/HardeningSupport.h"

#include <QApplication>
#include <QDateEdit>
#include <QDirIterator>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString User = QStringLiteral("OPERADOR");
const QString Password = QStringLiteral("Senha-Secreta-q7Zw");
const QString WrongPassword = QStringLiteral("Senha-Errada-k3Vb");
const QString RolePassword = QString::fromLatin1(PlantFixture::RolePassword);
const QString WrongRolePassword = QStringLiteral("ROLEPASSWORDWRONG2026ZZ");
// A quotation mark: Oracle's quoting cannot hold it, so the module refuses it before sending.
const QString MalformedRolePassword = QStringLiteral("role-password\"malformed-x9");

const QStringList Secrets = {Password, WrongPassword, RolePassword, WrongRolePassword, MalformedRolePassword};

// The forms a secret could take in a text.
QList<QByteArray> disguises(const QString &secret)
{
    const QByteArray utf8 = secret.toUtf8();
    return {utf8, secret.toUpper().toUtf8(), secret.toLower().toUtf8(), utf8.toHex(), utf8.toHex().toUpper(), utf8.toBase64()};
}

// "where: secret form" for every secret found in the bytes.
QStringList leaks(const QString &where, const QByteArray &bytes)
{
    QStringList found;
    for (const QString &secret : Secrets) {
        for (const QByteArray &form : disguises(secret)) {
            if (bytes.contains(form))
                found << QStringLiteral("%1: %2").arg(where, QString::fromUtf8(form));
        }
    }
    return found;
}

QByteArray settingsText(const PlantFixture &plant, const QString &password)
{
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=1\r\n")
        .arg(plant.path(), User, password)
        .toLatin1();
}

}  // namespace

class TestSecrets : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<PlantFixture> plant;
    qint64 line = 0;

private slots:
    void initTestCase()
    {
        quietPlatformNotes();
        QVERIFY(dir.isValid());
        plant = std::make_unique<PlantFixture>(QList<qint64>{1}, dir.filePath(QStringLiteral("plant.db")));
        plant->addUser(User, Password, {1});
        plant->addCompany();
        plant->setParametros(1, 1);
        plant->addStandardControlPoints();
        line = plant->addLine();
        const qint64 ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 lot = plant->addLot({.ordemCompra = plant->addPurchaseOrder(line), .destino = ue, .curral = {2}});
        plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        plant->close();
    }

    // Connections refused in every way, then a session with a report previewed, printed and
    // exported, everything the module says written to its daily log.
    void nothingTheModuleSaysCarriesAPassword()
    {
        QStringList said;  // every message shown and every exception text
        AppServices::setExceptionDisplay([&](const QString &message) { said << message; });
        AppServices::setMessageBoxHandler(
            [&](QWidget *, QMessageBox::Icon, const QString &caption, const QString &text, QMessageBox::StandardButtons) {
                said << caption + QLatin1Char(' ') + text;
                return QMessageBox::Ok;
            });
        const QString logs = dir.filePath(QStringLiteral("logs"));
        const QByteArray good = settingsText(*plant, Password);
        const QByteArray pdf = dir.filePath(QStringLiteral("r101.pdf")).toUtf8();
        const QByteArray day = PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        int failures = 0;
        auto call = [&](const std::function<void()> &f) {
            const QString failure = failureOf(f);
            if (!failure.isEmpty()) {
                said << failure;
                ++failures;
            }
        };

        OutputCapture capture(dir.filePath(QStringLiteral("output.txt")));
        SessionFixture::prepareEnvironment(WrongRolePassword);
        ModuleLifecycle::startUp();
        Global_Library->setLogBaseFolder(logs);
        call([&] { ModuleLifecycle::dbSyncXE(good.constData()); });  // wrong role password
        qputenv("R101_ROLE_PASSWORD", MalformedRolePassword.toLatin1());
        call([&] { ModuleLifecycle::dbSyncXE(good.constData()); });  // malformed role password
        qputenv("R101_ROLE_PASSWORD", RolePassword.toLatin1());
        call([&] { ModuleLifecycle::dbSyncXE(settingsText(*plant, WrongPassword).constData()); });  // login refused
        call([&] { ModuleLifecycle::setEmpresa(1); });  // the refused settings stay: refused again

        call([&] { ModuleLifecycle::dbSyncXE(good.constData()); });
        call([&] { ModuleLifecycle::setEmpresa(1); });
        call([&] { ModuleLifecycle::exportPdf(double(line), day.constData(), pdf.constData()); });
        {
            ModalCloser closer([](QWidget *w) {
                auto *preview = qobject_cast<TCF_Preview7 *>(w);
                return !preview || preview->Executed;
            });
            call([&] { ModuleLifecycle::openReport(0); });
            if (auto *form = F_RResumoDesclassificacoesRastreabilidade) {
                form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
                form->ppRelatorio().setPrintDialog([&](QPrinter &printer) {
                    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
                    return true;
                });
                form->B_Visualiza->click();
                form->B_Imprime->click();
                form->close();
            }
            call([&] { ModuleLifecycle::openReport(1); });  // modal, closed at once
        }
        for (const QString &message : std::as_const(said))
            Global_Library->SaveLog(message, QString());
        Global_Library->SaveLog(QStringLiteral("FIM R101"), QStringLiteral("R101_"));
        ModuleLifecycle::libExit();
        ModuleLifecycle::unload();
        const QByteArray output = capture.finish();
        AppServices::setExceptionDisplay(nullptr);
        AppServices::setMessageBoxHandler(nullptr);

        // The run went as planned: three refusals (and the call that met the refused
        // settings), then a session whose report was written.
        QCOMPARE(failures, 4);
        QVERIFY2(said.filter(QStringLiteral("Acesso recusado")).size() == 2, qPrintable(said.join('\n')));
        QVERIFY2(said.filter(QStringLiteral("papel")).size() >= 2, qPrintable(said.join('\n')));
        QVERIFY(QFileInfo(QString::fromUtf8(pdf)).size() > 0);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("printed.pdf"))).size() > 0);

        QStringList found;
        for (const QString &message : std::as_const(said))
            found << leaks(QStringLiteral("message"), message.toUtf8());
        found << leaks(QStringLiteral("standard output and error"), output);
        int logFiles = 0;
        for (QDirIterator it(logs, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            found << leaks(f.fileName(), f.readAll());
            ++logFiles;
        }
        QCOMPARE(logFiles, 2);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }

    // The host program with a settings file: what it prints on success and on a refusal.
    void whatTheHostPrints_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("rolePassword");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("report written") << Password << RolePassword << 0;
        QTest::newRow("login refused") << WrongPassword << RolePassword << 1;
        QTest::newRow("role refused") << Password << WrongRolePassword << 1;
    }
    void whatTheHostPrints()
    {
        QFETCH(QString, password);
        QFETCH(QString, rolePassword);
        QFETCH(int, exitCode);
        const QString settings = dir.filePath(QStringLiteral("plant.settings"));
        QFile f(settings);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(settingsText(*plant, password));
        f.close();

        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("R101_ROLE_PASSWORD"), rolePassword);
        env.insert(QStringLiteral("R101_DB_ENGINE"), QStringLiteral("embedded"));
        env.insert(QStringLiteral("R101_LIBRARY"), QStringLiteral(R101_LIBRARY_PATH));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(R101_HOST_PATH),
                   {QStringLiteral("--settings"), settings, QStringLiteral("--pdf"), dir.filePath(QStringLiteral("host.pdf")),
                    QStringLiteral("--line"), QString::number(line), QStringLiteral("--date"),
                    PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy"))});
        QVERIFY(host.waitForFinished(120000));
        const QByteArray out = host.readAllStandardOutput();
        const QByteArray err = host.readAllStandardError();
        QVERIFY2(host.exitCode() == exitCode, err.constData());
        if (exitCode != 0)
            QVERIFY2(err.contains("recusado") || err.contains("papel"), err.constData());
        const QStringList found = leaks(QStringLiteral("stdout"), out) + leaks(QStringLiteral("stderr"), err);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }
};

QTEST_MAIN(TestSecrets)
#include "tst_secrets.moc"
