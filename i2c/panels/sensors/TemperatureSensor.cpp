/*
 * Runs a temperature-sensor window shaped by a SensorDesign: the design's chip row names the
 * registers, and its flags decide which controls buildForm adds (Poll button, typed thresholds,
 * alert box, Tidle group, resolution list). Each transfer moves one register through device_.
 * ConfigRegister, ThystCount, TOSCount and TidleCount are built over device_, and the code reads
 * them right after a transfer as the registers' values. The step buttons, typed entries and
 * configuration lists change a value, show it and, with Auto Write on, write it at once. Read All
 * and Write All chain the transfers, and FormCloseQuery refuses to close while a poll runs.
 */
#include "panels/sensors/TemperatureSensor.h"

#include "panels/sensors/TemperatureMath.h"

#include "panels/sensors/AddressGroup.h"

#include "devices/TransferChain.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/blocks/DisplayLook.h"
#include "ui/blocks/NamedControls.h"
#include "ui/blocks/TypedEntry.h"
#include "ui/blocks/UpDownButtons.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelmora {

namespace tempsensor {
// FormCloseQuery shows this text while a poll runs.
const char* const StopPollingText =
    "Please stop PCT20xx temperature polling, then try closing again.";
} // namespace tempsensor

namespace {
// Bit 5 of the configuration, which chbAL shows.
constexpr std::uint16_t AlertBit = 0x0020;

// A threshold register and the window's count of it.
int heldThresholdCount(std::uint32_t word) {
    // A threshold count drops the 7 low bits, so 0x4B7F and 0x4B00 both give 150.
    return lm75::thresholdCount(static_cast<std::uint16_t>(word));
}
std::uint32_t thresholdToHeld(int count) {
    // Back to a word whose low bits are zero: 151 gives 0x4B80.
    return lm75::thresholdWord(count);
}

QLabel* caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

QLineEdit* typedEdit(const QString& name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignCenter);
    paintLimeOnBlack(edit);
    return edit;
}
} // namespace

// The members built over device_ need it to exist first. C++ builds members in their declaration
// order, not in this list's order, so device_ must be declared before them.
TemperatureSensorPanel::TemperatureSensorPanel(MainFrame* frame,
                                               const tempsensor::SensorDesign& design)
    : DeviceWindow(frame, Options{.openMaximized = true}),
      device_(RegisterMap{.registers = design.chip->registers,
                          .addressing = RegisterMap::Addressing::Pointer}),
      ConfigRegister(device_, design.chip->at("Conf")),
      ThystCount(device_, design.chip->at("Thyst"), heldThresholdCount, thresholdToHeld),
      TOSCount(device_, design.chip->at("Tos"), heldThresholdCount, thresholdToHeld),
      TidleCount(device_, design.chip->at("Tidle")), design_(design) {
    setObjectName(QString::fromUtf8(design.formName));
    setWindowTitle(QString::fromUtf8(design.caption));
    // The I/O gets the address through a lambda that returns DeviceAddress as it stands when
    // called, not a copy taken here.
    device_.bind(
        frame->registerIo([this]() -> std::optional<std::uint8_t> { return DeviceAddress; }));
    // The poll's tick is pollOnce, which reports whether the temperature read succeeded; the
    // stopped signal returns the Poll button to idle through endPolling.
    poll_ = new CyclicRead(
        frame, QStringLiteral("PollTimer"), 0, [this] { return pollOnce(); }, this);
    connect(poll_, &CyclicRead::stopped, this, &TemperatureSensorPanel::endPolling);
    // buildForm must come first, because FormCreate uses cmbAddress and fieldLists_, which
    // buildForm creates.
    buildForm();
    FormCreate();
}

TemperatureSensorPanel::~TemperatureSensorPanel() = default;

