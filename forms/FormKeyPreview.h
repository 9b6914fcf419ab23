#pragma once
// Lets a form see every typed character before the focused control does. The filter sits on the
// application object, since a form's controls can be added at any time, and picks out the key
// presses addressed to the focused control of its own form; keys of other windows (a combo
// box's drop-down list, another dialog) pass untouched. The handler may replace the character
// with 0, which swallows the key press: the control never receives it.

#include <QChar>
#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class FormKeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QChar &key)>;

    // Installs itself on the application object; removed again when destroyed (with the form).
    FormKeyPreview(QWidget *form, Handler handler);
    ~FormKeyPreview() override;

    // The character a key press types, as the form's key-press handler expects it: Enter and
    // the keypad's Enter give 13, Esc 27, Tab 9; keys that type nothing give 0.
    static QChar typedCharacter(const QKeyEvent &event);

    // The grid column Enter selects: the next one, or the first after the last.
    static int nextGridColumn(int selected, int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    Handler m_handler;
};
