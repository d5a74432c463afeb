/*
 * Builds and runs one window for the PWM LED drivers described by a Layout, either as tabs (PWM
 * pages of eight, a group tab, an LEDOUT tab) or as a single form of group boxes. The register
 * values live in the device's byte image; each control handler first stores its register there and
 * then, while Auto Write is on, asks the device to write that register. Read All and the software
 * reset both go through applyRegisters, which redraws every control with Auto Write suspended. The
 * constructor binds the device to an I/O whose address comes from address(), and the destructor
 * unbinds it.
 */
#include "panels/led/PwmDriver.h"

#include "link/Frames.h"
#include "panels/led/LedDriverBlocks.h"
#include "panels/led/LedDriverFile.h"
#include "panels/led/LedReadouts.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelmora {

using namespace PwmDriver;

namespace {
// This is the size of the array shownPowerOn fills. startValues keeps only the first
// registerCount() bytes, so no layout may count more than 0x27 registers.
constexpr std::size_t Pca963xRegisters = 0x27; // the most a chip of the family has
// Register numbers inside the image. PWM slider index n maps to FirstPwm + n, and the two group
// sliders follow the last channel.
constexpr int Mode1 = 0x00;
constexpr int Mode2 = 0x01;
constexpr int FirstPwm = 0x02;

// The mode check boxes: register, bit and the captions of both states. OCH words its captions
// differently after Read All.
struct ModeBox {
    // The object name the check box gets. modeCaption compares it with the layout's own captions.
    const char* name;
    int reg;
    std::uint8_t mask;
    const char* set;
    const char* clear;
    // Null in every entry except OCH. For a box with null here, a read shows the same captions as
    // a click.
    const char* setAfterRead;
    const char* clearAfterRead;
};

// A box's index in this table is its number in modeBoxes and in the clicked lambda, so reordering
// the entries also moves OutDrvBox.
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
// The index of chbOUTDRV. buildMode leaves this box out, so modeBoxes[8] stays null, when the
// layout has no OUTNE items.
constexpr std::size_t OutDrvBox = 8;

// Indexed by MODE1 >> 5 after a read. For example, MODE1 = 0x81 gives 0x81 >> 5 = 4, "All
// registers".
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
// The caption shown when the window is built and after a software reset, in place of a decoded
// MODE1.
constexpr const char* AutoIncrementAtStart = "Auto-Increment: All registers";
// MODE2 bits 2-0 of the chips without OUTNE and OUTDRV.
constexpr std::uint8_t FixedMode2 = 0x05;

// Channel read-outs are QLabels and group read-outs are QLineEdits; a widget of any other type is
// left unchanged.
void setReadOut(QWidget* readOut, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(readOut))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(readOut))
        edit->setText(text);
}

// Returns the widget it was given, so that creating a widget and naming it fit in one expression.
template <class T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}
} // namespace

// The map holds only the register rows of the layout's chip.
RegisterDevice PwmDriver::registerDevice(const Layout& layout) {
    return RegisterDevice(RegisterMap{.registers = layout.chip->registers});
}

// Precondition: registerCount() is at most 0x27, otherwise the iterator range runs past the array.
std::vector<std::uint8_t> PwmDriver::startValues(const Layout& layout) {
    const auto values = shownPowerOn<Pca963xRegisters>(*layout.chip);
    return {values.begin(), values.begin() + layout.registerCount()};
}

namespace {
// Binds the I/O to the device and returns the device's own copy. This lets the binding happen
// inside the constructor's initializer list.
RegisterIo& bound(RegisterDevice& device, RegisterIo io) {
    device.bind(std::move(io));
    return device.io();
}
} // namespace

// The address lambda captures this and is called on every transfer, so the address is read when
// each transfer is made. The start values are copied into the image before build(), because
// build() reads the image for slider positions, OUTNE, sub-addresses and mode captions. The export
// menu is added only when the layout has an exportTitle.
PwmDriverWindow::PwmDriverWindow(MainFrame* frame, const Layout& layout, RegisterDevice& device,
                                 std::uint8_t* deviceAddress)
    : DeviceWindow(frame, Options{.hexKeyFilter = true, .openMaximized = true}), layout_(layout),
      device_(device), image_(device.bytes()), deviceAddress_(deviceAddress),
      io_(bound(device, frame->registerIo([this] { return address(); }))) {
    setCaption(QString::fromUtf8(layout.caption));
    const std::vector<std::uint8_t> start = startValues(layout_);
    std::copy(start.begin(), start.end(), image_.begin());
    build();
    if (layout_.exportTitle)
        addLedFileMenu(*this, [this] { mnuExportClick(); });
}

