/*
 * A shared base for the message editors. It builds a spin box for the byte count, one for the
 * delay, a one-row table of byte cells and a close button, and keeps the number of visible cells
 * in columns_ in step with spnBytes. A subclass calls the make functions in its own order, then
 * loads a message with showCells and reads it back with takeCells. Both of those need
 * makeByteCount and makeCells to have run.
 */
#include "ui/expert/ByteCellsEditor.h"

#include "ui/blocks/TypedCells.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace {
const QString NewByte = QStringLiteral("FF");
// The cursor leaving an empty cell completes it with "00", while takeCells completes a still-empty
// cell with NewByte, "FF".
const QString LeftEmpty = QStringLiteral("00");
} // namespace

ByteCellsEditor::ByteCellsEditor(QWidget* owner, bool centred)
    : QWidget(owner, Qt::Window), centred_(centred) {
    setObjectName(QStringLiteral("frmEditor"));
}

void ByteCellsEditor::makeByteCount() {
    spnBytes = new QSpinBox(this);
    spnBytes->setObjectName(QStringLiteral("spnBytes"));
    spnBytes->setRange(1, MaxBytes);
    spnBytes->setValue(1);
    spnBytes->setFixedWidth(90);
    spnBytes->findChild<QLineEdit*>()->setReadOnly(true); // the arrows only
    // Every step reaches spnBytesChanged; showCells blocks this signal while it sets the count
    // itself.
    connect(spnBytes, &QSpinBox::valueChanged, this, &ByteCellsEditor::spnBytesChanged);
}

void ByteCellsEditor::makeDelay() {
    edtDelay = new QSpinBox(this);
    edtDelay->setObjectName(QStringLiteral("edtDelay"));
    edtDelay->setRange(0, 60000);
    edtDelay->setFixedWidth(90);
}

void ByteCellsEditor::makeCells(int cellWidth, bool (*accept)(QChar)) {
    grdWrite = typedCellRow(this, "grdWrite", MaxBytes, cellWidth, 2, accept);
    setCellText(0, NewByte);
    setColumnCount(1);
    connect(grdWrite, &QTableWidget::currentCellChanged, this,
            [this](int, int column, int, int previousColumn) {
                // Only a move to another column counts as leaving; previousColumn is -1 when there
                // was no current cell before.
                if (previousColumn >= 0 && previousColumn != column)
                    cellLeft(previousColumn);
            });
}

QPushButton* ByteCellsEditor::makeCloseButton(const char* name) {
    auto* button = new QPushButton(QStringLiteral("Close Editor"), this);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, &ByteCellsEditor::btnCloseClick);
    return button;
}

void ByteCellsEditor::cellLeft(int column) {
    if (column >= 0 && column < MaxBytes)
        setCellText(column, paddedCell(cellText(column), LeftEmpty));
}

QString ByteCellsEditor::cellText(int column) const {
    return grdWrite->item(0, column)->text();
}

void ByteCellsEditor::setCellText(int column, const QString& text) {
    grdWrite->item(0, column)->setText(text);
}

void ByteCellsEditor::setColumnCount(int count) {
    columns_ = count;
    // Hidden columns keep their items and text; only the visible count changes.
    for (int i = 0; i < MaxBytes; ++i)
        grdWrite->setColumnHidden(i, i >= count);
}

void ByteCellsEditor::spnBytesChanged(int value) {
    // Adds one column at a time so each newly shown cell gets NewByte: going from 2 to 4 sets
    // columns 2 and 3 to "FF".
    while (columns_ < value) {
        setColumnCount(columns_ + 1);
        setCellText(columns_ - 1, NewByte);
    }
    if (columns_ > value)
        setColumnCount(value);
}

void ByteCellsEditor::showCells(const QStringList& cells) {
    const int count = std::min<int>(static_cast<int>(cells.size()), MaxBytes);
    {
        // Without the blocker, spnBytesChanged would run first and fill new columns with NewByte,
        // moving columns_ ahead of this call.
        const QSignalBlocker blocker(spnBytes);
        spnBytes->setValue(std::max(count, 1));
    }
    setColumnCount(std::max(count, 1));
    // Hidden cells are emptied too, so no text from an earlier message comes back when the count
    // is raised.
    for (int i = 0; i < MaxBytes; ++i)
        setCellText(i, QString());
    for (int i = 0; i < count; ++i)
        setCellText(i, cells[i]);
    if (count == 0)
        setCellText(0, NewByte);
}

QStringList ByteCellsEditor::takeCells() {
    QStringList cells;
    for (int i = 0; i < spnBytes->value(); ++i) {
        // The completed text is written back into the cell, so the grid shows exactly what was
        // taken.
        setCellText(i, paddedCell(cellText(i), NewByte));
        cells << cellText(i);
    }
    EditData = cells.join(QLatin1Char(','));
    return cells;
}

void ByteCellsEditor::btnCloseClick() {
    close();
}

void ByteCellsEditor::showEvent(QShowEvent* event) {
    // std::exchange sets placed_ and returns its old value, so only the first show of a centred
    // editor moves it.
    if (centred_ && !std::exchange(placed_, true)) // centred on the main window when first shown
        move(parentWidget()->window()->geometry().center() - rect().center());
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // shows the program requests reload the message.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}
