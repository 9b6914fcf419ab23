#pragma once
// Keeps a grid's current row and its data set's current row the same, as a data-aware grid
// does: moving in the grid moves the data set, and moving the data set (first, next, a reload)
// moves the grid. The grid's model has one row per data set row, possibly behind a sorting proxy.

#include <QObject>

class DataSet;
class QModelIndex;
class QTableView;

class GridCursorLink : public QObject {
    Q_OBJECT
public:
    // The view must already have its model. Connect the link after the model to the data set,
    // so a reload reaches the model first.
    GridCursorLink(QTableView *view, DataSet *dataSet);

    // The data set row of a view row, and back; -1 when there is none.
    int dataSetRow(int viewRow) const;
    int viewRow(int dataSetRow) const;

private:
    void viewMoved(const QModelIndex &current);
    void dataSetMoved();

    QTableView *m_view;
    DataSet *m_dataSet;
    bool m_syncing = false;
};