void TemperatureSensorPanel::buildForm() {
    auto* grid = new QGridLayout(this);

    const auto [grbAddress, addressList] = addressGroup(this, design_.addresses, DeviceAddress);
    cmbAddress = addressList;
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));

    QGroupBox* grbAutoWrite = namedGroup("grbAutoWrite", "Automatic Write", this);
    chbAutoWrite = new AutoWriteBox(grbAutoWrite, design_.autoWriteOn);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    (new QVBoxLayout(grbAutoWrite))->addWidget(chbAutoWrite);

    QGroupBox* grbRWAll = namedGroup("grbRWAll", "Read and Write All Registers", this);
    auto* rwLayout = new QHBoxLayout(grbRWAll);
    QPushButton* btnReadAll = namedButton("btnReadAll", "Read All", nullptr, grbRWAll);
    QPushButton* btnWriteAll = namedButton("btnWriteAll", "Write All", nullptr, grbRWAll);
    rwLayout->addWidget(btnReadAll);
    rwLayout->addWidget(btnWriteAll);
    connect(btnReadAll, &QPushButton::clicked, this, &TemperatureSensorPanel::btnReadAllClick);
    connect(btnWriteAll, &QPushButton::clicked, this, &TemperatureSensorPanel::btnWriteAllClick);

    QGroupBox* grbTemp = namedGroup("grbTemp", "Temperature", this);
    auto* tempLayout = new QGridLayout(grbTemp);
    // These are placeholders until the first temperature read.
    txtTempHex = readout(QStringLiteral("txtTempHex"), QStringLiteral("0xXXXX"), grbTemp);
    txtTempHex->setToolTip(QStringLiteral("Hex value of Temp registers"));
    txtTemp = readout(QStringLiteral("txtTemp"), QStringLiteral("XX °C"), grbTemp);
    QPushButton* btnReadTemp =
        namedButton("btnReadTemp", design_.readTempCaption, "Read temperature registers", grbTemp);
    tempLayout->addWidget(caption("Temp Register", grbTemp), 0, 0);
    tempLayout->addWidget(txtTempHex, 0, 1);
    tempLayout->addWidget(caption("Temperature", grbTemp), 1, 0);
    tempLayout->addWidget(txtTemp, 1, 1);
    tempLayout->addWidget(btnReadTemp, 2, 1);
    connect(btnReadTemp, &QPushButton::clicked, this, &TemperatureSensorPanel::btnReadTempClick);
    // Only designs with poll get the Poll button, and CyclicRead is handed that button as its
    // control.
    if (design_.poll) {
        btnPoll = namedButton("btnPoll", "Poll", "Read temperature registers", grbTemp);
        btnPoll->setCheckable(true);
        tempLayout->addWidget(btnPoll, 3, 1);
        connect(btnPoll, &QPushButton::clicked, this, &TemperatureSensorPanel::btnPollClick);
        poll_->setControl(btnPoll);
    }

    QGroupBox* grbConfig = namedGroup("grbConfig", "Configuration Register", this);
    auto* confLayout = new QGridLayout(grbConfig);
    txtConfig = readout(QStringLiteral("txtConfig"), QString(), grbConfig);
    // Hints appear only for designs with configHints, both here and on each field list.
    if (design_.configHints)
        txtConfig->setToolTip(QStringLiteral("Hex value of Configuration register"));
    confLayout->addWidget(caption("Configuration", grbConfig), 0, 0);
    confLayout->addWidget(txtConfig, 0, 1);
    int row = 1;
    // fieldLists_[i] stands for design_.fields[i]; showConfigControls and configChange both rely
    // on that pairing by index.
    for (std::size_t i = 0; i < design_.fields.size(); ++i) {
        const tempsensor::ConfigField& field = design_.fields[i];
        auto* list =
            namedList(field.name, {}, design_.configHints ? field.hint : nullptr, grbConfig);
        for (const char* item : field.items)
            list->addItem(QString::fromUtf8(item));
        fieldLists_.push_back(list);
        confLayout->addWidget(caption(field.label, grbConfig), row, 0);
        confLayout->addWidget(list, row++, 1);
        // activated comes from the user's choices; i is captured by value, so each list reports
        // its own field.
        connect(list, &QComboBox::activated, this,
                [this, i] { configChange(static_cast<int>(i)); });
        // The resolution list stands after the one-shot choice; it only shows a fixed text.
        if (i == 0 && design_.resolutionItem) {
            // This list stays out of fieldLists_ and gets no handler, so the field indices and the
            // configuration are left untouched.
            auto* resolution =
                namedList("cmbResolution", {design_.resolutionItem}, nullptr, grbConfig);
            resolution->setCurrentIndex(0);
            confLayout->addWidget(caption("Converter Resolution (R1/R0)", grbConfig), row, 0);
            confLayout->addWidget(resolution, row++, 1);
        }
    }
    if (design_.alertBox) {
        chbAL = new QCheckBox(QStringLiteral("ALERT (AL)"), grbConfig);
        chbAL->setObjectName(QStringLiteral("chbAL"));
        // Read-only: it shows the alert bit of the last configuration read; a click changes
        // nothing.
        connect(chbAL, &QCheckBox::clicked, this,
                [this](bool checked) { chbAL->setChecked(!checked); });
        confLayout->addWidget(chbAL, row++, 1);
    }
    QPushButton* btnReadConfig =
        namedButton("btnReadConfig", "Read", "Read Configuration register", grbConfig);
    QPushButton* btnWriteConfig =
        namedButton("btnWriteConfig", "Write", "Write Configuration register", grbConfig);
    auto* confButtons = new QHBoxLayout;
    confButtons->addWidget(btnReadConfig);
    confButtons->addWidget(btnWriteConfig);
    // The Read/Write row takes the row after the last field list or box.
    confLayout->addLayout(confButtons, row, 0, 1, 2);
    connect(btnReadConfig, &QPushButton::clicked, this,
            &TemperatureSensorPanel::btnReadConfigClick);
    connect(btnWriteConfig, &QPushButton::clicked, this,
            &TemperatureSensorPanel::btnWriteConfigClick);

    // thyst_ and tos_ are filled before buildThreshold, which reads the count for the hex text,
    // stores the widgets into them and hands their addresses to the button handlers.
    thyst_ = {design_.chip->at("Thyst"), &ThystCount, &ThystTyped};
    tos_ = {design_.chip->at("Tos"), &TOSCount, &TOSTyped};
    QWidget* grbThyst = buildThreshold(
        thyst_, "grbThyst", "Hysteresis register (Thyst)", "Thyst", "Hex value of Thyst registers",
        nullptr, "Read Thyst registers", "Write Thyst registers", QStringLiteral("75.0"));
    QWidget* grbTOS =
        buildThreshold(tos_, "grbTOS", "Overtemp shut-down threshold (TOS)", "TOS",
                       "Hex value of TOS registers", "Click up/down buttons to change TOS",
                       "Read TOS registers", "Write TOS registers", QStringLiteral("80.0"));

    // Configuration spans rows 1-3 beside Temperature, Thyst and TOS. The stretch on row 4 and
    // column 3 takes the spare space, so the groups stay at the top left.
    grid->addWidget(grbAddress, 0, 0);
    grid->addWidget(grbAutoWrite, 0, 1);
    grid->addWidget(grbRWAll, 0, 2);
    grid->addWidget(grbTemp, 1, 0);
    grid->addWidget(grbConfig, 1, 1, 3, 1);
    grid->addWidget(grbThyst, 2, 0);
    grid->addWidget(grbTOS, 3, 0);
    if (design_.tidle)
        grid->addWidget(buildTidle(), 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
}

