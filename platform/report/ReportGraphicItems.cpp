#include "platform/report/ReportGraphicItems.h"

#include "platform/report/ReportUnits.h"

ReportShape::ReportShape(ReportBand *band, const QString &name) : ReportItem(band, name) {}

ReportLine::ReportLine(ReportBand *band, const QString &name) : ReportItem(band, name) {}

ReportImage::ReportImage(ReportBand *band, const QString &name) : ReportItem(band, name) {}

QRectF ReportImage::pictureRectMm() const
{
    if (m_picture.isNull())
        return {};
    const QRectF box = geometryMm();
    QSizeF size;
    if (m_stretch) {
        size = box.size();
        if (m_keepAspect)
            size = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    } else {
        // The picture's own size, from its resolution (96 dpi when it does not say).
        const double dpmX = m_picture.dotsPerMeterX() > 0 ? m_picture.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = m_picture.dotsPerMeterY() > 0 ? m_picture.dotsPerMeterY() : 96 / 0.0254;
        size = QSizeF(m_picture.width() / dpmX * 1000.0, m_picture.height() / dpmY * 1000.0);
    }
    QRectF r(box.topLeft(), size);
    if (m_center)
        r.moveCenter(box.center());
    return r;
}
