#include "panels/led/PCA9633.h"

#include "panels/led/LedReadouts.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/FieldExit.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kelmora {

namespace PCA9633 {
std::uint8_t DeviceAddress = 0;
std::uint8_t Mode1Register = 0;
std::uint8_t Mode2Register = 0;
std::uint8_t LedOutRegister = 0;
} // namespace PCA9633

QPointer<TfrmPCA9633> frmPCA9633;

namespace {
using namespace PCA9633;

constexpr int Mode1 = 0x00;
constexpr int Mode2 = 0x01;
constexpr int FirstPwm = 0x02;
constexpr int GrpPwm = 0x06;
constexpr int GrpFreq = 0x07;
constexpr int LedOut = 0x08;
constexpr int FirstAddress = 0x09;

// The mode check boxes: register, bit and the captions of both states. OCH words its captions
// differently after Read All.
struct ModeBox {
    const char* name;
    int reg;
    std::uint8_t mask;
    const char* set;
    const char* clear;
    const char* setAfterRead;
    const char* clearAfterRead;
};

constexpr ModeBox modeTable[] = {
    {"chbSleep", Mode1, 0x10, "<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>",
     "<FONT color=\"#008000\">Normal mode</FONT>", nullptr, nullptr},
    {"chbSUB1", Mode1, 0x08, "Responds to subaddress 1", "Does not respond to subaddress 1",
     nullptr, nullptr},
    {"chbSUB2", Mode1, 0x04, "Responds to subaddress 2", "Does not respond to subaddress 2",
     nullptr, nullptr},
    {"chbSUB3", Mode1, 0x02, "Responds to subaddress 3", "Does not respond to subaddress 3",
     nullptr, nullptr},
    {"chbAllCall", Mode1, 0x01, "Responds to All Call addresses",
     "Does not respond to All Call addresses", nullptr, nullptr},
    {"chbGroupControl", Mode2, 0x20, "Group control = blinking", "Group control = dimming", nullptr,
     nullptr},
    {"chbINVRT", Mode2, 0x10, "Outputs inverted", "Outputs not inverted", nullptr, nullptr},
    {"chbOCH", Mode2, 0x08, "Outputs change on ACK", "Outputs changed on STOP",
     "Outputs changed on ACK", "Outputs change on STOP"},
    {"chbOUTDRV", Mode2, 0x04, "Totem pole outputs", "Open-drain outputs", nullptr, nullptr},
};

constexpr const char* AutoIncrementTexts[] = {
    "Auto-Increment:  None",
    "Auto-Increment:  None",
    "Auto-Increment:  None",
    "Auto-Increment:  None",
    "Auto-Increment:  All registers",
    "Auto-Increment:  Brightness registers only",
    "Auto-Increment:  Global control registers only",
    "Auto-Increment:  Individual/global control registers only",
};
constexpr const char* AutoIncrementAtStart = "Auto-Increment: All registers";

constexpr const char* SliderNames[] = {"trbDC0", "trbDC1",    "trbDC2",
                                       "trbDC3", "trbGRPPWM", "trbGRPFREQ"};

void setReadOut(QWidget* readOut, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(readOut))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(readOut))
        edit->setText(text);
}

template <class T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}
} // namespace

TfrmPCA9633::TfrmPCA9633(MainFrame* frame)
    : DeviceWindow(frame, Options{.hexKeyFilter = true, .openMaximized = true}),
      io_(frame->registerIo([] { return std::optional<std::uint8_t>(DeviceAddress); })) {
    setCaption(QStringLiteral("PCA9632 and PCA9633 Four-bit LED dimmer"));
    build();
    FormCreate();
}

void TfrmPCA9633::FormCreate() {
    Mode1Register = 0x91;
    Mode2Register = 0x05;
    LedOutRegister = 0x00;
    cmbOUTNE->setCurrentIndex(1);
}

// ---- Layout ---------------------------------------------------------------------------------

