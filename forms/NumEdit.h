#pragma once
// TNumEdit: a single-line edit box for one number.
//
// While it has the focus it holds the number as plain fixed-point text ("1234,50") and takes
// only digits, one decimal separator and the minus key, which toggles the sign; never more
// than Decimals digits follow the separator. Without the focus it paints the value itself,
// with thousands separators if ShowSeparator is set ("1.234,50"). Leaving it runs a range
// check when MinValue or MaxValue is set: a value outside the range keeps the focus in the box.
// The text never scrolls: the box takes only as many characters as fit in its width.
//
// The value is never stored apart from the text: value() parses the text each time and
// setValue() rewrites it. Separators come from FormatSettings::global(); the rules themselves
// live in NumEditLogic.
//
// Events:
//   OnEnter       signal entered(): the box became the window's active control (not when its
//                 window is merely re-activated); the text is already in fixed form.
//   OnExit        signal exited(): the box was left and the range check passed.
//   OnOutOfRange  signal outOfRange(): the range check failed. With nothing connected the box
//                 beeps instead. Either way the box keeps the focus with its text selected.
//   OnKeyDown     signal keyDown(key, modifiers): every key press, before the box acts on it.
//                 The box still handles the key afterwards.
//   OnKeyPress    member onKeyPress: sees each typed character before the key filter and may
//                 change it; setting it to 0 types nothing.
//   OnChange      QLineEdit::textChanged.
// Enter and Esc are refused with a beep like any other character and then passed on to the
// window, so QLineEdit's returnPressed() is never emitted.
// Handlers must not let exceptions escape: they run inside Qt's event delivery.

#include "forms/NumEditLogic.h"

#include <QLineEdit>
#include <functional>

class QStyleOptionFrame;

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)

public:
    // Decimals 2, right-aligned, ShowSeparator on, no range.
    explicit TNumEdit(QWidget *parent = nullptr);

    double value() const;
    // Rewrites the text as the fixed text of value; selects it all when the box has the focus.
    void setValue(double value);

    int decimals() const { return m_decimals; }
    // 0 to 255. Rewrites the current value with the new number of decimals.
    void setDecimals(int decimals);

    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // The string painted while the box does not have the focus.
    QString unfocusedText() const;

    // The rules with this box's decimals, name and the current separators.
    NumEditLogic logic() const;

    std::function<void(TNumEdit *sender, QChar &key)> onKeyPress;

signals:
    void entered();
    void exited();
    void outOfRange();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    // The refusal sound; a test can count it.
    virtual void beep();

    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    NumEditState editState() const;
    void applyEditState(const NumEditState &state);
    void typeCharacter(char16_t key);
    // Pasted text is not filtered, but only as much of it goes in as fits.
    void insertFitting(const QString &text);
    void pasteClipboard();
    bool textFits(const QString &text) const;
    // Where QLineEdit lays out its line of text: the clip rectangle and the line inside it.
    QRect textClipRect(const QStyleOptionFrame &panel) const;
    QRect textLineRect(const QStyleOptionFrame &panel, const QString &text) const;

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    // The box is the window's active control: entered and not yet left. A window switch takes
    // the keyboard focus away without leaving the box.
    bool m_entered = false;
    // The focus came with a mouse press that has not been handled yet.
    bool m_selectAllOnClick = false;
};
