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
// last such line counts. The typed value never enters the text: it is bound to VALOR_PESQUISA,
// as text or, compared with a number or date field, as a number or a date.
// Names from the result are written as quoted identifiers with embedded quotation marks doubled.

#include "platform/data/DataType.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace LookupStatement {

// Constants, so that no order of static initialisation can read them unset.
inline constexpr QLatin1StringView WhereMarker("/* Clausula WHERE */");
inline constexpr QLatin1StringView OrderByMarker("/* Clausula ORDER BY */");
// The parameter the search value is bound to, as text.
inline constexpr QLatin1StringView ValueParam("VALOR_PESQUISA");

// The operator list of the search bar, in its order (position 1 is "Iniciado").
QStringList operators();

enum class CaseOption { Maiuscula, Minuscula, Identico };

// "NOME" -> "\"NOME\"", "A\"B" -> "\"A\"\"B\"".
QString quotedName(const QString &name);

// The result column names of a caller's statement as Oracle names them, read from its select list
// (an alias; a column's own name; an expression without one, its text without blanks, upper-case),
// before anything is sent. A "*" gives no names; a statement that does not begin with SELECT
// none either.
QStringList selectListNames(const QString &sql);
// Why Oracle would refuse wrapping a result with these column names (two of one name: ORA-00918;
// longer than 30 characters, the limit before Oracle 12.2: ORA-00972; a quotation mark, which no
// quoted name may hold), as the sentence the user is shown, naming the column; empty when none.
QString columnNamesProblem(const QStringList &names);
// The longest searched text (its pattern's "%" included) the statement casts to VARCHAR2.
inline constexpr int MaxCastLength = 4000;

// Drops leading and trailing blanks and control characters.
QString trimBlanks(const QString &text);
// Only the letters a-z (or A-Z) change; accented and other characters stay as typed.
QString asciiUpper(const QString &text);
QString asciiLower(const QString &text);

// The comparison part of a search condition and the text value bound to ValueParam, which the
// statement casts to VARCHAR2(MaxCastLength): QOCI binds every text in the national character
// set, and a VARCHAR2 column compared with that would be converted, its index lost.
struct Predicate {
    QString sql;  // "LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))", "<= CAST(...)", ...
    QString value;  // the LIKE pattern or the compared text
};
// Throws ModuleError for an operator text that is not one of operators().
Predicate predicate(const QString &operador, const QString &valor);

// What a search compares with. A comparison ("=", "<", ...) on a number or date field binds the
// value typed, read by the dialog with the module's formats (1.234,5; dd/mm/aaaa), so the
// database never converts the typed text through its session settings (which fails on a
// malformed value with a database error, or reads it another way). "Iniciado", "Finalizado" and
// "Contendo" compare text on every field.
enum class ValueKind { Text, Number, Date };
ValueKind valueKindOf(DataType fieldType);
// Why searchText cannot be compared with the field by the operator, as the sentence the user is
// shown; empty when it can (an empty text, null, can always).
QString typedValueProblem(ValueKind kind, const QString &operador, const QString &searchText, const QString &fieldName);

// The WHERE line for a search of searchText in fieldName with the case option, and its value:
// `value` (text) for a text comparison, `typedValue` (a double or a QDate, null for an empty
// text) for a typed one. A typed comparison leaves the column bare: letter case means nothing
// there, and the column's index can serve. A date compares by days, as the report's statements
// do: "=" is the half-open range from the date to the next day (a row stamped with a time of day
// counts on its day), "<" before the day, "<=" before the next day, and so on. Throws
// ModuleError with typedValueProblem's sentence for a value that is not of the field's kind.
struct Condition {
    QString whereLine;
    QString value;
    bool typed = false;
    QVariant typedValue;
};
Condition searchCondition(const QString &fieldName, CaseOption option, const QString &operador, const QString &searchText,
                          ValueKind kind = ValueKind::Text);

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

}  // namespace LookupStatement