// Undoes the bind made in the constructor, whose address callback refers to this window.
PwmDriverWindow::~PwmDriverWindow() {
    device_.unbind();
}

// ---- Layout ---------------------------------------------------------------------------------

void PwmDriverWindow::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    auto* modes = new QHBoxLayout;
    modes->addWidget(buildMode(Mode1));
    modes->addWidget(buildMode(Mode2));
    // In the tabbed form the address group joins the mode row; otherwise build() puts it in the
    // lower row next to LEDOUT.
    if (layout_.tabbed)
        modes->addWidget(buildAddresses());
    layout->addLayout(modes);
    if (layout_.tabbed) {
        pagRegisters = named(new QTabWidget(this), QStringLiteral("pagRegisters"));
        const char* pages[] = {"tabPWM0", "tabPWM8", "tabPWM16"};
        // Rounds up to whole tabs of eight: 16 channels give 2 tabs, 24 give 3. pages[] has three
        // names, so no layout may have more than 24 channels. tabTitles holds the PWM titles, then
        // the group title at pwmTabs, then the LEDOUT title.
        const int pwmTabs = (layout_.channels + 7) / 8;
        for (int tab = 0; tab < pwmTabs; ++tab) {
            auto* page = named(new QWidget(pagRegisters), QString::fromLatin1(pages[tab]));
            new QHBoxLayout(page);
            // The last tab takes whatever remains: for 12 channels, tab 1 gets min(8, 12 - 8) = 4.
            buildChannels(page, tab * 8, std::min(8, layout_.channels - tab * 8));
            // The constructor call on the line above made a QHBoxLayout the page's layout, so this
            // cast cannot give null.
            qobject_cast<QBoxLayout*>(page->layout())->addStretch();
            pagRegisters->addTab(page, QString::fromUtf8(layout_.tabTitles[std::size_t(tab)]));
        }
        auto* group = named(new QWidget(pagRegisters), QStringLiteral("tabGroup"));
        new QHBoxLayout(group);
        buildGroupRegisters(group);
        pagRegisters->addTab(group, QString::fromUtf8(layout_.tabTitles[std::size_t(pwmTabs)]));
        auto* ledOut = named(new QWidget(pagRegisters), QStringLiteral("tabLEDOUT"));
        buildLedOut(ledOut);
        pagRegisters->addTab(ledOut,
                             QString::fromUtf8(layout_.tabTitles[std::size_t(pwmTabs + 1)]));
        layout->addWidget(pagRegisters, 1);
    } else {
        auto* pwm = new QHBoxLayout;
        auto* channels =
            named(new QGroupBox(QStringLiteral("PWM Registers"), this), QStringLiteral("grbPWM1"));
        new QHBoxLayout(channels);
        buildChannels(channels, 0, layout_.channels);
        pwm->addWidget(channels, 2);
        auto* group = named(new QGroupBox(QStringLiteral("Group Registers"), this),
                            QStringLiteral("GroupBox2"));
        new QHBoxLayout(group);
        buildGroupRegisters(group);
        pwm->addWidget(group, 1);
        layout->addLayout(pwm);
        auto* lower = new QHBoxLayout;
        lower->addWidget(buildLedOut(this), 2);
        lower->addWidget(buildAddresses(), 1);
        lower->addWidget(buildReset());
        layout->addLayout(lower);
        layout->addStretch();
    }
    // The form as designed: the start values, with the captions of their states.
    for (std::size_t box = 0; box < std::size(modeTable); ++box)
        if (modeBoxes[box]) {
            const ModeBox& mode = modeTable[box];
            showMode(static_cast<int>(box), image_[std::size_t(mode.reg)] & mode.mask,
                     Moment::Start);
        }
    // Needs grbMode1 and grbMode2, which buildMode has set by this point.
    showGroupCaptions();
}

QWidget* PwmDriverWindow::buildTop() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    addAddressAndAutoWrite(panel, row, edtAddress, chbAutoWrite, [this] { edtAddressExit(); });
    auto* writeAll =
        named(new QPushButton(QStringLiteral("Write All"), panel), QStringLiteral("btnWriteAll"));
    auto* readAll =
        named(new QPushButton(QStringLiteral("Read All"), panel), QStringLiteral("btnReadAll"));
    connect(writeAll, &QPushButton::clicked, this, &PwmDriverWindow::btnWriteAllClick);
    connect(readAll, &QPushButton::clicked, this, &PwmDriverWindow::btnReadAllClick);
    row->addWidget(writeAll);
    row->addWidget(readAll);
    // With resetInTopPanel the reset button sits beside Write All. Its object name comes from the
    // layout, the same name buildReset uses.
    if (layout_.resetInTopPanel) {
        auto* reset = named(new QPushButton(QStringLiteral("Reset"), panel),
                            QString::fromLatin1(layout_.resetButton));
        reset->setToolTip(QStringLiteral("Send Reset"));
        connect(reset, &QPushButton::clicked, this, &PwmDriverWindow::btnSoftwareResetClick);
        row->addWidget(reset);
    }
    row->addStretch();
    return panel;
}

