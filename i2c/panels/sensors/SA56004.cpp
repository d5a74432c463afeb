/*
 * Drives the SA56004 temperature sensor window, sending register bytes by name through the chip's
 * register map to a RegisterDevice whose address is taken from DeviceAddress. Read buttons fill
 * labels, bit boxes and hex spin edits from ReplyBuffer[1]. Write buttons send the shown values.
 * With Auto Write on, edits to configuration, rate and settings are written at once. LastError is
 * shared state: reads and writes set it, change handlers turn Auto Write off while it is nonzero,
 * and cyclicTick stops the cyclic read on it. Values set from code are shielded from the change
 * handlers, so a read never triggers a write.
 */
#include "panels/sensors/SA56004.h"

#include "panels/sensors/TemperatureMath.h"

#include "panels/sensors/AddressGroup.h"
#include "panels/sensors/CommandCodeIo.h"

#include "devices/RegisterIo.h"
#include "devices/TransferChain.h"
#include "devices/maps/RemoteSensorMaps.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/NamedControls.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>
#include <span>

namespace kelmora {

QPointer<TfrmSA56004> frmSA56004;

namespace {
// The chip's map: every code the window sends and the values its controls open at.
const RemoteSensorChip& chip = *findChipRow(remoteSensorChips, "SA56004");

// Item 4 of this list is the one the constructor selects, matching the DeviceAddress of 0x98 it
// sets.
constexpr const char* addressItems[] = {"0x90", "0x92", "0x94", "0x96",
                                        "0x98", "0x9A", "0x9C", "0x9E"};

// One bit box: its object name, its mask in the register, its captions when set and when clear,
// and the caption it shows until the first read.
struct Bit {
    const char* name;
    std::uint8_t mask;
    const char* set;
    const char* clear;
    const char* start;
};

// Index i here matches statusBoxes_[i], because bitGroup pushes the boxes in table order;
// btnReadStatusClick walks both lists in step.
constexpr Bit statusBits[] = {
    {"chbBUSY", 0x80, "ADC busy", "ADC not busy", "ADC not busy"},
    {"chbIHLF", 0x40, "Int high temp tripped", "Int high temp not tripped",
     "Int high temp not tripped"},
    {"chbILLF", 0x20, "Int low temp tripped", "Int low temp not tripped",
     "Int low temp not tripped"},
    {"chbEHLF", 0x10, "Ext high temp tripped", "Ext high temp not tripped",
     "Ext high temp not tripped"},
    {"chbELLF", 0x08, "Ext low temp tripped", "Ext low temp not tripped",
     "Ext low temp not tripped"},
    {"chbOPEN", 0x04, "External diode open", "External diode not open", "External diode not open"},
    {"chbRCRIT", 0x02, "Remote Critical Temp", "Remote Not Critical Temp",
     "Remote Not Critical Temp"},
    {"chbLCRIT", 0x01, "Local Critical Temp", "Local Not Critical Temp", "Local Not Critical Temp"},
};

// Parallel to configBoxes_ in the same way. Bits with no row here have no box, but they stay in
// ConfigRegister as read and are written back with it.
constexpr Bit configBits[] = {
    {"chbWCM", 0x80, "Alert interrupt disabled", "Alert interrupt enabled",
     "Alert interrupt enabled"},
    {"chbWCRS", 0x40, "Standby mode", "Running mode", "Running mode"},
    {"chbRTCRIT", 0x10, "Remote T(crit) Disabled", "Remote T(crit) Enabled",
     "Remote T(crit) Enabled"},
    {"chbLTCRIT", 0x04, "Local T(crit) Disabled", "Local T(crit) Enabled", "Local T(crit) Enabled"},
    {"chbFault", 0x01, "Fault Queue: three", "Fault Queue: one", "Fault Queue: single"},
};

// The item index is the rate value itself. There are ten items, so only values 0 to 9 can be shown
// or written.
constexpr const char* rateItems[] = {"0.06 Hz", "0.12 Hz", "0.25 Hz", "0.50 Hz", "1.0 Hz",
                                     "2 Hz",    "4 Hz",    "8 Hz",    "16 Hz",   "32 Hz"};

// Red marks a set flag, Auto Write switched off, or a running cyclic read; Green marks a clear
// flag.
constexpr const char* Red = "color: #FF0000;";
constexpr const char* Green = "color: #008000;";
constexpr const char* Navy = "color: #000080;";

// A hex spin edit: "0x" and upper-case digits without leading zeros; the arrows change it, the
// keyboard does not type into it.
class HexSpin : public QSpinBox {
public:
    // The line edit is read-only, so the value changes only through the arrows or from code.
    explicit HexSpin(QWidget* parent) : QSpinBox(parent) {
        setDisplayIntegerBase(16);
        setPrefix(QStringLiteral("0x"));
        lineEdit()->setReadOnly(true);
    }

protected:
    // QSpinBox adds the "0x" prefix around this text, so 90 shows as 0x5A and 10 as 0xA.
    QString textFromValue(int value) const override { return QString::number(value, 16).toUpper(); }
};

// setChecked runs no clicked handler, so redrawing a configuration box never writes it.
void showBit(QCheckBox* box, const Bit& bit, bool set) {
    box->setChecked(set);
    box->setText(QString::fromUtf8(set ? bit.set : bit.clear));
    box->setStyleSheet(QString::fromUtf8(set ? Red : Green));
}

QLabel* whiteOnNavy(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setStyleSheet(QStringLiteral("color: white; background-color: navy; padding: 2px;"));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}
} // namespace

// The address callback returns DeviceAddress at call time, so later changes to DeviceAddress apply
// to later transfers without rebuilding device_.
TfrmSA56004::TfrmSA56004(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmSA56004"));
    setWindowTitle(QString::fromUtf8(Caption));
    device_ = std::make_unique<RegisterDevice>(
        frame->registerIo([this]() -> std::optional<std::uint8_t> { return DeviceAddress; }),
        RegisterMap{.registers = chip.registers});
    cyclic_ = new CyclicRead(
        frame, QStringLiteral("Timer"), CyclicIntervalMs, [this] { return cyclicTick(); }, this);
    connect(cyclic_, &CyclicRead::stopped, this, [this] { showCyclicState(true); });
    // buildForm must run before cmbAddress and cmbCR are used just below.
    buildForm();
    // FormCreate: address item 4 (0x98), the power-on rate (item 8, 16 Hz); nothing is sent.
    cmbAddress->select(4);
    DeviceAddress = 0x98;
    // The chip map's reset value for CR is used directly as the combo index.
    cmbCR->setCurrentIndex(chip.reset("CR"));
    // Another device window becoming active deactivates this one.
    connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // sub is null when no window is active. The window's own sub-window becoming active does
        // not count, so only another window stops the cyclic read.
        if (sub && sub != subWindow())
            FormDeactivate();
    });
}