// Fills threshold.hex and then either threshold.edit or threshold.celsius; showThreshold tells the
// two apart by whether edit is set.
QWidget* TemperatureSensorPanel::buildThreshold(Threshold& threshold, const char* group,
                                                const char* groupCaption, const char* name,
                                                const char* hexHint, const char* stepHint,
                                                const char* readHint, const char* writeHint,
                                                const QString& celsius) {
    const QString n = QString::fromUtf8(name);
    QGroupBox* box = namedGroup(group, groupCaption, this);
    auto* layout = new QGridLayout(box);
    auto* step = new UpDownButtons(QStringLiteral("spn") + n, box);
    if (stepHint)
        step->setToolTip(QString::fromUtf8(stepHint));
    threshold.hex = readout(QStringLiteral("txt%1Hex").arg(n),
                            lm75::wordText(lm75::thresholdWord(*threshold.count)), box);
    threshold.hex->setToolTip(QString::fromUtf8(hexHint));
    QWidget* value = nullptr;
    if (design_.typedThresholds) {
        threshold.edit = typedEdit(QStringLiteral("edt") + n, celsius, box);
        value = threshold.edit;
        // The entry takes at most 7 characters as typed, which is room for "-128.0". TypedEntry
        // calls evaluateThreshold, which acts only while *threshold.typed is set.
        new TypedEntry(threshold.edit, 7, threshold.typed,
                       [this, &threshold] { evaluateThreshold(threshold); });
        layout->addWidget(new QLabel(n + QStringLiteral(" (°C)"), box), 1, 1);
    } else {
        // Without typed entries the value is a read-out showing the design's start text followed
        // by °C.
        threshold.celsius = readout(QStringLiteral("txt") + n, celsius + QStringLiteral("°C"), box);
        value = threshold.celsius;
        layout->addWidget(new QLabel(n + QStringLiteral(" Temperature"), box), 1, 1);
    }
    QPushButton* read = namedButton("", "Read", readHint, box);
    read->setObjectName(QStringLiteral("btnRead") + n);
    QPushButton* write = namedButton("", "Write", writeHint, box);
    write->setObjectName(QStringLiteral("btnWrite") + n);
    layout->addWidget(step, 0, 0, 2, 1);
    layout->addWidget(new QLabel(n + QStringLiteral(" Register"), box), 0, 1);
    layout->addWidget(threshold.hex, 0, 2);
    layout->addWidget(value, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    layout->addLayout(buttons, 2, 0, 1, 3);

    // t points at thyst_ or tos_, members of this window; the connections use this as their
    // context, so they end with the window.
    Threshold* t = &threshold;
    connect(step, &UpDownButtons::upClicked, this, [this, t] { stepThreshold(*t, +1); });
    connect(step, &UpDownButtons::downClicked, this, [this, t] { stepThreshold(*t, -1); });
    connect(read, &QPushButton::clicked, this, [this, t] { readThreshold(*t); });
    connect(write, &QPushButton::clicked, this, [this, t] { writeThreshold(*t); });
    return box;
}

QWidget* TemperatureSensorPanel::buildTidle() {
    QGroupBox* box = namedGroup("GroupBox1", "Idle Time Register (Tidle)", this);
    auto* layout = new QGridLayout(box);
    auto* spnTidle = new UpDownButtons(QStringLiteral("spnTidle"), box);
    spnTidle->setToolTip(QStringLiteral("Click up/down buttons to change TIdle"));
    // Starts at step 1, which matches the "100" ms shown in the entry.
    txtTidleHex = readout(QStringLiteral("txtTidleHex"), QStringLiteral("0x01"), box);
    txtTidleHex->setToolTip(QStringLiteral("Hex value of TIDLE registers"));
    auto* StaticText2 = caption("Tidle Register", box);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    edtTidle = typedEdit(QStringLiteral("edtTidle"), QStringLiteral("100"), box);
    auto* txtTidle = caption("Idle Time (ms)", box);
    txtTidle->setObjectName(QStringLiteral("txtTidle"));
    QPushButton* AdvGlowButton1 = namedButton("AdvGlowButton1", "Write", nullptr, box);
    QPushButton* AdvGlowButton2 = namedButton("AdvGlowButton2", "Read", nullptr, box);
    layout->addWidget(spnTidle, 0, 0, 2, 1);
    layout->addWidget(StaticText2, 0, 1);
    layout->addWidget(txtTidleHex, 0, 2);
    layout->addWidget(txtTidle, 1, 1);
    layout->addWidget(edtTidle, 1, 2);
    auto* buttons = new QHBoxLayout;
    // Read is added first so that it stands left of Write, as in the other groups.
    buttons->addWidget(AdvGlowButton2);
    buttons->addWidget(AdvGlowButton1);
    layout->addLayout(buttons, 2, 0, 1, 3);
    // A Tidle read of FF shows "25500", more than the four characters the entry takes as typed.
    new TypedEntry(edtTidle, 4, &TidleTyped, [this] { edtTidleExit(); });
    connect(spnTidle, &UpDownButtons::upClicked, this, &TemperatureSensorPanel::spnTidleUpClick);
    connect(spnTidle, &UpDownButtons::downClicked, this,
            &TemperatureSensorPanel::spnTidleDownClick);
    connect(AdvGlowButton1, &QPushButton::clicked, this,
            &TemperatureSensorPanel::btnWriteTIDLEClick);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TemperatureSensorPanel::btnReadIDLEClick);
    return box;
}

