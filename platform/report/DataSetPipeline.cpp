#include "platform/report/DataSetPipeline.h"

#include "platform/data/DataSet.h"

void DataSetPipeline::first()
{
    if (m_dataSet->active())
        m_dataSet->first();
}

void DataSetPipeline::next()
{
    if (m_dataSet->active())
        m_dataSet->next();
}

bool DataSetPipeline::eof() const
{
    return !m_dataSet->active() || m_dataSet->eof();
}

QVariant DataSetPipeline::value(const QString &fieldName) const
{
    if (!m_dataSet->active())
        return QVariant();
    return m_dataSet->fieldByName(fieldName).value();
}

int DataSetPipeline::recordCount() const
{
    return m_dataSet->active() ? m_dataSet->recordCount() : 0;
}
