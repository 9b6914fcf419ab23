#include "platform/report/ReportDocument.h"

#include "platform/report/TextMetrics.h"

#include <cstring>

ReportDocument::ReportDocument(const QSizeF &pageSizeMm, bool streaming) : m_pageSizeMm(pageSizeMm), m_streaming(streaming)
{
    // Index 0 of each pool is a neutral entry, so zeroed instructions are valid.
    internString(QString());
    internStyle(DisplayStyle());
    m_images.emplace_back();
}

quint32 ReportDocument::StringPool::intern(const QString &text)
{
    auto it = index.constFind(text);
    if (it != index.constEnd())
        return it.value();
    const quint32 i = quint32(offsets.size() - 1);
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.utf16());
    characters.insert(characters.end(), chars, chars + text.size());
    offsets.push_back(quint32(characters.size()));
    index.insert(text, i);
    return i;
}

QString ReportDocument::StringPool::at(quint32 i) const
{
    const quint32 start = offsets.at(i);
    const quint32 end = offsets.at(i + 1);
    return QString(reinterpret_cast<const QChar *>(characters.data() + start), qsizetype(end - start));
}

void ReportDocument::StringPool::clear()
{
    // A streaming document's next page holds about as many texts: its index is made that size
    // at once rather than grown to it.
    const qsizetype texts = index.size();
    characters.clear();
    offsets.assign(1, 0);
    index.clear();
    index.reserve(texts);
}

quint32 ReportDocument::internString(const QString &text)
{
    return m_strings.intern(text);
}

quint32 ReportDocument::internPageText(const QString &text)
{
    if (!m_streaming)
        return m_strings.intern(text);
    return m_pageStrings.intern(text) | kPageTextBit;
}

QString ReportDocument::string(quint32 index) const
{
    if (index & kPageTextBit)
        return m_pageStrings.at(index & ~kPageTextBit);
    return m_strings.at(index);
}

quint16 ReportDocument::internStyle(const DisplayStyle &style)
{
    for (size_t i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i] == style)
            return quint16(i);
    }
    m_styles.push_back(style);
    m_layoutFonts.push_back(layoutFont(style.font));
    return quint16(m_styles.size() - 1);
}

quint32 ReportDocument::internImage(const QImage &image)
{
    if (image.isNull())
        return 0;
    auto it = m_imageIndex.constFind(image.cacheKey());
    if (it != m_imageIndex.constEnd())
        return it.value();
    const quint32 index = quint32(m_images.size());
    m_images.push_back(image);
    m_imageIndex.insert(image.cacheKey(), index);
    return index;
}

quint32 ReportDocument::internLayout(const std::vector<DisplayOp> &ops)
{
    std::string key(reinterpret_cast<const char *>(ops.data()), ops.size() * sizeof(DisplayOp));
    auto it = m_layoutIndex.find(key);
    if (it != m_layoutIndex.end())
        return it->second;
    const quint32 index = quint32(m_layouts.size());
    m_layouts.push_back(ops);
    m_layouts.back().shrink_to_fit();
    m_layoutIndex.emplace(std::move(key), index);
    return index;
}

void ReportDocument::newPage()
{
    if (!m_pages.empty()) {
        m_pages.back().bands.shrink_to_fit();
        m_pages.back().texts.shrink_to_fit();
    }
    m_pages.emplace_back();
}

void ReportDocument::addBand(quint32 layout, float y, const std::vector<quint32> &texts)
{
    Page &p = m_pages.back();
    p.bands.push_back({layout, y, quint32(p.texts.size())});
    p.texts.insert(p.texts.end(), texts.begin(), texts.end());
}

void ReportDocument::finish()
{
    if (!m_pages.empty()) {
        m_pages.back().bands.shrink_to_fit();
        m_pages.back().texts.shrink_to_fit();
    }
    m_strings.characters.shrink_to_fit();
    m_strings.offsets.shrink_to_fit();
    m_strings.index = {};
    m_imageIndex = {};
    m_layoutIndex = {};
}

void ReportDocument::releasePage(int index)
{
    Page &p = m_pages.at(size_t(index));
    p.bands = {};
    p.texts = {};
    if (!m_streaming)
        return;
    // Texts and layouts are only referenced by the page being built, and this one is done.
    m_pageStrings.clear();
    m_layouts.clear();
    m_layoutIndex.clear();
}

QList<PageElement> ReportDocument::elements(int pageIndex) const
{
    QList<PageElement> out;
    const Page &p = page(pageIndex);
    for (const BandInstance &band : p.bands) {
        quint32 text = band.firstText;
        for (const DisplayOp &op : m_layouts.at(band.layout)) {
            const DisplayStyle &s = m_styles.at(op.style);
            PageElement e;
            e.kind = PageElement::Kind(op.kind);
            e.itemName = string(op.name);
            e.rectMm = QRectF(op.x, op.y + band.y, op.w, op.h);
            e.color = QColor::fromRgba(s.color);
            e.penWidthMm = s.penWidthMm;
            if (qAlpha(s.fill) != 0)
                e.fillColor = QColor::fromRgba(s.fill);
            if (e.kind == PageElement::Text) {
                e.text = string(p.texts.at(text++));
                e.font = s.font;
                e.alignment = Qt::Alignment(s.alignment);
            } else if (e.kind == PageElement::Image) {
                e.image = m_images.at(op.image);
            }
            out.append(e);
        }
    }
    return out;
}

QStringList ReportDocument::texts(int pageIndex) const
{
    QStringList out;
    for (quint32 index : page(pageIndex).texts)
        out.append(string(index));
    return out;
}

size_t ReportDocument::memoryUsage() const
{
    size_t bytes = sizeof(*this);
    for (const Page &p : m_pages)
        bytes += sizeof(Page) + p.bands.capacity() * sizeof(BandInstance) + p.texts.capacity() * sizeof(quint32);
    for (const auto &l : m_layouts)
        bytes += sizeof(std::vector<DisplayOp>) + l.capacity() * sizeof(DisplayOp);
    for (const StringPool *pool : {&m_strings, &m_pageStrings}) {
        bytes += pool->characters.capacity() * sizeof(char16_t) + pool->offsets.capacity() * sizeof(quint32);
        bytes += size_t(pool->index.capacity()) * (sizeof(QString) + sizeof(quint32) + 32);
    }
    bytes += m_styles.capacity() * (sizeof(DisplayStyle) + 2 * sizeof(QFont));
    for (const QImage &image : m_images)
        bytes += sizeof(QImage) + size_t(image.sizeInBytes());
    return bytes;
}
