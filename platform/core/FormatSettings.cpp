#include "platform/core/FormatSettings.h"

#include "platform/core/DateInput.h"
#include "platform/core/ZoneFreeDate.h"

#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 30 December 1899, as a constant (no constructor to run at load).
constexpr QDate kDayZero = QDate::fromJulianDay(2415019);

// The plant's own settings, used when the process has no locale of its own.
FormatSettings brazilian()
{
    FormatSettings s;
    s.dateSeparator = QLatin1Char('/');
    s.timeSeparator = QLatin1Char(':');
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    return s;
}

struct MaskSection {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    int minIntegerDigits = 0;
};

MaskSection parseSection(const QString &section)
{
    MaskSection m;
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m.prefix = section;
        return m;
    }
    m.prefix = section.left(first);
    m.suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const int dot = body.indexOf(QLatin1Char('.'));
    const QString integerPart = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    m.thousands = integerPart.contains(QLatin1Char(','));
    m.minIntegerDigits = integerPart.count(QLatin1Char('0'));
    m.minDecimals = fraction.count(QLatin1Char('0'));
    m.maxDecimals = m.minDecimals + fraction.count(QLatin1Char('#'));
    return m;
}

// A mask's sections: the first for every value, the second (when there is one) for negatives.
struct ParsedMask {
    QString mask;
    MaskSection positive;
    MaskSection negative;
    bool hasNegative = false;
};

// A report formats thousands of values through a few masks: each is parsed once. (A plain
// static, not thread_local: a thread_local would keep the module loaded past the host's
// dlclose, and its shut-down would then run after Qt's own.)
ParsedMask parsedMask(const QString &mask)
{
    static QMutex mutex;
    static std::vector<ParsedMask> cache;
    QMutexLocker lock(&mutex);
    for (const ParsedMask &parsed : cache) {
        if (parsed.mask == mask)
            return parsed;
    }
    if (cache.size() >= 16)
        cache.clear();
    const QStringList sections = mask.split(QLatin1Char(';'));
    ParsedMask parsed;
    parsed.mask = mask;
    parsed.positive = parseSection(sections.at(0));
    parsed.hasNegative = sections.size() > 1;
    if (parsed.hasNegative)
        parsed.negative = parseSection(sections.at(1));
    cache.push_back(parsed);
    return parsed;
}

QString groupThousands(const QString &digits, QChar separator)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

}  // namespace

FormatSettings &FormatSettings::global()
{
    static FormatSettings settings = fromLocale(QLocale::system());
    return settings;
}

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return brazilian();
    FormatSettings s;
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator = locale.groupSeparator().isEmpty() ? QLatin1Char(' ') : locale.groupSeparator().at(0);
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    for (QChar c : dateFormat) {
        if (!c.isLetter()) {
            s.dateSeparator = c;
            break;
        }
    }
    const QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    for (QChar c : timeFormat) {
        if (!c.isLetter() && c != QLatin1Char(' ')) {
            s.timeSeparator = c;
            break;
        }
    }
    return s;
}

QString FormatSettings::formatFloat(const QString &mask, double value) const
{
    const ParsedMask parsed = parsedMask(mask);
    const bool negative = value < 0;
    double magnitude = value;
    if (negative && parsed.hasNegative)
        magnitude = -value;
    const MaskSection &m = negative && parsed.hasNegative ? parsed.negative : parsed.positive;
    QString number = QString::number(std::fabs(magnitude), 'f', m.maxDecimals);
    // Sections without their own sign print the value's sign in front.
    const bool signNeeded = magnitude < 0;
    QString integerDigits = number;
    QString fraction;
    const int dot = number.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        integerDigits = number.left(dot);
        fraction = number.mid(dot + 1);
        while (fraction.size() > m.minDecimals && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    if (integerDigits == QLatin1String("0") && m.minIntegerDigits == 0 && !fraction.isEmpty())
        integerDigits.clear();
    while (integerDigits.size() < m.minIntegerDigits)
        integerDigits.prepend(QLatin1Char('0'));
    const bool roundsToZero =
        std::none_of(number.cbegin(), number.cend(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (m.thousands)
        integerDigits = groupThousands(integerDigits, thousandSeparator);
    QString out = m.prefix;
    if (signNeeded && !roundsToZero)
        out += QLatin1Char('-');
    out += integerDigits;
    if (!fraction.isEmpty())
        out += decimalSeparator + fraction;
    out += m.suffix;
    return out;
}

QString FormatSettings::floatToText(double value) const
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
        text = QString::number(value, 'f', 15).remove(trailingZeros);
    }
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

bool FormatSettings::textToFloat(const QString &text, double *value) const
{
    static const QRegularExpression shape(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    QString t = text;
    if (decimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(decimalSeparator, QLatin1Char('.'));
    }
    if (!shape.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

QString FormatSettings::formatDate(const QDate &date) const
{
    return formatWithMask(shortDateFormat, ZoneFree::dateTime(date));
}

QString FormatSettings::formatDateTime(const QDateTime &dateTime) const
{
    return formatWithMask(shortDateFormat + QLatin1Char(' ') + longTimeFormat, dateTime);
}

QString FormatSettings::formatWithMask(const QString &mask, const QDateTime &dateTime) const
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    QString out;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < mask.size() && mask.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    bool lastWasHour = false;
    while (i < mask.size()) {
        const QChar c = mask.at(i).toLower();
        int n = 0;
        if (c == QLatin1Char('d')) {
            n = run(c);
            out += n >= 2 ? QString::asprintf("%02d", d.day()) : QString::number(d.day());
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            n = run(c);
            // "mm" right after an hour is the minutes, as in the toolkit's masks.
            const int v = lastWasHour ? t.minute() : d.month();
            out += n >= 2 ? QString::asprintf("%02d", v) : QString::number(v);
            lastWasHour = false;
        } else if (c == QLatin1Char('y')) {
            n = run(c);
            out += n <= 2 ? QString::asprintf("%02d", d.year() % 100) : QString::asprintf("%04d", d.year());
            lastWasHour = false;
        } else if (c == QLatin1Char('h')) {
            n = run(c);
            out += n >= 2 ? QString::asprintf("%02d", t.hour()) : QString::number(t.hour());
            lastWasHour = true;
        } else if (c == QLatin1Char('n')) {
            n = run(c);
            out += n >= 2 ? QString::asprintf("%02d", t.minute()) : QString::number(t.minute());
            lastWasHour = false;
        } else if (c == QLatin1Char('s')) {
            n = run(c);
            out += n >= 2 ? QString::asprintf("%02d", t.second()) : QString::number(t.second());
            lastWasHour = false;
        } else if (c == QLatin1Char('/')) {
            n = 1;
            out += dateSeparator;
        } else if (c == QLatin1Char(':')) {
            n = 1;
            out += timeSeparator;
        } else {
            n = 1;
            out += mask.at(i);
        }
        i += n;
    }
    return out;
}

QDate FormatSettings::parseDate(const QString &text) const
{
    // Day, month, year in that order with the locale's separator, of the years the module takes.
    return DateInput::read(text, *this).date;
}

double toDayNumber(const QDateTime &dateTime)
{
    const qint64 days = kDayZero.daysTo(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDayNumber(double value)
{
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    const int msecs = static_cast<int>(std::llround(fraction * 86400000.0));
    // The fraction is a time of day: added zone-free, so a change of daylight saving moves nothing.
    return ZoneFree::dateTime(date).addMSecs(msecs);
}
