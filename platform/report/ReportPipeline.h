#pragma once
// The rows a report prints. A pipeline is a cursor over a data set: the engine calls first(),
// then prints a detail band and calls next() until eof(). value() reads a field of the current
// row; once next() has moved past the last row the current row stays the last one (as a data
// set's cursor does at its end), so bands printed after the details still read real values.
// Field values are QVariant: double, qlonglong, QString, QDate, QDateTime, or null.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class ReportPipeline {
public:
    virtual ~ReportPipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Throws ModuleError when the pipeline has no field of that name.
    virtual QVariant value(const QString &fieldName) const = 0;
    // Number of rows, or -1 when the pipeline cannot tell without reading them.
    virtual int recordCount() const { return -1; }
};

// A pipeline over rows held in memory; field names are matched without regard to case.
class MemoryPipeline : public ReportPipeline {
public:
    explicit MemoryPipeline(const QStringList &fieldNames = {});

    void setFieldNames(const QStringList &fieldNames);
    QStringList fieldNames() const { return m_fieldNames; }
    // A row has one value per field, in the order of fieldNames(); missing values are null.
    void addRow(const QVariantList &values);
    void clear();

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &fieldName) const override;
    int recordCount() const override { return int(m_rows.size()); }

private:
    int fieldIndex(const QString &fieldName) const;

    QStringList m_fieldNames;
    std::vector<QVariantList> m_rows;
    int m_row = 0;
    bool m_eof = true;
};
