#include "lookup/LookupStatement.h"

#include "platform/core/DateInput.h"
#include "platform/data/SqlLexer.h"

#include <QSet>
#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace LookupStatement {

QStringList operators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString asciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return result;
}

Predicate predicate(const QString &operador, const QString &valor)
{
    const QString value = trimBlanks(valor);
    // A text longer than any VARCHAR2 holds goes as it is: no index can serve it, and no VARCHAR2
    // value equals or contains it.
    const QString param = value.size() + 2 <= MaxCastLength
        ? QStringLiteral("CAST(:%1 AS VARCHAR2(%2))").arg(ValueParam).arg(MaxCastLength)
        : QLatin1Char(':') + ValueParam;
    const QString percent = QStringLiteral("%");
    if (operador == QLatin1String("Contendo"))
        return {QStringLiteral("LIKE ") + param, percent + value + percent};
    if (operador == QLatin1String("Iniciado"))
        return {QStringLiteral("LIKE ") + param, value + percent};
    if (operador == QLatin1String("Finalizado"))
        return {QStringLiteral("LIKE ") + param, percent + value};
    // The comparison operators are written into the statement, so only the offered ones pass.
    static const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (!comparisons.contains(operador))
        throw ModuleError(
            QStringLiteral("O operador de pesquisa \"%1\" não é um dos operadores que a pesquisa oferece.").arg(operador));
    return {operador + QLatin1Char(' ') + param, value};
}

namespace {

bool isComparison(const QString &operador)
{
    static const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return comparisons.contains(operador);
}

// A number as the module writes it: 1234,5, or with its thousands grouped, 1.234,5.
bool readNumber(const QString &text, double *value)
{
    const FormatSettings &f = FormatSettings::global();
    if (f.textToFloat(text, value))
        return std::isfinite(*value);
    // Built for each call: the pattern carries the separators of the settings at that moment.
    const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(%1\\d{3})+(%2\\d+)?$")
                                         .arg(QRegularExpression::escape(QString(f.thousandSeparator)),
                                              QRegularExpression::escape(QString(f.decimalSeparator))));
    if (!grouped.match(text).hasMatch())  // clazy:exclude=use-static-qregularexpression
        return false;
    QString plain = text;
    plain.remove(f.thousandSeparator);
    return f.textToFloat(plain, value) && std::isfinite(*value);
}

// The typed value of a search text, null for an empty one; invalid when it is not of the kind.
QVariant typedValue(ValueKind kind, const QString &text, bool *ok)
{
    *ok = true;
    if (text.isEmpty())
        return kind == ValueKind::Number ? QVariant(QMetaType::fromType<double>()) : QVariant(QMetaType::fromType<QDate>());
    if (kind == ValueKind::Number) {
        double v = 0;
        *ok = readNumber(text, &v);
        return v;
    }
    const QDate day = FormatSettings::global().parseDate(text);
    *ok = day.isValid();
    return day;
}

// The comparison of a date field with the day bound to the value, by days.
QString dayComparison(const QString &column, const QString &operador)
{
    const QString day = QStringLiteral("CAST(:%1 AS DATE)").arg(ValueParam);
    const QString next = day + QStringLiteral(" + 1");
    if (operador == QLatin1String("="))
        return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(column, day, next);
    if (operador == QLatin1String("<>"))
        return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(column, day, next);
    if (operador == QLatin1String("<"))
        return QStringLiteral("%1 < %2").arg(column, day);
    if (operador == QLatin1String("<="))
        return QStringLiteral("%1 < %2").arg(column, next);
    if (operador == QLatin1String(">"))
        return QStringLiteral("%1 >= %2").arg(column, next);
    return QStringLiteral("%1 >= %2").arg(column, day);
}

}  // namespace

ValueKind valueKindOf(DataType fieldType)
{
    if (isNumeric(fieldType))
        return ValueKind::Number;
    if (isDateTime(fieldType))
        return ValueKind::Date;
    return ValueKind::Text;
}

