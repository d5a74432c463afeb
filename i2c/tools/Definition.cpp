/*
 * Builds and runs the define dialog, a single non-modal dialog kept in frmDefine and reused while
 * it lives. defineNew fills it with defaults, and editCurrent fills it from the device's caption,
 * address, descriptions and cells. The register count lives in edtSpin and in the table's row
 * count: typing or the up/down buttons set edtSpin, and edtSpinChange resizes the table. OK checks
 * the count, then writes every register slot of the device and closes. Value texts pass through
 * ValidHexCheck, and on destruction the dialog hands itself to the device's updateMenuLock.
 */
#include "tools/Definition.h"

#include "tools/Longi2c.h"
#include "ui/blocks/FieldExit.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/blocks/UpDownButtons.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelmora {

QPointer<TfrmDefine> frmDefine;

namespace {
// Swallows a key press whose text is one printable character that isHexKey rejects, unless Control
// or Alt is held; other keys, including backspace, tab, return and keys without text, go on to the
// field.
class HexKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (text.size() == 1 && text[0].isPrint() && !isHexKey(text[0]) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The value column's editor: two characters in upper case, hex keys only; leaving the cell runs
// ValidHexCheck on it (a single character is the character with a blank behind it).
class ValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Each edit gets a fresh two-character editor carrying the hex key filter.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new HexByteEdit(parent, 2, HexByteEdit::Completion::None);
        editor->setObjectName(QStringLiteral("edtValue"));
        filterHexKeys(editor);
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Upper-cased and padded to two characters: "a" becomes "A ", which ValidHexCheck turns
        // into "0A"; an empty edit becomes two blanks and so "FF".
        const QString text = static_cast<QLineEdit*>(editor)->text().toUpper();
        model->setData(index, TfrmDefine::ValidHexCheck(text.leftJustified(2, QLatin1Char(' '))));
    }
};

QString count(int number) {
    return QString::number(number);
}
} // namespace

// The filter is parented to the field, so it is deleted with it.
void filterHexKeys(QWidget* field) {
    field->installEventFilter(new HexKeyFilter(field));
}

// Examples: "" or " 5" give "FF", "5 " gives "05", and "3C" stays. A single character with no
// blank behind it, such as "A", is returned unchanged, because the second test needs two
// characters.
QString TfrmDefine::ValidHexCheck(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("  ") || text.startsWith(QLatin1Char(' ')))
        return QStringLiteral("FF");
    if (text.size() >= 2 && text[1] == QLatin1Char(' '))
        return QLatin1Char('0') + text.left(1);
    return text;
}

