/*
 * Drives the PCA9685's sixteen 12-bit PWM channels from one window: mode boxes for MODE1 and
 * MODE2, an OUTNE list, four address edits, an ON and an OFF slider per LED on four tabs, and a
 * tab for ALL_LED_ON, ALL_LED_OFF and PRE_SCALE. RegisterImage mirrors the register bytes from
 * 0x00; the handlers edit it, and with Auto Write on they send the changed register through io_,
 * which asks address() for its target at each transfer. Read All forces MODE1 auto-increment,
 * reads the block and hands it to UpdateControls. The export builds its bytes from the controls
 * through GetRegisterData.
 */
#include "panels/led/PCA9685.h"

#include "link/Frames.h"
#include "panels/led/LedDriverBlocks.h"
#include "panels/led/LedDriverFile.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"
#include "ui/blocks/Readouts.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kelmora {

namespace PCA9685 {
// The device holds the chip's register map with each pair stored low byte first, the same order
// showColumn and writePair use; RegisterImage views all of its bytes.
RegisterDevice Device(RegisterMap{.registers = pca9685::Map,
                                  .order = RegisterMap::ByteOrder::LsbFirst});
std::span<std::uint8_t> RegisterImage = Device.bytes();
// Status of the last writePair. trbDCChange tests it to switch Auto Write off, while byteWrite,
// Write All and Reset leave it untouched.
std::uint8_t WriteStatus = 0;

// Rounds 6103.515625 / (prescale + 1) to whole hertz. The slider's start value 30 gives 196.89,
// shown as 197 Hz; its minimum 3 gives 1526 and its maximum 255 gives 24.
int frequency(int prescale) {
    return static_cast<int>(std::lround(6103.515625 / (prescale + 1)));
}
} // namespace PCA9685

QPointer<TfrmPCA9685> frmPCA9685;

