/*
 * Builds and runs the module temperature sensor window from a ModuleSensorDesign: address,
 * configuration, temperature, three alarm trips, capability, two IDs and the SMBus register. Each
 * group's Read and Write buttons call ReadWord and WriteWord on a pointer-addressed
 * RegisterDevice, and readRegister hands the value read to that group's display code. Check boxes
 * and trip steppers change the window's own copies (ConfigRegister, the trip values, the SMBus
 * boxes), which are written at once only while Auto Write is checked. Read All and Write All run
 * the single-group handlers in a fixed order and stop at the first that leaves LastError nonzero,
 * and a CyclicRead repeats the temperature read.
 */
#include "panels/sensors/ModuleSensor.h"

#include "panels/sensors/TemperatureMath.h"

#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/blocks/NamedControls.h"
#include "ui/blocks/UpDownButtons.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kelmora {

namespace modulesensor {
// These entries give no box for bit 0x08. Each entry's checked and unchecked captions are equal,
// and btnCapabilityClick sets only the check state.
const BitBox CapabilityBits[7] = {
    {"chbBCAP", 0x01, "Basic capability", "Basic capability"},
    {"chbHACC", 0x02, "High accuracy", "High accuracy"},
    {"chbWRNG", 0x04, "Wider range", "Wider range"},
    {"chbTRES", 0x10, "Temperature resolution", "Temperature resolution"},
    {"chbVHV", 0x20, "High voltage support", "High voltage support"},
    {"chbTMOUT", 0x40, "SMBus time-out", "SMBus time-out"},
    {"chbEVSD", 0x80, "EVENT in shut-down", "EVENT in shut-down"},
};
} // namespace modulesensor

namespace {
using modulesensor::BitBox;

constexpr const char* addressItems[] = {"0x30", "0x32", "0x34", "0x36",
                                        "0x38", "0x3A", "0x3C", "0x3E"};

// Listed from bit 8 down to bit 0. Bits 9 and 10, the hysteresis, are kept by cmbHEN instead of a
// box, and each box's Tag holds its entry's mask.
constexpr BitBox configBits[] = {
    {"chbSHMD", 0x100, "Temp sensor off", "Temp sensor on"},
    {"chbCTLB", 0x080, "Crit. trip register locked", "Crit. trip register not locked"},
    {"chbAWLB", 0x040, "Alarm Window locked", "Alarm Window not locked"},
    {"chbCEVNT", 0x020, "Event cleared", "Event not cleared"},
    {"chbESTAT", 0x010, "EVENT asserted", "EVENT not asserted"},
    {"chbEOCTL", 0x008, "EVENT output enabled", "EVENT output disabled"},
    {"chbCVO", 0x004, "Critical Event Only", "Alarm or Critical Event"},
    {"chEP", 0x002, "EVENT output active high", "EVENT output active low"},
    {"chbEMD", 0x001, "Interrupt Mode", "Comparator Mode"},
};
// The ESTAT box is made read-only in buildForm, so it only shows what UpdateCON draws and never
// changes ConfigRegister itself.
constexpr std::uint16_t ReadOnlyConfigBit = 0x010; // ESTAT

// Bits drawn by showBit are red when set and green when clear; the Auto Write caption uses the
// colours the other way round, green for on.
constexpr const char* Red = "color: #FF0000;";
constexpr const char* Green = "color: #008000;";

// A check box that starts grayed and leaves that state for checked at the user's first click.
class GrayableBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this only on a user click. A grayed box is not Checked, so it turns Checked, and
    // dropping tristate first keeps the gray state from coming back.
    void nextCheckState() override {
        const bool wasChecked = checkState() == Qt::Checked;
        setTristate(false);
        setCheckState(wasChecked ? Qt::Unchecked : Qt::Checked);
    }
};