void TemperatureSensorPanel::FormCreate() {
    // Starts at the design's first address; a text that addressFromText cannot parse leaves
    // DeviceAddress at 0.
    cmbAddress->select(0);
    DeviceAddress = addressFromText(cmbAddress->currentText()).value_or(0);
    // The chip's power-on values.
    device_.reset();
    // The lists and the alert box start as the start configuration reads.
    showConfigControls();
}

// Transfers --------------------------------------------------------------------------------

TAdapterStatus TemperatureSensorPanel::WriteByte(std::uint8_t subaddress, std::uint8_t DataByte) {
    // Byte transfers pass Status::HardwareNotDetected and word transfers pass
    // Status::NoHardwareConnected to the I/O; keep that pairing when changing either one.
    const std::uint8_t bytes[] = {DataByte};
    return device_.io().write(subaddress, bytes, Status::HardwareNotDetected);
}

TAdapterStatus TemperatureSensorPanel::ReadByte(std::uint8_t subaddress) {
    // ReadTemp, ReadConfig and the threshold and Tidle reads take the result back through held or
    // the members built over device_.
    return device_.read(subaddress, Status::HardwareNotDetected);
}

TAdapterStatus TemperatureSensorPanel::ReadWord(std::uint8_t subaddress) {
    return device_.read(subaddress, Status::NoHardwareConnected);
}