// Stores the group in grbMode1 or grbMode2 for the title updates. Only the MODE1 group gets the
// Auto-Increment label, and only the MODE2 group can get OUTNE.
QGroupBox* PwmDriverWindow::buildMode(int reg) {
    auto* group = named(new QGroupBox(this),
                        reg == Mode1 ? QStringLiteral("grbMode1") : QStringLiteral("grbMode2"));
    (reg == Mode1 ? grbMode1 : grbMode2) = group;
    auto* column = new QVBoxLayout(group);
    if (reg == Mode1) {
        lblAutoIncrement = named(new QLabel(QString::fromUtf8(AutoIncrementAtStart), group),
                                 QStringLiteral("lblAutoIncrement"));
        lblAutoIncrement->setStyleSheet(QStringLiteral("background: #FFF8DC; padding: 2px;"));
        column->addWidget(lblAutoIncrement);
    }
    const bool outputs = !layout_.outneItems.empty();
    for (std::size_t box = 0; box < std::size(modeTable); ++box) {
        if (modeTable[box].reg != reg || (box == OutDrvBox && !outputs))
            continue;
        modeBoxes[box] = named(new HtmlCheckBox(group), QString::fromUtf8(modeTable[box].name));
        connect(modeBoxes[box], &HtmlCheckBox::clicked, this,
                [this, box] { modeBoxClick(static_cast<int>(box)); });
        column->addWidget(modeBoxes[box]);
    }
    if (reg == Mode2 && outputs) {
        auto* outne = new QHBoxLayout;
        lblOUTNE = named(new QLabel(QStringLiteral("OUTNE"), group), QStringLiteral("lblOUTNE"));
        outne->addWidget(lblOUTNE);
        cmbOUTNE = outneList(group, layout_.outneItems);
        // The OUTNE list shows MODE2 bits 1-0, so it has to hold at least four items.
        cmbOUTNE->setCurrentIndex(image_[Mode2] & 0x03);
        // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so
        // applyRegisters can set the list without calling this handler.
        connect(cmbOUTNE, &QComboBox::activated, this, &PwmDriverWindow::cmbOUTNEChange);
        outne->addWidget(cmbOUTNE);
        outne->addStretch();
        column->addLayout(outne);
    }
    column->addStretch();
    return group;
}

// Slider index maps to register FirstPwm + index. The slider is named trbDCn unless its register
// is GRPPWM or GRPFREQ, and only channel sliders get the Tag property and an stPWMn caption name.
void PwmDriverWindow::addSlider(int index, QWidget* parent, const QString& caption,
                                QLabel* hexReadOut, QWidget* readOut) {
    const int reg = FirstPwm + index;
    QString name = QStringLiteral("trbDC%1").arg(index);
    if (reg == layout_.groupPwm())
        name = QStringLiteral("trbGRPPWM");
    else if (reg == layout_.groupFreq())
        name = QStringLiteral("trbGRPFREQ");
    auto* slider = named(new QSlider(Qt::Vertical, parent), name);
    // One register byte, so the range is 0 to 255.
    slider->setRange(0, 255);
    slider->setSingleStep(1);
    slider->setPageStep(16);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setTickInterval(layout_.tabbed ? 16 : 32);
    slider->setMinimumHeight(130);
    // The start value is set before valueChanged is connected, so building the window triggers no
    // sliderChange and no write.
    slider->setValue(image_[std::size_t(reg)]);
    if (index < layout_.channels)
        slider->setProperty("Tag", index);
    const auto at = static_cast<std::size_t>(index);
    sliders[at] = slider;
    hexReadOuts[at] = hexReadOut;
    readOuts[at] = readOut;
    // valueChanged also fires for setValue, which is why applyRegisters suspends Auto Write before
    // moving sliders.
    connect(slider, &QSlider::valueChanged, this, [this, index](int p) { sliderChange(index, p); });
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(caption, parent);
    if (index < layout_.channels)
        label->setObjectName(QStringLiteral("stPWM%1").arg(index));
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addWidget(hexReadOut, 0, Qt::AlignHCenter);
    column->addWidget(slider, 1, Qt::AlignHCenter);
    column->addWidget(readOut, 0, Qt::AlignHCenter);
    auto* row = qobject_cast<QBoxLayout*>(parent->layout());
    // Spacing is inserted only between columns, never before the first one.
    if (row->count() > 0)
        row->addSpacing(layout_.tabbed ? layout_.columnGap : 0);
    row->addLayout(column);
}

