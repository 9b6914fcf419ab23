#pragma once
// A grid view with a fixed number of column positions, each bound to a field of a data set by
// name, as a database table view is: a position can be bound, shown or hidden, captioned and
// made a check box independently of the fields the data set has at the moment. A position bound
// to a field the data set lacks shows nothing. Check-box positions are ticked when the value's
// text is "1"; ticking writes 1 and unticking 0 into the row in memory.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class DataSet;
class Field;

struct LookupGridColumn {
    QString name;  // the column's own name (objectName of the column)
    QString fieldName;  // bound field; empty: unbound
    bool visible = true;
    bool checkBox = false;
    bool editable = false;
    bool captionSet = false;  // caption overrides the field name
    QString caption;
    int minWidth = 0;
    int width = 0;  // 0: free
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class LookupGridColumns : public QAbstractTableModel {
    Q_OBJECT
public:
    LookupGridColumns(DataSet *dataSet, const QList<LookupGridColumn> &columns, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    const LookupGridColumn &column(int position) const { return m_columns.at(position); }
    int position(const QString &columnName) const;  // -1 when there is no such column

    // Throws ModuleError when position is outside the view's positions.
    void bindColumn(int position, const QString &fieldName);
    void setColumnVisible(int position, bool visible);
    void setCaption(int position, const QString &caption);

    // The field a position shows in the data set's current fields, or null.
    Field *boundField(int position) const;
    // The display text of a position in a data set row.
    QString text(int row, int position) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // Shown/hidden changed; the view applies it.
    void columnVisibilityChanged();

private:
    void reset();

    DataSet *m_dataSet;
    QList<LookupGridColumn> m_columns;
};