TAdapterStatus TemperatureSensorPanel::WriteWord(std::uint8_t subaddress, std::uint8_t high,
                                                 std::uint8_t low) {
    // The high byte goes first, so 0x4B80 goes out as 4B and then 80.
    const std::uint8_t bytes[] = {high, low};
    return device_.io().write(subaddress, bytes, Status::NoHardwareConnected);
}

std::uint16_t TemperatureSensorPanel::held(std::uint8_t pointer) const {
    // Returns device_'s held value for the register, cut to 16 bits.
    return static_cast<std::uint16_t>(device_.value(pointer));
}

// Temperature ------------------------------------------------------------------------------

TAdapterStatus TemperatureSensorPanel::ReadTemp() {
    const std::uint8_t pointer = design_.chip->at("Temp");
    const TAdapterStatus status = ReadWord(pointer);
    if (status == Status::Success) {
        const tempsensor::TemperatureFormat& format = design_.temperature;
        // The extended format applies only if the design names an extended bit and ConfigRegister,
        // as last read or chosen, has that bit set; a temperature read does not re-read the
        // configuration.
        const bool extended = format.extendedBit && (ConfigRegister & format.extendedBit);
        const std::uint16_t temp = held(pointer);
        // With shift 5 and step 0.125, for example, 0x1900 gives 200 and "25.000°C". On a failed
        // read both read-outs keep their old text.
        const int steps =
            tempsensor::temperatureSteps(temp, extended ? format.extendedShift : format.shift);
        txtTempHex->setText(lm75::wordText(temp));
        txtTemp->setText(
            tempsensor::celsiusText(steps, format.step, format.precision, format.decimals));
    }
    return status;
}