// The vectors are resized on every call. resize keeps existing entries, so sliders from earlier
// tabs survive. The two extra slots are for GRPPWM and GRPFREQ, and each slot's index is the
// channel number.
void PwmDriverWindow::buildChannels(QWidget* parent, int first, int count) {
    const std::size_t all = static_cast<std::size_t>(layout_.channels + 2);
    sliders.resize(all);
    hexReadOuts.resize(all);
    readOuts.resize(all);
    for (int n = first; n < first + count; ++n) {
        auto* hex =
            named(new QLabel(QStringLiteral("0x00"), parent), QStringLiteral("lblPWM%1").arg(n));
        hex->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        hex->setAlignment(Qt::AlignCenter);
        hex->setFixedWidth(40);
        auto* percent =
            named(new QLabel(QStringLiteral("0.00%"), parent), QStringLiteral("stcDC%1").arg(n));
        percent->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        percent->setMinimumWidth(56);
        percent->setAlignment(Qt::AlignCenter);
        addSlider(n, parent, QStringLiteral("PWM%1").arg(n), hex, percent);
    }
}

// GRPPWM and GRPFREQ take slider indices channels and channels + 1. With 8 channels that is
// registers 2 + 8 = 0x0A and 0x0B.
QWidget* PwmDriverWindow::buildGroupRegisters(QWidget* parent) {
    const struct {
        int index;
        const char* caption;
        const char* hexName;
        const char* hex;
        const char* readOutName;
        const char* readOut;
    } bars[] = {{layout_.channels, "GRPPWM", "lblGRPPWM", "0xFF", "edtGRPPWM", "99.61%"},
                {layout_.channels + 1, "GRPFREQ", "lblGRPFREQ", "0x00", "edtGRPFREQ", "0.04 sec"}};
    for (const auto& bar : bars) {
        auto* hex = named(new QLabel(QString::fromLatin1(bar.hex), parent),
                          QString::fromLatin1(bar.hexName));
        auto* readOut = named(new QLineEdit(QString::fromLatin1(bar.readOut), parent),
                              QString::fromLatin1(bar.readOutName));
        readOut->setReadOnly(true);
        readOut->setAlignment(Qt::AlignCenter);
        readOut->setFixedWidth(78);
        addSlider(bar.index, parent, QString::fromLatin1(bar.caption), hex, readOut);
    }
    if (layout_.chase) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QStringLiteral("Chase Sequence"), parent));
        spnChase = named(new QSpinBox(parent), QStringLiteral("spnChase"));
        // The chase sequence number can be 0 to 96.
        spnChase->setRange(0, 96);
        // QSpinBox::valueChanged also fires on setValue, so applyRegisters and the reset run with
        // Auto Write suspended.
        connect(spnChase, &QSpinBox::valueChanged, this, &PwmDriverWindow::spnChaseChange);
        column->addWidget(spnChase);
        auto* send = named(new QPushButton(QStringLiteral("Send Chase"), parent),
                           QStringLiteral("btnSendChase"));
        connect(send, &QPushButton::clicked, this, &PwmDriverWindow::btnSendChaseClick);
        column->addWidget(send);
        column->addStretch();
        qobject_cast<QBoxLayout*>(parent->layout())->addSpacing(24);
        qobject_cast<QBoxLayout*>(parent->layout())->addLayout(column);
    }
    qobject_cast<QBoxLayout*>(parent->layout())->addStretch();
    return parent;
}

// The tabbed form puts the lists directly on the tab page; otherwise they go into grbLEDOUT, which
// showGroupCaptions also titles.
QWidget* PwmDriverWindow::buildLedOut(QWidget* parent) {
    QWidget* holder = parent;
    if (!layout_.tabbed) {
        grbLEDOUT = named(new QGroupBox(QStringLiteral("LED Driver Outputs"), parent),
                          QStringLiteral("grbLEDOUT"));
        holder = grbLEDOUT;
    }
    auto* grid = new QGridLayout(holder);
    // One LEDOUT register (four LEDs) a row on the LEDOUT tab, a column in the group.
    const int rows = layout_.tabbed ? layout_.channels / 4 : 4;
    // List n controls LED n, and its index 0 to 3 is that LED's two-bit LEDOUT field.
    for (int n = 0; n < layout_.channels; ++n) {
        auto* list = named(new QComboBox(holder), QStringLiteral("cmbLED%1").arg(n));
        if (layout_.shortLedTexts)
            list->addItems({QStringLiteral("LED%1: off").arg(n), QStringLiteral("LED%1: on").arg(n),
                            QStringLiteral("LED%1: PWM%1").arg(n),
                            QStringLiteral("LED%1: PWM%1 & GRPPWM").arg(n)});
        else
            list->addItems({QStringLiteral("LED%1 is off").arg(n),
                            QStringLiteral("LED%1 is on").arg(n),
                            QStringLiteral("LED%1 controlled by PWM%1").arg(n),
                            QStringLiteral("LED%1 controlled by PWM%1 and GRPPWM").arg(n)});
        connect(list, &QComboBox::activated, this, [this, n] { cmbLEDChange(n); });
        // Pushed in LED order, so cmbLED[4k + n] is LED n of LEDOUT register k.
        cmbLED.push_back(list);
        if (layout_.tabbed)
            grid->addWidget(list, n / 4, n % 4);
        else
            grid->addWidget(list, n % 4, n / 4);
    }
    // The stretch row goes below the last row of lists and keeps them at the top.
    grid->setRowStretch(rows, 1);
    return holder;
}

