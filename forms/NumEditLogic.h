#pragma once
// The rules of the numeric edit box, apart from any window: how its text reads as a number,
// the two texts it shows a value in, the range check, and the key filter that decides what a
// typed character does to the text, the caret and the selection.

#include <QChar>
#include <QString>
#include <functional>

// The box's text with its caret and selection. selStart is the caret when nothing is selected,
// otherwise the start of the selection (the caret may stand at either end of it).
struct NumEditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    // An empty text counts as wholly selected, as the filter's rules expect.
    bool wholeTextSelected() const { return selLength == text.size(); }
};

class NumEditLogic {
public:
    // Control characters the box takes besides digits, separators and the sign.
    static constexpr char16_t CtrlC = 3;
    static constexpr char16_t Backspace = 8;
    static constexpr char16_t CtrlV = 22;
    static constexpr char16_t CtrlX = 24;

    static constexpr int MaxDecimals = 255;

    // Whether a text fits in the box; an empty function means any text fits.
    using Fits = std::function<bool(const QString &)>;

    struct Typed {
        char16_t received = 0;  // what the edit was given after the filter, 0 for nothing
        bool beeped = false;  // the character was refused
    };

    // decimals is clamped to 0..MaxDecimals. componentName is the box's name: a text equal to
    // it reads as 0.
    NumEditLogic(int decimals, QChar decimalSeparator, QChar thousandSeparator, QString componentName = {});
    // With the separators of FormatSettings::global().
    static NumEditLogic withGlobalSeparators(int decimals, const QString &componentName = {});

    int decimals() const { return m_decimals; }
    QChar decimalSeparator() const { return m_decimalSeparator; }
    QChar thousandSeparator() const { return m_thousandSeparator; }

    // Reads any text: digits and the first decimal separator count, everything else is skipped;
    // a leading "-" makes a non-zero result negative.
    double parse(const QString &text) const;
    // The value with exactly decimals() digits after the decimal separator, no grouping.
    QString fixedText(double value) const;
    // The fixed text with thousands separators.
    QString separatedText(double value) const;
    // Both limits 0 means no range.
    static bool inRange(double value, double minValue, double maxValue);

    // The key filter for one typed character: adjusts the state where the character's rules
    // say so and returns the character the edit is to receive (0 for none). *beeped tells
    // whether the character was refused.
    char16_t filterKey(NumEditState &state, char16_t key, bool *beeped) const;
    // What the edit itself does with a received character: Backspace deletes the selection or
    // the character before the caret, a printable character replaces the selection if the
    // result fits. The clipboard characters leave the state alone (the widget acts on them).
    static void receive(NumEditState &state, char16_t key, const Fits &fits = {});
    // Replaces the selection with as much of text, from its start, as fits; nothing changes
    // when not even one character fits.
    static void insertText(NumEditState &state, const QString &text, const Fits &fits = {});
    // filterKey() then receive(): one typed character from start to end.
    Typed type(NumEditState &state, char16_t key, const Fits &fits = {}) const;

private:
    // The steps of filterKey, in order; each returns the key that goes on (0 for none).
    // Refuses what cannot be typed (beeping), the decimal point becoming the separator.
    char16_t screenKey(const NumEditState &state, char16_t key, bool *beeped) const;
    // The minus key toggles the sign.
    char16_t toggleSign(NumEditState &state, char16_t key) const;
    // A second separator moves the caret; a first one cuts the digits it would put past decimals().
    char16_t placeSeparator(NumEditState &state, char16_t key) const;
    // A digit typed into a full fraction.
    char16_t fitFraction(NumEditState &state, char16_t key, bool *beeped) const;

    int m_decimals;
    QChar m_decimalSeparator;
    QChar m_thousandSeparator;
    QString m_componentName;
};
