#pragma once
// The layout of report R101 (ppRelatorio): A4 landscape, header with logo, title, parameters and
// two caption rows, one detail line per lot with 18 count slots, footer, summary with the column
// sums and the legend sub-report. Items carry the names the column plan and the band events
// address them by; geometry is given in millimetres, the report's unit is inches.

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

// Builds every band and item of the report; the main rows come from `lots`, the legend's from
// `legend`. The report's events are left to the caller.
void build(Report &report, ReportPipeline *lots, ReportPipeline *legend);

// Puts every slot's six items, their captions and the origin group's title back to the designed
// geometry and texts, undoing whatever an earlier column plan changed.
void restoreDesignedSlots(Report &report);

// Under the totals, the note naming the header rows that have no printed column (an empty
// note hides it); the legend moves down to make room and back when the note goes.
void showUnprintedRows(Report &report, const QString &note);

// Names of the six items of a slot, in the order header caption, caption frame, cell frame,
// cell text, total frame, total.
QStringList slotItemNames(int slot);

}  // namespace R101Layout
