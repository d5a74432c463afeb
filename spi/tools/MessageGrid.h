#pragma once
// The SPI expert window's message grid: row 0 the headers, then two rows per message, the MOSI
// row 2n - 1 and the MISO row 2n, each with its Data, Delay and Notes texts. Column 0 holds the
// message number (the view merges it over both rows), column 1 "MOSI" (olive) or "MISO"; both
// look fixed. Not edited in place.

#include "pages/ExpertPage.h"

#include "ui/expert/ExpertGrid.h"

#include <vector>

namespace pardune {

class MessageGridModel : public ExpertGridModel {
    Q_OBJECT
public:
    enum Column { ColNumber, ColIO, ColData, ColDelay, ColNotes };
    static constexpr int ColumnCount = 5;
    static constexpr int FixedColumns = 2;

    explicit MessageGridModel(QObject* parent = nullptr);

    int messageCount() const { return (RowCount() - 1) / 2; }
    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString& text);
    TGridRecord texts(int row) const;
    void setTexts(int row, const TGridRecord& texts);

    // `count` empty grid rows below the header.
    void reset(int count);
    void setRows(const std::vector<TGridRecord>& rows);
    std::vector<TGridRecord> rows() const { return rows_; }
    // `count` empty rows inserted at grid row `row`; rows removed from grid row `row` on.
    void insertGridRows(int row, int count) override;
    void removeGridRows(int row, int count) override;
    bool rowEmpty(int row) const override { return texts(row).empty(); }
    void clearRow(int row) override { setTexts(row, {}); }

    int rowCount(const QModelIndex& parent = {}) const override;

protected:
    QVariant foreground(int column, int row) const override; // olive "MOSI"

private:
    bool holds(int column, int row) const;

    std::vector<TGridRecord> rows_;
};

} // namespace pardune
