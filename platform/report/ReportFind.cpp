#include "platform/report/ReportFind.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ReportFind {

QString folded(const QString &text)
{
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text.toCaseFolded();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

QRectF drawnRect(const ReportDocument &document, const ReportFindMatch &match)
{
    const QRectF &box = match.boxMm;
    const DisplayStyle &style = document.style(match.style);
    const double width = textWidthMm(style.font, document.string(match.text));
    if (!(width > 0) || width >= box.width())
        return box;
    const Qt::Alignment alignment(style.alignment);
    double left = box.left();
    if (alignment & Qt::AlignRight)
        left = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = box.center().x() - width / 2;
    return QRectF(left, box.top(), width, box.height());
}

QList<ReportFindMatch> findAll(const ReportDocument &document, const QString &wanted)
{
    QList<ReportFindMatch> out;
    const QString needle = folded(wanted.trimmed());
    if (needle.isEmpty())
        return out;
    // A report repeats the same few texts on every page: each distinct text is compared once.
    std::unordered_map<quint32, bool> matches;
    for (int index = 0; index < document.pageCount(); ++index) {
        const ReportDocument::Page &page = document.page(index);
        const qsizetype first = out.size();
        for (const ReportDocument::BandInstance &band : page.bands) {
            quint32 text = band.firstText;
            for (const DisplayOp &op : document.layout(band.layout)) {
                if (op.kind != PageElement::Text)
                    continue;
                const quint32 string = page.texts.at(text++);
                auto [it, fresh] = matches.try_emplace(string, false);
                if (fresh)
                    it->second = folded(document.string(string)).contains(needle);
                if (it->second)
                    out.append({index + 1, QRectF(op.x, op.y + band.y, op.w, op.h), string, op.style});
            }
        }
        // Reading order on the page: by line (tops within half a millimetre are one line), then
        // from the left.
        std::stable_sort(out.begin() + first, out.end(), [](const ReportFindMatch &a, const ReportFindMatch &b) {
            const double lineA = std::round(a.boxMm.top() * 2), lineB = std::round(b.boxMm.top() * 2);
            if (lineA != lineB)
                return lineA < lineB;
            return a.boxMm.left() < b.boxMm.left();
        });
    }
    return out;
}

int step(const QList<ReportFindMatch> &matches, int current, bool forward, int fromPage)
{
    const int count = int(matches.size());
    if (count == 0)
        return -1;
    if (current >= 0 && current < count)
        return forward ? (current + 1) % count : (current + count - 1) % count;
    const auto onOrAfter =
        std::find_if(matches.begin(), matches.end(), [fromPage](const ReportFindMatch &m) { return m.page >= fromPage; });
    const int index = int(onOrAfter - matches.begin());
    if (forward)
        return index < count ? index : 0;
    return index > 0 ? index - 1 : count - 1;
}

}  // namespace ReportFind