// The four address edits start from four consecutive image bytes beginning at firstSubAddress().
QGroupBox* PwmDriverWindow::buildAddresses() {
    std::array<std::uint8_t, 4> values{};
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = image_[std::size_t(layout_.firstSubAddress()) + n];
    return subAddressGroup(this, layout_.firstSubAddress(), values, addressEdits,
                           [this](int reg, std::uint32_t value) { edtSUBADRChange(reg, value); });
}

// Used only by the untabbed form, which places it at the end of the lower row.
QWidget* PwmDriverWindow::buildReset() {
    auto* group =
        named(new QGroupBox(QStringLiteral("Software Reset"), this), QStringLiteral("GroupBox1"));
    auto* column = new QVBoxLayout(group);
    auto* send = named(new QPushButton(QStringLiteral("Send"), group),
                       QString::fromLatin1(layout_.resetButton));
    send->setToolTip(QStringLiteral("Send Reset"));
    connect(send, &QPushButton::clicked, this, &PwmDriverWindow::btnSoftwareResetClick);
    column->addWidget(send);
    column->addStretch();
    return group;
}

// ---- Launcher settings ----------------------------------------------------------------------

void PwmDriverWindow::setOutputControlsShown(bool shown) {
    // When the layout has no OUTNE these pointers are null and are skipped.
    for (QWidget* control : {static_cast<QWidget*>(cmbOUTNE), static_cast<QWidget*>(lblOUTNE),
                             static_cast<QWidget*>(modeBoxes[OutDrvBox])})
        if (control)
            control->setVisible(shown);
}

void PwmDriverWindow::setAddressText(const QString& text) {
    edtAddress->setText(text);
}

// ---- Read-outs ------------------------------------------------------------------------------

std::uint8_t PwmDriverWindow::composeMode(int reg) const {
    // MODE1 starts with 0x80 set. MODE2 starts with the OUTNE index in bits 1-0, or with
    // FixedMode2 (0x05) when there is no OUTNE list. Each checked box then ORs in its mask: for
    // example Sleep and AllCall on MODE1 give 0x80 | 0x10 | 0x01 = 0x91.
    std::uint8_t value =
        reg == Mode1 ? 0x80 : (cmbOUTNE ? std::uint8_t(cmbOUTNE->currentIndex()) : FixedMode2);
    for (std::size_t box = 0; box < std::size(modeTable); ++box)
        if (modeTable[box].reg == reg && modeBoxes[box] && modeBoxes[box]->isChecked())
            value |= modeTable[box].mask;
    return value;
}

// A caption the layout defines for this box name and moment takes precedence. Otherwise the
// table's texts are used, and after a read the after-read pair replaces them where the table has
// one.
QString PwmDriverWindow::modeCaption(int box, bool checked, Moment moment) const {
    const ModeBox& mode = modeTable[box];
    for (const ModeCaption& own : layout_.captions)
        if (own.moment == moment && QByteArray(own.box) == mode.name)
            return QString::fromUtf8(checked ? own.set : own.clear);
    const char* caption = checked ? mode.set : mode.clear;
    if (moment == Moment::Read && mode.setAfterRead)
        caption = checked ? mode.setAfterRead : mode.clearAfterRead;
    return QString::fromUtf8(caption);
}

void PwmDriverWindow::showMode(int box, bool checked, Moment moment) {
    // Precondition: the box exists; callers check modeBoxes before calling.
    HtmlCheckBox* check = modeBoxes[static_cast<std::size_t>(box)];
    check->setChecked(checked);
    check->setCaption(modeCaption(box, checked, moment));
}

