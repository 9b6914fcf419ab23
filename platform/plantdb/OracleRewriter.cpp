#include "platform/plantdb/OracleRewriter.h"

#include "platform/core/Errors.h"
#include "platform/data/SqlLexer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace {

using SqlLexer::Kind;
using SqlLexer::Token;

QString firstLine(const QString &statement)
{
    for (const QString &line : statement.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return QString();
}

[[noreturn]] void refuse(const QString &statement, const QString &reason)
{
    throw DatabaseError(QStringLiteral("O banco de dados embutido não pode executar este comando: %1\nComando: %2")
                            .arg(reason, firstLine(statement)));
}

QList<Token> tokenize(const QString &s)
{
    SqlLexer::Result lexed = SqlLexer::tokenize(s);
    if (!lexed.error.isEmpty())
        refuse(s, lexed.error);
    return std::move(lexed.tokens);
}

// Index of the next significant token at or after i, or -1.
int nextSignificant(const QList<Token> &t, int i)
{
    for (; i < t.size(); ++i) {
        if (t[i].significant())
            return i;
    }
    return -1;
}

int prevSignificant(const QList<Token> &t, int i)
{
    for (; i >= 0; --i) {
        if (t[i].significant())
            return i;
    }
    return -1;
}

struct Routine {
    const char *oracleName;
    const char *function;
};

const Routine kRoutines[] = {
    {"ZELAN.PKG_ZELAN.SET_EMPRESA", "ZELAN_PKG_ZELAN_SET_EMPRESA"},
    {"ZELAN.PKG_ZELAN.GET_EMPRESA", "ZELAN_PKG_ZELAN_GET_EMPRESA"},
    {"ZELAN.SET_NLS_PARAMETERS", "ZELAN_SET_NLS_PARAMETERS"},
    {"ZELAN.PERMISSAO_EMPRESA", "ZELAN_PERMISSAO_EMPRESA"},
    {"ZELAN_PEC.PKG_HISTORICO_ANOMALIA_DIA.RETORNA_PROXIMA_PROCEDENCIA", "ZELAN_PEC_RETORNA_PROXIMA_PROCEDENCIA"},
};

const char *routineFunction(const QString &dottedName)
{
    for (const Routine &r : kRoutines) {
        if (dottedName.compare(QLatin1String(r.oracleName), Qt::CaseInsensitive) == 0)
            return r.function;
    }
    return nullptr;
}

// Rewrites names, routines, pseudo-columns and ROWNUM in a token list (no block handling).
QList<Token> rewriteTokens(const QString &statement, const QList<Token> &in)
{
    QList<Token> out;
    for (int i = 0; i < in.size(); ++i) {
        const Token &t = in[i];
        if (t.kind == Kind::Word) {
            // A dotted chain of words: schema.package.routine, alias.column, ...
            QString chain = t.text;
            int j = i;
            while (j + 2 < in.size() && in[j + 1].isSymbol(".") && in[j + 2].kind == Kind::Word) {
                chain += QLatin1Char('.') + in[j + 2].text;
                j += 2;
            }
            const int after = nextSignificant(in, j + 1);
            const bool called = after >= 0 && in[after].isSymbol("(");
            if (const char *fn = routineFunction(chain)) {
                out.append({Kind::Word, QString::fromLatin1(fn)});
                if (!called)
                    out.append({Kind::Symbol, QStringLiteral("()")});
                i = j;
                continue;
            }
            if (j == i && !called && (t.isWord("SYSDATE") || t.isWord("USER") || t.isWord("SESSIONTIMEZONE"))) {
                const int before = prevSignificant(in, i - 1);
                if (before < 0 || !in[before].isSymbol(".")) {
                    out.append(
                        {Kind::Word, t.isWord("USER") ? QStringLiteral("ORA_USER()") : t.text.toUpper() + QStringLiteral("()")});
                    continue;
                }
            }
            if (t.isWord("MINUS")) {
                out.append({Kind::Word, QStringLiteral("EXCEPT")});
                continue;
            }
            out.append({Kind::Word, t.text.toUpper()});
            continue;
        }
        if (t.isAlternativeQuote()) {
            // Kept apart from a literal it touches, which it would otherwise run into.
            const QString quoted = SqlLexer::standardQuoted(in, i);
            if (quoted.startsWith(QLatin1Char(' ')))
                out.append({Kind::Space, QStringLiteral(" ")});
            out.append({Kind::String, quoted.trimmed()});
            if (quoted.endsWith(QLatin1Char(' ')))
                out.append({Kind::Space, QStringLiteral(" ")});
            continue;
        }
        if (t.isSymbol("(")) {
            const int a = nextSignificant(in, i + 1);
            const int b = a >= 0 ? nextSignificant(in, a + 1) : -1;
            if (a >= 0 && b >= 0 && in[a].isSymbol("+") && in[b].isSymbol(")"))
                refuse(statement, QStringLiteral("a notação (+) de junção externa não é suportada; escreva LEFT JOIN"));
        }
        out.append(t);
    }
    return out;
}

// Words that end an ORDER BY list at its own nesting level (a window frame, a limit, the next
// query of a compound one) when they follow a term; first in a term they are a column's name.
bool endsOrderBy(const Token &t)
{
    static const char *const words[] = {"LIMIT",  "OFFSET", "FETCH", "FOR",   "UNION", "INTERSECT",
                                        "EXCEPT", "MINUS",  "ROWS",  "RANGE", "GROUPS"};
    for (const char *w : words) {
        if (t.isWord(w))
            return true;
    }
    return false;
}

// Oracle sorts NULL after every value in ascending order and before them in descending order;
// the embedded engine does the opposite. Every term of every ORDER BY without its own NULLS
// FIRST/LAST gets Oracle's placement written out, so rows come in the order the plant sees.
QList<Token> orderNullsAsOracle(const QList<Token> &t)
{
    // Insertions after token i: "NULLS FIRST" or "NULLS LAST".
    QHash<int, const char *> after;
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("ORDER"))
            continue;
        const int by = nextSignificant(t, i + 1);
        if (by < 0 || !t[by].isWord("BY"))
            continue;
        int depth = 0;
        int last = -1, beforeLast = -1;  // the current term's last two significant tokens
        auto closeTerm = [&] {
            if (last < 0)
                return;
            const bool explicitNulls =
                beforeLast >= 0 && t[beforeLast].isWord("NULLS") && (t[last].isWord("FIRST") || t[last].isWord("LAST"));
            if (!explicitNulls)
                after.insert(last, t[last].isWord("DESC") ? "NULLS FIRST" : "NULLS LAST");
            last = beforeLast = -1;
        };
        for (int j = by + 1; j < t.size(); ++j) {
            const Token &k = t[j];
            if (!k.significant())
                continue;
            if (k.isSymbol("(")) {
                ++depth;
            } else if (k.isSymbol(")")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (k.isSymbol(",") || k.isSymbol(";") || (last >= 0 && endsOrderBy(k)))) {
                closeTerm();
                if (!k.isSymbol(","))
                    break;
                continue;
            }
            beforeLast = last;
            last = j;
        }
        closeTerm();
    }
    if (after.isEmpty())
        return t;
    QList<Token> out;
    out.reserve(t.size() + 4 * after.size());
    for (int i = 0; i < t.size(); ++i) {
        out.append(t[i]);
        if (const char *nulls = after.value(i)) {
            const QStringList words = QString::fromLatin1(nulls).split(QLatin1Char(' '));
            out.append({Kind::Space, QStringLiteral(" ")});
            out.append({Kind::Word, words[0]});
            out.append({Kind::Space, QStringLiteral(" ")});
            out.append({Kind::Word, words[1]});
        }
    }
    return out;
}