// A grayed (partially checked) box counts as off, which smbusValue relies on for SMBus boxes that
// have not been clicked or read yet.
bool isOn(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

// Sets a box from code: state, caption and (when `coloured`) red for set, green for clear.
void showBit(QCheckBox* box, const BitBox& bit, bool set, bool coloured) {
    // Dropping tristate ends the grayed look for good once code has set the box.
    box->setTristate(false);
    box->setChecked(set);
    box->setText(QString::fromUtf8(set ? bit.checked : bit.unchecked));
    if (coloured)
        box->setStyleSheet(QString::fromUtf8(set ? Red : Green));
}

// A box the user cannot change: a click puts it back.
void makeReadOnly(QCheckBox* box) {
    // clicked comes after the toggle, so inverting it restores the old state; setChecked from code
    // emits no clicked, so this cannot loop.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [box](bool checked) { box->setChecked(!checked); });
}

QString hex4(std::uint16_t value) {
    return hexByte(value, 4);
}
} // namespace

ModuleSensorPanel::ModuleSensorPanel(MainFrame* frame,
                                     const modulesensor::ModuleSensorDesign& design)
    : DeviceWindow(frame, Options{.openMaximized = true}),
      device_(RegisterMap{.registers = design.chip->registers,
                          .addressing = RegisterMap::Addressing::Pointer}),
      ConfigRegister(device_, design.chip->at("CONFIG")), design_(design) {
    setObjectName(QString::fromUtf8(design.formName));
    setWindowTitle(QString::fromUtf8(design.caption));
    // cmbAddress is created only in buildForm below. The lambda reads it only when a transfer
    // runs, so each frame goes to the list's current address.
    device_.bind(frame->registerIo(
        [this]() -> std::optional<std::uint8_t> { return cmbAddress->address(); }));
    // Each timer tick runs cyclicTick, whose result is the read's success. The stopped signal
    // redraws the button and LED whenever CyclicRead reports that it stopped.
    cyclic_ = new CyclicRead(
        frame, QStringLiteral("Timer"), CyclicIntervalMs, [this] { return cyclicTick(); }, this);
    connect(cyclic_, &CyclicRead::stopped, this, &ModuleSensorPanel::showCyclicState);
    buildForm();
    // FormCreate: address 0x30, no hysteresis shown; the configuration and the trips start at 0.
    cmbAddress->select(0);
    cmbHEN->setCurrentIndex(0);
}

ModuleSensorPanel::~ModuleSensorPanel() = default;

std::uint8_t ModuleSensorPanel::deviceAddress() const {
    // Text that addressFromText cannot parse gives 0, not the last good address.
    return addressFromText(cmbAddress->currentText()).value_or(0);
}

