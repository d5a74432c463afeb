/*
 * Shows the three registers of a PCA9541 at one of sixteen addresses, each as a hex display and
 * one check box per bit. The values live in `device_`, and `showHeld` repaints a register's
 * display and boxes from it. A box the user switches changes that held value: it is sent at once
 * while Auto Write is on, otherwise it waits for the register's Write button. Read buttons fetch a
 * register and repaint it only when the read succeeds. Any failed write turns Auto Write off.
 */
#include "panels/sensors/PCA9541.h"

#include "devices/RegisterIo.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <span>

namespace kelmora {

// A guarded pointer to the open window; it becomes null when the window is destroyed.
QPointer<TfrmPCA9541> frmPCA9541;

namespace {
// The sixteen addresses the list offers, from 0xE0 to 0xFE in steps of 2.
constexpr const char* addressItems[] = {"0xE0", "0xE2", "0xE4", "0xE6", "0xE8", "0xEA",
                                        "0xEC", "0xEE", "0xF0", "0xF2", "0xF4", "0xF6",
                                        "0xF8", "0xFA", "0xFC", "0xFE"};

// One bit box: its object name, its caption and its bit position (0 is the least significant bit).
struct Indicator {
    const char* name;
    const char* caption;
    std::uint8_t bit;
};
// Register 0 has boxes for bits 3 to 0 only. A bit with no box keeps its held value, because a box
// change sets or clears its own bit alone.
constexpr Indicator reg0[] = {{"chbBusLostMsk", "BUSLOSTMSK", 3},
                              {"chbBusOKMsk", "BUSOKMSK", 2},
                              {"chbBusInitMsk", "BUSINITMSK", 1},
                              {"chbIntMsk", "INTINMSK", 0}};
// Bit 5 has no box here.
constexpr Indicator reg1[] = {{"chbNMyTestOn", "NTESTON", 7}, {"chbMyTestOn", "TESTON", 6},
                              {"chbBusInit", "BUSINIT", 4},   {"chbNMyOnOff", "NBUSON", 3},
                              {"chbMyOnOff", "BUSON", 2},     {"chbNMyGrab", "NMYBUS", 1},
                              {"chbMyGrab", "MYBUS", 0}};
constexpr Indicator reg2[] = {{"chbNMyTest", "NMYTEST", 7},     {"chbMyTest", "MYTEST", 6},
                              {"chbBusLost", "BUSLOST", 3},     {"chbBusOK", "BUSOK", 2},
                              {"chbBusInitReg2", "BUSINIT", 1}, {"chbIntIn", "INTIN", 0}};

// The widgets of one register's group. The form at index n belongs to register n of the PCA9541
// map.
struct RegisterForm {
    const char* group;
    const char* caption;
    const char* hint;
    std::span<const Indicator> indicators;
    const char* write; // nullptr: the map's register is read-only
    const char* writeHint;
    const char* read;
    const char* readHint;
};
const RegisterForm forms[] = {
    {"grbReg0", "Register 0: IE", nullptr, reg0, "btnWriteReg0", "Write register 0", "btnReadReg0",
     "Read Register 0"},
    {"grbReg1", "Register 1:  Control", nullptr, reg1, "btnWriteReg1", "Write register 1",
     "btnReadReg1", "Read Register 1"},
    {"grbReg2", "Register 2:  Interrupt Status", "Read-only register", reg2, nullptr, nullptr,
     "btnReadReg2", "Read Register 2"},
};
} // namespace

// Binding before `buildForm` works because the lambda only reaches `cmbAddress` when a transaction
// runs, after the form exists.
TfrmPCA9541::TfrmPCA9541(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmPCA9541"));
    setWindowTitle(QString::fromUtf8(Caption));
    // Every transaction takes the address the list shows at that moment.
    device_.bind(frame->registerIo(
        [this]() -> std::optional<std::uint8_t> { return cmbAddress->address(); }));
    buildForm();
}

TfrmPCA9541::~TfrmPCA9541() = default;

// Row 0 holds the device group, row 1 the three register groups and row 2 the reference table. The
// stretch on row 3 and column 3 keeps them packed at the top left.
void TfrmPCA9541::buildForm() {
    auto* grid = new QGridLayout(this);

    QGroupBox* grbDevice = namedGroup("grbDevice", "Device", this);
    auto* deviceLayout = new QGridLayout(grbDevice);
    cmbAddress = new AddressSelector(grbDevice, addressItems);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
    chbAutoWrite = new QCheckBox(QStringLiteral("Auto Write On"), grbDevice);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    // Starts on, which matches the caption just given.
    chbAutoWrite->setChecked(true);
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    // `clicked` passes the box's new state, so only the caption is brought into line.
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TfrmPCA9541::setAutoWrite);
    deviceLayout->addWidget(new QLabel(QStringLiteral("Address"), grbDevice), 0, 0);
    deviceLayout->addWidget(cmbAddress, 0, 1);
    deviceLayout->addWidget(chbAutoWrite, 1, 0, 1, 2);
    grid->addWidget(grbDevice, 0, 0);

