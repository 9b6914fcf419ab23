// The lookup dialogs' statement building: search condition, clause markers and order. The input
// is lines of text:
//
//     <case option> <operator position, 9 and above: line 4 as the operator> <default field>
//     <search column>
//     <typed search value>
//     <order field>
//     <operator text>
//     <the caller's statement, any number of lines>
#include "FuzzCheck.h"
#include "lookup/LookupStatement.h"
#include "platform/core/Errors.h"
#include "platform/data/Placeholders.h"

#include <QString>
#include <QStringList>

using namespace LookupStatement;

namespace {

// The placeholders the data layer would bind in these lines, joined as the query joins them.
QStringList placeholders(const QStringList &lines)
{
    return placeholderNames(lines.join(QLatin1Char('\n')));
}

bool isOnlyValueParam(const QStringList &names)
{
    return names.size() == 1 && names.first().compare(ValueParam, Qt::CaseInsensitive) == 0;
}

void checkPredicate(const QString &op, const QString &value)
{
    const bool offered = operators().contains(op);
    try {
        const Predicate p = predicate(op, value);
        FUZZ_CHECK(offered);
        FUZZ_CHECK(isOnlyValueParam(placeholderNames(p.sql)));
        FUZZ_CHECK(p.value.contains(trimBlanks(value)));
    } catch (const ModuleError &) {
        FUZZ_CHECK(!offered);
    }
}

// The clause lines around the caller's statement; throws ModuleError when markers are missing.
void checkClauses(const QStringList &lines, const QString &whereLine, const QString &orderField)
{
    const QStringList searched = withWhereLine(lines, whereLine);
    const int where = markerLine(searched, WhereMarker);
    FUZZ_CHECK(where >= 0 && where + 2 < searched.size());
    FUZZ_CHECK(searched.mid(0, where) == lines.mid(0, markerLine(lines, WhereMarker)));
    FUZZ_CHECK(searched.at(where + 1) == whereLine);
    FUZZ_CHECK(markerLine(searched, OrderByMarker) == where + 2);
    // A second search replaces the first one's line instead of adding to it.
    FUZZ_CHECK(withWhereLine(searched, whereLine) == searched);

    const QStringList ordered = withOrderBy(searched, orderField);
    FUZZ_CHECK(markerLine(ordered, OrderByMarker) == ordered.size() - 2);
    FUZZ_CHECK(ordered.last() == QStringLiteral("ORDER BY ") + quotedName(orderField));
    // The order survives a later search, and the search survives a later order.
    FUZZ_CHECK(withWhereLine(ordered, whereLine) == ordered);
    FUZZ_CHECK(withOrderBy(ordered, orderField) == ordered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    const auto line = [&](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    const QStringList config = line(0).split(QLatin1Char(' '));
    const auto number = [&](int i) { return i < config.size() ? config.at(i).toInt() : 0; };

    const CaseOption option = CaseOption(qAbs(number(0) % 3));
    const int opIndex = number(1);
    const QString op = opIndex >= 0 && opIndex < operators().size() ? operators().at(opIndex) : line(4);
    const QString field = line(1);
    const QString typed = line(2);
    const QString orderField = line(3);
    const QStringList statement = lines.mid(5);

    // Names are quoted identifiers: whatever they hold, the quoting ends where the name does.
    for (const QString &name : {field, orderField}) {
        const QString quoted = quotedName(name);
        FUZZ_CHECK(quoted.startsWith(QLatin1Char('"')) && quoted.endsWith(QLatin1Char('"')));
        FUZZ_CHECK(quoted.mid(1, quoted.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\"")) == name);
        FUZZ_CHECK(placeholderNames(quoted + QStringLiteral(" :AFTER")) == QStringList{QStringLiteral("AFTER")});
    }

    const QString trimmed = trimBlanks(typed);
    FUZZ_CHECK(typed.contains(trimmed));
    FUZZ_CHECK(trimmed.isEmpty() || (trimmed.front().unicode() > 0x20 && trimmed.back().unicode() > 0x20));
    FUZZ_CHECK(asciiUpper(typed).size() == typed.size() && asciiLower(typed).size() == typed.size());
    FUZZ_CHECK(asciiUpper(asciiLower(typed)) == asciiUpper(typed));

    checkPredicate(op, typed);
    checkPredicate(line(4), typed);

    try {
        const Condition condition = searchCondition(field, option, op, typed);
        // The typed value is bound, never written: the line is the same whatever was typed, and
        // its only placeholder is the value's.
        FUZZ_CHECK(searchCondition(field, option, op, QString()).whereLine == condition.whereLine);
        FUZZ_CHECK(isOnlyValueParam(placeholderNames(condition.whereLine)));

        // The dialogs' own wrapping of the caller's statement always keeps its markers.
        const QString sql = statement.join(QLatin1Char('\n'));
        const QStringList wrappedLines = wrapped(QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"));
        checkClauses(wrappedLines, condition.whereLine, orderField);
        // When the caller's statement closes every literal and comment it opens, the built
        // statement binds the caller's parameters and the value's, nothing else.
        const QString probe = QStringLiteral("R101_PROBE");
        if (placeholderNames(sql + QStringLiteral("\n:") + probe).contains(probe, Qt::CaseInsensitive)) {
            QStringList expected = placeholderNames(sql);
            if (!expected.contains(ValueParam, Qt::CaseInsensitive))
                expected << ValueParam;
            const QStringList built = placeholders(withWhereLine(wrappedLines, condition.whereLine));
            FUZZ_CHECK(built.size() == expected.size());
            for (const QString &name : expected)
                FUZZ_CHECK(built.contains(name, Qt::CaseInsensitive));
        }

        // Any list of lines: markers where the input puts them, or a clear error.
        try {
            checkClauses(statement, condition.whereLine, orderField);
        } catch (const ModuleError &) {
            const int where = markerLine(statement, WhereMarker);
            FUZZ_CHECK(where < 0 || markerLine(statement, OrderByMarker) <= where);
        }
    } catch (const ModuleError &) {
        FUZZ_CHECK(!operators().contains(op));
    }

    // Field list handling of the dialogs.
    QStringList names = statement;
    const int sizeBefore = int(names.size());
    const int removed = removeLastNamed(names, field.toUpper());
    FUZZ_CHECK(removed >= -1 && removed < sizeBefore);
    FUZZ_CHECK(names.size() == (removed < 0 ? sizeBefore : sizeBefore - 1));
    const int selected = selectionAfterRemoval(number(2), removed, sizeBefore);
    FUZZ_CHECK(selected >= -1 && selected < names.size());
    return 0;
}