namespace {
using namespace PCA9685;

// Indices into RegisterImage and the chip: MODE1, MODE2 and the first of the four address
// registers, 0x02 to 0x05.
constexpr int Mode1 = 0x00;
constexpr int Mode2 = 0x01;
constexpr int FirstAddress = 0x02;
// The MODE1 bit the window forces on before its block transfers; it equals the chbAutoIncrement
// entry's mask.
constexpr std::uint8_t AutoIncrement = 0x20;

// The mode check boxes: register, bit, the captions when clear and when set, and the set
// caption Read All shows where it words it otherwise.
struct ModeBox {
    const char* name;
    int reg;
    std::uint8_t mask;
    const char* clear;
    const char* set;
    // Alternative wordings showMode uses only after Read All; null keeps the plain clear or set
    // caption.
    const char* setAfterRead = nullptr;
    const char* clearAfterRead = nullptr;
};

constexpr const char* LowPower = "<FONT color=\"#FF0000\">Low-power mode (oscillator off)</FONT>";
// Table order is relied on: each box's index is its slot in modeBoxes, index 4 is the sleep box
// that build relabels, and index 5 is AutoIncrementBox. MODE1's eight bits come first, then
// MODE2's three.
constexpr ModeBox modeTable[] = {
    {"chbAllCall", Mode1, 0x01, "Does not respond to All Call addresses",
     "Responds to All Call addresses"},
    {"chbSUB3", Mode1, 0x02, "Does not respond to subaddress 3", "Responds to subaddress 3"},
    {"chbSUB2", Mode1, 0x04, "Does not respond to subaddress 2", "Responds to subaddress 2"},
    {"chbSUB1", Mode1, 0x08, "Does not respond to subaddress 1", "Responds to subaddress 1"},
    {"chbSleep", Mode1, 0x10, "<FONT color=\"#008000\">Normal mode</FONT>",
     "<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>", LowPower},
    {"chbAutoIncrement", Mode1, 0x20, "Auto-Increment: All registers",
     "Auto-Increment: All registers"},
    {"chbEXTCLK", Mode1, 0x40, "Use internal clock", "Use EXTCLK pin clock", "Use EXTCLK pin"},
    {"chbRestart", Mode1, 0x80, "Restart disabled", "Restart enabled"},
    {"chbOUTDRV", Mode2, 0x04, "Open-drain outputs", "Totem pole outputs"},
    {"chbOCH", Mode2, 0x08, "Outputs changed on STOP", "Outputs change on ACK",
     "Outputs changed on ACK", "Outputs change on STOP"},
    {"chbINVRT", Mode2, 0x10, "Outputs not inverted", "Outputs inverted"},
};
// Must equal chbAutoIncrement's index in modeTable; that box is made display-only and gets no
// click handler.
constexpr std::size_t AutoIncrementBox = 5;

// The window reads the answer to its block writes (the register pairs, PRE_SCALE, Write All and
// the software reset) as one byte, the adapter's status; the byte writes of MODE1, MODE2 and the
// address registers read theirs as two.
constexpr std::size_t BlockWriteAsked = 1;

// Object names and titles of the four PWM tabs; each tab holds eight columns, the ON and OFF pairs
// of four LEDs.
constexpr const char* TabNames[] = {"tabPWM0", "tabPWM8", "tabPWM9", "tabPWM13"};
constexpr const char* TabTitles[] = {" PWM 0 to 3 ", " PWM 4 to 7 ", "PWM 8 to 11 ",
                                     "PWM 12 to 15 "};

// Four upper-case hex digits with leading zeros, e.g. 4096 becomes 1000 and 0x1A34 becomes 1A34.
QString hexWord(std::uint16_t value) {
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// Masks to the 12-bit count so the full bit is ignored: 0x1800 and 0x0800 both give 2048 * 100 /
// 4096 = 50.00%.
QString percentText(int count) {
    return fixedText((count & 0xFFF) * 100.0 / 4096.0, 5, 2) + QStringLiteral("%");
}

// Sets the Qt object name and returns the same pointer, so widgets are named where they are
// created; buildTop later finds the reset button by this name.
template <class T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Vertical slider over the 12-bit count 0 to 4095, with a tick and a page step every 256 counts,
// sixteen steps over the range.
QSlider* countSlider(QWidget* parent, const QString& name) {
    auto* slider = named(new QSlider(Qt::Vertical, parent), name);
    slider->setRange(0, 4095);
    slider->setSingleStep(1);
    slider->setPageStep(256);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(256);
    slider->setMinimumHeight(180);
    return slider;
}

// Sunken, centred label used for every hex, percent and frequency read-out.
QLabel* readOut(QWidget* parent, const QString& name, const QString& text) {
    auto* label = named(new QLabel(text, parent), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(56);
    return label;
}
} // namespace

// io_ asks address() at each transfer, so it uses whatever the address edit holds then; that edit
// exists only after build() has run.
TfrmPCA9685::TfrmPCA9685(MainFrame* frame)
    : DeviceWindow(frame, Options{.hexKeyFilter = true, .openMaximized = true}),
      io_(frame->registerIo([this] { return address(); })) {
    setCaption(QStringLiteral("PCA9685 16-channel 12-bit LED driver"));
    // FormCreate: the image as the chip comes out of power-on, with auto-increment.
    Device.reset();
    RegisterImage[Mode1] |= AutoIncrement;
    WriteStatus = 0;
    build();
    addLedFileMenu(*this, [this] { mnuExportClick(); });
}

// ---- Layout ---------------------------------------------------------------------------------

void TfrmPCA9685::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    auto* upper = new QHBoxLayout;
    upper->addWidget(buildMode(Mode1));
    upper->addWidget(buildMode(Mode2));
    upper->addWidget(buildAddresses());
    layout->addLayout(upper);
    pagRegisters = named(new QTabWidget(this), QStringLiteral("pagRegisters"));
    for (int tab = 0; tab < 4; ++tab)
        pagRegisters->addTab(buildColumns(tab), QString::fromLatin1(TabTitles[tab]));
    pagRegisters->addTab(buildControlRegisters(), QStringLiteral("Control Registers"));
    layout->addWidget(pagRegisters, 1);
    // Sets each mode box and its caption from the image bits, using the plain captions rather than
    // the after-read ones; modeBoxes and both group boxes exist by now.
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        const ModeBox& mode = modeTable[box];
        showMode(int(box), RegisterImage[std::size_t(mode.reg)] & mode.mask, false);
    }
    // This replaces whichever sleep caption the loop chose, and it stays until the box is clicked
    // or Read All runs.
    modeBoxes[4]->setCaption(QString::fromUtf8(LowPower)); // the form's own text
    showGroupCaptions();
}

