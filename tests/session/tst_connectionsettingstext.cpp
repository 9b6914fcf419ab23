#include "platform/core/Errors.h"
#include "session/ConnectionSettingsText.h"

#include <QRandomGenerator>
#include <QtTest>

class TestConnectionSettingsText : public QObject {
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        const QByteArray full = "SERVER NAME=PLANTA\r\nUSER NAME=operador\r\nPASSWORD=s3cr3t\r\nDEFAULT COMPANY=12\r\n";
        QTest::newRow("server name") << full << "SERVER NAME"
                                     << "PLANTA";
        QTest::newRow("user name") << full << "USER NAME"
                                   << "operador";
        QTest::newRow("password") << full << "PASSWORD"
                                  << "s3cr3t";
        QTest::newRow("default company") << full << "DEFAULT COMPANY"
                                         << "12";
        QTest::newRow("look-up ignores case") << full << "Default Company"
                                              << "12";

        QTest::newRow("name written in lower case") << QByteArray("server name=PLANTA") << "SERVER NAME"
                                                    << "PLANTA";
        QTest::newRow("blank before = belongs to the name") << QByteArray("SERVER NAME =PLANTA") << "SERVER NAME"
                                                            << "";
        QTest::newRow("that name is found with its blank") << QByteArray("SERVER NAME =PLANTA") << "SERVER NAME "
                                                           << "PLANTA";
        QTest::newRow("blanks of the value kept") << QByteArray("USER NAME= op \n") << "USER NAME"
                                                  << " op ";
        QTest::newRow("value holds =") << QByteArray("PASSWORD=a=b=\n") << "PASSWORD"
                                       << "a=b=";
        QTest::newRow("first of two lines counts") << QByteArray("PASSWORD=first\nPASSWORD=second\n") << "PASSWORD"
                                                   << "first";
        QTest::newRow("first counts in any case") << QByteArray("password=first\nPASSWORD=second\n") << "PASSWORD"
                                                  << "first";
        QTest::newRow("an empty first value counts") << QByteArray("PASSWORD=\nPASSWORD=second\n") << "PASSWORD"
                                                     << "";
        QTest::newRow("line without = ignored") << QByteArray("SERVER NAME\nSERVER NAME=B\n") << "SERVER NAME"
                                                << "B";
        QTest::newRow("absent name") << QByteArray("SERVER NAME=A\n") << "DEFAULT COMPANY"
                                     << "";
        QTest::newRow("empty text") << QByteArray("") << "SERVER NAME"
                                    << "";
        QTest::newRow("other names readable") << QByteArray("X=1\n") << "x"
                                              << "1";

        // Line ends: CR LF, LF and CR alike, also mixed; CR CR LF is an empty line in between.
        const QByteArray endings[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
        for (const QByteArray &end : endings) {
            const QByteArray text = "SERVER NAME=A" + end + "USER NAME=B" + end + "PASSWORD=C";
            const QByteArray label = "ending " + end.toPercentEncoding();
            QTest::newRow((label + " first").constData()) << text << "SERVER NAME"
                                                          << "A";
            QTest::newRow((label + " middle").constData()) << text << "USER NAME"
                                                           << "B";
            QTest::newRow((label + " last without end").constData()) << text << "PASSWORD"
                                                                     << "C";
        }
        QTest::newRow("mixed endings") << QByteArray("A=1\rB=2\r\nC=3\nD=4") << "C"
                                       << "3";

        // 8-bit text is in the locale's encoding (the tests run in a UTF-8 locale): letters with
        // accents, and case-insensitive for them too.
        QTest::newRow("accented server path") << QByteArray("SERVER NAME=/dados/jo\xc3\xa3o/plant.db\n") << "SERVER NAME"
                                              << QString::fromUtf8("/dados/joão/plant.db");
        QTest::newRow("accented password") << QByteArray("PASSWORD=ma\xc3\xa7\xc3\xa3-\xe2\x82\xac\n") << "PASSWORD"
                                           << QString::fromUtf8("maçã-€");
        QTest::newRow("accented name ignores case") << QByteArray("A\xc3\x87\xc3\x83O=1\n") << QString::fromUtf8("ação") << "1";
        QTest::newRow("text stops at NUL") << QByteArray("SERVER NAME=A\0PASSWORD=B", 25) << "PASSWORD"
                                           << "";
    }
    void values()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const ConnectionSettingsText s = ConnectionSettingsText::parse(text.constData());
        QCOMPARE(s.value(name), expected);
    }

    void namedAccessors()
    {
        const ConnectionSettingsText s =
            ConnectionSettingsText::parse("Server Name=DB\nuser name=U\nPassword=P\ndefault company=3,5\nSERVER NAME=other\n");
        QCOMPARE(s.serverName(), QStringLiteral("DB"));
        QCOMPARE(s.userName(), QStringLiteral("U"));
        QCOMPARE(s.password(), QStringLiteral("P"));
        QCOMPARE(s.defaultCompany(), QStringLiteral("3,5"));
        const ConnectionSettingsText none = ConnectionSettingsText::parse("SERVER NAME=DB");
        QVERIFY(none.defaultCompany().isEmpty());
        QVERIFY(none.password().isEmpty());
    }

    void nullPointerRefused()
    {
        try {
            ConnectionSettingsText::parse(nullptr);
            QFAIL("a null settings text was accepted");
        } catch (const ModuleError &e) {
            QVERIFY(e.message().contains(QStringLiteral("configurações de conexão")));
        }
    }

    // Large and arbitrary input: every byte value but NUL, long lines, a megabyte in all.
    void largeAndArbitraryText()
    {
        QRandomGenerator rng(20250314);
        QByteArray text;
        text.reserve(1 << 20);
        text += "PASSWORD=first\r\n";
        while (text.size() < (1 << 20))
            text += char(1 + rng.bounded(255));
        text += "\nSERVER NAME=tail\n";
        const ConnectionSettingsText s = ConnectionSettingsText::parse(text.constData());
        QCOMPARE(s.password(), QStringLiteral("first"));
        QCOMPARE(s.serverName(), QStringLiteral("tail"));

        // One megabyte on a single line: the value is everything after the first "=".
        const QByteArray longValue(1 << 20, 'x');
        const ConnectionSettingsText one = ConnectionSettingsText::parse(("USER NAME=" + longValue).constData());
        QCOMPARE(one.userName().size(), longValue.size());

        // A megabyte of line ends and of "=" signs.
        QVERIFY(ConnectionSettingsText::parse(QByteArray(1 << 20, '\r').constData()).serverName().isEmpty());
        QCOMPARE(ConnectionSettingsText::parse(QByteArray(1 << 20, '=').constData()).value(QString()),
                 QString((1 << 20) - 1, QLatin1Char('=')));
    }
};

QTEST_GUILESS_MAIN(TestConnectionSettingsText)
#include "tst_connectionsettingstext.moc"
