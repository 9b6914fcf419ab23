#include "lookup/LookupStatement.h"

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
    const QString param = QLatin1Char(':') + ValueParam;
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
                                       : column + QLatin1Char(' ') + predicate(operador, QString()).sql);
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
