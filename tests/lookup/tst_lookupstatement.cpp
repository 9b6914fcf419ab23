// The statement rules of the lookup dialogs without a window: the predicate of each operator,
// the case options, quoting, and how the WHERE and ORDER BY lines replace earlier ones.

#include "lookup/LookupStatement.h"
#include "platform/core/Errors.h"

#include <QtTest>

using namespace LookupStatement;

class TestLookupStatement : public QObject {
    Q_OBJECT
private slots:
    void predicateOfEachOperator_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        const QString p = QStringLiteral("CAST(:VALOR_PESQUISA AS VARCHAR2(4000))");
        QTest::newRow("Contendo") << "Contendo"
                                  << "abc"
                                  << "LIKE " + p << "%abc%";
        QTest::newRow("Iniciado") << "Iniciado"
                                  << "abc"
                                  << "LIKE " + p << "abc%";
        QTest::newRow("Finalizado") << "Finalizado"
                                    << "abc"
                                    << "LIKE " + p << "%abc";
        QTest::newRow("=") << "="
                           << "abc"
                           << "= " + p << "abc";
        QTest::newRow("<") << "<"
                           << "abc"
                           << "< " + p << "abc";
        QTest::newRow("<=") << "<="
                            << "abc"
                            << "<= " + p << "abc";
        QTest::newRow(">") << ">"
                           << "abc"
                           << "> " + p << "abc";
        QTest::newRow(">=") << ">="
                            << "abc"
                            << ">= " + p << "abc";
        QTest::newRow("<>") << "<>"
                            << "abc"
                            << "<> " + p << "abc";
        QTest::newRow("blanks and controls trimmed") << "="
                                                     << " \t\r\n abc d \x01"
                                                     << "= " + p << "abc d";
        QTest::newRow("inner blanks kept, nbsp kept")
            << "Iniciado" << QString::fromUtf8("a  b\u00a0") << "LIKE " + p << QString::fromUtf8("a  b\u00a0%");
        QTest::newRow("wildcards typed keep their meaning") << "Contendo"
                                                            << "5_%"
                                                            << "LIKE " + p << "%5_%%";
        QTest::newRow("empty with LIKE matches any text") << "Contendo"
                                                          << ""
                                                          << "LIKE " + p << "%%";
        QTest::newRow("quote stays in the value") << "="
                                                  << "d'Ávila"
                                                  << "= " + p << "d'Ávila";
    }
    void predicateOfEachOperator()
    {
        QFETCH(QString, operador);
        QFETCH(QString, valor);
        QFETCH(QString, sql);
        QFETCH(QString, value);
        const Predicate p = predicate(operador, valor);
        QCOMPARE(p.sql, sql);
        QCOMPARE(p.value, value);
    }

    void operatorsOutsideTheListAreRefused_data()
    {
        QTest::addColumn<QString>("operador");
        QTest::newRow("empty (no selection)") << "";
        QTest::newRow("other case") << "contendo";
        QTest::newRow("statement text") << "= 1 OR 1 =";
        QTest::newRow("LIKE") << "LIKE";
    }
    void operatorsOutsideTheListAreRefused()
    {
        QFETCH(QString, operador);
        QVERIFY_THROWS_EXCEPTION(ModuleError, predicate(operador, QStringLiteral("x")));
    }

    void caseOptions_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whereLine");
        QTest::addColumn<QString>("value");
        QTest::newRow("upper raises a-z only")
            << int(CaseOption::Maiuscula) << QString::fromUtf8("joão ç")
            << "WHERE Upper(\"NOME\") LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))" << QString::fromUtf8("%JOãO ç%");
        QTest::newRow("lower lowers A-Z only")
            << int(CaseOption::Minuscula) << QString::fromUtf8("ÂNGELA Ç")
            << "WHERE Lower(\"NOME\") LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))" << QString::fromUtf8("%Ângela Ç%");
        QTest::newRow("identical leaves both")
            << int(CaseOption::Identico) << QString::fromUtf8("JoÃo")
            << "WHERE \"NOME\" LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))" << QString::fromUtf8("%JoÃo%");
    }
    void caseOptions()
    {
        QFETCH(int, option);
        QFETCH(QString, text);
        QFETCH(QString, whereLine);
        QFETCH(QString, value);
        const Condition c = searchCondition(QStringLiteral("NOME"), CaseOption(option), QStringLiteral("Contendo"), text);
        QCOMPARE(c.whereLine, whereLine);
        QCOMPARE(c.value, value);
    }

    // Comparisons on number and date fields: the column bare whatever the case option, the value
    // typed; a date by days, parenthesised so a condition added after it stays a conjunction.
    void typedComparisons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whereLine");
        QTest::addColumn<QVariant>("value");
        const int number = int(ValueKind::Number), date = int(ValueKind::Date);
        const QString day = "CAST(:VALOR_PESQUISA AS DATE)";
        QTest::newRow("number") << number << "<="
                                << " 1.234,5 "
                                << "WHERE \"F\" <= :VALOR_PESQUISA" << QVariant(1234.5);
        QTest::newRow("empty number is null") << number << "="
                                              << ""
                                              << "WHERE \"F\" = :VALOR_PESQUISA" << QVariant(QMetaType::fromType<double>());
        QTest::newRow("date =") << date << "="
                                << "15/12/2026"
                                << "WHERE (\"F\" >= " + day + " AND \"F\" < " + day + " + 1)" << QVariant(QDate(2026, 12, 15));
        QTest::newRow("date <>") << date << "<>"
                                 << "1/2/26"
                                 << "WHERE (\"F\" < " + day + " OR \"F\" >= " + day + " + 1)" << QVariant(QDate(2026, 2, 1));
        QTest::newRow("date <") << date << "<"
                                << "15/12/2026"
                                << "WHERE \"F\" < " + day << QVariant(QDate(2026, 12, 15));
        QTest::newRow("date <=") << date << "<="
                                 << "15/12/2026"
                                 << "WHERE \"F\" < " + day + " + 1" << QVariant(QDate(2026, 12, 15));
        QTest::newRow("date >") << date << ">"
                                << "15/12/2026"
                                << "WHERE \"F\" >= " + day + " + 1" << QVariant(QDate(2026, 12, 15));
        QTest::newRow("date >=") << date << ">="
                                 << "15/12/2026"
                                 << "WHERE \"F\" >= " + day << QVariant(QDate(2026, 12, 15));
    }
    void typedComparisons()
    {
        QFETCH(int, kind);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QString, whereLine);
        QFETCH(QVariant, value);
        const Condition c = searchCondition(QStringLiteral("F"), CaseOption::Maiuscula, op, text, ValueKind(kind));
        QVERIFY(c.typed);
        QCOMPARE(c.whereLine, whereLine);
        QCOMPARE(c.typedValue, value);
        QVERIFY(typedValueProblem(ValueKind(kind), op, text, QStringLiteral("F")).isEmpty());
        // LIKE stays a text comparison on every field.
        QVERIFY(!searchCondition(QStringLiteral("F"), CaseOption::Maiuscula, QStringLiteral("Contendo"), text, ValueKind(kind))
                     .typed);
    }

    void valuesNotOfTheFieldsKindAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");  // a part of the sentence
        QTest::newRow("letters") << int(ValueKind::Number) << "doze"
                                 << "o campo CAMPO";
        QTest::newRow("a decimal point") << int(ValueKind::Number) << "12.5"
                                         << "o campo CAMPO";
        QTest::newRow("misplaced thousands") << int(ValueKind::Number) << "12.34"
                                             << "o campo CAMPO";
        QTest::newRow("infinity") << int(ValueKind::Number) << "1e999"
                                  << "o campo CAMPO";
        QTest::newRow("no such day") << int(ValueKind::Date) << "30/02/2026"
                                     << "não existe: o mês 02/2026 tem 28 dias";
        QTest::newRow("another order") << int(ValueKind::Date) << "2026-12-15"
                                       << "o campo CAMPO";
        QTest::newRow("a time") << int(ValueKind::Date) << "15/12/2026 08:00"
                                << "o campo CAMPO";
        QTest::newRow("a negative year") << int(ValueKind::Date) << "15/11/-2026"
                                         << "fora das datas aceitas";
        QTest::newRow("the year 9999") << int(ValueKind::Date) << "31/12/9999"
                                       << "o ano deve estar entre 1900 e 2999";
        QTest::newRow("the year 1899") << int(ValueKind::Date) << "31/12/1899"
                                       << "fora das datas aceitas";
    }
    void valuesNotOfTheFieldsKindAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const QString problem = typedValueProblem(ValueKind(kind), QStringLiteral("="), text, QStringLiteral("CAMPO"));
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        QVERIFY_THROWS_EXCEPTION(
            ModuleError,
            searchCondition(QStringLiteral("CAMPO"), CaseOption::Identico, QStringLiteral("="), text, ValueKind(kind)));
        QVERIFY(typedValueProblem(ValueKind::Text, QStringLiteral("="), text, QStringLiteral("CAMPO")).isEmpty());
        QVERIFY(typedValueProblem(ValueKind(kind), QStringLiteral("Contendo"), text, QStringLiteral("CAMPO")).isEmpty());
    }

    // The names Oracle gives a result, read from the select list before anything is sent.
    void selectListNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("columns, aliases, a quoted alias")
            << "select p.codigo, nome n, grupo as \"Grupo\", count(*) total from produto p group by p.codigo, nome, grupo"
            << QStringList{"CODIGO", "N", "Grupo", "TOTAL"};
        QTest::newRow("expressions without aliases")
            << "SELECT DISTINCT a || b, CASE WHEN x = 1 THEN 'y' END FROM t" << QStringList{"A||B", "CASEWHENX=1THEN'y'END"};
        QTest::newRow("sub-query and function commas stay inside")
            << "SELECT NVL(a, 0) v, (SELECT MAX(z) FROM u) m FROM t" << QStringList{"V", "M"};
        QTest::newRow("a star gives nothing") << "SELECT t.*, a FROM t" << QStringList{"A"};
        QTest::newRow("not a select") << "WITH x AS (SELECT 1 a FROM dual) SELECT a FROM x" << QStringList{};
    }
    void selectListNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(LookupStatement::selectListNames(sql), names);
    }

    void columnNamesProblems_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("problem");
        QTest::newRow("fine") << QStringList{"CODIGO", "Codigo", QString(30, 'X')} << "";
        QTest::newRow("twice") << QStringList{"CODIGO", "NOME", "CODIGO"} << "A coluna CODIGO aparece duas vezes";
        QTest::newRow("31 characters") << QStringList{QString(31, 'X')} << "tem 31 caracteres";
        QTest::newRow("a quotation mark") << QStringList{"A\"B"} << "contém aspas";
    }
    void columnNamesProblems()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, problem);
        const QString found = LookupStatement::columnNamesProblem(names);
        if (problem.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }

    void namesAreQuotedWithQuotesDoubled()
    {
        QCOMPARE(quotedName(QStringLiteral("NOME")), QStringLiteral("\"NOME\""));
        QCOMPARE(quotedName(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
        QCOMPARE(quotedName(QStringLiteral("X\"; DROP TABLE T; --")), QStringLiteral("\"X\"\"; DROP TABLE T; --\""));
        const Condition c =
            searchCondition(QStringLiteral("A\"B"), CaseOption::Identico, QStringLiteral("="), QStringLiteral("v"));
        QCOMPARE(c.whereLine, QStringLiteral("WHERE \"A\"\"B\" = CAST(:VALOR_PESQUISA AS VARCHAR2(4000))"));
    }

    // A search replaces an earlier WHERE line and keeps the order; an order replaces an earlier
    // order and keeps the WHERE line; marker text inside the caller's statement or a name is not
    // a marker.
    void clauseLines()
    {
        const QString sql = QStringLiteral("SELECT X FROM T /* Clausula WHERE */ WHERE 1 = 1");
        QStringList lines = wrapped(QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"));
        const QStringList base = {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), WhereMarker, OrderByMarker};
        QCOMPARE(lines, base);

        lines = withWhereLine(lines, QStringLiteral("WHERE a"));
        QCOMPARE(lines, QStringList(base.mid(0, 4)) << QStringLiteral("WHERE a") << OrderByMarker);
        lines = withOrderBy(lines, QStringLiteral("X /* Clausula ORDER BY */"));
        lines = withWhereLine(lines, QStringLiteral("WHERE b"));
        lines = withOrderBy(lines, QStringLiteral("Y"));
        lines = withWhereLine(lines, QStringLiteral("WHERE c"));
        QCOMPARE(lines,
                 QStringList(base.mid(0, 4)) << QStringLiteral("WHERE c") << OrderByMarker << QStringLiteral("ORDER BY \"Y\""));

        // The caller's statement may itself be exactly a marker line; ours come last.
        QStringList odd = wrapped(QStringLiteral("SELECT * FROM ("), WhereMarker, QStringLiteral(")"));
        odd = withWhereLine(odd, QStringLiteral("WHERE d"));
        QCOMPARE(odd.at(1), WhereMarker);
        QCOMPARE(odd.mid(3), QStringList({WhereMarker, QStringLiteral("WHERE d"), OrderByMarker}));

        QVERIFY_THROWS_EXCEPTION(ModuleError,
                                 withWhereLine(QStringList{QStringLiteral("SELECT 1 FROM DUAL")}, QStringLiteral("WHERE e")));
    }

    void fieldListSelection_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("defaultField");  // 1-based, ROWID counted
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("selected");
        const QStringList withRowId = {"ROWID", "CODIGO", "NOME"};
        QTest::newRow("after ROWID moves up") << withRowId << 3 << QStringList{"CODIGO", "NOME"} << 1;
        QTest::newRow("ROWID itself: none") << withRowId << 1 << QStringList{"CODIGO", "NOME"} << -1;
        QTest::newRow("outside: none") << withRowId << 4 << QStringList{"CODIGO", "NOME"} << -1;
        QTest::newRow("zero: none") << withRowId << 0 << QStringList{"CODIGO", "NOME"} << -1;
        QTest::newRow("before ROWID stays") << QStringList{"CODIGO", "RowId", "NOME"} << 1 << QStringList{"CODIGO", "NOME"} << 0;
        QTest::newRow("last ROWID removed") << QStringList{"ROWID", "NOME", "rowid"} << 2 << QStringList{"ROWID", "NOME"} << 1;
        QTest::newRow("no ROWID") << QStringList{"CODIGO", "NOME"} << 2 << QStringList{"CODIGO", "NOME"} << 1;
    }
    void fieldListSelection()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, defaultField);
        QFETCH(QStringList, offered);
        QFETCH(int, selected);
        const int size = int(fields.size());
        const int removed = removeLastNamed(fields, QStringLiteral("ROWID"));
        QCOMPARE(fields, offered);
        QCOMPARE(selectionAfterRemoval(defaultField - 1, removed, size), selected);
    }
};

QTEST_GUILESS_MAIN(TestLookupStatement)
#include "tst_lookupstatement.moc"
