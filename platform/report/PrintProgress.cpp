#include "platform/report/PrintProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

PrintProgress::PrintProgress(int pages) : m_pages(std::max(pages, 0))
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_dialog = new QProgressDialog(pageText(std::min(1, m_pages), m_pages), QStringLiteral("Cancelar"), 0, std::max(m_pages, 1),
                                   QApplication::activeWindow());
    m_dialog->setObjectName(QStringLiteral("PrintProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Impressão"));
    // Modal, so that updating it also delivers the click on "Cancelar"; shown at once, since a
    // slow printer makes even a short job worth a sign of life.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // With no active window it stands alone; closing it must not end the host's event loop.
    m_dialog->setAttribute(Qt::WA_QuitOnClose, false);
    m_dialog->setValue(0);
    m_dialog->show();
}

PrintProgress::~PrintProgress()
{
    delete m_dialog.data();
}

bool PrintProgress::beforePage()
{
    ++m_sent;
    if (!m_dialog)
        return true;
    // The bar counts the page about to go out, so it reads as the text does: page N of M.
    m_dialog->setLabelText(pageText(m_sent, m_pages));
    m_dialog->setValue(std::min(m_sent, m_dialog->maximum()));
    // A click on "Cancelar" arrives as an event: let it in before the page goes out.
    QCoreApplication::processEvents();
    return m_dialog && !m_dialog->wasCanceled();
}

bool PrintProgress::cancelled() const
{
    return m_dialog && m_dialog->wasCanceled();
}