QWidget* TfrmPCA9685::buildTop() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    addAddressAndAutoWrite(panel, row, edtAddress, chbAutoWrite, [this] { edtAddressExit(); });
    // Each button's object name, caption and slot; the reset entry's name must match the lookup
    // after the loop.
    const struct {
        const char* name;
        const char* caption;
        void (TfrmPCA9685::*slot)();
    } buttons[] = {{"btnWriteAll", "Write All", &TfrmPCA9685::btnWriteAllClick},
                   {"btnReadAll", "Read All", &TfrmPCA9685::btnReadAllClick},
                   {"AdvGlowButton2", "Reset", &TfrmPCA9685::btnSoftwareResetClick}};
    for (const auto& button : buttons) {
        auto* push = named(new QPushButton(QString::fromLatin1(button.caption), panel),
                           QString::fromLatin1(button.name));
        connect(push, &QPushButton::clicked, this, button.slot);
        row->addWidget(push);
    }
    // Found by the object name given in the table above.
    findChild<QPushButton*>(QStringLiteral("AdvGlowButton2"))
        ->setToolTip(QStringLiteral("Send Reset"));
    row->addStretch();
    return panel;
}

QGroupBox* TfrmPCA9685::buildMode(int reg) {
    // grbMode1 and grbMode2 are stored here because showGroupCaptions writes their titles.
    auto* group = named(new QGroupBox(this),
                        reg == Mode1 ? QStringLiteral("grbMode1") : QStringLiteral("grbMode2"));
    (reg == Mode1 ? grbMode1 : grbMode2) = group;
    auto* column = new QVBoxLayout(group);
    // Each box goes into the modeBoxes slot of its table index, so MODE1's and MODE2's boxes fill
    // separate slots of one array.
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        if (modeTable[box].reg != reg)
            continue;
        modeBoxes[box] = named(new HtmlCheckBox(group), QString::fromUtf8(modeTable[box].name));
        if (box == AutoIncrementBox)
            makeDisplayOnly(modeBoxes[box]); // always set: the window's transfers need it
        else
            connect(modeBoxes[box], &HtmlCheckBox::clicked, this,
                    [this, box] { modeBoxClick(int(box)); });
        column->addWidget(modeBoxes[box]);
    }
    if (reg == Mode2) {
        auto* outne = new QHBoxLayout;
        outne->addWidget(new QLabel(QStringLiteral("OUTNE"), group));
        cmbOUTNE = outneList(group, OutneTexts);
        cmbOUTNE->setCurrentIndex(0);
        // activated fires only on a user's choice, so UpdateControls setting the index sends
        // nothing.
        connect(cmbOUTNE, &QComboBox::activated, this, &TfrmPCA9685::cmbOUTNEChange);
        outne->addWidget(cmbOUTNE);
        outne->addStretch();
        column->addLayout(outne);
    }
    column->addStretch();
    return group;
}

QGroupBox* TfrmPCA9685::buildAddresses() {
    // Starting values of the four address registers, taken from the image after Device.reset().
    std::array<std::uint8_t, 4> values{};
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = RegisterImage[FirstAddress + n];
    return subAddressGroup(this, FirstAddress, values, addressEdits,
                           [this](int reg, std::uint32_t value) { edtSUBADRChange(reg, value); });
}