// Configuration ----------------------------------------------------------------------------

void TemperatureSensorPanel::showConfig() {
    // Two hex digits per configuration byte, as in 0x1A or 0x001A.
    txtConfig->setText(QStringLiteral("0x") + hexByte(ConfigRegister, 2 * design_.configBytes));
}

void TemperatureSensorPanel::showConfigControls() {
    showConfig();
    // Selecting items from code runs no change handling: a read never writes.
    for (std::size_t i = 0; i < fieldLists_.size(); ++i) {
        const tempsensor::ConfigField& field = design_.fields[i];
        // The mask comes from the item count, so each field's items must number a power of two.
        // With 4 items and shift 3, ConfigRegister 0x18 selects item 3.
        const auto mask = static_cast<int>(field.items.size()) - 1;
        fieldLists_[i]->setCurrentIndex((ConfigRegister >> field.shift) & mask);
    }
    if (chbAL)
        chbAL->setChecked(ConfigRegister & AlertBit);
}

TAdapterStatus TemperatureSensorPanel::ReadConfig() {
    const std::uint8_t conf = design_.chip->at("Conf");
    const TAdapterStatus status = design_.configBytes == 1 ? ReadByte(conf) : ReadWord(conf);
    if (status != Status::Success)
        return status;
    showConfigControls();
    return status;
}

TAdapterStatus TemperatureSensorPanel::WriteConfig() {
    const std::uint8_t conf = design_.chip->at("Conf");
    if (design_.configBytes == 1)
        return WriteByte(conf, static_cast<std::uint8_t>(ConfigRegister));
    return WriteWord(conf, static_cast<std::uint8_t>(ConfigRegister >> 8),
                     static_cast<std::uint8_t>(ConfigRegister));
}

void TemperatureSensorPanel::configChange(int field) {
    // An empty list's index of -1 becomes item 0.
    const int index = std::max(fieldLists_[static_cast<std::size_t>(field)]->currentIndex(), 0);
    const tempsensor::Choice choice =
        design_.fields[static_cast<std::size_t>(field)].choices[static_cast<std::size_t>(index)];
    // keep clears the field's bits and set puts the chosen ones in: 0x0018 with keep 0xFFE7 and
    // set 0x0008 gives 0x0008.
    ConfigRegister = static_cast<std::uint16_t>((ConfigRegister & choice.keep) | choice.set);
    showConfig();
    // With Auto Write on, the new value goes out at once, and its status is not checked.
    if (chbAutoWrite->isOn())
        WriteConfig();
}

// Thresholds -------------------------------------------------------------------------------

void TemperatureSensorPanel::showThreshold(const Threshold& threshold) {
    // The hex comes from the count, so its low bits show as zero; readThreshold then overwrites it
    // with the word as read.
    threshold.hex->setText(lm75::wordText(lm75::thresholdWord(*threshold.count)));
    // edit exists only with typed thresholds. It shows "75.0" where the read-out shows "75.0°C".
    if (threshold.edit)
        threshold.edit->setText(tempsensor::thresholdEditText(*threshold.count));
    else
        threshold.celsius->setText(lm75::thresholdText(*threshold.count));
}

TAdapterStatus TemperatureSensorPanel::readThreshold(Threshold& threshold) {
    // On a failed read nothing shown changes.
    const TAdapterStatus status = ReadWord(threshold.reg);
    if (status == Status::Success) {
        showThreshold(threshold);
        // The hex read-out shows the register as read, low bits included.
        threshold.hex->setText(lm75::wordText(held(threshold.reg)));
    }
    return status;
}