void ModuleSensorPanel::buildForm() {
    auto* grid = new QGridLayout(this);

    QGroupBox* grbAddress = namedGroup("grbAddress", "Device Address", this);
    grbAddress->setToolTip(QStringLiteral("  I²C Address"));
    cmbAddress = new AddressSelector(grbAddress, addressItems);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    (new QVBoxLayout(grbAddress))->addWidget(cmbAddress);

    // Auto Write starts checked. Its caption and colour come from the design and are redrawn only
    // on user clicks, through showAutoWriteCaption.
    chbAutoWrite = new QCheckBox(this);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setChecked(true);
    showAutoWriteCaption();
    connect(chbAutoWrite, &QCheckBox::clicked, this, &ModuleSensorPanel::showAutoWriteCaption);

    QGroupBox* grbRWAll = namedGroup("grbRWAll", "", this);
    auto* rwLayout = new QHBoxLayout(grbRWAll);
    QPushButton* btnReadAll = namedButton("btnReadAll", "Read All", nullptr, grbRWAll);
    QPushButton* btnWriteAll = namedButton("btnWriteAll", "Write All", nullptr, grbRWAll);
    rwLayout->addWidget(btnReadAll);
    rwLayout->addWidget(btnWriteAll);
    connect(btnReadAll, &QPushButton::clicked, this, &ModuleSensorPanel::btnReadAllClick);
    connect(btnWriteAll, &QPushButton::clicked, this, &ModuleSensorPanel::btnWriteAllClick);
    QWidget* autoWritePlace = nullptr;
    // With autoWriteBesideAll the box sits in the Read All/Write All group and autoWritePlace
    // stays null, leaving grid cell (0, 1) empty.
    if (design_.autoWriteBesideAll) {
        rwLayout->addWidget(chbAutoWrite);
    } else {
        QGroupBox* grbAutoWrite = namedGroup("grbAutoWrite", "Automatic Write", this);
        grbAutoWrite->setToolTip(
            QStringLiteral(" Automatically send changes to SE98, when enabled"));
        chbAutoWrite->setParent(grbAutoWrite);
        (new QVBoxLayout(grbAutoWrite))->addWidget(chbAutoWrite);
        autoWritePlace = grbAutoWrite;
    }

    // Configuration.
    grbConfiguration = namedGroup("grbConfiguration", "", this);
    grbConfiguration->setToolTip(QStringLiteral(" Checked=high. Unchecked=low."));
    auto* confLayout = new QVBoxLayout(grbConfiguration);
    // Every configuration box starts grayed until UpdateCON first draws it. configBoxes_ keeps
    // pointers into the static configBits array, so they stay valid.
    for (const BitBox& bit : configBits) {
        auto* box = new GrayableBox(QString::fromUtf8(bit.unchecked), grbConfiguration);
        box->setObjectName(QString::fromUtf8(bit.name));
        box->setProperty("Tag", bit.mask);
        box->setCheckState(Qt::PartiallyChecked);
        if (design_.configGreenAtStart)
            box->setStyleSheet(QString::fromUtf8(Green));
        confLayout->addWidget(box);
        configBoxes_.emplace_back(box, &bit);
        if (bit.mask == ReadOnlyConfigBit)
            makeReadOnly(box);
        else
            connect(box, &QCheckBox::clicked, this,
                    [this, box, mask = bit.mask] { chbConClick(box, mask); });
    }
    // The list index is the value of bits 9 and 10. activated fires only on a user choice, so
    // UpdateCON setting the index does not call cmbHENChange.
    cmbHEN = namedList("cmbHEN",
                       {"Disable hysteresis", "Enable hysteresis at 1.5°C",
                        "Enable hysteresis at 3°C", "Enable hysteresis at 6°C"},
                       nullptr, grbConfiguration);
    confLayout->addWidget(cmbHEN);
    connect(cmbHEN, &QComboBox::activated, this, &ModuleSensorPanel::cmbHENChange);
    QPushButton* btnReadCON = namedButton("btnReadCON", "Read", nullptr, grbConfiguration);
    QPushButton* btnWriteCON = namedButton("btnWriteCON", "Write", nullptr, grbConfiguration);
    auto* conButtons = new QHBoxLayout;
    conButtons->addWidget(btnReadCON);
    conButtons->addWidget(btnWriteCON);
    confLayout->addLayout(conButtons);
    connect(btnReadCON, &QPushButton::clicked, this, &ModuleSensorPanel::btnReadCONClick);
    connect(btnWriteCON, &QPushButton::clicked, this, &ModuleSensorPanel::btnWriteCONClick);
    showConfigCaption();

    // Temperature.
    QGroupBox* grbTemp = namedGroup("grbTemperature", "Temperature Register", this);
    auto* tempLayout = new QGridLayout(grbTemp);
    tempLayout->setVerticalSpacing(2);
    lblTemp = new QLabel(QStringLiteral("Temperature Register=0x0000"), grbTemp);
    lblTemp->setObjectName(QStringLiteral("lblTemp"));
    lblTempLocal = new QLabel(QStringLiteral("Temperature=20.00°C"), grbTemp);
    lblTempLocal->setObjectName(QStringLiteral("lblTempLocal"));
    const auto flagBox = [grbTemp](const char* name, const QString& hint) {
        // `name + 3` skips the "chb" prefix, so "chbACT" gets the caption "ACT"; these flags are
        // read-only and only temperature reads set them.
        auto* box = new QCheckBox(QString::fromUtf8(name + 3), grbTemp);
        box->setObjectName(QString::fromUtf8(name));
        box->setToolTip(hint);
        makeReadOnly(box);
        return box;
    };
    chbACT = flagBox("chbACT",
                     QStringLiteral("Above Critical Temp\r\n0 - temperature is below the Critical "
                                    "Alarm Trip Register setting\r\n1 - temperature is equal to or "
                                    "above the Critical Alarm Trip Register setting"));
    chbAAW = flagBox("chbAAW", QStringLiteral("Above Alarm Window"));
    chbBAW = flagBox("chbBAW", QStringLiteral("Below Alarm Window"));
    LED = new QLabel(grbTemp);
    LED->setObjectName(QStringLiteral("LED"));
    LED->setFixedSize(16, 16);
    QPushButton* btnLocalTemp = namedButton("btnLocalTemp", "Read", nullptr, grbTemp);
    btnCyclicRead = namedButton("btnCyclicRead", design_.cyclicIdle,
                                "Read SE98 temperature continuously", grbTemp);
    tempLayout->addWidget(lblTemp, 0, 0, 1, 3);
    tempLayout->addWidget(lblTempLocal, 1, 0, 1, 3);
    tempLayout->addWidget(chbACT, 2, 0);
    tempLayout->addWidget(chbAAW, 2, 1);
    tempLayout->addWidget(chbBAW, 2, 2);
    tempLayout->addWidget(btnLocalTemp, 3, 0);
    tempLayout->addWidget(btnCyclicRead, 3, 1);
    tempLayout->addWidget(LED, 3, 2);
    connect(btnLocalTemp, &QPushButton::clicked, this, &ModuleSensorPanel::btnReadLocalTempClick);
    connect(btnCyclicRead, &QPushButton::clicked, this, &ModuleSensorPanel::btnCyclicReadClick);
    cyclic_->setControl(btnCyclicRead);
    showCyclicState();

    // Alarm trips.
    upper_ = {"UBAT", reg("UBAT"), &UpperAlarmTrip};
    lower_ = {"LBAT", reg("LBAT"), &LowerAlarmTrip};
    critical_ = {"CAT", reg("CAT"), &CriticalAlarmTrip};
    QGroupBox* grbUpper = buildTrip(upper_, "Upper Boundary Alarm Trip (°C)", "UBT", "UBT");
    QGroupBox* grbLower = buildTrip(lower_, "Lower Boundary Alarm Trip (°C)", "LBT", "LBT");
    QGroupBox* grbCritical = buildTrip(critical_, "Critical Alarm Trip (°C)", "CAT", "CT");

    // Capability and IDs.
    grbCapability = namedGroup("grbCapability", "Capability", this);
    auto* capLayout = new QVBoxLayout(grbCapability);
    for (const BitBox& bit : design_.capability) {
        // The capability boxes are read-only, and reads give them only a check state: no captions
        // and no colours.
        auto* box = new QCheckBox(QString::fromUtf8(bit.checked), grbCapability);
        box->setObjectName(QString::fromUtf8(bit.name));
        makeReadOnly(box);
        capLayout->addWidget(box);
        capabilityBoxes_.emplace_back(box, &bit);
    }
    QPushButton* btnCapability = namedButton("btnCapability", "Read", nullptr, grbCapability);
    capLayout->addWidget(btnCapability);
    connect(btnCapability, &QPushButton::clicked, this, &ModuleSensorPanel::btnCapabilityClick);

    QGroupBox* grbID = namedGroup("grbID", "Identification", this);
    auto* idLayout = new QGridLayout(grbID);
    lblID = new QLabel(QStringLiteral("Manufacturer ID=0x0000"), grbID);
    lblID->setObjectName(QStringLiteral("lblID"));
    lblDeviceID = new QLabel(QStringLiteral("Device ID=0x0000"), grbID);
    lblDeviceID->setObjectName(QStringLiteral("lblDeviceID"));
    QPushButton* btnReadID = namedButton("btnReadID", "Read", nullptr, grbID);
    QPushButton* btnDeviceID = namedButton("btnDeviceID", "Read", nullptr, grbID);
    idLayout->addWidget(lblID, 0, 0);
    idLayout->addWidget(btnReadID, 0, 1);
    idLayout->addWidget(lblDeviceID, 1, 0);
    idLayout->addWidget(btnDeviceID, 1, 1);
    connect(btnReadID, &QPushButton::clicked, this, &ModuleSensorPanel::btnReadIDClick);
    connect(btnDeviceID, &QPushButton::clicked, this, &ModuleSensorPanel::btnDeviceIDClick);

    // SMBus register.
    grbSMBUS = namedGroup("grbSMBUS", design_.smbusStartCaption, this);
    auto* smbusLayout = new QVBoxLayout(grbSMBUS);
    for (const modulesensor::SmbusBox& start : design_.smbus) {
        // With smbusStartGrayed every box starts grayed and so counts as 0 in smbusValue until it
        // is clicked or read; otherwise each box starts at its design state.
        auto* box = new GrayableBox(QString::fromUtf8(start.startCaption), grbSMBUS);
        box->setObjectName(QString::fromUtf8(start.box.name));
        if (design_.smbusStartGrayed)
            box->setCheckState(Qt::PartiallyChecked);
        else
            box->setChecked(start.startChecked);
        smbusLayout->addWidget(box);
        smbusBoxes_.emplace_back(box, &start.box);
        connect(box, &QCheckBox::clicked, this, &ModuleSensorPanel::chbSMBUSClick);
    }
    QPushButton* btnReadSMBus = namedButton("btnReadSMBus", "Read", nullptr, grbSMBUS);
    QPushButton* btnWriteSMBus = namedButton("btnWriteSMBus", "Write", nullptr, grbSMBUS);
    auto* smbusButtons = new QHBoxLayout;
    smbusButtons->addWidget(btnReadSMBus);
    smbusButtons->addWidget(btnWriteSMBus);
    smbusLayout->addLayout(smbusButtons);
    connect(btnReadSMBus, &QPushButton::clicked, this, &ModuleSensorPanel::btnReadSMBusClick);
    connect(btnWriteSMBus, &QPushButton::clicked, this, &ModuleSensorPanel::btnWriteSMBusClick);

    // The top row holds the address, Auto Write (when it has its own group) and Read/Write All.
    // Configuration spans rows 1–2 and ID rows 3–4, the trips run down column 1, and SMBus sits
    // under capability in column 2.
    grid->addWidget(grbAddress, 0, 0);
    if (autoWritePlace)
        grid->addWidget(autoWritePlace, 0, 1);
    grid->addWidget(grbRWAll, 0, 2);
    grid->addWidget(grbConfiguration, 1, 0, 2, 1);
    grid->addWidget(grbTemp, 1, 1);
    grid->addWidget(grbCapability, 1, 2);
    grid->addWidget(grbSMBUS, 2, 2, 3, 1);
    grid->addWidget(grbUpper, 2, 1);
    grid->addWidget(grbLower, 3, 1);
    grid->addWidget(grbCritical, 4, 1);
    grid->addWidget(grbID, 3, 0, 2, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);
}

