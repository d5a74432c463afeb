#include "panels/sensors/LM75.h"

#include "devices/RegisterIo.h"
#include "devices/TransferChain.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/DisplayLook.h"
#include "ui/blocks/NamedControls.h"
#include "ui/blocks/Readouts.h"
#include "ui/blocks/UpDownButtons.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kelmora {

QPointer<TfrmLM75A> frmLM75A;

namespace lm75 {
int temperatureEighths(std::uint16_t word) {
    return static_cast<std::int16_t>(word & 0xFFE0) / 32;
}

int thresholdCount(std::uint16_t word) {
    return static_cast<std::int16_t>(word & 0xFF80) / 128;
}

std::uint16_t thresholdWord(int count) {
    return static_cast<std::uint16_t>(count * 128);
}

QString temperatureText(int eighths) {
    return fixedText(eighths * 0.125, 6, 3) + QStringLiteral("°C");
}

QString thresholdText(int count) {
    return fixedText(count * 0.5, 6, 1) + QStringLiteral("°C");
}

QString wordText(std::uint16_t word) {
    return QStringLiteral("0x") + hexByte(word, 4);
}
} // namespace lm75

namespace {
constexpr const char* addressItems[] = {"0x90", "0x92", "0x94", "0x96",
                                        "0x98", "0x9A", "0x9C", "0x9E"};

constexpr std::uint8_t RegTemp = 0x00;
constexpr std::uint8_t RegConf = 0x01;
constexpr std::uint8_t RegThyst = 0x02;
constexpr std::uint8_t RegTos = 0x03;

// Configuration fields: bits and their place in the byte.
constexpr std::uint8_t ShutdownMask = 0x01;
constexpr std::uint8_t OSModeMask = 0x02;
constexpr std::uint8_t PolarityMask = 0x04;
constexpr std::uint8_t FaultMask = 0x18;

QLabel* caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}
} // namespace

TfrmLM75A::TfrmLM75A(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmLM75A"));
    setWindowTitle(QString::fromUtf8(Caption));
    io_ = new RegisterIo(
        frame->registerIo([this]() -> std::optional<std::uint8_t> { return DeviceAddress; }));
    buildForm();
    FormCreate();
}

TfrmLM75A::~TfrmLM75A() {
    delete io_;
}

