/*
 * Keeps the expert window's messages as rows of eight strings and shows them through the inherited
 * grid model. Grid rows count the header as row 0, so grid row r is rows_[r - 1] and model row r -
 * 1. cell and setCell translate between the two. Every change to the row list ends with renumber,
 * which rewrites the number and ST columns.
 */
#include "tools/MessageGrid.h"

namespace kelmora {

namespace {
const QStringList Headers{QStringLiteral("Msg #"),
                          QStringLiteral("Start"),
                          QStringLiteral("Address"),
                          QStringLiteral("R/W"),
                          QStringLiteral("Data"),
                          QStringLiteral("Stop?"),
                          QStringLiteral("Additional Delay"),
                          QStringLiteral("Notes")};
} // namespace

MessageGridModel::MessageGridModel(QObject* parent)
    : ExpertGridModel(Headers, FixedColumns, {ColData, ColNotes}, parent) {}

// Row 0 gives the header texts, and rows or columns out of range give an empty string; for
// example, cell(ColData, 3) reads rows_[2][4].
QString MessageGridModel::cell(int column, int row) const {
    if (row == 0)
        return header(column);
    if (row < 1 || row >= RowCount() || column < 0 || column >= ColumnCount)
        return {};
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
}

// Out-of-range cells are ignored; a change is reported at model index (row - 1, column).
void MessageGridModel::setCell(int column, int row, const QString& text) {
    if (row < 1 || row >= RowCount() || column < 0 || column >= ColumnCount)
        return;
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = text;
    const QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at);
}

TGridRecord MessageGridModel::texts(int row) const {
    return {cell(ColAddress, row), cell(ColRW, row),    cell(ColData, row),
            cell(ColStop, row),    cell(ColDelay, row), cell(ColNotes, row)};
}

void MessageGridModel::setTexts(int row, const TGridRecord& texts) {
    setCell(ColAddress, row, texts.Address);
    setCell(ColRW, row, texts.RW);
    setCell(ColData, row, texts.DataString);
    setCell(ColStop, row, texts.Stop);
    setCell(ColDelay, row, texts.DelayTime);
    setCell(ColNotes, row, texts.Comments);
}

MessageGridModel::Row MessageGridModel::emptyRow() {
    return Row{};
}

// The first stored row gets "1"; a single dataChanged covers the number and start columns of all
// rows.
void MessageGridModel::renumber() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i][ColNumber] = QString::number(i + 1);
        rows_[i][ColStart] = QStringLiteral("ST");
    }
    if (!rows_.empty())
        emit dataChanged(index(0, ColNumber), index(rowCount() - 1, ColStart));
}

// Rows start empty, and renumber fills in their number and ST after the reset.
void MessageGridModel::reset(int count) {
    beginResetModel();
    rows_.assign(static_cast<std::size_t>(count), emptyRow());
    endResetModel();
    renumber();
}

// Record i goes to grid row i + 1 because row 0 is the header.
void MessageGridModel::setMessages(const std::vector<TGridRecord>& rows) {
    reset(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        setTexts(static_cast<int>(i) + 1, rows[i]);
}

// `row` is a grid row, so insertGridRows(3, 2) puts two empty rows before rows_[2], as model rows
// 2 and 3.
void MessageGridModel::insertGridRows(int row, int count) {
    beginInsertRows({}, row - 1, row + count - 2);
    rows_.insert(rows_.begin() + (row - 1), static_cast<std::size_t>(count), emptyRow());
    endInsertRows();
    renumber();
}

// removeGridRows(2, 1) erases rows_[1], model row 1.
void MessageGridModel::removeGridRows(int row, int count) {
    beginRemoveRows({}, row - 1, row + count - 2);
    rows_.erase(rows_.begin() + (row - 1), rows_.begin() + (row - 1 + count));
    endRemoveRows();
    renumber();
}

// A flat table: a valid parent has no child rows.
int MessageGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

} // namespace kelmora
