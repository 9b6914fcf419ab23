#include "platform/data/Placeholders.h"

#include "platform/data/SqlLexer.h"

QStringList placeholderNames(const QString &statement)
{
    QStringList names;
    for (const SqlLexer::Token &t : SqlLexer::tokenize(statement).tokens) {
        if (t.kind != SqlLexer::Kind::Placeholder)
            continue;
        const QString name = t.placeholderName();
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

PositionalStatement positionalStatement(const QString &statement)
{
    PositionalStatement out;
    const SqlLexer::Result lexed = SqlLexer::tokenize(statement);
    if (!lexed.error.isEmpty()) {
        out.error = QStringLiteral("%1 (linha %2)").arg(lexed.error).arg(lexed.errorLine);
        return out;
    }
    out.text.reserve(statement.size());
    for (qsizetype i = 0; i < lexed.tokens.size(); ++i) {
        const SqlLexer::Token &t = lexed.tokens.at(i);
        switch (t.kind) {
        case SqlLexer::Kind::Placeholder:
            out.text += QLatin1Char('?');
            out.occurrences << t.placeholderName();
            break;
        case SqlLexer::Kind::Comment: {
            QString comment = t.text;
            // Keep the delimiters ("--", "/*", "*/") and hints; blank what a scanner could misread.
            for (qsizetype k = 2; k < comment.size(); ++k) {
                const QChar c = comment.at(k);
                if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')
                    || c == QLatin1Char('?') || c == QLatin1Char(':'))
                    comment[k] = QLatin1Char(' ');
            }
            out.text += comment;
            break;
        }
        case SqlLexer::Kind::String:
            out.text += SqlLexer::standardQuoted(lexed.tokens, i);
            break;
        default:
            out.text += t.text;
            break;
        }
    }
    return out;
}
