/*
 * Dialog that edits one message of its expert window. FormShow loads the MOSI bytes, the delay and
 * the note of the message on the owner's current grid row, and sets EditMessage to that message's
 * number. Closing in any way runs FormClose, which writes the texts back to the message's MOSI
 * grid row and rebuilds the stored frame from the byte cells. followMessage keeps EditMessage
 * pointing at the same message when the owner renumbers messages, and 0 means the edit is dropped.
 */
#include "tools/MessageEditor.h"

#include "pages/SPIDataFile.h"
#include "tools/MessageGrid.h"
#include "tools/Universal_III.h"
#include "ui/blocks/TypedCells.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"
#include "ui/core/SequenceText.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pardune {

QPointer<TfrmEditor> frmEditor;

namespace {
bool isHexDigit(QChar c) {
    // Character codes 8, 9 and 13 are turned away even when isHexKey would take them.
    return c != QChar(8) && c != QChar(9) && c != QChar(13) && isHexKey(c);
}
} // namespace

TfrmEditor::TfrmEditor(TfrmMessage* owner) : ByteCellsEditor(owner, true), owner_(owner) {
    setWindowTitle(QStringLiteral("Message Editor"));

    makeByteCount();
    makeDelay();
    edtComments = new QLineEdit(this);
    edtComments->setObjectName(QStringLiteral("edtComments"));
    limitTyping(edtComments, {.characters = 255}); // what a page file keeps of a note
    // A note is one line of the page file: a pasted line break becomes a blank.
    connect(edtComments, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString line = SPIDataFile::oneLine(text);
        if (line == text)
            return;
        const int cursor = edtComments->cursorPosition();
        edtComments->setText(line);
        // Puts the cursor back where it was, but never past the end of the shortened line.
        edtComments->setCursorPosition(std::min<int>(cursor, static_cast<int>(line.size())));
    });

    makeCells(26, isHexDigit);
    // Only an edit ended with SubmitModelCache is padded here; a cell left another way is handled
    // through grdWriteColChanging.
    connect(grdWrite->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    grdWriteCellValidate(grdWrite->currentColumn());
            });

    btnClose = makeCloseButton("btnClose");

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Number of Bytes"), spnBytes);
    fields->addRow(QStringLiteral("Delay After Message (ms)"), edtDelay);
    fields->addRow(QStringLiteral("Notes"), edtComments);
    auto* group = new QGroupBox(QStringLiteral("Message"), this);
    group->setObjectName(QStringLiteral("grpMessage"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grdWrite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(777, 272);
}

void TfrmEditor::grdWriteCellValidate(int column) {
    // Columns outside 0..MaxBytes-1 are ignored.
    if (column >= 0 && column < MaxBytes)
        setCellText(column, paddedCell(cellText(column), QStringLiteral("FF")));
}

void TfrmEditor::grdWriteColChanging(int column) {
    cellLeft(column);
}

void TfrmEditor::FormShow() {
    int row = owner_->currentRow();
    // Odd grid rows are MOSI rows and even rows MISO rows; row 4 becomes 3, which is message (3 +
    // 1) / 2 = 2.
    if (row % 2 == 0)
        --row; // the MOSI row of the selected message
    EditMessage = static_cast<std::uint32_t>((row + 1) / 2);
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(EditMessage));
    const TSPIMessage& message = owner_->I2C_Message_Data[static_cast<int>(EditMessage)];
    QStringList cells;
    for (const std::uint8_t byte : message.mosi())
        cells << hexByte(byte);
    showCells(cells);
    const QString delay = owner_->Cells(MessageGridModel::ColDelay, row);
    edtDelay->setValue(
        delay.isEmpty() ? 0 : SequenceText::parseDecimalOrComplain(delay, this).value_or(0));
    edtComments->setText(owner_->Cells(MessageGridModel::ColNotes, row));
}

void TfrmEditor::closeEvent(QCloseEvent* event) {
    // Checking visibility means a close event on the already-hidden editor writes nothing back.
    if (isVisible())
        FormClose();
    event->accept(); // hidden, not freed
}

void TfrmEditor::FormClose() {
    // Returns when EditMessage is 0 or the owner now has fewer messages than EditMessage.
    if (EditMessage < 1 || static_cast<int>(EditMessage) > owner_->grid().messageCount())
        return; // the message is gone; nothing to write back
    std::vector<std::uint8_t> bytes;
    for (const QString& cell : takeCells())
        bytes.push_back(static_cast<std::uint8_t>(parseHex(cell).value_or(0)));
    // Message n lives on grid row 2n - 1, its MOSI row.
    owner_->grid().setTexts(static_cast<int>(2 * EditMessage - 1),
                            {EditData, QString::number(edtDelay->value()), edtComments->text()});
    owner_->I2C_Message_Data[static_cast<int>(EditMessage)] = SpiExpert::messageFromBytes(bytes);
}

void TfrmEditor::followMessage(std::uint32_t number) {
    if (!isVisible())
        return;
    EditMessage = number;
    // hide() sends no close event, so FormClose does not run and nothing is written.
    if (number == 0) {
        hide();
        return;
    }
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(number));
}

} // namespace pardune
