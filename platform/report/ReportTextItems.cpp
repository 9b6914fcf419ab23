#include "platform/report/ReportTextItems.h"

#include "platform/report/TextMetrics.h"

#include <QGuiApplication>

#include <algorithm>

ReportTextItem::ReportTextItem(ReportBand *band, const QString &name)
    : ReportItem(band, name),
      m_font(QStringLiteral("Arial"), 10)
{}

void ReportTextItem::setFont(const QFont &font)
{
    m_font = font;
    contentChanged();
}

void ReportTextItem::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    contentChanged();
}

void ReportTextItem::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    contentChanged();
}

QRectF ReportTextItem::textRectMm(double textWidthMm) const
{
    QRectF r = geometryMm();
    if (!m_autoSize)
        return r;
    if (m_alignment & Qt::AlignRight)
        r.setLeft(r.right() - textWidthMm);
    else if (m_alignment & Qt::AlignHCenter)
        r.setLeft(r.center().x() - textWidthMm / 2);
    r.setWidth(textWidthMm);
    return r;
}

QStringList ReportTextItem::linesFor(const QString &text) const
{
    if (!m_wordWrap || m_autoSize || text.isEmpty() || textWidthMm(m_font, text) <= widthMm())
        return {text};
    return wrapText(m_font, text, widthMm());
}

double ReportTextItem::heightForTextMm(const QString &text) const
{
    const QStringList lines = linesFor(text);
    if (lines.size() <= 1)
        return std::max(heightMm(), lineHeightMm(m_font));
    return lines.size() * lineHeightMm(m_font);
}

void ReportTextItem::fitToText(const QString &text)
{
    // Measuring needs the application's font database; without one the engine sizes the item
    // when it prints.
    if (!m_autoSize || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QRectF r = textRectMm(textWidthMm(m_font, text));
    r.setHeight(lineHeightMm(m_font));
    setGeometryMm(r);
}

ReportLabel::ReportLabel(ReportBand *band, const QString &name) : ReportTextItem(band, name) {}

void ReportLabel::setText(const QString &text)
{
    m_text = text;
    contentChanged();
}

ReportDataText::ReportDataText(ReportBand *band, const QString &name) : ReportTextItem(band, name) {}

ReportDataCalc::ReportDataCalc(ReportBand *band, const QString &name) : ReportTextItem(band, name) {}

ReportSystemVariable::ReportSystemVariable(ReportBand *band, const QString &name) : ReportTextItem(band, name) {}
