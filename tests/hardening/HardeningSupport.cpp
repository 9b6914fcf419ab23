#include "tests/hardening/HardeningSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

QtMessageHandler s_previousHandler = nullptr;

void filterPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

}  // namespace

void quietPlatformNotes()
{
    if (!s_previousHandler)
        s_previousHandler = qInstallMessageHandler(filterPlatformNotes);
}

ModalCloser::ModalCloser(Ready ready) : m_ready(std::move(ready))
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start();
}

ModalCloser::~ModalCloser()
{
    m_timer.stop();
}

void ModalCloser::look()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    // A print job's progress goes away when the job ends; closing it would cancel the job.
    if (qobject_cast<QProgressDialog *>(w))
        return;
    if (w != m_current) {
        m_current = w;
        m_looks = 0;
    }
    if (m_ready && !m_ready(w)) {
        if (++m_looks < 5000)
            return;
        ++m_forced;
    }
    if (auto *box = qobject_cast<QMessageBox *>(w))
        m_boxTexts << box->text();
    m_classNames << QString::fromLatin1(w->metaObject()->className());
    ++m_closed;
    m_current = nullptr;
    w->close();
}

OutputCapture::OutputCapture(const QString &file) : m_file(file)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    for (int i = 0; i < 2; ++i) {
        m_saved[i] = ::dup(i + 1);
        ::dup2(fd, i + 1);
    }
    ::close(fd);
}

OutputCapture::~OutputCapture()
{
    finish();
}

QByteArray OutputCapture::finish()
{
    if (m_saved[0] >= 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
            ::dup2(m_saved[i], i + 1);
            ::close(m_saved[i]);
            m_saved[i] = -1;
        }
    }
    QFile f(m_file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}