void TfrmPCA9633::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    auto* modes = new QHBoxLayout;
    modes->addWidget(buildMode1());
    modes->addWidget(buildMode2());
    layout->addLayout(modes);
    auto* pwm = new QHBoxLayout;
    pwm->addWidget(buildPwm(), 2);
    pwm->addWidget(buildGroupRegisters(), 1);
    layout->addLayout(pwm);
    auto* lower = new QHBoxLayout;
    lower->addWidget(buildLedOut(), 2);
    lower->addWidget(buildAddresses(), 1);
    lower->addWidget(buildReset());
    layout->addLayout(lower);
    layout->addStretch();
    // The form as designed: the power-on values, with the captions of their states.
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        const ModeBox& mode = modeTable[box];
        showMode(static_cast<int>(box), PowerOn[static_cast<std::size_t>(mode.reg)] & mode.mask,
                 false);
    }
}

QWidget* TfrmPCA9633::buildTop() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("Device Address"), panel));
    edtAddress = named(new HexByteEdit(panel, 2, HexByteEdit::Completion::None),
                       QStringLiteral("edtAddress"));
    edtAddress->setText(QStringLiteral("C0"));
    edtAddress->setAlignment(Qt::AlignCenter);
    edtAddress->setFixedWidth(40);
    edtAddress->installEventFilter(this);
    row->addWidget(edtAddress);
    chbAutoWrite = named(new AutoWriteBox(panel, true), QStringLiteral("chbAutoWrite"));
    chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
    row->addWidget(chbAutoWrite);
    auto* writeAll =
        named(new QPushButton(QStringLiteral("Write All"), panel), QStringLiteral("btnWriteAll"));
    auto* readAll =
        named(new QPushButton(QStringLiteral("Read All"), panel), QStringLiteral("btnReadAll"));
    connect(writeAll, &QPushButton::clicked, this, &TfrmPCA9633::btnWriteAllClick);
    connect(readAll, &QPushButton::clicked, this, &TfrmPCA9633::btnReadAllClick);
    row->addWidget(writeAll);
    row->addWidget(readAll);
    row->addStretch();
    return panel;
}

QGroupBox* TfrmPCA9633::buildMode1() {
    grbMode1 =
        named(new QGroupBox(QStringLiteral("Mode 1 = 0x91"), this), QStringLiteral("grbMode1"));
    auto* column = new QVBoxLayout(grbMode1);
    lblAutoIncrement = named(new QLabel(QString::fromUtf8(AutoIncrementAtStart), grbMode1),
                             QStringLiteral("lblAutoIncrement"));
    lblAutoIncrement->setStyleSheet(QStringLiteral("background: #FFF8DC; padding: 2px;"));
    column->addWidget(lblAutoIncrement);
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        if (modeTable[box].reg != Mode1)
            continue;
        modeBoxes[box] = named(new HtmlCheckBox(grbMode1), QString::fromUtf8(modeTable[box].name));
        connect(modeBoxes[box], &HtmlCheckBox::clicked, this,
                [this, box] { modeBoxClick(static_cast<int>(box)); });
        column->addWidget(modeBoxes[box]);
    }
    column->addStretch();
    return grbMode1;
}

QGroupBox* TfrmPCA9633::buildMode2() {
    grbMode2 =
        named(new QGroupBox(QStringLiteral("Mode 2 = 0x05"), this), QStringLiteral("grbMode2"));
    auto* column = new QVBoxLayout(grbMode2);
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        if (modeTable[box].reg != Mode2)
            continue;
        modeBoxes[box] = named(new HtmlCheckBox(grbMode2), QString::fromUtf8(modeTable[box].name));
        connect(modeBoxes[box], &HtmlCheckBox::clicked, this,
                [this, box] { modeBoxClick(static_cast<int>(box)); });
        column->addWidget(modeBoxes[box]);
    }
    auto* outne = new QHBoxLayout;
    outne->addWidget(new QLabel(QStringLiteral("OUTNE"), grbMode2));
    cmbOUTNE = named(new QComboBox(grbMode2), QStringLiteral("cmbOUTNE"));
    cmbOUTNE->addItems({QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("10")});
    connect(cmbOUTNE, &QComboBox::activated, this, &TfrmPCA9633::cmbOUTNEChange);
    outne->addWidget(cmbOUTNE);
    outne->addStretch();
    column->addLayout(outne);
    column->addStretch();
    return grbMode2;
}

