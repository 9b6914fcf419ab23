#include "reports/r101/period/R101PeriodWorkbook.h"

#include "platform/core/FormatSettings.h"
#include "platform/xlsx/XlsxFile.h"
#include "platform/xlsx/XlsxSheet.h"
#include "reports/r101/period/R101ControlChart.h"
#include "reports/r101/period/R101PeriodChart.h"
#include "reports/r101/period/R101PeriodFigures.h"

#include <algorithm>
#include <optional>

namespace {

using Sheet = XlsxSheet;
using S = XlsxStyle;
namespace W = R101PeriodWorkbook;

constexpr int kTitleRow = 0;
constexpr int kLineRow = 1;
constexpr int kPeriodRow = 2;
constexpr int kSifRow = 3;
constexpr int kDayColumn = 0;
constexpr int kCarcassesColumn = 3;
const QString kPeriodSheet = QStringLiteral("Período");

QString cell(int row, int column, bool absoluteColumn = false)
{
    return XlsxSheet::cell(lxw_row_t(row), lxw_col_t(column), false, absoluteColumn);
}

int quantityColumn(int column)
{
    return W::FixedColumns + 2 * column;
}

// Where the period sheet holds each day and each group: filled as the table is written.
struct PeriodLayout {
    QList<int> dayRows;  // per day of figures.days
    int firstRow = W::FirstDayRow;
    int lastRow = W::FirstDayRow - 1;  // the table's last row above the totals
    int totalRow = -1;  // none without days
    bool grouped = false;
};

// The rate of a row: its figure per 100 of its carcasses, empty on a row without carcasses.
QString rateFormula(int row, int column)
{
    const QString carcasses = cell(row, kCarcassesColumn, true);
    return QStringLiteral("=IF(%1>0,%2*100/%1,\"\")").arg(carcasses, cell(row, quantityColumn(column)));
}

// Sums of rows of a column; SUBTOTAL when the rows hold group rows, which it leaves out.
QString sumFormula(const PeriodLayout &layout, int column, int first, int last)
{
    const QString range = XlsxSheet::range(lxw_row_t(first), lxw_col_t(column), lxw_row_t(last), lxw_col_t(column));
    return layout.grouped ? QStringLiteral("=SUBTOTAL(9,%1)").arg(range) : QStringLiteral("=SUM(%1)").arg(range);
}

lxw_chart *newChart(lxw_workbook *wb, Sheet &sheet, uint8_t kind, const QString &title)
{
    lxw_chart *chart = workbook_add_chart(wb, kind);
    if (!chart) {
        sheet.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return nullptr;
    }
    chart_title_set_name(chart, title.toUtf8().constData());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    return chart;
}

lxw_chart_series *addSeries(Sheet &sheet, lxw_chart *chart, const QString &sheetName, int firstRow, int lastRow,
                            int categoryColumn, int valueColumn, int nameRow, int nameColumn)
{
    lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
    if (!series) {
        sheet.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return nullptr;
    }
    const QByteArray name = sheetName.toUtf8();
    chart_series_set_categories(series, name.constData(), lxw_row_t(firstRow), lxw_col_t(categoryColumn), lxw_row_t(lastRow),
                                lxw_col_t(categoryColumn));
    chart_series_set_values(series, name.constData(), lxw_row_t(firstRow), lxw_col_t(valueColumn), lxw_row_t(lastRow),
                            lxw_col_t(valueColumn));
    chart_series_set_name_range(series, name.constData(), lxw_row_t(nameRow), lxw_col_t(nameColumn));
    return series;
}

void insertChart(Sheet &sheet, lxw_chart *chart, int anchorRow, double xScale)
{
    lxw_chart_options options{};
    options.x_scale = std::max(1.0, xScale);
    options.y_scale = 1.5;
    sheet.check(worksheet_insert_chart_opt(sheet.ws(), lxw_row_t(anchorRow), 0, chart, &options));
}

// The chart of the rates over the period's rows, drawn by the spreadsheet program from the
// table (rows of days hidden under their week or month are left out of it).
void addTrendChart(lxw_workbook *wb, Sheet &sheet, const R101PeriodFigures &figures, R101PeriodGrouping grouping,
                   const PeriodLayout &layout)
{
    lxw_chart *chart = newChart(wb, sheet, LXW_CHART_LINE,
                                QStringLiteral("Desclassificações por 100 carcaças - %1").arg(R101PeriodChart::subject(figures)));
    if (!chart)
        return;
    for (int c = 0; c < figures.columns.size(); ++c) {
        lxw_chart_series *series = addSeries(sheet, chart, kPeriodSheet, layout.firstRow, layout.lastRow, kDayColumn,
                                             quantityColumn(c) + 1, W::CaptionRow, quantityColumn(c));
        if (!series)
            return;
        chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
        chart_series_set_marker_size(series, 4);
    }
    lxw_chart_axis *days = chart->x_axis;
    const QByteArray daysTitle =
        grouping == R101PeriodGrouping::Day ? QByteArray("Dia do abate") : R101PeriodRows::name(grouping).toUtf8();
    chart_axis_set_name(days, daysTitle.constData());
    chart_axis_set_num_format(days, grouping == R101PeriodGrouping::Month ? "mm/yyyy" : "dd/mm");
    chart_axis_set_name(chart->y_axis, "por 100 carcaças");
    chart_axis_set_min(chart->y_axis, 0);
    insertChart(sheet, chart, layout.totalRow + 2, (W::FixedColumns + 2 * int(figures.columns.size())) / 8.0);
}

// Title, line, period and establishment above a table; the sheet's title and "R101" over its
// last column.
void writeTitle(Sheet &sheet, const R101PeriodFigures &figures, const QString &title, int lastColumn)
{
    sheet.text(kTitleRow, 0, title, S::Title);
    sheet.text(kTitleRow, lxw_col_t(lastColumn), QStringLiteral("R101"), S::Code);
    sheet.text(kLineRow, 0, QStringLiteral("Linha Produção:"), S::Label);
    sheet.text(kLineRow, 1, figures.lineCaption, S::Plain);
    sheet.text(kPeriodRow, 0, QStringLiteral("Período:"), S::Label);
    sheet.date(kPeriodRow, 1, figures.first, S::Date);
    sheet.text(kPeriodRow, 2, QStringLiteral("a"), S::Plain);
    sheet.date(kPeriodRow, 3, figures.last, S::Date);
    if (!figures.sif.isEmpty())
        sheet.text(kSifRow, 1, figures.sif, S::Note);
}

// The period sheet's two caption rows: the fixed columns span both; each downgrade column's
// caption spans its quantity and its rate.
void writeCaptions(Sheet &sheet, const R101PeriodFigures &figures, R101PeriodGrouping grouping)
{
    const int captionRow = W::CaptionRow;
    const QStringList fixed = {R101PeriodRows::caption(grouping), QStringLiteral("Lotes"), QStringLiteral("Recebidos"),
                               QStringLiteral("Carcaças")};
    for (int c = 0; c < W::FixedColumns; ++c)
        sheet.merged(captionRow, c, captionRow + 1, c, fixed.at(c), S::Caption);
    for (int c = 0; c < figures.columns.size(); ++c) {
        sheet.merged(captionRow, quantityColumn(c), captionRow, quantityColumn(c) + 1, figures.columns.at(c).caption, S::Caption);
        sheet.text(captionRow + 1, quantityColumn(c), QStringLiteral("Qtde"), S::Caption);
        sheet.text(captionRow + 1, quantityColumn(c) + 1, QStringLiteral("% carc."), S::Caption);
    }
}

void writeDay(Sheet &sheet, const R101PeriodFigures &figures, const R101PeriodDay &day, int row)
{
    sheet.date(row, kDayColumn, day.date, S::Day);
    sheet.number(row, 1, day.lots, S::Whole);
    sheet.number(row, 2, day.received, S::Whole);
    sheet.number(row, kCarcassesColumn, day.carcasses, S::Whole);
    for (int c = 0; c < figures.columns.size(); ++c) {
        sheet.number(row, quantityColumn(c), day.figures.value(c), S::Count);
        sheet.formula(row, quantityColumn(c) + 1, rateFormula(row, c),
                      R101PeriodFigures::rate(day.figures.value(c), day.carcasses), S::Rate);
    }
}

// A row of sums over the rows `first` to `last`: a week's or month's, or the period's.
void writeSums(Sheet &sheet, const R101PeriodFigures &figures, const PeriodLayout &layout, const R101PeriodDay &sums, int row,
               int first, int last, bool totals)
{
    const S whole = totals ? S::TotalWhole : S::Whole;
    sheet.formula(row, 1, sumFormula(layout, 1, first, last), double(sums.lots), whole);
    sheet.formula(row, 2, sumFormula(layout, 2, first, last), sums.received, whole);
    sheet.formula(row, kCarcassesColumn, sumFormula(layout, kCarcassesColumn, first, last), sums.carcasses, whole);
    for (int c = 0; c < figures.columns.size(); ++c) {
        sheet.formula(row, quantityColumn(c), sumFormula(layout, quantityColumn(c), first, last), sums.figures.value(c),
                      totals ? S::TotalCount : S::Count);
        sheet.formula(row, quantityColumn(c) + 1, rateFormula(row, c),
                      R101PeriodFigures::rate(sums.figures.value(c), sums.carcasses), totals ? S::TotalRate : S::Rate);
    }
}

// One row per day with lots; grouped, each week's or month's days (an outline group, collapsed)
// and its row of sums below them. Then the period's row and the chart, or a sentence without
// days.
PeriodLayout writeTable(lxw_workbook *wb, Sheet &sheet, const R101PeriodFigures &figures, R101PeriodGrouping grouping)
{
    PeriodLayout layout;
    layout.grouped = grouping != R101PeriodGrouping::Day;
    int row = W::FirstDayRow;
    if (!layout.grouped) {
        for (const R101PeriodDay &day : figures.days) {
            writeDay(sheet, figures, day, row);
            layout.dayRows << row++;
        }
    } else {
        lxw_row_col_options hiddenDay{1, 1, 0};
        lxw_row_col_options groupRow{0, 0, 1};
        for (const R101PeriodRow &group : R101PeriodRows::of(figures, grouping)) {
            const int first = row;
            for (int d = group.firstDay; d < group.firstDay + group.dayCount; ++d) {
                sheet.check(worksheet_set_row_opt(sheet.ws(), lxw_row_t(row), LXW_DEF_ROW_HEIGHT, nullptr, &hiddenDay));
                writeDay(sheet, figures, figures.days.at(d), row);
                layout.dayRows << row++;
            }
            sheet.check(worksheet_set_row_opt(sheet.ws(), lxw_row_t(row), LXW_DEF_ROW_HEIGHT, nullptr, &groupRow));
            sheet.date(row, kDayColumn, group.first, grouping == R101PeriodGrouping::Month ? S::MonthStart : S::WeekStart);
            writeSums(sheet, figures, layout, group.sums, row, first, row - 1, false);
            ++row;
        }
    }
    if (figures.days.isEmpty()) {
        sheet.text(row, 0, QStringLiteral("Nenhum lote abatido nesta linha no período."), S::Plain);
        return layout;
    }
    layout.lastRow = row - 1;
    layout.totalRow = row;
    sheet.text(row, kDayColumn, QStringLiteral("Período"), S::TotalLabel);
    writeSums(sheet, figures, layout, figures.total(), row, layout.firstRow, layout.lastRow, true);
    if (!figures.columns.isEmpty())
        addTrendChart(wb, sheet, figures, grouping, layout);
    return layout;
}

// Widths that show the captions and the values; the captions stay in view and print on every
// page.
void setPeriodLayout(Sheet &sheet, const R101PeriodFigures &figures)
{
    lxw_worksheet *ws = sheet.ws();
    sheet.check(worksheet_set_column(ws, 0, 0, 14, nullptr));
    sheet.check(worksheet_set_column(ws, 1, 3, 10, nullptr));
    for (int c = 0; c < figures.columns.size(); ++c) {
        const double width = std::clamp(figures.columns.at(c).caption.size() * 0.6 + 1.0, 8.0, 14.0);
        sheet.check(worksheet_set_column(ws, lxw_col_t(quantityColumn(c)), lxw_col_t(quantityColumn(c) + 1), width, nullptr));
    }
    const int captionRow = W::CaptionRow;
    sheet.check(worksheet_set_row(ws, lxw_row_t(captionRow), 30, nullptr));
    sheet.freeze(lxw_row_t(W::FirstDayRow), 1);
    sheet.printOnA4Landscape(lxw_row_t(captionRow), lxw_row_t(captionRow + 1));
}

void fillPeriodSheet(lxw_workbook *wb, XlsxFormats &formats, const R101PeriodFigures &figures, R101PeriodGrouping grouping,
                     PeriodLayout &layout)
{
    Sheet sheet(wb, formats, kPeriodSheet);
    const int lastColumn = std::max(W::FixedColumns + 2 * int(figures.columns.size()) - 1, 6);
    writeTitle(sheet, figures, QStringLiteral("Resumo Desclassificações Rastreabilidade - Período"), lastColumn);
    writeCaptions(sheet, figures, grouping);
    layout = writeTable(wb, sheet, figures, grouping);
    setPeriodLayout(sheet, figures);
    sheet.requireWhole();
}

// ---------------------------------------------------------------------------------------------
// Sheet "Controle".

int controlColumn(int column, int part)
{
    return W::ControlFixedColumns + W::ControlColumnsPerFigure * column + part;
}
enum Part { Qtde, Taxa, Lc, Lsc, Lic };

// What the baseline is, in words: which days, how many with carcasses, where its sums come from.
QString baseDescription(const R101PeriodFigures &figures, const R101ControlChart &control)
{
    const FormatSettings &fs = FormatSettings::global();
    if (control.base == R101ControlChart::Base::PriorDays)
        return QStringLiteral("%1 (%2 a %3, %4 dia(s) com carcaças; somas da base lidas com o período, seus dias não estão "
                              "nesta planilha)")
            .arg(control.baseText(), fs.formatDate(figures.baselineFirst()), fs.formatDate(figures.first.addDays(-1)))
            .arg(control.baseDays);
    return QStringLiteral("%1 (%2 dia(s) com carcaças; somas da linha Período da folha Período)")
        .arg(control.baseText())
        .arg(control.baseDays);
}

// The LSC or LIC of a day at `row`: LC ± 3 standard deviations of the day's proportion, with the
// day's carcasses from the period sheet.
QString limitFormula(int row, int column, int periodRow, bool upper)
{
    const QString lc = cell(row, controlColumn(column, Lc));
    const QString n = XlsxSheet::cellOf(kPeriodSheet, lxw_row_t(periodRow), kCarcassesColumn, false, true);
    const QString spread = QStringLiteral("300*SQRT(MAX(0,%1/100*(1-%1/100))/%2)").arg(lc, n);
    return upper ? QStringLiteral("=%1+%2").arg(lc, spread) : QStringLiteral("=MAX(0,%1-%2)").arg(lc, spread);
}

void writeControlCaptions(Sheet &sheet, const R101ControlChart &control)
{
    const int row = W::ControlCaptionRow;
    sheet.merged(row, 0, row + 1, 0, QStringLiteral("Dia"), S::Caption);
    sheet.merged(row, 1, row + 1, 1, QStringLiteral("Carcaças"), S::Caption);
    const QStringList parts = {QStringLiteral("Qtde"), QStringLiteral("Taxa"), QStringLiteral("LC"), QStringLiteral("LSC"),
                               QStringLiteral("LIC")};
    for (int c = 0; c < control.columns.size(); ++c) {
        sheet.merged(row, controlColumn(c, Qtde), row, controlColumn(c, Lic), control.columns.at(c).caption, S::Caption);
        for (int p = 0; p < parts.size(); ++p)
            sheet.text(row + 1, controlColumn(c, p), parts.at(p), S::Caption);
    }
}

// The baseline's row: its carcasses and each column's figure, summed (the period sheet's totals
// when the period is its own baseline), and their rate, the centre line LC.
void writeBaseRow(Sheet &sheet, const R101ControlChart &control, const PeriodLayout &layout)
{
    const int row = W::ControlBaseRow;
    const bool own = control.base == R101ControlChart::Base::OwnPeriod && layout.totalRow >= 0;
    sheet.text(row, 0, QStringLiteral("Base"), S::TotalLabel);
    const double carcasses = control.columns.isEmpty() ? 0.0 : control.columns.first().baseCarcasses;
    if (own)
        sheet.formula(row, 1, QStringLiteral("=") + XlsxSheet::cellOf(kPeriodSheet, lxw_row_t(layout.totalRow), kCarcassesColumn),
                      carcasses, S::TotalWhole);
    else
        sheet.number(row, 1, carcasses, S::TotalWhole);
    const QString n = XlsxSheet::cell(lxw_row_t(row), 1, true, true);
    for (int c = 0; c < control.columns.size(); ++c) {
        const R101ControlColumn &column = control.columns.at(c);
        if (own)
            sheet.formula(row, controlColumn(c, Qtde),
                          QStringLiteral("=")
                              + XlsxSheet::cellOf(kPeriodSheet, lxw_row_t(layout.totalRow), lxw_col_t(quantityColumn(c))),
                          column.baseFigure, S::TotalCount);
        else
            sheet.number(row, controlColumn(c, Qtde), column.baseFigure, S::TotalCount);
        sheet.formula(row, controlColumn(c, Taxa),
                      QStringLiteral("=IF(%1>0,%2*100/%1,0)").arg(n, cell(row, controlColumn(c, Qtde))),
                      R101ControlChart::per100(column.centre), S::TotalRate);
    }
}

// One row per day of the period with carcasses: its carcasses and each column's figure and rate
// as the period sheet holds them, LC from the baseline's row, LSC and LIC for the day.
void writeControlDays(Sheet &sheet, const R101PeriodFigures &figures, const R101ControlChart &control, const PeriodLayout &layout)
{
    QHash<QDate, int> periodRowOf;
    for (int d = 0; d < figures.days.size(); ++d)
        periodRowOf.insert(figures.days.at(d).date, layout.dayRows.value(d));
    const QList<R101ControlDay> days = control.columns.isEmpty() ? QList<R101ControlDay>() : control.columns.first().days;
    int row = W::ControlFirstDayRow;
    for (int d = 0; d < days.size(); ++d, ++row) {
        const int periodRow = periodRowOf.value(days.at(d).day);
        sheet.date(row, 0, days.at(d).day, S::Day);
        sheet.formula(row, 1, QStringLiteral("=") + XlsxSheet::cellOf(kPeriodSheet, lxw_row_t(periodRow), kCarcassesColumn),
                      days.at(d).carcasses, S::Whole);
        for (int c = 0; c < control.columns.size(); ++c) {
            const R101ControlColumn &column = control.columns.at(c);
            const R101ControlDay &day = column.days.at(d);
            const S rateStyle = day.aboveUpper ? S::Breach : day.inRun ? S::Run : S::Rate;
            sheet.formula(row, controlColumn(c, Qtde),
                          QStringLiteral("=")
                              + XlsxSheet::cellOf(kPeriodSheet, lxw_row_t(periodRow), lxw_col_t(quantityColumn(c))),
                          day.figure, S::Count);
            sheet.formula(row, controlColumn(c, Taxa),
                          QStringLiteral("=")
                              + XlsxSheet::cellOf(kPeriodSheet, lxw_row_t(periodRow), lxw_col_t(quantityColumn(c) + 1)),
                          R101ControlChart::per100(day.rate), rateStyle);
            sheet.formula(row, controlColumn(c, Lc),
                          QStringLiteral("=")
                              + XlsxSheet::cell(lxw_row_t(W::ControlBaseRow), lxw_col_t(controlColumn(c, Taxa)), true, true),
                          R101ControlChart::per100(column.centre), S::Rate);
            sheet.formula(row, controlColumn(c, Lsc), limitFormula(row, c, periodRow, true), R101ControlChart::per100(day.upper),
                          S::Rate);
            sheet.formula(row, controlColumn(c, Lic), limitFormula(row, c, periodRow, false), R101ControlChart::per100(day.lower),
                          S::Rate);
        }
    }
}

// The control chart of the first column with alerts, drawn by the spreadsheet program.
void addControlChart(lxw_workbook *wb, Sheet &sheet, const R101PeriodFigures &figures, const R101ControlChart &control,
                     int column, int anchorRow)
{
    const int first = W::ControlFirstDayRow;
    const int last = first + int(control.columns.at(column).days.size()) - 1;
    lxw_chart *chart =
        newChart(wb, sheet, LXW_CHART_LINE,
                 QStringLiteral("Carta de controle - %1 - %2 - %3")
                     .arg(control.columns.at(column).caption, R101PeriodChart::subject(figures), control.baseText()));
    if (!chart)
        return;
    struct Line {
        Part part;
        lxw_color_t colour;
        uint8_t dash;
    };
    const Line lines[] = {{Taxa, 0x1F77B4, LXW_CHART_LINE_DASH_SOLID},
                          {Lc, 0x2CA02C, LXW_CHART_LINE_DASH_SOLID},
                          {Lsc, XlsxFormats::BreachRed, LXW_CHART_LINE_DASH_DASH},
                          {Lic, XlsxFormats::BreachRed, LXW_CHART_LINE_DASH_ROUND_DOT}};
    for (const Line &l : lines) {
        lxw_chart_series *series = addSeries(sheet, chart, sheet.name(), first, last, 0, controlColumn(column, l.part),
                                             W::ControlCaptionRow + 1, controlColumn(column, l.part));
        if (!series)
            return;
        lxw_chart_line line{};
        line.color = l.colour;
        line.dash_type = l.dash;
        line.width = l.part == Taxa ? 1.0 : 1.5;
        chart_series_set_line(series, &line);
        chart_series_set_marker_type(series, l.part == Taxa ? LXW_CHART_MARKER_CIRCLE : LXW_CHART_MARKER_NONE);
        if (l.part == Taxa)
            chart_series_set_marker_size(series, 5);
    }
    chart_axis_set_name(chart->x_axis, "Dia do abate");
    chart_axis_set_num_format(chart->x_axis, "dd/mm");
    chart_axis_set_name(chart->y_axis, "por 100 carcaças");
    chart_axis_set_min(chart->y_axis, 0);
    insertChart(sheet, chart, anchorRow, 2.0);
}

void fillControlSheet(lxw_workbook *wb, XlsxFormats &formats, const R101PeriodFigures &figures, const R101ControlChart &control,
                      const PeriodLayout &layout)
{
    Sheet sheet(wb, formats, QStringLiteral("Controle"));
    const int lastColumn = std::max(controlColumn(int(control.columns.size()) - 1, Lic), 6);
    writeTitle(sheet, figures, QStringLiteral("Cartas de controle (gráfico p) - Período"), lastColumn);
    sheet.text(kSifRow + 1, 0, baseDescription(figures, control), S::Plain);
    writeControlCaptions(sheet, control);
    const qsizetype days = control.columns.isEmpty() ? 0 : control.columns.first().days.size();
    if (days == 0) {
        sheet.text(W::ControlBaseRow, 0, QStringLiteral("Nenhum dia com carcaças no período."), S::Plain);
    } else {
        writeBaseRow(sheet, control, layout);
        writeControlDays(sheet, figures, control, layout);
        const QList<int> alerting = control.columnsWithAlerts();
        if (!alerting.isEmpty())
            addControlChart(wb, sheet, figures, control, alerting.first(), W::ControlFirstDayRow + int(days) + 1);
    }
    lxw_worksheet *ws = sheet.ws();
    sheet.check(worksheet_set_column(ws, 0, 0, 14, nullptr));
    sheet.check(worksheet_set_column(ws, 1, 1, 10, nullptr));
    for (int c = 0; c < control.columns.size(); ++c)
        sheet.check(worksheet_set_column(ws, lxw_col_t(controlColumn(c, Qtde)), lxw_col_t(controlColumn(c, Lic)), 8, nullptr));
    sheet.check(worksheet_set_row(ws, lxw_row_t(W::ControlCaptionRow), 30, nullptr));
    sheet.freeze(lxw_row_t(W::ControlFirstDayRow), 1);
    sheet.printOnA4Landscape(lxw_row_t(W::ControlCaptionRow), lxw_row_t(W::ControlCaptionRow + 1));
    sheet.requireWhole();
}

// ---------------------------------------------------------------------------------------------
// Sheet "Alertas".

void fillAlertsSheet(lxw_workbook *wb, XlsxFormats &formats, const R101PeriodFigures &figures, const R101ControlChart &control)
{
    Sheet sheet(wb, formats, QStringLiteral("Alertas"));
    writeTitle(sheet, figures, QStringLiteral("Alertas das cartas de controle - Período"), 7);
    sheet.text(kSifRow + 1, 0, control.baseText(), S::Plain);
    const int captionRow = W::ControlCaptionRow;
    const QStringList captions = {QStringLiteral("Dia"),      QStringLiteral("Coluna"), QStringLiteral("Qtde"),
                                  QStringLiteral("Carcaças"), QStringLiteral("Taxa"),   QStringLiteral("LC"),
                                  QStringLiteral("LSC"),      QStringLiteral("Regra")};
    for (int c = 0; c < captions.size(); ++c)
        sheet.text(captionRow, lxw_col_t(c), captions.at(c), S::Caption);
    int row = captionRow + 1;
    for (const R101Alert &a : control.alerts) {
        const S rule = a.rule == R101ControlRule::Lsc ? S::Breach : S::Run;
        sheet.date(row, 0, a.day, S::Day);
        sheet.text(row, 1, control.columns.value(a.column).caption, S::Text);
        sheet.number(row, 2, a.figure, S::Count);
        sheet.number(row, 3, a.carcasses, S::Whole);
        sheet.number(row, 4, R101ControlChart::per100(a.rate), rule);
        sheet.number(row, 5, R101ControlChart::per100(a.centre), S::Rate);
        sheet.number(row, 6, R101ControlChart::per100(a.upper), S::Rate);
        sheet.text(row, 7, R101ControlChart::ruleName(a.rule), rule);
        ++row;
    }
    if (control.alerts.isEmpty())
        sheet.text(row, 0, QStringLiteral("Nenhum alerta no período."), S::Plain);
    lxw_worksheet *ws = sheet.ws();
    sheet.check(worksheet_set_column(ws, 0, 0, 14, nullptr));
    sheet.check(worksheet_set_column(ws, 1, 1, 24, nullptr));
    sheet.check(worksheet_set_column(ws, 2, 7, 10, nullptr));
    sheet.freeze(lxw_row_t(captionRow + 1), 0);
    sheet.printOnA4Landscape(lxw_row_t(captionRow), lxw_row_t(captionRow));
    sheet.requireWhole();
}

}  // namespace

namespace R101PeriodWorkbook {

void write(const R101PeriodFigures &figures, const QString &path, R101PeriodGrouping grouping)
{
    XlsxFile::write(path, [&figures, grouping](lxw_workbook *wb) {
        XlsxFormats formats(wb);
        const R101ControlChart control = R101ControlChart::of(figures);
        PeriodLayout layout;
        fillPeriodSheet(wb, formats, figures, grouping, layout);
        fillControlSheet(wb, formats, figures, control, layout);
        fillAlertsSheet(wb, formats, figures, control);
    });
}

}  // namespace R101PeriodWorkbook
