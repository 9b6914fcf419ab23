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

constexpr lxw_row_t kTitleRow = 0;
constexpr lxw_row_t kLineRow = 1;
constexpr lxw_row_t kDateRow = 2;
constexpr lxw_row_t kSifRow = 3;
constexpr lxw_row_t kEmissionRow = 4;
constexpr lxw_row_t kGroupRow = 6;
constexpr lxw_row_t kCaptionRow = 7;
constexpr lxw_row_t kSubCaptionRow = 8;
static_assert(kSubCaptionRow + 1 == R101Workbook::FirstLotRow, "the lots follow the caption rows");

const lxw_color_t kGrey = 0xEEEEEE;

lxw_col_t slotColumn(int slot)
{
    return lxw_col_t(R101Workbook::FixedColumns + slot - 1);
}

// Characters to column width units: a little room for bold captions and the cell's margins.
double widthFor(const QString &text)
{
    return text.size() * 1.15 + 2;
}

// The cell formats of the sheet, owned by the workbook.
struct Formats {
    explicit Formats(lxw_workbook *wb)
    {
        title = format_new(wb);
        format_set_bold(title);
        format_set_font_size(title, 14);
        code = format_new(wb);
        format_set_bold(code);
        format_set_font_size(code, 11);
        format_set_align(code, LXW_ALIGN_CENTER);
        format_set_bg_color(code, kGrey);
        label = format_new(wb);
        format_set_bold(label);
        format_set_align(label, LXW_ALIGN_RIGHT);
        date = format_new(wb);
        format_set_num_format(date, "dd/mm/yyyy");
        format_set_align(date, LXW_ALIGN_LEFT);
        dateTime = format_new(wb);
        format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
        format_set_align(dateTime, LXW_ALIGN_LEFT);
        sif = format_new(wb);
        format_set_italic(sif);
        caption = format_new(wb);
        format_set_bold(caption);
        format_set_align(caption, LXW_ALIGN_CENTER);
        format_set_align(caption, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(caption, LXW_BORDER_THIN);
        format_set_bg_color(caption, kGrey);
        text = format_new(wb);
        format_set_align(text, LXW_ALIGN_CENTER);
        format_set_border(text, LXW_BORDER_THIN);
        heads = format_new(wb);
        format_set_num_format(heads, "#,##0");
        format_set_border(heads, LXW_BORDER_THIN);
        count = format_new(wb);
        format_set_num_format(count, "#,##0.0");
        format_set_border(count, LXW_BORDER_THIN);
        totalLabel = format_new(wb);
        format_set_bold(totalLabel);
        format_set_align(totalLabel, LXW_ALIGN_CENTER);
        format_set_border(totalLabel, LXW_BORDER_THIN);
        totalHeads = format_new(wb);
        format_set_bold(totalHeads);
        format_set_num_format(totalHeads, "#,##0");
        format_set_border(totalHeads, LXW_BORDER_THIN);
        totalCount = format_new(wb);
        format_set_num_format(totalCount, "#,##0.0");
        format_set_border(totalCount, LXW_BORDER_THIN);
        legendTitle = format_new(wb);
        format_set_bold(legendTitle);
        legendHead = format_new(wb);
        format_set_border(legendHead, LXW_BORDER_THIN);
        format_set_bg_color(legendHead, kGrey);
        legendSigla = format_new(wb);
        format_set_border(legendSigla, LXW_BORDER_THIN);
        format_set_align(legendSigla, LXW_ALIGN_RIGHT);
        legendText = format_new(wb);
        format_set_border(legendText, LXW_BORDER_THIN);
        plain = format_new(wb);
    }

    static lxw_format *format_new(lxw_workbook *wb) { return workbook_add_format(wb); }

    lxw_format *title, *code, *label, *date, *dateTime, *sif, *caption, *text, *heads, *count;
    lxw_format *totalLabel, *totalHeads, *totalCount, *legendTitle, *legendHead, *legendSigla, *legendText, *plain;
};

// The sheet's writing calls, keeping the first failure.
using Sheet = XlsxSheet;

// The cached result of a column's SUM, so readers that do not recalculate show the total.
double sumOf(const QList<R101Workbook::Lot> &lots, int slot)
{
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
void writeTitleBlock(Sheet &sheet, const Formats &f, const R101Workbook &book, lxw_col_t lastColumn)
{
    sheet.text(kTitleRow, 0, QStringLiteral("Resumo Desclassificações Rastreabilidade"), f.title);
    sheet.text(kTitleRow, lastColumn, QStringLiteral("R101"), f.code);
    sheet.merged(kLineRow, 0, kLineRow, 1, QStringLiteral("Linha Produção:"), f.label);
    sheet.text(kLineRow, 2, book.line, f.plain);
    sheet.merged(kDateRow, 0, kDateRow, 1, QStringLiteral("Data do Abate:"), f.label);
    sheet.dateTimeSpan(kDateRow, 2, 3, QDateTime(book.day, QTime(0, 0)), f.date);
    if (!book.sif.isEmpty())
        sheet.text(kSifRow, 2, book.sif, f.sif);
    if (book.emission) {
        sheet.merged(kEmissionRow, 0, kEmissionRow, 1, QStringLiteral("Emissão:"), f.label);
        sheet.dateTimeSpan(kEmissionRow, 2, 4, *book.emission, f.dateTime);
    }
}

// The group titles over the columns and the two caption rows.
void writeCaptions(Sheet &sheet, const Formats &f, const R101Workbook &book)
{
    const int slotCount = int(book.captions.size());
    sheet.merged(kGroupRow, 1, kGroupRow, 2, QStringLiteral("Animais"), f.caption);
    if (slotCount > 0)
        sheet.merged(kGroupRow, slotColumn(1), kGroupRow, slotColumn(std::min(slotCount, R101Layout::LastReasonSlot)),
                     QStringLiteral("Desclassificações"), f.caption);
    if (slotCount > R101Layout::LastReasonSlot)
        sheet.merged(kGroupRow, slotColumn(R101Layout::FirstOriginSlot), kGroupRow, slotColumn(slotCount),
                     QStringLiteral("Total por Habilitação"), f.caption);

    const QStringList fixed = fixedCaptions();
    for (int c = 0; c < R101Workbook::FixedColumns; ++c)
        sheet.merged(kCaptionRow, lxw_col_t(c), kSubCaptionRow, lxw_col_t(c), fixed.at(c), f.caption);
    for (int slot = 1; slot <= slotCount; ++slot) {
        const QString caption = book.captions.at(slot - 1);
        const lxw_col_t c = slotColumn(slot);
        if (slot == R101Layout::SpanSlot) {
            sheet.merged(kCaptionRow, c, kCaptionRow, slotColumn(std::min(slotCount, R101Layout::LastSpannedSlot)), caption,
                         f.caption);
            sheet.text(kSubCaptionRow, c, QStringLiteral("Sequestro"), f.caption);
        } else if (slot > R101Layout::SpanSlot && slot <= R101Layout::LastSpannedSlot) {
            sheet.text(kSubCaptionRow, c, caption, f.caption);
        } else {
            sheet.merged(kCaptionRow, c, kSubCaptionRow, c, caption, f.caption);
        }
    }
}

// One row per lot, then the totals and the legend below the table as in the summary; or, for a
// day without lots, a line that says so.
void writeLotsAndLegend(Sheet &sheet, const Formats &f, const R101Workbook &book)
{
    const int slotCount = int(book.captions.size());
    // The legend's descriptions span the first columns, about half the table as in the PDF.
    const lxw_col_t legendEnd = 8;
    lxw_row_t row = R101Workbook::FirstLotRow;
    for (const R101Workbook::Lot &lot : book.lots) {
        sheet.text(row, 0, lot.lote, f.text);
        sheet.numberOrBlank(row, 1, lot.recebidos, f.heads);
        sheet.text(row, 2, lot.habilitacao, f.text);
        for (int slot = 1; slot <= slotCount; ++slot)
            sheet.numberOrBlank(row, slotColumn(slot), lot.counts.value(slot - 1), f.count);
        ++row;
    }
    if (book.lots.isEmpty()) {
        sheet.text(row, 0, QStringLiteral("Nenhum lote abatido nesta linha na data escolhida."), f.plain);
        return;
    }
    const lxw_row_t first = R101Workbook::FirstLotRow;
    const lxw_row_t last = row - 1;
    sheet.text(row, 0, QStringLiteral("TOTAL"), f.totalLabel);
    sheet.sumFormula(row, 1, first, last, sumOf(book.lots, -1), f.totalHeads);
    sheet.blank(row, 2, f.totalLabel);
    for (int slot = 1; slot <= slotCount; ++slot)
        sheet.sumFormula(row, slotColumn(slot), first, last, sumOf(book.lots, slot - 1), f.totalCount);

    row += 2;
    sheet.text(row++, 0, QStringLiteral("Legenda"), f.legendTitle);
    sheet.text(row, 0, QStringLiteral("Sigla"), f.legendHead);
    sheet.merged(row, 1, row, legendEnd, QStringLiteral("Descrição"), f.legendHead);
    ++row;
    for (const R101Workbook::LegendRow &entry : book.legend) {
        sheet.text(row, 0, entry.sigla, f.legendSigla);
        sheet.merged(row, 1, row, legendEnd, entry.descricao, f.legendText);
        ++row;
    }
}

// Widths that show every caption and value.
void setColumnWidths(Sheet &sheet, lxw_worksheet *ws, const R101Workbook &book)
{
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

// The captions stay in view; printed on A4 landscape, one page wide, captions on every page.
void setPrinting(Sheet &sheet, lxw_worksheet *ws)
{
    worksheet_freeze_panes(ws, R101Workbook::FirstLotRow, 0);
    worksheet_set_landscape(ws);
    worksheet_set_paper(ws, 9);
    worksheet_set_margins(ws, 0.25, 0.25, 0.4, 0.4);
    worksheet_fit_to_pages(ws, 1, 0);
    sheet.check(worksheet_repeat_rows(ws, kGroupRow, kSubCaptionRow));
    sheet.check(worksheet_set_footer(ws, "&CPágina &P de &N"));
}

void writeSheet(const R101Workbook &book, lxw_workbook *wb)
{
    lxw_worksheet *ws = workbook_add_worksheet(wb, "R101");
    if (!ws)
        throw ModuleError(QStringLiteral("A biblioteca de planilhas não criou a folha R101."));
    Sheet sheet(ws);
    const Formats f(wb);
    const lxw_col_t lastColumn = std::max<lxw_col_t>(slotColumn(int(book.captions.size())), 6);

    writeTitleBlock(sheet, f, book, lastColumn);
    writeCaptions(sheet, f, book);
    writeLotsAndLegend(sheet, f, book);
    setColumnWidths(sheet, ws, book);
    setPrinting(sheet, ws);

    if (sheet.error() != LXW_NO_ERROR)
        throw ModuleError(QStringLiteral("A planilha não pôde ser montada: %1.").arg(XlsxFile::reason(sheet.error())));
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

    DataSet &lots = data.cds_Relatorio;
    int row = 0;
    for (lots.first(); !lots.eof(); lots.next(), ++row) {
        Lot lot;
        lot.lote = lots.fieldByName(QStringLiteral("LOTE")).asString();
        lot.recebidos = lots.fieldByName(QStringLiteral("TOTAL_RECEBIDO")).value();
        lot.habilitacao = lots.fieldByName(QStringLiteral("DESTINO")).asString();
        for (int headerRow = 1; headerRow <= book.captions.size(); ++headerRow) {
            // A count column as the lot row holds it; header rows without one, as counted.
            const Field *column = lots.findField(QStringLiteral("COLUNA%1").arg(headerRow));
            lot.counts << (column ? column->value() : QVariant(data.count(row, headerRow)));
        }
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

    data.openLegend(lineId, book.day);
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
