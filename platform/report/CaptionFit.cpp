#include "platform/report/CaptionFit.h"

#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>

namespace {

QFont atPoints(QFont font, double points)
{
    font.setPointSizeF(points);
    return font;
}

bool allWithin(const QFont &font, const QStringList &lines, double widthMm)
{
    for (const QString &line : lines) {
        if (textWidthMm(font, line) > widthMm)
            return false;
    }
    return true;
}

}  // namespace

FittedCaption CaptionFit::fit(const QFont &font, const QString &text, double widthMm, double heightMm)
{
    const double start = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    FittedCaption result;

    // One smaller line first: the caption keeps its look as long as it can.
    for (double points = start; points >= kSmallestPoints - 1e-9; points -= kStepPoints) {
        const QFont f = atPoints(font, points);
        if (textWidthMm(f, text) <= widthMm && lineHeightMm(f) <= heightMm) {
            result = {f, {text}, lineHeightMm(f)};
            return result;
        }
    }
    // Then two lines, at the largest size both fit in the cell's height.
    for (double points = start; points >= kSmallestPoints - 1e-9; points -= kStepPoints) {
        const QFont f = atPoints(font, points);
        if (2 * lineHeightMm(f) > heightMm && points > kSmallestPoints + 1e-9)
            continue;
        const QStringList lines = wrapText(f, text, widthMm);
        if (lines.size() <= 2 && allWithin(f, lines, widthMm)) {
            result = {f, lines, lineHeightMm(f)};
            return result;
        }
    }
    // Nothing fits: the smallest size, the first line whole and the rest shortened.
    const QFont smallest = atPoints(font, kSmallestPoints);
    QStringList lines = wrapText(smallest, text, widthMm);
    if (lines.size() > 2) {
        const QString rest = QStringList(lines.mid(1)).join(QLatin1Char(' '));
        const QFontMetricsF metrics(layoutFont(smallest));
        lines = {lines.first(), metrics.elidedText(rest, Qt::ElideRight, widthMm * kLayoutUnitsPerMm)};
    }
    result = {smallest, lines, lineHeightMm(smallest)};
    return result;
}
