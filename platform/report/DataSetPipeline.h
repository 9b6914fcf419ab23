#pragma once
// A report pipeline over an in-memory data set: the report's rows are the data set's rows, read
// through the data set's own cursor.

#include "platform/report/ReportPipeline.h"

class DataSet;

class DataSetPipeline : public ReportPipeline {
public:
    explicit DataSetPipeline(DataSet *dataSet) : m_dataSet(dataSet) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &fieldName) const override;
    int recordCount() const override;

private:
    DataSet *m_dataSet;
};
