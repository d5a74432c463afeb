/*
 * Edits the initial value and description of one register of a TfrmLongI2C in a dialog that stays
 * on top. open builds a dialog for a register, fills it from the device, and records it both as
 * the newest dialog and in a list of open dialogs. It then asks the device to update its menu
 * lock. Each dialog deletes itself when closed; its destructor removes it from the list and calls
 * updateMenuLock with itself.
 */
#include "tools/editcell.h"

#include "tools/Definition.h"
#include "tools/Longi2c.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/TypingLimit.h"
#include "ui/core/HexText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmora {

QPointer<TfrmEditCell> frmEditCell;

namespace {
QList<QPointer<TfrmEditCell>>& openDialogs() {
    // A QPointer clears itself when its dialog is deleted, so the list can hold nulls;
    // editCellDialogs skips them.
    static QList<QPointer<TfrmEditCell>> dialogs;
    return dialogs;
}
} // namespace

QList<TfrmEditCell*> editCellDialogs() {
    QList<TfrmEditCell*> open;
    for (const QPointer<TfrmEditCell>& dialog : openDialogs())
        if (dialog)
            open.append(dialog.data());
    return open;
}

TfrmEditCell::TfrmEditCell(TfrmLongI2C& device, int reg)
    : QDialog(device.frame()), device_(&device), reg_(reg) {
    setObjectName(QStringLiteral("frmEditCell"));
    // Closing by OK, Cancel or the title bar deletes the dialog, which runs the destructor's
    // cleanup.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Edit Register"));
    lblRegister = new QLabel(QStringLiteral("Register 0x") + hexByte(reg), this);
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    edtDefault = new HexByteEdit(this, 2, HexByteEdit::Completion::PadTwo);
    edtDefault->setObjectName(QStringLiteral("edtDefault"));
    edtDefault->setText(QStringLiteral("FF"));
    filterHexKeys(edtDefault);
    edtDescription = new QLineEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    // The description is limited to 40 characters as it is typed.
    limitTyping(edtDescription, {.characters = 40});
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditCell::btnOKClick);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);

    auto* form = new QFormLayout;
    form->addRow(lblRegister);
    form->addRow(QStringLiteral("Initial Value (hex):"), edtDefault);
    form->addRow(QStringLiteral("Description"), edtDescription);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

TfrmEditCell::~TfrmEditCell() {
    // While this destructor runs, the QPointer still points here, so removeAll(this) finds the
    // entry; nulls left by earlier dialogs are swept out as well.
    openDialogs().removeAll(this);
    openDialogs().removeAll(nullptr);
    // device_ is a QPointer, so the device is called only while it still exists.
    if (device_)
        device_->updateMenuLock(this);
}

TfrmEditCell& TfrmEditCell::open(TfrmLongI2C& device, int reg) {
    auto* dialog = new TfrmEditCell(device, reg);
    frmEditCell = dialog;
    openDialogs().append(dialog);
    // The constructor's "FF" is replaced here with the register's current cell text.
    dialog->edtDefault->setText(device.cellOf(reg));
    dialog->edtDescription->setText(device.RegisterDescriptions[reg]);
    device.updateMenuLock();
    dialog->show();
    return *dialog;
}

// The register this dialog was opened for gets the value and the description, whatever cell the
// grid shows now: the dialog first selects its register, as the tool windows do.
void TfrmEditCell::btnOKClick() {
    // If the device is gone, or its MaxRegister has been lowered below this register since the
    // dialog opened, nothing is written. The dialog closes either way.
    if (device_ && reg_ <= device_->MaxRegister) {
        edtDefault->complete();
        device_->selectRegister(reg_);
        device_->setCellOf(reg_, edtDefault->text());
        device_->RegisterDescriptions[reg_] = edtDescription->text();
        device_->stgMemoryClick();
        // The change marks the device definition as modified.
        device_->DeviceModified = true;
    }
    close();
}

} // namespace kelmora
