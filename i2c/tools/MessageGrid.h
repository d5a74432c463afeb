#pragma once
// The expert window's message grid: row 0 the headers, rows 1 to RowCount - 1 the messages with
// their number, "ST", and the texts of the row (address, R/W, data, stop, delay, notes). Not
// edited in place; columns 0 to 3 look fixed.

#include "pages/ExpertPage.h"

#include "ui/expert/ExpertGrid.h"

#include <array>
#include <vector>

namespace kelmora {

class MessageGridModel : public ExpertGridModel {
    Q_OBJECT
public:
    enum Column { ColNumber, ColStart, ColAddress, ColRW, ColData, ColStop, ColDelay, ColNotes };
    static constexpr int ColumnCount = 8;
    static constexpr int FixedColumns = 4;

    explicit MessageGridModel(QObject* parent = nullptr);

    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString& text);
    TGridRecord texts(int row) const;
    void setTexts(int row, const TGridRecord& texts);

    // `count` empty message rows numbered 1 to count.
    void reset(int count);
    // Rows put in or taken out, and the rows renumbered.
    void insertGridRows(int row, int count) override;
    void removeGridRows(int row, int count) override;
    bool rowEmpty(int row) const override { return texts(row).empty(); }
    void clearRow(int row) override { setTexts(row, {}); }
    void setMessages(const std::vector<TGridRecord>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;

private:
    using Row = std::array<QString, ColumnCount>;
    void renumber();
    static Row emptyRow();

    std::vector<Row> rows_;
};

} // namespace kelmora
