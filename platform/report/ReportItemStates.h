#pragma once
// What a layout's code changes on a report's items between generations (where they are, whether
// they print, their font, a label's text, the field a data item reads) and whether its bands
// print, taken at one moment and put back later: a report that rearranges its items while it prints (a table continued in
// further columns, sizes fitted to the day's figures) starts every generation from the same
// arrangement, whatever the last one left.

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

class Report;
class ReportBand;
class ReportItem;

class ReportItemStates {
public:
    ReportItemStates() = default;
    // The items of the report's own bands (its sub-reports' child reports are left out: a child
    // arranges itself). The items must outlive the states.
    static ReportItemStates of(const Report &report);
    void restore() const;
    bool isEmpty() const { return m_bands.empty(); }

private:
    struct State {
        ReportItem *item = nullptr;
        QRectF geometry;
        bool visible = true;
        bool text = false;  // a text item: the font below applies
        QFont font;
        bool label = false;
        QString caption;  // a label's text
        bool data = false;
        QString fieldName;  // a data text's or a sum's field
    };
    std::vector<State> m_states;
    std::vector<std::pair<ReportBand *, bool>> m_bands;  // each band and whether it prints
};