QWidget* TfrmPCA9685::buildColumns(int tab) {
    auto* page = named(new QWidget(this), QString::fromLatin1(TabNames[tab]));
    auto* row = new QHBoxLayout(page);
    // Tab t holds k = 8t to 8t + 7. Here k / 2 is the LED, an even k its ON count and an odd k its
    // OFF count, so tab 1 shows LED4 ON through LED7 OFF.
    for (int k = tab * 8; k < tab * 8 + 8; ++k) {
        const int led = k / 2;
        const bool on = k % 2 == 0;
        const auto at = std::size_t(k);
        auto* column = new QVBoxLayout;
        stPWM[at] =
            named(new QLabel(QStringLiteral("LED%1 %2").arg(led).arg(on ? "ON" : "OFF"), page),
                  QStringLiteral("stPWM%1").arg(k));
        lblPWM[at] = readOut(page, QStringLiteral("lblPWM%1").arg(k),
                             on ? QStringLiteral("0000") : QStringLiteral("1000"));
        trbDC[at] = countSlider(page, QStringLiteral("trbDC%1").arg(k));
        trbDC[at]->setProperty("Tag", k);
        stcDC[at] = readOut(page, QStringLiteral("stcDC%1").arg(k), QStringLiteral("0.00%"));
        chbLED[at] = named(
            new QCheckBox(QStringLiteral("LED%1 Full %2").arg(led).arg(on ? "On" : "Off"), page),
            on ? QStringLiteral("chbLEDOn%1").arg(led) : QStringLiteral("chbLEDOff%1").arg(led));
        chbLED[at]->setProperty("Tag", k);
        // The OFF column starts at 1000 with its full box checked, and the ON column at 0000
        // unchecked. Both are set before the handlers are connected, so building sends nothing.
        chbLED[at]->setChecked(!on);
        // valueChanged also fires on setValue, so UpdateControls runs trbDCChange for each column
        // it changes; clicked fires only for the user.
        connect(trbDC[at], &QSlider::valueChanged, this, [this, k] { trbDCChange(k); });
        connect(chbLED[at], &QCheckBox::clicked, this, [this, k] { chbLEDClick(k); });
        column->addWidget(stPWM[at], 0, Qt::AlignHCenter);
        column->addWidget(lblPWM[at], 0, Qt::AlignHCenter);
        column->addWidget(trbDC[at], 1, Qt::AlignHCenter);
        column->addWidget(stcDC[at], 0, Qt::AlignHCenter);
        column->addWidget(chbLED[at], 0, Qt::AlignHCenter);
        row->addLayout(column);
    }
    row->addStretch();
    return page;
}

QWidget* TfrmPCA9685::buildControlRegisters() {
    auto* page = named(new QWidget(this), QStringLiteral("tabGroup"));
    auto* row = new QHBoxLayout(page);
    auto* prescale = new QVBoxLayout;
    prescale->addWidget(new QLabel(QStringLiteral("PRE_SCALE"), page), 0, Qt::AlignHCenter);
    lblPrescale = readOut(page, QStringLiteral("lblPrescale"), QStringLiteral("0x1E"));
    prescale->addWidget(lblPrescale, 0, Qt::AlignHCenter);
    trbPrescale = named(new QSlider(Qt::Vertical, page), QStringLiteral("trbPrescale"));
    // PRE_SCALE runs from 3 to 255. The start value 30 matches the 0x1E and 197 Hz read-outs, and
    // it is set before connecting, so building writes nothing.
    trbPrescale->setRange(3, 255);
    trbPrescale->setValue(30);
    trbPrescale->setTickPosition(QSlider::TicksBothSides);
    trbPrescale->setTickInterval(16);
    trbPrescale->setMinimumHeight(180);
    connect(trbPrescale, &QSlider::valueChanged, this, &TfrmPCA9685::trbPrescaleChange);
    prescale->addWidget(trbPrescale, 1, Qt::AlignHCenter);
    lblFrequency = readOut(page, QStringLiteral("lblFrequency"), QStringLiteral("197 Hz"));
    prescale->addWidget(lblFrequency, 0, Qt::AlignHCenter);
    row->addLayout(prescale);
    row->addSpacing(24);
    // Builds the ALL_LED_ON column, then ALL_LED_OFF.
    for (const bool on : {true, false}) {
        auto* column = new QVBoxLayout;
        const QString which = on ? QStringLiteral("On") : QStringLiteral("Off");
        column->addWidget(
            new QLabel(on ? QStringLiteral("ALL_LED_ON") : QStringLiteral("ALL_LED_OFF"), page), 0,
            Qt::AlignHCenter);
        QLabel* value =
            readOut(page, QStringLiteral("lblAll%1Value").arg(which), QStringLiteral("1000"));
        QSlider* slider = countSlider(page, QStringLiteral("trbAll%1").arg(which));
        QLabel* percent =
            readOut(page, QStringLiteral("lblAll%1Percent").arg(which), QStringLiteral("0.00%"));
        auto* full = named(new QCheckBox(on ? QStringLiteral("All LEDs Full On")
                                            : QStringLiteral("All LED Full Off"),
                                         page),
                           QStringLiteral("chbAll_LED_%1").arg(which));
        // Both sliders start at 0 with the full box checked, hence the 1000 read-outs. The
        // pointers stored next are what allLed and GetRegisterData read, since the ALL_LED values
        // live only in these controls and not in RegisterImage.
        full->setChecked(true);
        (on ? lblAllOnValue : lblAllOffValue) = value;
        (on ? trbAllOn : trbAllOff) = slider;
        (on ? lblAllOnPercent : lblAllOffPercent) = percent;
        (on ? chbAll_LED_On : chbAll_LED_Off) = full;
        connect(slider, &QSlider::valueChanged, this,
                on ? &TfrmPCA9685::trbAllOnChange : &TfrmPCA9685::trbAllOffChange);
        connect(full, &QCheckBox::clicked, this,
                on ? &TfrmPCA9685::chbAll_LED_OnClick : &TfrmPCA9685::chbAll_LED_OffClick);
        column->addWidget(value, 0, Qt::AlignHCenter);
        column->addWidget(slider, 1, Qt::AlignHCenter);
        column->addWidget(percent, 0, Qt::AlignHCenter);
        column->addWidget(full, 0, Qt::AlignHCenter);
        row->addLayout(column);
        row->addSpacing(24);
    }
    row->addStretch();
    return page;
}

