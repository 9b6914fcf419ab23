#pragma once
// Module-wide format settings: the separators of the user's locale, the short date format and
// the display masks the report uses. One instance per process, like the locale settings the
// module's forms and report read everywhere.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

class FormatSettings {
public:
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    // Masks in the original toolkit's notation: "/" and ":" stand for the separators above,
    // "mm" after a day or before a year is the month, "nn" the minutes.
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");

    // The process-wide settings, taken from the system locale on first use.
    static FormatSettings &global();

    // Settings of a locale; the bare C/POSIX locale gives the plant's Brazilian settings.
    static FormatSettings fromLocale(const QLocale &locale);

    // Formats a number with a mask such as "#,0.0;-#,0.0" (positive;negative sections,
    // "," anywhere in the integer part groups thousands, zeros after "." are decimals).
    QString formatFloat(const QString &mask, double value) const;
    // Plain decimal text with the locale's decimal separator and as many decimals as needed.
    QString floatToText(double value) const;
    // Reads decimal text written with the locale's decimal separator; false when it is not a
    // number. Thousands separators are not accepted.
    bool textToFloat(const QString &text, double *value) const;

    QString formatDate(const QDate &date) const;  // with shortDateFormat
    QString formatDateTime(const QDateTime &dateTime) const;  // short date + " " + long time
    // Formats with a mask in the toolkit's notation (d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss).
    QString formatWithMask(const QString &mask, const QDateTime &dateTime) const;
    // Reads a date written with shortDateFormat; an invalid QDate when the text is not one or its
    // year is not one the module accepts (DateInput says which it is).
    QDate parseDate(const QString &text) const;
};

// Date-times as day numbers counted from 30 December 1899, the time of day as the fraction: of
// the value's fields, and back to a zone-free value (ZoneFree).
double toDayNumber(const QDateTime &dateTime);
QDateTime fromDayNumber(double days);
