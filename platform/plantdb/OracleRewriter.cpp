#include "platform/plantdb/OracleRewriter.h"

#include "platform/core/Errors.h"
#include "platform/data/SqlLexer.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <utility>

namespace {

using SqlLexer::Kind;
using SqlLexer::Token;
using Tokens = QList<Token>;

QString firstLine(const QString &statement)
{
    for (const QString &line : statement.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return QString();
}

// The one way a rule refuses a statement: an error naming the reason and the statement.
[[noreturn]] void refuse(const QString &statement, const QString &reason)
{
    throw DatabaseError(QStringLiteral("O banco de dados embutido não pode executar este comando: %1\nComando: %2")
                            .arg(reason, firstLine(statement)));
}

// Refuses arithmetic on a cast date other than adding or subtracting days.
[[noreturn]] void refuseDateArithmetic(const QString &statement)
{
    refuse(statement, QStringLiteral("a uma data convertida com CAST(... AS DATE) só se soma ou subtrai um número de dias"));
}

Tokens tokenize(const QString &s)
{
    SqlLexer::Result lexed = SqlLexer::tokenize(s);
    if (!lexed.error.isEmpty())
        refuse(s, lexed.error);
    return std::move(lexed.tokens);
}

// Index of the next significant token at or after i, or -1.
int nextSignificant(const Tokens &t, int i)
{
    for (; i < t.size(); ++i) {
        if (t[i].significant())
            return i;
    }
    return -1;
}

// Index of the last significant token at or before i, or -1.
int prevSignificant(const Tokens &t, int i)
{
    for (; i >= 0; --i) {
        if (t[i].significant())
            return i;
    }
    return -1;
}

bool isAnySymbol(const Token &t, std::initializer_list<const char *> symbols)
{
    for (const char *s : symbols) {
        if (t.isSymbol(s))
            return true;
    }
    return false;
}

// A dotted chain of words starting at a word: schema.package.routine, alias.column, ...
struct DottedName {
    QString text;
    int last = -1;  // index of its last word
};

// Reads the dotted name starting at t[first], a word.
DottedName readDottedName(const Tokens &t, int first)
{
    DottedName name{t[first].text, first};
    while (name.last + 2 < t.size() && t[name.last + 1].isSymbol(".") && t[name.last + 2].kind == Kind::Word) {
        name.text += QLatin1Char('.') + t[name.last + 2].text;
        name.last += 2;
    }
    return name;
}

// The parenthesised group opened at t[open]: where it closes (-1 when it never does) and the
// commas at its own level.
struct Bracket {
    int close = -1;
    QList<int> commas;
};

// Walks from the "(" at t[open] to its ")".
Bracket walkBracket(const Tokens &t, int open)
{
    Bracket b;
    int depth = 0;
    for (int j = open + 1; j < t.size(); ++j) {
        if (t[j].isSymbol("(")) {
            ++depth;
        } else if (t[j].isSymbol(")")) {
            if (depth-- == 0) {
                b.close = j;
                return b;
            }
        } else if (depth == 0 && t[j].isSymbol(",")) {
            b.commas << j;
        }
    }
    return b;
}

// The "(" that the ")" at t[closing] closes, or -1.
int matchingOpen(const Tokens &t, int closing)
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

// Replaces t[from..to] (inclusive) with `replacement`.
void replaceRange(Tokens &t, int from, int to, const Tokens &replacement)
{
    t.erase(t.begin() + from, t.begin() + to + 1);
    for (int k = 0; k < replacement.size(); ++k)
        t.insert(from + k, replacement[k]);
}

Token word(const QString &text)
{
    return {Kind::Word, text};
}

Token symbol(const QString &text)
{
    return {Kind::Symbol, text};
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

// The engine's function for a session routine, or null.
const char *routineFunction(const QString &dottedName)
{
    for (const Routine &r : kRoutines) {
        if (dottedName.compare(QLatin1String(r.oracleName), Qt::CaseInsensitive) == 0)
            return r.function;
    }
    return nullptr;
}

// SYSDATE, USER or SESSIONTIMEZONE standing alone (not called, not a column of an alias).
bool isPseudoColumn(const Tokens &in, int i, const DottedName &name, bool called)
{
    const Token &t = in[i];
    if (name.last != i || called || !(t.isWord("SYSDATE") || t.isWord("USER") || t.isWord("SESSIONTIMEZONE")))
        return false;
    const int before = prevSignificant(in, i - 1);
    return before < 0 || !in[before].isSymbol(".");
}

// Appends the engine's text of the word (or dotted name) at in[i]; returns the last index read.
int rewriteWord(const Tokens &in, int i, Tokens &out)
{
    const Token &t = in[i];
    const DottedName name = readDottedName(in, i);
    const int after = nextSignificant(in, name.last + 1);
    const bool called = after >= 0 && in[after].isSymbol("(");
    if (const char *fn = routineFunction(name.text)) {
        out.append(word(QString::fromLatin1(fn)));
        if (!called)
            out.append(symbol(QStringLiteral("()")));
        return name.last;
    }
    if (isPseudoColumn(in, i, name, called))
        out.append(word(t.isWord("USER") ? QStringLiteral("ORA_USER()") : t.text.toUpper() + QStringLiteral("()")));
    else if (t.isWord("MINUS"))
        out.append(word(QStringLiteral("EXCEPT")));
    else
        out.append(word(t.text.toUpper()));
    return i;
}

// Appends q'[...]' in standard quoting, kept apart from a literal it touches.
void rewriteAlternativeQuote(const Tokens &in, int i, Tokens &out)
{
    const QString quoted = SqlLexer::standardQuoted(in, i);
    if (quoted.startsWith(QLatin1Char(' ')))
        out.append({Kind::Space, QStringLiteral(" ")});
    out.append({Kind::String, quoted.trimmed()});
    if (quoted.endsWith(QLatin1Char(' ')))
        out.append({Kind::Space, QStringLiteral(" ")});
}

// Refuses Oracle's "(+)" outer join opened at in[i].
void refuseOldOuterJoin(const QString &statement, const Tokens &in, int i)
{
    const int a = nextSignificant(in, i + 1);
    const int b = a >= 0 ? nextSignificant(in, a + 1) : -1;
    if (a >= 0 && b >= 0 && in[a].isSymbol("+") && in[b].isSymbol(")"))
        refuse(statement, QStringLiteral("a notação (+) de junção externa não é suportada; escreva LEFT JOIN"));
}

// Rewrites names, routines, pseudo-columns, MINUS and alternative quoting (no block handling).
Tokens rewriteTokens(const QString &statement, const Tokens &in)
{
    Tokens out;
    for (int i = 0; i < in.size(); ++i) {
        const Token &t = in[i];
        if (t.kind == Kind::Word) {
            i = rewriteWord(in, i, out);
            continue;
        }
        if (t.isAlternativeQuote()) {
            rewriteAlternativeQuote(in, i, out);
            continue;
        }
        if (t.isSymbol("("))
            refuseOldOuterJoin(statement, in, i);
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

// The NULL placement Oracle gives the term ending at t[last] (beforeLast the token before), or
// null when the term says its own.
const char *oracleNullsFor(const Tokens &t, int beforeLast, int last)
{
    const bool explicitNulls =
        beforeLast >= 0 && t[beforeLast].isWord("NULLS") && (t[last].isWord("FIRST") || t[last].isWord("LAST"));
    if (explicitNulls)
        return nullptr;
    return t[last].isWord("DESC") ? "NULLS FIRST" : "NULLS LAST";
}

// Records, for the ORDER BY list starting after t[by], the placement to add after each term.
void collectOrderByTerms(const Tokens &t, int by, QHash<int, const char *> &after)
{
    int depth = 0;
    int last = -1, beforeLast = -1;  // the current term's last two significant tokens
    const auto closeTerm = [&] {
        if (last >= 0) {
            if (const char *nulls = oracleNullsFor(t, beforeLast, last))
                after.insert(last, nulls);
        }
        last = beforeLast = -1;
    };
    for (int j = by + 1; j < t.size(); ++j) {
        const Token &k = t[j];
        if (!k.significant())
            continue;
        if (k.isSymbol("(")) {
            ++depth;
        } else if (k.isSymbol(")")) {
            if (depth-- == 0)
                break;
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

// The tokens with "NULLS FIRST"/"NULLS LAST" inserted after the marked ones.
Tokens insertAfter(const Tokens &t, const QHash<int, const char *> &after)
{
    Tokens out;
    out.reserve(t.size() + 4 * after.size());
    for (int i = 0; i < t.size(); ++i) {
        out.append(t[i]);
        if (const char *nulls = after.value(i)) {
            for (const QString &w : QString::fromLatin1(nulls).split(QLatin1Char(' '))) {
                out.append({Kind::Space, QStringLiteral(" ")});
                out.append(word(w));
            }
        }
    }
    return out;
}

// Oracle sorts NULL after every value in ascending order and before them in descending order;
// the embedded engine does the opposite. Every term of every ORDER BY without its own NULLS
// FIRST/LAST gets Oracle's placement written out, so rows come in the order the plant sees.
Tokens orderNullsAsOracle(const Tokens &t)
{
    QHash<int, const char *> after;
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("ORDER"))
            continue;
        const int by = nextSignificant(t, i + 1);
        if (by >= 0 && t[by].isWord("BY"))
            collectOrderByTerms(t, by, after);
    }
    return after.isEmpty() ? t : insertAfter(t, after);
}

// True when the group between t[opening] and t[closing] has an ORDER BY of its own level.
bool hasTopLevelOrderBy(const Tokens &t, int opening, int closing)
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

// The n of the "ROWNUM <= n" / "< n" at t[i], refusing any other shape; *before is the WHERE or
// AND it closes and *num the number's index.
qlonglong rownumLimit(const QString &statement, const Tokens &t, int i, int *before, int *num)
{
    const int op = nextSignificant(t, i + 1);
    *num = op >= 0 ? nextSignificant(t, op + 1) : -1;
    const int end = *num >= 0 ? nextSignificant(t, *num + 1) : -1;
    *before = prevSignificant(t, i - 1);
    const bool shapeOk = op >= 0 && *num >= 0 && (t[op].isSymbol("<=") || t[op].isSymbol("<")) && t[*num].kind == Kind::Number
        && *before >= 0 && (t[*before].isWord("WHERE") || t[*before].isWord("AND"))
        && (end < 0 || t[end].isSymbol(")") || t[end].isSymbol(";"));
    if (!shapeOk)
        refuse(statement, QStringLiteral("ROWNUM só é suportado como última condição \"ROWNUM <= n\" de uma consulta"));
    bool ok = false;
    qlonglong limit = t[*num].text.toLongLong(&ok);
    if (!ok)
        refuse(statement, QStringLiteral("ROWNUM precisa ser comparado com um número inteiro"));
    if (t[op].isSymbol("<"))
        --limit;
    return std::max<qlonglong>(limit, 0);
}

// Puts the LIMIT where the condition stood, or, for "FROM (... ORDER BY ...) WHERE ROWNUM <= n",
// into the sub-query: the engine may drop the ORDER BY of a sub-query whose enclosing query is
// limited, and inside it the limit keeps Oracle's top-N meaning. Returns the index to go on from.
int placeLimit(Tokens &t, int before, bool onlyCondition, const QString &limit)
{
    const int closing = onlyCondition ? prevSignificant(t, before - 1) : -1;
    const int opening = closing >= 0 && t[closing].isSymbol(")") ? matchingOpen(t, closing) : -1;
    const int from = opening > 0 ? prevSignificant(t, opening - 1) : -1;
    if (from >= 0 && t[from].isWord("FROM") && hasTopLevelOrderBy(t, opening, closing)) {
        t.insert(closing, word(QLatin1Char(' ') + limit));
        return closing;
    }
    t.insert(before, word(limit));
    return before;
}

// "WHERE ROWNUM <= n" / "AND ROWNUM <= n" closing a (sub)query becomes "LIMIT n".
Tokens rewriteRownum(const QString &statement, Tokens t)
{
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("ROWNUM"))
            continue;
        int before = -1, num = -1;
        const qlonglong limit = rownumLimit(statement, t, i, &before, &num);
        const bool onlyCondition = t[before].isWord("WHERE");
        t.erase(t.begin() + before, t.begin() + num + 1);
        i = placeLimit(t, before, onlyCondition, QStringLiteral("LIMIT %1").arg(limit));
    }
    return t;
}

// True when the tokens from..to (inclusive) are one column reference: NAME or ALIAS.NAME.
bool isColumnReference(const Tokens &t, int from, int to)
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

// The index of the "(" right after a function's name at t[i], or -1 when t[i] is a column or
// routine of that name (after a "."), or is not called.
int callOpening(const Tokens &t, int i)
{
    const int before = prevSignificant(t, i - 1);
    if (before >= 0 && t[before].isSymbol("."))
        return -1;
    const int open = nextSignificant(t, i + 1);
    return open >= 0 && t[open].isSymbol("(") ? open : -1;
}

// The engine's own expression for NVL(first, second).
Tokens nativeNvl(const Tokens &first, const Tokens &second, bool firstIsColumn)
{
    Tokens r;
    if (firstIsColumn) {
        r << word(QStringLiteral("CASE WHEN ")) << first << word(QStringLiteral(" <> '' THEN ")) << first
          << word(QStringLiteral(" ELSE ")) << second << word(QStringLiteral(" END"));
    } else {
        r << word(QStringLiteral("IFNULL(NULLIF(")) << first << symbol(QStringLiteral(", ''),")) << second
          << symbol(QStringLiteral(")"));
    }
    return r;
}

// NVL(a, b) runs as the engine's own expressions, with Oracle's reading of an empty text as
// NULL, which is much cheaper than a call into the module per row: a column becomes
// CASE WHEN a <> '' THEN a ELSE b END (NULL and '' both fail the test, any number passes),
// anything else IFNULL(NULLIF(a, ''), b), which reads it once. Innermost first, so an NVL inside
// an argument is rewritten before the one around it.
Tokens nvlAsNative(Tokens t)
{
    for (int i = int(t.size()) - 1; i >= 0; --i) {
        if (!t[i].isWord("NVL"))
            continue;
        const int open = callOpening(t, i);
        if (open < 0)
            continue;
        const Bracket b = walkBracket(t, open);
        if (b.close < 0 || b.commas.size() != 1)
            continue;  // not two arguments: the function itself reports it
        const int comma = b.commas.first();
        replaceRange(t, i, b.close,
                     nativeNvl(t.mid(open + 1, comma - open - 1), t.mid(comma + 1, b.close - comma - 1),
                               isColumnReference(t, open + 1, comma - 1)));
    }
    return t;
}

// ", n" or ", -n" for the days added to or subtracted from a cast date by the operator at
// t[op]; *end becomes the index of the days. Refuses anything but a number or a placeholder
// that nothing binds tighter to.
Tokens castDays(const QString &statement, const Tokens &t, int op, int *end)
{
    const int days = nextSignificant(t, op + 1);
    const int after = days >= 0 ? nextSignificant(t, days + 1) : -1;
    const bool operandOk = days >= 0 && (t[days].kind == Kind::Number || t[days].kind == Kind::Placeholder);
    if (!operandOk || (after >= 0 && isAnySymbol(t[after], {"*", "/"})))
        refuseDateArithmetic(statement);
    Tokens r;
    r << symbol(QStringLiteral(",")) << Token{Kind::Space, QStringLiteral(" ")};
    if (t[op].isSymbol("-"))
        r << symbol(QStringLiteral("-"));
    r << symbol(QStringLiteral("(")) << t[days] << symbol(QStringLiteral(")"));
    *end = days;
    return r;
}

// Rewrites the CAST(... AS DATE) whose CAST is t[i] and whose parentheses are open..close.
void rewriteCastAsDate(const QString &statement, Tokens &t, int i, int open, int close, int as)
{
    const int first = nextSignificant(t, open + 1);
    const int last = prevSignificant(t, as - 1);
    const int before = prevSignificant(t, i - 1);
    if (before >= 0 && isAnySymbol(t[before], {"+", "-", "*", "/"}))
        refuseDateArithmetic(statement);
    Tokens replacement;
    replacement << word(QStringLiteral("ORA_DATE")) << symbol(QStringLiteral("(")) << t.mid(first, last - first + 1);
    int end = close;
    const int op = nextSignificant(t, close + 1);
    if (op >= 0 && isAnySymbol(t[op], {"+", "-"}))
        replacement << castDays(statement, t, op, &end);
    else if (op >= 0 && isAnySymbol(t[op], {"*", "/"}))
        refuseDateArithmetic(statement);
    replacement << symbol(QStringLiteral(")"));
    replaceRange(t, i, end, replacement);
}

// The brackets of a CAST call at t[i]: {open, close}, or {-1, -1} when t[i] begins none.
std::pair<int, int> castBrackets(const Tokens &t, int i)
{
    if (!t[i].isWord("CAST"))
        return {-1, -1};
    const int open = nextSignificant(t, i + 1);
    if (open < 0 || !t[open].isSymbol("("))
        return {-1, -1};
    return {open, walkBracket(t, open).close};
}

// CAST(e AS DATE) becomes ORA_DATE(e): the engine's DATE is text, and its own CAST would turn
// a date into the number of its year. Oracle's date arithmetic on it, "CAST(e AS DATE) + n" or
// "- n" with n a number or a placeholder, becomes ORA_DATE(e, n) or ORA_DATE(e, -n); any other
// arithmetic on a cast date is refused. Innermost first.
Tokens castAsDate(const QString &statement, Tokens t)
{
    for (int i = int(t.size()) - 1; i >= 0; --i) {
        const auto [open, close] = castBrackets(t, i);
        if (open < 0)
            continue;
        const int type = close > 0 ? prevSignificant(t, close - 1) : -1;
        const int as = type > open ? prevSignificant(t, type - 1) : -1;
        if (type < 0 || as <= open || !t[type].isWord("DATE") || !t[as].isWord("AS"))
            continue;
        if (nextSignificant(t, open + 1) >= as)
            continue;  // nothing to cast: the engine reports it
        rewriteCastAsDate(statement, t, i, open, close, as);
    }
    return t;
}

// CAST(e AS VARCHAR2(n)) becomes ORA_VARCHAR2(e, n), which refuses a text longer than n as
// Oracle does (the engine's own CAST would keep it whole). The module wraps a bound text so in
// front of an indexed column: QOCI binds every text in the national character set, and the
// column compared with it would otherwise be converted and its index lost.
Tokens castAsVarchar2(Tokens t)
{
    for (int i = int(t.size()) - 1; i >= 0; --i) {
        const auto [open, close] = castBrackets(t, i);
        if (open < 0)
            continue;
        // ... AS VARCHAR2 ( n ) ): the type's own brackets close just before the cast's.
        const int typeClose = close > 0 ? prevSignificant(t, close - 1) : -1;
        const int length = typeClose > 0 ? prevSignificant(t, typeClose - 1) : -1;
        const int typeOpen = length > 0 ? prevSignificant(t, length - 1) : -1;
        const int type = typeOpen > 0 ? prevSignificant(t, typeOpen - 1) : -1;
        const int as = type > 0 ? prevSignificant(t, type - 1) : -1;
        const bool shape = as > open && t[typeClose].isSymbol(")") && t[length].kind == Kind::Number && t[typeOpen].isSymbol("(")
            && t[type].isWord("VARCHAR2") && t[as].isWord("AS");
        const int first = nextSignificant(t, open + 1);
        if (!shape || first >= as)
            continue;  // another type, or nothing to cast: the engine reads it
        const int last = prevSignificant(t, as - 1);
        Tokens replacement;
        replacement << word(QStringLiteral("ORA_VARCHAR2")) << symbol(QStringLiteral("(")) << t.mid(first, last - first + 1)
                    << symbol(QStringLiteral(",")) << Token{Kind::Space, QStringLiteral(" ")} << t[length]
                    << symbol(QStringLiteral(")"));
        replaceRange(t, i, close, replacement);
    }
    return t;
}

// Drops trailing blanks, comments and semicolons.
void trimEnd(Tokens &t)
{
    while (!t.isEmpty() && (!t.last().significant() || t.last().isSymbol(";")))
        t.removeLast();
}

// The calls between BEGIN (at first) and END (at last), separated by semicolons.
QList<Tokens> blockCalls(const Tokens &tokens, int first, int last)
{
    QList<Tokens> calls;
    Tokens current;
    const auto flush = [&] {
        trimEnd(current);
        if (nextSignificant(current, 0) >= 0)
            calls << current;
        current.clear();
    };
    for (int i = first + 1; i < last; ++i) {
        if (tokens[i].isSymbol(";"))
            flush();
        else
            current << tokens[i];
    }
    flush();
    return calls;
}

// An anonymous block of routine calls as one SELECT of them.
QString rewriteBlock(const QString &statement, const Tokens &tokens, int first)
{
    const int last = prevSignificant(tokens, int(tokens.size()) - 1);
    if (last < 0 || !tokens[last].isWord("END"))
        refuse(statement, QStringLiteral("um bloco anônimo precisa terminar com END;"));
    const QList<Tokens> calls = blockCalls(tokens, first, last);
    if (calls.isEmpty())
        refuse(statement, QStringLiteral("o bloco anônimo não chama nenhuma rotina"));
    QStringList selects;
    for (const Tokens &call : calls) {
        const int head = nextSignificant(call, 0);
        if (call[head].kind != Kind::Word || !routineFunction(readDottedName(call, head).text))
            refuse(statement, QStringLiteral("um bloco anônimo só pode chamar as rotinas da sessão"));
        selects << SqlLexer::join(castAsDate(statement, rewriteTokens(statement, call))).trimmed();
    }
    return QStringLiteral("SELECT ") + selects.join(QStringLiteral(", "));
}

}  // namespace

QString OracleRewriter::rewrite(const QString &statement)
{
    Tokens tokens = tokenize(statement);
    trimEnd(tokens);
    const int first = nextSignificant(tokens, 0);
    if (first < 0)
        refuse(statement, QStringLiteral("o comando está vazio"));
    if (tokens[first].isWord("BEGIN"))
        return rewriteBlock(statement, tokens, first);
    Tokens t = orderNullsAsOracle(rewriteTokens(statement, tokens));
    t = castAsDate(statement, rewriteRownum(statement, std::move(t)));
    return SqlLexer::join(nvlAsNative(castAsVarchar2(std::move(t))));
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
