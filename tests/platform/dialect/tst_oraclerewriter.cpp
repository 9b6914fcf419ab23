#include "platform/core/Errors.h"
#include "platform/plantdb/OracleRewriter.h"

#include <QtTest>

class TestOracleRewriter : public QObject {
    Q_OBJECT
private slots:
    void rewrites_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("embedded");
        QTest::newRow("sysdate with a quoted alias") << R"(SELECT SYSDATE "Data" FROM DUAL)"
                                                     << R"(SELECT SYSDATE() "Data" FROM DUAL)";
        QTest::newRow("block with a named parameter") << "BEGIN ZELAN.PKG_ZELAN.SET_EMPRESA(:empresa); END;"
                                                      << "SELECT ZELAN_PKG_ZELAN_SET_EMPRESA(:empresa)";
        QTest::newRow("block without parentheses") << "BEGIN ZELAN.SET_NLS_PARAMETERS; END;"
                                                   << "SELECT ZELAN_SET_NLS_PARAMETERS()";
        QTest::newRow("block with two calls") << "begin zelan.set_nls_parameters;\n zelan.pkg_zelan.set_empresa(1); end;"
                                              << "SELECT ZELAN_SET_NLS_PARAMETERS(), ZELAN_PKG_ZELAN_SET_EMPRESA(1)";
        QTest::newRow("routine as a value, any case") << " WHERE CODIGO_EMPRESA = ZELAN.PKG_ZELAN.Get_Empresa"
                                                      << " WHERE CODIGO_EMPRESA = ZELAN_PKG_ZELAN_GET_EMPRESA()";
        QTest::newRow("routine with parentheses") << "select zelan.pkg_zelan.get_empresa() from dual"
                                                  << "SELECT ZELAN_PKG_ZELAN_GET_EMPRESA() FROM DUAL";
        QTest::newRow("package function with arguments")
            << "select zelan_pec.pkg_historico_anomalia_dia.retorna_proxima_procedencia(0, 0, :ID) x from dual"
            << "SELECT ZELAN_PEC_RETORNA_PROXIMA_PROCEDENCIA(0, 0, :ID) X FROM DUAL";
        QTest::newRow("names upper-cased, literals kept") << "select descricao from t where a = 'it''s :no'"
                                                          << "SELECT DESCRICAO FROM T WHERE A = 'it''s :no'";
        QTest::newRow("quoted names kept") << R"(select "Mixed" from t)"
                                           << R"(SELECT "Mixed" FROM T)";
        QTest::newRow("comments kept") << "select /*PRG#8428*/ * from t -- done"
                                       << "SELECT /*PRG#8428*/ * FROM T";
        QTest::newRow("user pseudo-column") << "select trim(user) usuario from dual"
                                            << "SELECT TRIM(ORA_USER()) USUARIO FROM DUAL";
        QTest::newRow("a column named user stays") << "select t.user from t"
                                                   << "SELECT T.USER FROM T";
        QTest::newRow("rownum closing a sub-query")
            << "select * from (select * from (select a from t) where rownum <= 22) order by a"
            << "SELECT * FROM (SELECT * FROM (SELECT A FROM T) LIMIT 22) ORDER BY A NULLS LAST";
        QTest::newRow("rownum over an ordered sub-query") << "select * from (select a from t order by a) where rownum <= 3"
                                                          << "SELECT * FROM (SELECT A FROM T ORDER BY A NULLS LAST LIMIT 3) ";
        QTest::newRow("rownum after other conditions") << "select a from t where a > 1 and rownum < 5"
                                                       << "SELECT A FROM T WHERE A > 1 LIMIT 4";
        // NULL sorts last ascending and first descending, as on Oracle.
        QTest::newRow("order by, both directions")
            << "select a, b from t order by a, b desc, length(a) asc"
            << "SELECT A, B FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST, LENGTH(A) ASC NULLS LAST";
        QTest::newRow("order by, own nulls kept") << "select a from t order by a nulls first, b desc nulls last, c"
                                                  << "SELECT A FROM T ORDER BY A NULLS FIRST, B DESC NULLS LAST, C NULLS LAST";
        QTest::newRow("order by, sub-query and window")
            << "select a from (select a, row_number() over (partition by b order by c desc) r from t order by a) order by r"
            << "SELECT A FROM (SELECT A, ROW_NUMBER() OVER (PARTITION BY B ORDER BY C DESC NULLS FIRST) R FROM T ORDER BY A NULLS LAST) ORDER BY R NULLS LAST";
        QTest::newRow("order by, then a union and a comment")
            << "select a from (select a from t order by a) union all select b from u order by 1 -- last\n;"
            << "SELECT A FROM (SELECT A FROM T ORDER BY A NULLS LAST) UNION ALL SELECT B FROM U ORDER BY 1 NULLS LAST";
        QTest::newRow("order by, a term with a case")
            << "select a from t order by case when a is null then 0 else 1 end desc, nvl(b, 0)"
            << "SELECT A FROM T ORDER BY CASE WHEN A IS NULL THEN 0 ELSE 1 END DESC NULLS FIRST, CASE WHEN B <> '' THEN B ELSE  0 END NULLS LAST";
        QTest::newRow("a column named range") << "select range from t order by range"
                                              << "SELECT RANGE FROM T ORDER BY RANGE NULLS LAST";
        // NVL runs as the engine's own functions, '' read as NULL as on Oracle.
        QTest::newRow("nvl, nested and with calls in its arguments")
            << "select nvl(substr(a, 1, 2), nvl(b, 'x')) from t"
            << "SELECT IFNULL(NULLIF(SUBSTR(A, 1, 2), ''), CASE WHEN B <> '' THEN B ELSE  'x' END) FROM T";
        QTest::newRow("nvl in a nvl's first argument")
            << "select nvl(nvl(d.sigla, d2.sigla), 0) from t"
            << "SELECT IFNULL(NULLIF(CASE WHEN D.SIGLA <> '' THEN D.SIGLA ELSE  D2.SIGLA END, ''), 0) FROM T";
        QTest::newRow("nvl without two arguments, or a column named nvl") << "select nvl(a), nvl(a, b, c), t.nvl, nvl from t"
                                                                          << "SELECT NVL(A), NVL(A, B, C), T.NVL, NVL FROM T";
        QTest::newRow("minus") << "select a from t minus select a from u"
                               << "SELECT A FROM T EXCEPT SELECT A FROM U";
        // A bound date as a DATE, and a day as the range from it to the next day.
        QTest::newRow("cast as date, a day's range") << "where l.data >= cast(:d as date) and l.data < CAST(:D AS DATE) + 1"
                                                     << "WHERE L.DATA >= ORA_DATE(:d) AND L.DATA < ORA_DATE(:D, (1))";
        QTest::newRow("cast as date minus days, nested, a placeholder's days")
            << "select cast(cast(:d as date) - 2 as date) + :n x, cast(a as number) from t"
            << "SELECT ORA_DATE(ORA_DATE(:d, -(2)), (:n)) X, CAST(A AS NUMBER) FROM T";
        QTest::newRow("cast as date in a block") << "begin zelan.pkg_zelan.set_empresa(cast(:d as date) + 0.5); end;"
                                                 << "SELECT ZELAN_PKG_ZELAN_SET_EMPRESA(ORA_DATE(:d, (0.5)))";
        // Sorts and binds written for Oracle's optimizer.
        QTest::newRow("binary sort key")
            << "select a from t order by nlssort(a, 'NLS_SORT=BINARY'), nlssort(t.b, 'nls_sort=binary') desc"
            << "SELECT A FROM T ORDER BY NLSSORT(A, 'NLS_SORT=BINARY') NULLS LAST, NLSSORT(T.B, 'nls_sort=binary') DESC NULLS FIRST";
        QTest::newRow("bound text as varchar2") << "where a.sigla = cast(:SIGLA as varchar2(10)) and cast(b as number) = 1"
                                                << "WHERE A.SIGLA = ORA_VARCHAR2(:SIGLA, 10) AND CAST(B AS NUMBER) = 1";
        QTest::newRow("session time zone") << "select sessiontimezone z, tz_offset(sessiontimezone) o from dual"
                                           << "SELECT SESSIONTIMEZONE() Z, TZ_OFFSET(SESSIONTIMEZONE()) O FROM DUAL";
        QTest::newRow("alternative quoting") << "select q'[it's]', Nq'{x}' from dual"
                                             << "SELECT 'it''s', N'x' FROM DUAL";
        // Standard quoting must not run into a literal it touches: "'''it''s'" would be one literal.
        QTest::newRow("alternative quoting beside literals") << "select ''q'[it's]', q'[a]'q'[b]''' from dual"
                                                             << "SELECT '' 'it''s', 'a' 'b' '' FROM DUAL";
        QTest::newRow("trailing semicolon") << "select 1 from dual;"
                                            << "SELECT 1 FROM DUAL";
    }
    void rewrites()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, embedded);
        QCOMPARE(OracleRewriter::rewrite(oracle), embedded);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("old outer join") << "select * from a, b where a.id = b.id(+)"
                                        << "(+)";
        QTest::newRow("rownum in the middle") << "select a from t where rownum <= 5 and a > 1"
                                              << "ROWNUM";
        QTest::newRow("rownum lower bound") << "select a from t where rownum > 5"
                                            << "ROWNUM";
        QTest::newRow("unclosed literal") << "select 'abc from dual"
                                          << "não foi fechado";
        QTest::newRow("block with other statements") << "BEGIN DELETE FROM T; END;"
                                                     << "rotinas da sessão";
        QTest::newRow("block without end") << "BEGIN ZELAN.SET_NLS_PARAMETERS;"
                                           << "END";
        QTest::newRow("empty") << "  -- nothing\n"
                               << "vazio";
        QTest::newRow("days times a number") << "select cast(:d as date) + 1 * 2 from dual"
                                             << "número de dias";
        QTest::newRow("a date times a number") << "select cast(:d as date) * 2 from dual"
                                               << "número de dias";
        QTest::newRow("a date plus a column") << "select cast(:d as date) + a from t"
                                              << "número de dias";
        QTest::newRow("days between dates") << "select l.data - cast(:d as date) from t"
                                            << "número de dias";
        QTest::newRow("unclosed comment") << "select 1 /* note"
                                          << "comentário";
    }
    void refuses()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, reason);
        try {
            OracleRewriter::rewrite(oracle);
            QFAIL("the statement was accepted");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void setRole()
    {
        QString role, password;
        QVERIFY(OracleRewriter::parseSetRole("SET ROLE ZELAN_USER IDENTIFIED BY ABC123", &role, &password));
        QCOMPARE(role, QString("ZELAN_USER"));
        QCOMPARE(password, QString("ABC123"));
        QVERIFY(OracleRewriter::parseSetRole("set role zelan_user identified by x;", &role, &password));
        QCOMPARE(password, QString("x"));
        // Quoted, as the module sends it: a digit first, a reserved word, blanks.
        QVERIFY(OracleRewriter::parseSetRole("SET ROLE ZELAN_USER IDENTIFIED BY \"1 select Senha\"", &role, &password));
        QCOMPARE(password, QString("1 select Senha"));
        QVERIFY(!OracleRewriter::parseSetRole("SET ROLE ZELAN_USER IDENTIFIED BY \"a\"b\"", &role, &password));
        QVERIFY(!OracleRewriter::parseSetRole("SET ROLE ZELAN_USER", &role, &password));
        QVERIFY(!OracleRewriter::parseSetRole("SELECT 1 FROM DUAL", &role, &password));
    }
};

QTEST_APPLESS_MAIN(TestOracleRewriter)
#include "tst_oraclerewriter.moc"
