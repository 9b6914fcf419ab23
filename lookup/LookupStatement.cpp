#include "lookup/LookupStatement.h"

#include "platform/Errors.h"

namespace LookupStatement {

QStringList operators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<>")};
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
    static const QStringList comparisons = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="),
                                            QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (!comparisons.contains(operador))
        throw ModuleError(QStringLiteral("O operador de pesquisa \"%1\" não é um dos operadores que a pesquisa oferece.").arg(operador));
    return {operador + QLatin1Char(' ') + param, value};
}

Condition searchCondition(const QString &fieldName, CaseOption option, const QString &operador, const QString &searchText)
{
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
    return {QStringLiteral("WHERE ") + column + QLatin1Char(' ') + p.sql, p.value};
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

} // namespace LookupStatement
