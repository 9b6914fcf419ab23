#pragma once
// The preview window's zoom list: its items, in the order shown, and what each applies to the
// viewer. "Tamanho Normal" is the percentage 100, not a zoom setting of its own.

#include "platform/report/PageViewerState.h"

#include <QString>
#include <QStringList>
#include <optional>

struct PreviewZoomChoice {
    PageViewerState::ZoomSetting setting = PageViewerState::PageWidth;
    int percentage = 100;  // used when setting is Percentage

    bool operator==(const PreviewZoomChoice &other) const = default;
};

class PreviewZoom {
public:
    static QStringList items();
    // The zoom of a list text; nothing for a text that is no item.
    static std::optional<PreviewZoomChoice> choiceFor(const QString &text);
};
