#include "forms/PreviewZoom.h"

#include <utility>

namespace {

struct ZoomItem {
    const char *text;
    PreviewZoomChoice choice;
};

const ZoomItem kItems[] = {
    {"Largura da Página", {PageViewerState::PageWidth, 100}},
    {"Página Inteira", {PageViewerState::WholePage, 100}},
    {"Tamanho Normal", {PageViewerState::Percentage, 100}},
    {"10%", {PageViewerState::Percentage, 10}},
    {"25%", {PageViewerState::Percentage, 25}},
    {"50%", {PageViewerState::Percentage, 50}},
    {"75%", {PageViewerState::Percentage, 75}},
    {"100%", {PageViewerState::Percentage, 100}},
    {"150%", {PageViewerState::Percentage, 150}},
};

}  // namespace

QStringList PreviewZoom::items()
{
    QStringList out;
    for (const ZoomItem &item : kItems)
        out.append(QString::fromUtf8(item.text));
    return out;
}

std::optional<PreviewZoomChoice> PreviewZoom::choiceFor(const QString &text)
{
    for (const ZoomItem &item : kItems) {
        if (text == QString::fromUtf8(item.text))
            return item.choice;
    }
    return std::nullopt;
}
