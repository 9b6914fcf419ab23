// The arrangements of report R101's table beyond the main one, which the column plan sets up: a
// continuation table for the columns the main table had no room for, and the day without lots.

#include "reports/r101/R101Layout.h"

#include "platform/report/Report.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportTextItems.h"

namespace {

using namespace R101Layout;

// A standard column's frame and how much of it the next column's frame overlaps, and where its
// caption, figures and total sit in it: as in slot 10, the first column the origin group adds.
constexpr double kColumnWidth = SlotWidth * 25.4;
constexpr double kTotalColumnWidth = TotalWidth * 25.4;
constexpr double kOverlap = 11.377 - 11.112;
constexpr double kCaptionX = 1.323, kCaptionWidth = 8.467, kCaptionY = 37.835;
constexpr double kFigureX = 1.587, kFigureWidth = 8.202;
constexpr double kTotalX = 1.601, kTotalWidth = 8.188;
// The group titles' row, and how far the reason group's title starts left of its first column.
constexpr double kGroupTitleTop = 31.75, kGroupTitleHeight = 5.556;
constexpr double kReasonTitleLead = 42.326 - 42.065;

// The main table's items over its count columns that a continuation has no use for, or places
// anew.
const char *const kMainTableItems[] = {
    "ppShape8",  "ppLabel8",         "ppShape10",         "ppShape11", "ppShape12", "ppTituloDesclass", "ppLblDesclassificacoes",
    "ppTitProc", "ppLblProcedencia", "ppTipoCondenacoes",
};

// The title block, which every page carries, the table or not.
const char *const kTitleBlock[] = {
    "ppImage1",  "ppLabel1",   "ppShape30",  "ppLabel5",  "ppDBText6",
    "ppLabel12", "ppDBText10", "ppDBText21", "ppShape31", "ppLabel25",
};

void setVisible(Report &report, const char *name, bool visible)
{
    if (ReportItem *item = report.findItem(QLatin1String(name)))
        item->setVisible(visible);
}

void place(Report &report, const QString &name, double x, double y, double w, double h)
{
    if (ReportItem *item = report.findItem(name)) {
        item->setGeometryMm(x, y, w, h);
        item->setVisible(true);
    }
}

void setField(Report &report, const QString &name, const QString &field)
{
    if (auto *data = report.findItem<ReportDataText>(name))
        data->setFieldName(field);
    else if (auto *sum = report.findItem<ReportDataCalc>(name))
        sum->setFieldName(field);
}

// One column of a continuation in slot `slot`, its frames from x, `width` wide.
void placeColumn(Report &report, int slot, const TableColumn &column, double x, double width)
{
    const QString n = QString::number(slot);
    place(report, QStringLiteral("rtlbl") + n, x, CaptionTop, width, CaptionHeight);
    place(report, QStringLiteral("lblMtv") + n, x + kCaptionX, kCaptionY, kCaptionWidth, TextHeight);
    // Set after the box: an auto-sized caption centres itself on it.
    if (auto *caption = report.findItem<ReportLabel>(QStringLiteral("lblMtv") + n))
        caption->setText(column.caption);
    place(report, QStringLiteral("rtTxt") + n, x, 0, width, DetailHeight);
    place(report, QStringLiteral("txtSigla") + n, x + kFigureX, TextTop, kFigureWidth, TextHeight);
    place(report, QStringLiteral("ppTot") + n, x, 0, width, DetailHeight);
    place(report, QStringLiteral("txtTot") + n, x + kTotalX, TextTop, kTotalWidth, TextHeight);
    const QString field = QStringLiteral("COLUNA%1").arg(column.headerRow);
    setField(report, QStringLiteral("txtSigla") + n, field);
    setField(report, QStringLiteral("txtTot") + n, field);
}

}  // namespace

namespace R101Layout {

void showContinuation(Report &report, const QList<TableColumn> &columns)
{
    for (int n = 1; n <= SlotCount; ++n) {
        for (const QString &name : slotItemNames(n)) {
            if (ReportItem *item = report.findItem(name))
                item->setVisible(false);
        }
    }
    for (const char *name : kMainTableItems)
        setVisible(report, name, false);

    double x = FirstSlotLeft;
    double reasonLeft = -1, reasonRight = 0, originLeft = -1, originRight = 0, accumulated = 0;
    for (int j = 0; j < columns.size() && j < ContinuationSlots; ++j) {
        const TableColumn &column = columns[j];
        const double width = column.caption == QLatin1String("TOTAL") ? kTotalColumnWidth : kColumnWidth;
        placeColumn(report, FirstContinuationSlot + j, column, x, width);
        if (column.origin) {
            if (originLeft < 0)
                originLeft = x;
            originRight = x + width;
            accumulated += width / 25.4;
        } else {
            if (reasonLeft < 0)
                reasonLeft = x;
            reasonRight = x + width;
        }
        x += width - kOverlap;
    }

    if (reasonLeft >= 0) {
        // "Desclassificações" over the reason columns, a grey band under their captions.
        const double left = reasonLeft - kReasonTitleLead;
        place(report, QStringLiteral("ppTituloDesclass"), left, kGroupTitleTop, reasonRight - left, kGroupTitleHeight);
        if (ReportItem *caption = report.findItem(QStringLiteral("ppLblDesclassificacoes"))) {
            caption->setLeftMm(left + (reasonRight - left) / 2 - caption->widthMm() / 2);
            caption->setVisible(true);
        }
        place(report, QStringLiteral("ppShape12"), reasonLeft, SecondRowTop, reasonRight - reasonLeft, SecondRowHeight);
    }
    if (originLeft >= 0) {
        // "Total por Habilitação" by the main table's rule, from its first origin column.
        for (const char *name : {"ppTitProc", "ppTipoCondenacoes", "ppLblProcedencia"})
            setVisible(report, name, true);
        report.findItem(QStringLiteral("ppTitProc"))->setLeftMm(originLeft);
        report.findItem(QStringLiteral("ppTipoCondenacoes"))->setLeftMm(originLeft);
        fitOriginTitle(report, accumulated, originRight);
    }
}

void showNoLots(Report &report)
{
    for (ReportItem *item : report.headerBand()->items())
        item->setVisible(false);
    for (const char *name : kTitleBlock)
        setVisible(report, name, true);
    report.detailBand()->setVisible(false);
    for (ReportItem *item : report.summaryBand()->items())
        item->setVisible(false);
    setVisible(report, "ppLblNenhumLote", true);
}

}  // namespace R101Layout