QSlider* TfrmPCA9633::trackBar(int reg, const QString& name, const QString& caption, int position,
                               QLabel* hexReadOut, QWidget* readOut, QWidget* parent) {
    auto* slider = named(new QSlider(Qt::Vertical, parent), name);
    slider->setRange(0, 255);
    slider->setSingleStep(1);
    slider->setPageStep(16);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(32);
    slider->setMinimumHeight(130);
    slider->setValue(position);
    const auto index = static_cast<std::size_t>(reg - FirstPwm);
    sliders[index] = slider;
    hexReadOuts[index] = hexReadOut;
    readOuts[index] = readOut;
    connect(slider, &QSlider::valueChanged, this, [this, reg](int p) { trackChange(reg, p); });
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, parent), 0, Qt::AlignHCenter);
    column->addWidget(slider, 1, Qt::AlignHCenter);
    column->addWidget(hexReadOut, 0, Qt::AlignHCenter);
    column->addWidget(readOut, 0, Qt::AlignHCenter);
    qobject_cast<QBoxLayout*>(parent->layout())->addLayout(column);
    return slider;
}

QGroupBox* TfrmPCA9633::buildPwm() {
    auto* group =
        named(new QGroupBox(QStringLiteral("PWM Registers"), this), QStringLiteral("grbPWM1"));
    new QHBoxLayout(group);
    for (int n = 0; n < 4; ++n) {
        auto* hex =
            named(new QLabel(QStringLiteral("0x00"), group), QStringLiteral("lblPWM%1").arg(n));
        auto* percent =
            named(new QLabel(QStringLiteral("0.00%"), group), QStringLiteral("stcDC%1").arg(n));
        percent->setMinimumWidth(64);
        percent->setAlignment(Qt::AlignCenter);
        trackBar(FirstPwm + n, QString::fromLatin1(SliderNames[n]), QStringLiteral("PWM%1").arg(n),
                 0, hex, percent, group);
    }
    return group;
}

QGroupBox* TfrmPCA9633::buildGroupRegisters() {
    auto* group =
        named(new QGroupBox(QStringLiteral("Group Registers"), this), QStringLiteral("GroupBox2"));
    new QHBoxLayout(group);
    const struct {
        int reg;
        const char* caption;
        const char* hexName;
        const char* hex;
        const char* readOutName;
        const char* readOut;
        int position;
    } bars[] = {{GrpPwm, "GRPPWM", "lblGRPPWM", "0xFF", "edtGRPPWM", "99.61%", 255},
                {GrpFreq, "GRPFREQ", "lblGRPFREQ", "0x00", "edtGRPFREQ", "0.04 sec", 0}};
    for (const auto& bar : bars) {
        auto* hex = named(new QLabel(QString::fromLatin1(bar.hex), group),
                          QString::fromLatin1(bar.hexName));
        auto* readOut = named(new QLineEdit(QString::fromLatin1(bar.readOut), group),
                              QString::fromLatin1(bar.readOutName));
        readOut->setReadOnly(true);
        readOut->setAlignment(Qt::AlignCenter);
        readOut->setFixedWidth(78);
        trackBar(bar.reg, QString::fromLatin1(SliderNames[bar.reg - FirstPwm]),
                 QString::fromLatin1(bar.caption), bar.position, hex, readOut, group);
    }
    return group;
}

