#pragma once
// Typed cells of the expert modes' editors: at most `maxLength` typed characters, only the
// characters a filter lets through (other keys are dropped), letters made upper case, and the
// cell's text follows the typing at once, as the grid's own cells do; every typed character stays.
// Also the rules the editors share for completing a cell and for the keys that open an editor from
// a message grid.

#include <QStyledItemDelegate>

#include <functional>

class QKeyEvent;
class QTableWidget;

class FilteredCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FilteredCellDelegate(int maxLength, std::function<bool(QChar)> accept, QObject* parent)
        : QStyledItemDelegate(parent), maxLength_(maxLength), accept_(std::move(accept)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The cell's text, selected, as the editor opens: a key typed on a full cell replaces it.
    // While the user types, the editor keeps its text and cursor (each typed key is committed,
    // and the grid hands the committed text back: selecting it then would let the next key
    // replace the digit before it).
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    int maxLength_;
    std::function<bool(QChar)> accept_;
};

// A grid of one row of `cells` typed cells headed 1 to `cells`, `maxLength` characters each,
// edited in place; as high as its header, its row and a scroll bar.
QTableWidget* typedCellRow(QWidget* parent, const char* name, int cells, int columnWidth,
                           int maxLength, std::function<bool(QChar)> accept);

// A cell completed: trimmed; empty becomes `empty`, one character gets a "0" in front.
QString paddedCell(const QString& text, const QString& empty);

// The keys that open the message editor from a message grid: the digits (also on the keypad) and
// the letters A to F, without Ctrl, Alt or Meta.
bool opensMessageEditor(const QKeyEvent& key);