    for (int reg = 0; reg < 3; ++reg) {
        const RegisterForm& form = forms[reg];
        // The map's writable flag, not the form, decides whether the panel is disabled, whether
        // the boxes are hooked and whether a Write button exists.
        const bool writable = selectormap::Pca9541[reg].writable();
        QGroupBox* group = namedGroup(form.group, form.caption, this);
        if (form.hint)
            group->setToolTip(QString::fromUtf8(form.hint));
        auto* layout = new QGridLayout(group);
        displays_[reg] =
            new MatrixDisplay(QStringLiteral("edtReg%1").arg(reg), group, QStringLiteral("00"));
        layout->addWidget(displays_[reg], 0, 0, 1, 2);
        // The status register's indicators sit in a disabled panel: the user cannot switch them.
        QWidget* panel = new QWidget(group);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        if (!writable) {
            makeDisplayOnly(panel);
            panel->setToolTip(QStringLiteral("Read only register"));
        }
        for (const Indicator& indicator : form.indicators) {
            auto* box = new QCheckBox(QString::fromUtf8(indicator.caption), panel);
            box->setObjectName(QString::fromUtf8(indicator.name));
            // The box's bit mask, read back by `indicatorChange`. For example, bit 3 gives 0x08.
            box->setProperty("Tag", 1 << indicator.bit);
            panelLayout->addWidget(box);
            indicators_[reg].emplace_back(box, indicator.bit);
            // Boxes of a read-only register get no handler, so they only ever show read values.
            if (writable)
                connect(box, &QCheckBox::clicked, this,
                        [this, reg, box] { indicatorChange(reg, box); });
        }
        layout->addWidget(panel, 1, 0, 1, 2);
        if (writable) {
            QPushButton* write = namedButton(form.write, "Write", form.writeHint, group);
            layout->addWidget(write, 2, 0);
            connect(write, &QPushButton::clicked, this, [this, reg] { writeRegister(reg); });
        }
        QPushButton* read = namedButton(form.read, "Read", form.readHint, group);
        layout->addWidget(read, 2, 1);
        connect(read, &QPushButton::clicked, this, [this, reg] { readRegister(reg); });
        grid->addWidget(group, 1, reg);
    }

    // The user's reference: who has the bus, whether the downstream channel is on.
    auto* reference = new QLabel(
        QStringLiteral("<table cellpadding=3><tr><th>NMYBUS</th><th>MYBUS</th><th></th></tr>"
                       "<tr><td>0</td><td>0</td><td>this master has control of the bus</td></tr>"
                       "<tr><td>0</td><td>1</td><td>this master has not</td></tr>"
                       "<tr><td>1</td><td>0</td><td>this master has not</td></tr>"
                       "<tr><td>1</td><td>1</td><td>this master has control of the bus</td></tr>"
                       "<tr><th>NBUSON</th><th>BUSON</th><th></th></tr>"
                       "<tr><td>0</td><td>0</td><td>downstream channel off</td></tr>"
                       "<tr><td>0</td><td>1</td><td>downstream channel on</td></tr>"
                       "<tr><td>1</td><td>0</td><td>downstream channel on</td></tr>"
                       "<tr><td>1</td><td>1</td><td>downstream channel off</td></tr></table>"),
        this);
    reference->setObjectName(QStringLiteral("imgReference"));
    grid->addWidget(reference, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);
}

// Setting the state from code does not emit `clicked`, so this does not call itself again.
void TfrmPCA9541::setAutoWrite(bool on) {
    chbAutoWrite->setChecked(on);
    chbAutoWrite->setText(on ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
}

// Repaints every register whose map address equals `subaddress`, using the held value, not the
// bus.
void TfrmPCA9541::showHeld(std::uint8_t subaddress) {
    for (int reg = 0; reg < 3; ++reg) {
        if (selectormap::Pca9541[reg].address != subaddress)
            continue;
        const std::uint32_t value = device_.value(subaddress);
        displays_[reg]->setText(hexByte(value));
        // Set from code: no change handling runs, so showing never writes.
        for (const auto& [box, bit] : indicators_[reg])
            box->setChecked(value & (1u << bit));
    }
}

// The value is held and shown before the write, so the window keeps what was sent whatever the
// status. The status is not shown by `write` itself; it is shown below, after Auto Write has been
// switched off on failure.
TAdapterStatus TfrmPCA9541::WriteByte(std::uint8_t subaddress, std::uint8_t databyte) {
    device_.setValue(subaddress, databyte);
    showHeld(subaddress);
    const std::uint8_t bytes[] = {databyte};
    RegisterIo& io = device_.io();
    const TAdapterStatus status =
        io.write(subaddress, bytes, Status::NoHardwareConnected, RegisterIo::Show::No);
    // A failed write switches Auto Write off before the status is shown.
    if (status != Status::Success)
        setAutoWrite(false);
    io.show(status);
    return status;
}

// On failure the display is left as it was.
TAdapterStatus TfrmPCA9541::ReadByte(std::uint8_t subaddress) {
    const TAdapterStatus status = device_.read(subaddress, Status::NoHardwareConnected);
    if (status == Status::Success)
        showHeld(subaddress);
    return status;
}

// Builds the new value from the held value and the box's mask. For example, held 0x05 with the
// bit-3 box checked gives 0x0D, and with the bit-0 box cleared gives 0x04. `WriteByte` stores and
// shows the value itself. Without Auto Write the change is only held, for a later Write.
void TfrmPCA9541::indicatorChange(int reg, QCheckBox* indicator) {
    const std::uint8_t address = selectormap::Pca9541[reg].address;
    const auto tag = static_cast<std::uint8_t>(indicator->property("Tag").toUInt());
    const auto held = static_cast<std::uint8_t>(device_.value(address));
    const auto value = static_cast<std::uint8_t>(indicator->isChecked() ? held | tag : held & ~tag);
    if (chbAutoWrite->isChecked()) {
        WriteByte(address, value);
        return;
    }
    device_.setValue(address, value);
    showHeld(address);
}

// Sends the held value, including any changes made while Auto Write was off.
void TfrmPCA9541::writeRegister(int reg) {
    const std::uint8_t address = selectormap::Pca9541[reg].address;
    WriteByte(address, static_cast<std::uint8_t>(device_.value(address)));
}

// The returned status is dropped here.
void TfrmPCA9541::readRegister(int reg) {
    ReadByte(selectormap::Pca9541[reg].address);
}

} // namespace kelmora