void TfrmPCA9685::setAddressText(const QString& text) {
    edtAddress->setText(text);
}

// ---- Read-outs ------------------------------------------------------------------------------

void TfrmPCA9685::showMode(int box, bool checked, bool afterRead) {
    const ModeBox& mode = modeTable[box];
    // After Read All an entry's alternative wording wins, e.g. chbOCH read clear shows Outputs
    // change on STOP. setChecked emits no clicked, so this never runs modeBoxClick.
    const char* caption = checked ? mode.set : mode.clear;
    if (afterRead && checked && mode.setAfterRead)
        caption = mode.setAfterRead;
    if (afterRead && !checked && mode.clearAfterRead)
        caption = mode.clearAfterRead;
    modeBoxes[std::size_t(box)]->setChecked(checked);
    modeBoxes[std::size_t(box)]->setCaption(QString::fromUtf8(caption));
}

void TfrmPCA9685::showGroupCaptions() {
    // The titles show the image bytes, so they are refreshed after every change to MODE1 or MODE2.
    grbMode1->setTitle(QStringLiteral("Mode 1 = 0x") + hexByte(RegisterImage[Mode1]));
    grbMode2->setTitle(QStringLiteral("Mode 2 = 0x") + hexByte(RegisterImage[Mode2]));
}

void TfrmPCA9685::showColumn(int k, std::uint16_t value) {
    // Keeps the image in step with the column: 0x1800 stores 0x00 at the pair's low register and
    // 0x18 at the next one.
    lblPWM[std::size_t(k)]->setText(hexWord(value));
    RegisterImage[std::size_t(FirstPair + 2 * k)] = static_cast<std::uint8_t>(value & 0xFF);
    RegisterImage[std::size_t(FirstPair + 2 * k + 1)] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t TfrmPCA9685::columnValue(int k) const {
    const auto at = std::size_t(k);
    // The slider's count, with Full ORed in while the column's full box is checked.
    return static_cast<std::uint16_t>(trbDC[at]->value() | (chbLED[at]->isChecked() ? Full : 0));
}

// ---- Handlers -------------------------------------------------------------------------------

std::optional<std::uint8_t> TfrmPCA9685::address() {
    // nullopt when the edit holds no value; Read All stops when io_ then reports the address
    // refused.
    const auto value = edtAddress->value();
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value & 0xFE); // a typed odd address is no read frame
}

void TfrmPCA9685::writePair(std::uint8_t reg, std::uint16_t value, int bytes) {
    // Low byte first, then high; bytes = 1 sends only the low byte, as PRE_SCALE needs. For
    // example, 0x1A34 goes out as 34 1A.
    const std::uint8_t values[] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    // Only this write records its status in WriteStatus.
    WriteStatus = io_.write(reg, std::span<const std::uint8_t>(values, std::size_t(bytes)),
                            Status::HardwareNotDetected, RegisterIo::Show::Yes, BlockWriteAsked);
}

