#pragma once
// Turns an Oracle statement of the module into the embedded engine's text, read through the data
// layer's SQL lexer (platform/data/SqlLexer.h). The rules, each small and deliberate (anything
// outside them is refused with an error naming the statement, never run with a different
// meaning):
//   - unquoted names are upper-cased (Oracle folds them; result columns come back upper-case);
//     quoted names, literals and placeholders stay as written (parameters bind by their name);
//   - session routines are called as functions of the embedded engine:
//       ZELAN.PKG_ZELAN.SET_EMPRESA(x), ZELAN.PKG_ZELAN.GET_EMPRESA (with or without "()"),
//       ZELAN.SET_NLS_PARAMETERS, ZELAN.PERMISSAO_EMPRESA(x),
//       ZELAN_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA(a, b, lot);
//   - SYSDATE, USER and SESSIONTIMEZONE without parentheses become function calls;
//   - CAST(e AS DATE) becomes ORA_DATE(e), and "CAST(e AS DATE) + n" / "- n" (n a number or a
//     placeholder: Oracle's days) ORA_DATE(e, n) / ORA_DATE(e, -n): the engine keeps dates as
//     'YYYY-MM-DD HH:MM:SS' text, which its own CAST would read as a number. Other arithmetic on
//     a cast date is refused;
//   - CAST(e AS VARCHAR2(n)) becomes ORA_VARCHAR2(e, n), which refuses a text longer than n as
//     Oracle does;
//   - Oracle's alternative quoting (q'[...]') becomes standard quoting;
//   - an anonymous block "BEGIN call; [call; ...] END;" of routine calls becomes one SELECT of them;
//   - "ROWNUM <= n" (or "< n") as the last condition of a WHERE clause, closing a query or
//     sub-query, becomes a LIMIT of that query. Which rows it keeps is fixed only by an ORDER BY
//     of the limited query itself (Oracle's top-N form); without one the engine may keep any;
//   - every term of an ORDER BY (sub-queries and windows included) sorts NULL as Oracle does:
//     last ascending, first descending ("NULLS LAST"/"NULLS FIRST" added); a term with its own
//     NULLS FIRST/LAST keeps it;
//   - MINUS becomes EXCEPT;
//   - Oracle's "(+)" outer-join notation is refused: the module writes ANSI LEFT JOIN;
//   - a trailing ";" is dropped.
// NVL, DECODE, LPAD, TRIM, TRUNC, NLSSORT, SUBSTR, UPPER and LOWER keep their names: the engine registers
// functions with Oracle's semantics under them.

#include <QString>

namespace OracleRewriter {

// Throws DatabaseError naming the statement's first line when a rule refuses it.
QString rewrite(const QString &statement);

// "SET ROLE <role> IDENTIFIED BY "<password>"" (or the password unquoted): true and the two
// parts, the password without its quotation marks, when the statement is one.
bool parseSetRole(const QString &statement, QString *role, QString *password);

}  // namespace OracleRewriter
