#include "platform/report/PdfPageCount.h"

#include <QRegularExpression>
#include <QString>

namespace PdfPageCount {

std::optional<int> of(const QByteArray &pdf)
{
    if (!pdf.startsWith("%PDF-"))
        return std::nullopt;
    const QString text = QString::fromLatin1(pdf);
    // The last catalog counts: an updated file appends a new one.
    const qsizetype at = text.lastIndexOf(QLatin1String("/Catalog"));
    if (at < 0)
        return std::nullopt;
    // The catalog's dictionary around that name, and the page tree it refers to.
    const qsizetype open = text.lastIndexOf(QStringLiteral("<<"), at);
    const qsizetype close = text.indexOf(QStringLiteral(">>"), at);
    if (open < 0 || close < 0)
        return std::nullopt;
    static const QRegularExpression pagesRef(QStringLiteral("/Pages\\s+(\\d+)\\s+(\\d+)\\s+R"));
    const QRegularExpressionMatch ref = pagesRef.match(text.mid(open, close - open));
    if (!ref.hasMatch())
        return std::nullopt;
    const QRegularExpression object(QStringLiteral("(?:^|[\\r\\n\\s])%1\\s+%2\\s+obj\\b").arg(ref.captured(1), ref.captured(2)));
    const QRegularExpressionMatch found = object.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    qsizetype end = text.indexOf(QStringLiteral("endobj"), found.capturedEnd());
    if (end < 0)
        end = text.size();
    static const QRegularExpression count(QStringLiteral("/Count\\s+(\\d{1,9})\\b"));
    const QRegularExpressionMatch pages = count.match(text.mid(found.capturedEnd(), end - found.capturedEnd()));
    if (!pages.hasMatch())
        return std::nullopt;
    return pages.captured(1).toInt();
}

}  // namespace PdfPageCount
