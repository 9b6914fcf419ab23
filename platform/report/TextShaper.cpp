#include "platform/report/TextShaper.h"

#include "platform/report/ReportDocument.h"

#include <QTextLayout>

namespace {

// Enough for the labels and repeated values of any report many times over; a shaped text holds
// a few hundred bytes.
constexpr qsizetype kMaxShapedTexts = 20000;

} // namespace

TextShaper::TextShaper(const ReportDocument &document)
    : m_document(document)
{
}

bool TextShaper::composable(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == ',' || u == '-' || u == '+' || u == '/' || u == ':' || u == '%'
              || u == ' '))
            return false;
    }
    return true;
}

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

void TextShaper::compose(const QString &text, quint16 style, ShapedText &out)
{
    if (m_composers.size() <= style)
        m_composers.resize(size_t(style) + 1);
    Composer &composer = m_composers[style];
    // One character: its glyph, its advance, and the font and baseline every run shares.
    auto glyphOf = [&](char16_t c) -> const QPair<quint32, double> & {
        auto it = composer.glyphs.constFind(c);
        if (it != composer.glyphs.constEnd())
            return it.value();
        const ShapedText single = shape(QString(QChar(c)), style);
        QPair<quint32, double> entry{0, single.width};
        if (!single.runs.isEmpty() && single.runs.first().glyphIndexes().size() == 1) {
            const QGlyphRun &run = single.runs.first();
            entry.first = run.glyphIndexes().first();
            composer.font = run.rawFont();
            composer.ascent = run.positions().first().y();
        }
        return composer.glyphs.insert(c, entry).value();
    };
    // A pair: how far its second glyph sits from where the first one's advance puts it.
    auto kerningOf = [&](char16_t a, char16_t b) {
        const quint32 key = (quint32(a) << 16) | b;
        auto it = composer.kerning.constFind(key);
        if (it != composer.kerning.constEnd())
            return it.value();
        const QChar chars[2] = {QChar(a), QChar(b)};
        const ShapedText pair = shape(QString(chars, 2), style);
        double kern = 0;
        if (!pair.runs.isEmpty() && pair.runs.first().positions().size() == 2)
            kern = pair.runs.first().positions().at(1).x() - pair.runs.first().positions().at(0).x() - glyphOf(a).second;
        return composer.kerning.insert(key, kern).value();
    };
    QList<quint32> indexes(text.size());
    QList<QPointF> positions(text.size());
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i > 0)
            x += kerningOf(text.at(i - 1).unicode(), c);
        const QPair<quint32, double> &glyph = glyphOf(c);
        indexes[i] = glyph.first;
        positions[i] = QPointF(x, composer.ascent);
        x += glyph.second;
    }
    QGlyphRun run;
    run.setRawFont(composer.font);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    out.runs = {run};
    out.width = x;
}

const TextShaper::ShapedText &TextShaper::shaped(const QString &text, quint16 style)
{
    if (composable(text)) {
        compose(text, style, m_composed);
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
