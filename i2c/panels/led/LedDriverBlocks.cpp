/*
 * Builds the widgets the LED driver windows share: the top row's address edit and Auto Write box,
 * the OUTNE list, and the group of four sub-address edits. Every widget is created with a parent
 * from the caller, and the new pointers go back through reference parameters. Nothing is stored or
 * sent here. A change reaches the window only through the callback it passes (`exit` or
 * `changed`), so the window decides what goes into its register copy and onto the bus.
 */
#include "panels/led/LedDriverBlocks.h"

#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/FieldExit.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/core/HexText.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace kelmora {

// `edtAddress` and `chbAutoWrite` are out-parameters: the caller's members point at the new
// widgets once this returns.
void addAddressAndAutoWrite(QWidget* panel, QBoxLayout* row, HexByteEdit*& edtAddress,
                            AutoWriteBox*& chbAutoWrite, std::function<void()> exit) {
    row->addWidget(new QLabel(QStringLiteral("Device Address"), panel));
    edtAddress = new HexByteEdit(panel, 2, HexByteEdit::Completion::None);
    edtAddress->setObjectName(QStringLiteral("edtAddress"));
    edtAddress->setText(QStringLiteral("C0"));
    edtAddress->setAlignment(Qt::AlignCenter);
    edtAddress->setFixedWidth(40);
    // The watcher is not kept here. It runs `exit` when the user leaves the edit, which is where
    // the window takes the typed address.
    new FieldExitWatcher(edtAddress, std::move(exit));
    row->addWidget(edtAddress);
    chbAutoWrite = new AutoWriteBox(panel, true);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    row->addWidget(chbAutoWrite);
}

QComboBox* outneList(QWidget* parent, std::span<const char* const> items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("cmbOUTNE"));
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    return list;
}

QGroupBox* subAddressGroup(QWidget* parent, int first, const std::array<std::uint8_t, 4>& values,
                           std::array<HexByteEdit*, 4>& edits,
                           std::function<void(int reg, std::uint32_t value)> changed) {
    auto* group = new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"), parent);
    group->setObjectName(QStringLiteral("GroupBox4"));
    auto* grid = new QGridLayout(group);
    // Both tables follow register order, so index n names the edit and the caption of register
    // first + n.
    const char* names[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
    const char* captions[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};
    for (int n = 0; n < 4; ++n) {
        const int reg = first + n;
        auto* edit = new HexByteEdit(group, 2, HexByteEdit::Completion::None);
        edit->setObjectName(QString::fromLatin1(names[n]));
        // The Tag carries the register address on the widget itself, beside the one the lambda
        // below captures.
        edit->setProperty("Tag", reg);
        edit->setTextDetached(hexByte(values[std::size_t(n)]));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(40);
        // Each lambda captures its own `reg` and a copy of `changed`. For n = 2 the edit reports
        // changed(first + 2, value). The group is the context object, so the connections end with
        // the group.
        QObject::connect(edit, &HexByteEdit::valueChanged, group,
                         [changed, reg](std::uint32_t value) { changed(reg, value); });
        edits[std::size_t(n)] = edit;
        grid->addWidget(new QLabel(QString::fromLatin1(captions[n]), group), n, 0);
        grid->addWidget(edit, n, 1);
    }
    // The stretch goes in the row below the four edits, which keeps them packed at the top of the
    // group.
    grid->setRowStretch(4, 1);
    return group;
}

} // namespace kelmora
