#include "platform/data/DataSetModel.h"

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    connect(m_dataSet, &DataSet::opened, this, &DataSetModel::reset);
    connect(m_dataSet, &DataSet::closed, this, &DataSetModel::reset);
    connect(m_dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    refreshColumns();
}

void DataSetModel::reset()
{
    beginResetModel();
    m_columns.clear();
    m_checkFields.clear();
    m_editableFields.clear();
    for (int i = 0; i < m_dataSet->fieldCount(); ++i) {
        const Field *f = m_dataSet->field(i);
        if (f->visible)
            m_columns << i;
        if (m_checkNames.contains(f->fieldName(), Qt::CaseInsensitive))
            m_checkFields << i;
        if (m_editableNames.contains(f->fieldName(), Qt::CaseInsensitive))
            m_editableFields << i;
    }
    endResetModel();
}

void DataSetModel::refreshColumns()
{
    reset();
}

void DataSetModel::setCheckField(const QString &name, bool editable)
{
    if (!m_checkNames.contains(name, Qt::CaseInsensitive))
        m_checkNames << name;
    setEditableField(name, editable);
}

void DataSetModel::setEditableField(const QString &name, bool editable)
{
    m_editableNames.removeAll(name);
    if (editable)
        m_editableNames << name;
    reset();
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

int DataSetModel::columnOfField(int fieldIndex) const
{
    return int(m_columns.indexOf(fieldIndex));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet->active() ? 0 : m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (!index.isValid() || fieldIndex < 0)
        return QVariant();
    const Field *f = m_dataSet->field(fieldIndex);
    QVariant value = m_dataSet->valueAt(index.row(), fieldIndex);
    if (m_checkFields.contains(fieldIndex)) {
        if (role == Qt::CheckStateRole)
            return value.toDouble() == 1.0 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return Field::formatValue(value, f->dataType(), f->displayFormat);
    case Qt::EditRole:
        return value;
    case Qt::TextAlignmentRole:
        return isNumeric(f->dataType()) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int fieldIndex = fieldIndexOfColumn(section);
    if (fieldIndex < 0)
        return QVariant();
    const Field *f = m_dataSet->field(fieldIndex);
    return f->displayLabel.isEmpty() ? f->fieldName() : f->displayLabel;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (fieldIndex < 0)
        return flags;
    if (m_checkFields.contains(fieldIndex)) {
        flags |= Qt::ItemIsUserCheckable;
        if (!m_editableFields.contains(fieldIndex))
            flags &= ~Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    } else if (m_editableFields.contains(fieldIndex) && !m_dataSet->field(fieldIndex)->readOnly) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (fieldIndex < 0 || !m_editableFields.contains(fieldIndex))
        return false;
    if (m_checkFields.contains(fieldIndex)) {
        if (role != Qt::CheckStateRole)
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        m_dataSet->setValueAt(index.row(), fieldIndex, checked ? 1 : 0);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    m_dataSet->setValueAt(index.row(), fieldIndex, value);
    return true;
}
