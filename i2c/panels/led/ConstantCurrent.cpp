/*
 * Builds and runs a register window for a constant-current LED driver, laid out from a CcDesign: a
 * top row for address and auto-write, MODE1, MODE2 and subaddress groups, and one tab per design
 * page. Every control edits image_, a byte copy of the device registers, through store(), which
 * also writes that single register when auto-write is on. Read All goes the other way:
 * UpdateControls fills image_ from the device and then pushes each byte into its controls through
 * showRegister. Write All sends the design's register blocks from image_. Read-outs such as hex
 * labels and percentages are refreshed by the controls' own change handlers.
 */
#include "panels/led/ConstantCurrent.h"

#include "panels/led/LedDriverBlocks.h"
#include "panels/led/LedDriverFile.h"
#include "panels/led/LedReadouts.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"
#include "ui/blocks/NamedControls.h"
#include "ui/blocks/SpinEdit.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>

namespace kelmora {

namespace {
constexpr std::uint8_t Mode1 = 0x00;
constexpr std::uint8_t Mode2 = 0x01;
// ORed into a block's first register address for the Write All and Read All block transfers.
constexpr std::uint8_t AutoIncrement = 0x80;
// MODE2 bit that btnCLRERRClick sets for one write and then clears again in the copy.
constexpr std::uint8_t ClearErrors = 0x10;

// Indexed by one two-bit LED field of an error flag register, 0 to 3.
constexpr const char* ErrorTexts[] = {
    "In normal operation and no error",
    "Detected LED short-circuit condition",
    "Detected LED open-circuit condition",
    "This condition does not exist",
};
// Eight entries, so a three-bit hold field value 0 to 7 is the list index directly.
constexpr const char* HoldTimes[] = {"0.00", "0.25", "0.50", "0.75",
                                     "1.00", "2.00", "4.00", "6.00"};

// Returns the widget so construction, naming and assignment fit in one expression.
template <class T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* result = named(new QLabel(text, parent), name);
    result->setAlignment(Qt::AlignCenter);
    return result;
}

SpinEdit* spin(const QString& name, SpinEdit::Base base, int maximum, QWidget* parent) {
    auto* edit = named(new SpinEdit(parent, base, 0, maximum), name);
    edit->setFixedWidth(70);
    return edit;
}

// Four LEDs per error flag register, rounded up: 24 channels give 6 registers, 10 channels give
// (10 + 3) / 4 = 3.
int errorFlagRegisters(const CcDesign& design) {
    return (design.channels + 3) / 4;
}

// Common formatter for the slider read-outs: fixedText of the value with the unit text appended.
QString percent(double value, const char* unit) {
    return fixedText(value, 5, 2) + QString::fromUtf8(unit);
}
} // namespace

// image_ starts from the register map's bytes, and build() reads it for every control's start
// value, so it must be filled before build runs.
ConstantCurrentWindow::ConstantCurrentWindow(MainFrame* frame, const CcDesign& design)
    : DeviceWindow(frame, Options{.hexKeyFilter = true, .openMaximized = true}), design_(design),
      io_(frame->registerIo([this]() -> std::optional<std::uint8_t> {
          // Without an address edit, the address comes from address_, which the address combo
          // sets.
          if (!edtAddress)
              return address_;
          const auto value = edtAddress->value();
          // An edit holding no valid value yields no address, so registerIo gets nullopt.
          if (!value)
              return std::nullopt;
          // Bit 0 is cleared so the 8-bit address is always even, e.g. 0xC3 gives 0xC2.
          return static_cast<std::uint8_t>(*value & 0xFE);
      })),
      device_(RegisterMap{.registers = design.chip->registers}), image_(device_.bytes()) {
    setCaption(QString::fromUtf8(design.caption));
    build();
    buildMenu();
}

// ---- Layout ---------------------------------------------------------------------------------

void ConstantCurrentWindow::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    auto* groups = new QHBoxLayout;
    groups->addWidget(buildMode(Mode1));
    groups->addWidget(buildMode(Mode2));
    groups->addWidget(buildSubAddresses());
    groups->addStretch();
    layout->addLayout(groups);
    auto* pages = named(new QTabWidget(this), QStringLiteral("pagRegisters"));
    // The error lists stand on the "Other" page unless the window has a page of their own.
    const bool errorsOnOther =
        design_.firstErrorFlag &&
        std::none_of(design_.pages.begin(), design_.pages.end(),
                     [](const CcPageSpec& p) { return p.kind == CcPage::Errors; });
    // Each design page becomes one tab, in design order. A firstErrorFlag of zero keeps the error
    // lists off the Other page too.
    for (const CcPageSpec& page : design_.pages) {
        QWidget* sheet = nullptr;
        switch (page.kind) {
        case CcPage::Pwm:
            sheet = buildPwmPage(page.first);
            break;
        case CcPage::LedOut:
            sheet = buildLedOutPage();
            break;
        case CcPage::Iref:
            sheet = buildIrefPage();
            break;
        case CcPage::Other:
            sheet = buildOtherPage(errorsOnOther);
            break;
        case CcPage::Errors:
            sheet = buildErrorPage();
            break;
        case CcPage::Gradation:
            sheet = buildGradationPage();
            break;
        }
        // The page builders create unnamed widgets, and the object name comes from the page spec
        // here.
        sheet->setObjectName(QString::fromLatin1(page.name));
        pages->addTab(sheet, QString::fromUtf8(page.caption));
    }
    pages->setCurrentIndex(0);
    // Stretch factor 1 gives the tabs all spare height below the mode groups.
    layout->addWidget(pages, 1);
}

