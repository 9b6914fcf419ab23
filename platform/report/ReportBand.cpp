#include "platform/report/ReportBand.h"

#include "platform/report/Report.h"
#include "platform/report/ReportItem.h"

ReportBand::ReportBand(Kind kind, Report *report) : QObject(report), m_kind(kind) {}

Report *ReportBand::report() const
{
    return static_cast<Report *>(parent());
}

double ReportBand::height() const
{
    return fromMillimetres(m_heightMm, report()->units());
}

void ReportBand::setHeight(double value)
{
    m_heightMm = toMillimetres(value, report()->units());
}

QList<ReportItem *> ReportBand::items() const
{
    return findChildren<ReportItem *>(Qt::FindDirectChildrenOnly);
}