// Single-byte write for MODE1, MODE2 and the address registers; its status is not kept.
void TfrmPCA9685::byteWrite(std::uint8_t reg, std::uint8_t value) {
    const std::uint8_t values[] = {value};
    io_.write(reg, values, Status::HardwareNotDetected);
}

void TfrmPCA9685::trbDCChange(int k) {
    const std::uint16_t value = columnValue(k);
    // The image is updated even with Auto Write off, so Write All later sends what the sliders
    // show.
    stcDC[std::size_t(k)]->setText(percentText(value));
    showColumn(k, value);
    if (!chbAutoWrite->isOn())
        return;
    writePair(static_cast<std::uint8_t>(FirstPair + 2 * k), value);
    // Switches Auto Write off when io_ rates the write's status as a bus failure.
    if (io_.failedOnBus(WriteStatus))
        chbAutoWrite->switchOff();
}

// The percent read-out needs no update, since percentText ignores the full bit. A failed write
// here leaves Auto Write on.
void TfrmPCA9685::chbLEDClick(int k) {
    const std::uint16_t value = columnValue(k);
    showColumn(k, value);
    if (chbAutoWrite->isOn())
        writePair(static_cast<std::uint8_t>(FirstPair + 2 * k), value);
}

// fromSlider is true for slider changes, which also refresh the percent read-out; box clicks
// change only the hex value.
void TfrmPCA9685::allLed(bool on, bool fromSlider) {
    QSlider* slider = on ? trbAllOn : trbAllOff;
    QCheckBox* full = on ? chbAll_LED_On : chbAll_LED_Off;
    if (fromSlider)
        (on ? lblAllOnPercent : lblAllOffPercent)->setText(percentText(slider->value()));
    // AllLedOn and AllLedOff are the registers of the two pairs, and writePair sends the value low
    // byte first.
    const auto value = static_cast<std::uint16_t>(slider->value() | (full->isChecked() ? Full : 0));
    (on ? lblAllOnValue : lblAllOffValue)->setText(hexWord(value));
    if (chbAutoWrite->isOn())
        writePair(on ? AllLedOn : AllLedOff, value);
}

void TfrmPCA9685::trbAllOnChange() {
    allLed(true, true);
}

void TfrmPCA9685::chbAll_LED_OnClick() {
    allLed(true, false);
}

void TfrmPCA9685::trbAllOffChange() {
    allLed(false, true);
}

void TfrmPCA9685::chbAll_LED_OffClick() {
    allLed(false, false);
}

void TfrmPCA9685::trbPrescaleChange() {
    // The slider keeps p within 3 to 255, a single byte, and writePair sends only that low byte.
    const int p = trbPrescale->value();
    lblPrescale->setText(QStringLiteral("0x") + hexByte(static_cast<std::uint8_t>(p)));
    lblFrequency->setText(QString::number(frequency(p)) + QStringLiteral(" Hz"));
    if (chbAutoWrite->isOn())
        writePair(PreScale, static_cast<std::uint16_t>(p), 1);
}

void TfrmPCA9685::modeBoxClick(int box) {
    const ModeBox& mode = modeTable[box];
    std::uint8_t& copy = RegisterImage[std::size_t(mode.reg)];
    const bool checked = modeBoxes[std::size_t(box)]->isChecked();
    // Sets or clears only this box's bit, then sends the whole register; checking chbSUB1 (0x08)
    // turns 0x20 into 0x28.
    copy = static_cast<std::uint8_t>(checked ? copy | mode.mask : copy & ~mode.mask);
    showMode(box, checked, false);
    showGroupCaptions();
    if (chbAutoWrite->isOn())
        byteWrite(static_cast<std::uint8_t>(mode.reg), copy);
}

void TfrmPCA9685::cmbOUTNEChange(int index) {
    // The list index replaces bits 1-0 and the other bits are kept, so MODE2 0x04 with index 2
    // becomes 0x06.
    RegisterImage[Mode2] = static_cast<std::uint8_t>(index | (RegisterImage[Mode2] & 0xFC));
    showGroupCaptions();
    if (chbAutoWrite->isOn())
        byteWrite(Mode2, RegisterImage[Mode2]);
}

