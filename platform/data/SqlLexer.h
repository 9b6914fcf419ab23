#pragma once
// The one scanner of SQL text in the module, with Oracle's lexical rules: blanks, comments of
// both kinds ("-- ..." to the end of the line, "/* ... */"), words, quoted names ("..." with ""
// inside), text literals ('...' with '' inside, and Oracle's alternative quoting q'[...]',
// Q'{...}', nq'<...>', q'!...!'), numbers, placeholders (":NAME" or ":1", wherever the colon
// stands, ":=" excepted) and symbols. Placeholder binding, the embedded engine's rewriter and its
// fuzz target all read statements through it, so they can never disagree on where a literal, a
// comment or a placeholder begins and ends.
//
// Joining the texts of the tokens gives back the statement exactly.

#include <QList>
#include <QString>

namespace SqlLexer {

enum class Kind { Space, Comment, Word, QuotedName, String, Number, Placeholder, Symbol };

struct Token {
    Kind kind;
    QString text;

    bool significant() const { return kind != Kind::Space && kind != Kind::Comment; }
    bool isWord(const char *word) const
    {
        return kind == Kind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *symbol) const { return kind == Kind::Symbol && text == QLatin1String(symbol); }
    // The name of a placeholder, without its colon.
    QString placeholderName() const { return kind == Kind::Placeholder ? text.mid(1) : QString(); }
    // An Oracle alternative-quoted literal (q'[...]'), which other engines and drivers misread.
    bool isAlternativeQuote() const;
};

struct Result {
    QList<Token> tokens;
    // Empty when the whole text was read; otherwise what stopped the scanner, as a sentence part
    // ("um texto entre apóstrofos não foi fechado"), and the tokens read up to that point.
    QString error;
    int errorLine = 0;  // 1-based line where the unclosed literal, name or comment starts
};

Result tokenize(const QString &sql);

// The same literal in standard quoting: 'it''s' for q'[it's]', N'...' for nq'[...]'.
QString standardQuoted(const Token &alternativeQuote);

// The same for tokens[i] in its place: where a literal touches it on either side ("''q'[x]'"),
// a blank keeps the two apart, since "'''x'" would read back as one literal.
QString standardQuoted(const QList<Token> &tokens, qsizetype i);

// Joins the tokens' texts.
QString join(const QList<Token> &tokens);

}  // namespace SqlLexer
