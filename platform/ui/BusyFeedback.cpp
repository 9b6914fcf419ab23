#include "platform/ui/BusyFeedback.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace {

constexpr int kBarSteps = 1000;
constexpr qint64 kPaintEveryMs = 50;

std::function<qint64()> &replacedClock()
{
    static std::function<qint64()> clock;
    return clock;
}

}  // namespace

void BusyFeedback::setClock(std::function<qint64()> clock)
{
    replacedClock() = std::move(clock);
}

BusyFeedback::BusyFeedback(const QString &what, qint64 total)
    : m_what(what),
      m_total(std::max<qint64>(total, 0)),
      m_active(qobject_cast<QApplication *>(QCoreApplication::instance()))
{
    m_timer.start();
    if (replacedClock())
        m_startedAt = replacedClock()();
}

BusyFeedback::~BusyFeedback()
{
    delete m_dialog.data();
    if (m_hourglass)
        QGuiApplication::restoreOverrideCursor();
}

QProgressDialog *BusyFeedback::dialog() const
{
    return m_dialog.data();
}

qint64 BusyFeedback::elapsed() const
{
    return replacedClock() ? replacedClock()() - m_startedAt : m_timer.elapsed();
}

void BusyFeedback::setText(const QString &what)
{
    m_what = what;
    if (m_dialog)
        m_dialog->setLabelText(what);
}

void BusyFeedback::step(qint64 done)
{
    if (!m_active)
        return;
    const qint64 ms = elapsed();
    if (!m_hourglass && ms >= kHourglassMs) {
        m_hourglass = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!m_dialog && ms >= kDialogMs) {
        // The bar in thousandths of the work.
        m_dialog = new QProgressDialog(m_what, QString(), 0, m_total > 0 ? kBarSteps : 0, QApplication::activeWindow());
        m_dialog->setObjectName(QStringLiteral("BusyFeedback"));
        m_dialog->setWindowTitle(QStringLiteral("Aguarde"));
        // Modal, so that nothing else can be started while the work runs.
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setAttribute(Qt::WA_QuitOnClose, false);
        m_dialog->show();
        m_shown = -1;
        m_paintedAt = -1;
    }
    if (!m_dialog)
        return;
    // Painted at most twenty times a second, and at the last step: a modal progress dialog lets
    // every pending event in as it changes, which would cost more than the work itself.
    const bool last = m_total > 0 && done >= m_total;
    if (m_paintedAt >= 0 && ms - m_paintedAt < kPaintEveryMs && !last)
        return;
    m_paintedAt = ms;
    if (m_total > 0) {
        const int value = int(double(std::clamp<qint64>(done, 0, m_total)) / double(m_total) * kBarSteps);
        if (value != m_shown) {
            m_shown = value;
            m_dialog->setValue(value);
        }
    }
    // Paints the dialog (and its busy bar when the length is unknown); no input is taken here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