void TfrmPCA9685::edtSUBADRChange(int reg, std::uint32_t value) {
    // Only the low byte of the edit's value is stored and sent.
    RegisterImage[std::size_t(reg)] = static_cast<std::uint8_t>(value);
    if (chbAutoWrite->isOn())
        byteWrite(static_cast<std::uint8_t>(reg), static_cast<std::uint8_t>(value));
}

void TfrmPCA9685::edtAddressExit() {
    // Empty text becomes C0 and a single digit gets a leading zero, so 8 becomes 08; longer text
    // is left as typed.
    const QString text = edtAddress->text();
    if (text.isEmpty())
        edtAddress->setText(QStringLiteral("C0"));
    else if (text.size() == 1)
        edtAddress->setText(QStringLiteral("0") + text);
}

void TfrmPCA9685::btnWriteAllClick() {
    // Auto-increment is set before the block so the chip steps through the registers. The write
    // covers ImageRegisters bytes from 0x00, and its status is not kept.
    RegisterImage[Mode1] |= AutoIncrement;
    io_.write(0x00, std::span<const std::uint8_t>(RegisterImage.data(), ImageRegisters),
              Status::HardwareNotDetected, RegisterIo::Show::Yes, BlockWriteAsked);
}

void TfrmPCA9685::btnReadAllClick() {
    // MODE1 with auto-increment first, so that the block read steps through the registers.
    RegisterImage[Mode1] |= AutoIncrement;
    showGroupCaptions();
    const RegisterIo::Operation whole(io_);
    // This first transfer also tries the address; if the edit is refused, nothing more is sent.
    byteWrite(Mode1, RegisterImage[Mode1]);
    if (io_.addressRefused())
        return; // an address that is no hex ends Read All at its one conversion error
    // The reply's first byte precedes the register values, which is why UpdateControls gets it
    // from reply[1] on and PRE_SCALE is taken from prescale[1].
    std::vector<std::uint8_t> reply;
    const ReadResult result =
        io_.read(0x00, ImageRegisters, reply, Status::HardwareNotDetected, RegisterIo::Show::No);
    // Only a whole reply with status 0 holds register values.
    if (result.complete && result.status == Status::Success)
        UpdateControls(std::vector<std::uint8_t>(reply.begin() + 1, reply.end()));
    // The status is shown once, after any control updates, whatever the outcome.
    io_.show(result.status);
    // PRE_SCALE is read on its own, after the block.
    std::vector<std::uint8_t> prescale;
    const ReadResult scale =
        io_.read(PreScale, 1, prescale, Status::HardwareNotDetected, RegisterIo::Show::No);
    if (scale.complete && scale.status == Status::Success) {
        // setValue runs trbPrescaleChange through valueChanged; the Suspension spans it, as it
        // does in UpdateControls.
        const AutoWriteBox::Suspension quiet(*chbAutoWrite);
        trbPrescale->setValue(prescale[1]); // below 3 the slider stays at its minimum
    }
}

void TfrmPCA9685::UpdateControls(const std::vector<std::uint8_t>& readData) {
    // Setting sliders and boxes below runs their change handlers; the Suspension covers all of
    // them.
    const AutoWriteBox::Suspension quiet(*chbAutoWrite);
    // MODE1 keeps auto-increment forced on whatever the chip returned, so the display-only box
    // stays checked.
    RegisterImage[Mode1] = readData[Mode1] | AutoIncrement;
    RegisterImage[Mode2] = readData[Mode2];
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        const ModeBox& mode = modeTable[box];
        showMode(int(box), RegisterImage[std::size_t(mode.reg)] & mode.mask, true);
    }
    showGroupCaptions();
    // OUTNE is bits 1-0 of MODE2.
    cmbOUTNE->setCurrentIndex(readData[Mode2] & 0x03);
    for (std::size_t n = 0; n < addressEdits.size(); ++n) {
        RegisterImage[FirstAddress + n] = readData[FirstAddress + n];
        addressEdits[n]->setValue(readData[FirstAddress + n]);
    }
    for (int k = 0; k < Columns; ++k) {
        const std::size_t low = std::size_t(FirstPair + 2 * k);
        const auto at = std::size_t(k);
        // The slider takes the 12-bit count and the box takes bit 4 of the high byte. Low 0x34 and
        // high 0x1A give slider 0xA34 (2612), the box checked and the read-out 1A34.
        trbDC[at]->setValue(readData[low] + 256 * (readData[low + 1] & 0x0F));
        // The box is set after the slider, so trbDCChange stored the pair with the old box state.
        // Bits above the full bit never reach the controls, which is why the image is rewritten
        // below.
        chbLED[at]->setChecked(readData[low + 1] & 0x10);
        lblPWM[at]->setText(
            hexWord(static_cast<std::uint16_t>(readData[low] + 256 * readData[low + 1])));
        // The image holds the pair as read, whatever the slider's change handling stored.
        RegisterImage[low] = readData[low];
        RegisterImage[low + 1] = readData[low + 1];
    }
}