QGroupBox* ModuleSensorPanel::buildTrip(Trip& trip, const char* caption, const char* readName,
                                        const char* writeName) {
    const QString prefix = QString::fromUtf8(trip.prefix);
    auto* box = new QGroupBox(QString::fromUtf8(caption), this);
    box->setObjectName(QStringLiteral("grb") + prefix);
    auto* layout = new QGridLayout(box);
    auto* course = new UpDownButtons(QStringLiteral("spn%1course").arg(prefix), box);
    course->setToolTip(QStringLiteral("Course adjustment"));
    auto* fine = new UpDownButtons(QStringLiteral("spn%1fine").arg(prefix), box);
    fine->setToolTip(QStringLiteral("Fine adjustment"));
    // The labels: lblUBAT/lblUBT, lblLBAT/lblLBT, lblCATH/lblCAT.
    const bool critical = trip.reg == reg("CAT");
    trip.hex = new QLabel(prefix + QStringLiteral(" = 0x0000"), box);
    trip.hex->setObjectName(critical ? QStringLiteral("lblCATH") : QStringLiteral("lbl") + prefix);
    trip.celsius = new QLabel(se98::tripText(0), box);
    trip.celsius->setObjectName(critical ? QStringLiteral("lblCAT")
                                         : QStringLiteral("lbl%1T").arg(prefix.left(1) + "B"));
    auto* read = namedButton("", "Read", nullptr, box);
    read->setObjectName(QStringLiteral("btnRead") + QString::fromUtf8(readName));
    auto* write = namedButton("", "Write", nullptr, box);
    write->setObjectName(QStringLiteral("btnWrite") + QString::fromUtf8(writeName));
    layout->addWidget(course, 0, 0);
    layout->addWidget(fine, 0, 1);
    layout->addWidget(trip.hex, 0, 2);
    layout->addWidget(trip.celsius, 1, 2);
    layout->addWidget(read, 1, 0);
    layout->addWidget(write, 1, 1);
    Trip* t = &trip;
    // Course buttons step the trip by 16 and fine buttons by 4 through se98::steppedTrip. The
    // lambdas hold a pointer to the member Trip, which lives as long as the window.
    connect(course, &UpDownButtons::upClicked, this, [this, t] { stepTrip(*t, +16); });
    connect(course, &UpDownButtons::downClicked, this, [this, t] { stepTrip(*t, -16); });
    connect(fine, &UpDownButtons::upClicked, this, [this, t] { stepTrip(*t, +4); });
    connect(fine, &UpDownButtons::downClicked, this, [this, t] { stepTrip(*t, -4); });
    connect(read, &QPushButton::clicked, this, [this, t] { readTrip(*t); });
    connect(write, &QPushButton::clicked, this, [this, t] { writeTrip(*t); });
    return box;
}

