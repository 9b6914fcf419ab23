#include "reports/r101/R101LotsPipeline.h"

#include "reports/r101/R101ReportData.h"

R101LotsPipeline::R101LotsPipeline(R101ReportData *data) : DataSetPipeline(&data->cds_Relatorio), m_data(data) {}

QVariant R101LotsPipeline::value(const QString &fieldName) const
{
    const DataSet &lots = m_data->cds_Relatorio;
    if (lots.active() && !lots.findField(fieldName) && fieldName.startsWith(QLatin1String("COLUNA"), Qt::CaseInsensitive)) {
        bool number = false;
        const int headerRow = QStringView(fieldName).mid(6).toInt(&number);
        if (number && headerRow > 0 && lots.recNo() >= 0)
            return m_data->count(lots.recNo(), headerRow);
    }
    return DataSetPipeline::value(fieldName);
}