QString typedValueProblem(ValueKind kind, const QString &operador, const QString &searchText, const QString &fieldName)
{
    if (kind == ValueKind::Text || !isComparison(operador))
        return QString();
    const QString text = trimBlanks(searchText);
    bool ok = false;
    typedValue(kind, text, &ok);
    if (ok)
        return QString();
    if (kind == ValueKind::Number)
        return QStringLiteral("\"%1\" não é um número: o campo %2 é numérico. Escreva o valor como 1234,5 ou 1.234,5.")
            .arg(text, fieldName);
    // A day that does not exist, or one outside the years the module takes, is said as such: no
    // statement is sent for it.
    const DateInput::Reading reading = DateInput::read(text);
    if (reading.problem == DateInput::Problem::NoSuchDay)
        return QStringLiteral("A data \"%1\" não existe: %2.").arg(text, reading.detail);
    if (reading.problem == DateInput::Problem::OutOfRange)
        return QStringLiteral("A data \"%1\" está fora das datas aceitas: %2.").arg(text, reading.detail);
    return QStringLiteral(
               "\"%1\" não é uma data: o campo %2 é uma data. Escreva o valor como dd/mm/aaaa, por exemplo 15/12/2026.")
        .arg(text, fieldName);
}

Condition searchCondition(const QString &fieldName, CaseOption option, const QString &operador, const QString &searchText,
                          ValueKind kind)
{
    if (kind != ValueKind::Text && isComparison(operador)) {
        const QString problem = typedValueProblem(kind, operador, searchText, fieldName);
        if (!problem.isEmpty())
            throw ModuleError(problem);
        bool ok = false;
        Condition c;
        c.typed = true;
        c.typedValue = typedValue(kind, trimBlanks(searchText), &ok);
        const QString column = quotedName(fieldName);
        c.whereLine = QStringLiteral("WHERE ")
            + (kind == ValueKind::Date ? dayComparison(column, operador)
                                       : QStringLiteral("%1 %2 :%3").arg(column, operador, ValueParam));
        return c;
    }
    QString value = searchText;
    QString column = quotedName(fieldName);
    switch (option) {
    case CaseOption::Maiuscula:
        value = asciiUpper(value);
        column = QStringLiteral("Upper(%1)").arg(column);
        break;
    case CaseOption::Minuscula:
        value = asciiLower(value);
        column = QStringLiteral("Lower(%1)").arg(column);
        break;
    case CaseOption::Identico:
        break;
    }
    const Predicate p = predicate(operador, value);
    Condition c;
    c.whereLine = QStringLiteral("WHERE ") + column + QLatin1Char(' ') + p.sql;
    c.value = p.value;
    return c;
}

