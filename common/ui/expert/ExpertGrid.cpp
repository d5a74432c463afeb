/*
 * Supplies the view side of the expert grids: column headers, alignment, and a button-coloured
 * background for the first fixedColumns_ columns. A subclass supplies the cell texts and text
 * colours. The view's rows are only the message rows, so view row r is grid row r + 1, and grid
 * row 0 exists only as the header.
 */
#include "ui/expert/ExpertGrid.h"

#include <QApplication>
#include <QPalette>

ExpertGridModel::ExpertGridModel(QStringList headers, int fixedColumns, QList<int> leftColumns,
                                 QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)), fixedColumns_(fixedColumns),
      leftColumns_(std::move(leftColumns)) {}

const QString& ExpertGridModel::header(int column) const {
    // A static empty string, so the returned reference stays valid for a column out of range.
    static const QString none;
    return column >= 0 && column < headers_.size() ? headers_[column] : none;
}

int ExpertGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ExpertGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Turns a view row into a grid row for cell() and foreground(): view row 0 is grid row 1.
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.column(), row);
    case Qt::TextAlignmentRole:
        return leftColumns_.contains(index.column()) ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                     : QVariant(Qt::AlignCenter);
    case Qt::ForegroundRole:
        return foreground(index.column(), row);
    case Qt::BackgroundRole:
        if (index.column() < fixedColumns_)
            return QApplication::palette().button();
        return {};
    default:
        return {};
    }
}

QVariant ExpertGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
