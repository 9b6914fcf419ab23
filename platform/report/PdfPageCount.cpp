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
    // "N G obj", as its own word: not the tail of a longer number.
    const QString object = QStringLiteral("%1 %2 obj").arg(ref.captured(1), ref.captured(2));
    qsizetype start = -1;
    for (qsizetype found = text.indexOf(object); found >= 0; found = text.indexOf(object, found + 1)) {
        if (found == 0 || text.at(found - 1).isSpace()) {
            start = found + object.size();
            break;
        }
    }
    if (start < 0)
        return std::nullopt;
    qsizetype end = text.indexOf(QStringLiteral("endobj"), start);
    if (end < 0)
        end = text.size();
    static const QRegularExpression count(QStringLiteral("/Count\\s+(\\d{1,9})\\b"));
    const QRegularExpressionMatch pages = count.match(text.mid(start, end - start));
    if (!pages.hasMatch())
        return std::nullopt;
    return pages.captured(1).toInt();
}

}  // namespace PdfPageCount
