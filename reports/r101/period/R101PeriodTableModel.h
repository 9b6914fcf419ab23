#pragma once
// The period's table for a view: one row per day with lots (or per week or month with lots,
// their sums) and a last row "Período" with the totals; columns Dia (or "Semana de", "Mês"),
// Lotes, Recebidos, Carcaças, then each downgrade column's quantity and its rate per 100
// carcasses. Texts are formatted as the printed report formats them (the module's separators);
// Qt::UserRole gives the plain value (the row's first day, a number, or null for no rate).

#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodRows.h"

#include <QAbstractTableModel>

class R101PeriodTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FixedColumns = 4;

    explicit R101PeriodTableModel(QObject *parent = nullptr);

    void setFigures(const R101PeriodFigures &figures, R101PeriodGrouping grouping = R101PeriodGrouping::Day);
    // The same figures by another grouping.
    void setGrouping(R101PeriodGrouping grouping);
    const R101PeriodFigures &figures() const { return m_figures; }
    R101PeriodGrouping grouping() const { return m_grouping; }
    const QList<R101PeriodRow> &rows() const { return m_rows; }

    // The downgrade column a table column shows (its quantity or its rate), -1 for a fixed one.
    static int downgradeColumn(int tableColumn);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant value(int row, int column) const;

    R101PeriodFigures m_figures;
    R101PeriodGrouping m_grouping = R101PeriodGrouping::Day;
    QList<R101PeriodRow> m_rows;
    R101PeriodDay m_total;
};