QGroupBox* TfrmPCA9633::buildLedOut() {
    grbLEDOUT = named(new QGroupBox(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x00"), this),
                      QStringLiteral("grbLEDOUT"));
    auto* column = new QVBoxLayout(grbLEDOUT);
    for (int n = 0; n < 4; ++n) {
        auto* list = named(new QComboBox(grbLEDOUT), QStringLiteral("cmbLED%1").arg(n));
        list->addItems({QStringLiteral("LED%1 is off").arg(n), QStringLiteral("LED%1 is on").arg(n),
                        QStringLiteral("LED%1 controlled by PWM%1").arg(n),
                        QStringLiteral("LED%1 controlled by PWM%1 and GRPPWM").arg(n)});
        connect(list, &QComboBox::activated, this, &TfrmPCA9633::cmbLEDChange);
        cmbLED[static_cast<std::size_t>(n)] = list;
        column->addWidget(list);
    }
    column->addStretch();
    return grbLEDOUT;
}

QGroupBox* TfrmPCA9633::buildAddresses() {
    auto* group = named(new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"), this),
                        QStringLiteral("GroupBox4"));
    auto* grid = new QGridLayout(group);
    const char* names[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
    const char* captions[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};
    for (int n = 0; n < 4; ++n) {
        const int reg = FirstAddress + n;
        auto* edit = named(new HexByteEdit(group, 2, HexByteEdit::Completion::None),
                           QString::fromLatin1(names[n]));
        edit->setProperty("Tag", reg);
        edit->setTextDetached(hexByte(PowerOn[static_cast<std::size_t>(reg)]));
        edit->setAlignment(Qt::AlignCenter);
        edit->setFixedWidth(40);
        connect(edit, &HexByteEdit::valueChanged, this,
                [this, reg](std::uint32_t value) { edtSUBADRChange(reg, value); });
        addressEdits[static_cast<std::size_t>(n)] = edit;
        grid->addWidget(new QLabel(QString::fromLatin1(captions[n]), group), n, 0);
        grid->addWidget(edit, n, 1);
    }
    return group;
}

QGroupBox* TfrmPCA9633::buildReset() {
    auto* group =
        named(new QGroupBox(QStringLiteral("Software Reset"), this), QStringLiteral("GroupBox1"));
    auto* column = new QVBoxLayout(group);
    auto* send =
        named(new QPushButton(QStringLiteral("Send"), group), QStringLiteral("AdvGlowButton1"));
    send->setToolTip(QStringLiteral("Send Reset"));
    connect(send, &QPushButton::clicked, this, &TfrmPCA9633::btnSoftwareResetClick);
    column->addWidget(send);
    column->addStretch();
    return group;
}

// ---- Read-outs ------------------------------------------------------------------------------

std::uint8_t& TfrmPCA9633::copyOf(int reg) {
    return reg == Mode1 ? Mode1Register : Mode2Register;
}

void TfrmPCA9633::showMode(int box, bool checked, bool afterRead) {
    const ModeBox& mode = modeTable[box];
    const char* caption = checked ? mode.set : mode.clear;
    if (afterRead && mode.setAfterRead)
        caption = checked ? mode.setAfterRead : mode.clearAfterRead;
    HtmlCheckBox* check = modeBoxes[static_cast<std::size_t>(box)];
    check->setChecked(checked);
    check->setCaption(QString::fromUtf8(caption));
}

void TfrmPCA9633::showGroupCaptions() {
    grbMode1->setTitle(QStringLiteral("Mode 1 = 0x") + hexByte(Mode1Register));
    grbMode2->setTitle(QStringLiteral("Mode 2 = 0x") + hexByte(Mode2Register));
    grbLEDOUT->setTitle(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x") +
                        hexByte(LedOutRegister));
}

void TfrmPCA9633::showAutoIncrement(std::uint8_t mode1) {
    lblAutoIncrement->setText(QString::fromUtf8(AutoIncrementTexts[mode1 >> 5]));
}

// ---- Handlers -------------------------------------------------------------------------------

TAdapterStatus TfrmPCA9633::writeRegister(int reg, std::uint8_t value) {
    return frame()->I2CWriteByte(DeviceAddress, static_cast<std::uint8_t>(reg), value);
}

void TfrmPCA9633::modeBoxClick(int box) {
    const ModeBox& mode = modeTable[box];
    std::uint8_t& copy = copyOf(mode.reg);
    const bool checked = modeBoxes[static_cast<std::size_t>(box)]->isChecked();
    copy = static_cast<std::uint8_t>(checked ? copy | mode.mask : copy & ~mode.mask);
    showMode(box, checked, false);
    showGroupCaptions();
    if (chbAutoWrite->isOn())
        writeRegister(mode.reg, copy);
}

void TfrmPCA9633::cmbOUTNEChange(int index) {
    Mode2Register = static_cast<std::uint8_t>(index | (Mode2Register & 0xFC));
    showGroupCaptions();
    if (chbAutoWrite->isOn())
        writeRegister(Mode2, Mode2Register);
}

void TfrmPCA9633::trackChange(int reg, int position) {
    const auto index = static_cast<std::size_t>(reg - FirstPwm);
    const auto p = static_cast<std::uint8_t>(position);
    hexReadOuts[index]->setText(QStringLiteral("0x") + hexByte(p));
    if (reg == GrpFreq)
        setReadOut(readOuts[index], fixedText(groupBlinkPeriod(p), 5, 2) + QStringLiteral(" sec"));
    else
        setReadOut(readOuts[index], fixedText(dutyCycle(p), 5, 2) + QStringLiteral(" %"));
    if (!chbAutoWrite->isOn())
        return;
    const TAdapterStatus status = writeRegister(reg, p);
    // PWM3 and the group registers give up Auto Write after a failed write.
    if (status != Status::Success && reg >= FirstPwm + 3)
        chbAutoWrite->switchOff();
}

void TfrmPCA9633::cmbLEDChange() {
    LedOutRegister = 0;
    for (int n = 3; n >= 0; --n)
        LedOutRegister = static_cast<std::uint8_t>(
            LedOutRegister * 4 + cmbLED[static_cast<std::size_t>(n)]->currentIndex());
    showGroupCaptions();
    if (chbAutoWrite->isOn())
        writeRegister(LedOut, LedOutRegister);
}

void TfrmPCA9633::edtSUBADRChange(int reg, std::uint32_t value) {
    if (chbAutoWrite->isOn())
        writeRegister(reg, static_cast<std::uint8_t>(value));
}

bool TfrmPCA9633::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtAddress && event->type() == QEvent::FocusOut &&
        leavesField(edtAddress, static_cast<QFocusEvent*>(event)))
        edtAddressExit();
    return DeviceWindow::eventFilter(watched, event);
}