TfrmSA56004::~TfrmSA56004() = default;

RegisterRows TfrmSA56004::registerMap() const {
    return chip.registers;
}

// Builds a HexSpin of range 0 to max with the given step, opening at start. Its change signal is
// connected later in add, so this first value triggers nothing.
QSpinBox* TfrmSA56004::spin(const char* name, int max, int step, int start, QWidget* parent) {
    auto* box = new HexSpin(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(0, max);
    box->setSingleStep(step);
    box->setValue(start);
    return box;
}

void TfrmSA56004::buildForm() {
    auto* grid = new QGridLayout(this);

    const auto [grbAddress, addressList] = addressGroup(this, addressItems, DeviceAddress);
    cmbAddress = addressList;

    QGroupBox* grbAutoWrite = namedGroup("grbAutoWrite", "Automatic Write", this);
    chbAutoWrite = new QCheckBox(QStringLiteral("On"), grbAutoWrite);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    // Auto Write starts on, with caption "On" and no colour; only ResetAutoWrite turns it red.
    chbAutoWrite->setChecked(true);
    (new QVBoxLayout(grbAutoWrite))->addWidget(chbAutoWrite);
    // clicked fires only for the user's clicks, not for setChecked, so ResetAutoWrite does not
    // come back here.
    connect(chbAutoWrite, &QCheckBox::clicked, this, &TfrmSA56004::showAutoWrite);

    QGroupBox* grbActions = namedGroup("grbActions", "", this);
    auto* actions = new QHBoxLayout(grbActions);
    chbAlertMode = new QCheckBox(QStringLiteral("Interrupt Mode"), grbActions);
    chbAlertMode->setObjectName(QStringLiteral("chbAlertMode"));
    QPushButton* btnOneShot = namedButton("btnOneShot", "One Shot", nullptr, grbActions);
    QPushButton* btnWriteAll = namedButton("btnWriteAll", "Write All", nullptr, grbActions);
    actions->addWidget(chbAlertMode);
    actions->addWidget(btnOneShot);
    actions->addWidget(btnWriteAll);
    connect(chbAlertMode, &QCheckBox::clicked, this, &TfrmSA56004::chbAlertModeClick);
    connect(btnOneShot, &QPushButton::clicked, this, &TfrmSA56004::btnOneShotClick);
    connect(btnWriteAll, &QPushButton::clicked, this, &TfrmSA56004::btnWriteAllClick);

    // Temperatures.
    QGroupBox* grbTemp = namedGroup("grbTemperature", "Temperature", this);
    auto* tempLayout = new QGridLayout(grbTemp);
    lblTempLocal = whiteOnNavy("lblTempLocal", "Local Temperature=70°C", grbTemp);
    lblTempRET = whiteOnNavy("lblTempRET", "Remote Temperature=0°C", grbTemp);
    lblLTHB = new QLabel(QStringLiteral("LTHB=0x00"), grbTemp);
    lblLTHB->setObjectName(QStringLiteral("lblLTHB"));
    lblLTLB = new QLabel(QStringLiteral("LTLB=0x00"), grbTemp);
    lblLTLB->setObjectName(QStringLiteral("lblLTLB"));
    lblRTHB = new QLabel(QStringLiteral("RTHB=0x00"), grbTemp);
    lblRTHB->setObjectName(QStringLiteral("lblRTHB"));
    lblRTLB = new QLabel(QStringLiteral("RTLB=0x00"), grbTemp);
    lblRTLB->setObjectName(QStringLiteral("lblRTLB"));
    QPushButton* btnLocalTemp = namedButton("btnLocalTemp", "Read", nullptr, grbTemp);
    QPushButton* btnReadRemoteTemp = namedButton("btnReadRemoteTemp", "Read", nullptr, grbTemp);
    btnCyclicRead = namedButton("btnCyclicRead", "Cyclic Read", nullptr, grbTemp);
    btnCyclicRead->setStyleSheet(QString::fromUtf8(Navy));
    tempLayout->addWidget(lblTempLocal, 0, 0, 1, 2);
    tempLayout->addWidget(btnLocalTemp, 0, 2);
    tempLayout->addWidget(lblLTHB, 1, 0);
    tempLayout->addWidget(lblLTLB, 1, 1);
    tempLayout->addWidget(lblTempRET, 2, 0, 1, 2);
    tempLayout->addWidget(btnReadRemoteTemp, 2, 2);
    tempLayout->addWidget(lblRTHB, 3, 0);
    tempLayout->addWidget(lblRTLB, 3, 1);
    tempLayout->addWidget(btnCyclicRead, 4, 0, 1, 3);
    connect(btnLocalTemp, &QPushButton::clicked, this, &TfrmSA56004::btnReadLocalTempClick);
    connect(btnReadRemoteTemp, &QPushButton::clicked, this, &TfrmSA56004::btnRemoteTempClick);
    connect(btnCyclicRead, &QPushButton::clicked, this, &TfrmSA56004::btnCyclicReadClick);
    // The button is handed to the cyclic reader together with its own timer.
    cyclic_->setControl(btnCyclicRead);

    // Status and configuration: display boxes of their bits.
    const auto bitGroup = [this](const char* name, const char* caption, std::span<const Bit> bits,
                                 std::vector<QCheckBox*>& boxes) {
        QGroupBox* group = namedGroup(name, caption, this);
        auto* layout = new QVBoxLayout(group);
        for (const Bit& bit : bits) {
            auto* box = new QCheckBox(QString::fromUtf8(bit.start), group);
            box->setObjectName(QString::fromUtf8(bit.name));
            // The mask is kept as the box's Tag property.
            box->setProperty("Tag", bit.mask);
            layout->addWidget(box);
            boxes.push_back(box);
        }
        return std::pair{group, layout};
    };
    auto [status, statusLayout] =
        bitGroup("grbStatus", "Status Register=0x00", statusBits, statusBoxes_);
    grbStatus = status;
    // Status flags are only read from the chip; these boxes cannot be toggled by the user.
    for (QCheckBox* box : statusBoxes_)
        makeDisplayOnly(box);
    QPushButton* btnReadStatus = namedButton("btnReadStatus", "Read", nullptr, grbStatus);
    statusLayout->addWidget(btnReadStatus);
    connect(btnReadStatus, &QPushButton::clicked, this, &TfrmSA56004::btnReadStatusClick);

    auto [config, configLayout] =
        bitGroup("grbConfiguration", "Configuration = 0x00", configBits, configBoxes_);
    grbConfiguration = config;
    for (std::size_t i = 0; i < configBoxes_.size(); ++i) {
        QCheckBox* box = configBoxes_[i];
        const std::uint8_t mask = configBits[i].mask;
        // Sets or clears just this box's bit in ConfigRegister and redraws every box from the
        // whole byte. For example, ConfigRegister 0x00 and a checked chbWCRS give 0x40, which Auto
        // Write then sends as CON.
        connect(box, &QCheckBox::clicked, this, [this, box, mask] {
            ConfigRegister = box->isChecked() ? ConfigRegister | mask
                                              : ConfigRegister & static_cast<std::uint8_t>(~mask);
            UpdateCON(ConfigRegister);
            if (chbAutoWrite->isChecked())
                writeRegister("CON", ConfigRegister); // shown, not kept
        });
    }
    auto* conButtons = new QHBoxLayout;
    QPushButton* btnReadCON = namedButton("btnReadCON", "Read", nullptr, grbConfiguration);
    QPushButton* btnWriteCON = namedButton("btnWriteCON", "Write", nullptr, grbConfiguration);
    conButtons->addWidget(btnReadCON);
    conButtons->addWidget(btnWriteCON);
    configLayout->addLayout(conButtons);
    connect(btnReadCON, &QPushButton::clicked, this, &TfrmSA56004::btnReadCONClick);
    connect(btnWriteCON, &QPushButton::clicked, this, &TfrmSA56004::btnWriteCONClick);

    // Conversion rate.
    QGroupBox* grbCR = namedGroup("grbCR", "Conversion Rate (CR)", this);
    auto* crLayout = new QHBoxLayout(grbCR);
    cmbCR = namedList("cmbCR", {}, nullptr, grbCR);
    for (const char* item : rateItems)
        cmbCR->addItem(QString::fromUtf8(item));
    QPushButton* btnReadCR = namedButton("btnReadCR", "Read", nullptr, grbCR);
    QPushButton* btnWriteCR = namedButton("btnWriteCR", "Write", nullptr, grbCR);
    crLayout->addWidget(cmbCR);
    crLayout->addWidget(btnReadCR);
    crLayout->addWidget(btnWriteCR);
    // activated fires only for the user's choice, so the setCurrentIndex calls in the constructor
    // and in btnReadCRClick send nothing.
    connect(cmbCR, &QComboBox::activated, this, &TfrmSA56004::cmbCRChange);
    connect(btnReadCR, &QPushButton::clicked, this, &TfrmSA56004::btnReadCRClick);
    connect(btnWriteCR, &QPushButton::clicked, this, &TfrmSA56004::btnWriteCRClick);

    // Settings: spin edits with their labels, and their Read and Write buttons.
    settings_.reserve(8);
    const auto group = [this](const char* name, const char* caption, const char* read,
                              const char* write, void (TfrmSA56004::*onRead)(),
                              void (TfrmSA56004::*onWrite)()) {
        QGroupBox* box = namedGroup(name, caption, this);
        auto* layout = new QGridLayout(box);
        QPushButton* r = namedButton(read, "Read", nullptr, box);
        QPushButton* w = namedButton(write, "Write", nullptr, box);
        connect(r, &QPushButton::clicked, this, onRead);
        connect(w, &QPushButton::clicked, this, onWrite);
        // Row 10 keeps Read and Write below the setting rows 0 to 3, whatever number of settings a
        // group gets.
        layout->addWidget(r, 10, 0);
        layout->addWidget(w, 10, 1);
        return std::pair{box, layout};
    };
    // Each spin edit opens at its register's power-on value.
    const auto add = [this](QGridLayout* layout, int row, Setting setting, const char* high,
                            const char* low, const char* label, const char* text) {
        QWidget* parent = layout->parentWidget();
        setting.high = spin(high, 255, 1, chip.reset(setting.highRegister), parent);
        if (low)
            setting.low = spin(low, 224, 32, chip.reset(setting.lowRegister), parent);
        setting.label = whiteOnNavy(label, text, parent);
        layout->addWidget(setting.high, row, 0);
        if (setting.low)
            layout->addWidget(setting.low, row, 1);
        layout->addWidget(setting.label, row + 1, 0, 1, 2);
        settings_.push_back(setting);
        const std::size_t index = settings_.size() - 1;
        // Both spins of a setting call settingChange. The lambda captures the index, not the
        // Setting, so it reads the copy stored in settings_, which holds the spin and label
        // pointers set here.
        for (QSpinBox* box : {setting.high, setting.low})
            if (box)
                connect(box, &QSpinBox::valueChanged, this,
                        [this, index] { settingChange(settings_[index]); });
    };
    auto [grbLocal, local] =
        group("grbLocalLimits", "Local Limits", "btnReadLocalLimits", "btnWriteLocalLimits",
              &TfrmSA56004::btnReadLocalLimitsClick, &TfrmSA56004::btnWriteLocalLimitsClick);
    add(local, 0, {"Local HIGH Setpoint=", Kind::ByteDegrees, "LHS"}, "spnLHS", nullptr, "lblLHS",
        "Local HIGH Setpoint = 70°C");
    add(local, 2, {"Local LOW Setpoint=", Kind::ByteDegrees, "LLS"}, "spnLLS", nullptr, "lblLLS",
        "Local LOW Setpoint = 0°C");
    auto [grbRemote, remote] = group(
        "grbRemoteLimits", "Remote Limits", "btnReadRemoteTempLimits", "btnWriteRemoteTempLimits",
        &TfrmSA56004::btnReadRemoteTempLimitsClick, &TfrmSA56004::btnWriteRemoteTempLimitsClick);
    add(remote, 0, {"Remote HIGH Setpoint=", Kind::ElevenBit, "RHSHB", "RHSLB"}, "spnRHSHB",
        "spnRHSLB", "lblRHS", "Remote HIGH Setpoint = 70°C");
    add(remote, 2, {"Remote LOW Setpoint=", Kind::ElevenBit, "RLSHB", "RLSLB"}, "spnRLSHB",
        "spnRLSLB", "lblRLS", "Remote LOW Setpoint = 0°C");
    auto [grbOffset, offset] =
        group("grbOffset", "Remote Temperature Offset", "btnReadRTO", "btnWriteRTO",
              &TfrmSA56004::btnReadRTOClick, &TfrmSA56004::btnWriteRTOClick);
    Setting rto{"Remote Temp Offset=", Kind::ElevenBit, "RTOHB", "RTOLB"};
    // For the offset, settingChange clears any earlier error first, so a stale LastError does not
    // switch Auto Write off on an offset edit.
    rto.clearsError = true;
    add(offset, 0, rto, "spnRTOHB", "spnRTOLB", "lblRTO", "Remote Temp Offset=0°C");
    auto [grbRCS, rcs] =
        group("grbRemoteTCRIT", "Remote T_CRIT", "btnReadRemoteT_CRIT", "btnWriteRemoteTCRIT",
              &TfrmSA56004::btnReadRemoteT_CRITClick, &TfrmSA56004::btnWriteRemoteTCRITClick);
    add(rcs, 0, {"T_CRIT=", Kind::ByteDegrees, "RCS"}, "spnRCS", nullptr, "lblRCS", "T_CRIT=85°C");
    auto [grbLCS, lcs] =
        group("grbLocalTCRIT", "Local T_CRIT", "btnReadT_CRIT", "btnWriteLocalTCRIT",
              &TfrmSA56004::btnReadT_CRITClick, &TfrmSA56004::btnWriteLocalTCRITClick);
    add(lcs, 0, {"T_CRIT=", Kind::ByteDegrees, "LCS"}, "spnLCS", nullptr, "lblLCS", "T_CRIT=85°C");
    auto [grbTH, th] = group("grbTH", "T_CRIT Hysteresis", "btnReadTH", "btnWriteTH",
                             &TfrmSA56004::btnReadTHClick, &TfrmSA56004::btnWriteTHClick);
    add(th, 0, {"Hysteresis=", Kind::Hysteresis, "TH"}, "spnTH", nullptr, "lblTH",
        "Hysteresis=10°C");

    // Identification.
    QGroupBox* grbID = namedGroup("grbID", "Identification", this);
    auto* idLayout = new QHBoxLayout(grbID);
    lblID = new QLabel(QStringLiteral("RMID = 0xXX"), grbID);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblRDR = new QLabel(QStringLiteral("RDR = 0xXX"), grbID);
    lblRDR->setObjectName(QStringLiteral("lblRDR"));
    QPushButton* btnReadID = namedButton("btnReadID", "Read ID", nullptr, grbID);
    idLayout->addWidget(lblID);
    idLayout->addWidget(lblRDR);
    idLayout->addWidget(btnReadID);
    connect(btnReadID, &QPushButton::clicked, this, &TfrmSA56004::btnReadIDClick);

    grid->addWidget(grbAddress, 0, 0);
    grid->addWidget(grbAutoWrite, 0, 1);
    grid->addWidget(grbActions, 0, 2, 1, 2);
    grid->addWidget(grbTemp, 1, 0);
    grid->addWidget(grbStatus, 1, 1, 2, 1);
    grid->addWidget(grbConfiguration, 1, 2);
    grid->addWidget(grbCR, 2, 2);
    grid->addWidget(grbID, 2, 0);
    grid->addWidget(grbLocal, 3, 0);
    grid->addWidget(grbRemote, 3, 1);
    grid->addWidget(grbOffset, 3, 2);
    grid->addWidget(grbRCS, 4, 0);
    grid->addWidget(grbLCS, 4, 1);
    grid->addWidget(grbTH, 4, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(4, 1);
}

// Transfers --------------------------------------------------------------------------------

TAdapterStatus TfrmSA56004::WriteByte(std::uint8_t code, std::uint8_t value) {
    // writeCodeByte and readCodeByte work through ReplyBuffer; after a read, callers take the byte
    // from ReplyBuffer[1].
    return writeCodeByte(*device_, code, value, ReplyBuffer);
}

TAdapterStatus TfrmSA56004::ReadByte(std::uint8_t code) {
    return readCodeByte(*device_, code, ReplyBuffer);
}

TAdapterStatus TfrmSA56004::writeRegister(std::string_view name, std::uint8_t value) {
    // Writes look up the register through writeAt and reads through at, so a register's write code
    // and read code come from separate map lookups.
    return WriteByte(chip.writeAt(name), value);
}

TAdapterStatus TfrmSA56004::readRegister(std::string_view name) {
    return ReadByte(chip.at(name));
}

// Auto Write -------------------------------------------------------------------------------

void TfrmSA56004::showAutoWrite() {
    // The caption follows the box; the colour stays as ResetAutoWrite left it.
    chbAutoWrite->setText(chbAutoWrite->isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
}

// Turns Auto Write off from code. showAutoWrite later restores the caption on a click but keeps
// this red.
void TfrmSA56004::ResetAutoWrite() {
    chbAutoWrite->setChecked(false);
    chbAutoWrite->setText(QStringLiteral("Off"));
    chbAutoWrite->setStyleSheet(QString::fromUtf8(Red));
}

// Temperatures -----------------------------------------------------------------------------

void TfrmSA56004::btnReadLocalTempClick() {
    // LastError is cleared on entry. A failure of either byte sets it to 1 and leaves every label
    // unchanged; the labels change only when both bytes arrive.
    LastError = 0;
    if (readRegister("LTHB") != Status::Success) {
        LastError = 1;
        return;
    }
    const std::uint8_t high = ReplyBuffer[1];
    if (readRegister("LTLB") != Status::Success) {
        LastError = 1;
        return;
    }
    const std::uint8_t low = ReplyBuffer[1];
    lblLTHB->setText(QStringLiteral("LTHB=0x") + hexByte(high));
    lblLTLB->setText(QStringLiteral("LTLB=0x") + hexByte(low));
    lblTempLocal->setText(QStringLiteral("Local Temperature =") +
                          sa56004::degreesText(sa56004::eighths(high, low)) + QStringLiteral("°C"));
    LastError = 0;
}

void TfrmSA56004::btnRemoteTempClick() {
    // Unlike the local read, this does not clear LastError first. A failure sets it to 1, which
    // cyclicTick checks at its next tick.
    if (readRegister("RTHB") != Status::Success) {
        LastError = 1;
        return;
    }
    const std::uint8_t high = ReplyBuffer[1];
    if (readRegister("RTLB") != Status::Success) {
        LastError = 1;
        return;
    }
    const std::uint8_t low = ReplyBuffer[1];
    lblRTHB->setText(QStringLiteral("RTHB=0x") + hexByte(high));
    lblRTLB->setText(QStringLiteral("RTLB=0x") + hexByte(low));
    lblTempRET->setText(QStringLiteral("Remote Temperature=") +
                        sa56004::degreesText(sa56004::eighths(high, low)) + QStringLiteral("°C"));
}

// Status, configuration, rate, identification, one-shot ------------------------------------

void TfrmSA56004::btnReadStatusClick() {
    if (readRegister("SR") != Status::Success)
        return;
    const std::uint8_t value = ReplyBuffer[1];
    // The status bits are shown from the byte as read; a failed read leaves the title and boxes as
    // they were.
    grbStatus->setTitle(QStringLiteral("Status Byte (0x02) = 0x") + hexByte(value));
    for (std::size_t i = 0; i < statusBoxes_.size(); ++i)
        showBit(statusBoxes_[i], statusBits[i], value & statusBits[i].mask);
}

void TfrmSA56004::UpdateCON(std::uint8_t Register03) {
    grbConfiguration->setTitle(QStringLiteral("Configuration = 0x") + hexByte(Register03));
    // Stores the whole byte, including bits that have no box, so the next CON write sends them
    // back unchanged.
    ConfigRegister = Register03;
    // Set from code: no click handling runs.
    for (std::size_t i = 0; i < configBoxes_.size(); ++i)
        showBit(configBoxes_[i], configBits[i], Register03 & configBits[i].mask);
}

void TfrmSA56004::btnReadCONClick() {
    if (readRegister("CON") == Status::Success)
        UpdateCON(ReplyBuffer[1]);
}

void TfrmSA56004::btnWriteCONClick() {
    writeRegister("CON", ConfigRegister);
}

void TfrmSA56004::btnReadCRClick() {
    if (readRegister("CR") != Status::Success)
        return;
    // A rate of 10 to 15 names no item: none is selected.
    const int index = ReplyBuffer[1] & 0x0F;
    cmbCR->setCurrentIndex(index < cmbCR->count() ? index : -1);
}

void TfrmSA56004::btnWriteCRClick() {
    // With no rate selected there is nothing to write.
    if (cmbCR->currentIndex() >= 0)
        writeRegister("CR", static_cast<std::uint8_t>(cmbCR->currentIndex()));
}

void TfrmSA56004::cmbCRChange() {
    if (chbAutoWrite->isChecked())
        LastError =
            writeRegister("CR", static_cast<std::uint8_t>(std::max(cmbCR->currentIndex(), 0)));
    if (LastError != 0)
        ResetAutoWrite();
}

void TfrmSA56004::btnReadIDClick() {
    // A failed read ends here, so that the status bar shows the failure.
    if (readRegister("RMID") != Status::Success)
        return;
    lblID->setText(QStringLiteral("RMID=0x") + hexByte(ReplyBuffer[1]));
    // RMID shows even if the RDR read then fails; RDR then keeps its old text.
    if (readRegister("RDR") == Status::Success)
        lblRDR->setText(QStringLiteral("RDR=0x") + hexByte(ReplyBuffer[1]));
}

void TfrmSA56004::btnOneShotClick() {
    // Only the write matters here; the byte 0x00 is sent to the ONESHOT register.
    writeRegister("ONESHOT", 0x00);
}

void TfrmSA56004::showAlertMode() {
    // The caption names the mode the box selects: checked means "Comparator Mode", which is
    // written as 1.
    chbAlertMode->setText(chbAlertMode->isChecked() ? QStringLiteral("Comparator Mode")
                                                    : QStringLiteral("Interrupt Mode"));
}

void TfrmSA56004::chbAlertModeClick() {
    showAlertMode();
    if (chbAutoWrite->isChecked())
        writeRegister("AM", chbAlertMode->isChecked() ? 1 : 0); // shown, not kept
}

// Settings ---------------------------------------------------------------------------------

TfrmSA56004::Setting& TfrmSA56004::setting(const char* spinName) {
    // Settings are found by the object name of their high spin. A name that matches nothing
    // returns the first setting (LHS), so a misspelled name would act on the local high setpoint.
    for (Setting& s : settings_)
        if (s.high->objectName() == QLatin1String(spinName))
            return s;
    return settings_.front();
}

void TfrmSA56004::showSetting(const Setting& s) {
    QString value;
    // ByteDegrees and ElevenBit go through the sa56004 helpers; Hysteresis shows the low five bits
    // directly, so 0x2A shows as 10°C.
    switch (s.kind) {
    case Kind::ByteDegrees:
        value = QString::number(sa56004::byteDegrees(static_cast<std::uint8_t>(s.high->value())));
        break;
    case Kind::ElevenBit:
        value = sa56004::degreesText(sa56004::eighths(static_cast<std::uint8_t>(s.high->value()),
                                                      static_cast<std::uint8_t>(s.low->value())));
        break;
    case Kind::Hysteresis:
        value = QString::number(s.high->value() & 0x1F);
        break;
    }
    s.label->setText(QString::fromUtf8(s.prefix) + value + QStringLiteral("°C"));
}

TAdapterStatus TfrmSA56004::writeSetting(const Setting& s) {
    const TAdapterStatus status =
        writeRegister(s.highRegister, static_cast<std::uint8_t>(s.high->value()));
    // The low byte is sent only when the high byte succeeded and the setting has a low spin, so
    // one-byte settings send a single write.
    if (status != Status::Success || !s.low)
        return status;
    return writeRegister(s.lowRegister, static_cast<std::uint8_t>(s.low->value()));
}

void TfrmSA56004::settingChange(const Setting& s) {
    if (s.clearsError)
        LastError = 0;
    showSetting(s);
    if (chbAutoWrite->isChecked())
        LastError = writeSetting(s);
    // A failed write, or an error an earlier read or write left, switches Auto Write off.
    if (LastError != 0)
        ResetAutoWrite();
}

// Reads the high byte into a local first, so a failed low-byte read leaves the high spin of a
// two-byte setting unchanged, except for the offset, which is filled early. Returns false on any
// failed read so callers can skip the next read.
bool TfrmSA56004::readSetting(const Setting& s) {
    // Values set from code run no change handling: a read never writes.
    if (readRegister(s.highRegister) != Status::Success)
        return false;
    const int high = ReplyBuffer[1];
    if (s.low && s.clearsError) {
        // The offset's high byte is filled at once.
        const QSignalBlocker blocked(s.high);
        s.high->setValue(high);
    }
    if (s.low) {
        if (readRegister(s.lowRegister) != Status::Success)
            return false;
        const QSignalBlocker blockedLow(s.low);
        s.low->setValue(ReplyBuffer[1]);
    }
    const QSignalBlocker blocked(s.high);
    s.high->setValue(high);
    showSetting(s);
    return true;
}

void TfrmSA56004::btnReadLocalLimitsClick() {
    // The low setpoint is read only if the high one succeeded; the same order holds for the remote
    // limits below.
    if (readSetting(setting("spnLHS")))
        readSetting(setting("spnLLS"));
}

void TfrmSA56004::btnReadRemoteTempLimitsClick() {
    if (readSetting(setting("spnRHSHB")))
        readSetting(setting("spnRLSHB"));
}

void TfrmSA56004::btnReadRTOClick() {
    readSetting(setting("spnRTOHB"));
}

void TfrmSA56004::btnReadRemoteT_CRITClick() {
    readSetting(setting("spnRCS"));
}

void TfrmSA56004::btnReadT_CRITClick() {
    readSetting(setting("spnLCS"));
}

void TfrmSA56004::btnReadTHClick() {
    readSetting(setting("spnTH"));
}

void TfrmSA56004::btnWriteLocalLimitsClick() {
    if (writeSetting(setting("spnLHS")) == Status::Success)
        writeSetting(setting("spnLLS"));
}

void TfrmSA56004::btnWriteRemoteTempLimitsClick() {
    const Setting& high = setting("spnRHSHB");
    const Setting& low = setting("spnRLSHB");
    const auto write = [this](std::string_view name, const QSpinBox* box) {
        return [this, name, box] {
            return writeRegister(name, static_cast<std::uint8_t>(box->value()));
        };
    };
    // Sends both high bytes first and then both low bytes, using the values in the spins at the
    // time each step runs.
    runChain({}, {write(high.highRegister, high.high), write(low.highRegister, low.high),
                  write(high.lowRegister, high.low), write(low.lowRegister, low.low)});
}

void TfrmSA56004::btnWriteRTOClick() {
    // Only the offset write records its status in LastError; the other single writes ignore
    // theirs.
    LastError = writeSetting(setting("spnRTOHB"));
}

void TfrmSA56004::btnWriteRemoteTCRITClick() {
    writeSetting(setting("spnRCS"));
}

void TfrmSA56004::btnWriteLocalTCRITClick() {
    writeSetting(setting("spnLCS"));
}

void TfrmSA56004::btnWriteTHClick() {
    writeSetting(setting("spnTH"));
}

void TfrmSA56004::btnWriteAllClick() {
    const auto value = [this](const char* name, bool low = false) {
        const Setting& s = setting(name);
        return static_cast<std::uint8_t>((low ? s.low : s.high)->value());
    };
    struct Step {
        std::string_view name;                             // the register in the chip's map
        std::function<std::optional<std::uint8_t>()> data; // nullopt: nothing to write
    };
    // The order here is the order on the bus. The remote low bytes follow the offset's, after all
    // the high bytes.
    const Step steps[] = {
        {"CON", [this] { return std::optional<std::uint8_t>(ConfigRegister); }},
        {"CR",
         [this]() -> std::optional<std::uint8_t> {
             if (cmbCR->currentIndex() < 0)
                 return std::nullopt; // no rate selected: the rate is left out
             return static_cast<std::uint8_t>(cmbCR->currentIndex());
         }},
        {"LHS", [&] { return std::optional(value("spnLHS")); }},
        {"LLS", [&] { return std::optional(value("spnLLS")); }},
        {"RHSHB", [&] { return std::optional(value("spnRHSHB")); }},
        {"RLSHB", [&] { return std::optional(value("spnRLSHB")); }},
        {"RTOHB", [&] { return std::optional(value("spnRTOHB")); }},
        {"RTOLB", [&] { return std::optional(value("spnRTOHB", true)); }},
        {"RHSLB", [&] { return std::optional(value("spnRHSHB", true)); }},
        {"RLSLB", [&] { return std::optional(value("spnRLSHB", true)); }},
        {"RCS", [&] { return std::optional(value("spnRCS")); }},
        {"LCS", [&] { return std::optional(value("spnLCS")); }},
    };
    for (const Step& step : steps) {
        const std::optional<std::uint8_t> byte = step.data();
        if (!byte)
            continue;
        LastError = writeRegister(step.name, *byte);
        // The first failed write ends the sequence, so TH and AM below are not sent.
        if (LastError != 0)
            return; // Auto Write stays as it is
    }
    // TH and AM are sent after all the earlier steps succeed. LastError keeps TH's status, and the
    // AM write runs even if TH failed, with its result ignored.
    LastError = writeRegister("TH", value("spnTH"));
    showAlertMode();
    writeRegister("AM", chbAlertMode->isChecked() ? 1 : 0);
}

// Cyclic read ------------------------------------------------------------------------------

void TfrmSA56004::showCyclicState(bool used) {
    // With used true the idle caption is "Cyclic Read Start". Every caller in this window passes
    // true, so the plain "Cyclic Read" caption appears only until the first use.
    const bool running = cyclic_->running();
    btnCyclicRead->setText(running ? QStringLiteral("Cyclic Read Stop")
                           : used  ? QStringLiteral("Cyclic Read Start")
                                   : QStringLiteral("Cyclic Read"));
    btnCyclicRead->setStyleSheet(QString::fromUtf8(running ? Red : Navy));
}

void TfrmSA56004::btnCyclicReadClick() {
    // The same button toggles the cyclic read: one click starts it, the next stops it.
    if (cyclic_->running())
        cyclic_->stop();
    else
        cyclic_->start();
    showCyclicState(true);
}

void TfrmSA56004::stopCyclicRead() {
    cyclic_->stop();
    showCyclicState(true);
}

bool TfrmSA56004::cyclicTick() {
    // An error left by an earlier read or write stops it before anything is read; a failed
    // local read at once, a failed remote read at the next tick.
    if (LastError != 0)
        return false;
    btnReadLocalTempClick();
    if (LastError != 0)
        return false;
    // The remote read's result is not checked here; an error it leaves stops the read at the next
    // tick.
    btnRemoteTempClick();
    return true;
}

// Called when another device window becomes active; it stops a running cyclic read so that the
// timer does not keep reading while this window is in the background.
void TfrmSA56004::FormDeactivate() {
    if (cyclic_->running())
        stopCyclicRead();
}

} // namespace kelmora