QWidget* ConstantCurrentWindow::buildTop() {
    auto* panel = named(new QWidget(this), QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(panel);
    // With an address edit, the shared address/auto-write helper builds the row. Otherwise this
    // window adds its own auto-write box, Write All and Read All buttons, and an address combo.
    if (design_.addressEdit) {
        addAddressAndAutoWrite(panel, row, edtAddress, chbAutoWrite, [this] { edtAddressExit(); });
    } else {
        chbAutoWrite = named(new AutoWriteBox(panel, true), QStringLiteral("chbAutoWrite"));
        chbAutoWrite->setToolTip(QStringLiteral("Send any changes immediately to device"));
        row->addWidget(chbAutoWrite);
        // design_.blocks must have at least two entries. The second block's last register ends the
        // tooltip range, e.g. first 0x20 and count 8 give 0x27.
        const CcBlock& second = design_.blocks[1];
        const QString last = QStringLiteral("0x") + hexByte(second.first + second.count - 1);
        const QString flags =
            QStringLiteral("0x%1-0x%2")
                .arg(hexByte(design_.firstErrorFlag),
                     hexByte(design_.firstErrorFlag + errorFlagRegisters(design_) - 1));
        auto* writeAll = namedButton("btnWriteAll", "Write All", nullptr, panel);
        writeAll->setToolTip(
            QStringLiteral("Write registers 0x00 through %1 (not PWMALL and IREFALL)").arg(last));
        auto* readAll = namedButton("btnReadAll", "Read All", nullptr, panel);
        readAll->setToolTip(
            QStringLiteral("Read registers 0x00 through %1, and %2").arg(last, flags));
        connect(writeAll, &QPushButton::clicked, this, &ConstantCurrentWindow::btnWriteAllClick);
        connect(readAll, &QPushButton::clicked, this, &ConstantCurrentWindow::btnReadAllClick);
        row->addWidget(writeAll);
        row->addWidget(readAll);
        row->addWidget(new QLabel(QString::fromUtf8("I²C Address"), panel));
        cmbAddress = named(new AddressSelector(panel), QStringLiteral("cmbAddress"));
        cmbAddress->setToolTip(QString::fromUtf8("I²C Address Selection"));
        // Offers the even addresses 0x02 to 0xFA, leaving out every value from listSkipFrom to
        // listSkipTo inclusive.
        for (int value = 0x02; value <= 0xFA; value += 2)
            if (value < design_.listSkipFrom || value > design_.listSkipTo)
                cmbAddress->addItem(QStringLiteral("0x") +
                                    hexByte(static_cast<std::uint8_t>(value)));
        cmbAddress->select(0);
        // address_ changes only through this signal, and the io lambda reads it when there is no
        // address edit.
        connect(cmbAddress, &AddressSelector::addressChosen, this,
                [this](std::uint8_t address, int) { address_ = address; });
        row->addWidget(cmbAddress);
    }
    row->addStretch();
    return panel;
}

// reg is Mode1 or Mode2; any value other than Mode1 takes the Mode2 path. Each design mode box
// whose reg matches becomes an HtmlCheckBox, checked from image_ and indexed in modeBoxes_ by its
// design position.
QGroupBox* ConstantCurrentWindow::buildMode(std::uint8_t reg) {
    auto* group = new QGroupBox(this);
    group->setObjectName(reg == Mode1 ? QStringLiteral("grbMode1") : QStringLiteral("grbMode2"));
    (reg == Mode1 ? grbMode1 : grbMode2) = group;
    auto* column = new QVBoxLayout(group);
    // Stays null when MODE2 has no error flags, and then the Read button goes on its own line.
    QHBoxLayout* clearRow = nullptr; // Read stands beside CLRERR, so that the group stays low
    if (reg == Mode1) {
        lblAutoIncrement = label(QStringLiteral("lblAutoIncrement"),
                                 QStringLiteral("Auto-Increment: All registers"), group);
        lblAutoIncrement->setStyleSheet(QStringLiteral("background: #FFF8DC; padding: 2px;"));
        column->addWidget(lblAutoIncrement);
    } else if (design_.firstErrorFlag) {
        auto* clear = new QHBoxLayout;
        clear->addWidget(
            named(new QLabel(QStringLiteral("CLRERR - push to clear error flags"), group),
                  QStringLiteral("Label16")));
        auto* button = namedButton("btnCLRERR", "CLRERR", nullptr, group);
        connect(button, &QPushButton::clicked, this, &ConstantCurrentWindow::btnCLRERRClick);
        clear->addWidget(button);
        column->addLayout(clear);
        clearRow = clear;
    }
    // Called once per register with the same size, so the boxes placed by the first call are kept.
    // Boxes of a register not yet built stay null until its call.
    modeBoxes_.resize(design_.modeBoxes.size());
    for (std::size_t box = 0; box < design_.modeBoxes.size(); ++box) {
        const CcModeBox& mode = design_.modeBoxes[box];
        if (mode.reg != reg)
            continue;
        auto* check = named(new HtmlCheckBox(group), QString::fromLatin1(mode.name));
        check->setChecked(image_[reg] & mode.mask);
        check->setCaption(QString::fromUtf8(mode.start));
        // Read-only boxes get no click handler, and modeClick leaves their bits to the register
        // base.
        if (mode.readOnly)
            makeDisplayOnly(check);
        else
            connect(check, &HtmlCheckBox::clicked, this, [this, box] { modeClick(box); });
        modeBoxes_[box] = check;
        column->addWidget(check);
    }
    if (reg == Mode2) {
        auto* read = namedButton("btnReadMode2", "Read", nullptr, group);
        connect(read, &QPushButton::clicked, this, &ConstantCurrentWindow::btnReadMode2Click);
        if (clearRow)
            clearRow->addWidget(read);
        else
            column->addWidget(read, 0, Qt::AlignLeft);
    }
    column->addStretch();
    // The group title shows the register's current copy value in hex.
    showModeCaption(reg);
    return group;
}

QGroupBox* ConstantCurrentWindow::buildSubAddresses() {
    // The four subaddress registers start at firstSubAddress.
    std::array<std::uint8_t, 4> values{};
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = image_[design_.firstSubAddress + n];
    return subAddressGroup(this, design_.firstSubAddress, values, subAddressEdits,
                           [this](int reg, std::uint32_t value) {
                               // Edits store with valueHandler false, so a failed write switches
                               // auto-write off only when the design sets
                               // everyWriteStopsAutoWrite.
                               store(static_cast<std::uint8_t>(reg),
                                     static_cast<std::uint8_t>(value), false);
                           });
}

QSlider* ConstantCurrentWindow::slider(const QString& name, int position, QWidget* parent) {
    auto* bar = named(new QSlider(Qt::Vertical, parent), name);
    // One byte per slider. The page step equals the tick interval of 16, so Page Up/Down moves one
    // tick.
    bar->setRange(0, 255);
    bar->setSingleStep(1);
    bar->setPageStep(16);
    bar->setTickPosition(QSlider::TicksBothSides);
    bar->setTickInterval(16);
    bar->setMinimumHeight(150);
    bar->setInvertedAppearance(false);
    // The position is set before any valueChanged connection exists, so the start value is not
    // stored or written.
    bar->setValue(position);
    return bar;
}

// Shows up to eight channels from `first`. The three vectors are sized to all channels on every
// call, so several PWM pages fill their own slots without losing others; slots of channels on no
// page stay null.
QWidget* ConstantCurrentWindow::buildPwmPage(int first) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    trbDC.resize(static_cast<std::size_t>(design_.channels));
    lblDC.resize(trbDC.size());
    stcDC.resize(trbDC.size());
    for (int n = first; n < first + 8 && n < design_.channels; ++n) {
        const auto index = static_cast<std::size_t>(n);
        auto* column = new QVBoxLayout;
        column->addWidget(
            label(QStringLiteral("stPWM%1").arg(n), QStringLiteral("PWM%1").arg(n), page));
        lblDC[index] = label(QStringLiteral("lblPWM%1").arg(n), QStringLiteral("0x00"), page);
        column->addWidget(lblDC[index]);
        trbDC[index] = slider(QStringLiteral("trbDC%1").arg(n), 0, page);
        trbDC[index]->setProperty("Tag", n);
        // Also fires when showRegister sets the position after a read, which updates the labels
        // and stores the same value.
        connect(trbDC[index], &QSlider::valueChanged, this, [this, n](int position) {
            channelReadOut(n, position);
            store(static_cast<std::uint8_t>(design_.firstPwm + n),
                  static_cast<std::uint8_t>(position), true);
        });
        column->addWidget(trbDC[index], 1, Qt::AlignHCenter);
        stcDC[index] = label(QStringLiteral("stcDC%1").arg(n), QStringLiteral("0.00%"), page);
        stcDC[index]->setMinimumWidth(56);
        column->addWidget(stcDC[index]);
        row->addLayout(column);
    }
    row->addStretch();
    return page;
}

