#pragma once
// Named placeholders (":NAME") of a statement, found outside string literals, quoted names and
// comments, in order of first appearance, each name once (compared without regard to case).

#include <QStringList>

QStringList placeholderNames(const QString &statement);
