#pragma once
// A table model over a DataSet for grids: one column per visible field, the display text of
// each value, check boxes for fields marked as such. Read-only unless a column is marked editable;
// edits change the data set's rows in memory only.

#include "platform/data/DataSet.h"

#include <QAbstractTableModel>
#include <QSet>

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    // The data set field shown in a model column, or -1.
    int fieldIndexOfColumn(int column) const;
    int columnOfField(int fieldIndex) const;

    // Shows the field as a check box (values 1 and 0); editable check boxes toggle in memory.
    void setCheckField(const QString &name, bool editable);
    void setEditableField(const QString &name, bool editable);
    // Re-reads the field list (visibility changes).
    void refreshColumns();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void reset();

    DataSet *m_dataSet;
    QList<int> m_columns;  // field index per column
    QSet<int> m_checkFields;
    QSet<int> m_editableFields;
    QStringList m_checkNames;
    QStringList m_editableNames;
};
