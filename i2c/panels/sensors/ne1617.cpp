/*
 * Builds and runs the NE1617 window: six read-outs of temperatures and limits, the status byte,
 * the configuration and the conversion rate as read, and controls that write the configuration,
 * the rate and four limits. Each transfer names a register of the chip's map, which gives its
 * command code (at() for reads, writeAt() for writes), and goes through a RegisterDevice addressed
 * by DeviceAddress; a read's byte is taken from ReplyBuffer[1]. Each handler leaves its result in
 * LastStatus, which Read All and Write All check after each step so they stop at the first
 * failure. Writes go out only while Auto Write is checked, and a failed write unchecks it.
 */
#include "panels/sensors/ne1617.h"

#include "panels/sensors/TemperatureMath.h"

#include "panels/sensors/AddressGroup.h"
#include "panels/sensors/CommandCodeIo.h"

#include "devices/RegisterIo.h"
#include "devices/maps/RemoteSensorMaps.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <tuple>

namespace kelmora {

// A QPointer becomes null by itself once the window is destroyed, so holders can test it before
// use.
QPointer<TfrmNE1617> frmNE1617;

namespace {
// The chip's map: every code the window sends and the values its write controls open at.
const RemoteSensorChip& chip = *findChipRow(remoteSensorChips, "NE1617");

// Item 0 is the address the constructor starts from; the constructor also sets DeviceAddress to
// 0x30 to match it.
constexpr const char* addressItems[] = {"0x30", "0x32", "0x34", "0x52", "0x54",
                                        "0x56", "0x98", "0x9A", "0x9C"};

// One bit of the status byte: the object name of its box, its mask, and the box's caption for the
// bit set and for the bit clear.
struct StatusBit {
    const char* name;
    std::uint8_t mask;
    const char* set;
    const char* clear;
};
// The order must match statusBoxes_, because btnReadStatusClick pairs box i with entry i. Bits
// 0x02 and 0x01 have no box and show only in the group's hex title.
constexpr StatusBit statusBits[] = {
    {"chbBUSY", 0x80, "ADC busy", "ADC not busy"},
    {"chbIHLF", 0x40, "Int high temp tripped", "Int high temp not tripped"},
    {"chbILLF", 0x20, "Int low temp tripped", "Int low temp not tripped"},
    {"chbEHLF", 0x10, "Ext high temp tripped", "Ext high temp not tripped"},
    {"chbELLF", 0x08, "Ext low temp tripped", "Ext low temp not tripped"},
    {"chbOPEN", 0x04, "<External diode open", "External diode not open"},
};

// An item's index is the rate code that is written, e.g. "1.0000 Hz" is item 4 and writes 0x04.
constexpr const char* rateItems[] = {"0.0625 Hz", "0.1250 Hz", "0.2500 Hz", "0.5000 Hz",
                                     "1.0000 Hz", "2.0000 Hz", "4.0000 Hz", "8.0000 Hz"};
// Indexed by the rate code as read, e.g. 3 gives "0.5 Hz"; the power-on code 2 gives the "0.25 Hz"
// of the initial caption.
constexpr const char* rateTexts[] = {"0.0625 Hz", "0.125 Hz", "0.25 Hz", "0.5 Hz",
                                     "1 Hz",      "2 Hz",     "4 Hz",    "8 Hz"};

// The fixed vertical size policy keeps the read-outs one line high when the grid stretches.
QLabel* whiteOnBlack(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setStyleSheet(QStringLiteral("color: white; background-color: black; padding: 2px;"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

// Formats whatever sa56004::byteDegrees makes of the raw register byte; the callers append the
// degree sign.
QString degrees(std::uint8_t value) {
    return QString::number(sa56004::byteDegrees(value));
}
} // namespace

TfrmNE1617::TfrmNE1617(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmNE1617"));
    setWindowTitle(QString::fromUtf8(Caption));
    // The lambda reads DeviceAddress at each transfer, so a new address takes effect on the next
    // transfer without rebuilding the device.
    device_ = std::make_unique<RegisterDevice>(
        frame->registerIo([this]() -> std::optional<std::uint8_t> { return DeviceAddress; }),
        RegisterMap{.registers = chip.registers});
    // Must run before the lines below, which use cmbAddress and cmbWCR created here.
    buildForm();
    // FormCreate: address item 0 (0x30), the power-on rate (item 2); nothing is sent.
    cmbAddress->select(0);
    DeviceAddress = 0x30;
    // setCurrentIndex does not emit activated, so cmbWCRChange does not run and nothing goes out.
    cmbWCR->setCurrentIndex(chip.reset("CR"));
}

TfrmNE1617::~TfrmNE1617() = default;

RegisterRows TfrmNE1617::registerMap() const {
    return chip.registers;
}

// Keeps the window maximized whenever it is activated; subWindow() may return null when the window
// sits in no MDI frame.
void TfrmNE1617::FormActivate() {
    if (QMdiSubWindow* frameOfWindow = subWindow(); frameOfWindow && !frameOfWindow->isMaximized())
        frameOfWindow->showMaximized();
}

void TfrmNE1617::buildForm() {
    auto* grid = new QGridLayout(this);

    const auto [grbAddress, addressList] = addressGroup(this, addressItems, DeviceAddress);
    cmbAddress = addressList;

    QGroupBox* grbAutoWrite = namedGroup("grbAutoWrite", "Automatic Write", this);
    grbAutoWrite->setToolTip(QStringLiteral(" Automatically send changes to NE1617, when enabled"));
    // Starts unchecked with the "Off" caption, so no write goes out until Auto Write is switched
    // on.
    chbAutoWrite = new QCheckBox(QStringLiteral("Auto Write Off"), grbAutoWrite);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    (new QVBoxLayout(grbAutoWrite))->addWidget(chbAutoWrite);
    // clicked fires only on user action, so setAutoWrite's own setChecked does not call this slot
    // again.
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TfrmNE1617::setAutoWrite);

    QWidget* pnlButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(pnlButtons);
    // Each slot is a pointer to a member function, so all three buttons are connected by one loop.
    for (const auto& [name, caption, slot] :
         {std::tuple{"btnOneShot", "One Shot", &TfrmNE1617::btnOneShotClick},
          std::tuple{"btnReadAll", "Read All", &TfrmNE1617::btnReadAllClick},
          std::tuple{"btnWriteAll", "Write All", &TfrmNE1617::btnWriteAllClick}}) {
        QPushButton* button = namedButton(name, caption, nullptr, pnlButtons);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    }

    // Read displays: temperatures and limits.
    displays_ = {
        {"LTHB", "RIT Register(0x00)=0x", "Internal Temp="},
        {"RTHB", "RET Register(0x01) = 0x", "External Tempe = "},
        {"LHS", "RIHL Register(0x05)=0x", "Int High Temp Limit="},
        {"LLS", "RILL Register(0x06)=0x", "Int Low Temp Limit="},
        {"RHSHB", "REHL Register(0x07)=0x", "Ext High Temp Limit="},
        {"RLSHB", "RELL Register(0x08)=0x", "Ext Low Temp Limit="},
    };
    // Must hold as many entries as displays_ and in the same order, since the loop below indexes
    // both by i; they give the initial captions.
    const struct {
        const char* group;
        const char* caption;
        const char* label;
        const char* text;
        const char* button;
    } displayForms[] = {
        {"grbRIT", "RIT Register (0x00)=0x00", "lblTempRIT", "Internal Temp = 127°C",
         "btnReadReg0"},
        {"grbRET", "RET Register (0x01)=0x00", "lblTempRET", "External Temp = 0°C", "btnRET"},
        {"grbRIHL", "RIHL Register (0x05)=0x7F", "lblRIHL", "Int High Temp Limit=127°C", "btnRIHL"},
        {"grbRILL", "RILL Register (0x06)=0xC9", "lblRILL", "Int Low Temp Limit=-55°C", "btnRILL"},
        {"grbREHL", "REHL Register (0x07)=0x7F", "lblREHL", "Ext High Temp Limit=127°C", "btnREHL"},
        {"grbRELL", "RELL Register (0x08)=0xC9", "lblRELL", "Ext Low Temp Limit = -55°C",
         "btnRELL"},
    };
    std::vector<QGroupBox*> displayGroups;
    for (std::size_t i = 0; i < displays_.size(); ++i) {
        const auto& form = displayForms[i];
        QGroupBox* group = namedGroup(form.group, form.caption, this);
        auto* layout = new QHBoxLayout(group);
        displays_[i].group = group;
        displays_[i].label = whiteOnBlack(form.label, form.text, group);
        QPushButton* read = namedButton(form.button, "Read", nullptr, group);
        layout->addWidget(displays_[i].label, 1);
        layout->addWidget(read);
        // i is captured by value, so each button reads its own display; displays_ is looked up at
        // click time.
        connect(read, &QPushButton::clicked, this, [this, i] { readDisplay(displays_[i]); });
        displayGroups.push_back(group);
    }

    // Status: display-only boxes in a disabled panel.
    grbStatus = namedGroup("grbStatus", "Status Byte (0x02) = 0x00", this);
    grbStatus->setToolTip(QStringLiteral("Status byte is read only. Checked=high. Unchecked=low."));
    auto* statusLayout = new QVBoxLayout(grbStatus);
    auto* statusPanel = new QWidget(grbStatus);
    auto* statusBoxes = new QVBoxLayout(statusPanel);
    makeDisplayOnly(statusPanel);
    // Each box starts unchecked with its clear caption and is appended to statusBoxes_ in
    // statusBits order.
    for (const StatusBit& bit : statusBits) {
        auto* box = new QCheckBox(QString::fromUtf8(bit.clear), statusPanel);
        box->setObjectName(QString::fromUtf8(bit.name));
        statusBoxes->addWidget(box);
        statusBoxes_.push_back(box);
    }
    QPushButton* btnReadStatus =
        namedButton("btnReadStatus", "Read", "Read Status Byte", grbStatus);
    statusLayout->addWidget(statusPanel);
    statusLayout->addWidget(btnReadStatus);
    connect(btnReadStatus, &QPushButton::clicked, this, &TfrmNE1617::btnReadStatusClick);

    // Configuration as read.
    grbRC = namedGroup("grbRC", "RC Register (0x03)=0x00", this);
    grbRC->setToolTip(
        QStringLiteral(" Config register is read only. Checked=high. Unchecked=low."));
    auto* rcLayout = new QVBoxLayout(grbRC);
    auto* rcPanel = new QWidget(grbRC);
    auto* rcBoxes = new QVBoxLayout(rcPanel);
    makeDisplayOnly(rcPanel);
    // The captions describe the bit clear; btnReadRCClick swaps them when a bit reads set.
    chbMask = new QCheckBox(QStringLiteral("Alert interrupt enabled"), rcPanel);
    chbMask->setObjectName(QStringLiteral("chbMask"));
    chbRunStop = new QCheckBox(QStringLiteral("Running mode"), rcPanel);
    chbRunStop->setObjectName(QStringLiteral("chbRunStop"));
    rcBoxes->addWidget(chbMask);
    rcBoxes->addWidget(chbRunStop);
    QPushButton* btnReadRC = namedButton("btnReadRC", "Read", "Read RC Register", grbRC);
    rcLayout->addWidget(rcPanel);
    rcLayout->addWidget(btnReadRC);
    connect(btnReadRC, &QPushButton::clicked, this, &TfrmNE1617::btnReadRCClick);

    // Conversion rate as read.
    grbRCR = namedGroup("grbRCR", "RCR Register (0x04)=0x02", this);
    auto* rcrLayout = new QHBoxLayout(grbRCR);
    lblRCR = whiteOnBlack("lblRCR", "Conversion rate = 0.25 Hz", grbRCR);
    QPushButton* btnRCR = namedButton("btnRCR", "Read", nullptr, grbRCR);
    rcrLayout->addWidget(lblRCR, 1);
    rcrLayout->addWidget(btnRCR);
    connect(btnRCR, &QPushButton::clicked, this, &TfrmNE1617::btnRCRClick);

    // Write controls.
    grbWC = namedGroup("grbWC", " WC Register (0x09)=0x00", this);
    auto* wcLayout = new QVBoxLayout(grbWC);
    chbWCM = new QCheckBox(QStringLiteral("Alert interrupt enabled"), grbWC);
    chbWCM->setObjectName(QStringLiteral("chbWCM"));
    chbWCRS = new QCheckBox(QStringLiteral("Running mode enabled"), grbWC);
    chbWCRS->setObjectName(QStringLiteral("chbWCRS"));
    wcLayout->addWidget(chbWCM);
    wcLayout->addWidget(chbWCRS);
    // Both boxes call the same slot, which rebuilds the whole byte from both boxes, so a click on
    // either writes both bits.
    connect(chbWCM, &QCheckBox::clicked, this, &TfrmNE1617::chbWCClick);
    connect(chbWCRS, &QCheckBox::clicked, this, &TfrmNE1617::chbWCClick);

    grbWCR = namedGroup("grbWCR", " WCR Register (0x0A)", this);
    // The items are added in rate-code order, so the current index is the code itself.
    cmbWCR = namedList("cmbWCR", {}, nullptr, grbWCR);
    for (const char* item : rateItems)
        cmbWCR->addItem(QString::fromUtf8(item));
    (new QVBoxLayout(grbWCR))->addWidget(cmbWCR);
    // activated fires only on a user's choice, not on setCurrentIndex.
    connect(cmbWCR, &QComboBox::activated, this, &TfrmNE1617::cmbWCRChange);

    const auto limitGroup = [this](const char* name, const char* caption, const char* hint) {
        QGroupBox* group = namedGroup(name, caption, this);
        group->setToolTip(QString::fromUtf8(hint));
        return group;
    };
    QGroupBox* grbIntLimits =
        limitGroup("grbIntLimits", "Set Int Temp Limits (°C)",
                   " Write internal temperature limits. Set Auto Write to 'On' to transmit.");
    QGroupBox* grbExtLimits =
        limitGroup("grbExtLimits", "Set Ext Temp Limits (°C)",
                   " Write external temperature limits.  Set Auto Write to 'On' to transmit.");
    auto* intLayout = new QGridLayout(grbIntLimits);
    auto* extLayout = new QGridLayout(grbExtLimits);
    // reg names a map register whose power-on value seeds the spin box and whose write code
    // (writeAt) is used when the limit is written.
    const struct {
        const char* name;
        const char* label;
        std::string_view reg;
        QGridLayout* layout;
        int row;
    } limitForms[] = {
        {"spnWIHL", " WIHL (0x0B)", "LHS", intLayout, 0},
        {"spnWILL", " WILL (0x0C)", "LLS", intLayout, 1},
        {"spnWEHL", " WEHL (0x0D)", "RHSHB", extLayout, 0},
        {"spnWELL", " WELL (0x0E)", "RLSHB", extLayout, 1},
    };
    for (const auto& form : limitForms) {
        auto* spin = new QSpinBox(form.layout->parentWidget());
        spin->setObjectName(QString::fromUtf8(form.name));
        // The signed-byte range; the value is sent as its low byte, so -55 goes out as 201 (0xC9).
        spin->setRange(-128, 127);
        // The limit's power-on value, in whole degrees.
        spin->setValue(static_cast<std::int8_t>(chip.reset(form.reg)));
        form.layout->addWidget(new QLabel(QString::fromUtf8(form.label)), form.row, 0);
        form.layout->addWidget(spin, form.row, 1);
        // Holds each spin box with its register name in form order, the order Write All sends the
        // limits in.
        limits_.emplace_back(spin, form.reg);
        // Connected after setValue, so seeding the value sends nothing. valueChanged fires on
        // every step, so each arrow click writes while Auto Write is on.
        connect(spin, &QSpinBox::valueChanged, this,
                [this, spin, reg = form.reg] { limitChange(spin, reg); });
    }

    grid->addWidget(grbAddress, 0, 0);
    grid->addWidget(grbAutoWrite, 0, 1);
    grid->addWidget(pnlButtons, 0, 2);
    for (std::size_t i = 0; i < displayGroups.size(); ++i)
        grid->addWidget(displayGroups[i], 1 + static_cast<int>(i), 0);
    // The status group spans rows 1 to 4 of column 1, beside the first four read-outs.
    grid->addWidget(grbStatus, 1, 1, 4, 1);
    grid->addWidget(grbRC, 5, 1, 2, 1);
    grid->addWidget(grbRCR, 7, 0);
    grid->addWidget(grbWC, 1, 2, 2, 1);
    grid->addWidget(grbWCR, 3, 2);
    grid->addWidget(grbIntLimits, 4, 2, 2, 1);
    grid->addWidget(grbExtLimits, 6, 2, 2, 1);
    // The empty row 8 and column 3 take the spare space, so the groups keep their natural size.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(3, 1);
}

// Transfers --------------------------------------------------------------------------------

TAdapterStatus TfrmNE1617::WriteByte(std::uint8_t subaddress, std::uint8_t DataByte) {
    // The reply lands in ReplyBuffer; the status is returned without being stored, and the callers
    // store it in LastStatus.
    return writeCodeByte(*device_, subaddress, DataByte, ReplyBuffer);
}

TAdapterStatus TfrmNE1617::ReadByte(std::uint8_t subaddress) {
    return readCodeByte(*device_, subaddress, ReplyBuffer);
}

// Maps the register name to its read command code; an unknown name is left to chip.at.
TAdapterStatus TfrmNE1617::readRegister(std::string_view name) {
    return ReadByte(chip.at(name));
}

// Writes use the map's separate write code, so one name serves both directions, e.g. "LHS" for the
// read-out and for the WIHL spin box.
TAdapterStatus TfrmNE1617::writeRegister(std::string_view name, std::uint8_t value) {
    return WriteByte(chip.writeAt(name), value);
}

// Reads ------------------------------------------------------------------------------------

void TfrmNE1617::readDisplay(const Display& display) {
    // On failure the title and label keep their previous texts.
    LastStatus = readRegister(display.name);
    if (LastStatus != Status::Success)
        return;
    // The same byte shows twice: as hex in the group title and as degrees in the label.
    const std::uint8_t value = ReplyBuffer[1];
    display.group->setTitle(QString::fromUtf8(display.captionPrefix) + hexByte(value));
    display.label->setText(QString::fromUtf8(display.labelPrefix) + degrees(value) +
                           QStringLiteral("°C"));
}

void TfrmNE1617::btnReadStatusClick() {
    LastStatus = readRegister("SR");
    if (LastStatus != Status::Success)
        return;
    const std::uint8_t value = ReplyBuffer[1];
    grbStatus->setTitle(QStringLiteral("Status Byte (0x02) = 0x") + hexByte(value));
    for (std::size_t i = 0; i < statusBoxes_.size(); ++i) {
        // E.g. a status of 0x84 checks the BUSY and OPEN boxes and clears the other four.
        const bool set = value & statusBits[i].mask;
        statusBoxes_[i]->setChecked(set);
        statusBoxes_[i]->setText(QString::fromUtf8(set ? statusBits[i].set : statusBits[i].clear));
    }
}

void TfrmNE1617::btnReadRCClick() {
    LastStatus = readRegister("CON");
    if (LastStatus != Status::Success)
        return;
    const std::uint8_t value = ReplyBuffer[1];
    grbRC->setTitle(QStringLiteral("RC Register (0x03)=0x") + hexByte(value));
    // A set bit means disabled or standby: 0xC0 checks both boxes with the captions "Alert
    // interrupt disabled" and "Standby mode".
    chbMask->setChecked(value & 0x80);
    chbMask->setText(value & 0x80 ? QStringLiteral("Alert interrupt disabled")
                                  : QStringLiteral("Alert interrupt enabled"));
    chbRunStop->setChecked(value & 0x40);
    chbRunStop->setText(value & 0x40 ? QStringLiteral("Standby mode")
                                     : QStringLiteral("Running mode"));
}

void TfrmNE1617::btnRCRClick() {
    LastStatus = readRegister("CR");
    if (LastStatus != Status::Success)
        return;
    const std::uint8_t value = ReplyBuffer[1];
    grbRCR->setTitle(QStringLiteral("RCR Register (0x04)=0x") + hexByte(value));
    // A rate beyond 7 changes the caption only.
    if (value < std::size(rateTexts))
        lblRCR->setText(QStringLiteral("Conversion rate=") + QString::fromUtf8(rateTexts[value]));
}

void TfrmNE1617::btnReadAllClick() {
    // Internal and external temperatures, status, configuration and rate first, then the four
    // limits; reads that succeeded before a failure keep their new displays.
    const std::function<void()> reads[] = {[this] { readDisplay(displays_[0]); },
                                           [this] { readDisplay(displays_[1]); },
                                           [this] { btnReadStatusClick(); },
                                           [this] { btnReadRCClick(); },
                                           [this] { btnRCRClick(); },
                                           [this] { readDisplay(displays_[2]); },
                                           [this] { readDisplay(displays_[3]); },
                                           [this] { readDisplay(displays_[4]); },
                                           [this] { readDisplay(displays_[5]); }};
    for (const auto& read : reads) {
        read();
        if (LastStatus != Status::Success)
            break;
    }
}

// Writes -----------------------------------------------------------------------------------

void TfrmNE1617::setAutoWrite(bool on) {
    chbAutoWrite->setChecked(on);
    chbAutoWrite->setText(on ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
}

// While Auto Write is off the box is already unchecked, so only a write's failure changes anything
// here.
void TfrmNE1617::afterWrite() {
    if (LastStatus != Status::Success)
        setAutoWrite(false);
}

void TfrmNE1617::chbWCClick() {
    // E.g. both boxes checked give 0x80 | 0x40 = 0xC0, shown in the title as "0xC0".
    const std::uint8_t value =
        (chbWCM->isChecked() ? 0x80 : 0x00) | (chbWCRS->isChecked() ? 0x40 : 0x00);
    chbWCM->setText(chbWCM->isChecked() ? QStringLiteral("Alert interrupt disabled")
                                        : QStringLiteral("Alert interrupt enabled"));
    chbWCRS->setText(chbWCRS->isChecked() ? QStringLiteral("Standby mode enabled")
                                          : QStringLiteral("Running mode enabled"));
    // The captions and the title follow the boxes even when Auto Write is off and nothing is sent.
    grbWC->setTitle(QStringLiteral(" WC Register (0x09)=0x") + hexByte(value));
    if (chbAutoWrite->isChecked())
        LastStatus = writeRegister("CON", value);
    afterWrite();
}

void TfrmNE1617::cmbWCRChange() {
    // max() turns the -1 of a list with no current item into code 0.
    const int index = std::max(cmbWCR->currentIndex(), 0);
    grbWCR->setTitle(QStringLiteral(" WCR Register (0x0A)=0x") +
                     hexByte(static_cast<std::uint32_t>(index)));
    if (chbAutoWrite->isChecked())
        LastStatus = writeRegister("CR", static_cast<std::uint8_t>(index));
    afterWrite();
}

void TfrmNE1617::limitChange(QSpinBox* spin, std::string_view name) {
    if (chbAutoWrite->isChecked())
        LastStatus = writeRegister(name, static_cast<std::uint8_t>(spin->value()));
    afterWrite();
}

void TfrmNE1617::btnWriteAllClick() {
    // Auto Write is on for the writes and given back on every path.
    const bool autoWrite = chbAutoWrite->isChecked();
    // Forced on so each handler below actually writes; the configuration byte and the rate go
    // first, then the limits in limits_ order.
    setAutoWrite(true);
    std::vector<std::function<void()>> writes{[this] { chbWCClick(); }, [this] { cmbWCRChange(); }};
    for (const auto& [spin, name] : limits_)
        writes.emplace_back([this, s = spin, n = name] { limitChange(s, n); });
    for (const auto& write : writes) {
        write();
        if (LastStatus != Status::Success)
            break;
    }
    // Restores the state from before, so Auto Write is left on after a failed write if it was on
    // before Write All.
    setAutoWrite(autoWrite);
}

void TfrmNE1617::btnOneShotClick() {
    // The command code alone; LastStatus stays as it is.
    const std::uint8_t code[] = {chip.writeAt("ONESHOT")};
    device_->io().writeRaw(code, Status::HardwareNotDetected);
}

} // namespace kelmora
