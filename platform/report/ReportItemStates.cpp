#include "platform/report/ReportItemStates.h"

#include "platform/report/Report.h"
#include "platform/report/ReportItem.h"
#include "platform/report/ReportTextItems.h"

ReportItemStates ReportItemStates::of(const Report &report)
{
    ReportItemStates states;
    for (int kind = ReportBand::Title; kind <= ReportBand::Footer; ++kind) {
        ReportBand *band = report.band(ReportBand::Kind(kind));
        states.m_bands.emplace_back(band, band->isVisible());
        for (ReportItem *item : band->items()) {
            State s;
            s.item = item;
            s.geometry = item->geometryMm();
            s.visible = item->isVisible();
            if (auto *text = qobject_cast<ReportTextItem *>(item)) {
                s.text = true;
                s.font = text->font();
            }
            if (auto *label = qobject_cast<ReportLabel *>(item)) {
                s.label = true;
                s.caption = label->text();
            } else if (auto *field = qobject_cast<ReportDataText *>(item)) {
                s.data = true;
                s.fieldName = field->fieldName();
            } else if (auto *sum = qobject_cast<ReportDataCalc *>(item)) {
                s.data = true;
                s.fieldName = sum->fieldName();
            }
            states.m_states.push_back(s);
        }
    }
    return states;
}

void ReportItemStates::restore() const
{
    for (const State &s : m_states) {
        // Font and text first: an auto-sized item resizes itself to them; the geometry then
        // puts it back exactly.
        if (s.text)
            static_cast<ReportTextItem *>(s.item)->setFont(s.font);
        if (s.label)
            static_cast<ReportLabel *>(s.item)->setText(s.caption);
        if (s.data) {
            if (auto *field = qobject_cast<ReportDataText *>(s.item))
                field->setFieldName(s.fieldName);
            else if (auto *sum = qobject_cast<ReportDataCalc *>(s.item))
                sum->setFieldName(s.fieldName);
        }
        s.item->setGeometryMm(s.geometry);
        s.item->setVisible(s.visible);
    }
    for (const auto &[band, visible] : m_bands)
        band->setVisible(visible);
}
