#pragma once
// Typed cells of the expert editors: at most `maxLength` characters, only the characters a
// filter lets through (other keys are dropped), letters made upper case, and the cell's text
// follows the typing at once, as the grid's own cells do.

#include <QStyledItemDelegate>
#include <QValidator>

#include <functional>

class QTableWidget;

namespace kelmora {

class CharFilterValidator : public QValidator {
public:
    CharFilterValidator(std::function<bool(QChar)> accept, QObject* parent)
        : QValidator(parent), accept_(std::move(accept)) {}
    State validate(QString& input, int& pos) const override;

private:
    std::function<bool(QChar)> accept_;
};

// Hex digits and the letter S (address and byte cells of the message editor).
bool isExpertHexChar(QChar c);

class FilteredCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FilteredCellDelegate(int maxLength, std::function<bool(QChar)> accept, QObject* parent)
        : QStyledItemDelegate(parent), maxLength_(maxLength), accept_(std::move(accept)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int maxLength_;
    std::function<bool(QChar)> accept_;
};

// A grid of one row of `cells` typed cells headed 1 to `cells`, `maxLength` characters each,
// edited in place; as high as its header, its row and a scroll bar.
QTableWidget* typedCellRow(QWidget* parent, const char* name, int cells, int columnWidth,
                           int maxLength, std::function<bool(QChar)> accept);

} // namespace kelmora
