#pragma once
// The sign of life of a print job: a dialog "Imprimindo página N de M" with a bar and "Cancelar"
// while the pages go to the printer or to a file. N counts the pages of this job (a page range
// prints fewer than the report has), and the bar stands at N of M. The dialog keeps the events
// flowing between pages, so a click on "Cancelar" is seen before the next page is sent. Without
// a widget application (a headless export) there is no dialog and nothing can cancel.

#include <QPointer>
#include <QString>

class QProgressDialog;

class PrintProgress {
public:
    // `pages`: how many pages the job sends.
    explicit PrintProgress(int pages);
    ~PrintProgress();
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

    // Called before each page of the job is sent; false once the user has cancelled, and then
    // no further page must go out.
    bool beforePage();
    bool cancelled() const;

    static QString pageText(int page, int pages) { return QStringLiteral("Imprimindo página %1 de %2").arg(page).arg(pages); }

private:
    QPointer<QProgressDialog> m_dialog;
    int m_pages = 0;
    int m_sent = 0;
};
