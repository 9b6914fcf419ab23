#pragma once
// The sign of life of a print job: a dialog "Imprimindo página N" with "Cancelar" while the
// pages go to the printer or to a file. The dialog keeps the events flowing between pages, so
// a click on "Cancelar" is seen before the next page is sent. Without a widget application (a
// headless export) there is no dialog and nothing can cancel.

#include <QPointer>
#include <QString>

class QProgressDialog;

class PrintProgress {
public:
    explicit PrintProgress(int pages);
    ~PrintProgress();
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

    // Called before each page is sent with the report's page number; false once the user has
    // cancelled, and then no further page must go out.
    bool beforePage(int page);
    bool cancelled() const;

    static QString pageText(int page) { return QStringLiteral("Imprimindo página %1").arg(page); }

private:
    QPointer<QProgressDialog> m_dialog;
    int m_sent = 0;
};