TAdapterStatus TemperatureSensorPanel::writeThreshold(const Threshold& threshold) {
    const std::uint16_t value = lm75::thresholdWord(*threshold.count);
    // The register holds what is written: a read's low bits are no part of the count.
    device_.setValue(threshold.reg, value);
    return WriteWord(threshold.reg, static_cast<std::uint8_t>(value >> 8),
                     static_cast<std::uint8_t>(value));
}

void TemperatureSensorPanel::stepThreshold(Threshold& threshold, int step) {
    // One step is one count, or 0.5 degC. A step past -256 or 255 is ignored rather than clamped,
    // so at 255 the up button does nothing.
    const int count = *threshold.count + step;
    if (count < lm75::MinCount || count > lm75::MaxCount)
        return;
    *threshold.count = count;
    showThreshold(threshold);
    if (chbAutoWrite->isOn())
        writeThreshold(threshold);
}

void TemperatureSensorPanel::evaluateThreshold(Threshold& threshold) {
    if (!*threshold.typed)
        return;
    const QString text = threshold.edit->text();
    const std::optional<double> celsius = tempsensor::typedNumber(text);
    if (!celsius) {
        // Nothing is stored or written; the entry stays typed.
        dialogs().error(this, tempsensor::notAFloatText(text));
        return;
    }
    *threshold.count = tempsensor::typedThresholdCount(*celsius);
    showThreshold(threshold);
    // The typed flag is cleared only after the write, so evaluateThreshold does nothing more until
    // the next typing.
    if (chbAutoWrite->isOn())
        writeThreshold(threshold);
    *threshold.typed = false;
}

TAdapterStatus TemperatureSensorPanel::ReadThyst() {
    // ReadThyst, ReadTOS, WriteThyst and WriteTOS name the two thresholds for the Read All and
    // Write All chains.
    return readThreshold(thyst_);
}

TAdapterStatus TemperatureSensorPanel::ReadTOS() {
    return readThreshold(tos_);
}

TAdapterStatus TemperatureSensorPanel::WriteThyst() {
    return writeThreshold(thyst_);
}

TAdapterStatus TemperatureSensorPanel::WriteTOS() {
    return writeThreshold(tos_);
}

// These slots, named after the controls, lead to the shared threshold code; each step is 0.5 degC.
void TemperatureSensorPanel::spnThystTempUpClick() {
    stepThreshold(thyst_, +1);
}

void TemperatureSensorPanel::spnThystTempDownClick() {
    stepThreshold(thyst_, -1);
}

void TemperatureSensorPanel::spnTOSTempUpClick() {
    stepThreshold(tos_, +1);
}

void TemperatureSensorPanel::spnTOSTempDownClick() {
    stepThreshold(tos_, -1);
}

void TemperatureSensorPanel::edtThystCalculate() {
    evaluateThreshold(thyst_);
}

void TemperatureSensorPanel::edtTOSCalculate() {
    evaluateThreshold(tos_);
}

// Idle time --------------------------------------------------------------------------------

void TemperatureSensorPanel::showTidle() {
    // Each Tidle step is 100 ms, so count 5 shows "500" and "0x05".
    edtTidle->setText(QString::number(TidleCount * 100));
    txtTidleHex->setText(QStringLiteral("0x") + hexByte(static_cast<std::uint32_t>(TidleCount)));
}

TAdapterStatus TemperatureSensorPanel::ReadTIDLE() {
    const TAdapterStatus status = ReadByte(design_.chip->at("Tidle"));
    if (status == Status::Success)
        showTidle();
    return status;
}

TAdapterStatus TemperatureSensorPanel::WriteTIDLE() {
    return WriteByte(design_.chip->at("Tidle"), static_cast<std::uint8_t>(TidleCount));
}