// Two bits per LED, four LEDs per LEDOUT register: LED n sits in register firstLedOut + n / 4 at
// bits 2*(n % 4). For example, LED 6 uses firstLedOut + 1, shifted by 4.
QWidget* ConstantCurrentWindow::buildLedOutPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const int rows = 8;
    for (int n = 0; n < design_.channels; ++n) {
        auto* list = named(new QComboBox(page), QStringLiteral("cmbLED%1").arg(n));
        list->addItems({QStringLiteral("LED%1: off").arg(n), QStringLiteral("LED%1: on").arg(n),
                        QStringLiteral("LED%1: PWM%1").arg(n),
                        QStringLiteral("LED%1: PWM%1 & GRPPWM").arg(n)});
        const auto reg = static_cast<std::uint8_t>(design_.firstLedOut + n / 4);
        list->setCurrentIndex((image_[reg] >> (2 * (n % 4))) & 3);
        // activated is emitted only on user choice, so setCurrentIndex from showRegister does not
        // rewrite the register.
        connect(list, &QComboBox::activated, this, [this, n] { ledOutChange(n / 4); });
        cmbLED.push_back(list);
        // Columns of eight: LED 10 goes to row 2, column 1.
        grid->addWidget(list, n % rows, n / rows);
    }
    grid->setRowStretch(rows, 1);
    grid->setColumnStretch(design_.channels / rows, 1);
    return page;
}

QWidget* ConstantCurrentWindow::buildIrefPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // One hex spin per channel at register firstIref + n. valueChanged fires on programmatic
    // setValue too, so a read value is stored back into the copy.
    for (int n = 0; n < design_.channels; ++n) {
        const auto reg = static_cast<std::uint8_t>(design_.firstIref + n);
        auto* edit = spin(QStringLiteral("spnIREF%1").arg(n), SpinEdit::Base::Hex, 255, page);
        edit->setProperty("Tag", reg);
        connect(edit, &QSpinBox::valueChanged, this,
                [this, reg](int value) { store(reg, static_cast<std::uint8_t>(value), true); });
        spnIREF.push_back(edit);
        // Label and edit form a pair per channel, eight rows per pair of columns: channel 10 goes
        // to row 2, columns 2 and 3.
        grid->addWidget(new QLabel(QStringLiteral("IREF%1").arg(n), page), n % 8, 2 * (n / 8));
        grid->addWidget(edit, n % 8, 2 * (n / 8) + 1);
    }
    grid->setRowStretch(8, 1);
    // Stretches the column after the last pair, e.g. 24 channels give 3 pairs and stretch column
    // 6.
    grid->setColumnStretch(2 * ((design_.channels + 7) / 8), 1);
    return page;
}

