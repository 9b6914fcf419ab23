#include "reports/r101/R101Workbook.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Layout.h"
#include "reports/r101/R101Report.h"
#include "platform/xlsx/XlsxFile.h"
#include "platform/xlsx/XlsxSheet.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace {

// The library counts rows from 0, so kGroupRow 6 is row 7 of the sheet. Index 5 is not used and
// leaves an empty row between the title block and the table.
constexpr lxw_row_t kTitleRow = 0;
constexpr lxw_row_t kLineRow = 1;
constexpr lxw_row_t kDateRow = 2;
constexpr lxw_row_t kSifRow = 3;
constexpr lxw_row_t kEmissionRow = 4;
constexpr lxw_row_t kGroupRow = 6;
constexpr lxw_row_t kCaptionRow = 7;
constexpr lxw_row_t kSubCaptionRow = 8;
// FirstLotRow also drives the SUM ranges and the frozen panes, so moving the caption rows without
// it would make those point at the wrong rows.
static_assert(kSubCaptionRow + 1 == R101Workbook::FirstLotRow, "the lots follow the caption rows");

lxw_col_t slotColumn(int slot)
{
    // Slots count from 1, so slot 1 is the first column after the fixed ones. With no captions,
    // slotColumn(0) is the last fixed column.
    return lxw_col_t(R101Workbook::FixedColumns + slot - 1);
}

// Characters to column width units: a little room for bold captions and the cell's margins.
double widthFor(const QString &text)
{
    // "Recebidos" has 9 characters and gets 9 x 1.15 + 2 = 12.35.
    return text.size() * 1.15 + 2;
}

using Sheet = XlsxSheet;
using S = XlsxStyle;

// The cached result of a column's SUM, so readers that do not recalculate show the total.
double sumOf(const QList<R101Workbook::Lot> &lots, int slot)
{
    // Here slot is an index into counts that starts at 0, unlike the slots of the column plan, and
    // -1 selects the received animals. Nulls and missing entries are skipped, in line with how SUM
    // treats empty cells.
    double sum = 0;
    for (const R101Workbook::Lot &lot : lots) {
        const QVariant v = slot < 0 ? lot.recebidos : lot.counts.value(slot);
        if (!v.isNull())
            sum += v.toDouble();
    }
    return sum;
}

// The captions of the three fixed columns.
QStringList fixedCaptions()
{
    return {QStringLiteral("Lote"), QStringLiteral("Recebidos"), QStringLiteral("Habilitação")};
}

// Title, line, date, SIF text and, when the company prints it, the emission.
void writeTitleBlock(Sheet &sheet, const R101Workbook &book, lxw_col_t lastColumn)
{
    sheet.text(kTitleRow, 0, QStringLiteral("Resumo Desclassificações Rastreabilidade"), S::Title);
    sheet.text(kTitleRow, lastColumn, QStringLiteral("R101"), S::Code);
    sheet.merged(kLineRow, 0, kLineRow, 1, QStringLiteral("Linha Produção:"), S::Label);
    sheet.text(kLineRow, 2, book.line, S::Plain);
    sheet.merged(kDateRow, 0, kDateRow, 1, QStringLiteral("Data do Abate:"), S::Label);
    sheet.dateTimeSpan(kDateRow, 2, 3, QDateTime(book.day, QTime(0, 0)), S::Date);
    if (!book.sif.isEmpty())
        sheet.text(kSifRow, 2, book.sif, S::Note);
    if (book.emission) {
        sheet.merged(kEmissionRow, 0, kEmissionRow, 1, QStringLiteral("Emissão:"), S::Label);
        sheet.dateTimeSpan(kEmissionRow, 2, 4, *book.emission, S::DateTime);
    }
}