// Transfers --------------------------------------------------------------------------------

TAdapterStatus ModuleSensorPanel::ReadWord(std::uint8_t reg) {
    // The read leaves its value in device_, where readRegister picks it up with device_.value.
    return device_.read(reg, Status::HardwareNotDetected);
}

TAdapterStatus ModuleSensorPanel::WriteWord(std::uint8_t reg, std::uint16_t value) {
    return device_.write(reg, value, Status::HardwareNotDetected);
}

// A register read by a Read button: LastError 1 and nothing else on failure.
void ModuleSensorPanel::readRegister(std::uint8_t reg,
                                     const std::function<void(std::uint16_t)>& apply) {
    // LastError keeps only whether the read succeeded, not the failing status, unlike the Write
    // handlers, which store the status itself.
    if (ReadWord(reg) != Status::Success) {
        LastError = 1;
        return;
    }
    LastError = 0;
    apply(static_cast<std::uint16_t>(device_.value(reg)));
}

// Auto Write -------------------------------------------------------------------------------

void ModuleSensorPanel::showAutoWriteCaption() {
    const bool on = chbAutoWrite->isChecked();
    chbAutoWrite->setText(QString::fromUtf8(on ? design_.autoWriteOn : design_.autoWriteOff));
    if (design_.autoWriteColoured)
        chbAutoWrite->setStyleSheet(QString::fromUtf8(on ? Green : Red));
}

