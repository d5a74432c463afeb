#pragma once
// The memory windows' grid pair: the hex grid `stgMemory` and, beside it behind a splitter, the
// character grid `stgText`, two table views on one MemoryImage. Only the visible rows are
// painted, so a 1 MB chip (65,536 data rows) opens at once.
//
// What the grids do on their own:
// - a hex cell takes at most two hex digits, upper case; while it is edited, two digits typed
//   set its byte (and so its character cell) at once; a cell left empty becomes FF, a single
//   digit x becomes 0x;
// - a character typed into the character grid gives its byte the character's code; the cell
//   keeps the typed character;
// - what is typed into either grid is the user's change of the image (MemoryImage::edited);
// - selecting a cell (by mouse, keyboard or moveTo) shows its address in the address labels and
//   selects the matching cell of the other grid (the hex grid may be told not to);
// - the two grids scroll together.

#include "ui/memory/MemoryModel.h"

#include <QList>
#include <QPointer>
#include <QTableView>
#include <QWidget>

class QLabel;
class QSplitter;

struct MemoryGridOptions {
    bool textGrid = true;       // the character grid beside the hex grid
    int addressDigits = 3;      // least hex digits of the address labels
    bool hexSelectsText = true; // selecting a hex cell selects its character cell
    int rowHeaderWidth = 30;    // the hex grid's row-number column
    int columnWidth = 23;       // each hex column
};

// A table view of one grid; paints only what is visible.
class MemoryGridView : public QTableView {
    Q_OBJECT
public:
    MemoryGridView(MemoryGridModel* model, QWidget* parent = nullptr);
    MemoryGridModel* gridModel() const { return model_; }

    // A busy grid takes no input (an open cell editor is closed, its text kept) but keeps its
    // look, so that a bus operation does not restyle every cell twice.
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Paints the visible cells straight through the cell delegate: a full grid repaints after
    // every block operation, and the table's general painting costs more than the cells.
    void paintEvent(QPaintEvent* event) override;

private:
    MemoryGridModel* model_;
    bool busy_ = false;
    EditTriggers triggers_;
};

class MemoryEditor : public QWidget {
    Q_OBJECT
public:
    explicit MemoryEditor(const MemoryGridOptions& options, QWidget* parent = nullptr);
    ~MemoryEditor() override;

    MemoryImage* image() const { return image_; }
    HexGridModel* hexModel() const { return hexModel_; }
    TextGridModel* textModel() const { return textModel_; }
    MemoryGridView* stgMemory() const { return hexView_; }
    MemoryGridView* stgText() const { return textView_; } // null without a character grid
    QSplitter* splitter() const { return splitter_; }
    const MemoryGridOptions& options() const { return options_; }

    // Sets `dataRows` rows of 16 bytes, every byte FF (every character ".").
    void setDataRows(int dataRows);
    // Labels that show the selected byte address.
    void addAddressLabel(QLabel* label) { addressLabels_.append(label); }
    // Makes `address` the current hex cell, as a click on it would.
    void moveTo(std::size_t address);
    QString addressText(std::size_t address) const;

signals:
    // The user typed into a hex cell.
    void hexTextEdited();
    // The character grid (or its editor) got (true) or lost (false) the keyboard focus.
    void textGridFocusChanged(bool focused);
    // A cell of either grid was selected.
    void addressSelected(std::size_t address);

private:
    void hexEditText(const QModelIndex& index, const QString& text);
    void selected(std::size_t address, bool fromHex);
    void focusChanged(QWidget* now);

    MemoryGridOptions options_;
    MemoryImage* image_;
    HexGridModel* hexModel_;
    TextGridModel* textModel_ = nullptr;
    MemoryGridView* hexView_;
    MemoryGridView* textView_ = nullptr;
    QSplitter* splitter_;
    QList<QPointer<QLabel>> addressLabels_;
    bool syncing_ = false;
    bool textFocused_ = false;
    QMetaObject::Connection focusWatch_;

    friend class HexCellDelegate;
};
