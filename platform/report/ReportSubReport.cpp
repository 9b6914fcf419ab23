#include "platform/report/ReportSubReport.h"

#include "platform/report/Report.h"

ReportSubReport::ReportSubReport(ReportBand *band, const QString &name) : ReportItem(band, name), m_child(new Report(this)) {}
