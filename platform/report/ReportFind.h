#pragma once
// Finding a text in the pages of a document, as the preview's "Localizar" does: over the pages'
// display lists, so no statement runs and a report of hundreds of pages is searched at once.
// A text matches when it contains what was typed, whatever the case and the accents ("acougue"
// finds "Açougue"). Matches come in reading order: page by page, then top to bottom and left to
// right on a page, each with the box of the text that holds it.

#include <QList>
#include <QRectF>
#include <QString>

class ReportDocument;

struct ReportFindMatch {
    int page = 0;  // from 1
    QRectF boxMm;  // the text item's box, in millimetres from the paper's top-left corner
    quint32 text = 0;  // the document's string that holds the match
    quint16 style = 0;  // the document's style it is drawn in

    bool operator==(const ReportFindMatch &other) const = default;
};

namespace ReportFind {

// Every match of `wanted` in the document; none for an empty or blank text.
QList<ReportFindMatch> findAll(const ReportDocument &document, const QString &wanted);
// The text as it is compared: case folded, accents dropped.
QString folded(const QString &text);
// Where a match's words are drawn: its box when the text fills or overflows it (shrunk or
// wrapped), else the text's own width where the box aligns it. Measured only for the matches
// shown, so finding a text on every page costs no measuring.
QRectF drawnRect(const ReportDocument &document, const ReportFindMatch &match);

// The match to show after `current` (an index into `matches`, -1 for none yet) going forward
// or back, wrapping at either end; -1 when there are none. Starting with none, forward gives the
// first match on or after `fromPage`, back the last one before it.
int step(const QList<ReportFindMatch> &matches, int current, bool forward, int fromPage = 1);

}  // namespace ReportFind
