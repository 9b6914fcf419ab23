#include "platform/report/ReportItem.h"

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"

ReportItem::ReportItem(ReportBand *band, const QString &name) : QObject(band)
{
    Q_ASSERT(band);
    setObjectName(name);
}

ReportBand *ReportItem::band() const
{
    return static_cast<ReportBand *>(parent());
}

Report *ReportItem::report() const
{
    return band()->report();
}

ReportUnits ReportItem::units() const
{
    return report()->units();
}

double ReportItem::left() const
{
    return fromMillimetres(m_geometry.left(), units());
}
double ReportItem::top() const
{
    return fromMillimetres(m_geometry.top(), units());
}
double ReportItem::width() const
{
    return fromMillimetres(m_geometry.width(), units());
}
double ReportItem::height() const
{
    return fromMillimetres(m_geometry.height(), units());
}
void ReportItem::setLeft(double value)
{
    setLeftMm(toMillimetres(value, units()));
}
void ReportItem::setTop(double value)
{
    setTopMm(toMillimetres(value, units()));
}
void ReportItem::setWidth(double value)
{
    setWidthMm(toMillimetres(value, units()));
}
void ReportItem::setHeight(double value)
{
    setHeightMm(toMillimetres(value, units()));
}

void ReportItem::setGeometryMm(const QRectF &geometry)
{
    m_geometry = geometry;
}

void ReportItem::setGeometryMm(double left, double top, double width, double height)
{
    setGeometryMm(QRectF(left, top, width, height));
}

void ReportItem::setLeftMm(double value)
{
    m_geometry.moveLeft(value);
}

void ReportItem::setTopMm(double value)
{
    m_geometry.moveTop(value);
}

void ReportItem::setWidthMm(double value)
{
    m_geometry.setWidth(value);
}

void ReportItem::setHeightMm(double value)
{
    m_geometry.setHeight(value);
}
