#include "platform/xlsx/XlsxSheet.h"

QString XlsxSheet::columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

void XlsxSheet::text(lxw_row_t r, lxw_col_t c, const QString &value, lxw_format *f)
{
    check(worksheet_write_string(m_ws, r, c, value.toUtf8().constData(), f));
}

void XlsxSheet::number(lxw_row_t r, lxw_col_t c, double value, lxw_format *f)
{
    check(worksheet_write_number(m_ws, r, c, value, f));
}

void XlsxSheet::blank(lxw_row_t r, lxw_col_t c, lxw_format *f)
{
    check(worksheet_write_blank(m_ws, r, c, f));
}

void XlsxSheet::numberOrBlank(lxw_row_t r, lxw_col_t c, const QVariant &value, lxw_format *f)
{
    if (value.isNull())
        blank(r, c, f);
    else
        number(r, c, value.toDouble(), f);
}

void XlsxSheet::merged(lxw_row_t r1, lxw_col_t c1, lxw_row_t r2, lxw_col_t c2, const QString &value, lxw_format *f)
{
    if (r1 == r2 && c1 == c2)
        text(r1, c1, value, f);
    else
        check(worksheet_merge_range(m_ws, r1, c1, r2, c2, value.toUtf8().constData(), f));
}

void XlsxSheet::date(lxw_row_t r, lxw_col_t c, const QDate &value, lxw_format *f)
{
    dateTime(r, c, QDateTime(value, QTime(0, 0)), f);
}

void XlsxSheet::dateTime(lxw_row_t r, lxw_col_t c, const QDateTime &value, lxw_format *f)
{
    const QDate d = value.date();
    const QTime t = value.time();
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
    check(worksheet_write_datetime(m_ws, r, c, &dt, f));
}

void XlsxSheet::dateTimeSpan(lxw_row_t r, lxw_col_t c1, lxw_col_t c2, const QDateTime &value, lxw_format *f)
{
    check(worksheet_merge_range(m_ws, r, c1, r, c2, "", f));
    dateTime(r, c1, value, f);
}

void XlsxSheet::formula(lxw_row_t r, lxw_col_t c, const QString &formula, const std::optional<double> &result, lxw_format *f)
{
    const QByteArray text = formula.toUtf8();
    if (result)
        check(worksheet_write_formula_num(m_ws, r, c, text.constData(), f, *result));
    else
        check(worksheet_write_formula_str(m_ws, r, c, text.constData(), f, ""));
}

void XlsxSheet::sumFormula(lxw_row_t r, lxw_col_t c, lxw_row_t first, lxw_row_t last, double result, lxw_format *f)
{
    const QString column = columnName(int(c));
    formula(r, c, QStringLiteral("=SUM(%1%2:%1%3)").arg(column).arg(first + 1).arg(last + 1), result, f);
}
