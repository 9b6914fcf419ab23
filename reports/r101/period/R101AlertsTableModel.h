#pragma once
// The table "Alertas" of the period window: every rule broken by a column of the period, one row
// per day, column and rule in the control chart's order, with the columns Dia, Coluna, Qtde,
// Carcaças, Taxa, LC, LSC and Regra (rates per 100 carcasses). Texts as the period's table formats
// them; Qt::UserRole gives the plain value (the day, a number); the rule is written in its colour.

#include "reports/r101/period/R101ControlChart.h"

#include <QAbstractTableModel>

class R101AlertsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Dia, Coluna, Qtde, Carcacas, Taxa, Lc, Lsc, Regra, ColumnCount };

    explicit R101AlertsTableModel(QObject *parent = nullptr);

    void setChart(const R101ControlChart &chart);
    const R101ControlChart &chart() const { return m_chart; }
    const R101Alert &alert(int row) const { return m_chart.alerts.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant value(const R101Alert &alert, int column) const;

    R101ControlChart m_chart;
};