void TfrmLM75A::buildForm() {
    auto* grid = new QGridLayout(this);

    QGroupBox* grbAddress = namedGroup("grbAddress", "Device Address", this);
    cmbAddress = new AddressSelector(grbAddress, addressItems);
    cmbAddress->setObjectName(QStringLiteral("cmbAddress"));
    cmbAddress->setToolTip(QStringLiteral("I²C Address Selection"));
    (new QVBoxLayout(grbAddress))->addWidget(cmbAddress);
    connect(cmbAddress, &AddressSelector::addressChosen, this,
            [this](std::uint8_t, int index) { cmbAddressChange(index); });

    QGroupBox* grbAutoWrite = namedGroup("grbAutoWrite", "Automatic Write", this);
    chbAutoWrite = new AutoWriteBox(grbAutoWrite, false);
    chbAutoWrite->setObjectName(QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    (new QVBoxLayout(grbAutoWrite))->addWidget(chbAutoWrite);

    QGroupBox* grbRWAll = namedGroup("grbRWAll", "Read and Write All Registers", this);
    auto* rwLayout = new QHBoxLayout(grbRWAll);
    QPushButton* btnReadAll = namedButton("btnReadAll", "Read All", nullptr, grbRWAll);
    QPushButton* btnWriteAll = namedButton("btnWriteAll", "Write All", nullptr, grbRWAll);
    rwLayout->addWidget(btnReadAll);
    rwLayout->addWidget(btnWriteAll);
    connect(btnReadAll, &QPushButton::clicked, this, &TfrmLM75A::btnReadAllClick);
    connect(btnWriteAll, &QPushButton::clicked, this, &TfrmLM75A::btnWriteAllClick);

    QGroupBox* grbTemp = namedGroup("grbTemp", "Temperature", this);
    auto* tempLayout = new QGridLayout(grbTemp);
    txtTempHex = readout(QStringLiteral("txtTempHex"), QStringLiteral("0xXXXX"), grbTemp);
    txtTempHex->setToolTip(QStringLiteral("Hex value of Temp registers"));
    txtTemp = readout(QStringLiteral("txtTemp"), QStringLiteral("XX °C"), grbTemp);
    QPushButton* btnReadTemp =
        namedButton("btnReadTemp", "Read", "Read temperature registers", grbTemp);
    tempLayout->addWidget(caption("Temp Register", grbTemp), 0, 0);
    tempLayout->addWidget(txtTempHex, 0, 1);
    tempLayout->addWidget(caption("Temperature", grbTemp), 1, 0);
    tempLayout->addWidget(txtTemp, 1, 1);
    tempLayout->addWidget(btnReadTemp, 2, 1);
    connect(btnReadTemp, &QPushButton::clicked, this, &TfrmLM75A::btnReadTempClick);

    QGroupBox* grbConfig = namedGroup("grbConfig", "Configuration Register", this);
    auto* confLayout = new QGridLayout(grbConfig);
    txtConfig = readout(QStringLiteral("txtConfig"), QStringLiteral("0x00"), grbConfig);
    txtConfig->setToolTip(QStringLiteral("Hex value of Configuration register"));
    cmbShutdown =
        namedList("cmbShutdown", {"Normal", "Shut-down"}, "Change shut-down mode", grbConfig);
    cmbOSMode = namedList("cmbOSMode", {"Comparator", "Interrupt"}, "Change OS mode", grbConfig);
    cmbPolarity = namedList("cmbPolarity", {"Low", "High"}, "Change OS Polarity mode", grbConfig);
    cmbOSFault =
        namedList("cmbOSFault", {"1", "2", "4", "6"}, "Change OS Fault Queue mode", grbConfig);
    QPushButton* btnReadConfig =
        namedButton("btnReadConfig", "Read", "Read Configuration register", grbConfig);
    QPushButton* btnWriteConfig =
        namedButton("btnWriteConfig", "Write", "Write Configuration register", grbConfig);
    confLayout->addWidget(caption("Configuration", grbConfig), 0, 0);
    confLayout->addWidget(txtConfig, 0, 1);
    confLayout->addWidget(caption("Shut-down", grbConfig), 1, 0);
    confLayout->addWidget(cmbShutdown, 1, 1);
    confLayout->addWidget(caption("OS Mode", grbConfig), 2, 0);
    confLayout->addWidget(cmbOSMode, 2, 1);
    confLayout->addWidget(caption("OS Polarity", grbConfig), 3, 0);
    confLayout->addWidget(cmbPolarity, 3, 1);
    confLayout->addWidget(caption("OS Fault Queue", grbConfig), 4, 0);
    confLayout->addWidget(cmbOSFault, 4, 1);
    auto* confButtons = new QHBoxLayout;
    confButtons->addWidget(btnReadConfig);
    confButtons->addWidget(btnWriteConfig);
    confLayout->addLayout(confButtons, 5, 0, 1, 2);
    connect(cmbShutdown, &QComboBox::activated, this, &TfrmLM75A::cmbShutdownChange);
    connect(cmbOSMode, &QComboBox::activated, this, &TfrmLM75A::cmbOSModeChange);
    connect(cmbPolarity, &QComboBox::activated, this, &TfrmLM75A::cmbPolarityChange);
    connect(cmbOSFault, &QComboBox::activated, this, &TfrmLM75A::cmbOSFaultChange);
    connect(btnReadConfig, &QPushButton::clicked, this, &TfrmLM75A::btnReadConfigClick);
    connect(btnWriteConfig, &QPushButton::clicked, this, &TfrmLM75A::btnWriteConfigClick);

    // The two threshold groups are alike: step buttons, read-outs, Read and Write.
    struct ThresholdForm {
        const char* group;
        const char* caption;
        const char* name; // Thyst, TOS
        const char* hexHint;
        const char* stepHint;
        const char* readHint;
        const char* writeHint;
    };
    const auto buildThreshold = [this](const ThresholdForm& form, QLabel*& hex, QLabel*& celsius,
                                       const QString& hexText, const QString& celsiusText) {
        const QString name = QString::fromUtf8(form.name);
        QGroupBox* box = namedGroup(form.group, form.caption, this);
        auto* layout = new QGridLayout(box);
        auto* step = new UpDownButtons(QStringLiteral("spn") + name, box);
        if (form.stepHint)
            step->setToolTip(QString::fromUtf8(form.stepHint));
        hex = readout(QStringLiteral("txt%1Hex").arg(name), hexText, box);
        hex->setToolTip(QString::fromUtf8(form.hexHint));
        celsius = readout(QStringLiteral("txt") + name, celsiusText, box);
        auto* read = new QPushButton(QStringLiteral("Read"), box);
        read->setObjectName(QStringLiteral("btnRead") + name);
        read->setToolTip(QString::fromUtf8(form.readHint));
        auto* write = new QPushButton(QStringLiteral("Write"), box);
        write->setObjectName(QStringLiteral("btnWrite") + name);
        write->setToolTip(QString::fromUtf8(form.writeHint));
        layout->addWidget(step, 0, 0, 2, 1);
        layout->addWidget(new QLabel(name + QStringLiteral(" Register"), box), 0, 1);
        layout->addWidget(hex, 0, 2);
        layout->addWidget(new QLabel(name + QStringLiteral(" Temperature"), box), 1, 1);
        layout->addWidget(celsius, 1, 2);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(read);
        buttons->addWidget(write);
        layout->addLayout(buttons, 2, 0, 1, 3);
        return std::tuple{box, step, read, write};
    };
    const auto [grbThyst, spnThyst, btnReadThyst, btnWriteThyst] = buildThreshold(
        {"grbThyst", "Hysteresis register (Thyst)", "Thyst", "Hex value of Thyst registers",
         nullptr, "Read Thyst registers", "Write Thyst registers"},
        txtThystHex, txtThyst, QStringLiteral("0x4B00"), QStringLiteral("75.0°C"));
    const auto [grbTOS, spnTOS, btnReadTOS, btnWriteTOS] = buildThreshold(
        {"grbTOS", "Overtemp shut-down threshold (TOS)", "TOS", "Hex value of TOS registers",
         "Click up/down buttons to change TOS", "Read TOS registers", "Write TOS registers"},
        txtTOSHex, txtTOS, QStringLiteral("0x5000"), QStringLiteral("80.0°C"));
    connect(spnThyst, &UpDownButtons::upClicked, this, &TfrmLM75A::spnThystTempUpClick);
    connect(spnThyst, &UpDownButtons::downClicked, this, &TfrmLM75A::spnThystTempDownClick);
    connect(spnTOS, &UpDownButtons::upClicked, this, &TfrmLM75A::spnTOSTempUpClick);
    connect(spnTOS, &UpDownButtons::downClicked, this, &TfrmLM75A::spnTOSTempDownClick);
    connect(btnReadThyst, &QPushButton::clicked, this, &TfrmLM75A::btnReadThystClick);
    connect(btnWriteThyst, &QPushButton::clicked, this, &TfrmLM75A::btnWriteThystClick);
    connect(btnReadTOS, &QPushButton::clicked, this, &TfrmLM75A::btnReadTOSClick);
    connect(btnWriteTOS, &QPushButton::clicked, this, &TfrmLM75A::btnWriteTOSClick);
    thyst_ = {RegThyst, &ThystCount, txtThystHex, txtThyst};
    tos_ = {RegTos, &TOSCount, txtTOSHex, txtTOS};

    grid->addWidget(grbAddress, 0, 0);
    grid->addWidget(grbAutoWrite, 0, 1);
    grid->addWidget(grbRWAll, 0, 2);
    grid->addWidget(grbTemp, 1, 0);
    grid->addWidget(grbConfig, 1, 1, 2, 1);
    grid->addWidget(grbThyst, 2, 0);
    grid->addWidget(grbTOS, 3, 0);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
}

void TfrmLM75A::FormCreate() {
    cmbAddress->select(0);
    cmbOSFault->setCurrentIndex(0);
    cmbPolarity->setCurrentIndex(0);
    cmbOSMode->setCurrentIndex(0);
    cmbShutdown->setCurrentIndex(0);
    ConfigRegister = 0;
    ThystCount = 150;
    TOSCount = 160;
    DeviceAddress = 0x90;
}

// Transfers --------------------------------------------------------------------------------

void TfrmLM75A::WriteByte(std::uint8_t subaddress, std::uint8_t DataByte) {
    const std::uint8_t bytes[] = {DataByte};
    ReplyBuffer[0] = io_->write(subaddress, bytes, Status::HardwareNotDetected);
}

void TfrmLM75A::ReadByte(std::uint8_t subaddress) {
    io_->read(subaddress, 1, ReplyBuffer, Status::HardwareNotDetected);
}

void TfrmLM75A::ReadWord(std::uint8_t subaddress) {
    io_->read(subaddress, 2, ReplyBuffer, Status::NoHardwareConnected);
}

void TfrmLM75A::WriteWord(std::uint8_t subaddress, std::uint8_t high, std::uint8_t low) {
    const std::uint8_t bytes[] = {high, low};
    ReplyBuffer[0] = io_->write(subaddress, bytes, Status::NoHardwareConnected);
}

// Address ----------------------------------------------------------------------------------

void TfrmLM75A::cmbAddressChange(int index) {
    DeviceAddress = static_cast<std::uint8_t>(0x90 + 2 * index);
}

// Temperature ------------------------------------------------------------------------------

TAdapterStatus TfrmLM75A::readTemp() {
    ReadWord(RegTemp);
    if (status() == Status::Success) {
        const auto word = static_cast<std::uint16_t>(ReplyBuffer[1] << 8 | ReplyBuffer[2]);
        txtTempHex->setText(lm75::wordText(word));
        txtTemp->setText(lm75::temperatureText(lm75::temperatureEighths(word)));
    }
    return status();
}

void TfrmLM75A::btnReadTempClick() {
    readTemp();
}

// Configuration ----------------------------------------------------------------------------

void TfrmLM75A::showConfig() {
    txtConfig->setText(QStringLiteral("0x") + hexByte(ConfigRegister));
}

TAdapterStatus TfrmLM75A::readConfig() {
    ReadByte(RegConf);
    if (status() == Status::Success) {
        ConfigRegister = ReplyBuffer[1];
        showConfig();
        // Selecting items from code runs no change handling: a read never writes.
        cmbShutdown->setCurrentIndex(ConfigRegister & ShutdownMask);
        cmbOSMode->setCurrentIndex((ConfigRegister & OSModeMask) >> 1);
        cmbPolarity->setCurrentIndex((ConfigRegister & PolarityMask) >> 2);
        cmbOSFault->setCurrentIndex((ConfigRegister & FaultMask) >> 3);
    }
    return status();
}

TAdapterStatus TfrmLM75A::writeConfig() {
    WriteByte(RegConf, ConfigRegister);
    return status();
}

void TfrmLM75A::btnReadConfigClick() {
    readConfig();
}

void TfrmLM75A::btnWriteConfigClick() {
    writeConfig();
}

void TfrmLM75A::configChanged(QComboBox* list, std::uint8_t mask, int shift) {
    const int index = std::max(list->currentIndex(), 0);
    ConfigRegister =
        static_cast<std::uint8_t>((ConfigRegister & ~mask) | ((index << shift) & mask));
    showConfig();
    if (chbAutoWrite->isOn())
        writeConfig();
}

void TfrmLM75A::cmbShutdownChange() {
    configChanged(cmbShutdown, ShutdownMask, 0);
}

void TfrmLM75A::cmbOSModeChange() {
    configChanged(cmbOSMode, OSModeMask, 1);
}

void TfrmLM75A::cmbPolarityChange() {
    configChanged(cmbPolarity, PolarityMask, 2);
}

void TfrmLM75A::cmbOSFaultChange() {
    configChanged(cmbOSFault, FaultMask, 3);
}

// Thresholds -------------------------------------------------------------------------------

TAdapterStatus TfrmLM75A::readThreshold(Threshold& threshold) {
    ReadWord(threshold.reg);
    if (status() == Status::Success) {
        const auto word = static_cast<std::uint16_t>(ReplyBuffer[1] << 8 | ReplyBuffer[2]);
        threshold.hex->setText(lm75::wordText(word));
        *threshold.count = lm75::thresholdCount(word);
        threshold.celsius->setText(lm75::thresholdText(*threshold.count));
    }
    return status();
}

TAdapterStatus TfrmLM75A::writeThreshold(const Threshold& threshold) {
    const std::uint16_t word = lm75::thresholdWord(*threshold.count);
    WriteWord(threshold.reg, static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word));
    return status();
}

