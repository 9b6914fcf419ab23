#include "platform/xlsx/XlsxFormats.h"

#include <iterator>

namespace {

// Outside the 24 bits of a colour: the style leaves the workbook's own.
constexpr lxw_color_t kNoColour = 0xFFFFFFFF;

struct FormatSpec {
    XlsxStyle style;
    bool bold = false;
    bool italic = false;
    double points = 0;  // 0: the workbook's default size
    uint8_t align = LXW_ALIGN_NONE;
    bool centredVertically = false;
    bool wrapped = false;
    bool framed = false;
    lxw_color_t fill = kNoColour;
    lxw_color_t colour = kNoColour;
    const char *numbers = nullptr;
};

constexpr const char *kDay = "dd/mm/yyyy";
constexpr const char *kWhole = "#,##0";
constexpr const char *kCount = "#,##0.0";
constexpr const char *kRate = "#,##0.00";

// In the order of XlsxStyle.
constexpr FormatSpec kSpecs[] = {
    {.style = XlsxStyle::Title, .bold = true, .points = 14},
    {.style = XlsxStyle::Code, .bold = true, .points = 11, .align = LXW_ALIGN_CENTER, .fill = XlsxFormats::Grey},
    {.style = XlsxStyle::Label, .bold = true, .align = LXW_ALIGN_RIGHT},
    {.style = XlsxStyle::Plain},
    {.style = XlsxStyle::Note, .italic = true},
    {.style = XlsxStyle::Date, .align = LXW_ALIGN_LEFT, .numbers = kDay},
    {.style = XlsxStyle::DateTime, .align = LXW_ALIGN_LEFT, .numbers = "dd/mm/yyyy hh:mm:ss"},
    {.style = XlsxStyle::Caption,
     .bold = true,
     .align = LXW_ALIGN_CENTER,
     .centredVertically = true,
     .wrapped = true,
     .framed = true,
     .fill = XlsxFormats::Grey},
    {.style = XlsxStyle::Text, .align = LXW_ALIGN_CENTER, .framed = true},
    {.style = XlsxStyle::Day, .align = LXW_ALIGN_CENTER, .framed = true, .numbers = kDay},
    {.style = XlsxStyle::Whole, .framed = true, .numbers = kWhole},
    {.style = XlsxStyle::Count, .framed = true, .numbers = kCount},
    {.style = XlsxStyle::Rate, .framed = true, .numbers = kRate},
    {.style = XlsxStyle::TotalLabel, .bold = true, .align = LXW_ALIGN_CENTER, .framed = true},
    {.style = XlsxStyle::TotalWhole, .bold = true, .framed = true, .numbers = kWhole},
    {.style = XlsxStyle::TotalCount, .bold = true, .framed = true, .numbers = kCount},
    {.style = XlsxStyle::TotalRate, .bold = true, .framed = true, .numbers = kRate},
    {.style = XlsxStyle::WeekStart, .bold = true, .align = LXW_ALIGN_CENTER, .framed = true, .numbers = kDay},
    {.style = XlsxStyle::MonthStart, .bold = true, .align = LXW_ALIGN_CENTER, .framed = true, .numbers = "mm/yyyy"},
    {.style = XlsxStyle::LegendTitle, .bold = true},
    {.style = XlsxStyle::LegendHead, .framed = true, .fill = XlsxFormats::Grey},
    {.style = XlsxStyle::LegendCode, .align = LXW_ALIGN_RIGHT, .framed = true},
    {.style = XlsxStyle::LegendText, .framed = true},
    {.style = XlsxStyle::Breach, .bold = true, .framed = true, .colour = XlsxFormats::BreachRed, .numbers = kRate},
    {.style = XlsxStyle::Run, .bold = true, .framed = true, .colour = XlsxFormats::RunOrange, .numbers = kRate},
};
static_assert(std::size(kSpecs) == std::size_t(XlsxStyle::Run) + 1, "one line per style");

constexpr bool inStyleOrder()
{
    for (std::size_t i = 0; i < std::size(kSpecs); ++i)
        if (std::size_t(kSpecs[i].style) != i)
            return false;
    return true;
}
static_assert(inStyleOrder(), "the lines follow XlsxStyle's order");

lxw_format *make(lxw_workbook *workbook, const FormatSpec &spec)
{
    lxw_format *f = workbook_add_format(workbook);
    if (!f)
        return nullptr;
    if (spec.bold)
        format_set_bold(f);
    if (spec.italic)
        format_set_italic(f);
    if (spec.points > 0)
        format_set_font_size(f, spec.points);
    if (spec.align != LXW_ALIGN_NONE)
        format_set_align(f, spec.align);
    if (spec.centredVertically)
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (spec.wrapped)
        format_set_text_wrap(f);
    if (spec.framed)
        format_set_border(f, LXW_BORDER_THIN);
    if (spec.fill != kNoColour)
        format_set_bg_color(f, spec.fill);
    if (spec.colour != kNoColour)
        format_set_font_color(f, spec.colour);
    if (spec.numbers)
        format_set_num_format(f, spec.numbers);
    return f;
}

}  // namespace

lxw_format *XlsxFormats::operator[](XlsxStyle style)
{
    const auto index = std::size_t(style);
    if (!m_made[index])
        m_made[index] = make(m_workbook, kSpecs[index]);
    return m_made[index];
}
