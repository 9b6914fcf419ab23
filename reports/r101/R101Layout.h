#pragma once
// The layout of report R101 (ppRelatorio): A4 landscape, header with logo, title, parameters and
// two caption rows, one detail line per lot with 18 count slots, footer, summary with the column
// sums and the legend sub-report. Items carry the names the column plan and the band events
// address them by; geometry is given in millimetres, the report's unit is inches.

#include <QList>
#include <QStringList>

class Report;
class ReportPipeline;

namespace R101Layout {

// The column slots as designed: the reason columns in slots 1 to LastReasonSlot (the caption
// frame of SpanSlot spans the slots to LastSpannedSlot, over their sub-captions "Sequestro",
// "Não Apreendidas" and "Condenações"), then the origin columns from FirstOriginSlot to
// SlotCount, where the origin group's title starts. The column plan binds header rows to slots
// by position only.
constexpr int SlotCount = 18;
constexpr int SpanSlot = 4;
constexpr int LastSpannedSlot = 6;
constexpr int LastReasonSlot = 8;
constexpr int FirstOriginSlot = LastReasonSlot + 1;
// The standard slot width and the TOTAL column width, in inches.
constexpr double SlotWidth = 0.4479;
constexpr double TotalWidth = 0.5429;

// Geometry the tables share, in millimetres: the first caption row, the second, a lot's line
// (the totals' too) and the texts on it.
constexpr double PrintableWidth = 284.3;
constexpr double CaptionTop = 37.041;
constexpr double CaptionHeight = 4.763;
constexpr double SecondRowTop = 41.539;
constexpr double SecondRowHeight = 5.027;
constexpr double DetailHeight = 4.763;
constexpr double TextTop = 0.794;
constexpr double TextHeight = 3.2;
// Where the count columns start, right of Habilitação.
constexpr double FirstSlotLeft = 42.326;

// A continuation table prints its columns in the origin group's slots (9 to 18): plain columns
// with their caption in the first caption row.
constexpr int FirstContinuationSlot = 9;
constexpr int ContinuationSlots = SlotCount - FirstContinuationSlot + 1;

// One count column of a continuation table.
struct TableColumn {
    int headerRow = 0;  // the header row whose figures it prints (COLUNAp)
    QString caption;
    bool origin = false;  // under "Total por Habilitação"; otherwise under "Desclassificações"
};

// Builds every band and item of the report; the main rows come from `lots`, the legend's from
// `legend`. The report's events are left to the caller.
void build(Report &report, ReportPipeline *lots, ReportPipeline *legend);

// Puts every slot's six items, their captions and the origin group's title back to the designed
// geometry and texts, undoing whatever an earlier column plan changed.
void restoreDesignedSlots(Report &report);

// Under the totals, the note naming the header rows this table has no column for (an empty note
// hides it); with `continues`, "— continuam na página N." follows it, N being the page the next
// table starts on. The legend moves down to make room and back when the note goes.
void showUnprintedRows(Report &report, const QString &note, bool continues = false);

// The origin group's title and its grey second-row band over the printed origin columns:
// `accumulated` is the sum of their caption frames' widths (inches), `originEnd` where the last
// of them ends (mm, 0 for none). The title is 98.5 % of the accumulated width, reaching the last
// column's edge when that lies further right; the title's caption is centred over it.
void fitOriginTitle(Report &report, double accumulated, double originEnd);

// Turns the layout, as the column plan left it, into a continuation table: Lote, Recebidos and
// Habilitação as before, then `columns` (at most ContinuationSlots) from slot 9 on, placed one
// after the other from where slot 1 starts, each with its caption, its lots' figures and its
// total, under the group titles the main table draws over such columns. The main table's own
// count columns, sub-captions and grey bands are hidden.
void showContinuation(Report &report, const QList<TableColumn> &columns);

// A day without lots: the title block and the footer as on every page, and in place of the
// table the sentence "Nenhum lote abatido nesta linha nesta data."; the caption rows, the lot
// line and the totals are hidden.
void showNoLots(Report &report);

// Names of the six items of a slot, in the order header caption, caption frame, cell frame,
// cell text, total frame, total.
QStringList slotItemNames(int slot);

}  // namespace R101Layout