void PwmDriverWindow::showGroupCaptions() {
    // Titles show the image bytes, so they must be called after the image has been updated.
    grbMode1->setTitle(QStringLiteral("Mode 1 = 0x") + hexByte(image_[Mode1]));
    grbMode2->setTitle(QStringLiteral("Mode 2 = 0x") + hexByte(image_[Mode2]));
    if (grbLEDOUT && layout_.ledOutCaption)
        grbLEDOUT->setTitle(QStringLiteral("LED Driver Outputs (LEDOUT) = 0x") +
                            hexByte(image_[std::size_t(layout_.firstLedOut())]));
}

// ---- Handlers -------------------------------------------------------------------------------

std::optional<std::uint8_t> PwmDriverWindow::address() {
    // A shared device address, when there is one, takes precedence over the edit. Otherwise the
    // edit's value is used with bit 0 cleared (C1 becomes C0), or nullopt when the edit holds no
    // hex.
    if (deviceAddress_)
        return *deviceAddress_;
    const auto value = edtAddress->value();
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value & 0xFE);
}

// Sends one byte straight to the register, bypassing the image and Auto Write; only the chase
// button uses it.
TAdapterStatus PwmDriverWindow::writeRegister(int reg, std::uint8_t value) {
    const std::uint8_t bytes[] = {value};
    return io_.write(static_cast<std::uint8_t>(reg), bytes, Status::HardwareNotDetected);
}

// Does nothing while Auto Write is off. A write that fails on the bus switches Auto Write off only
// when the caller's stop rule is true; other failures leave it on.
void PwmDriverWindow::autoWrite(int reg, bool stop) {
    if (!chbAutoWrite->isOn())
        return;
    if (io_.failedOnBus(device_.write(static_cast<std::uint8_t>(reg))) && stop)
        ResetAutoWrite();
}

void PwmDriverWindow::ResetAutoWrite() {
    chbAutoWrite->switchOff();
}

// With modesFromBoxes the whole register is rebuilt from its boxes through composeMode, and every
// box of that register gets a new click caption. Otherwise only this box's bit changes in the
// image copy.
void PwmDriverWindow::modeBoxClick(int box) {
    const ModeBox& mode = modeTable[box];
    std::uint8_t& copy = image_[std::size_t(mode.reg)];
    const bool checked = modeBoxes[static_cast<std::size_t>(box)]->isChecked();
    if (layout_.modesFromBoxes) {
        // The register is built from its boxes, and every box of it shows its state's caption.
        copy = composeMode(mode.reg);
        for (std::size_t other = 0; other < std::size(modeTable); ++other)
            if (modeTable[other].reg == mode.reg && modeBoxes[other])
                showMode(static_cast<int>(other), modeBoxes[other]->isChecked(), Moment::Click);
    } else {
        // Example: copy 0x81 with Sleep (0x10) checked gives 0x91; unchecking it gives back 0x81.
        copy = static_cast<std::uint8_t>(checked ? copy | mode.mask : copy & ~mode.mask);
        showMode(box, checked, Moment::Click);
    }
    showGroupCaptions();
    autoWrite(mode.reg, stops(StopOnMode));
}

void PwmDriverWindow::cmbOUTNEChange(int index) {
    // Bits 7-2 of MODE2 are kept and bits 1-0 replaced: 0x15 with index 2 gives 0x14 | 2 = 0x16.
    image_[Mode2] = static_cast<std::uint8_t>(index | (image_[Mode2] & 0xFC));
    showGroupCaptions();
    autoWrite(Mode2, stops(StopOnMode));
}

void PwmDriverWindow::trbDCChange(int channel) {
    sliderChange(channel, sliders[std::size_t(channel)]->value());
}

// Updates the hex label and read-out, stores the byte, then auto-writes. GRPFREQ shows a blink
// period in seconds, GRPPWM a percentage, and channels a percentage with the layout's unit.
void PwmDriverWindow::sliderChange(int index, int position) {
    const int reg = FirstPwm + index;
    const auto at = static_cast<std::size_t>(index);
    const auto p = static_cast<std::uint8_t>(position);
    hexReadOuts[at]->setText(QStringLiteral("0x") + hexByte(p));
    if (reg == layout_.groupFreq())
        setReadOut(readOuts[at], fixedText(groupBlinkPeriod(p), 5, 2) + QStringLiteral(" sec"));
    else if (reg == layout_.groupPwm())
        setReadOut(readOuts[at], fixedText(dutyCycle(p), 5, 2) + QStringLiteral(" %"));
    else
        setReadOut(readOuts[at],
                   fixedText(dutyCycle(p), 5, 2) + QString::fromUtf8(layout_.channelPercentUnit));
    image_[std::size_t(reg)] = p;
    // A channel stops Auto Write on failure only when its layout stops for channels and its index
    // is at least firstChannelThatStops. The group sliders follow StopOnGroup.
    const bool stop = index < layout_.channels
                          ? stops(StopOnChannel) && index >= layout_.firstChannelThatStops
                          : stops(StopOnGroup);
    autoWrite(reg, stop);
}

