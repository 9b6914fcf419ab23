#include "reports/r101/period/R101PeriodTableModel.h"

#include "platform/data/DataSet.h"
#include "platform/core/FormatSettings.h"

#include <QFont>

R101PeriodTableModel::R101PeriodTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void R101PeriodTableModel::setFigures(const R101PeriodFigures &figures, R101PeriodGrouping grouping)
{
    beginResetModel();
    m_figures = figures;
    m_grouping = grouping;
    m_rows = R101PeriodRows::of(m_figures, grouping);
    m_total = figures.total();
    endResetModel();
}

void R101PeriodTableModel::setGrouping(R101PeriodGrouping grouping)
{
    beginResetModel();
    m_grouping = grouping;
    m_rows = R101PeriodRows::of(m_figures, grouping);
    endResetModel();
}

int R101PeriodTableModel::downgradeColumn(int tableColumn)
{
    return tableColumn < FixedColumns ? -1 : (tableColumn - FixedColumns) / 2;
}

int R101PeriodTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_rows.isEmpty())
        return 0;
    return int(m_rows.size()) + 1;
}

int R101PeriodTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FixedColumns + 2 * int(m_figures.columns.size());
}

QVariant R101PeriodTableModel::value(int row, int column) const
{
    const bool totalRow = row == m_rows.size();
    const R101PeriodDay &day = totalRow ? m_total : m_rows.at(row).sums;
    switch (column) {
    case 0:
        return totalRow ? QVariant(QStringLiteral("Período")) : QVariant(day.date);
    case 1:
        return day.lots;
    case 2:
        return day.received;
    case 3:
        return day.carcasses;
    default:
        break;
    }
    const int c = downgradeColumn(column);
    const double figure = day.figures.value(c);
    if ((column - FixedColumns) % 2 == 0)
        return figure;
    const std::optional<double> rate = R101PeriodFigures::rate(figure, day.carcasses);
    return rate ? QVariant(*rate) : QVariant();
}

QVariant R101PeriodTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::UserRole:
        return value(index.row(), column);
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), column);
        if (v.isNull())
            return QString();
        if (column == 0)
            return index.row() < m_rows.size() ? R101PeriodRows::label(m_rows.at(index.row()), m_grouping) : v.toString();
        const QString mask = column < FixedColumns ? QStringLiteral("#,0;-#,0")
            : (column - FixedColumns) % 2 == 0     ? QStringLiteral("#,0.0;-#,0.0")
                                                   : QStringLiteral("#,0.00;-#,0.00");
        return Field::formatValue(v, DataType::Double, mask);
    }
    case Qt::TextAlignmentRole:
        return int((column == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    case Qt::FontRole:
        if (index.row() == m_rows.size()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant R101PeriodTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList fixed = {R101PeriodRows::caption(m_grouping), QStringLiteral("Lotes"), QStringLiteral("Recebidos"),
                               QStringLiteral("Carcaças")};
    if (section < FixedColumns)
        return fixed.at(section);
    const QString caption = m_figures.columns.at(downgradeColumn(section)).caption;
    return (section - FixedColumns) % 2 == 0 ? caption + QStringLiteral("\nQtde") : caption + QStringLiteral("\n% carc.");
}
