#include "lookup/GridCursorLink.h"

#include "platform/data/DataSet.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

GridCursorLink::GridCursorLink(QTableView *view, DataSet *dataSet) : QObject(view), m_view(view), m_dataSet(dataSet)
{
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewMoved(current); });
    connect(dataSet, &DataSet::currentChanged, this, [this] { dataSetMoved(); });
    connect(dataSet, &DataSet::opened, this, [this] { dataSetMoved(); });
    // A new sort order moves rows under the cursor; keep the data set's row current.
    connect(view->model(), &QAbstractItemModel::layoutChanged, this, [this] { dataSetMoved(); });
}

int GridCursorLink::dataSetRow(int viewRow) const
{
    QAbstractItemModel *model = m_view->model();
    if (viewRow < 0 || viewRow >= model->rowCount())
        return -1;
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        return proxy->mapToSource(proxy->index(viewRow, 0)).row();
    return viewRow;
}

int GridCursorLink::viewRow(int dataSetRow) const
{
    QAbstractItemModel *model = m_view->model();
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model)) {
        QAbstractItemModel *source = proxy->sourceModel();
        if (dataSetRow < 0 || dataSetRow >= source->rowCount())
            return -1;
        return proxy->mapFromSource(source->index(dataSetRow, 0)).row();
    }
    return dataSetRow >= 0 && dataSetRow < model->rowCount() ? dataSetRow : -1;
}

void GridCursorLink::viewMoved(const QModelIndex &current)
{
    if (m_syncing || !m_dataSet->active() || !current.isValid())
        return;
    const int row = dataSetRow(current.row());
    if (row < 0 || row == m_dataSet->recNo())
        return;
    m_syncing = true;
    m_dataSet->setRecNo(row);
    m_syncing = false;
}

void GridCursorLink::dataSetMoved()
{
    if (m_syncing || !m_dataSet->active())
        return;
    const int row = viewRow(m_dataSet->recNo());
    if (row < 0)
        return;
    // Stay in the current column; the first shown column when there is none yet.
    int column = m_view->currentIndex().column();
    if (column < 0 || m_view->isColumnHidden(column)) {
        column = -1;
        for (int c = 0; c < m_view->model()->columnCount(); ++c) {
            if (!m_view->isColumnHidden(c)) {
                column = c;
                break;
            }
        }
    }
    if (column < 0)
        column = 0;
    const QModelIndex target = m_view->model()->index(row, column);
    if (target == m_view->currentIndex())
        return;
    m_syncing = true;
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}
