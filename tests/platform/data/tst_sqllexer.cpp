// The one SQL lexer of the module and the positional statement built from it: where literals,
// quoted names, comments and placeholders begin and end, and what a driver is handed.

#include "platform/data/Placeholders.h"
#include "platform/data/SqlLexer.h"

#include <QtTest>

namespace {

// "kind:text" of every token but blanks, for compact expectations.
QStringList significant(const QString &sql)
{
    static const char *const names[] = {"space", "comment", "word", "name", "string", "number", "param", "symbol"};
    QStringList out;
    for (const SqlLexer::Token &t : SqlLexer::tokenize(sql).tokens) {
        if (t.kind != SqlLexer::Kind::Space)
            out << QStringLiteral("%1:%2").arg(QLatin1String(names[int(t.kind)]), t.text);
    }
    return out;
}

}  // namespace

class TestSqlLexer : public QObject {
    Q_OBJECT
private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("placeholder after a word character") << "A:B" << QStringList{"word:A", "param::B"};
        QTest::newRow("numbered placeholder and assignment") << "x := :1" << QStringList{"word:x", "symbol::=", "param::1"};
        QTest::newRow("colon and apostrophe in a comment")
            << "/* it's :X */ :Y -- don't :Z\n:W"
            << QStringList{"comment:/* it's :X */", "param::Y", "comment:-- don't :Z", "param::W"};
        QTest::newRow("placeholders in literals and names")
            << "':A' \":B\" 'it''s' :C" << QStringList{"string:':A'", "name:\":B\"", "string:'it''s'", "param::C"};
        QTest::newRow("alternative quoting") << "q'[it's :A]' nQ'{x}' Q'!a!' :B"
                                             << QStringList{"string:q'[it's :A]'", "string:nQ'{x}'", "string:Q'!a!'", "param::B"};
        QTest::newRow("national literal and a word ending in q")
            << "N'x' abcq'y'" << QStringList{"word:N", "string:'x'", "word:abcq", "string:'y'"};
        QTest::newRow("numbers and symbols")
            << "1.5e-3 <> .5||a" << QStringList{"number:1.5e-3", "symbol:<>", "number:.5", "symbol:||", "word:a"};
    }
    void tokens()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        const SqlLexer::Result r = SqlLexer::tokenize(sql);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(significant(sql), expected);
        QCOMPARE(SqlLexer::join(r.tokens), sql);  // nothing lost or added
    }

    void unclosedTextStopsWithItsLine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("line");
        QTest::newRow("literal") << "SELECT 1\n  FROM DUAL\n WHERE X = 'abc"
                                 << "apóstrofos" << 3;
        QTest::newRow("quoted name") << "SELECT \"A FROM T"
                                     << "aspas" << 1;
        QTest::newRow("comment") << "SELECT 1\n/* note"
                                 << "comentário" << 2;
        QTest::newRow("alternative quoting") << "SELECT q'[abc]"
                                             << "apóstrofos" << 1;
    }
    void unclosedTextStopsWithItsLine()
    {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        QFETCH(int, line);
        const SqlLexer::Result r = SqlLexer::tokenize(sql);
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        QCOMPARE(r.errorLine, line);
        QVERIFY(!positionalStatement(sql).error.isEmpty());
    }

    void placeholderNamesIgnoreCaseAndComments()
    {
        QCOMPARE(placeholderNames("SELECT :Data, :DATA, :data /* :OUTRO 'x */ FROM T WHERE Y = ':NAO' AND Z = :Z"),
                 QStringList({"Data", "Z"}));
        // An unclosed literal keeps what stands before it.
        QCOMPARE(placeholderNames("SELECT :A, 'x :B"), QStringList({"A"}));
    }

    // A driver gets "?" for every occurrence and comments it cannot misread; the names at the
    // positions come in order, as written.
    void positionalStatementForDrivers()
    {
        const PositionalStatement p =
            positionalStatement("SELECT /* it's :X */ :A, :b -- [don't] ? :Y\n, q'[it's]', ':C' FROM T WHERE X = :a");
        QVERIFY(p.error.isEmpty());
        QCOMPARE(p.occurrences, QStringList({"A", "b", "a"}));
        QCOMPARE(p.text, QString("SELECT /* it s  X */ ?, ? --  don t]    Y\n, 'it''s', ':C' FROM T WHERE X = ?"));
        // Hints keep their place and text.
        QCOMPARE(positionalStatement("SELECT /*+ INDEX(T IX) */ 1 FROM T").text, QString("SELECT /*+ INDEX(T IX) */ 1 FROM T"));
        QCOMPARE(positionalStatement("SELECT nq'<a'b>' FROM T").text, QString("SELECT N'a''b' FROM T"));
        // Beside another literal, a blank keeps the two literals two.
        QCOMPARE(positionalStatement("SELECT ''q'[x]''' FROM T").text, QString("SELECT '' 'x' '' FROM T"));
    }
};

QTEST_MAIN(TestSqlLexer)
#include "tst_sqllexer.moc"
