#pragma once
// The cell formats of the module's workbooks, from one table: every sheet writes its title
// block, captions, figures and totals in the same styles, so the day's workbook and the
// period's cannot drift apart. A format is added to the workbook the first time a sheet uses
// it; the workbook owns it.

#include <array>

#include <xlsxwriter.h>

enum class XlsxStyle {
    Title,  // the sheet's title: bold, 14 points
    Code,  // the report's code over the last column ("R101"): bold, centred, grey
    Label,  // a caption before a value of the title block ("Linha Produção:"): bold, right
    Plain,  // a value of the title block, a sentence
    Note,  // the establishment's text and remarks under the title: italic
    Date,  // a date of the title block: dd/mm/yyyy, left
    DateTime,  // a date and time of the title block: dd/mm/yyyy hh:mm:ss, left
    Caption,  // a table's caption: bold, centred, wrapped, framed, grey
    Text,  // a text of a table: centred, framed
    Day,  // a day of a table: dd/mm/yyyy, centred, framed
    Whole,  // a whole number of a table (lots, head, carcasses): #,##0, framed
    Count,  // a count of a table, halves included: #,##0.0, framed
    Rate,  // a rate per 100 carcasses: #,##0.00, framed
    TotalLabel,  // the totals row, everything bold: its label, centred
    TotalWhole,
    TotalCount,
    TotalRate,
    WeekStart,  // the first day of a week's row, in a table grouped by weeks: bold dd/mm/yyyy
    MonthStart,  // the month of a month's row, in a table grouped by months: bold mm/yyyy
    LegendTitle,  // the legend: its title, bold
    LegendHead,  // its caption row, framed, grey
    LegendCode,  // an abbreviation, framed, right
    LegendText,  // a description, framed
    Breach,  // a rate above its upper control limit, or that rule's name: bold red, #,##0.00, framed
    Run,  // a rate of a run above the centre line, or that rule's name: bold orange, #,##0.00, framed
};

class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook *workbook) : m_workbook(workbook) {}

    // The format of `style`, added to the workbook on first use.
    lxw_format *operator[](XlsxStyle style);

    // The colours the styles use, also for the charts drawn beside the tables.
    static constexpr lxw_color_t Grey = 0xEEEEEE;
    static constexpr lxw_color_t BreachRed = 0xC00000;
    static constexpr lxw_color_t RunOrange = 0xE46C0A;

private:
    static constexpr int StyleCount = int(XlsxStyle::Run) + 1;

    lxw_workbook *m_workbook;
    std::array<lxw_format *, StyleCount> m_made{};
};
