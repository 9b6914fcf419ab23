#pragma once
// What the forms need of an application object: the exception display, message boxes, the
// hourglass cursor and processing pending events. The module's application object (library/)
// installs the real displays; tests install recording ones.

#include <QMessageBox>
#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace AppServices {

// Shows an exception's message; shows nothing for SilentAbort.
void showException(const std::exception &error);
void showExceptionMessage(const QString &message);

using ExceptionDisplay = std::function<void(const QString &message)>;
// Replaces the display (nullptr restores the message box). Returns the previous one.
ExceptionDisplay setExceptionDisplay(ExceptionDisplay display);

// Runs a handler Qt calls (a click, a key, a timer) so that no exception reaches Qt: a failure
// goes to the exception display instead.
void guarded(const std::function<void()> &handler);

using MessageBoxHandler = std::function<QMessageBox::StandardButton(
    QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)>;
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok);

void processMessages();

// Hands a top-level window the module creates to the module's application object, which owns
// it from then on (set by the application object; without one the window is left as it is).
void adoptWindow(QWidget *window);
void setWindowAdopter(std::function<void(QWidget *)> adopter);

// Shows the busy cursor for the life of the object.
class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;

private:
    bool m_active;
};

}  // namespace AppServices
