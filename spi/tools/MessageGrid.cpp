/*
 * Table model for the expert message grid. Grid row 0 is the header, and grid row r is stored in
 * rows_[r - 1]. Odd rows are MOSI rows and even rows MISO rows. The number and I/O columns are
 * worked out from the row's parity, while Data, Delay and Notes are read and written through the
 * member pointer from field().
 */
#include "tools/MessageGrid.h"

#include <QColor>

namespace pardune {

namespace {
const QStringList Headers{QStringLiteral("Msg #"), QStringLiteral("I/O"), QStringLiteral("Data"),
                          QStringLiteral("Delay"), QStringLiteral("Notes")};
const QColor Olive(0x80, 0x80, 0x00);

// Returns null for the computed number and I/O columns, which setCell then refuses to write.
QString TGridRecord::*field(int column) {
    switch (column) {
    case MessageGridModel::ColData:
        return &TGridRecord::DataString;
    case MessageGridModel::ColDelay:
        return &TGridRecord::DelayTime;
    case MessageGridModel::ColNotes:
        return &TGridRecord::Comments;
    default:
        return nullptr;
    }
}
} // namespace

MessageGridModel::MessageGridModel(QObject* parent)
    : ExpertGridModel(Headers, FixedColumns, {ColData, ColDelay, ColNotes}, parent) {}

bool MessageGridModel::holds(int column, int row) const {
    return row >= 1 && row < RowCount() && column >= 0 && column < ColumnCount;
}

QString MessageGridModel::cell(int column, int row) const {
    // Row 0 is answered from the headers, before the bounds check that excludes it.
    if (row == 0)
        return header(column);
    if (!holds(column, row))
        return {};
    const bool mosi = row % 2 == 1;
    switch (column) {
    case ColNumber:
        // Row 3 shows "2"; row 4, its MISO row, shows nothing.
        return mosi ? QString::number((row + 1) / 2) : QString();
    case ColIO:
        return mosi ? QStringLiteral("MOSI") : QStringLiteral("MISO");
    default:
        return rows_[static_cast<std::size_t>(row - 1)].*field(column);
    }
}

void MessageGridModel::setCell(int column, int row, const QString& text) {
    if (!holds(column, row) || !field(column))
        return;
    rows_[static_cast<std::size_t>(row - 1)].*field(column) = text;
    // The model index is row - 1, because model rows do not include the header row.
    const QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at);
}

TGridRecord MessageGridModel::texts(int row) const {
    return {cell(ColData, row), cell(ColDelay, row), cell(ColNotes, row)};
}

void MessageGridModel::setTexts(int row, const TGridRecord& texts) {
    setCell(ColData, row, texts.DataString);
    setCell(ColDelay, row, texts.DelayTime);
    setCell(ColNotes, row, texts.Comments);
}

void MessageGridModel::reset(int count) {
    beginResetModel();
    rows_.assign(static_cast<std::size_t>(count), TGridRecord{});
    endResetModel();
}

void MessageGridModel::setRows(const std::vector<TGridRecord>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void MessageGridModel::insertGridRows(int row, int count) {
    // Inserting at grid row 3 with count 2 adds model rows 2..3.
    beginInsertRows({}, row - 1, row + count - 2);
    rows_.insert(rows_.begin() + (row - 1), static_cast<std::size_t>(count), TGridRecord{});
    endInsertRows();
    // Later rows change parity and number, so the computed columns are refreshed for every row.
    emit dataChanged(index(0, ColNumber), index(rowCount() - 1, ColIO));
}

void MessageGridModel::removeGridRows(int row, int count) {
    beginRemoveRows({}, row - 1, row + count - 2);
    rows_.erase(rows_.begin() + (row - 1), rows_.begin() + (row - 1 + count));
    endRemoveRows();
    // Skipped when no rows are left, because index(-1, ...) would not be a valid range end.
    if (!rows_.empty())
        emit dataChanged(index(0, ColNumber), index(rowCount() - 1, ColIO));
}

int MessageGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MessageGridModel::foreground(int column, int row) const {
    // Olive marks the I/O cell of MOSI rows only.
    if (column == ColIO && row % 2 == 1)
        return Olive;
    return {};
}

} // namespace pardune
