#include "platform/report/TextShaper.h"

#include "platform/report/ReportDocument.h"
#include "platform/report/ShapingFont.h"

#include <QTextLayout>

namespace {

// Several pages' worth of texts met again: the labels and repeated values of any report many
// times over. A shaped text holds about half a kilobyte, so the cache stays near 2 MB.
constexpr qsizetype kMaxShapedTexts = 4096;

// Texts met are remembered by their hashes in this many places, a page's texts and more; a text
// forgotten (another took its place) is only shaped once more.
constexpr size_t kSeenTexts = 4096;

// The text as Qt's text layout shapes it on one line.
TextShaper::ShapedText layOut(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    TextShaper::ShapedText result;
    if (line.isValid()) {
        result.runs = layout.glyphRuns();
        result.width = line.naturalTextWidth();
    }
    return result;
}

}  // namespace

TextShaper::TextShaper(const ReportDocument &document) : m_document(document), m_seen(kSeenTexts, 0)
{
    m_once.runs = {QGlyphRun()};
}

TextShaper::~TextShaper() = default;

TextShaper::Font &TextShaper::fontOf(quint16 style)
{
    if (m_fontOfStyle.size() <= style)
        m_fontOfStyle.resize(size_t(style) + 1, nullptr);
    Font *&font = m_fontOfStyle[style];
    if (!font) {
        const QFont &layoutFont = m_document.layoutFontOf(style);
        for (const auto &known : m_fonts) {
            if (known->shaping->font() == layoutFont)
                font = known.get();
        }
        if (!font) {
            m_fonts.push_back(std::make_unique<Font>());
            font = m_fonts.back().get();
            font->shaping = std::make_unique<ShapingFont>(layoutFont, m_faces);
        }
    }
    return *font;
}

const TextShaper::ShapedText &TextShaper::shaped(const QString &text, quint16 style)
{
    Font &font = fontOf(style);
    // Only a text met before can be kept: the others are not looked for.
    const auto hash = quint32(qHash(text, size_t(font.shaping.get())));
    quint32 &seen = m_seen[hash % kSeenTexts];
    const bool again = seen == hash;
    if (again) {
        auto it = font.texts.constFind(text);
        if (it != font.texts.constEnd())
            return it.value();
    }
    seen = hash;
    ShapedText result;
    if (font.shaping->shape(text, m_once.runs.first(), m_once.width)) {
        if (!again)
            return m_once;
        result = m_once;
    } else {
        // Qt's layout of a text costs more than keeping it: kept from its first sight.
        result = layOut(text, font.shaping->font());
    }
    if (m_count >= kMaxShapedTexts) {
        for (const auto &known : m_fonts)
            known->texts.clear();
        m_count = 0;
    }
    ++m_count;
    return font.texts.insert(text, result).value();
}
