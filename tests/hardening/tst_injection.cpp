// Outside text that tries to change what a connection string or a statement does: settings
// values carrying ODBC attributes, and hostile search texts and order fields in both lookup
// dialogs. Each stays one value: the connection string parses back to the four values given,
// a search finds exactly the rows a literal comparison finds, and the database is unchanged.

#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/core/Errors.h"
#include "platform/data/OracleDialect.h"
#include "session/ConnectionSettingsText.h"
#include "tests/hardening/HardeningSupport.h"
#include "tests/lookup/LookupTestSupport.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// An ODBC connection string read the way a driver manager reads it: KEY=VALUE pairs separated
// by ";", a value in braces may hold anything, with "}}" standing for "}". Fails on anything
// malformed, so a value that broke out of its braces shows up as extra or broken attributes.
std::optional<QList<QPair<QString, QString>>> parseOdbc(const QString &text)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            return std::nullopt;
        const QString key = text.mid(i, eq - i).trimmed();
        if (key.isEmpty() || key.contains(QLatin1Char(';')) || key.contains(QLatin1Char('{')))
            return std::nullopt;
        i = eq + 1;
        QString value;
        if (i < text.size() && text.at(i) == QLatin1Char('{')) {
            ++i;
            for (;;) {
                if (i >= text.size())
                    return std::nullopt;  // no closing brace
                if (text.at(i) == QLatin1Char('}')) {
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            if (i < text.size() && text.at(i) != QLatin1Char(';'))
                return std::nullopt;  // text after the closing brace
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, (end < 0 ? text.size() : end) - i);
            i = end < 0 ? text.size() : end;
        }
        pairs.append({key.toUpper(), value});
        if (i < text.size())
            ++i;  // the ";"
    }
    return pairs;
}

const QString HostileSql = QStringLiteral("SELECT CODIGO, TEXTO FROM HOSTIL");

// Search texts that try to end the string, comment out the rest, add a statement or a UNION,
// or are simply unusual; none has a LIKE wildcard, so a literal comparison is the reference.
QStringList hostileTexts()
{
    return {
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("O'Brien"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("\" OR 1=1 --"),
        QStringLiteral("') UNION SELECT CODIGO, TEXTO FROM HOSTIL --"),
        QStringLiteral("x; DELETE FROM HOSTIL; --"),
        QStringLiteral("--"),
        QStringLiteral("/* */"),
        QStringLiteral("*/ OR 1=1 /*"),
        QStringLiteral("\\'; --"),
        QStringLiteral("ção ñ 中文 🐄"),
        QStringLiteral("e\u0301\u202E\u200Bz"),
        QStringLiteral("'") + QString(3000, QLatin1Char('q')) + QStringLiteral("\"--"),
    };
}

}  // namespace

class TestInjection : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LookupDatabase> db;
    QStringList rows;  // TEXTO of HOSTIL, CODIGO = index + 1