void TfrmPCA9633::edtAddressExit() {
    const QString text = edtAddress->text();
    if (text.isEmpty())
        edtAddress->setText(QStringLiteral("C0"));
    else if (text.size() == 1)
        edtAddress->setText(QStringLiteral("0") + text);
    if (const auto value = edtAddress->value())
        DeviceAddress = static_cast<std::uint8_t>(*value & 0xFE);
}

void TfrmPCA9633::btnWriteAllClick() {
    std::vector<std::uint8_t> image{Mode1Register, Mode2Register};
    for (QSlider* slider : sliders)
        image.push_back(static_cast<std::uint8_t>(slider->value()));
    image.push_back(LedOutRegister);
    for (HexByteEdit* edit : addressEdits) {
        const auto value = edit->value();
        if (!value)
            return;
        image.push_back(static_cast<std::uint8_t>(*value));
    }
    io_.write(AutoIncrementAll, image, Status::HardwareNotDetected);
}

void TfrmPCA9633::btnReadAllClick() {
    std::vector<std::uint8_t> reply;
    const TAdapterStatus status = io_.read(AutoIncrementAll, RegisterCount, reply,
                                           Status::HardwareNotDetected, RegisterIo::Show::No);
    if (status == Status::Success) {
        std::array<std::uint8_t, RegisterCount> registers{};
        std::copy(reply.begin() + 1, reply.begin() + 1 + RegisterCount, registers.begin());
        UpdateControls(registers);
    }
    io_.show(status);
}

void TfrmPCA9633::UpdateControls(const std::array<std::uint8_t, RegisterCount>& registers) {
    applyRegisters(registers, true);
}

void TfrmPCA9633::applyRegisters(const std::array<std::uint8_t, RegisterCount>& registers,
                                 bool afterRead) {
    const AutoWriteBox::Suspension quiet(*chbAutoWrite);
    Mode1Register = registers[Mode1];
    Mode2Register = registers[Mode2];
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        const ModeBox& mode = modeTable[box];
        showMode(static_cast<int>(box), copyOf(mode.reg) & mode.mask, afterRead);
    }
    if (afterRead)
        showAutoIncrement(Mode1Register);
    else
        lblAutoIncrement->setText(QString::fromUtf8(AutoIncrementAtStart));
    cmbOUTNE->setCurrentIndex(Mode2Register & 0x03);
    for (std::size_t i = 0; i < sliders.size(); ++i)
        sliders[i]->setValue(registers[FirstPwm + i]);
    LedOutRegister = registers[LedOut];
    for (std::size_t n = 0; n < cmbLED.size(); ++n)
        cmbLED[n]->setCurrentIndex((LedOutRegister >> (2 * n)) & 0x03);
    showGroupCaptions();
    for (std::size_t n = 0; n < addressEdits.size(); ++n)
        addressEdits[n]->setValue(registers[FirstAddress + n]);
}

void TfrmPCA9633::btnSoftwareResetClick() {
    const AutoWriteBox::Suspension quiet(*chbAutoWrite);
    // The chips' software reset call: A5 5A to the reset address.
    if (frame()->I2CWriteByte(ResetCallAddress, 0xA5, 0x5A) == Status::Success)
        applyRegisters(PowerOn, false);
}

} // namespace kelmora
