/*
 * Builds the expert mode's message editor and moves one message between it and the expert window.
 * FormShow reads the texts of the owner's current grid row into the fields and byte cells and
 * records that row in EditMessage. Closing a visible editor runs FormClose, which writes the
 * edited texts back to the row and, when they parse as a message, stores its frame in
 * I2C_Message_Data at the same index. followMessage keeps EditMessage on the same message when the
 * expert window moves it, and drops the edit when the message is removed.
 */
#include "tools/MessageEditor.h"

#include "tools/MessageGrid.h"
#include "tools/Universal_III.h"
#include "ui/blocks/FieldExit.h"
#include "ui/blocks/TypedCells.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/frame/DialogSeam.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelmora {

// A QPointer, so it reads as null once the editor is destroyed.
QPointer<TfrmEditor> frmEditor;

namespace {
// Hex digits and the letter S (address and byte cells).
bool isExpertHexChar(QChar c) {
    // Case is folded first, so lower-case "a" to "f" and "s" are accepted too.
    const QChar u = c.toUpper();
    return (u >= QLatin1Char('0') && u <= QLatin1Char('9')) ||
           (u >= QLatin1Char('A') && u <= QLatin1Char('F')) || u == QLatin1Char('S');
}
} // namespace

TfrmEditor::TfrmEditor(TfrmMessage* owner) : ByteCellsEditor(owner, false), owner_(owner) {
    setWindowTitle(QStringLiteral("Expert Mode Editor"));

    edtAddress = new QLineEdit(QStringLiteral("A0"), this);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    // At most two characters, upper-cased as they are typed, each one checked by isExpertHexChar.
    limitTyping(edtAddress, {.characters = 2, .upperCase = true, .accept = isExpertHexChar});
    edtAddress->setFixedWidth(48);
    new FieldExitWatcher(edtAddress, [this] { edtAddressExit(); });

    cmbRW = new QComboBox(this);
    cmbRW->setObjectName(QStringLiteral("cmbRW"));
    cmbRW->addItems({QStringLiteral("Write"), QStringLiteral("Read")});
    cmbStop = new QComboBox(this);
    cmbStop->setObjectName(QStringLiteral("cmbStop"));
    cmbStop->addItems({QStringLiteral("Yes"), QStringLiteral("No")});

    makeByteCount();
    makeDelay();
    edtNotes = new QLineEdit(this);
    edtNotes->setObjectName(QStringLiteral("edtNotes"));

    // 34 byte cells, each accepting the same characters as the address.
    makeCells(34, isExpertHexChar);
    btnOK = makeCloseButton("btnOK");

    auto* top = new QHBoxLayout;
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Address"), edtAddress);
    fields->addRow(QStringLiteral("R/W"), cmbRW);
    fields->addRow(QStringLiteral("Stop?"), cmbStop);
    auto* counts = new QFormLayout;
    counts->addRow(QStringLiteral("Number of Bytes"), spnBytes);
    counts->addRow(QStringLiteral("Delay After Message (ms)"), edtDelay);
    counts->addRow(QStringLiteral("Notes"), edtNotes);
    top->addLayout(fields);
    top->addSpacing(24);
    top->addLayout(counts, 1);
    auto* group = new QGroupBox(QStringLiteral("Write Message"), this);
    group->setObjectName(QStringLiteral("grpWrite"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(grdWrite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(720, 280);
}

void TfrmEditor::edtAddressExit() {
    // Pads the text through paddedCell with A0 as the fallback, and writes it back only when it
    // differs from what is shown.
    const QString text = paddedCell(edtAddress->text(), QStringLiteral("A0"));
    if (text != edtAddress->text())
        edtAddress->setText(text);
}

void TfrmEditor::FormShow() {
    const MessageGridModel& grid = owner_->grid();
    const int row = owner_->currentRow();
    // The row is recorded before anything is loaded, so a later close writes to this row.
    EditMessage = row;
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(row));
    const TGridRecord texts = grid.texts(row);
    // An empty address shows A0. An empty R/W or "Write" selects item 0, and anything else selects
    // Read; Stop maps the same way with "Yes".
    edtAddress->setText(texts.Address.isEmpty() ? QStringLiteral("A0") : texts.Address);
    cmbRW->setCurrentIndex(texts.RW.isEmpty() || texts.RW == QLatin1String("Write") ? 0 : 1);
    EditData = texts.DataString;
    QStringList cells;
    // Byte i sits at characters 3i and 3i+1 of the data text, so the third byte is read from
    // position 6; no more than MaxBytes cells are filled.
    for (int i = 0; i < std::min(Expert::dataCount(EditData), MaxBytes); ++i)
        cells << EditData.mid(3 * i, 2);
    showCells(cells);
    cmbStop->setCurrentIndex(texts.Stop.isEmpty() || texts.Stop == QLatin1String("Yes") ? 0 : 1);
    edtDelay->setValue(texts.DelayTime.toInt());
    edtNotes->setText(texts.Comments);
}

void TfrmEditor::closeEvent(QCloseEvent* event) {
    // Only a visible editor runs FormClose; a false result ignores the event and keeps the editor
    // open. A hidden editor closes without writing anything.
    if (isVisible() && !FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool TfrmEditor::FormClose() {
    // Row 0 is the header, and rows at or past RowCount no longer exist.
    if (EditMessage < 1 || EditMessage >= owner_->RowCount())
        return true; // the message is gone; nothing to write back
    // The byte cells are taken first; the record then uses EditData as its data text.
    takeCells();
    const TGridRecord texts{edtAddress->text(),
                            cmbRW->currentText(),
                            EditData,
                            cmbStop->currentText(),
                            QString::number(edtDelay->value()),
                            edtNotes->text()};
    // The texts go into the grid before they are parsed, so the row shows the user's input even
    // when it makes no message.
    owner_->setRowTexts(EditMessage, texts);
    QString error;
    const auto message = Expert::messageFromTexts(texts, &error);
    if (!message) {
        // The row shows texts that make no message: it keeps no frame to send either.
        owner_->emptyFrame(EditMessage);
        dialogs().error(this, error);
        return false;
    }
    owner_->I2C_Message_Data[EditMessage] = *message;
    return true;
}

void TfrmEditor::followMessage(int number) {
    // A hidden editor ignores moves, and EditMessage keeps its value.
    if (!isVisible())
        return;
    // hide() does not run closeEvent, so a removed message is dropped without FormClose writing
    // anything.
    if (number == 0) {
        EditMessage = 0;
        hide();
        return;
    }
    EditMessage = number;
    setWindowTitle(QStringLiteral("Message Editor - Msg # %1").arg(number));
}

} // namespace kelmora
