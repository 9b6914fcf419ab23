#pragma once
// How a printed R101 table fits the day's texts. A figure never loses a digit; the figures of the
// totals row print at one size, the size the widest of them needs, and so do those of one column
// of lot rows, and the captions of one caption row. Before anything prints smaller, width is
// found where the layout has room, in this order:
//   1. in its own column: figures too wide for their designed box use the column's whole frame,
//      less a millimetre from each border;
//   2. among the reason columns (slots 1 to 8), which keep their overall width: a column too
//      narrow for its caption or its figures takes what its nearest neighbours have beyond their
//      own needs;
//   3. from the free width right of the table's last column: a column still short widens, the
//      columns right of it moving right.
// Whatever still lacks room then prints smaller, one size per row or column, never under 5 pt.
// A day whose texts all fit prints exactly as designed.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class Report;

namespace R101TableFit {

// Room kept between a caption and its frame's borders, as the engine keeps it, and between
// figures and theirs, about what the designed columns leave right of their figures.
constexpr double CaptionPaddingMm = 0.5;
constexpr double FigurePaddingMm = 1.0;

struct Column {
    enum Kind {
        Fixed,  // Lote, Recebidos, Habilitação: never moves
        Reason,  // slots 1 to 8 of the main table: exchange width among themselves (2.)
        Other,  // may take free width (3.)
    };
    Kind kind = Other;
    // The column's items: the lot line's frame and text, the total (empty for none), and the
    // caption that must fit the column with the frame it sits in (empty for none).
    QString cellFrame, lotText, totalText, caption, captionFrame;
    // The texts of its lot rows that can be the widest, and its total.
    QStringList lotTexts;
    QString total;
};

struct Table {
    QList<Column> columns;  // left to right
    // The captions of each caption row (label names); hidden ones are left out.
    QList<QStringList> captionRows;
    // Texts of the totals row that are not a column's total (the "TOTAL" label).
    QStringList totalsRowLabels;
};

// Moves width and sets sizes on the report's items, arranged for the table (see above).
void apply(Report &report, const Table &table);

// The size (points) at which `text` in `font` fits `widthMm`: the font's own when it fits,
// otherwise smaller, down to 5 pt.
double fittingPoints(const QFont &font, const QString &text, double widthMm);

}  // namespace R101TableFit