private slots:
    void initTestCase()
    {
        quietPlatformNotes();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        db = std::make_unique<LookupDatabase>();
        // Every hostile text as a row of its own, and rows that merely contain parts of them.
        rows = hostileTexts();
        rows << QStringLiteral("plain") << QStringLiteral("a--b") << QStringLiteral("say 'hi' /* */ there")
             << QStringLiteral("x; DELETE FROM HOSTIL; -- and more") << QStringLiteral("1=1");
        db->plant.exec(QStringLiteral("CREATE TABLE HOSTIL (CODIGO NUMBER(10) NOT NULL, TEXTO VARCHAR2(4000))"));
        for (int i = 0; i < rows.size(); ++i) {
            QString literal = rows[i];
            literal.replace(QLatin1Char('\''), QLatin1String("''"));
            db->plant.exec(QStringLiteral("INSERT INTO HOSTIL VALUES (%1, '%2')").arg(i + 1).arg(literal));
        }
    }

    // Server name, user and password of the settings text, through the connection parameters,
    // into the ODBC connection string: each parses back as the one value it was.
    void odbcConnectionStringKeepsEachValue_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "PLANTA"
                               << "R101"
                               << "segredo";
        QTest::newRow("attributes in the password") << "PLANTA"
                                                    << "R101"
                                                    << "x;DRIVER={evil};UID=SYS;PWD=y";
        QTest::newRow("brace closes the server") << "srv};UID={SYS};DBQ={other"
                                                 << "R101"
                                                 << "p";
        QTest::newRow("user with equals and semicolon") << "PLANTA"
                                                        << "UID=SYS;"
                                                        << "p";
        QTest::newRow("doubled and lone braces") << "{{srv}}"
                                                 << "}"
                                                 << "{";
        QTest::newRow("brace at both ends") << "}"
                                            << "{R101}"
                                            << "}}}";
        QTest::newRow("empty values") << ""
                                      << ""
                                      << "";
        QTest::newRow("blanks and accents") << " srv "
                                            << " usuário "
                                            << "senha com espaço ;=";
    }
    void odbcConnectionStringKeepsEachValue()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const QByteArray text =
            QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\n").arg(server, user, password).toLocal8Bit();
        const ConnectionSettingsText settings = ConnectionSettingsText::parse(text.constData());
        ParamList params;
        params.setValue(QStringLiteral("Database"), settings.serverName());
        params.setValue(QStringLiteral("User_Name"), settings.userName());
        params.setValue(QStringLiteral("Password"), settings.password());
        const QString connection = OracleDialect::odbcConnectionString(QStringLiteral("Oracle ODBC Driver"), params);
        const auto parsed = parseOdbc(connection);
        QVERIFY2(parsed.has_value(), qPrintable(connection));
        const QList<QPair<QString, QString>> expected = {
            {"DRIVER", "Oracle ODBC Driver"}, {"DBQ", server}, {"UID", user}, {"PWD", password}, {"FBS", "4194304"}};
        QCOMPARE(*parsed, expected);
    }

    // Hostile texts searched with "=" and "Contendo" (identical case) in both dialogs: the rows
    // found are exactly those a literal comparison finds, nothing is shown as an error, and the
    // database file is unchanged.
    void hostileSearchTexts_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::newRow("single selection") << false;
        QTest::newRow("multi-selection") << true;
    }
    void hostileSearchTexts()
    {
        QFETCH(bool, multi);
        const QByteArray before = checksum(db->plant.path());
        ShownMessages shown;
        TF_PesquisaGlobal7 single;
        TF_PesquisaGlobal7Report report;
        LookupDialogBase &d = multi ? static_cast<LookupDialogBase &>(report) : single;
        QStringList mismatches;
        const bool ran = whileOpen(
            d,
            [&] {
                d.fieldList->setCurrentIndex(d.fieldList->findText(QStringLiteral("TEXTO")));
                d.RadioIdentico->setChecked(true);
                for (const QString &op : {QStringLiteral("="), QStringLiteral("Contendo")}) {
                    d.operatorList->setCurrentIndex(d.operatorList->findText(op));
                    for (const QString &text : hostileTexts()) {
                        d.Word_Search->setText(text);
                        search(d);
                        QStringList expected;
                        for (int i = 0; i < rows.size(); ++i) {
                            if (op == QLatin1String("=") ? rows[i] == text : rows[i].contains(text))
                                expected << QString::number(i + 1);
                        }
                        QStringList found = column(d, QStringLiteral("CODIGO"));
                        std::sort(found.begin(), found.end(),
                                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
                        if (found != expected)
                            mismatches << QStringLiteral("%1 %2: found [%3], expected [%4]")
                                              .arg(op, text.left(60), found.join(QLatin1Char(',')),
                                                   expected.join(QLatin1Char(',')));
                    }
                }
            },
            [&] {
                if (multi) {
                    report.parametrosPesquisa.Sql = HostileSql;
                    report.ResultField = 0;
                    report.Open();
                } else {
                    single.Open(HostileSql, 1, 2, 3, pgWordSearch, QString());
                }
            });
        QVERIFY(ran);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join('\n')));
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(checksum(db->plant.path()), before);
        QVERIFY(db->unchanged());
    }

    // An order field is one quoted name whatever it holds: a hostile one is an unknown column,
    // refused by the database, and nothing else runs.
    void hostileOrderFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("union") << ") UNION SELECT 1, 2 FROM HOSTIL --";
        QTest::newRow("second statement") << "TEXTO; DELETE FROM HOSTIL";
        QTest::newRow("quote and comment") << "TEXTO\" --";
        QTest::newRow("two quoted names") << "TEXTO\", \"CODIGO";
        QTest::newRow("comment") << "/* */TEXTO";
        QTest::newRow("position") << "1";
    }
    void hostileOrderFields()
    {
        QFETCH(QString, field);
        const QByteArray before = checksum(db->plant.path());
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        bool refused = false;
        const bool shownAtAll = whileOpen(
            d, [] {},
            [&] {
                try {
                    d.Open(HostileSql, 1, 2, 3, pgWordSearch, field);
                } catch (const DatabaseError &) {
                    refused = true;
                }
            });
        QVERIFY(refused);
        QVERIFY(!shownAtAll);
        QCOMPARE(checksum(db->plant.path()), before);
        QVERIFY(db->unchanged());
    }
};

QTEST_MAIN(TestInjection)
#include "tst_injection.moc"
