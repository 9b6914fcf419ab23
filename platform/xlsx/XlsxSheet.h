#pragma once
// A worksheet being written with libxlsxwriter, with the calls the module's workbooks make, in
// the styles of the one table of cell formats (XlsxFormats) and with the one print set-up every
// sheet of the module has. The first failure of any call is kept, so one check once the sheet is
// filled tells whether the workbook is whole.

#include "platform/xlsx/XlsxFormats.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include <xlsxwriter.h>

class XlsxSheet {
public:
    // A new sheet named `name` in the workbook; throws ModuleError when libxlsxwriter refuses it.
    XlsxSheet(lxw_workbook *workbook, XlsxFormats &formats, const QString &name);

    // A cell's A1 reference ("B8", "$D8", "$D$8").
    static QString cell(lxw_row_t r, lxw_col_t c, bool absoluteRow = false, bool absoluteColumn = false);
    // The same on another sheet: "'Período'!$D8".
    static QString cellOf(const QString &sheet, lxw_row_t r, lxw_col_t c, bool absoluteRow = false, bool absoluteColumn = false);
    // A range of cells ("D8:D38").
    static QString range(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2);

    lxw_worksheet *ws() const { return m_ws; }
    const QString &name() const { return m_name; }
    lxw_format *format(XlsxStyle style) { return m_formats[style]; }
    lxw_error error() const { return m_error; }
    void check(lxw_error e)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = e;
    }
    // Throws ModuleError naming the first failure of the sheet's calls, if any.
    void requireWhole() const;

    void text(lxw_row_t r, lxw_col_t c, const QString &value, XlsxStyle style);
    void number(lxw_row_t r, lxw_col_t c, double value, XlsxStyle style);
    void blank(lxw_row_t r, lxw_col_t c, XlsxStyle style);
    // A value or, for a null, an empty cell with the same format.
    void numberOrBlank(lxw_row_t r, lxw_col_t c, const QVariant &value, XlsxStyle style);
    // A merged range, or the plain cell when the range is one cell (a one-cell merge is invalid).
    void merged(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const QString &value, XlsxStyle style);
    void date(lxw_row_t r, lxw_col_t c, const QDate &value, XlsxStyle style);
    void dateTime(lxw_row_t r, lxw_col_t c, const QDateTime &value, XlsxStyle style);
    // A date and time over a merged range, so it shows whole however narrow the first column.
    void dateTimeSpan(lxw_row_t r, lxw_col_t c1, lxw_col_t c2, const QDateTime &value, XlsxStyle style);
    // A formula with the result it gives, for readers that do not recalculate; no result is
    // stored as an empty text.
    void formula(lxw_row_t r, lxw_col_t c, const QString &formula, const std::optional<double> &result, XlsxStyle style);
    // "=SUM(<column><first>:<column><last>)" over rows of the same column.
    void sumFormula(lxw_row_t r, lxw_col_t c, lxw_row_t first, lxw_row_t last, double result, XlsxStyle style);

    // The rows and columns before (row, column) stay in view as the sheet scrolls.
    void freeze(lxw_row_t row, lxw_col_t column);
    // How every sheet of the module prints: A4 landscape, narrow margins, one page wide, the
    // caption rows `firstCaptionRow` to `lastCaptionRow` on every page, "Página N de M" below.
    void printOnA4Landscape(lxw_row_t firstCaptionRow, lxw_row_t lastCaptionRow);

    // Excel's paper code for A4, as worksheet_set_paper takes it.
    static constexpr uint8_t PaperA4 = 9;

private:
    lxw_worksheet *m_ws;
    XlsxFormats &m_formats;
    QString m_name;
    lxw_error m_error = LXW_NO_ERROR;
};