QWidget* ConstantCurrentWindow::buildOtherPage(bool withErrors) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // One vertical bar: caption, object names for slider, hex label and read-out, the register,
    // the start read-out text, and the member that receives the slider.
    struct Bar {
        const char* caption;
        const char* slider;
        const char* hex;
        const char* readOut;
        std::uint8_t reg;
        const char* start;
        QSlider** target;
    };
    const Bar pwmAll{design_.pwmAllCaption,
                     design_.pwmAllNames[0],
                     design_.pwmAllNames[1],
                     design_.pwmAllNames[2],
                     design_.pwmAll,
                     "0.00%",
                     &trbPWMAll};
    const Bar group[] = {
        {"GRPPWM", "trbGRPPWM", "lblGRPPWM", "edtGRPPWM", design_.grpPwm, "99.61%", &trbGRPPWM},
        {"GRPFREQ", "trbGRPFREQ", "lblGRPFREQ", "edtGRPFREQ", design_.grpFreq, design_.grpFreqStart,
         &trbGRPFREQ},
    };
    std::vector<Bar> bars(std::begin(group), std::end(group));
    // pwmAllFirst puts the PWMALL bar before GRPPWM and GRPFREQ, otherwise after them.
    bars.insert(design_.pwmAllFirst ? bars.begin() : bars.end(), pwmAll);
    for (const Bar& bar : bars) {
        auto* column = new QVBoxLayout;
        column->addWidget(label(QString(), QString::fromLatin1(bar.caption), page));
        auto* hex = label(QString::fromLatin1(bar.hex),
                          QStringLiteral("0x") + hexByte(image_[bar.reg]), page);
        column->addWidget(hex);
        // The slider starts at the copy's value before its handler is connected, so nothing is
        // stored here. The read-out keeps the design's start text until the first change.
        QSlider* control = slider(QString::fromLatin1(bar.slider), image_[bar.reg], page);
        *bar.target = control;
        column->addWidget(control, 1, Qt::AlignHCenter);
        auto* readOut = label(QString::fromLatin1(bar.readOut), QString::fromUtf8(bar.start), page);
        readOut->setMinimumWidth(70);
        column->addWidget(readOut);
        const std::uint8_t reg = bar.reg;
        // Hex label first, then a read-out chosen by register, then the store. The register is
        // captured by value, because the Bar array is a local of this function.
        connect(control, &QSlider::valueChanged, this, [this, reg, hex, readOut](int position) {
            const auto p = static_cast<std::uint8_t>(position);
            hex->setText(QStringLiteral("0x") + hexByte(p));
            // GRPFREQ shows a time in seconds, (p + 1) / grpFreqDivisor. GRPPWM and the other bars
            // show a duty cycle, GRPPWM with a space before the percent sign.
            if (reg == design_.grpFreq)
                readOut->setText(percent((p + 1) / design_.grpFreqDivisor, " sec"));
            else if (reg == design_.grpPwm)
                readOut->setText(percent(dutyCycle(p), " %"));
            else
                readOut->setText(percent(dutyCycle(p), "%"));
            store(reg, p, true);
        });
        row->addLayout(column);
    }
    auto* spins = new QGridLayout;
    spnOffset =
        spin(QStringLiteral("spnOffset"), SpinEdit::Base::Decimal, design_.offsetMaximum, page);
    spnOffset->setValue(image_[design_.offset]);
    // The offset read-out is value * 0.125, e.g. 8 gives 1.000 followed by the design's unit.
    auto* lblOffset = label(QStringLiteral("lblOffset"),
                            fixedText(image_[design_.offset] * 0.125, 4, 3) +
                                QString::fromUtf8(design_.offsetUnit),
                            page);
    // Bound after the start value is set, so that it is not written.
    connect(spnOffset, &QSpinBox::valueChanged, this, [this, lblOffset](int value) {
        lblOffset->setText(fixedText(value * 0.125, 4, 3) + QString::fromUtf8(design_.offsetUnit));
        store(design_.offset, static_cast<std::uint8_t>(value), true);
    });
    spnIREFALL = spin(QStringLiteral("spnIREFALL"), SpinEdit::Base::Hex, 255, page);
    spnIREFALL->setProperty("Tag", design_.irefAll);
    connect(spnIREFALL, &QSpinBox::valueChanged, this,
            [this](int value) { store(design_.irefAll, static_cast<std::uint8_t>(value), true); });
    spins->addWidget(new QLabel(QStringLiteral("OFFSET"), page), 0, 0);
    spins->addWidget(spnOffset, 0, 1);
    spins->addWidget(lblOffset, 0, 2);
    spins->addWidget(new QLabel(QStringLiteral("IREFALL"), page), 1, 0);
    spins->addWidget(spnIREFALL, 1, 1);
    spins->setRowStretch(2, 1);
    row->addLayout(spins);
    // Placed here only when no Errors page exists and the design has error flag registers.
    if (withErrors)
        row->addWidget(buildErrorLists(page));
    row->addStretch();
    return page;
}

QWidget* ConstantCurrentWindow::buildErrorPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addWidget(buildErrorLists(page));
    row->addStretch();
    return page;
}

// design_.errorLists gives each table's row count, and LED numbers continue across tables: {12,
// 12} gives LED0 to LED11 and LED12 to LED23. A single table takes the plain name without an
// index.
QWidget* ConstantCurrentWindow::buildErrorLists(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    auto* lists = new QHBoxLayout;
    int led = 0;
    for (std::size_t n = 0; n < design_.errorLists.size(); ++n) {
        const int count = design_.errorLists[n];
        const QString name = design_.errorLists.size() == 1
                                 ? QStringLiteral("lstLEDerrors")
                                 : QStringLiteral("lstLEDerrors%1").arg(n);
        auto* list = named(new QTableWidget(count, 2, box), name);
        list->setHorizontalHeaderLabels({QStringLiteral("LED"), QStringLiteral("Error")});
        list->verticalHeader()->hide();
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int row = 0; row < count; ++row, ++led) {
            list->setItem(row, 0, new QTableWidgetItem(QStringLiteral("LED%1").arg(led)));
            // The error column shows "-" until the flags are read.
            list->setItem(row, 1, new QTableWidgetItem(QStringLiteral("-")));
        }
        list->setColumnWidth(0, 60);
        list->setColumnWidth(1, 250);
        list->setMinimumWidth(330);
        // Table order here is the order in which showErrorFlags walks rows to place an LED.
        errorLists_.push_back(list);
        lists->addWidget(list);
    }
    column->addLayout(lists, 1);
    auto* read = namedButton("btnErrorFlags", "Read Error Flags", nullptr, box);
    connect(read, &QPushButton::clicked, this, &ConstantCurrentWindow::btnErrorFlagsClick);
    column->addWidget(read, 0, Qt::AlignLeft);
    return box;
}

