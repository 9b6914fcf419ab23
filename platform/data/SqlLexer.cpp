#include "platform/data/SqlLexer.h"

namespace SqlLexer {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// The character that closes an alternative quote opened by `open`.
QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '(': return QLatin1Char(')');
    case '<': return QLatin1Char('>');
    default: return open;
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

} // namespace

bool Token::isAlternativeQuote() const
{
    return kind == Kind::String && !text.startsWith(QLatin1Char('\'')) && alternativeQuotePrefix(text, 0) > 0;
}

Result tokenize(const QString &s)
{
    Result result;
    const qsizetype n = s.size();
    qsizetype i = 0;
    int line = 1;
    auto fail = [&](const QString &reason) {
        result.error = reason;
        result.errorLine = line;
    };
    while (i < n) {
        const QChar c = s.at(i);
        const qsizetype start = i;
        Kind kind;
        if (c.isSpace()) {
            while (i < n && s.at(i).isSpace())
                ++i;
            kind = Kind::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r'))
                ++i;
            kind = Kind::Comment;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                fail(QStringLiteral("um comentário /* ... */ não foi fechado"));
                return result;
            }
            i = end + 2;
            kind = Kind::Comment;
        } else if (const int prefix = isWordStart(c) ? alternativeQuotePrefix(s, i) : 0; prefix > 0 && i + prefix < n) {
            const QChar close = closingDelimiter(s.at(i + prefix));
            qsizetype j = i + prefix + 1;
            while (j + 1 < n && !(s.at(j) == close && s.at(j + 1) == QLatin1Char('\'')))
                ++j;
            if (j + 1 >= n) {
                fail(QStringLiteral("um texto entre apóstrofos não foi fechado"));
                return result;
            }
            i = j + 2;
            kind = Kind::String;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed) {
                fail(c == QLatin1Char('\'') ? QStringLiteral("um texto entre apóstrofos não foi fechado")
                                                   : QStringLiteral("um nome entre aspas não foi fechado"));
                return result;
            }
            kind = c == QLatin1Char('\'') ? Kind::String : Kind::QuotedName;
        } else if (c == QLatin1Char(':') && i + 1 < n && (isWordStart(s.at(i + 1)) || s.at(i + 1).isDigit())) {
            i += 2;
            while (i < n && isWordChar(s.at(i)))
                ++i;
            kind = Kind::Placeholder;
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s.at(i)))
                ++i;
            kind = Kind::Word;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            while (i < n && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                ++i;
            if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
                ++i;
                if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
                    ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            kind = Kind::Number;
        } else {
            static const char *const twoChar[] = {"<=", ">=", "<>", "!=", "||", ":="};
            bool pair = false;
            for (const char *t : twoChar)
                pair = pair || (i + 1 < n && c == QLatin1Char(t[0]) && s.at(i + 1) == QLatin1Char(t[1]));
            i += pair ? 2 : 1;
            kind = Kind::Symbol;
        }
        QString text = s.mid(start, i - start);
        line += int(text.count(QLatin1Char('\n')));
        result.tokens.append({kind, std::move(text)});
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

} // namespace SqlLexer