void TfrmPCA9685::btnSoftwareResetClick() {
    // The general call's software reset: 06 to address 00. The window keeps its values.
    const std::uint8_t reset[] = {0x06};
    // Sent to address 0x00 directly rather than through address(), so the address edit plays no
    // part; the answer is read as one byte.
    io_.writeFrame(Frame::i2cWrite(0x00, reset), Status::HardwareNotDetected, RegisterIo::Show::Yes,
                   BlockWriteAsked);
}

std::optional<std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>>
TfrmPCA9685::GetRegisterData() {
    // Built from the controls, not from RegisterImage; bytes the loops below leave alone stay
    // zero.
    std::vector<std::uint8_t> first(ImageRegisters, 0);
    std::uint8_t mode1 = 0;
    // MODE2 starts from the OUTNE index in bits 1-0, then each checked box ORs in its mask; the
    // display-only auto-increment box counts as shown.
    std::uint8_t mode2 = static_cast<std::uint8_t>(cmbOUTNE->currentIndex());
    for (std::size_t box = 0; box < std::size(modeTable); ++box)
        if (modeBoxes[box]->isChecked())
            (modeTable[box].reg == Mode1 ? mode1 : mode2) |= modeTable[box].mask;
    first[Mode1] = mode1;
    first[Mode2] = mode2;
    for (std::size_t n = 0; n < addressEdits.size(); ++n) {
        const auto value = addressEdits[n]->value();
        // Any address edit without a value abandons the whole export.
        if (!value)
            return std::nullopt;
        first[FirstAddress + n] = static_cast<std::uint8_t>(*value);
    }
    for (int k = 0; k < Columns; ++k) {
        const std::uint16_t value = columnValue(k);
        first[std::size_t(FirstPair + 2 * k)] = static_cast<std::uint8_t>(value & 0xFF);
        first[std::size_t(FirstPair + 2 * k + 1)] = static_cast<std::uint8_t>(value >> 8);
    }
    const auto allOn =
        static_cast<std::uint16_t>(trbAllOn->value() | (chbAll_LED_On->isChecked() ? Full : 0));
    const auto allOff =
        static_cast<std::uint16_t>(trbAllOff->value() | (chbAll_LED_Off->isChecked() ? Full : 0));
    // Five bytes in the order the export writes them from AllLedOn: ON low and high, OFF low and
    // high, then PRE_SCALE.
    std::vector<std::uint8_t> second{
        static_cast<std::uint8_t>(allOn & 0xFF), static_cast<std::uint8_t>(allOn >> 8),
        static_cast<std::uint8_t>(allOff & 0xFF), static_cast<std::uint8_t>(allOff >> 8),
        static_cast<std::uint8_t>(trbPrescale->value())};
    return std::make_pair(std::move(first), std::move(second));
}

void TfrmPCA9685::mnuExportClick() {
    exportRegisterData(*this, QStringLiteral("PCA9685 Data File"),
                       [this]() -> std::optional<std::vector<LedRegisterExport::Block>> {
                           auto values = GetRegisterData();
                           if (!values)
                               return std::nullopt;
                           // The first block goes at register 0x00 and the second at AllLedOn; a
                           // missing address value passes on as nullopt.
                           return std::vector<LedRegisterExport::Block>{
                               {0x00, std::move(values->first)},
                               {AllLedOn, std::move(values->second)}};
                       });
}

} // namespace kelmora
