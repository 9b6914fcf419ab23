#include "reports/r101/period/R101PeriodWorkbook.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "platform/xlsx/XlsxFile.h"
#include "platform/xlsx/XlsxSheet.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kTitleRow = 0;
constexpr int kLineRow = 1;
constexpr int kPeriodRow = 2;
constexpr int kSifRow = 3;

QString cell(int row, int column, bool absoluteColumn = false)
{
    return XlsxSheet::cell(lxw_row_t(row), lxw_col_t(column), false, absoluteColumn);
}

int quantityColumn(int column)
{
    return R101PeriodWorkbook::FixedColumns + 2 * column;
}

constexpr int kDayColumn = 0;
constexpr int kCarcassesColumn = 3;

using Sheet = XlsxSheet;
using S = XlsxStyle;

// The rate of a row: its figure per 100 of its carcasses, empty on a row without carcasses.
QString rateFormula(int row, int column)
{
    const QString carcasses = cell(row, kCarcassesColumn, true);
    return QStringLiteral("=IF(%1>0,%2*100/%1,\"\")").arg(carcasses, cell(row, quantityColumn(column)));
}

// The chart of the rates over the days, drawn by the spreadsheet program from the table.
void addChart(lxw_workbook *wb, Sheet &sheet, const R101PeriodFigures &figures, int firstRow, int lastRow, int anchorRow)
{
    lxw_chart *chart = workbook_add_chart(wb, LXW_CHART_LINE);
    if (!chart) {
        sheet.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    chart_title_set_name(chart, "Desclassificações por 100 carcaças");
    for (int c = 0; c < figures.columns.size(); ++c) {
        lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
        if (!series) {
            sheet.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        const int rateColumn = quantityColumn(c) + 1;
        chart_series_set_categories(series, "Período", lxw_row_t(firstRow), kDayColumn, lxw_row_t(lastRow), kDayColumn);
        chart_series_set_values(series, "Período", lxw_row_t(firstRow), lxw_col_t(rateColumn), lxw_row_t(lastRow),
                                lxw_col_t(rateColumn));
        // The series is named by the column's caption cell.
        chart_series_set_name_range(series, "Período", R101PeriodWorkbook::CaptionRow, lxw_col_t(quantityColumn(c)));
        chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
        chart_series_set_marker_size(series, 4);
    }
    lxw_chart_axis *days = chart->x_axis;
    chart_axis_set_name(days, "Dia do abate");
    chart_axis_set_num_format(days, "dd/mm");
    chart_axis_set_name(chart->y_axis, "por 100 carcaças");
    chart_axis_set_min(chart->y_axis, 0);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);

    const int columns = R101PeriodWorkbook::FixedColumns + 2 * int(figures.columns.size());
    lxw_chart_options options{};
    options.x_scale = std::max(1.0, columns / 8.0);
    options.y_scale = 1.5;
    sheet.check(worksheet_insert_chart_opt(sheet.ws(), lxw_row_t(anchorRow), 0, chart, &options));
}

// Title, line, period and establishment above the table; "R101" over its last column.
void writeTitle(Sheet &sheet, const R101PeriodFigures &figures, int lastColumn)
{
    sheet.text(kTitleRow, 0, QStringLiteral("Resumo Desclassificações Rastreabilidade - Período"), S::Title);
    sheet.text(kTitleRow, lastColumn, QStringLiteral("R101"), S::Code);
    sheet.text(kLineRow, 0, QStringLiteral("Linha Produção:"), S::Label);
    sheet.text(kLineRow, 1, figures.lineCaption, S::Plain);
    sheet.text(kPeriodRow, 0, QStringLiteral("Período:"), S::Label);
    sheet.date(kPeriodRow, 1, figures.first, S::Date);
    sheet.text(kPeriodRow, 2, QStringLiteral("a"), S::Plain);
    sheet.date(kPeriodRow, 3, figures.last, S::Date);
    if (!figures.sif.isEmpty())
        sheet.text(kSifRow, 1, figures.sif, S::Note);
}

// The two caption rows: the fixed columns span both; each downgrade column's caption spans its
// quantity and its rate.
void writeCaptions(Sheet &sheet, const R101PeriodFigures &figures)
{
    const int captionRow = R101PeriodWorkbook::CaptionRow;
    const QStringList fixed = {QStringLiteral("Dia"), QStringLiteral("Lotes"), QStringLiteral("Recebidos"),
                               QStringLiteral("Carcaças")};
    for (int c = 0; c < R101PeriodWorkbook::FixedColumns; ++c)
        sheet.merged(captionRow, c, captionRow + 1, c, fixed.at(c), S::Caption);
    for (int c = 0; c < figures.columns.size(); ++c) {
        sheet.merged(captionRow, quantityColumn(c), captionRow, quantityColumn(c) + 1, figures.columns.at(c).caption, S::Caption);
        sheet.text(captionRow + 1, quantityColumn(c), QStringLiteral("Qtde"), S::Caption);
        sheet.text(captionRow + 1, quantityColumn(c) + 1, QStringLiteral("% carc."), S::Caption);
    }
}

// One row per day with lots; returns the row after the last.
int writeDays(Sheet &sheet, const R101PeriodFigures &figures)
{
    int row = R101PeriodWorkbook::FirstDayRow;
    for (const R101PeriodDay &day : figures.days) {
        sheet.date(row, kDayColumn, day.date, S::Day);
        sheet.number(row, 1, day.lots, S::Whole);
        sheet.number(row, 2, day.received, S::Whole);
        sheet.number(row, kCarcassesColumn, day.carcasses, S::Whole);
        for (int c = 0; c < figures.columns.size(); ++c) {
            sheet.number(row, quantityColumn(c), day.figures.value(c), S::Count);
            sheet.formula(row, quantityColumn(c) + 1, rateFormula(row, c),
                          R101PeriodFigures::rate(day.figures.value(c), day.carcasses), S::Rate);
        }
        ++row;
    }
    return row;
}

// The period's row at `row`, as SUMs of the days and rates over them, and the chart below it;
// without days, a sentence saying so.
void writeTotals(lxw_workbook *wb, Sheet &sheet, const R101PeriodFigures &figures, int row)
{
    if (figures.days.isEmpty()) {
        sheet.text(row, 0, QStringLiteral("Nenhum lote abatido nesta linha no período."), S::Plain);
        return;
    }
    const int first = R101PeriodWorkbook::FirstDayRow;
    const int last = row - 1;
    const R101PeriodDay total = figures.total();
    sheet.text(row, kDayColumn, QStringLiteral("Período"), S::TotalLabel);
    sheet.sumFormula(row, 1, first, last, double(total.lots), S::TotalWhole);
    sheet.sumFormula(row, 2, first, last, total.received, S::TotalWhole);
    sheet.sumFormula(row, kCarcassesColumn, first, last, total.carcasses, S::TotalWhole);
    for (int c = 0; c < figures.columns.size(); ++c) {
        sheet.sumFormula(row, quantityColumn(c), first, last, total.figures.value(c), S::TotalCount);
        sheet.formula(row, quantityColumn(c) + 1, rateFormula(row, c),
                      R101PeriodFigures::rate(total.figures.value(c), total.carcasses), S::TotalRate);
    }
    if (!figures.columns.isEmpty())
        addChart(wb, sheet, figures, first, last, row + 2);
}

// Widths that show the captions and the values; the captions stay in view and print on every
// page of A4 landscape, one page wide.
void setLayout(Sheet &sheet, const R101PeriodFigures &figures)
{
    lxw_worksheet *ws = sheet.ws();
    sheet.check(worksheet_set_column(ws, 0, 0, 14, nullptr));
    sheet.check(worksheet_set_column(ws, 1, 3, 10, nullptr));
    for (int c = 0; c < figures.columns.size(); ++c) {
        const double width = std::clamp(figures.columns.at(c).caption.size() * 0.6 + 1.0, 8.0, 14.0);
        sheet.check(worksheet_set_column(ws, lxw_col_t(quantityColumn(c)), lxw_col_t(quantityColumn(c) + 1), width, nullptr));
    }
    const int captionRow = R101PeriodWorkbook::CaptionRow;
    sheet.check(worksheet_set_row(ws, lxw_row_t(captionRow), 30, nullptr));

    sheet.freeze(lxw_row_t(R101PeriodWorkbook::FirstDayRow), 1);
    sheet.printOnA4Landscape(lxw_row_t(captionRow), lxw_row_t(captionRow + 1));
}

void fillSheet(lxw_workbook *wb, const R101PeriodFigures &figures)
{
    XlsxFormats formats(wb);
    Sheet sheet(wb, formats, QStringLiteral("Período"));
    const int lastColumn = std::max(R101PeriodWorkbook::FixedColumns + 2 * int(figures.columns.size()) - 1, 6);
    writeTitle(sheet, figures, lastColumn);
    writeCaptions(sheet, figures);
    writeTotals(wb, sheet, figures, writeDays(sheet, figures));
    setLayout(sheet, figures);
    sheet.requireWhole();
}

}  // namespace

namespace R101PeriodWorkbook {

void write(const R101PeriodFigures &figures, const QString &path)
{
    XlsxFile::write(path, [&figures](lxw_workbook *wb) { fillSheet(wb, figures); });
}

}  // namespace R101PeriodWorkbook