void TfrmLM75A::stepThreshold(Threshold& threshold, int step) {
    const int count = *threshold.count + step;
    if (count < lm75::MinCount || count > lm75::MaxCount)
        return;
    *threshold.count = count;
    threshold.celsius->setText(lm75::thresholdText(count));
    threshold.hex->setText(lm75::wordText(lm75::thresholdWord(count)));
    if (chbAutoWrite->isOn())
        writeThreshold(threshold);
}

void TfrmLM75A::btnReadThystClick() {
    readThreshold(thyst_);
}

void TfrmLM75A::btnWriteThystClick() {
    writeThreshold(thyst_);
}

void TfrmLM75A::btnReadTOSClick() {
    readThreshold(tos_);
}

void TfrmLM75A::btnWriteTOSClick() {
    writeThreshold(tos_);
}

void TfrmLM75A::spnThystTempUpClick() {
    stepThreshold(thyst_, +1);
}

void TfrmLM75A::spnThystTempDownClick() {
    stepThreshold(thyst_, -1);
}

void TfrmLM75A::spnTOSTempUpClick() {
    stepThreshold(tos_, +1);
}

void TfrmLM75A::spnTOSTempDownClick() {
    stepThreshold(tos_, -1);
}

// All registers ----------------------------------------------------------------------------

void TfrmLM75A::btnReadAllClick() {
    runChain({},
             {[this] { return readTemp(); }, [this] { return readConfig(); },
              [this] { return readThreshold(thyst_); }, [this] { return readThreshold(tos_); }});
}

void TfrmLM75A::btnWriteAllClick() {
    runChain({}, {[this] { return writeConfig(); }, [this] { return writeThreshold(thyst_); },
                  [this] { return writeThreshold(tos_); }});
}

} // namespace kelmora
