#pragma once
// Named placeholders (":NAME") of a statement, as the data layer's SQL lexer finds them: outside
// text literals, quoted names and comments. Names are compared without regard to letter case.

#include <QStringList>

// Each name once, in order of first appearance. For a text the lexer cannot read to its end (an
// unclosed literal or comment), the names before that point.
QStringList placeholderNames(const QString &statement);

// A statement ready for a driver: every placeholder replaced by "?", to be bound by position, so
// no driver's own scanner ever matches names (Qt's honours quotes but not comments, and binds a
// name written in two letter cases as two). Comments keep their place but lose the characters a
// driver's scanner could take for a quote or a placeholder (' " ` [ ? :), and Oracle's
// alternative quoting becomes standard quoting, which every scanner reads.
struct PositionalStatement {
    QString text;
    QStringList occurrences;  // the name at each "?", in order, as written
    QString error;  // not empty: the text cannot be sent (an unclosed literal, ...)
};
PositionalStatement positionalStatement(const QString &statement);
