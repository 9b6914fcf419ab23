#pragma once
// The preflight's check of the lookup dialogs: every statement the two dialogs build around a
// caller's statement (their wrapping, each search operator with each letter-case option on a
// text column, the comparisons on a number and a date column, the order, the multi-selection's
// active filter), run on a sample of the plant's own tables with a sample search.

#include <QStringList>

class Connection;
class Preflight;

namespace LookupPreflight {

void check(Preflight &report, Connection &connection);

// The statements, with the value each binds (for the grammar check: their texts).
QStringList statements();

}  // namespace LookupPreflight