namespace {

using SqlLexer::Kind;
using SqlLexer::Token;

// The name Oracle gives the select-list item `item` (its significant tokens); empty for "*".
QString itemName(const QList<Token> &item)
{
    if (item.isEmpty() || item.last().isSymbol("*"))
        return QString();
    const Token &last = item.last();
    const bool named = last.kind == Kind::Word || last.kind == Kind::QuotedName;
    const Token *before = item.size() > 1 ? &item[item.size() - 2] : nullptr;
    const bool aliasOrColumn = named
        && (!before || before->isSymbol(".") || before->isWord("AS") || before->kind == Kind::Word
            || before->kind == Kind::QuotedName || before->kind == Kind::Number || before->kind == Kind::String
            || before->isSymbol(")"));
    // "CASE ... END" ends with a word that is no alias.
    const bool caseEnd =
        last.isWord("END") && std::any_of(item.begin(), item.end(), [](const Token &t) { return t.isWord("CASE"); });
    if (aliasOrColumn && !caseEnd) {
        if (last.kind == Kind::Word)
            return last.text.toUpper();
        return last.text.mid(1, last.text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    // An expression without an alias: Oracle names it by its text, blanks dropped.
    QString text;
    for (const Token &t : item)
        text += t.kind == Kind::Word ? t.text.toUpper() : t.text;
    return text;
}

}  // namespace

QStringList selectListNames(const QString &sql)
{
    const SqlLexer::Result lexed = SqlLexer::tokenize(sql);
    QList<Token> tokens;
    for (const Token &t : lexed.tokens) {
        if (t.significant())
            tokens << t;
    }
    if (tokens.isEmpty() || !tokens.first().isWord("SELECT"))
        return {};
    int i = 1;
    if (i < tokens.size() && (tokens[i].isWord("DISTINCT") || tokens[i].isWord("UNIQUE") || tokens[i].isWord("ALL")))
        ++i;
    QStringList names;
    QList<Token> item;
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (depth == 0 && (t.isWord("FROM") || t.isSymbol(","))) {
            if (const QString name = itemName(item); !name.isEmpty())
                names << name;
            item.clear();
            if (t.isWord("FROM"))
                return names;
            continue;
        }
        if (t.isSymbol("("))
            ++depth;
        else if (t.isSymbol(")"))
            --depth;
        item << t;
    }
    return names;  // no FROM at its level: what was read
}

QString columnNamesProblem(const QStringList &names)
{
    QSet<QString> seen;
    for (const QString &name : names) {
        if (name.contains(QLatin1Char('"')) || name.contains(QChar(0)))
            return QStringLiteral("O nome da coluna %1 do comando da pesquisa contém aspas (\"), que o Oracle não aceita num "
                                  "nome entre aspas: dê-lhe outro nome (AS ...).")
                .arg(name);
        if (name.size() > 30)
            return QStringLiteral("O nome da coluna %1 do comando da pesquisa tem %2 caracteres: o Oracle anterior à versão "
                                  "12.2 aceita até 30; dê-lhe um nome mais curto (AS ...).")
                .arg(name)
                .arg(name.size());
        if (seen.contains(name))
            return QStringLiteral("A coluna %1 aparece duas vezes no resultado do comando da pesquisa: dê a cada coluna um "
                                  "nome próprio (AS ...), como o Oracle exige.")
                .arg(name);
        seen.insert(name);
    }
    return QString();
}

QStringList wrapped(const QString &head, const QString &sql, const QString &tail)
{
    return {head, sql, tail, WhereMarker, OrderByMarker};
}

int markerLine(const QStringList &lines, const QString &marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).trimmed() == marker)
            return int(i);
    }
    return -1;
}

QStringList withWhereLine(const QStringList &lines, const QString &whereLine)
{
    const int where = markerLine(lines, WhereMarker);
    const int orderBy = markerLine(lines, OrderByMarker);
    if (where < 0 || orderBy <= where)
        throw ModuleError(QStringLiteral("O comando da pesquisa perdeu as suas marcas de cláusula; abra a pesquisa novamente."));
    QStringList result = lines.mid(0, where);
    result << WhereMarker << whereLine;
    result << lines.mid(orderBy);
    return result;
}

QStringList withOrderBy(const QStringList &lines, const QString &fieldName)
{
    const int orderBy = markerLine(lines, OrderByMarker);
    QStringList result = orderBy < 0 ? lines : lines.mid(0, orderBy);
    result << OrderByMarker << QStringLiteral("ORDER BY ") + quotedName(fieldName);
    return result;
}

int removeLastNamed(QStringList &names, const QString &upperName)
{
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (names.at(i).toUpper() == upperName) {
            names.removeAt(i);
            return int(i);
        }
    }
    return -1;
}

int selectionAfterRemoval(int selected, int removed, int sizeBefore)
{
    if (selected < 0 || selected >= sizeBefore || selected == removed)
        return -1;
    if (removed >= 0 && selected > removed)
        return selected - 1;
    return selected;
}

}  // namespace LookupStatement