int matchingOpen(const QList<Token> &t, int closing)
{
    int depth = 0;
    for (int i = closing; i >= 0; --i) {
        if (t[i].isSymbol(")"))
            ++depth;
        else if (t[i].isSymbol("(") && --depth == 0)
            return i;
    }
    return -1;
}

bool hasTopLevelOrderBy(const QList<Token> &t, int opening, int closing)
{
    int depth = 0;
    for (int i = opening + 1; i < closing; ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")"))
            --depth;
        else if (depth == 0 && t[i].isWord("ORDER"))
            return true;
    }
    return false;
}

// "WHERE ROWNUM <= n" / "AND ROWNUM <= n" closing a (sub)query becomes "LIMIT n".
QList<Token> rewriteRownum(const QString &statement, QList<Token> t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("ROWNUM"))
            continue;
        const int op = nextSignificant(t, i + 1);
        const int num = op >= 0 ? nextSignificant(t, op + 1) : -1;
        const int end = num >= 0 ? nextSignificant(t, num + 1) : -1;
        const int before = prevSignificant(t, i - 1);
        const bool shapeOk = op >= 0 && num >= 0 && (t[op].isSymbol("<=") || t[op].isSymbol("<")) && t[num].kind == Kind::Number
            && before >= 0 && (t[before].isWord("WHERE") || t[before].isWord("AND"))
            && (end < 0 || t[end].isSymbol(")") || t[end].isSymbol(";"));
        if (!shapeOk)
            refuse(statement, QStringLiteral("ROWNUM só é suportado como última condição \"ROWNUM <= n\" de uma consulta"));
        bool ok = false;
        qlonglong limit = t[num].text.toLongLong(&ok);
        if (!ok)
            refuse(statement, QStringLiteral("ROWNUM precisa ser comparado com um número inteiro"));
        if (t[op].isSymbol("<"))
            --limit;
        if (limit < 0)
            limit = 0;
        const Token replacement{Kind::Word, QStringLiteral("LIMIT %1").arg(limit)};
        const bool onlyCondition = t[before].isWord("WHERE");
        t.erase(t.begin() + before, t.begin() + num + 1);
        // "FROM (... ORDER BY ...) WHERE ROWNUM <= n": the engine may drop the ORDER BY of a
        // sub-query whose enclosing query is limited, so the limit moves into the sub-query,
        // which keeps Oracle's top-N meaning.
        const int closing = onlyCondition ? prevSignificant(t, before - 1) : -1;
        const int opening = closing >= 0 && t[closing].isSymbol(")") ? matchingOpen(t, closing) : -1;
        const int from = opening > 0 ? prevSignificant(t, opening - 1) : -1;
        if (from >= 0 && t[from].isWord("FROM") && hasTopLevelOrderBy(t, opening, closing)) {
            t.insert(closing, Token{Kind::Word, QLatin1Char(' ') + replacement.text});
            i = closing;
        } else {
            t.insert(before, replacement);
            i = before;
        }
    }
    return t;
}

