// The numeric edit box's rules driven the way the box drives them: a starting text, then a script
// of typed characters and editing actions. The input is four lines of text:
//
//     <decimals> <max length, 0 for none> <separator pair>
//     <starting text>
//     <clipboard text>
//     <keys>
//
// Keys: every character is typed through the key filter, except the box's own editing actions
//   L R  caret left / right      l r  selection extended left / right      H E  home / end
//   A    select all              D    Delete                                P    Shift+Insert paste
//   B C V X  Backspace, Ctrl+C, Ctrl+V, Ctrl+X typed (as the control characters 8, 3, 22, 24 are)
#include "FuzzCheck.h"
#include "forms/NumEditLogic.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype MaxText = 10000;

struct SeparatorPair {
    char16_t decimal;
    char16_t thousands;
};

const SeparatorPair kSeparators[] = {
    {u',', u'.'}, {u'.', u','}, {u',', u' '}, {u'.', u'\''}, {u',', u'\u00a0'}, {u'\u066b', u'\u066c'},
};

bool validState(const NumEditState &s)
{
    return s.selStart >= 0 && s.selLength >= 0 && s.selStart + s.selLength <= s.text.size();
}

// At most one separator, followed by at most decimals characters: what typing must preserve.
bool fractionWithinLimit(const QString &text, const NumEditLogic &logic)
{
    const qsizetype at = text.indexOf(logic.decimalSeparator());
    if (at < 0)
        return true;
    return text.count(logic.decimalSeparator()) == 1 && text.size() - at - 1 <= logic.decimals();
}

// The box's caret model: an anchor and a caret, the selection between them.
struct Box {
    NumEditState state;
    int anchor = 0;
    int caret = 0;

    void select(int newAnchor, int newCaret)
    {
        const int size = int(state.text.size());
        anchor = std::clamp(newAnchor, 0, size);
        caret = std::clamp(newCaret, 0, size);
        state.selStart = std::min(anchor, caret);
        state.selLength = std::abs(caret - anchor);
    }
    void moveCaret(int to) { select(to, to); }
    void extendTo(int to) { select(anchor, to); }
    // After the logic changed the state.
    void adopt()
    {
        FUZZ_CHECK(validState(state));
        anchor = state.selStart;
        caret = state.selStart + state.selLength;
    }
    QString selectedText() const { return state.text.mid(state.selStart, state.selLength); }
    void removeSelection()
    {
        state.text.remove(state.selStart, state.selLength);
        moveCaret(state.selStart);
    }
};

// The value's two texts agree with each other and with the number of decimals.
void checkTexts(const NumEditLogic &logic, double value)
{
    if (!std::isfinite(value))
        return;
    const QString fixed = logic.fixedText(value);
    const qsizetype at = fixed.indexOf(logic.decimalSeparator());
    if (logic.decimals() == 0)
        FUZZ_CHECK(at < 0);
    else
        FUZZ_CHECK(at >= 0 && fixed.size() - at - 1 == logic.decimals());
    FUZZ_CHECK(!fixed.contains(logic.thousandSeparator()));
    FUZZ_CHECK(logic.fixedText(logic.parse(fixed)) == fixed);

    QString separated = logic.separatedText(value);
    separated.remove(logic.thousandSeparator());
    FUZZ_CHECK(separated == fixed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    const auto line = [&](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    const QStringList config = line(0).split(QLatin1Char(' '));
    const auto number = [&](int i) { return i < config.size() ? config.at(i).toInt() : 0; };

    const int maxLength = std::clamp(number(1), 0, 4096);
    const SeparatorPair pair = kSeparators[std::abs(number(2) % int(std::size(kSeparators)))];
    const NumEditLogic logic(number(0), QChar(pair.decimal), QChar(pair.thousands));
    FUZZ_CHECK(logic.decimals() >= 0 && logic.decimals() <= NumEditLogic::MaxDecimals);
    NumEditLogic::Fits fits;
    if (maxLength > 0)
        fits = [maxLength](const QString &t) { return t.size() <= maxLength; };

    Box box;
    box.state.text = line(1);
    box.moveCaret(int(box.state.text.size()));
    QString clipboard = line(2);
    const QString keys = lines.size() > 3 ? lines.mid(3).join(QLatin1Char('\n')) : QString();

    for (QChar k : keys) {
        // Cutting and pasting the whole text doubles it; the box's width stops that long before.
        if (box.state.text.size() > MaxText)
            return 0;
        const int size = int(box.state.text.size());
        switch (k.unicode()) {
        case u'L':
            box.moveCaret(box.state.selLength > 0 ? box.state.selStart : box.caret - 1);
            continue;
        case u'R':
            box.moveCaret(box.state.selLength > 0 ? box.state.selStart + box.state.selLength : box.caret + 1);
            continue;
        case u'l':
            box.extendTo(box.caret - 1);
            continue;
        case u'r':
            box.extendTo(box.caret + 1);
            continue;
        case u'H':
            box.moveCaret(0);
            continue;
        case u'E':
            box.moveCaret(size);
            continue;
        case u'A':
            box.select(0, size);
            continue;
        case u'D':
            if (box.state.selLength == 0 && box.caret < size)
                box.select(box.caret, box.caret + 1);
            box.removeSelection();
            continue;
        case u'P':
            NumEditLogic::insertText(box.state, clipboard, fits);
            box.adopt();
            continue;
        default:
            break;
        }
        char16_t key = k.unicode();
        switch (key) {
        case u'B':
            key = NumEditLogic::Backspace;
            break;
        case u'C':
            key = NumEditLogic::CtrlC;
            break;
        case u'V':
            key = NumEditLogic::CtrlV;
            break;
        case u'X':
            key = NumEditLogic::CtrlX;
            break;
        default:
            break;
        }

        const NumEditState before = box.state;
        const NumEditLogic::Typed typed = logic.type(box.state, key, fits);
        box.adopt();
        if (typed.beeped) {
            // A refused character types nothing and leaves the box as it was.
            FUZZ_CHECK(typed.received == 0);
            FUZZ_CHECK(box.state.text == before.text && box.state.selStart == before.selStart
                       && box.state.selLength == before.selLength);
        }
        // Typing never makes the fraction longer than the decimals allow; pasted text may.
        if (fractionWithinLimit(before.text, logic))
            FUZZ_CHECK(fractionWithinLimit(box.state.text, logic));

        // What the box does with the clipboard characters the filter let through.
        switch (typed.received) {
        case NumEditLogic::CtrlC:
            if (box.state.selLength > 0)
                clipboard = box.selectedText();
            break;
        case NumEditLogic::CtrlX:
            if (box.state.selLength > 0) {
                clipboard = box.selectedText();
                box.removeSelection();
            }
            break;
        case NumEditLogic::CtrlV:
            NumEditLogic::insertText(box.state, clipboard, fits);
            box.adopt();
            break;
        default:
            break;
        }
        // Only the sign toggle writes the text without asking whether it fits, as the box does.
        if (fits && fits(before.text) && key != u'-')
            FUZZ_CHECK(fits(box.state.text));
        checkTexts(logic, logic.parse(box.state.text));
    }
    checkTexts(logic, logic.parse(box.state.text));
    return 0;
}