// Configuration ----------------------------------------------------------------------------

void ModuleSensorPanel::showConfigCaption() {
    // Shows ConfigRegister as four hex digits, including bits 9 and 10 that cmbHENChange has set
    // but not yet written.
    grbConfiguration->setTitle(QStringLiteral("Configuration=0x") + hex4(ConfigRegister));
}

void ModuleSensorPanel::UpdateCON(std::uint16_t value) {
    ConfigRegister = value;
    showConfigCaption();
    // 0x0400 gives index 2, and 0x0600 gives index 3.
    cmbHEN->setCurrentIndex((value >> 9) & 3);
    // showBit drops tristate, so the first update ends every configuration box's grayed state.
    for (const auto& [box, bit] : configBoxes_)
        showBit(box, *bit, value & bit->mask, true);
}

void ModuleSensorPanel::chbConClick(QCheckBox* box, std::uint16_t mask) {
    // The box has already toggled when this runs, so its new state sets or clears the mask: mask
    // 0x008 on 0x0100 gives 0x0108. UpdateCON then redraws every box from the new value.
    ConfigRegister =
        isOn(box) ? ConfigRegister | mask : ConfigRegister & static_cast<std::uint16_t>(~mask);
    UpdateCON(ConfigRegister);
    // The Auto Write status is dropped, and LastError keeps its old value.
    if (chbAutoWrite->isChecked())
        WriteWord(reg("CONFIG"), ConfigRegister);
}

void ModuleSensorPanel::cmbHENChange(int index) {
    // The hysteresis reaches the chip with the next configuration write.
    ConfigRegister = static_cast<std::uint16_t>((ConfigRegister & 0x01FF) | (index << 9));
    showConfigCaption();
}

void ModuleSensorPanel::btnReadCONClick() {
    readRegister(reg("CONFIG"), [this](std::uint16_t value) { UpdateCON(value); });
}