// The group titles over the columns and the two caption rows.
void writeCaptions(Sheet &sheet, const R101Workbook &book)
{
    const int slotCount = int(book.captions.size());
    sheet.merged(kGroupRow, 1, kGroupRow, 2, QStringLiteral("Animais"), S::Caption);
    if (slotCount > 0)
        sheet.merged(kGroupRow, slotColumn(1), kGroupRow, slotColumn(std::min(slotCount, R101Layout::LastReasonSlot)),
                     QStringLiteral("Desclassificações"), S::Caption);
    if (slotCount > R101Layout::LastReasonSlot)
        sheet.merged(kGroupRow, slotColumn(R101Layout::FirstOriginSlot), kGroupRow, slotColumn(slotCount),
                     QStringLiteral("Total por Habilitação"), S::Caption);

    const QStringList fixed = fixedCaptions();
    for (int c = 0; c < R101Workbook::FixedColumns; ++c)
        sheet.merged(kCaptionRow, lxw_col_t(c), kSubCaptionRow, lxw_col_t(c), fixed.at(c), S::Caption);
    for (int slot = 1; slot <= slotCount; ++slot) {
        const QString caption = book.captions.at(slot - 1);
        const lxw_col_t c = slotColumn(slot);
        if (slot == R101Layout::SpanSlot) {
            sheet.merged(kCaptionRow, c, kCaptionRow, slotColumn(std::min(slotCount, R101Layout::LastSpannedSlot)), caption,
                         S::Caption);
            sheet.text(kSubCaptionRow, c, QStringLiteral("Sequestro"), S::Caption);
        } else if (slot > R101Layout::SpanSlot && slot <= R101Layout::LastSpannedSlot) {
            sheet.text(kSubCaptionRow, c, caption, S::Caption);
        } else {
            sheet.merged(kCaptionRow, c, kSubCaptionRow, c, caption, S::Caption);
        }
    }
}

// One row per lot, then the totals and the legend below the table as in the summary; or, for a
// day without lots, a line that says so.
void writeLotsAndLegend(Sheet &sheet, const R101Workbook &book)
{
    const int slotCount = int(book.captions.size());
    // The legend's descriptions span the first columns, about half the table as in the PDF.
    const lxw_col_t legendEnd = 8;
    lxw_row_t row = R101Workbook::FirstLotRow;
    for (const R101Workbook::Lot &lot : book.lots) {
        sheet.text(row, 0, lot.lote, S::Text);
        sheet.numberOrBlank(row, 1, lot.recebidos, S::Whole);
        sheet.text(row, 2, lot.habilitacao, S::Text);
        for (int slot = 1; slot <= slotCount; ++slot)
            sheet.numberOrBlank(row, slotColumn(slot), lot.counts.value(slot - 1), S::Count);
        ++row;
    }
    if (book.lots.isEmpty()) {
        sheet.text(row, 0, QStringLiteral("Nenhum lote abatido nesta linha na data escolhida."), S::Plain);
        return;
    }
    const lxw_row_t first = R101Workbook::FirstLotRow;
    const lxw_row_t last = row - 1;
    sheet.text(row, 0, QStringLiteral("TOTAL"), S::TotalLabel);
    sheet.sumFormula(row, 1, first, last, sumOf(book.lots, -1), S::TotalWhole);
    sheet.blank(row, 2, S::TotalLabel);
    for (int slot = 1; slot <= slotCount; ++slot)
        sheet.sumFormula(row, slotColumn(slot), first, last, sumOf(book.lots, slot - 1), S::TotalCount);

    row += 2;
    sheet.text(row++, 0, QStringLiteral("Legenda"), S::LegendTitle);
    sheet.text(row, 0, QStringLiteral("Sigla"), S::LegendHead);
    sheet.merged(row, 1, row, legendEnd, QStringLiteral("Descrição"), S::LegendHead);
    ++row;
    for (const R101Workbook::LegendRow &entry : book.legend) {
        sheet.text(row, 0, entry.sigla, S::LegendCode);
        sheet.merged(row, 1, row, legendEnd, entry.descricao, S::LegendText);
        ++row;
    }
}

// Widths that show every caption and value.
void setColumnWidths(Sheet &sheet, const R101Workbook &book)
{
    lxw_worksheet *ws = sheet.ws();
    const int slotCount = int(book.captions.size());
    const QStringList fixed = fixedCaptions();
    double lotWidth = widthFor(fixed.at(0));
    for (const R101Workbook::Lot &lot : book.lots)
        lotWidth = std::max(lotWidth, widthFor(lot.lote));
    sheet.check(worksheet_set_column(ws, 0, 0, std::max(lotWidth, widthFor(QStringLiteral("Sigla"))), nullptr));
    sheet.check(worksheet_set_column(ws, 1, 1, widthFor(fixed.at(1)), nullptr));
    sheet.check(worksheet_set_column(ws, 2, 2, widthFor(fixed.at(2)), nullptr));
    for (int slot = 1; slot <= slotCount; ++slot) {
        double w = std::max(widthFor(book.captions.at(slot - 1)), 9.0);
        if (slot >= R101Layout::SpanSlot && slot <= R101Layout::LastSpannedSlot) {
            // Slot 4's caption is shared by the three columns under it.
            const int under = std::min(slotCount, R101Layout::LastSpannedSlot) - R101Layout::SpanSlot + 1;
            w = std::max({9.0, widthFor(QStringLiteral("Sequestro")),
                          widthFor(book.captions.at(R101Layout::SpanSlot - 1)) / under,
                          slot == R101Layout::SpanSlot ? 0.0 : widthFor(book.captions.at(slot - 1))});
        }
        sheet.check(worksheet_set_column(ws, slotColumn(slot), slotColumn(slot), w, nullptr));
    }
}

