#include "platform/data/SqlLexer.h"

namespace SqlLexer {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// The character that closes an alternative quote opened by `open`.
QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '(':
        return QLatin1Char(')');
    case '<':
        return QLatin1Char('>');
    default:
        return open;
    }
}

// Length of the prefix of an alternative quote at i ("q'", "Q'", "nq'", "NQ'", ...), 0 if none.
int alternativeQuotePrefix(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    qsizetype j = i;
    if (j < n && (s.at(j) == QLatin1Char('n') || s.at(j) == QLatin1Char('N')))
        ++j;
    if (j + 1 < n && (s.at(j) == QLatin1Char('q') || s.at(j) == QLatin1Char('Q')) && s.at(j + 1) == QLatin1Char('\''))
        return int(j + 2 - i);
    return 0;
}

}  // namespace

bool Token::isAlternativeQuote() const
{
    return kind == Kind::String && !text.startsWith(QLatin1Char('\'')) && alternativeQuotePrefix(text, 0) > 0;
}

namespace {

// The token that starts at a position: its kind and the position after it, or, for a literal,
// quoted name or comment left open (end -1), what was left open.
struct Scanned {
    Kind kind;
    qsizetype end;
    QString unclosed;
};

Scanned unclosedAt(const QString &what)
{
    return {Kind::Symbol, -1, what};
}

qsizetype endOfBlanks(const QString &s, qsizetype i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return i;
}

// "-- ..." runs to the end of its line.
qsizetype endOfLineComment(const QString &s, qsizetype i)
{
    while (i < s.size() && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r'))
        ++i;
    return i;
}

// q'[...]' and its kin: from the prefix to the closing delimiter followed by an apostrophe.
Scanned scanAlternativeQuote(const QString &s, qsizetype i, int prefix)
{
    const qsizetype n = s.size();
    const QChar close = closingDelimiter(s.at(i + prefix));
    qsizetype j = i + prefix + 1;
    while (j + 1 < n && !(s.at(j) == close && s.at(j + 1) == QLatin1Char('\'')))
        ++j;
    if (j + 1 >= n)
        return unclosedAt(QStringLiteral("um texto entre apóstrofos não foi fechado"));
    return {Kind::String, j + 2, {}};
}

// '...' or "...", the quote doubled inside.
Scanned scanQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar quote = s.at(i);
    const bool literal = quote == QLatin1Char('\'');
    for (++i; i < n; ++i) {
        if (s.at(i) != quote)
            continue;
        if (i + 1 < n && s.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return {literal ? Kind::String : Kind::QuotedName, i + 1, {}};
    }
    return unclosedAt(literal ? QStringLiteral("um texto entre apóstrofos não foi fechado")
                              : QStringLiteral("um nome entre aspas não foi fechado"));
}

qsizetype endOfWord(const QString &s, qsizetype i)
{
    while (i < s.size() && isWordChar(s.at(i)))
        ++i;
    return i;
}

// Digits and points, then an exponent.
qsizetype endOfNumber(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    while (i < n && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
        ++i;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        while (i < n && s.at(i).isDigit())
            ++i;
    }
    return i;
}

// One character, or one of the two-character operators.
qsizetype endOfSymbol(const QString &s, qsizetype i)
{
    static const char *const twoChar[] = {"<=", ">=", "<>", "!=", "||", ":="};
    const QChar c = s.at(i);
    for (const char *t : twoChar) {
        if (i + 1 < s.size() && c == QLatin1Char(t[0]) && s.at(i + 1) == QLatin1Char(t[1]))
            return i + 2;
    }
    return i + 1;
}

Scanned scanToken(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
    if (c.isSpace())
        return {Kind::Space, endOfBlanks(s, i), {}};
    if (c == QLatin1Char('-') && next == QLatin1Char('-'))
        return {Kind::Comment, endOfLineComment(s, i), {}};
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        if (end < 0)
            return unclosedAt(QStringLiteral("um comentário /* ... */ não foi fechado"));
        return {Kind::Comment, end + 2, {}};
    }
    if (const int prefix = isWordStart(c) ? alternativeQuotePrefix(s, i) : 0; prefix > 0 && i + prefix < n)
        return scanAlternativeQuote(s, i, prefix);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return scanQuoted(s, i);
    if (c == QLatin1Char(':') && i + 1 < n && (isWordStart(next) || next.isDigit()))
        return {Kind::Placeholder, endOfWord(s, i + 2), {}};
    if (isWordStart(c))
        return {Kind::Word, endOfWord(s, i), {}};
    if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && next.isDigit()))
        return {Kind::Number, endOfNumber(s, i), {}};
    return {Kind::Symbol, endOfSymbol(s, i), {}};
}

}  // namespace

Result tokenize(const QString &s)
{
    Result result;
    int line = 1;
    for (qsizetype i = 0; i < s.size();) {
        const Scanned token = scanToken(s, i);
        if (token.end < 0) {
            result.error = token.unclosed;
            result.errorLine = line;
            return result;
        }
        QString text = s.mid(i, token.end - i);
        line += int(text.count(QLatin1Char('\n')));
        result.tokens.append({token.kind, std::move(text)});
        i = token.end;
    }
    return result;
}

QString standardQuoted(const Token &t)
{
    if (!t.isAlternativeQuote())
        return t.text;
    const int prefix = alternativeQuotePrefix(t.text, 0);
    // The body between the delimiters, which stand right after the prefix and before the final '.
    QString body = t.text.mid(prefix + 1, t.text.size() - prefix - 3);
    body.replace(QLatin1Char('\''), QLatin1String("''"));
    const bool national = prefix == 3;
    return (national ? QStringLiteral("N'") : QStringLiteral("'")) + body + QLatin1Char('\'');
}

QString standardQuoted(const QList<Token> &tokens, qsizetype i)
{
    const Token &t = tokens.at(i);
    if (!t.isAlternativeQuote())
        return t.text;
    const auto isLiteral = [&](qsizetype k) { return k >= 0 && k < tokens.size() && tokens.at(k).kind == Kind::String; };
    QString text = standardQuoted(t);
    // An alternative quote before this one has put the blank there already.
    if (isLiteral(i - 1) && !tokens.at(i - 1).isAlternativeQuote())
        text.prepend(QLatin1Char(' '));
    if (isLiteral(i + 1))
        text.append(QLatin1Char(' '));
    return text;
}

QString join(const QList<Token> &tokens)
{
    QString s;
    for (const Token &t : tokens)
        s += t.text;
    return s;
}

}  // namespace SqlLexer
