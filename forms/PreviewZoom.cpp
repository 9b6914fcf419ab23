#include "forms/PreviewZoom.h"

#include <iterator>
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

int PreviewZoom::itemFor(const PreviewZoomChoice &zoom, int shown)
{
    const int count = int(std::size(kItems));
    // A percentage applies whatever the setting was; a setting ignores the percentage.
    auto same = [&zoom](const PreviewZoomChoice &item) {
        return item.setting == zoom.setting
            && (zoom.setting != PageViewerState::Percentage || item.percentage == zoom.percentage);
    };
    if (shown >= 0 && shown < count && same(kItems[shown].choice))
        return shown;
    for (int i = 0; i < count; ++i) {
        if (same(kItems[i].choice))
            return i;
    }
    return -1;
}

QString PreviewZoom::rememberedText(const PreviewZoomChoice &zoom, int item)
{
    const int index = itemFor(zoom, item);
    if (index >= 0)
        return QString::fromUtf8(kItems[index].text);
    return QStringLiteral("%1%").arg(zoom.percentage);
}

std::optional<PreviewZoomChoice> PreviewZoom::fromRemembered(const QString &text)
{
    if (const auto item = choiceFor(text))
        return item;
    if (!text.endsWith(QLatin1Char('%')))
        return std::nullopt;
    bool ok = false;
    const int percentage = text.chopped(1).toInt(&ok);
    const QList<int> &steps = PageViewerState::zoomSteps();
    if (!ok || percentage < steps.first() || percentage > steps.last())
        return std::nullopt;
    return PreviewZoomChoice{PageViewerState::Percentage, percentage};
}