void TemperatureSensorPanel::stepTidle(int step) {
    const int count = TidleCount + step;
    // A step past 0 or 31 is ignored.
    if (count < 0 || count > tempsensor::MaxTidleCount)
        return;
    TidleCount = count;
    showTidle();
    // With Auto Write on, the stepped count is written at once; its status is not checked.
    if (chbAutoWrite->isOn())
        WriteTIDLE();
}

void TemperatureSensorPanel::spnTidleUpClick() {
    stepTidle(+1);
}

void TemperatureSensorPanel::spnTidleDownClick() {
    stepTidle(-1);
}

void TemperatureSensorPanel::edtTidleExit() {
    if (!TidleTyped)
        return;
    const QString text = edtTidle->text().trimmed();
    bool ok = false;
    // Parses a whole number in C syntax, not the locale's: "150" gives step 1, shown back as
    // "100", and "150.0" fails.
    const int ms = text.toInt(&ok);
    if (!ok) {
        dialogs().error(this, QStringLiteral("'%1' is not a valid integer value").arg(text));
        // On an invalid entry TidleTyped stays set and nothing is written.
        return;
    }
    // tidleCount bounds the result to 0..31, so 5000 gives 31 and -100 gives 0.
    TidleCount = tempsensor::tidleCount(ms);
    showTidle();
    if (chbAutoWrite->isOn())
        WriteTIDLE();
    TidleTyped = false;
}

// Polling ----------------------------------------------------------------------------------

void TemperatureSensorPanel::btnPollClick() {
    if (btnPoll->isChecked()) {
        btnPoll->setText(QStringLiteral("Stop Poll"));
        // Polling is the flag FormCloseQuery checks.
        Polling = true;
        poll_->start();
    } else {
        poll_->stop();
        // endPolling only resets the button and Polling, so running it here and again on stopped
        // ends the same way.
        endPolling();
    }
}

bool TemperatureSensorPanel::pollOnce() {
    // A failed read hands false to CyclicRead.
    return ReadTemp() == Status::Success;
}

void TemperatureSensorPanel::endPolling() {
    // Runs whether the poll ended through the button or through CyclicRead's stopped signal.
    btnPoll->setChecked(false);
    btnPoll->setText(QStringLiteral("Poll"));
    Polling = false;
}

bool TemperatureSensorPanel::FormCloseQuery() {
    // true lets the window close; while a poll runs, the user is told to stop it first.
    if (!Polling)
        return true;
    dialogs().inform(this, QString::fromUtf8(tempsensor::StopPollingText));
    return false;
}

// All registers ----------------------------------------------------------------------------

void TemperatureSensorPanel::btnReadAllClick() {
    // Temp is read before Conf, so the temperature is decoded with the configuration as it stood
    // before this click. Tidle is in neither chain and has its own buttons.
    std::vector<TransferStep> steps{[this] { return ReadTemp(); }, [this] { return ReadConfig(); },
                                    [this] { return ReadThyst(); }, [this] { return ReadTOS(); }};
    // Designs with trailingConfig read the configuration once more at the end.
    if (design_.trailingConfig)
        steps.emplace_back([this] { return ReadConfig(); });
    runChain({}, steps);
}

void TemperatureSensorPanel::btnWriteAllClick() {
    // A click that comes while Write All runs (its handler is detached meanwhile) does nothing.
    if (writingAll_)
        return;
    writingAll_ = true;
    // The configuration goes first, then Thyst and TOS, each from the window's values; designs
    // with trailingConfig write the configuration again last.
    std::vector<TransferStep> steps{[this] { return WriteConfig(); },
                                    [this] { return WriteThyst(); }, [this] { return WriteTOS(); }};
    if (design_.trailingConfig)
        steps.emplace_back([this] { return WriteConfig(); });
    runChain({}, steps);
    // The guard is cleared once runChain returns, so the next click runs the chain again.
    writingAll_ = false;
}

} // namespace kelmora
