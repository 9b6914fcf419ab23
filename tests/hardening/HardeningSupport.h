#pragma once
// What the hardening tests share: closing the modal windows the module opens (recording what
// they said), a file's checksum, and the process's standard output and error caught in a file.

#include "tests/fixtures/LibraryExports.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Closes every modal window that shows up while the object lives, from a zero-time timer, so
// it also acts inside the windows' own event loops; a print job's progress is left to end with
// its job. `ready` decides when a window may go (a preview once its pages are generated); a
// window it keeps refusing is closed after a bounded number of looks, so no test can hang.
class ModalCloser {
public:
    using Ready = std::function<bool(QWidget *window)>;
    explicit ModalCloser(Ready ready = {});
    ~ModalCloser();
    ModalCloser(const ModalCloser &) = delete;
    ModalCloser &operator=(const ModalCloser &) = delete;

    int closed() const { return m_closed; }
    // Windows closed without `ready` ever agreeing.
    int forced() const { return m_forced; }
    // The texts of the message boxes closed.
    QStringList boxTexts() const { return m_boxTexts; }
    // The class names of the windows closed, in order.
    QStringList classNames() const { return m_classNames; }

private:
    void look();

    Ready m_ready;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    int m_looks = 0;
    int m_closed = 0;
    int m_forced = 0;
    QStringList m_boxTexts;
    QStringList m_classNames;
};

// The SHA-256 of a file's bytes in hex; empty when it cannot be read.
QByteArray checksum(const QString &path);

// Drops the offscreen platform's note that it cannot propagate size hints (one per window
// shown), so the test log shows what matters; every other message goes on as before.
void quietPlatformNotes();

// Sends file descriptors 1 and 2 to a file for the life of the object.
class OutputCapture {
public:
    explicit OutputCapture(const QString &file);
    ~OutputCapture();
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;
    // Restores the descriptors (once) and returns what was written meanwhile.
    QByteArray finish();

private:
    QString m_file;
    int m_saved[2] = {-1, -1};
};
