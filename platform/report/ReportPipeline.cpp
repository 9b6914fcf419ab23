#include "platform/report/ReportPipeline.h"

#include "platform/core/Errors.h"

MemoryPipeline::MemoryPipeline(const QStringList &fieldNames) : m_fieldNames(fieldNames) {}

void MemoryPipeline::setFieldNames(const QStringList &fieldNames)
{
    m_fieldNames = fieldNames;
}

void MemoryPipeline::addRow(const QVariantList &values)
{
    m_rows.push_back(values);
}

void MemoryPipeline::clear()
{
    m_rows.clear();
    m_row = 0;
    m_eof = true;
}

void MemoryPipeline::first()
{
    m_row = 0;
    m_eof = m_rows.empty();
}

void MemoryPipeline::next()
{
    if (m_eof)
        return;
    if (m_row + 1 < int(m_rows.size()))
        ++m_row;
    else
        m_eof = true;  // the cursor stays on the last row
}

bool MemoryPipeline::eof() const
{
    return m_eof;
}

int MemoryPipeline::fieldIndex(const QString &fieldName) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryPipeline::value(const QString &fieldName) const
{
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw ModuleError(QStringLiteral("O pipeline de dados não tem o campo \"%1\".").arg(fieldName));
    if (m_rows.empty())
        return {};
    const QVariantList &row = m_rows.at(size_t(m_row));
    return index < row.size() ? row.at(index) : QVariant();
}
