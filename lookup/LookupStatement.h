#pragma once
// The statement a lookup dialog runs, held as a list of lines: the caller's SELECT wrapped as a
// derived table, then two comment lines that mark where the search condition and the order go.
//
//     SELECT * FROM (
//     <the caller's statement>
//     )
//     /* Clausula WHERE */
//     WHERE Upper("NOME") LIKE :VALOR_PESQUISA        (after a search)
//     /* Clausula ORDER BY */
//     ORDER BY "NOME"                                 (optional)
//
// The markers are comments, so the statement is valid whatever stands between them. A marker is
// recognised by the whole line being the marker, never by text inside a name or a value, and the
// last such line counts. The typed value never enters the text: it is bound to VALOR_PESQUISA.
// Names from the result are written as quoted identifiers with embedded quotation marks doubled.

#include <QString>
#include <QStringList>

namespace LookupStatement {

inline const QString WhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString OrderByMarker = QStringLiteral("/* Clausula ORDER BY */");
// The parameter the search value is bound to, as text.
inline const QString ValueParam = QStringLiteral("VALOR_PESQUISA");

// The operator list of the search bar, in its order (position 1 is "Iniciado").
QStringList operators();

enum class CaseOption { Maiuscula, Minuscula, Identico };

// "NOME" -> "\"NOME\"", "A\"B" -> "\"A\"\"B\"".
QString quotedName(const QString &name);

// Drops leading and trailing blanks and control characters.
QString trimBlanks(const QString &text);
// Only the letters a-z (or A-Z) change; accented and other characters stay as typed.
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

// The comparison part of a search condition and the text value bound to ValueParam.
struct Predicate {
    QString sql;    // "LIKE :VALOR_PESQUISA", "<= :VALOR_PESQUISA", ...
    QString value;  // the LIKE pattern or the compared text
};
// Throws ModuleError for an operator text that is not one of operators().
Predicate predicate(const QString &operador, const QString &valor);

// The WHERE line for a search of searchText in fieldName with the case option, and its value.
struct Condition {
    QString whereLine;
    QString value;
};
Condition searchCondition(const QString &fieldName, CaseOption option, const QString &operador, const QString &searchText);

// Lines 1 to 4 and the ORDER BY marker around the caller's statement (one entry, as given).
QStringList wrapped(const QString &head, const QString &sql, const QString &tail);

// Index of the last line that is the marker, or -1.
int markerLine(const QStringList &lines, const QString &marker);

// Replaces what lies between the WHERE marker and the ORDER BY marker by whereLine; an order
// line after the ORDER BY marker survives. Throws ModuleError when the markers are missing.
QStringList withWhereLine(const QStringList &lines, const QString &whereLine);

// Replaces the ORDER BY marker and everything after it by the marker and an order on fieldName.
QStringList withOrderBy(const QStringList &lines, const QString &fieldName);

// Removes the last entry whose upper-cased text equals upperName; returns its index or -1.
int removeLastNamed(QStringList &names, const QString &upperName);

// The selection after entry `removed` left the list: a later entry moves up one place; the
// removed entry itself leaves no selection (-1). A selection outside [0, size) is -1.
int selectionAfterRemoval(int selected, int removed, int sizeBefore);

} // namespace LookupStatement
