#include "platform/report/TextShaper.h"

#include "platform/report/ReportDocument.h"

#include <QTextLayout>

namespace {

// Enough for the labels and repeated values of any report many times over; a shaped text holds
// a few hundred bytes.
constexpr qsizetype kMaxShapedTexts = 20000;

}  // namespace

TextShaper::TextShaper(const ReportDocument &document) : m_document(document) {}

TextShaper::ShapedText TextShaper::shape(const QString &text, quint16 style) const
{
    QTextLayout layout(text, m_document.layoutFontOf(style));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedText result;
    if (line.isValid()) {
        result.runs = layout.glyphRuns();
        result.width = line.naturalTextWidth();
    }
    return result;
}

GlyphComposer &TextShaper::composerFor(quint16 style, GlyphComposer::Script script)
{
    const size_t index = size_t(style) * 2 + (script == GlyphComposer::Script::Latin);
    if (m_composers.size() <= index)
        m_composers.resize(index + 1);
    if (!m_composers[index])
        m_composers[index] = std::make_unique<GlyphComposer>(m_document.layoutFontOf(style), script);
    return *m_composers[index];
}

const TextShaper::ShapedText &TextShaper::shaped(const QString &text, quint16 style)
{
    if (const auto script = GlyphComposer::plainScript(text)) {
        if (m_composed.runs.size() != 1)
            m_composed.runs = {QGlyphRun()};
        if (composerFor(style, *script).compose(text, m_composed.runs.first(), m_composed.width))
            return m_composed;
    }
    if (m_shaped.size() <= style)
        m_shaped.resize(size_t(style) + 1);
    QHash<QString, ShapedText> &texts = m_shaped[style];
    auto it = texts.constFind(text);
    if (it != texts.constEnd())
        return it.value();
    if (m_count >= kMaxShapedTexts) {
        for (auto &byStyle : m_shaped)
            byStyle.clear();
        m_count = 0;
    }
    ++m_count;
    return texts.insert(text, shape(text, style)).value();
}
