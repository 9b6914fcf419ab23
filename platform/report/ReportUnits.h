#pragma once
// Units of a report's geometry. Everything is stored in millimetres; a report's unit setting only
// changes how the plain accessors (left(), width(), height(), ...) read and write, so a layout can
// be built from millimetre tables while code written against an inch-based layout keeps its
// numbers (0.4479 in is 11.377 mm).

enum class ReportUnits { Millimetres, Inches };

constexpr double kMillimetresPerInch = 25.4;

constexpr double toMillimetres(double value, ReportUnits units)
{
    return units == ReportUnits::Inches ? value * kMillimetresPerInch : value;
}

constexpr double fromMillimetres(double millimetres, ReportUnits units)
{
    return units == ReportUnits::Inches ? millimetres / kMillimetresPerInch : millimetres;
}