QWidget* ConstantCurrentWindow::buildGradationPage() {
    // Seventeen groups on one page that fits the frame at its default size (1024 x 720): a
    // column per gradation group (ramp rate, step time, hold control, one group select) and
    // beside them the registers they share, set close and a little smaller than other pages.
    auto* page = new QWidget;
    // The whole page, and every child created later, inherits the 0.9 scaled font.
    QFont small = page->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    page->setFont(small);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(3);
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    row->addLayout(grid);
    auto* shared = new QVBoxLayout;
    shared->setSpacing(3);
    row->addLayout(shared);
    row->addStretch();
    // Group g owns four registers from base + 4g: ramp rate, step time, hold control and IREF_GRP
    // at +3. GRAD_MODE_SEL starts at base + 16, the four group selects follow it at +18 to +21,
    // and GRAD_CNTL sits at +22.
    const std::uint8_t base = design_.firstGradation;
    auto box = [page](const QString& title) {
        auto* group = new QGroupBox(title, page);
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(6, 2, 6, 3);
        column->setSpacing(1);
        return group;
    };
    // Every control on this page becomes a Field of register and mask in fields_. Start values and
    // handlers are applied later, in one pass over the list.
    auto add = [this](QGroupBox* group, QWidget* control, std::uint8_t reg, std::uint8_t mask,
                      const QString& caption = {}) {
        if (qobject_cast<QSpinBox*>(control))
            control->setFixedWidth(64);
        if (!caption.isEmpty()) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            line->addWidget(new QLabel(caption, group));
            line->addWidget(control);
            qobject_cast<QVBoxLayout*>(group->layout())->addLayout(line);
        } else {
            group->layout()->addWidget(control);
        }
        fields_.push_back({reg, mask, control, {}, {}});
    };
    // The set and clear captions are filled into the Field that add just appended.
    auto check = [this, &add](QGroupBox* group, const QString& name, std::uint8_t reg,
                              std::uint8_t mask, const QString& start, const QString& set,
                              const QString& clear) {
        auto* control = named(new HtmlCheckBox(group), name);
        control->setCaption(start);
        add(group, control, reg, mask);
        fields_.back().set = set;
        fields_.back().clear = clear;
    };
    auto list = [&add](QGroupBox* group, const QString& name, const QStringList& items,
                       std::uint8_t reg, std::uint8_t mask, const QString& caption) {
        auto* control = named(new QComboBox(group), name);
        control->addItems(items);
        add(group, control, reg, mask, caption);
    };
    QStringList holds;
    for (const char* time : HoldTimes)
        holds << QString::fromLatin1(time);
    for (int g = 0; g < 4; ++g) {
        const auto ramp = static_cast<std::uint8_t>(base + 4 * g);
        const QString reg = hexByte(ramp);
        auto* rampBox = box(QStringLiteral("RAMP_RATE_GRP%1 (%2h)").arg(g).arg(reg));
        // Bits 7 and 6 of RAMP_RATE_GRPn switch ramp-up and ramp-down. The low six bits (mask
        // 0x3F, 0 to 63) hold the rate.
        check(rampBox, QStringLiteral("chbReg%1_bit7").arg(reg), ramp, 0x80,
              QStringLiteral("Ramp-up disabled"), QStringLiteral("Ramp-up enable"),
              QStringLiteral("Ramp-up disable"));
        check(rampBox, QStringLiteral("chbReg%1_bit6").arg(reg), ramp, 0x40,
              QStringLiteral("Ramp-down disabled"), QStringLiteral("Ramp-down enable"),
              QStringLiteral("Ramp-down disable"));
        add(rampBox,
            spin(QStringLiteral("spnReg%1_RampRate").arg(reg), SpinEdit::Base::Decimal, 63, page),
            ramp, 0x3F, QStringLiteral("Ramp Rate"));
        auto* stepBox = box(QStringLiteral("STEP_TIME_GRP%1 (%2h)").arg(g).arg(hexByte(ramp + 1)));
        add(stepBox,
            spin(QStringLiteral("spnSTEP_TIME_GRP%1").arg(g), SpinEdit::Base::Decimal, 63, page),
            static_cast<std::uint8_t>(ramp + 1), 0x3F, QStringLiteral("Factor per step"));
        // Bit 6 of STEP_TIME_GRPn: index 0 selects 0.5 ms and index 1 selects 8 ms.
        list(stepBox, QStringLiteral("cmbSTEP_TIME_GRP%1").arg(g),
             {QStringLiteral("0.5 ms"), QStringLiteral("8 ms")},
             static_cast<std::uint8_t>(ramp + 1), 0x40, QStringLiteral("Cycle Time"));
        const auto hold = static_cast<std::uint8_t>(ramp + 2);
        auto* holdBox = box(QStringLiteral("HOLD_CNTL_GRP%1 (%2h)").arg(g).arg(hexByte(hold)));
        // Hold ON uses bits 5-3: a register value of 0x28 gives (0x28 & 0x38) >> 3 = 5, shown as
        // "2.00". Hold OFF uses bits 2-0 of the same register.
        list(holdBox, QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_ON").arg(g), holds, hold, 0x38,
             QStringLiteral("Hold ON (sec)"));
        list(holdBox, QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_OFF").arg(g), holds, hold, 0x07,
             QStringLiteral("Hold OFF (sec)"));
        // Bits 7 and 6 of the hold register enable Hold ON and Hold OFF.
        check(holdBox, QStringLiteral("chbHOLD_CNTL_GRP%1_bit7").arg(g), hold, 0x80,
              QStringLiteral("Hold ON disable"), QStringLiteral("Hold ON enable"),
              QStringLiteral("Hold ON disable"));
        check(holdBox, QStringLiteral("chbHOLD_CNTL_GRP%1_bit6").arg(g), hold, 0x40,
              QStringLiteral("Hold OFF disable"), QStringLiteral("Hold OFF enable"),
              QStringLiteral("Hold OFF disable"));
        grid->addWidget(rampBox, 0, g);
        grid->addWidget(stepBox, 1, g);
        grid->addWidget(holdBox, 2, g);
    }
    auto* irefBox = box(QStringLiteral("IREF_GRP"));
    irefBox->setObjectName(QStringLiteral("grbIREF_GRP"));
    for (int g = 0; g < 4; ++g) {
        const auto reg = static_cast<std::uint8_t>(base + 3 + 4 * g);
        add(irefBox, spin(QStringLiteral("spnIREF_GRP%1").arg(g), SpinEdit::Base::Hex, 255, page),
            reg, 0xFF, QStringLiteral("IREF_GRP%1 (%2h)").arg(g).arg(hexByte(reg)));
    }
    shared->addWidget(irefBox);
    const auto modeSel = static_cast<std::uint8_t>(base + 16);
    auto* modeBox = box(QStringLiteral("GRAD_MODE_SEL (x0%1/0x%2)")
                            .arg(hexByte(modeSel))
                            .arg(hexByte(modeSel + 1)));
    modeBox->setObjectName(QStringLiteral("grbGRAD_MODE_SEL"));
    for (int n = 0; n < 2; ++n)
        add(modeBox,
            spin(QStringLiteral("spnGRAD_MODE_SEL%1").arg(n), SpinEdit::Base::Hex, 255, page),
            static_cast<std::uint8_t>(modeSel + n), 0xFF, QStringLiteral("GRAD_MODE_SEL%1").arg(n));
    shared->addWidget(modeBox);
    for (int k = 0; k < 4; ++k) {
        // Each select register covers four LEDs, two bits each. LED n in register k uses mask 3 <<
        // 2*(n - 4k), e.g. LED 6 with k = 1 gives 0x30.
        const auto reg = static_cast<std::uint8_t>(modeSel + 2 + k);
        auto* selBox = box(QStringLiteral("GRAD_GRP_SEL%1 (%2h)").arg(k).arg(hexByte(reg)));
        for (int n = 4 * k; n < 4 * k + 4; ++n)
            list(selBox, QStringLiteral("cmbGRAD_GRP_SEL%1_LED%2").arg(k).arg(n),
                 {QStringLiteral("Group 0"), QStringLiteral("Group 1"), QStringLiteral("Group 2"),
                  QStringLiteral("Group 3")},
                 reg, static_cast<std::uint8_t>(3 << (2 * (n - 4 * k))),
                 QStringLiteral("LED%1").arg(n));
        grid->addWidget(selBox, 3, k);
    }
    const auto cntl = static_cast<std::uint8_t>(modeSel + 6);
    auto* cntlBox = box(QStringLiteral("GRAD_CNTL (%1h)").arg(hexByte(cntl)));
    for (int g = 0; g < 4; ++g) {
        // Two bits per group in GRAD_CNTL: single shot/continuous at 1 << 2g and start/stop at 2
        // << 2g, so group 2 uses 0x10 and 0x20.
        check(cntlBox, QStringLiteral("chbGRAD_CNTL_SS%1").arg(g), cntl,
              static_cast<std::uint8_t>(1 << (2 * g)),
              QStringLiteral("Single shot operation for group %1").arg(g),
              QStringLiteral("Continuous operation for group %1").arg(g),
              QStringLiteral("Single shot operation for group %1").arg(g));
        check(cntlBox, QStringLiteral("chbGRAD_CNTL_GS%1").arg(g), cntl,
              static_cast<std::uint8_t>(2 << (2 * g)),
              QStringLiteral("Gradation stop or done for group %1").arg(g),
              QStringLiteral("Gradation start for group %1").arg(g),
              QStringLiteral("Gradation stop or done for group %1").arg(g));
    }
    shared->addWidget(cntlBox);
    shared->addStretch();
    grid->setRowStretch(4, 1);
    // Start values, then the change handling.
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const Field& field = fields_[index];
        // countr_zero of the mask is the field's shift, e.g. mask 0x38 gives 3. Values are set
        // before the handlers are connected, so the start values are not stored.
        const int value = (image_[field.reg] & field.mask) >> std::countr_zero(field.mask);
        if (auto* choice = qobject_cast<QComboBox*>(field.control)) {
            choice->setCurrentIndex(value);
            // Handlers capture the index into fields_ rather than a reference, so they stay valid
            // as the vector grows.
            connect(choice, &QComboBox::activated, this, [this, index] { fieldChange(index); });
        } else if (auto* edit = qobject_cast<QSpinBox*>(field.control)) {
            edit->setValue(value);
            connect(edit, &QSpinBox::valueChanged, this, [this, index] { fieldChange(index); });
        } else if (auto* tick = qobject_cast<HtmlCheckBox*>(field.control)) {
            tick->setChecked(value);
            connect(tick, &HtmlCheckBox::clicked, this, [this, index] { fieldChange(index); });
        }
    }
    return page;
}

