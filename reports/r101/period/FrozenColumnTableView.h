#pragma once
// A table view whose first column stays in view when the table is scrolled sideways: a second
// view over the same model and selection shows only that column, laid over the first one and
// scrolled up and down with it (the frozen-column pattern of Qt's own examples).

#include <QTableView>

class FrozenColumnTableView : public QTableView {
    Q_OBJECT
public:
    explicit FrozenColumnTableView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // The view that keeps the first column in view.
    QTableView *frozenView() const { return m_frozen; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    void showFirstColumnOnly();
    void placeFrozen();

    QTableView *m_frozen;
};
