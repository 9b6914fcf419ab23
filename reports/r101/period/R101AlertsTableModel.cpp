#include "reports/r101/period/R101AlertsTableModel.h"

#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"
#include "reports/r101/period/R101ControlPlot.h"

#include <QBrush>
#include <QFont>

R101AlertsTableModel::R101AlertsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void R101AlertsTableModel::setChart(const R101ControlChart &chart)
{
    beginResetModel();
    m_chart = chart;
    endResetModel();
}

int R101AlertsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_chart.alerts.size());
}

int R101AlertsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant R101AlertsTableModel::value(const R101Alert &alert, int column) const
{
    switch (column) {
    case Dia:
        return alert.day;
    case Coluna:
        return m_chart.columns.value(alert.column).caption;
    case Qtde:
        return alert.figure;
    case Carcacas:
        return alert.carcasses;
    case Taxa:
        return R101ControlChart::per100(alert.rate);
    case Lc:
        return R101ControlChart::per100(alert.centre);
    case Lsc:
        return R101ControlChart::per100(alert.upper);
    case Regra:
        return R101ControlChart::ruleName(alert.rule);
    default:
        return {};
    }
}

QVariant R101AlertsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const R101Alert &alert = m_chart.alerts.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::UserRole:
        return value(alert, column);
    case Qt::DisplayRole: {
        QVariant v = value(alert, column);
        if (column == Dia)
            return FormatSettings::global().formatDate(v.toDate());
        if (column == Coluna || column == Regra)
            return v;
        const QString mask = column == Carcacas ? QStringLiteral("#,0;-#,0")
            : column == Qtde                    ? QStringLiteral("#,0.0;-#,0.0")
                                                : QStringLiteral("#,0.00;-#,0.00");
        return Field::formatValue(v, DataType::Double, mask);
    }
    case Qt::TextAlignmentRole:
        return int((column == Dia || column == Regra ? Qt::AlignHCenter
                        : column == Coluna           ? Qt::AlignLeft
                                                     : Qt::AlignRight)
                   | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == Regra)
            return QBrush(alert.rule == R101ControlRule::Lsc ? R101ControlPlot::breachColour() : R101ControlPlot::runColour());
        return {};
    case Qt::FontRole:
        if (column == Regra) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant R101AlertsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const captions[] = {"Dia", "Coluna", "Qtde", "Carcaças", "Taxa", "LC", "LSC", "Regra"};
    return QString::fromUtf8(captions[section]);
}
