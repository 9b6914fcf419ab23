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

    // The item the list shows for the viewer's zoom: `shown` when it already stands for it
    // ("Tamanho Normal" and "100%" are the same zoom), else the first item that does; -1 for a
    // percentage between or beyond the items (200 %).
    static int itemFor(const PreviewZoomChoice &zoom, int shown);

    // The zoom as the preview remembers it between showings: the item's text, or "N%" for a
    // percentage of no item. Read back, a text that is neither (an old or edited value) or a
    // percentage outside the zoom steps gives nothing.
    static QString rememberedText(const PreviewZoomChoice &zoom, int item);
    static std::optional<PreviewZoomChoice> fromRemembered(const QString &text);
};