void writeSheet(const R101Workbook &book, lxw_workbook *wb)
{
    XlsxFormats formats(wb);
    Sheet sheet(wb, formats, QStringLiteral("R101"));
    const lxw_col_t lastColumn = std::max<lxw_col_t>(slotColumn(int(book.captions.size())), 6);

    writeTitleBlock(sheet, book, lastColumn);
    writeCaptions(sheet, book);
    writeLotsAndLegend(sheet, book);
    setColumnWidths(sheet, book);
    // The captions stay in view, and print on every page.
    sheet.freeze(R101Workbook::FirstLotRow, 0);
    sheet.printOnA4Landscape(kGroupRow, kSubCaptionRow);
    sheet.requireWhole();
}

}  // namespace

R101Workbook R101Workbook::fromReport(R101Report &report, const QDateTime &printedAt)
{
    R101Workbook book;
    R101ReportData &data = report.data;
    const double lineId = report.chosenLine();
    book.day = report.chosenDate();
    if (report.ImprimiDataEmissao)
        book.emission = printedAt;

    Query &rows = data.Q_SiglasCabecalho;
    for (rows.first(); !rows.eof(); rows.next())
        book.captions << rows.value(QStringLiteral("CABECALHO")).toString();
    const int headerRows = int(book.captions.size());
    // The sheet has no cut: a day of more than 22 header rows gets the columns the printed
    // report has no room for after the 22 (the legend names every origin of the day).
    data.openLegend(lineId, book.day);
    const QList<R101ReportData::RowPastTheCut> pastTheCut = data.rowsPastTheCut();
    for (const R101ReportData::RowPastTheCut &extra : pastTheCut)
        book.captions << extra.caption;

    DataSet &lots = data.cds_Relatorio;
    int row = 0;
    for (lots.first(); !lots.eof(); lots.next(), ++row) {
        Lot lot;
        lot.lote = lots.fieldByName(QStringLiteral("LOTE")).asString();
        lot.recebidos = lots.fieldByName(QStringLiteral("TOTAL_RECEBIDO")).value();
        lot.habilitacao = lots.fieldByName(QStringLiteral("DESTINO")).asString();
        for (int headerRow = 1; headerRow <= headerRows; ++headerRow) {
            // A count column as the lot row holds it; header rows without one, as counted.
            const Field *column = lots.findField(QStringLiteral("COLUNA%1").arg(headerRow));
            lot.counts << (column ? column->value() : QVariant(data.count(row, headerRow)));
        }
        for (const R101ReportData::RowPastTheCut &extra : pastTheCut)
            lot.counts << extra.counts.value(row);
        book.lots << lot;
    }
    lots.first();

    if (!lots.isEmpty()) {
        book.line = lots.fieldByName(QStringLiteral("LINHA_PRODUCAO")).asString();
        book.sif = lots.fieldByName(QStringLiteral("SIF")).asString();
    } else {
        // No lot row to read the line from: the report's own "id - description" from the list.
        book.line = FormatSettings::global().floatToText(lineId);
        DataSet &lines = data.cds_LinhaProducao;
        if (lines.active()) {
            for (lines.first(); !lines.eof(); lines.next()) {
                if (lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat() == lineId) {
                    book.line += QStringLiteral(" - ") + lines.fieldByName(QStringLiteral("DESCRICAO")).asString();
                    break;
                }
            }
        }
    }

    DataSet &legend = data.cdsLegendaHabilitacao;
    for (legend.first(); !legend.eof(); legend.next())
        book.legend << LegendRow{legend.fieldByName(QStringLiteral("SIGLA")).asString(),
                                 legend.fieldByName(QStringLiteral("DESCRICAO")).asString()};
    return book;
}

void R101Workbook::write(const QString &path) const
{
    XlsxFile::write(path, [this](lxw_workbook *wb) { writeSheet(*this, wb); });
}
