#pragma once
// What a date box makes of the text typed in it ("dd/mm/aaaa"): the date it names, or why it
// names none, said to the operator together with the date that stays in the box. Only the years
// the module accepts (DateInput: 1900 to 2999) are dates here.

#include <QDate>
#include <QString>

namespace DateEditText {

// The date "dd/mm/aaaa" names; invalid when it names none (incomplete, a month or a day that
// does not exist, a year outside the accepted ones).
QDate parse(const QString &text);

// Empty when `text` names a date; otherwise the sentence refusing it, which says why and that
// `kept` stays.
QString refusal(const QString &text, const QDate &kept);

}  // namespace DateEditText