void ModuleSensorPanel::btnWriteCONClick() {
    // Unlike readRegister, this sets LastError to the write's status itself.
    LastError = WriteWord(reg("CONFIG"), ConfigRegister);
}

// Temperature ------------------------------------------------------------------------------

void ModuleSensorPanel::btnReadLocalTempClick() {
    // The raw word is shown in hex and in degrees by se98::temperatureText. The ACT, AAW and BAW
    // flags come from their se98 masks, red when set.
    readRegister(reg("TEMP"), [this](std::uint16_t raw) {
        lblTemp->setText(QStringLiteral("Temperature Register = 0x") + hex4(raw));
        lblTempLocal->setText(QStringLiteral("Temperature = ") + se98::temperatureText(raw));
        const modulesensor::BitBox flags[] = {{"", se98::Act, "ACT", "ACT"},
                                              {"", se98::Aaw, "AAW", "AAW"},
                                              {"", se98::Baw, "BAW", "BAW"}};
        QCheckBox* boxes[] = {chbACT, chbAAW, chbBAW};
        for (int i = 0; i < 3; ++i)
            showBit(boxes[i], flags[i], raw & flags[i].mask, true);
    });
}

// Alarm trips ------------------------------------------------------------------------------

void ModuleSensorPanel::stepTrip(Trip& trip, int step) {
    *trip.value = se98::steppedTrip(*trip.value, step);
    // The label shows the word that would be written, se98::tripWord of the stepped value, and
    // Auto Write sends that same word.
    trip.hex->setText(QStringLiteral("%1 = 0x").arg(QString::fromUtf8(trip.prefix)) +
                      hex4(se98::tripWord(*trip.value)));
    trip.celsius->setText(se98::tripText(*trip.value));
    if (chbAutoWrite->isChecked())
        WriteWord(trip.reg, se98::tripWord(*trip.value));
}

void ModuleSensorPanel::readTrip(Trip& trip) {
    // The window's own value stays: the steps go on from it, not from the value read.
    readRegister(trip.reg, [&trip](std::uint16_t raw) {
        trip.hex->setText(QStringLiteral("%1 = 0x").arg(QString::fromUtf8(trip.prefix)) +
                          hex4(raw & 0x1FFC));
        trip.celsius->setText(se98::tripReadText(raw));
    });
}

void ModuleSensorPanel::writeTrip(Trip& trip) {
    // Writes the window's stepped value, not a value read back by readTrip.
    LastError = WriteWord(trip.reg, se98::tripWord(*trip.value));
}

// Capability and identification ------------------------------------------------------------

void ModuleSensorPanel::btnCapabilityClick() {
    readRegister(reg("CAP"), [this](std::uint16_t value) {
        // The title shows the whole word, and each box is checked when its mask bit is set;
        // captions stay as built.
        grbCapability->setTitle(QStringLiteral("Capability = 0x") + hex4(value));
        for (const auto& [box, bit] : capabilityBoxes_)
            box->setChecked(value & bit->mask);
    });
}

void ModuleSensorPanel::btnReadIDClick() {
    readRegister(reg("MANID"), [this](std::uint16_t value) {
        lblID->setText(QStringLiteral("Manufacturer ID=0x") + hex4(value));
    });
}

void ModuleSensorPanel::btnDeviceIDClick() {
    readRegister(reg("DEVID"), [this](std::uint16_t value) {
        lblDeviceID->setText(QStringLiteral("Device ID=0x") + hex4(value));
    });
}

// SMBus register ---------------------------------------------------------------------------

std::uint16_t ModuleSensorPanel::smbusValue() const {
    // ORs the masks of the fully checked boxes, so checked boxes with masks 0x01 and 0x08 give
    // 0x0009.
    std::uint16_t value = 0;
    for (const auto& [box, bit] : smbusBoxes_)
        if (isOn(box))
            value |= bit->mask;
    return value;
}

