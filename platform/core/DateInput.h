#pragma once
// The dates the module takes from outside (an export's arguments, the host's options, a date
// box, a typed lookup search, a period, the archive): written dd/mm/aaaa, and of the years 1900 to
// 2999. Every slaughter a plant records falls in them; a date outside is a typing mistake or a
// probe, and is refused here with a sentence saying so before any statement is sent, instead of
// reaching the database (which quotes the statement in its error, or runs for millions of days).
// A date that cannot exist ("31/02/2026") is told apart from a text that is no date at all.

#include "platform/core/FormatSettings.h"

#include <QDate>
#include <QString>

namespace DateInput {

constexpr int FirstYear = 1900;
constexpr int LastYear = 2999;

// 01/01/1900 and 31/12/2999.
QDate firstDay();
QDate lastDay();
// A valid date of the years above.
bool accepted(const QDate &date);

enum class Problem { None, Format, NoSuchDay, OutOfRange };

struct Reading {
    QDate date;  // valid only when problem is None
    Problem problem = Problem::None;
    QString detail;  // why, as a clause: "o mês 02/2026 tem 28 dias", "o ano deve estar entre 1900 e 2999"
};

// Reads day, month and year separated by the settings' date separator: one or two digits for the
// day and the month, the year in full (or its last two digits, taken as 20yy).
Reading read(const QString &text, const FormatSettings &settings = FormatSettings::global());

// Why day, month and year name no day, as a clause ("não há mês 13", "não há dia 00", "o mês
// 02/2026 tem 28 dias"); empty when they name one.
QString dayProblem(int year, int month, int day);
// The clause refusing a year outside the accepted ones.
QString rangeDetail();

// The reading as a sentence for an operator; `which` names the date in it ("inicial", "final",
// or empty): "'15-11-2026' não é uma data válida: escreva-a como dd/mm/aaaa.", "A data final
// 31/02/2026 não existe: o mês 02/2026 tem 28 dias.", "A data 15/11/-2026 está fora das datas
// aceitas: o ano deve estar entre 1900 e 2999." Empty for an accepted date.
QString sentence(const Reading &reading, const QString &text, const QString &which = QString());

// The date `text` names; a ModuleError with the sentence above when it names none that is accepted.
QDate require(const QString &text, const QString &which = QString());

}  // namespace DateInput
