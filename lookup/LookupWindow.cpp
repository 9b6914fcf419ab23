#include "lookup/LookupWindow.h"

#include "platform/core/Errors.h"
#include "platform/ui/AppServices.h"

#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QShowEvent>

LookupWindow::LookupWindow(QWidget *parent) : QDialog(parent)
{
    // The module's windows never end the host's event loop.
    setAttribute(Qt::WA_QuitOnClose, false);
}

LookupWindow::~LookupWindow()
{
    if (m_loop)
        m_loop->quit();
}

LookupWindow::ModalResult LookupWindow::showModal()
{
    if (m_modal || isVisible())
        throw ModuleError(QStringLiteral("A janela de pesquisa \"%1\" já está aberta.").arg(windowTitle().trimmed()));
    m_result = mrNone;
    m_modal = true;
    setWindowModality(Qt::ApplicationModal);
    QPointer<LookupWindow> guard(this);
    // However the loop ends (an exception escaping an event handler included), the window
    // leaves the modal state and hides.
    const auto leave = qScopeGuard([&guard] {
        if (!guard)
            return;
        guard->m_loop = nullptr;
        guard->m_modal = false;
        guard->hide();
    });
    show();
    if (guard && m_result == mrNone) {
        activateWindow();
        QEventLoop loop;
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
    }
    if (!guard)
        return mrCancel;
    m_loop = nullptr;
    if (m_result == mrNone)
        m_result = mrCancel;
    if (onCloseQuery)
        AppServices::guarded([&] { onCloseQuery(m_result); });
    return m_result;
}

void LookupWindow::setModalResult(ModalResult result)
{
    if (result == mrNone)
        return;
    m_result = result;
    if (m_loop)
        m_loop->quit();
}

void LookupWindow::done(int r)
{
    // Esc and the window's close button arrive here as reject().
    if (!m_modal) {
        QDialog::done(r);
        return;
    }
    setModalResult(r == QDialog::Accepted ? mrOk : mrCancel);
}

void LookupWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && onShow)
        AppServices::guarded(onShow);
}
