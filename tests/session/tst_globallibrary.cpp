// The shared data module on a fixture database: the session set-up on every opening, its
// failures, the company, the server look-ups and the log writer.

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DriverSelection.h"
#include "platform/data/Query.h"
#include "platform/core/FormatSettings.h"
#include "session/ServerLookups.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

double currentCompany(Connection *c)
{
    Query q(c);
    q.setSql({"SELECT ZELAN.PKG_ZELAN.GET_EMPRESA E FROM DUAL"});
    q.open();
    return q.value("E").toDouble();
}

QByteArray imageBytes(const char *format)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray withPictureHeader(const QByteArray &bmp)
{
    QByteArray header(8, '\0');
    header[0] = 1;
    header[3] = 1;  // type 0x0100, little-endian
    const quint32 length = quint32(bmp.size());
    for (int i = 0; i < 4; ++i)
        header[4 + i] = char((length >> (8 * i)) & 0xff);
    return header + bmp;
}

}  // namespace

class TestGlobalLibrary : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;

private slots:
    void initTestCase()
    {
        plant = std::make_unique<PlantFixture>(QList<qint64>{1, 2, 3, 4, 5, 12, 17});
        plant->addCompany({.codigo = 1, .logotipo = withPictureHeader(imageBytes("BMP"))});
        plant->addCompany({.codigo = 2, .logotipo = imageBytes("BMP")});
        plant->addCompany({.codigo = 3, .logotipo = imageBytes("PNG")});
        plant->addCompany({.codigo = 4});
        plant->close();
    }

    void init() { SessionFixture::prepareEnvironment(); }

    void defaultCompany_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("company");
        QTest::newRow("twelve") << "12" << 12.0;
        QTest::newRow("letters") << "doze" << 0.0;
        QTest::newRow("absent") << "" << 0.0;
        QTest::newRow("locale decimal separator") << "1,5" << 1.5;
        QTest::newRow("full stop is not the separator") << "1.5" << 0.0;
    }
    void defaultCompany()
    {
        QFETCH(QString, setting);
        QFETCH(double, company);
        SessionFixture session(*plant, setting);
        QCOMPARE(currentCompany(session.connection()), company);
    }

    void companyChangeLastsForTheSessionOnly()
    {
        SessionFixture session(*plant, "12");
        session.library()->SetEmpresa(17);
        QCOMPARE(currentCompany(session.connection()), 17.0);
        // A new session starts with the settings' company again.
        session.connection()->close();
        QCOMPARE(currentCompany(session.connection()), 12.0);  // implicit opening runs the set-up
    }

    void setEmpresaOpensAClosedConnection()
    {
        SessionFixture session(*plant, "1", false);
        QVERIFY(!session.connection()->connected());
        session.library()->SetEmpresa(5);
        QVERIFY(session.connection()->connected());
        QCOMPARE(currentCompany(session.connection()), 5.0);
    }

    void wrongRolePasswordFailsTheOpening()
    {
        SessionFixture::prepareEnvironment("WRONGROLEPASSWORD");
        SessionFixture session(*plant, "1", false);
        try {
            session.connection()->open();
            QFAIL("a wrong role password was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(e.message().contains("ZELAN_USER"));
            QVERIFY(!e.message().contains("WRONGROLEPASSWORD"));
        }
        QVERIFY(!session.connection()->connected());
    }

    // The password goes into SET ROLE as a quoted identifier: what Oracle's quoting cannot hold
    // is refused before anything is sent.
    void rolePasswordSettingIsChecked_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("missing") << "";
        QTest::newRow("a quotation mark, to end the quoting") << "X\" ; DROP TABLE EMPRESA --";
        QTest::newRow("too long") << QString(31, 'A');
        QTest::newRow("too many bytes") << QString(16, QChar(0xE9));  // 16 letters, 32 bytes
    }
    void rolePasswordSettingIsChecked()
    {
        QFETCH(QString, password);
        SessionFixture::prepareEnvironment(password);
        SessionFixture session(*plant, "1", false);
        // Nothing may reach the server, the log-in included: no driver is even loaded.
        int driversLoaded = 0;
        session.connection()->setDialectFactory([&] {
            ++driversLoaded;
            return DriverSelection::createConfigured();
        });
        try {
            session.connection()->open();
            QFAIL("the role password setting was accepted");
        } catch (const ModuleError &e) {
            QVERIFY(e.message().contains("papel (role)"));
            if (!password.isEmpty())
                QVERIFY(!e.message().contains(password));
        }
        QCOMPARE(driversLoaded, 0);
        QVERIFY(!session.connection()->connected());
        QCOMPARE(session.connection()->openingCount(), quint64(0));
    }

    // Passwords Oracle refuses unquoted (ORA-00988): a digit first, a reserved word, lower case
    // and a blank. Sent quoted, the role is enabled.
    void rolePasswordIsSentQuoted_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("digit first") << "2026ZELANROLE";
        QTest::newRow("reserved word") << "SELECT";
        QTest::newRow("lower case, blanks and signs") << "senha do papel: 1;2";
        QTest::newRow("30 bytes") << QString(30, 'Z');
    }
    void rolePasswordIsSentQuoted()
    {
        QFETCH(QString, password);
        QCOMPARE(TGlobal_Library::setRoleStatement(password),
                 QStringLiteral("SET ROLE ZELAN_USER IDENTIFIED BY \"%1\"").arg(password));
        PlantFixture quoted;
        quoted.addCompany();
        quoted.setRolePassword(password);
        quoted.close();
        SessionFixture::prepareEnvironment(password);
        SessionFixture session(quoted, "1", false);
        session.connection()->open();
        QVERIFY(session.connection()->connected());
        QCOMPARE(currentCompany(session.connection()), 1.0);
        SessionFixture::prepareEnvironment();
    }

    void serverClock()
    {
        SessionFixture session(*plant, "1", false);
        const double server = DataHoraServidor();
        QVERIFY(session.connection()->connected());
        const double local = toDayNumber(QDateTime::currentDateTime());
        QVERIFY(qAbs(server - local) < 5.0 / 86400);
        QCOMPARE(server * 86400, std::round(server * 86400));  // whole seconds
    }

    void logo_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("hasLogo");
        QTest::newRow("bmp behind the picture header") << "1" << true;
        QTest::newRow("plain bmp") << "2" << true;
        QTest::newRow("png is not read") << "3" << false;
        QTest::newRow("null picture") << "4" << false;
        QTest::newRow("no company row") << "5" << false;
    }
    void logo()
    {
        QFETCH(QString, company);
        QFETCH(bool, hasLogo);
        QImage image;
        {
            SessionFixture session(*plant, company, false);
            image = LogotipoEmpresa();
        }
        QCOMPARE(!image.isNull(), hasLogo);
        if (hasLogo)
            QCOMPARE(image.size(), QSize(8, 4));
        // The same company's logo asked for by its code, from a session on another company.
        SessionFixture other(*plant, company == "1" ? "2" : "1", false);
        const QImage byCode = LogotipoEmpresa(company.toDouble());
        QCOMPARE(!byCode.isNull(), hasLogo);
        if (hasLogo)
            QCOMPARE(byCode, image);
    }

    // No logo and no failure for the caller; the reason goes to the log, without the secret.
    void logoFailuresAreSwallowed()
    {
        SessionFixture::prepareEnvironment("WRONGROLEPASSWORD");
        SessionFixture session(*plant, "1", false);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^o logotipo da empresa não pôde ser lido: (?!.*WRONGROLEPASSWORD).+"));
        QVERIFY(LogotipoEmpresa().isNull());
    }

    void saveLogWritesBesideTheGivenFolder()
    {
        QTemporaryDir dir;
        SessionFixture session(*plant, "1", false);
        session.library()->setLogBaseFolder(dir.path());
        session.library()->SaveLog("PROCESSO INICIO", "");
        session.library()->SaveLog("linha", "");
        const QString file = dir.filePath("LogPDV/Notificacoes_" + QDate::currentDate().toString("yyMMdd") + ".txt");
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines[0], QByteArray("PROCESSO INICIO\r"));
        QVERIFY(lines[1].endsWith(" - linha\r"));
        QVERIFY_THROWS_EXCEPTION(ModuleError, session.library()->SaveLog("x", "../fora"));
    }

    void threadConnectionCopiesTheMainParameters()
    {
        SessionFixture session(*plant, "1", false);
        Connection other;
        session.library()->SQLconectionThreadsBeforeConnect(other);
        QCOMPARE(other.param("Database"), plant->path());
        QCOMPARE(other.param("EnableBCD"), QString("False"));
        QVERIFY(!session.library()->SQLconectionThreads->connected());
    }
};

QTEST_GUILESS_MAIN(TestGlobalLibrary)
#include "tst_globallibrary.moc"
