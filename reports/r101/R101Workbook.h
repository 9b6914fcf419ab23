#pragma once
// Report R101 as an XLSX workbook: the day's table for spreadsheets. The content is copied from
// a report whose data steps have run (lots, emission switch, column plan, counts), the very
// data sets the PDF prints from, so both outputs show the same numbers. A sheet has no page
// width to respect: it carries every header row as a column with its sum, those the printed
// report names in its note for lack of room included. Writing goes to a temporary file beside the target, renamed over it at the
// end.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class R101Report;

class R101Workbook {
public:
    // Columns before the counts: Lote, Recebidos, Habilitação.
    static constexpr int FixedColumns = 3;
    // Rows above the first lot: title block, group titles and the two caption rows.
    static constexpr int FirstLotRow = 9;

    struct Lot {
        QString lote;
        QVariant recebidos;  // null: the report prints nothing
        QString habilitacao;
        QList<QVariant> counts;  // one per column; null: nothing printed
    };
    struct LegendRow {
        QString sigla;
        QString descricao;
    };

    // Copies the report's content. The legend is reopened for the report's line and date, as
    // the summary band does before printing it. `printedAt` is the emission date and time shown
    // when the company prints it.
    static R101Workbook fromReport(R101Report &report, const QDateTime &printedAt = QDateTime::currentDateTime());

    // Writes the workbook; throws ModuleError with a readable sentence when the file cannot be
    // written, and then leaves nothing behind (an existing file at `path` stays as it was).
    void write(const QString &path) const;

    QString line;
    QDate day;
    QString sif;
    std::optional<QDateTime> emission;
    // Of the count columns: every header row, in order, those the PDF has no room for too.
    QStringList captions;
    QList<Lot> lots;
    QList<LegendRow> legend;
};
