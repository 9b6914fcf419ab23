#include "lookup/LookupGridColumns.h"

#include "platform/core/Errors.h"
#include "platform/data/DataSet.h"

LookupGridColumns::LookupGridColumns(DataSet *dataSet, const QList<LookupGridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent),
      m_dataSet(dataSet),
      m_columns(columns)
{
    connect(m_dataSet, &DataSet::opened, this, &LookupGridColumns::reset);
    connect(m_dataSet, &DataSet::closed, this, &LookupGridColumns::reset);
    connect(m_dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void LookupGridColumns::reset()
{
    beginResetModel();
    endResetModel();
}

int LookupGridColumns::position(const QString &columnName) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name == columnName)
            return i;
    }
    return -1;
}

void LookupGridColumns::bindColumn(int position, const QString &fieldName)
{
    if (position < 0 || position >= m_columns.size())
        throw ModuleError(
            QStringLiteral("O resultado tem mais campos do que a grade tem colunas (%1): o campo \"%2\" não tem coluna.")
                .arg(m_columns.size())
                .arg(fieldName));
    m_columns[position].fieldName = fieldName;
    emit headerDataChanged(Qt::Horizontal, position, position);
    if (rowCount() > 0)
        emit dataChanged(index(0, position), index(rowCount() - 1, position));
}

void LookupGridColumns::setColumnVisible(int position, bool visible)
{
    if (position < 0 || position >= m_columns.size() || m_columns[position].visible == visible)
        return;
    m_columns[position].visible = visible;
    emit columnVisibilityChanged();
}

void LookupGridColumns::setCaption(int position, const QString &caption)
{
    if (position < 0 || position >= m_columns.size())
        return;
    m_columns[position].caption = caption;
    m_columns[position].captionSet = true;
    emit headerDataChanged(Qt::Horizontal, position, position);
}

Field *LookupGridColumns::boundField(int position) const
{
    if (position < 0 || position >= m_columns.size() || m_columns[position].fieldName.isEmpty())
        return nullptr;
    return m_dataSet->findField(m_columns[position].fieldName);
}

QString LookupGridColumns::text(int row, int position) const
{
    const Field *f = boundField(position);
    if (!f)
        return QString();
    return Field::formatValue(m_dataSet->valueAt(row, f->index()), f->dataType(), f->displayFormat);
}

int LookupGridColumns::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataSet->active() ? 0 : m_dataSet->recordCount();
}

int LookupGridColumns::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LookupGridColumns::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const LookupGridColumn &c = m_columns.at(index.column());
    const Field *f = boundField(index.column());
    if (!f)
        return QVariant();
    QVariant value = m_dataSet->valueAt(index.row(), f->index());
    if (c.checkBox) {
        if (role == Qt::CheckStateRole)
            return text(index.row(), index.column()) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole)
            return value;
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::EditRole:
        return value;  // raw values sort as numbers and dates
    case Qt::TextAlignmentRole:
        return isNumeric(f->dataType()) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant LookupGridColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const LookupGridColumn &c = m_columns.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(c.headerAlignment);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (c.captionSet)
        return c.caption;
    const Field *f = boundField(section);
    return f ? (f->displayLabel.isEmpty() ? f->fieldName() : f->displayLabel) : c.fieldName;
}

Qt::ItemFlags LookupGridColumns::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    const LookupGridColumn &c = m_columns.at(index.column());
    if (c.checkBox && c.editable && boundField(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool LookupGridColumns::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const LookupGridColumn &c = m_columns.at(index.column());
    const Field *f = boundField(index.column());
    if (!c.checkBox || !c.editable || !f)
        return false;
    m_dataSet->setValueAt(index.row(), f->index(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}
