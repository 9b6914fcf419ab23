#pragma once
// The report's lot rows (cds_Relatorio) as the printed tables read them: every header row of the
// day has its figure under the name COLUNAp, also the rows the lot rows have no field for (the
// 20th to 22nd), whose counts the data keeps aside. A continuation table prints them as the main
// table prints its columns.

#include "platform/report/DataSetPipeline.h"

class R101ReportData;

class R101LotsPipeline : public DataSetPipeline {
public:
    explicit R101LotsPipeline(R101ReportData *data);
    QVariant value(const QString &fieldName) const override;

private:
    R101ReportData *m_data;
};
