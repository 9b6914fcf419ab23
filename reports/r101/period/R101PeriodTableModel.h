#pragma once
// The period's table for a view: one row per day with lots and a last row "Período" with the
// totals; columns Dia, Lotes, Recebidos, Carcaças, then each downgrade column's quantity and its
// rate per 100 carcasses. Texts are formatted as the printed report formats them (the module's
// separators); Qt::UserRole gives the plain value (a date, a number, or null for no rate).

#include "reports/r101/period/R101PeriodFigures.h"

#include <QAbstractTableModel>

class R101PeriodTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FixedColumns = 4;

    explicit R101PeriodTableModel(QObject *parent = nullptr);

    void setFigures(const R101PeriodFigures &figures);
    const R101PeriodFigures &figures() const { return m_figures; }

    // The downgrade column a table column shows (its quantity or its rate), -1 for a fixed one.
    static int downgradeColumn(int tableColumn);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant value(int row, int column) const;

    R101PeriodFigures m_figures;
    R101PeriodDay m_total;
};
