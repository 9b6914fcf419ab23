#pragma once
// "Localizar" in the preview window, without the window: the matches of the text typed in the
// pages shown, which one is shown, and what the status line says about it. A new text is found
// from the page on show onwards; the same text again goes to the next (or previous) match,
// round the ends of the report, or, when the user paged away from it, to the first one from the
// page on show (the last one before it, going back). New pages drop what was found in the old
// ones.

#include "platform/report/ReportFind.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

class ReportDocument;

class PreviewFind {
public:
    void setDocument(std::shared_ptr<const ReportDocument> document);

    // Shows the next (forward) or previous match of `text`; `currentPage` is the page on show,
    // where a new search starts. Nothing when the text is blank or not in the pages.
    std::optional<ReportFindMatch> find(const QString &text, bool forward, int currentPage);
    // Forgets the text and its matches (the box was emptied).
    void clear();

    int matchCount() const { return int(m_matches.size()); }
    // Index of the match shown, -1 for none.
    int current() const { return m_current; }
    // Where the matches of a page are drawn, in reading order, and which of them is the one
    // shown (-1 when it is on another page).
    QList<QRectF> boxesOn(int page) const;
    int currentOn(int page) const;

    // For the status line: "Texto não encontrado", "Ocorrência 2 de 57", or nothing before any
    // search.
    QString note() const;

private:
    std::shared_ptr<const ReportDocument> m_document;
    QString m_text;  // the text the matches are of
    bool m_searched = false;
    QList<ReportFindMatch> m_matches;
    int m_current = -1;
};
