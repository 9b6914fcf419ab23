#include "platform/xlsx/XlsxSheet.h"

#include "platform/core/Errors.h"
#include "platform/xlsx/XlsxFile.h"

namespace {

// Margins in inches, as libxlsxwriter takes them: a quarter inch at the sides, a little more
// above and below for the footer.
constexpr double kSideMargin = 0.25;
constexpr double kTopBottomMargin = 0.4;

}  // namespace

XlsxSheet::XlsxSheet(lxw_workbook *workbook, XlsxFormats &formats, const QString &name)
    : m_ws(workbook_add_worksheet(workbook, name.toUtf8().constData())),
      m_formats(formats),
      m_name(name)
{
    if (!m_ws)
        throw ModuleError(QStringLiteral("A biblioteca de planilhas não criou a folha %1.").arg(name));
}

QString XlsxSheet::cell(lxw_row_t r, lxw_col_t c, bool absoluteRow, bool absoluteColumn)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell_abs(name, r, c, absoluteRow, absoluteColumn);
    return QString::fromLatin1(name);
}

QString XlsxSheet::cellOf(const QString &sheet, lxw_row_t r, lxw_col_t c, bool absoluteRow, bool absoluteColumn)
{
    QString quoted = sheet;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("'%1'!%2").arg(quoted, cell(r, c, absoluteRow, absoluteColumn));
}

QString XlsxSheet::range(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2)
{
    char name[LXW_MAX_CELL_RANGE_LENGTH];
    lxw_rowcol_to_range(name, r1, c1, r2, c2);
    return QString::fromLatin1(name);
}

void XlsxSheet::requireWhole() const
{
    if (m_error != LXW_NO_ERROR)
        throw ModuleError(QStringLiteral("A planilha não pôde ser montada: %1.").arg(XlsxFile::reason(m_error)));
}

void XlsxSheet::text(lxw_row_t r, lxw_col_t c, const QString &value, XlsxStyle style)
{
    check(worksheet_write_string(m_ws, r, c, value.toUtf8().constData(), format(style)));
}

void XlsxSheet::number(lxw_row_t r, lxw_col_t c, double value, XlsxStyle style)
{
    check(worksheet_write_number(m_ws, r, c, value, format(style)));
}

void XlsxSheet::blank(lxw_row_t r, lxw_col_t c, XlsxStyle style)
{
    check(worksheet_write_blank(m_ws, r, c, format(style)));
}

void XlsxSheet::numberOrBlank(lxw_row_t r, lxw_col_t c, const QVariant &value, XlsxStyle style)
{
    if (value.isNull())
        blank(r, c, style);
    else
        number(r, c, value.toDouble(), style);
}

void XlsxSheet::merged(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const QString &value, XlsxStyle style)
{
    if (r1 == r2 && c1 == c2)
        text(r1, c1, value, style);
    else
        check(worksheet_merge_range(m_ws, r1, c1, r2, c2, value.toUtf8().constData(), format(style)));
}

void XlsxSheet::date(lxw_row_t r, lxw_col_t c, const QDate &value, XlsxStyle style)
{
    dateTime(r, c, QDateTime(value, QTime(0, 0)), style);
}

void XlsxSheet::dateTime(lxw_row_t r, lxw_col_t c, const QDateTime &value, XlsxStyle style)
{
    const QDate d = value.date();
    const QTime t = value.time();
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
    check(worksheet_write_datetime(m_ws, r, c, &dt, format(style)));
}

void XlsxSheet::dateTimeSpan(lxw_row_t r, lxw_col_t c1, lxw_col_t c2, const QDateTime &value, XlsxStyle style)
{
    check(worksheet_merge_range(m_ws, r, c1, r, c2, "", format(style)));
    dateTime(r, c1, value, style);
}

void XlsxSheet::formula(lxw_row_t r, lxw_col_t c, const QString &formula, const std::optional<double> &result, XlsxStyle style)
{
    const QByteArray text = formula.toUtf8();
    if (result)
        check(worksheet_write_formula_num(m_ws, r, c, text.constData(), format(style), *result));
    else
        check(worksheet_write_formula_str(m_ws, r, c, text.constData(), format(style), ""));
}

void XlsxSheet::sumFormula(lxw_row_t r, lxw_col_t c, lxw_row_t first, lxw_row_t last, double result, XlsxStyle style)
{
    formula(r, c, QStringLiteral("=SUM(%1)").arg(range(first, c, last, c)), result, style);
}

void XlsxSheet::freeze(lxw_row_t row, lxw_col_t column)
{
    worksheet_freeze_panes(m_ws, row, column);
}

void XlsxSheet::printOnA4Landscape(lxw_row_t firstCaptionRow, lxw_row_t lastCaptionRow)
{
    worksheet_set_landscape(m_ws);
    worksheet_set_paper(m_ws, PaperA4);
    worksheet_set_margins(m_ws, kSideMargin, kSideMargin, kTopBottomMargin, kTopBottomMargin);
    // One page wide, as many pages tall as the rows need.
    worksheet_fit_to_pages(m_ws, 1, 0);
    check(worksheet_repeat_rows(m_ws, firstCaptionRow, lastCaptionRow));
    check(worksheet_set_footer(m_ws, "&CPágina &P de &N"));
}
