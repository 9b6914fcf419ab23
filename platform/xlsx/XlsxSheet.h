#pragma once
// A worksheet being written with libxlsxwriter, with the calls the module's workbooks make. The
// first failure of any call is kept, so one check once the sheet is filled tells whether the
// workbook is whole.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

#include <xlsxwriter.h>

class XlsxSheet {
public:
    explicit XlsxSheet(lxw_worksheet *ws) : m_ws(ws) {}

    // "A", "B", ... "Z", "AA": a 0-based column's name in A1 references.
    static QString columnName(int column);

    lxw_worksheet *ws() const { return m_ws; }
    lxw_error error() const { return m_error; }
    void check(lxw_error e)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = e;
    }

    void text(lxw_row_t r, lxw_col_t c, const QString &value, lxw_format *f);
    void number(lxw_row_t r, lxw_col_t c, double value, lxw_format *f);
    void blank(lxw_row_t r, lxw_col_t c, lxw_format *f);
    // A value or, for a null, an empty cell with the same format.
    void numberOrBlank(lxw_row_t r, lxw_col_t c, const QVariant &value, lxw_format *f);
    // A merged range, or the plain cell when the range is one cell (a one-cell merge is invalid).
    void merged(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const QString &value, lxw_format *f);
    void date(lxw_row_t r, lxw_col_t c, const QDate &value, lxw_format *f);
    void dateTime(lxw_row_t r, lxw_col_t c, const QDateTime &value, lxw_format *f);
    // A date and time over a merged range, so it shows whole however narrow the first column.
    void dateTimeSpan(lxw_row_t r, lxw_col_t c1, lxw_col_t c2, const QDateTime &value, lxw_format *f);
    // A formula with the result it gives, for readers that do not recalculate; no result is
    // stored as an empty text.
    void formula(lxw_row_t r, lxw_col_t c, const QString &formula, const std::optional<double> &result, lxw_format *f);
    // "=SUM(<column><first>:<column><last>)" over rows of the same column.
    void sumFormula(lxw_row_t r, lxw_col_t c, lxw_row_t first, lxw_row_t last, double result, lxw_format *f);

private:
    lxw_worksheet *m_ws;
    lxw_error m_error = LXW_NO_ERROR;
};
