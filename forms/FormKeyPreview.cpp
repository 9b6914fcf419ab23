#include "forms/FormKeyPreview.h"

#include "platform/ui/AppServices.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

FormKeyPreview::FormKeyPreview(QWidget *form, Handler handler) : QObject(form), m_form(form), m_handler(std::move(handler))
{
    QCoreApplication::instance()->installEventFilter(this);
}

FormKeyPreview::~FormKeyPreview()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QChar FormKeyPreview::typedCharacter(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter still types a carriage return, Ctrl+Enter a line feed, Alt+Enter nothing.
        if (modifiers == Qt::NoModifier)
            return QChar(13);
        return modifiers == Qt::ControlModifier ? QChar(10) : QChar(0);
    case Qt::Key_Tab:
        return modifiers == Qt::NoModifier ? QChar(9) : QChar(0);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        break;
    }
    const QString text = event.text();
    return text.size() == 1 ? text.at(0) : QChar(0);
}

int FormKeyPreview::nextGridColumn(int selected, int count)
{
    return selected < count - 1 ? selected + 1 : 0;
}

bool FormKeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key a control ignores travels on to its parents; only the first delivery, to the
    // focused control itself, is the typed key.
    QWidget *target = static_cast<QWidget *>(watched);
    QWidget *focused = m_form->focusWidget();
    if (target->window() != m_form || target != (focused ? focused : m_form))
        return false;

    auto *keyEvent = static_cast<QKeyEvent *>(event);
    QChar key = typedCharacter(*keyEvent);
    if (key.isNull())
        return false;
    AppServices::guarded([&] { m_handler(key); });
    if (!key.isNull())
        return false;
    keyEvent->accept();
    return true;
}
