#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <cmath>

namespace {

// Metrics of the fonts met so far. A report uses a handful of fonts; measuring a text is then a
// hash lookup and an advance computation.
const QFontMetricsF &metricsFor(const QFont &font)
{
    static QHash<QString, QFontMetricsF> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, QFontMetricsF(layoutFont(font)));
    return it.value();
}

}  // namespace

QFont layoutFont(const QFont &font)
{
    QFont f = font;
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    f.setPixelSize(std::max(1, int(std::lround(points * kLayoutDpi / 72.0))));
    return f;
}

double textWidthMm(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0.0;
    return metricsFor(font).horizontalAdvance(text) / kLayoutUnitsPerMm;
}

double lineHeightMm(const QFont &font)
{
    return metricsFor(font).height() / kLayoutUnitsPerMm;
}

double ascentMm(const QFont &font)
{
    return metricsFor(font).ascent() / kLayoutUnitsPerMm;
}

QStringList wrapText(const QFont &font, const QString &text, double widthMm)
{
    QTextLayout layout(text, layoutFont(font));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * kLayoutUnitsPerMm);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!part.isEmpty())
            lines.append(part);
    }
    layout.endLayout();
    return lines;
}
