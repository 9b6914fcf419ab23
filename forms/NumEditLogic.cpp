#include "forms/NumEditLogic.h"

#include "platform/core/FormatSettings.h"

#include <algorithm>
#include <utility>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAcceptedCharacter(char16_t key)
{
    switch (key) {
    case NumEditLogic::CtrlC:
    case NumEditLogic::Backspace:
    case NumEditLogic::CtrlV:
    case NumEditLogic::CtrlX:
    case u',':
    case u'-':
    case u'.':
        return true;
    default:
        return key >= u'0' && key <= u'9';
    }
}

}  // namespace

NumEditLogic::NumEditLogic(int decimals, QChar decimalSeparator, QChar thousandSeparator, QString componentName)
    : m_decimals(std::clamp(decimals, 0, MaxDecimals)),
      m_decimalSeparator(decimalSeparator),
      m_thousandSeparator(thousandSeparator),
      m_componentName(std::move(componentName))
{}

NumEditLogic NumEditLogic::withGlobalSeparators(int decimals, const QString &componentName)
{
    const FormatSettings &settings = FormatSettings::global();
    return NumEditLogic(decimals, settings.decimalSeparator, settings.thousandSeparator, componentName);
}

double NumEditLogic::parse(const QString &text) const
{
    if (text == m_componentName)
        return 0;
    // The working text starts as "0" so that "", "," and "abc" all read as a number.
    QString working = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isAsciiDigit(c)) {
            working += c;
        } else if (c == m_decimalSeparator && !separatorSeen) {
            working += QLatin1Char('.');
            separatorSeen = true;
        }
    }
    if (working == QLatin1String("0"))
        return 0;
    const double number = working.toDouble();
    if (number != 0 && text.startsWith(QLatin1Char('-')))
        return -number;
    return number;
}

QString NumEditLogic::fixedText(double value) const
{
    QString text = QString::number(value, 'f', m_decimals);
    // A value that rounds to zero shows no sign, so "-0,00" never appears.
    if (text.startsWith(QLatin1Char('-'))
        && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); }))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), m_decimalSeparator);
    return text;
}

QString NumEditLogic::separatedText(double value) const
{
    QString text = fixedText(value);
    const int firstDigit = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int integerEnd = text.indexOf(m_decimalSeparator);
    if (integerEnd < 0)
        integerEnd = text.size();
    for (int i = integerEnd - 3; i > firstDigit; i -= 3)
        text.insert(i, m_thousandSeparator);
    return text;
}

bool NumEditLogic::inRange(double value, double minValue, double maxValue)
{
    if (minValue == 0 && maxValue == 0)
        return true;
    return minValue <= value && value <= maxValue;
}

char16_t NumEditLogic::filterKey(NumEditState &s, char16_t key, bool *beeped) const
{
    *beeped = false;
    key = screenKey(s, key, beeped);
    key = toggleSign(s, key);
    key = placeSeparator(s, key);
    return fitFraction(s, key, beeped);
}

char16_t NumEditLogic::screenKey(const NumEditState &s, char16_t key, bool *beeped) const
{
    if (key == 0)
        return 0;
    const char16_t separator = m_decimalSeparator.unicode();
    if (key == u',' || key == u'.')
        key = separator;
    // Nothing can be typed in front of the minus sign.
    const bool inFrontOfMinus = parse(s.text) < 0 && s.selStart == 0 && s.selLength == 0 && key != u'-';
    if (!isAcceptedCharacter(key) || inFrontOfMinus || (key == separator && m_decimals == 0)) {
        *beeped = true;
        return 0;
    }
    return key;
}

char16_t NumEditLogic::toggleSign(NumEditState &s, char16_t key) const
{
    // The minus key toggles the sign and is never typed itself, unless it replaces the whole text.
    if (key != u'-' || s.wholeTextSelected())
        return key;
    const int caret = s.selStart;
    const int oldLength = s.text.size();
    const double value = parse(s.text);
    if (value > 0)
        s.text.prepend(QLatin1Char('-'));
    else if (value < 0)
        s.text.remove(0, 1);
    // The caret stays beside the same digit.
    s.selStart = std::max(0, caret + int(s.text.size()) - oldLength);
    s.selLength = 0;
    return 0;
}

char16_t NumEditLogic::placeSeparator(NumEditState &s, char16_t key) const
{
    if (key == 0 || key != m_decimalSeparator.unicode() || s.wholeTextSelected())
        return key;
    const int existing = s.text.indexOf(m_decimalSeparator);
    if (existing >= 0) {
        // A second separator only moves the caret behind the first one.
        s.selStart = existing + 1;
        s.selLength = 0;
        return 0;
    }
    if (s.selStart + m_decimals < s.text.size()) {
        // No more than decimals() digits may follow the separator about to be typed.
        s.text.truncate(s.selStart + m_decimals);
        s.selLength = 0;
    }
    return key;
}

char16_t NumEditLogic::fitFraction(NumEditState &s, char16_t key, bool *beeped) const
{
    // A full fraction takes no more digits: inside it the typed digit pushes out the last one,
    // at its end it is refused.
    if (key == 0 || key == Backspace)
        return key;
    const int p = s.text.indexOf(m_decimalSeparator) + 1;  // counted from 1, 0 when none
    const int n = s.text.size();
    if (p > 0 && s.selStart >= p && n - p >= m_decimals && s.selLength == 0) {
        if (s.selStart < n) {
            s.text.chop(1);
        } else {
            *beeped = true;
            return 0;
        }
    }
    return key;
}

void NumEditLogic::receive(NumEditState &s, char16_t key, const Fits &fits)
{
    switch (key) {
    case 0:
    case CtrlC:
    case CtrlV:
    case CtrlX:
        return;
    case Backspace:
        if (s.selLength > 0) {
            s.text.remove(s.selStart, s.selLength);
        } else if (s.selStart > 0) {
            s.text.remove(s.selStart - 1, 1);
            --s.selStart;
        }
        s.selLength = 0;
        return;
    default:
        insertText(s, QString(QChar(key)), fits);
    }
}

void NumEditLogic::insertText(NumEditState &s, const QString &text, const Fits &fits)
{
    QString rest = s.text;
    rest.remove(s.selStart, s.selLength);
    auto withPrefix = [&](qsizetype n) {
        QString candidate = rest;
        candidate.insert(s.selStart, text.left(n));
        return candidate;
    };
    qsizetype taken = text.size();
    if (fits) {
        taken = 0;
        while (taken < text.size() && fits(withPrefix(taken + 1)))
            ++taken;
    }
    if (taken == 0)
        return;
    s.text = withPrefix(taken);
    s.selStart += int(taken);
    s.selLength = 0;
}

NumEditLogic::Typed NumEditLogic::type(NumEditState &state, char16_t key, const Fits &fits) const
{
    Typed result;
    result.received = filterKey(state, key, &result.beeped);
    receive(state, result.received, fits);
    return result;
}