std::uint8_t PwmDriverWindow::ledOutValue(int k) const {
    std::uint8_t value = 0;
    for (int n = 3; n >= 0; --n)
        value =
            static_cast<std::uint8_t>(value * 4 + cmbLED[std::size_t(4 * k + n)]->currentIndex());
    return value;
}

void PwmDriverWindow::cmbLEDChange(int list) {
    // Four LEDs per register: LED 5 gives k = 1, so register firstLedOut() + 1.
    const int k = list / 4;
    const std::uint8_t value = ledOutValue(k);
    const int reg = layout_.firstLedOut() + k;
    image_[std::size_t(reg)] = value;
    showGroupCaptions();
    autoWrite(reg, stops(StopOnLedOut));
}

void PwmDriverWindow::edtSUBADRChange(int reg, std::uint32_t value) {
    // Only the low byte of the edit's value is kept.
    image_[std::size_t(reg)] = static_cast<std::uint8_t>(value);
    autoWrite(reg, stops(StopOnSubAddress));
}

void PwmDriverWindow::spnChaseChange(int value) {
    image_[std::size_t(layout_.chaseRegister())] = static_cast<std::uint8_t>(value);
    autoWrite(layout_.chaseRegister(), stops(StopOnChase));
}

// Writes whatever Auto Write is set to, and its status is not checked.
void PwmDriverWindow::btnSendChaseClick() {
    writeRegister(layout_.chaseRegister(), static_cast<std::uint8_t>(spnChase->value()));
}

// An empty edit becomes C0, and one character gets a leading 0 ("A" becomes "0A"). The value is
// then made even: C3 becomes C2.
void PwmDriverWindow::edtAddressExit() {
    const QString text = edtAddress->text();
    if (text.isEmpty())
        edtAddress->setText(QStringLiteral("C0"));
    else if (text.size() == 1)
        edtAddress->setText(QStringLiteral("0") + text);
    const auto value = edtAddress->value();
    if (!value)
        return;
    const auto even = static_cast<std::uint8_t>(*value & 0xFE);
    if (deviceAddress_)
        *deviceAddress_ = even; // the edit keeps the text as typed
    else
        edtAddress->setText(hexByte(even));
}

// Starts from the image and overwrites every part the controls hold: composed modes, all channels
// + 2 slider positions, the chase value, LEDOUTs and addresses. Returns nullopt as soon as an
// address edit holds no hex. The result is as long as the image.
std::optional<std::vector<std::uint8_t>> PwmDriverWindow::GetRegisterData() {
    std::vector<std::uint8_t> values(image_.begin(), image_.end());
    values[Mode1] = composeMode(Mode1);
    values[Mode2] = composeMode(Mode2);
    for (int n = 0; n < layout_.channels + 2; ++n)
        values[std::size_t(FirstPwm + n)] =
            static_cast<std::uint8_t>(sliders[std::size_t(n)]->value());
    if (spnChase)
        values[std::size_t(layout_.chaseRegister())] = static_cast<std::uint8_t>(spnChase->value());
    for (int k = 0; k < layout_.channels / 4; ++k)
        values[std::size_t(layout_.firstLedOut() + k)] = ledOutValue(k);
    for (std::size_t n = 0; n < addressEdits.size(); ++n) {
        const auto value = addressEdits[n]->value();
        if (!value)
            return std::nullopt;
        values[std::size_t(layout_.firstSubAddress()) + n] = static_cast<std::uint8_t>(*value);
    }
    return values;
}

// With modesFromBoxes the data comes from the controls; otherwise from the image. A sub-address
// edit without hex empties values, which also ends the loop, and then nothing is written.
void PwmDriverWindow::btnWriteAllClick() {
    std::optional<std::vector<std::uint8_t>> values;
    if (layout_.modesFromBoxes) {
        values = GetRegisterData();
    } else {
        // The window's copies, with the address registers as their edits read now.
        values.emplace(image_.begin(), image_.end());
        for (std::size_t n = 0; n < addressEdits.size() && values; ++n) {
            const auto value = addressEdits[n]->value();
            if (value)
                (*values)[std::size_t(layout_.firstSubAddress()) + n] =
                    static_cast<std::uint8_t>(*value);
            else
                values.reset();
        }
    }
    // One auto-incrementing write starting at register 0. writeAllAsked comes from the layout.
    if (values)
        io_.write(AutoIncrementAll, *values, Status::HardwareNotDetected, RegisterIo::Show::Yes,
                  layout_.writeAllAsked);
}

