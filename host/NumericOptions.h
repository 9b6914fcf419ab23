#pragma once
// The numbers on r101-host's command line (a production line, a time in milliseconds, the
// company and the wait of a scripted step), each read by one reader that refuses anything but a
// whole number in its range and names the option and the text it was given, so "--line abc"
// is refused as such rather than read as line 0.

#include <QString>
#include <QStringList>

namespace NumericOptions {

// The largest ID or code a NUMBER(10) column of the plant database holds.
inline constexpr qint64 LargestId = 9'999'999'999;

// The whole number `text` gives for `option`, from `min` to `max` (blanks around it allowed).
// Anything else throws std::runtime_error: "OPTION deve ser MEANING: um número inteiro de MIN a
// MAX, não 'TEXT'."
qint64 wholeNumber(const QString &option, const QString &text, qint64 min, qint64 max, const QString &meaning);

// A production line's ID, from 1.
double lineId(const QString &option, const QString &text);
// A time to wait, from 0 ms.
int milliseconds(const QString &option, const QString &text);
// A company code, from 0.
double companyCode(const QString &option, const QString &text);

// The numbers of --run's steps (company=N, wait=MS), checked before the first step runs.
void checkSteps(const QStringList &steps);

}  // namespace NumericOptions