void ConstantCurrentWindow::buildMenu() {
    // The Export menu entry is passed only when the design has an export title; otherwise the file
    // menu gets an empty function.
    std::function<void()> exportClick;
    if (design_.exportTitle)
        exportClick = [this] { mnuExportClick(); };
    addLedFileMenu(*this, std::move(exportClick));
}

// ---- Read-outs ------------------------------------------------------------------------------

void ConstantCurrentWindow::channelReadOut(int channel, int position) {
    const auto index = static_cast<std::size_t>(channel);
    const auto p = static_cast<std::uint8_t>(position);
    lblDC[index]->setText(QStringLiteral("0x") + hexByte(p));
    // With fullAt255, position 255 reads "100 %" instead of the computed duty cycle.
    stcDC[index]->setText(design_.fullAt255 && p == 255 ? QStringLiteral("100 %")
                                                        : percent(dutyCycle(p), "%"));
}

void ConstantCurrentWindow::showModeCaption(std::uint8_t reg) {
    QGroupBox* group = reg == Mode1 ? grbMode1 : grbMode2;
    // reg + 1 turns register 0 or 1 into "Mode 1" or "Mode 2".
    group->setTitle(QStringLiteral("Mode %1 = 0x").arg(reg + 1) + hexByte(image_[reg]));
}

// Every box of MODE1 or MODE2 from the copy, with the captions of a click or of Read All.
void ConstantCurrentWindow::showMode(std::uint8_t reg, bool afterRead) {
    for (std::size_t box = 0; box < design_.modeBoxes.size(); ++box) {
        const CcModeBox& mode = design_.modeBoxes[box];
        if (mode.reg != reg)
            continue;
        const bool set = image_[reg] & mode.mask;
        const char* caption = set ? mode.set : mode.clear;
        // After Read All, designs with read captions use them in place of the click captions.
        if (afterRead && mode.readSet)
            caption = set ? mode.readSet : mode.readClear;
        modeBoxes_[box]->setChecked(set);
        modeBoxes_[box]->setCaption(QString::fromUtf8(caption));
    }
    // The top three MODE1 bits, 0 to 7, index the texts, so the list needs eight entries: 0x80
    // selects entry 4.
    if (reg == Mode1 && afterRead && !design_.autoIncrementTexts.empty())
        lblAutoIncrement->setText(QString::fromUtf8(
            design_.autoIncrementTexts[static_cast<std::size_t>(image_[0] >> 5)]));
    showModeCaption(reg);
}