// Reads registerCount() bytes in one auto-incrementing read, and returns silently when the address
// is refused.
void PwmDriverWindow::btnReadAllClick() {
    std::vector<std::uint8_t> reply;
    const ReadResult result = io_.read(AutoIncrementAll, layout_.registerCount(), reply,
                                       Status::HardwareNotDetected, RegisterIo::Show::No);
    if (io_.addressRefused())
        return;
    // A reply is applied only when every byte came, and (but in the four-channel window) only
    // with status 0: the bytes of a failed transfer are no register values.
    if (result.complete &&
        (result.status == Status::Success || layout_.applyWholeReplyWhateverStatus))
        UpdateControls(std::span<const std::uint8_t>(reply).subspan(1));
    // The status is shown after the controls have been updated.
    io_.show(result.status);
}

void PwmDriverWindow::UpdateControls(std::span<const std::uint8_t> registers) {
    applyRegisters(registers, Moment::Read);
}

// The suspension lasts until the method returns, so the slider and spin handlers this method
// triggers store their bytes but do not write. Only MODE, LEDOUT and address bytes are copied
// here; PWM and chase bytes reach the image through those handlers. registers must reach past the
// last slider's and address register.
void PwmDriverWindow::applyRegisters(std::span<const std::uint8_t> registers, Moment moment) {
    const AutoWriteBox::Suspension quiet(*chbAutoWrite);
    image_[Mode1] = registers[Mode1];
    image_[Mode2] = registers[Mode2];
    for (std::size_t box = 0; box < std::size(modeTable); ++box)
        if (modeBoxes[box]) {
            const ModeBox& mode = modeTable[box];
            showMode(static_cast<int>(box), image_[std::size_t(mode.reg)] & mode.mask, moment);
        }
    // Only after a read is the Auto-Increment caption decoded from MODE1 bits 7-5.
    if (moment == Moment::Read)
        lblAutoIncrement->setText(QString::fromUtf8(AutoIncrementTexts[image_[Mode1] >> 5]));
    else
        lblAutoIncrement->setText(QString::fromUtf8(AutoIncrementAtStart));
    if (cmbOUTNE)
        cmbOUTNE->setCurrentIndex(image_[Mode2] & 0x03);
    for (std::size_t i = 0; i < sliders.size(); ++i)
        sliders[i]->setValue(registers[FirstPwm + i]);
    if (spnChase)
        spnChase->setValue(registers[std::size_t(layout_.chaseRegister())]);
    for (int k = 0; k < layout_.channels / 4; ++k) {
        const std::size_t reg = std::size_t(layout_.firstLedOut() + k);
        // setCurrentIndex does not trigger cmbLEDChange, so the LEDOUT bytes have to be stored
        // here.
        image_[reg] = registers[reg];
        for (int n = 0; n < 4; ++n)
            cmbLED[std::size_t(4 * k + n)]->setCurrentIndex((registers[reg] >> (2 * n)) & 0x03);
    }
    // Called after the MODE and LEDOUT bytes are in the image and before the address edits, which
    // do not affect the titles.
    showGroupCaptions();
    for (std::size_t n = 0; n < addressEdits.size(); ++n) {
        const std::size_t reg = std::size_t(layout_.firstSubAddress()) + n;
        image_[reg] = registers[reg];
        addressEdits[n]->setValue(registers[reg]);
    }
}

void PwmDriverWindow::btnSoftwareResetClick() {
    // Keeps Auto Write quiet for the whole reset, including the redraw.
    const AutoWriteBox::Suspension quiet(*chbAutoWrite);
    // The chips' software reset call: A5 5A to the reset address.
    const std::uint8_t resetCall[] = {0xA5, 0x5A};
    // The frame goes to the reset-call address, not the device address. On failure the controls
    // keep their values.
    if (io_.writeFrame(Frame::i2cWrite(writeAddress(ResetCallAddress), resetCall),
                       Status::HardwareNotDetected) != Status::Success)
        return;
    std::vector<std::uint8_t> start = startValues(layout_);
    if (spnChase) // the chase sequence keeps its value
        start[std::size_t(layout_.chaseRegister())] = static_cast<std::uint8_t>(spnChase->value());
    applyRegisters(start, Moment::Start);
}

// Exports a single block starting at register 0x00 with the controls' data, and exports nothing
// when an address edit holds no hex.
void PwmDriverWindow::mnuExportClick() {
    exportRegisterData(*this, QString::fromUtf8(layout_.exportTitle),
                       [this]() -> std::optional<std::vector<LedRegisterExport::Block>> {
                           auto values = GetRegisterData();
                           if (!values)
                               return std::nullopt;
                           return std::vector<LedRegisterExport::Block>{{0x00, std::move(*values)}};
                       });
}

} // namespace kelmora