// The dialog is parented to the device's frame, stays on top, is not modal and deletes itself on
// close; frmDefine, a QPointer, then becomes null.
TfrmDefine::TfrmDefine(TfrmLongI2C& device) : QDialog(device.frame()), device_(&device) {
    setObjectName(QStringLiteral("frmDefine"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    limitTyping(edtName, {.characters = 20});
    edtAddress = new HexByteEdit(this, 2, HexByteEdit::Completion::None);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    filterHexKeys(edtAddress);
    connect(edtAddress, &HexByteEdit::valueChanged, this, &TfrmDefine::addressChanged);
    // The callback fills an empty address with AE and pads a single digit with a leading zero,
    // e.g. "7" becomes "07".
    new FieldExitWatcher(edtAddress, [this] {
        const QString text = edtAddress->text();
        if (text.isEmpty())
            edtAddress->setText(QStringLiteral("AE"));
        else if (text.size() == 1)
            edtAddress->setText(QLatin1Char('0') + text);
    });
    edtSpin = new QLineEdit(this);
    edtSpin->setObjectName(QStringLiteral("edtSpin"));
    limitTyping(edtSpin, {.characters = 3});
    spnRegisters = new UpDownButtons(QStringLiteral("spnRegisters"), this);
    connect(spnRegisters, &UpDownButtons::upClicked, this, &TfrmDefine::spnRegistersUp);
    connect(spnRegisters, &UpDownButtons::downClicked, this, &TfrmDefine::spnRegistersDown);
    edtFill = new HexByteEdit(this, 2, HexByteEdit::Completion::PadTwo);
    edtFill->setObjectName(QStringLiteral("edtFill"));
    edtFill->setTextDetached(QStringLiteral("00"));
    filterHexKeys(edtFill);
    connect(edtFill, &HexByteEdit::valueChanged, this, &TfrmDefine::fillChanged);

    stgDefinition = new QTableWidget(0, 3, this);
    stgDefinition->setObjectName(QStringLiteral("stgDefinition"));
    stgDefinition->setHorizontalHeaderLabels({QStringLiteral("Register"),
                                              QStringLiteral("Register Description"),
                                              QStringLiteral("Value\n(Hex)")});
    stgDefinition->verticalHeader()->hide();
    stgDefinition->horizontalHeader()->setSectionResizeMode(ColDescription, QHeaderView::Stretch);
    stgDefinition->setItemDelegateForColumn(ColValue, new ValueDelegate(stgDefinition));
    stgDefinition->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table starts with DeviceFiles::Registers rows holding the device's descriptions. edtSpin
    // is set before its textChanged is connected, so this first count does not run edtSpinChange.
    setRegisterRows(DeviceFiles::Registers);
    for (int row = 0; row < DeviceFiles::Registers; ++row)
        stgDefinition->item(row, ColDescription)->setText(device.RegisterDescriptions[row]);
    edtSpin->setText(count(DeviceFiles::Registers));
    connect(edtSpin, &QLineEdit::textChanged, this, &TfrmDefine::edtSpinChange);

    btnReadCAT = new QPushButton(QStringLiteral("OK"), this);
    btnReadCAT->setObjectName(QStringLiteral("btnReadCAT"));
    connect(btnReadCAT, &QPushButton::clicked, this, &TfrmDefine::btnOKClick);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Device Name:"), edtName);
    form->addRow(QStringLiteral("Device Address:"), edtAddress);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(edtSpin);
    countRow->addWidget(spnRegisters);
    countRow->addStretch();
    form->addRow(QStringLiteral("Number of Registers"), countRow);
    form->addRow(QStringLiteral("Fill:"), edtFill);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnReadCAT);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(stgDefinition, 1);
    layout->addLayout(buttons);
    resize(460, 560);
}

// device_ is a QPointer, so a device that is already gone is skipped.
TfrmDefine::~TfrmDefine() {
    if (device_)
        device_->updateMenuLock(this);
}

// While frmDefine lives, it is returned as it is and keeps the device it was first made for,
// because device_ is set only in the constructor.
TfrmDefine& TfrmDefine::make(TfrmLongI2C& device) {
    if (!frmDefine)
        frmDefine = new TfrmDefine(device);
    return *frmDefine;
}

// Setting edtSpin to the full count resizes the table through edtSpinChange, so every row exists
// before each one is reset to the default description and value.
TfrmDefine& TfrmDefine::defineNew(TfrmLongI2C& device) {
    TfrmDefine& dialog = make(device);
    dialog.edtAddress->setText(QStringLiteral("AE"));
    dialog.edtName->setText(QStringLiteral("New Device"));
    dialog.setWindowTitle(QStringLiteral("Define New Device"));
    dialog.edtSpin->setText(count(DeviceFiles::Registers));
    for (int row = 0; row < dialog.registerRows(); ++row) {
        dialog.stgDefinition->item(row, ColDescription)->setText(DeviceFiles::defaultDescription());
        dialog.stgDefinition->item(row, ColValue)->setText(DeviceFiles::defaultValue());
    }
    dialog.show();
    dialog.raise();
    return dialog;
}

TfrmDefine& TfrmDefine::editCurrent(TfrmLongI2C& device) {
    TfrmDefine& dialog = make(device);
    dialog.editing_ = true;
    dialog.edtAddress->setText(device.edtAddress->text());
    // MaxRegister is the last register index, so the count is one more: MaxRegister 15 gives "16",
    // and edtSpinChange resizes the table to 16 rows.
    dialog.edtSpin->setText(count(device.MaxRegister + 1));
    dialog.edtName->setText(device.windowTitle());
    // The bound on registerRows keeps the loop inside the table if edtSpin's count did not resize
    // it.
    for (int reg = 0; reg <= device.MaxRegister && reg < dialog.registerRows(); ++reg) {
        dialog.stgDefinition->item(reg, ColDescription)->setText(device.RegisterDescriptions[reg]);
        dialog.stgDefinition->item(reg, ColValue)->setText(device.cellOf(reg));
    }
    dialog.setWindowTitle(QStringLiteral("Edit Current Device"));
    device.updateMenuLock();
    dialog.show();
    dialog.raise();
    return dialog;
}

int TfrmDefine::registerRows() const {
    return stgDefinition->rowCount();
}

// Shrinking drops rows. Growing adds rows whose register cell, not editable, holds hexByte of the
// row, plus blank description and value items, so item() returns an item for every row below
// `rows`. The current cell then moves to the last row's description.
void TfrmDefine::setRegisterRows(int rows) {
    const int before = stgDefinition->rowCount();
    stgDefinition->setRowCount(rows);
    for (int row = before; row < rows; ++row) {
        auto* number = new QTableWidgetItem(hexByte(row));
        number->setFlags(Qt::ItemIsEnabled);
        stgDefinition->setItem(row, ColRegister, number);
        stgDefinition->setItem(row, ColDescription, new QTableWidgetItem);
        stgDefinition->setItem(row, ColValue, new QTableWidgetItem);
    }
    if (rows > 0)
        stgDefinition->setCurrentCell(rows - 1, ColDescription);
}

// Clears bit 0 so the address stays even: AF becomes AE, and AE stays AE.
void TfrmDefine::addressChanged(std::uint32_t value) {
    edtAddress->setValue(value & 0xFE);
}

// On Yes, every value cell of the present rows takes the fill text; any other answer changes
// nothing.
void TfrmDefine::fillChanged() {
    const QString fill = edtFill->text();
    if (dialogs().ask(this,
                      QStringLiteral("Are you sure you want to set all the values to ") + fill +
                          QLatin1Char('?'),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    for (int row = 0; row < registerRows(); ++row)
        stgDefinition->item(row, ColValue)->setText(fill);
}

// Accepts 1 to DeviceFiles::Registers. A number above that gives the "integer" message; text that
// is not a number, zero or a negative gives the "number" message. Example: "300" gives the integer
// message, while "0" or "x" gives the number message.
std::optional<int> TfrmDefine::registerCount(bool tellWhy) {
    bool ok = false;
    const int number = edtSpin->text().toInt(&ok);
    if (ok && number >= 1 && number <= DeviceFiles::Registers)
        return number;
    if (tellWhy)
        dialogs().inform(this, ok && number > DeviceFiles::Registers
                                   ? QStringLiteral("Please enter an integer between 1 and 256")
                                   : QStringLiteral("Please enter a number between 1 and 256"));
    return std::nullopt;
}

// Empty text returns at once, leaving the table as it is. Text that is not a number gives an
// error, an out-of-range count gives registerCount's message, and only a valid count resizes the
// table.
void TfrmDefine::edtSpinChange() {
    const QString text = edtSpin->text();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok) {
        dialogs().error(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        return;
    }
    if (number < 1 || number > DeviceFiles::Registers) {
        registerCount(true);
        return;
    }
    setRegisterRows(number);
}

// The count is capped at DeviceFiles::Registers. Setting edtSpin can already resize the table
// through edtSpinChange; the direct call still applies the count, and setRegisterRows creates only
// rows past the current count, so no row is made twice.
void TfrmDefine::spnRegistersUp() {
    const int rows = std::min(registerRows() + 1, DeviceFiles::Registers);
    edtSpin->setText(count(rows));
    setRegisterRows(rows);
}

// The table never drops below one row: at 1 the count stays 1.
void TfrmDefine::spnRegistersDown() {
    const int rows = std::max(registerRows() - 1, 1);
    edtSpin->setText(count(rows));
    setRegisterRows(rows);
}

void TfrmDefine::btnOKClick() {
    // A count the device cannot hold is refused and the dialog stays open.
    const auto registers = registerCount(true);
    // If the device window is already gone, the dialog also stays open and nothing is written.
    if (!registers || !device_)
        return;
    TfrmLongI2C& device = *device_;
    device.setCaption(edtName->text());
    device.setAddressText(edtAddress->text());
    // A count of 16 gives MaxRegister 15.
    device.setMaxRegister(*registers - 1);
    // Every one of the DeviceFiles::Registers slots is written: those up to MaxRegister from the
    // table, and the rest reset.
    for (int reg = 0; reg < DeviceFiles::Registers; ++reg) {
        if (reg <= device.MaxRegister) {
            QTableWidgetItem* description =
                reg < registerRows() ? stgDefinition->item(reg, ColDescription) : nullptr;
            QString text = description ? description->text() : QString();
            // An empty description takes the default, which is also written back into its table
            // cell.
            if (text.isEmpty()) {
                text = DeviceFiles::defaultDescription();
                if (description)
                    description->setText(text);
            }
            device.RegisterDescriptions[reg] = text;
            QTableWidgetItem* value =
                reg < registerRows() ? stgDefinition->item(reg, ColValue) : nullptr;
            // A missing or empty value becomes "FF". Colour example: registers 0 to 15 give (0 +
            // 1) % 2 = 1 and moneyGreen, registers 16 to 31 give windowColour, and the colours
            // alternate per band of sixteen.
            device.setCellOf(reg, ValidHexCheck(value ? value->text() : QString()));
            // Grid rows count from 1: odd rows take the first band colour.
            device.setCellColour(reg, (reg / 16 + 1) % 2 == 1 ? TfrmLongI2C::moneyGreen()
                                                              : TfrmLongI2C::windowColour());
        } else {
            // Slots past MaxRegister get the default description, an empty cell and the grey
            // colour.
            device.RegisterDescriptions[reg] = DeviceFiles::defaultDescription();
            device.setCellOf(reg, QString());
            device.setCellColour(reg, TfrmLongI2C::greyCell());
        }
    }
    // After the slots are written, the device runs stgMemoryClick and is marked modified; closing
    // then deletes the dialog.
    device.stgMemoryClick();
    device.DeviceModified = true;
    close();
}

} // namespace kelmora