// True when the tokens from..to (inclusive) are one column reference: NAME or ALIAS.NAME.
bool isColumnReference(const QList<Token> &t, int from, int to)
{
    bool expectWord = true;
    for (int i = from; i <= to; ++i) {
        if (!t[i].significant())
            continue;
        if (expectWord != (t[i].kind == Kind::Word) || (!expectWord && !t[i].isSymbol(".")))
            return false;
        expectWord = !expectWord;
    }
    return !expectWord;
}

// NVL(a, b) runs as the engine's own expressions, with Oracle's reading of an empty text as
// NULL, which is much cheaper than a call into the module per row: a column becomes
// CASE WHEN a <> '' THEN a ELSE b END (NULL and '' both fail the test, any number passes),
// anything else IFNULL(NULLIF(a, ''), b), which reads it once. Innermost first, so an NVL inside
// an argument is rewritten before the one around it.
QList<Token> nvlAsNative(QList<Token> t)
{
    for (int i = int(t.size()) - 1; i >= 0; --i) {
        if (!t[i].isWord("NVL"))
            continue;
        const int before = prevSignificant(t, i - 1);
        if (before >= 0 && t[before].isSymbol("."))
            continue;  // a column or routine of that name
        const int open = nextSignificant(t, i + 1);
        if (open < 0 || !t[open].isSymbol("("))
            continue;
        int depth = 0, comma = -1, commas = 0, close = -1;
        for (int j = open + 1; j < t.size() && close < 0; ++j) {
            if (t[j].isSymbol("("))
                ++depth;
            else if (t[j].isSymbol(")") && depth-- == 0)
                close = j;
            else if (depth == 0 && t[j].isSymbol(","))
                comma = j, ++commas;
        }
        if (close < 0 || commas != 1)
            continue;  // not two arguments: the function itself reports it
        QList<Token> replacement;
        const QList<Token> first = t.mid(open + 1, comma - open - 1);
        const QList<Token> second = t.mid(comma + 1, close - comma - 1);
        if (isColumnReference(t, open + 1, comma - 1)) {
            replacement << Token{Kind::Word, QStringLiteral("CASE WHEN ")} << first
                        << Token{Kind::Word, QStringLiteral(" <> '' THEN ")} << first
                        << Token{Kind::Word, QStringLiteral(" ELSE ")} << second << Token{Kind::Word, QStringLiteral(" END")};
        } else {
            replacement << Token{Kind::Word, QStringLiteral("IFNULL(NULLIF(")} << first
                        << Token{Kind::Symbol, QStringLiteral(", ''),")} << second << Token{Kind::Symbol, QStringLiteral(")")};
        }
        t.erase(t.begin() + i, t.begin() + close + 1);
        for (int k = 0; k < replacement.size(); ++k)
            t.insert(i + k, replacement[k]);
    }
    return t;
}

