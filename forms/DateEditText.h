#pragma once
// What a date box makes of the text typed in it ("dd/mm/aaaa"): the date it names, or why it
// names none, said to the operator together with the date that stays in the box.

#include <QDate>
#include <QString>

namespace DateEditText {

// The date "dd/mm/aaaa" names; invalid when it names none (incomplete, a month or a day that
// does not exist).
QDate parse(const QString &text);

// Empty when `text` names a date; otherwise the sentence refusing it, which says why and that
// `kept` stays.
QString refusal(const QString &text, const QDate &kept);

}  // namespace DateEditText
