#include "platform/ui/AppServices.h"

#include "platform/core/Errors.h"
#include "platform/core/Logging.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

AppServices::ExceptionDisplay &exceptionDisplay()
{
    static AppServices::ExceptionDisplay display;
    return display;
}

AppServices::MessageBoxHandler &messageBoxHandler()
{
    static AppServices::MessageBoxHandler handler;
    return handler;
}

QString applicationTitle()
{
    return QStringLiteral("R101");
}

}  // namespace

namespace AppServices {

void showExceptionMessage(const QString &message)
{
    if (exceptionDisplay()) {
        exceptionDisplay()(message);
        return;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        messageBox(nullptr, QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
    else
        qCWarning(R101Log::ui, "%s", qPrintable(message));
}

void showException(const std::exception &error)
{
    if (dynamic_cast<const SilentAbort *>(&error))
        return;
    showExceptionMessage(messageOf(error));
}

ExceptionDisplay setExceptionDisplay(ExceptionDisplay display)
{
    ExceptionDisplay previous = exceptionDisplay();
    exceptionDisplay() = std::move(display);
    return previous;
}

void guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showException(error);
    } catch (...) {
        showExceptionMessage(QStringLiteral("Ocorreu um erro inesperado."));
    }
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = messageBoxHandler();
    messageBoxHandler() = std::move(handler);
    return previous;
}

QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                       QMessageBox::StandardButtons buttons)
{
    if (messageBoxHandler())
        return messageBoxHandler()(parent, icon, caption, text, buttons);
    QMessageBox box(icon, caption, text, buttons, parent);
    // The host may have no window of its own: closing the module's box must not end its loop.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::function<void(QWidget *)> &windowAdopter()
{
    static std::function<void(QWidget *)> adopter;
    return adopter;
}

void adoptWindow(QWidget *window)
{
    if (windowAdopter())
        windowAdopter()(window);
}

void setWindowAdopter(std::function<void(QWidget *)> adopter)
{
    windowAdopter() = std::move(adopter);
}

void processMessages()
{
    QCoreApplication::processEvents();
}

HourglassCursor::HourglassCursor() : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace AppServices