// Error register k holds LEDs 4k to 4k + 3, two bits each. Each LED is found by subtracting table
// row counts until it fits, so with tables {12, 12} LED 13 lands in row 1 of the second table.
void ConstantCurrentWindow::showErrorFlags(int k, std::uint8_t flags) {
    for (int n = 0; n < 4; ++n) {
        int led = 4 * k + n;
        // A last register that is only partly used stops at the design's channel count.
        if (led >= design_.channels)
            return;
        for (QTableWidget* list : errorLists_) {
            if (led < list->rowCount()) {
                list->item(led, 1)->setText(
                    QString::fromLatin1(ErrorTexts[(flags >> (2 * n)) & 3]));
                break;
            }
            led -= list->rowCount();
        }
    }
}

// ---- Handlers -------------------------------------------------------------------------------

void ConstantCurrentWindow::store(std::uint8_t reg, std::uint8_t value, bool valueHandler) {
    // The copy always takes the value, even with auto-write off, so Write All and export send it
    // later. A bus failure switches auto-write off only for value-handler stores, or for every
    // store when the design sets everyWriteStopsAutoWrite.
    image_[reg] = value;
    if (!chbAutoWrite->isOn())
        return;
    const std::uint8_t bytes[] = {value};
    const TAdapterStatus status = io_.write(reg, bytes, Status::HardwareNotDetected);
    if (io_.failedOnBus(status) && (valueHandler || design_.everyWriteStopsAutoWrite))
        chbAutoWrite->switchOff();
}

// Two ways to form the new register value. With a design base of 0 or more, the register is
// rebuilt from that base plus the mask of each checked writable box, so a base of 0x00 with masks
// 0x01 and 0x08 checked gives 0x09. A negative base flips only the clicked box's bit in the copy.
void ConstantCurrentWindow::modeClick(std::size_t box) {
    const CcModeBox& clicked = design_.modeBoxes[box];
    const std::uint8_t reg = clicked.reg;
    const int base = reg == Mode1 ? design_.mode1Base : design_.mode2Base;
    std::uint8_t value = image_[reg];
    if (base >= 0) {
        value = static_cast<std::uint8_t>(base);
        for (std::size_t other = 0; other < design_.modeBoxes.size(); ++other) {
            const CcModeBox& mode = design_.modeBoxes[other];
            if (mode.reg == reg && !mode.readOnly && modeBoxes_[other]->isChecked())
                value |= mode.mask;
        }
    } else {
        value = static_cast<std::uint8_t>(modeBoxes_[box]->isChecked() ? value | clicked.mask
                                                                       : value & ~clicked.mask);
    }
    // The clicked box always gets a new caption. Every MODE1 box does when mode1CaptionsAll is
    // set, and every writable MODE2 box does when MODE2 is rebuilt from a base.
    for (std::size_t other = 0; other < design_.modeBoxes.size(); ++other) {
        const CcModeBox& mode = design_.modeBoxes[other];
        const bool recaption =
            other == box || (reg == Mode1 && mode.reg == Mode1 && design_.mode1CaptionsAll) ||
            (reg == Mode2 && mode.reg == Mode2 && !mode.readOnly && design_.mode2Base >= 0);
        if (recaption)
            modeBoxes_[other]->setCaption(
                QString::fromUtf8(modeBoxes_[other]->isChecked() ? mode.set : mode.clear));
    }
    image_[reg] = value;
    showModeCaption(reg);
    store(reg, value, false);
}

void ConstantCurrentWindow::ledOutChange(int k) {
    // Combines the four lists of register k, highest LED first, so LED 4k ends in bits 1-0.
    // Indices 2, 0, 1, 3 for LED0 to LED3 give 3*64 + 1*16 + 0*4 + 2 = 210 = 0xD2.
    int value = 0;
    for (int n = 4 * k + 3; n >= 4 * k; --n)
        value = value * 4 + cmbLED[static_cast<std::size_t>(n)]->currentIndex();
    store(static_cast<std::uint8_t>(design_.firstLedOut + k), static_cast<std::uint8_t>(value),
          false);
}

void ConstantCurrentWindow::fieldChange(std::size_t index) {
    const Field& field = fields_[index];
    int value = 0;
    if (auto* list = qobject_cast<QComboBox*>(field.control))
        value = list->currentIndex();
    else if (auto* edit = qobject_cast<QSpinBox*>(field.control))
        value = edit->value();
    else if (auto* box = qobject_cast<HtmlCheckBox*>(field.control)) {
        value = box->isChecked() ? 1 : 0;
        box->setCaption(box->isChecked() ? field.set : field.clear);
    }
    // The value is shifted into the field and masked, and the other bits come from the copy. Hold
    // ON 5 with mask 0x38 becomes 0x28, and a value too wide for the field loses its high bits.
    const int shifted = (value << std::countr_zero(field.mask)) & field.mask;
    store(field.reg, static_cast<std::uint8_t>((image_[field.reg] & ~field.mask) | shifted), false);
}

void ConstantCurrentWindow::btnCLRERRClick() {
    // The bit is set only for this one write and then cleared, so later MODE2 writes from the copy
    // do not carry it. Nothing is sent when auto-write is off.
    image_[Mode2] |= ClearErrors;
    if (chbAutoWrite->isOn()) {
        const std::uint8_t bytes[] = {image_[Mode2]};
        io_.write(Mode2, bytes, Status::HardwareNotDetected);
    }
    image_[Mode2] &= static_cast<std::uint8_t>(~ClearErrors);
}

void ConstantCurrentWindow::btnReadMode2Click() {
    std::vector<std::uint8_t> reply;
    if (io_.read(Mode2, 1, reply, Status::HardwareNotDetected) != Status::Success)
        return;
    // The register data start at index 1 of the reply, as in the other reads.
    const std::uint8_t value = reply[1];
    grbMode2->setTitle(QStringLiteral("Mode2 = 0x") + hexByte(value));
    // Whether the read value also replaces the copy depends on mode2ReadStores. Only boxes with
    // mode2Set captions follow the read.
    if (design_.mode2ReadStores)
        image_[Mode2] = value;
    for (std::size_t box = 0; box < design_.modeBoxes.size(); ++box) {
        const CcModeBox& mode = design_.modeBoxes[box];
        if (mode.reg != Mode2 || !mode.mode2Set)
            continue;
        const bool set = value & mode.mask;
        modeBoxes_[box]->setChecked(set);
        modeBoxes_[box]->setCaption(QString::fromUtf8(set ? mode.mode2Set : mode.mode2Clear));
    }
}