// CAST(e AS DATE) becomes ORA_DATE(e): the engine's DATE is text, and its own CAST would turn
// a date into the number of its year. Oracle's date arithmetic on it, "CAST(e AS DATE) + n" or
// "- n" with n a number or a placeholder, becomes ORA_DATE(e, n) or ORA_DATE(e, -n); any other
// arithmetic on a cast date is refused. Innermost first.
QList<Token> castAsDate(const QString &statement, QList<Token> t)
{
    for (int i = int(t.size()) - 1; i >= 0; --i) {
        if (!t[i].isWord("CAST"))
            continue;
        const int open = nextSignificant(t, i + 1);
        if (open < 0 || !t[open].isSymbol("("))
            continue;
        int depth = 0, close = -1;
        for (int j = open + 1; j < t.size() && close < 0; ++j) {
            if (t[j].isSymbol("("))
                ++depth;
            else if (t[j].isSymbol(")") && depth-- == 0)
                close = j;
        }
        const int type = close > 0 ? prevSignificant(t, close - 1) : -1;
        const int as = type > open ? prevSignificant(t, type - 1) : -1;
        if (type < 0 || as <= open || !t[type].isWord("DATE") || !t[as].isWord("AS"))
            continue;
        // Tokens a later rule can read: parentheses as symbols of their own.
        const int first = nextSignificant(t, open + 1);
        const int last = prevSignificant(t, as - 1);
        if (first >= as)
            continue;  // nothing to cast: the engine reports it
        QList<Token> replacement;
        replacement << Token{Kind::Word, QStringLiteral("ORA_DATE")} << Token{Kind::Symbol, QStringLiteral("(")}
                    << t.mid(first, last - first + 1);
        int end = close;
        const int before = prevSignificant(t, i - 1);
        if (before >= 0
            && (t[before].isSymbol("+") || t[before].isSymbol("-") || t[before].isSymbol("*") || t[before].isSymbol("/")))
            refuse(statement,
                   QStringLiteral("a uma data convertida com CAST(... AS DATE) só se soma ou subtrai um número de dias"));
        const int op = nextSignificant(t, close + 1);
        if (op >= 0 && (t[op].isSymbol("+") || t[op].isSymbol("-"))) {
            const int days = nextSignificant(t, op + 1);
            const int after = days >= 0 ? nextSignificant(t, days + 1) : -1;
            const bool operandOk = days >= 0 && (t[days].kind == Kind::Number || t[days].kind == Kind::Placeholder);
            const bool bindsTighter = after >= 0 && (t[after].isSymbol("*") || t[after].isSymbol("/"));
            if (!operandOk || bindsTighter)
                refuse(statement,
                       QStringLiteral("a uma data convertida com CAST(... AS DATE) só se soma ou subtrai um número de dias"));
            replacement << Token{Kind::Symbol, QStringLiteral(",")} << Token{Kind::Space, QStringLiteral(" ")};
            if (t[op].isSymbol("-"))
                replacement << Token{Kind::Symbol, QStringLiteral("-")};
            replacement << Token{Kind::Symbol, QStringLiteral("(")} << t[days] << Token{Kind::Symbol, QStringLiteral(")")};
            end = days;
        } else if (op >= 0 && (t[op].isSymbol("*") || t[op].isSymbol("/"))) {
            refuse(statement,
                   QStringLiteral("a uma data convertida com CAST(... AS DATE) só se soma ou subtrai um número de dias"));
        }
        replacement << Token{Kind::Symbol, QStringLiteral(")")};
        t.erase(t.begin() + i, t.begin() + end + 1);
        for (int k = 0; k < replacement.size(); ++k)
            t.insert(i + k, replacement[k]);
    }
    return t;
}