void ModuleSensorPanel::showSmbusBoxes() {
    // The value is taken from the boxes before they are redrawn, so a grayed box becomes an
    // unchecked one with its clear caption.
    const std::uint16_t value = smbusValue();
    for (const auto& [box, bit] : smbusBoxes_)
        showBit(box, *bit, value & bit->mask, design_.smbusColoured);
    grbSMBUS->setTitle(QStringLiteral("SMBus Register=0x") + hex4(value));
}

void ModuleSensorPanel::chbSMBUSClick() {
    showSmbusBoxes();
    // As with the configuration boxes, the Auto Write status is dropped.
    if (chbAutoWrite->isChecked())
        WriteWord(reg("SMBUS"), smbusValue());
}

void ModuleSensorPanel::btnReadSMBusClick() {
    readRegister(reg("SMBUS"), [this](std::uint16_t value) {
        // Redraws from the word read rather than from smbusValue, so grayed boxes lose their gray
        // here too.
        for (const auto& [box, bit] : smbusBoxes_)
            showBit(box, *bit, value & bit->mask, design_.smbusColoured);
        grbSMBUS->setTitle(QStringLiteral("SMBus Register=0x") + hex4(value));
    });
}

void ModuleSensorPanel::btnWriteSMBusClick() {
    LastError = WriteWord(reg("SMBUS"), smbusValue());
}

// All registers ----------------------------------------------------------------------------

void ModuleSensorPanel::btnReadAllClick() {
    // Auto Write is off while the reads apply their values, and comes back as it was.
    const bool autoWrite = chbAutoWrite->isChecked();
    // setChecked emits no clicked, so the Auto Write caption keeps its text during the reads.
    chbAutoWrite->setChecked(false);
    // Reads run in this order and stop at the first one whose readRegister set LastError to 1; the
    // groups after it keep their old display.
    const std::function<void()> reads[] = {
        [this] { btnReadCONClick(); },    [this] { btnReadLocalTempClick(); },
        [this] { readTrip(upper_); },     [this] { readTrip(lower_); },
        [this] { readTrip(critical_); },  [this] { btnReadSMBusClick(); },
        [this] { btnCapabilityClick(); }, [this] { btnReadIDClick(); },
        [this] { btnDeviceIDClick(); }};
    for (const auto& read : reads) {
        read();
        if (LastError != 0)
            break;
    }
    // Auto Write is put back even when a read failed.
    chbAutoWrite->setChecked(autoWrite);
}

void ModuleSensorPanel::btnWriteAllClick() {
    // Writes the configuration, the three trips and SMBus in this order. A nonzero status stops
    // the rest, and LastError keeps that status.
    const std::function<void()> writes[] = {
        [this] { btnWriteCONClick(); }, [this] { writeTrip(upper_); },
        [this] { writeTrip(lower_); }, [this] { writeTrip(critical_); },
        [this] { btnWriteSMBusClick(); }};
    for (const auto& write : writes) {
        write();
        if (LastError != 0)
            break;
    }
}

// Cyclic read ------------------------------------------------------------------------------

void ModuleSensorPanel::showCyclicState() {
    const bool running = cyclic_->running();
    // The button reads "Turn Off" while running and shows the design's idle caption otherwise; the
    // LED is lime while running and green when idle.
    btnCyclicRead->setText(running ? QStringLiteral("Turn Off")
                                   : QString::fromUtf8(design_.cyclicIdle));
    LED->setProperty("active", running);
    LED->setStyleSheet(running ? QStringLiteral("background-color: lime; border-radius: 8px;")
                               : QStringLiteral("background-color: green; border-radius: 8px;"));
}

void ModuleSensorPanel::btnCyclicReadClick() {
    // Toggles the timer, then redraws the button and LED for the new state.
    if (cyclic_->running())
        cyclic_->stop();
    else
        cyclic_->start();
    showCyclicState();
}

bool ModuleSensorPanel::cyclicTick() {
    // Reports success to CyclicRead from LastError, which readRegister sets to 0 or 1 for this
    // read.
    btnReadLocalTempClick();
    return LastError == 0;
}

// Always lets the window close. Stopping goes through btnCyclicReadClick, so the button and LED
// are redrawn too.
bool ModuleSensorPanel::FormCloseQuery() {
    // Closing stops the cyclic read before the window goes.
    if (cyclic_->running())
        btnCyclicReadClick();
    return true;
}

} // namespace kelmora