void ConstantCurrentWindow::edtAddressExit() {
    // Rewrites the edit's text with bit 0 cleared, matching the address the io lambda uses.
    if (const auto value = edtAddress->value())
        edtAddress->setText(hexByte(*value & 0xFE));
}

// ---- Whole register set ---------------------------------------------------------------------

void ConstantCurrentWindow::btnWriteAllClick() {
    // Each block is written with the AutoIncrement bit ORed into its first register. The first
    // failure ends the loop, and only the last status is shown. A refused address returns before
    // any status is shown.
    TAdapterStatus status = Status::Success;
    for (const CcBlock& block : design_.blocks) {
        const std::span<const std::uint8_t> bytes(image_.data() + block.first, block.count);
        status =
            io_.write(static_cast<std::uint8_t>(AutoIncrement | block.first), bytes,
                      Status::HardwareNotDetected, RegisterIo::Show::No, design_.writeAllAsked);
        if (io_.addressRefused())
            return;
        if (status != Status::Success)
            break;
    }
    io_.show(status);
}

void ConstantCurrentWindow::btnReadAllClick() {
    // Held for the whole read, across all blocks and the error flags.
    const RegisterIo::Operation whole(io_);
    for (const CcBlock& block : design_.blocks) {
        std::vector<std::uint8_t> reply;
        // A block that fails is skipped and the next is tried. Only a refused address stops the
        // read.
        if (io_.read(static_cast<std::uint8_t>(AutoIncrement | block.first), block.count, reply,
                     Status::HardwareNotDetected) == Status::Success)
            UpdateControls(block.first, std::span(reply).subspan(1, block.count));
        if (io_.addressRefused())
            return;
    }
    // Error flags are read after the register blocks, which the Read All tooltip lists as well.
    btnErrorFlagsClick();
}

void ConstantCurrentWindow::btnErrorFlagsClick() {
    const RegisterIo::Operation whole(io_);
    // One single-byte read per flag register, each shown as soon as it arrives.
    for (int k = 0; k < errorFlagRegisters(design_); ++k) {
        std::vector<std::uint8_t> reply;
        if (io_.read(static_cast<std::uint8_t>(design_.firstErrorFlag + k), 1, reply,
                     Status::HardwareNotDetected) == Status::Success)
            showErrorFlags(k, reply[1]);
        if (io_.addressRefused())
            return;
    }
}

void ConstantCurrentWindow::UpdateControls(std::uint8_t first,
                                           std::span<const std::uint8_t> values) {
    // Held while the controls are set, so the stores their handlers make are not written to the
    // device.
    const AutoWriteBox::Suspension quiet(*chbAutoWrite);
    // The whole block goes into the copy before any control is set. Field handlers then combine
    // their bits with the other freshly read bits of a register, not with stale ones.
    for (std::size_t n = 0; n < values.size(); ++n)
        image_[first + n] = values[n];
    for (std::size_t n = 0; n < values.size(); ++n)
        showRegister(static_cast<std::uint8_t>(first + n));
}

// Sets the controls of `reg` to the copy's value (the sliders' read-outs follow).
void ConstantCurrentWindow::showRegister(std::uint8_t reg) {
    const std::uint8_t value = image_[reg];
    const int channels = design_.channels;
    // Registers are matched in this order. Gradation registers match none of the ranges and reach
    // the fields_ loop.
    if (reg == Mode1 || reg == Mode2) {
        showMode(reg, true);
    } else if (reg >= design_.firstLedOut && reg < design_.firstLedOut + channels / 4) {
        const int k = reg - design_.firstLedOut;
        for (int n = 0; n < 4; ++n)
            cmbLED[static_cast<std::size_t>(4 * k + n)]->setCurrentIndex((value >> (2 * n)) & 3);
    } else if (reg == design_.grpPwm) {
        trbGRPPWM->setValue(value);
    } else if (reg == design_.grpFreq) {
        trbGRPFREQ->setValue(value);
    } else if (reg >= design_.firstPwm && reg < design_.firstPwm + channels) {
        trbDC[static_cast<std::size_t>(reg - design_.firstPwm)]->setValue(value);
    } else if (reg >= design_.firstIref && reg < design_.firstIref + channels) {
        spnIREF[static_cast<std::size_t>(reg - design_.firstIref)]->setValue(value);
    } else if (reg == design_.offset) {
        spnOffset->setValue(value);
    } else if (reg >= design_.firstSubAddress && reg < design_.firstSubAddress + 4) {
        subAddressEdits[static_cast<std::size_t>(reg - design_.firstSubAddress)]->setValue(value);
    } else {
        // A register shared by several fields, such as a hold register, sets each of its controls
        // from its own bits.
        for (const Field& field : fields_) {
            if (field.reg != reg)
                continue;
            const int part = (value & field.mask) >> std::countr_zero(field.mask);
            if (auto* list = qobject_cast<QComboBox*>(field.control)) {
                list->setCurrentIndex(part);
            } else if (auto* edit = qobject_cast<QSpinBox*>(field.control)) {
                edit->setValue(part);
            } else if (auto* box = qobject_cast<HtmlCheckBox*>(field.control)) {
                box->setChecked(part);
                box->setCaption(part ? field.set : field.clear);
            }
        }
        // Stored by the spin edits' handlers from the copy as they stood: keep the value read.
        image_[reg] = value;
    }
}

// Registers 0x00 to the last one Write All sends, as the controls show them.
std::vector<std::uint8_t> ConstantCurrentWindow::GetRegisterData() const {
    // Ends at the last register of the second block, the same range Write All sends and the top
    // tooltip names.
    const CcBlock& last = design_.blocks[1];
    return {image_.begin(), image_.begin() + last.first + last.count};
}

void ConstantCurrentWindow::mnuExportClick() {
    // Exports one block at register 0x00 holding GetRegisterData's bytes.
    exportRegisterData(*this, QString::fromLatin1(design_.exportTitle), [this] {
        return std::optional<std::vector<LedRegisterExport::Block>>(
            std::vector<LedRegisterExport::Block>{{0x00, GetRegisterData()}});
    });
}

} // namespace kelmora