// Drops trailing blanks, comments and semicolons.
void trimEnd(QList<Token> &t)
{
    while (!t.isEmpty() && (!t.last().significant() || t.last().isSymbol(";")))
        t.removeLast();
}

}  // namespace

QString OracleRewriter::rewrite(const QString &statement)
{
    QList<Token> tokens = tokenize(statement);
    trimEnd(tokens);
    const int first = nextSignificant(tokens, 0);
    if (first < 0)
        refuse(statement, QStringLiteral("o comando está vazio"));

    if (tokens[first].isWord("BEGIN")) {
        const int last = prevSignificant(tokens, int(tokens.size()) - 1);
        if (last < 0 || !tokens[last].isWord("END"))
            refuse(statement, QStringLiteral("um bloco anônimo precisa terminar com END;"));
        // The calls between BEGIN and END, separated by semicolons.
        QList<QList<Token>> calls;
        QList<Token> current;
        for (int i = first + 1; i < last; ++i) {
            if (tokens[i].isSymbol(";")) {
                trimEnd(current);
                if (nextSignificant(current, 0) >= 0)
                    calls << current;
                current.clear();
            } else {
                current << tokens[i];
            }
        }
        trimEnd(current);
        if (nextSignificant(current, 0) >= 0)
            calls << current;
        if (calls.isEmpty())
            refuse(statement, QStringLiteral("o bloco anônimo não chama nenhuma rotina"));
        QStringList selects;
        for (const QList<Token> &call : calls) {
            const int head = nextSignificant(call, 0);
            QString chain = call[head].text;
            int j = head;
            while (j + 2 < call.size() && call[j + 1].isSymbol(".") && call[j + 2].kind == Kind::Word) {
                chain += QLatin1Char('.') + call[j + 2].text;
                j += 2;
            }
            if (call[head].kind != Kind::Word || !routineFunction(chain))
                refuse(statement, QStringLiteral("um bloco anônimo só pode chamar as rotinas da sessão"));
            selects << SqlLexer::join(castAsDate(statement, rewriteTokens(statement, call))).trimmed();
        }
        return QStringLiteral("SELECT ") + selects.join(QStringLiteral(", "));
    }

    return SqlLexer::join(
        nvlAsNative(castAsDate(statement, rewriteRownum(statement, orderNullsAsOracle(rewriteTokens(statement, tokens))))));
}

bool OracleRewriter::parseSetRole(const QString &statement, QString *role, QString *password)
{
    // The password as a quoted identifier (anything but a quotation mark, blanks included) or,
    // as older statements write it, unquoted.
    static const QRegularExpression re(
        QStringLiteral("^\\s*SET\\s+ROLE\\s+(\\S+)\\s+IDENTIFIED\\s+BY\\s+(?:\"([^\"]+)\"|([^\\s\";]+))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(statement);
    if (!m.hasMatch())
        return false;
    if (role)
        *role = m.captured(1);
    if (password)
        *password = m.hasCaptured(2) ? m.captured(2) : m.captured(3);
    return true;
}
