/*
 * Runs the PCF8563 real-time clock window: a 16-row register grid backed by a RegisterDevice
 * image, plus controls for the status bits, time, date, alarms, CLKOUT and timer. The static views
 * table says, for each register, which control holds its value, its masks, its coding (plain, BCD
 * or year), its step range, its bit-7 box and its low-bit list. Data moves two ways. A read fills
 * the image and onRead calls applyRegister, which sets the cell and controls without writing. A
 * control change goes through formed and formRegister, which set the cell and, under Auto Write,
 * write that one register. FormCreate seeds the image from the computer's clock; Reset rebuilds it
 * without a transfer.
 */
#include "panels/sensors/PCF8563.h"

#include "devices/RegisterDevice.h"
#include "ui/blocks/ClockDisplay.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/blocks/DigitDisplay.h"
#include "ui/blocks/DisplayLook.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/NamedControls.h"
#include "ui/blocks/UpDownButtons.h"
#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace kelmora {

QPointer<TfrmPCF8563> frmPCF8563;

// A replaceable clock source; FormCreate calls it once per creation.
std::function<QDateTime()> TfrmPCF8563::localTime = [] { return QDateTime::currentDateTime(); };

std::uint8_t ByteToBCD(std::uint8_t Value) {
    // Decimal to BCD, for example 45 gives 4 * 16 + 5 = 0x45. Only 0 to 99 give two valid BCD
    // digits; 123 gives 12 * 16 + 3 = 0xC3.
    return static_cast<std::uint8_t>((Value / 10) * 16 + Value % 10);
}

std::uint8_t BCDToByte(std::uint8_t Value) {
    // Each nibble is capped at 9, so 0x45 gives 45, 0x5A gives 59 and 0xFF gives 99.
    return static_cast<std::uint8_t>(std::min(Value >> 4, 9) * 10 + std::min(Value & 0x0F, 9));
}

namespace pcf8563 {
std::uint8_t centuryBit(int year) {
    // Bit 7 is set for an odd century: 1999 gives 19, odd, so 0x80; 2024 gives 20, even, so 0x00.
    return (year / 100) % 2 ? 0x80 : 0x00;
}

std::uint8_t yearRegister(int year) {
    // Only the last two digits are stored: 2024 gives 24, coded 0x24.
    return ByteToBCD(static_cast<std::uint8_t>(year % 100));
}

int yearOf(std::uint8_t month, std::uint8_t years) {
    // Bit 7 of the month register picks 1900, otherwise 2000. Month 0x81 with years 0x99 gives 99
    // + 1900 = 1999, matching what centuryBit sets for that year.
    return BCDToByte(years) + (month & 0x80 ? 1900 : 2000);
}

int weekdayNumber(const QDate& date) {
    // Qt numbers Monday 1 to Sunday 7; % 7 + 1 turns that into Sunday 1, Monday 2, up to Saturday
    // 7, the indexes of weekdayName's table.
    return date.dayOfWeek() % 7 + 1;
}

QString weekdayName(int number) {
    static const char* const names[] = {"SUN", "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    // The clamp keeps any number inside the table: 0 also shows SUN, and 9 shows SAT.
    return QString::fromLatin1(names[std::clamp(number, 0, 7)]);
}
} // namespace pcf8563

namespace {
// The pointer moves on after every byte: Read All and Write All are one frame each.
constexpr RegisterMap rtcMap{.registers = ::pcf8563map::Map};

constexpr std::uint8_t Disabled = 0x80; // alarm field off; CLKOUT or timer on

QCheckBox* checkBox(const char* name, const char* caption, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(checked);
    return box;
}

QLabel* weekdayLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("WED"), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(44);
    paintLimeOnBlack(label);
    label->setFont(displayFont(16));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// The first caption is shown when the box is ticked, the second when it is not.
void caption(QCheckBox* box, const char* on, const char* off) {
    box->setText(QString::fromUtf8(box->isChecked() ? on : off));
}

// Ticks each box by the bit its Tag names.
void tickByTags(std::initializer_list<QCheckBox*> boxes, int value) {
    // Tag holds the box's bit value, set in statusGroup; any nonzero AND ticks the box.
    for (QCheckBox* box : boxes)
        box->setChecked(value & box->property("Tag").toInt());
}
} // namespace

TfrmPCF8563::TfrmPCF8563(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmPCF8563"));
    setWindowTitle(QString::fromUtf8(Caption));
    // The timer edit takes hex digits only.
    setHexKeyFilter(true);
    // The I/O always addresses the fixed ChipAddress, so WriteRegister's address argument plays no
    // part.
    device_ = std::make_unique<RegisterDevice>(
        frame->registerIo([] { return std::optional<std::uint8_t>(ChipAddress); }), rtcMap);
    // A read applies what it read, register by register in register order, and nothing else.
    device_->onRead = [this](const RegisterDef& row) {
        applyRegister(row.address, static_cast<std::uint8_t>(device_->value(row.address)));
    };
    // Order matters. resetRegisters fills the image before any widget exists, buildForm creates
    // the widgets, and FormCreate needs them because setField and setCell touch controls and grid
    // items; FormCreate then overwrites every cell.
    resetRegisters();
    buildForm();
    FormCreate();
    // Another device window becoming active deactivates this one.
    connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Activating no subwindow, or this window's own, leaves a cyclic read running.
        if (sub && sub != subWindow())
            FormDeactivate();
    });
}

TfrmPCF8563::~TfrmPCF8563() = default;

void TfrmPCF8563::buildForm() {
    auto* layout = new QHBoxLayout(this);

    // Register grid with its buttons.
    auto* gridColumn = new QVBoxLayout;
    // One row per register 0x00 to 0x0F, with columns for number, name and value.
    stgRegisters = new QTableWidget(16, 3, this);
    stgRegisters->setObjectName(QStringLiteral("stgRegisters"));
    stgRegisters->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Name"), QStringLiteral("Value")});
    stgRegisters->verticalHeader()->hide();
    // The grid cannot be edited; values change only through setCell.
    stgRegisters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgRegisters->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgRegisters->setSelectionMode(QAbstractItemView::SingleSelection);
    stgRegisters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgRegisters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgRegisters->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgRegisters->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgRegisters->verticalHeader()->setDefaultSectionSize(18);
    stgRegisters->horizontalHeader()->setFixedHeight(20);
    stgRegisters->setColumnWidth(0, 26);
    stgRegisters->setColumnWidth(1, 112);
    stgRegisters->setColumnWidth(2, 45);
    for (int reg = 0; reg < 16; ++reg) {
        auto* number = new QTableWidgetItem(hexByte(static_cast<std::uint32_t>(reg)));
        auto* name = new QTableWidgetItem(
            QString::fromLatin1(::pcf8563map::Map[reg].name.data(),
                                static_cast<qsizetype>(::pcf8563map::Map[reg].name.size())));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignCenter);
        stgRegisters->setItem(reg, 0, number);
        stgRegisters->setItem(reg, 1, name);
        stgRegisters->setItem(reg, 2, value);
    }
    const int frameWidth = 2 * stgRegisters->frameWidth();
    // The size is the three column widths 26 + 112 + 45 by the 20-pixel header plus 16 rows of 18,
    // each with both frame edges, so every row fits without scroll bars.
    stgRegisters->setFixedSize(26 + 112 + 45 + frameWidth, 20 + 16 * 18 + frameWidth);
    // Only the new row is taken; a row of -1 (no current cell) is ignored by
    // stgRegistersSelectCell.
    connect(stgRegisters, &QTableWidget::currentCellChanged, this,
            [this](int row) { stgRegistersSelectCell(row); });
    gridColumn->addWidget(stgRegisters);
    lblActive = new QLabel(QStringLiteral("Active Register = 0x00"), this);
    lblActive->setObjectName(QStringLiteral("lblActive"));
    gridColumn->addWidget(lblActive);
    chbAutoWrite = checkBox("chbAutoWrite", "Auto Write", false, this);
    gridColumn->addWidget(chbAutoWrite);
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        void (TfrmPCF8563::*handler)();
    } gridButtons[] = {
        {"btnReadRegister", "Read Register", "Read active register",
         &TfrmPCF8563::btnReadRegisterClick},
        {"btnWriteRegister", "Write Register", "Write active register",
         &TfrmPCF8563::btnWriteRegisterClick},
        {"btnReadAll", "Read All", "Read all clock registers", &TfrmPCF8563::btnReadAllClick},
        {"btnWriteAll", "Write All", "Write all clock registers", &TfrmPCF8563::btnWriteAllClick},
        {"btnReset", "Reset",
         "Reset all the registers to 0x00 (no write to PCF8563). No I2C data is transmitted.",
         &TfrmPCF8563::btnResetClick},
    };
    for (const auto& entry : gridButtons) {
        QPushButton* b = namedButton(entry.name, entry.caption, entry.hint, this);
        connect(b, &QPushButton::clicked, this, entry.handler);
        gridColumn->addWidget(b);
    }
    gridColumn->addStretch(1);

    // Control/status registers: one click handler per register, the box's Tag its bit.
    struct StatusBox {
        QCheckBox** member;
        const char* name;
        const char* caption;
        int tag;
    };
    // Stores each created box through its member pointer and gives it a Tag bit. Every box of one
    // group goes to a single handler, which finds the bit from sender().
    const auto statusGroup = [this](const char* name, const char* caption,
                                    std::initializer_list<StatusBox> boxes,
                                    void (TfrmPCF8563::*handler)()) {
        QGroupBox* box = namedGroup(name, caption, this);
        auto* boxLayout = new QVBoxLayout(box);
        for (const StatusBox& entry : boxes) {
            *entry.member = checkBox(entry.name, entry.caption, false, box);
            (*entry.member)->setProperty("Tag", entry.tag);
            connect(*entry.member, &QCheckBox::clicked, this, handler);
            boxLayout->addWidget(*entry.member);
        }
        return box;
    };
    // Tags 128, 32 and 8 are bits 7, 5 and 3, the bits of register 0's cellMask 0xA8.
    QGroupBox* grbStatus1 = statusGroup("grbControlStatus1", "Control/Status 1",
                                        {{&chbTEST1, "chbTEST1", "TEST", 128},
                                         {&chbSTOP, "chbSTOP", "STOP", 32},
                                         {&chbTESTC, "chbTESTC", "TESTC", 8}},
                                        &TfrmPCF8563::chbRegister0Click);
    // Tags 16 down to 1 are bits 4 to 0, the bits of register 1's cellMask 0x1F.
    QGroupBox* grbStatus2 = statusGroup("grbControlStatus2", "Control/Status 2",
                                        {{&chbTI, "chbTI", "TI/TP", 16},
                                         {&chbAF, "chbAF", "AF", 8},
                                         {&chbTF, "chbTF", "TF", 4},
                                         {&chbAIE, "chbAIE", "AIE", 2},
                                         {&chbTIE, "chbTIE", "TIE", 1}},
                                        &TfrmPCF8563::chbRegister1Click);

    // A value with its up-down buttons.
    const auto stepper = [this](const char* name, QWidget* parent, void (TfrmPCF8563::*up)(),
                                void (TfrmPCF8563::*down)()) {
        auto* buttons = new UpDownButtons(QString::fromUtf8(name), parent);
        connect(buttons, &UpDownButtons::upClicked, this, up);
        connect(buttons, &UpDownButtons::downClicked, this, down);
        return buttons;
    };

    QGroupBox* grbClock = namedGroup("grbClockTime", "Clock Time", this);
    auto* clockLayout = new QGridLayout(grbClock);
    clock_ = new ClockDisplay(QStringLiteral("Clock"), true, grbClock);
    clockLayout->addWidget(clock_, 0, 0, 1, 3);
    clockLayout->addWidget(stepper("spnHours", grbClock, &TfrmPCF8563::spnHoursUpClick,
                                   &TfrmPCF8563::spnHoursDownClick),
                           1, 0, Qt::AlignCenter);
    clockLayout->addWidget(stepper("spnMinutes", grbClock, &TfrmPCF8563::spnMinutesUpClick,
                                   &TfrmPCF8563::spnMinutesDownClick),
                           1, 1, Qt::AlignCenter);
    clockLayout->addWidget(stepper("spnSeconds", grbClock, &TfrmPCF8563::spnSecondsUpClick,
                                   &TfrmPCF8563::spnSecondsDownClick),
                           1, 2, Qt::AlignCenter);
    auto* clockLegend = new QLabel(QStringLiteral("Hour  Min.  Sec"), grbClock);
    clockLayout->addWidget(clockLegend, 2, 0, 1, 3, Qt::AlignCenter);
    clockLayout->addWidget(new QLabel(QStringLiteral("Clock integrity"), grbClock), 3, 0);
    chbVL = checkBox("chbVL", "not guaranteed", false, grbClock);
    connect(chbVL, &QCheckBox::clicked, this, &TfrmPCF8563::chbVLClick);
    clockLayout->addWidget(chbVL, 3, 1, 1, 2);
    QPushButton* btnReadTime = namedButton("btnReadTime", "Read Time", nullptr, grbClock);
    connect(btnReadTime, &QPushButton::clicked, this, &TfrmPCF8563::ReadTimeClick);
    btnCyclic = namedButton("btnCyclic", "Cyclic Read Start",
                            "Do a continuous read of the clock registers", grbClock);
    connect(btnCyclic, &QPushButton::clicked, this, &TfrmPCF8563::btnCyclicClick);
    clockLayout->addWidget(btnReadTime, 4, 0);
    clockLayout->addWidget(btnCyclic, 4, 1, 1, 2);

    QGroupBox* grbAlarm = namedGroup("grbSetAlarmTime", "Set Alarm Time", this);
    auto* alarmLayout = new QGridLayout(grbAlarm);
    alarmClock_ = new ClockDisplay(QStringLiteral("AlarmClock"), false, grbAlarm);
    alarmLayout->addWidget(alarmClock_, 0, 0, 1, 2);
    alarmLayout->addWidget(stepper("spnAlarmHours", grbAlarm, &TfrmPCF8563::spnAlarmHoursUpClick,
                                   &TfrmPCF8563::spnAlarmHoursDownClick),
                           1, 0, Qt::AlignCenter);
    alarmLayout->addWidget(stepper("spnAlarmMinutes", grbAlarm,
                                   &TfrmPCF8563::spnAlarmMinutesUpClick,
                                   &TfrmPCF8563::spnAlarmMinutesDownClick),
                           1, 1, Qt::AlignCenter);
    alarmLayout->addWidget(new QLabel(QStringLiteral("Hour  Min."), grbAlarm), 2, 0, 1, 2,
                           Qt::AlignCenter);
    // The four alarm boxes start ticked, matching bit 7 set in registers 0x09 to 0x0C of the image
    // FormCreate builds.
    chbMinuteAlarm = checkBox("chbMinuteAlarm", "Minute Alarm Disabled", true, grbAlarm);
    chbHourAlarm = checkBox("chbHourAlarm", "Hour Alarm Disabled", true, grbAlarm);
    chbDayAlarm = checkBox("chbDayAlarm", "Day Alarm Disabled", true, grbAlarm);
    chbWeekdayAlarm = checkBox("chbWeekdayAlarm", "Weekday Alarm Disabled", true, grbAlarm);
    connect(chbMinuteAlarm, &QCheckBox::clicked, this, &TfrmPCF8563::chbMinuteAlarmClick);
    connect(chbHourAlarm, &QCheckBox::clicked, this, &TfrmPCF8563::chbHourAlarmClick);
    connect(chbDayAlarm, &QCheckBox::clicked, this, &TfrmPCF8563::chbDayAlarmClick);
    connect(chbWeekdayAlarm, &QCheckBox::clicked, this, &TfrmPCF8563::chbWeekdayAlarmClick);
    alarmLayout->addWidget(chbMinuteAlarm, 3, 0, 1, 2);
    alarmLayout->addWidget(chbHourAlarm, 4, 0, 1, 2);
    alarmLayout->addWidget(chbDayAlarm, 5, 0, 1, 2);
    alarmLayout->addWidget(chbWeekdayAlarm, 6, 0, 1, 2);

    QGroupBox* grbDate = namedGroup("grbClockDate", "Clock Date", this);
    auto* dateLayout = new QGridLayout(grbDate);
    LEDday = new DigitDisplay(QStringLiteral("LEDday"), 2, false, grbDate);
    LEDmonth = new DigitDisplay(QStringLiteral("LEDmonth"), 2, false, grbDate);
    LEDyear = new DigitDisplay(QStringLiteral("LEDyear"), 4, true, grbDate);
    dateLayout->addWidget(new QLabel(QStringLiteral("Day"), grbDate), 0, 0, Qt::AlignCenter);
    dateLayout->addWidget(new QLabel(QStringLiteral("Month"), grbDate), 0, 1, Qt::AlignCenter);
    dateLayout->addWidget(new QLabel(QStringLiteral("Year"), grbDate), 0, 2, Qt::AlignCenter);
    dateLayout->addWidget(LEDday, 1, 0);
    dateLayout->addWidget(LEDmonth, 1, 1);
    dateLayout->addWidget(LEDyear, 1, 2);
    dateLayout->addWidget(
        stepper("spnDay", grbDate, &TfrmPCF8563::spnDayUpClick, &TfrmPCF8563::spnDayDownClick), 2,
        0, Qt::AlignCenter);
    dateLayout->addWidget(stepper("spnMonth", grbDate, &TfrmPCF8563::spnMonthUpClick,
                                  &TfrmPCF8563::spnMonthDownClick),
                          2, 1, Qt::AlignCenter);
    dateLayout->addWidget(
        stepper("spnYear", grbDate, &TfrmPCF8563::spnYearUpClick, &TfrmPCF8563::spnYearDownClick),
        2, 2, Qt::AlignCenter);
    lblWeekday = weekdayLabel("lblWeekday", grbDate);
    spnWeekday = stepper("spnWeekday", grbDate, &TfrmPCF8563::spnWeekdayUpClick,
                         &TfrmPCF8563::spnWeekdayDownClick);
    dateLayout->addWidget(lblWeekday, 1, 3);
    dateLayout->addWidget(spnWeekday, 2, 3, Qt::AlignCenter);
    QPushButton* btnReadDate = namedButton("btnReadDate", "Read Date", nullptr, grbDate);
    connect(btnReadDate, &QPushButton::clicked, this, &TfrmPCF8563::btnReadDateClick);
    dateLayout->addWidget(btnReadDate, 3, 0, 1, 4);

    QGroupBox* grbAlarmDate = namedGroup("grbAlarmDate", "Alarm Date", this);
    auto* alarmDateLayout = new QGridLayout(grbAlarmDate);
    LEDalarmday = new DigitDisplay(QStringLiteral("LEDalarmday"), 2, false, grbAlarmDate);
    alarmDateLayout->addWidget(new QLabel(QStringLiteral("Day"), grbAlarmDate), 0, 0,
                               Qt::AlignCenter);
    alarmDateLayout->addWidget(LEDalarmday, 1, 0);
    alarmDateLayout->addWidget(stepper("spnAlarmDay", grbAlarmDate,
                                       &TfrmPCF8563::spnAlarmDayUpClick,
                                       &TfrmPCF8563::spnAlarmDayDownClick),
                               2, 0, Qt::AlignCenter);
    lblAlarmWeekday = weekdayLabel("lblAlarmWeekday", grbAlarmDate);
    spnAlarmWeekday = stepper("spnAlarmWeekday", grbAlarmDate, &TfrmPCF8563::spnAlarmWeekdayUpClick,
                              &TfrmPCF8563::spnAlarmWeekdayDownClick);
    alarmDateLayout->addWidget(lblAlarmWeekday, 1, 1);
    alarmDateLayout->addWidget(spnAlarmWeekday, 2, 1, Qt::AlignCenter);

    QGroupBox* grbClkout = namedGroup("grbCLKOUT", "CLKOUT control", this);
    auto* clkoutLayout = new QGridLayout(grbClkout);
    // Ticked means bit 7 of register 0x0D is set, as in FormCreate's image value 0x80.
    chbCLKOUT = checkBox("chbCLKOUT", "CLKOUT active", true, grbClkout);
    cmbCLKOUT =
        namedList("cmbCLKOUT", {"32.768 kHz", "1024 Hz", "32 Hz", "1 Hz"}, nullptr, grbClkout);
    connect(chbCLKOUT, &QCheckBox::clicked, this, &TfrmPCF8563::cmbCLKOUTChange);
    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex calls in
    // applyRegister and FormCreate do not form or write a register.
    connect(cmbCLKOUT, &QComboBox::activated, this, &TfrmPCF8563::cmbCLKOUTChange);
    clkoutLayout->addWidget(chbCLKOUT, 0, 0, 1, 2);
    clkoutLayout->addWidget(new QLabel(QStringLiteral("Frequency"), grbClkout), 1, 0);
    clkoutLayout->addWidget(cmbCLKOUT, 1, 1);

    QGroupBox* grbTimer = namedGroup("grbTimerControl", "Timer Control", this);
    auto* timerLayout = new QGridLayout(grbTimer);
    // Starts unticked, matching register 0x0E at 0x03 with bit 7 clear in FormCreate's image.
    chbTimerDisable = checkBox("chbTimerDisable", "Timer Disabled", false, grbTimer);
    cmbTimer = namedList("cmbTimer", {"4096 Hz", "64 Hz", "1Hz", "1/60 Hz"}, nullptr, grbTimer);
    connect(chbTimerDisable, &QCheckBox::clicked, this, &TfrmPCF8563::cmbTimerChange);
    connect(cmbTimer, &QComboBox::activated, this, &TfrmPCF8563::cmbTimerChange);
    edtTimer = new HexByteEdit(grbTimer, 2, HexByteEdit::Completion::Reformat);
    edtTimer->setObjectName(QStringLiteral("edtTimer"));
    edtTimer->setText(QStringLiteral("FF"));
    edtTimer->setMaximumWidth(40);
    // Connected after the initial "FF" is set, so that text runs no change handling.
    connect(edtTimer, &QLineEdit::textChanged, this, &TfrmPCF8563::edtTimerChange);
    timerLayout->addWidget(chbTimerDisable, 0, 0, 1, 2);
    timerLayout->addWidget(new QLabel(QStringLiteral("Countdown Frequency"), grbTimer), 1, 0);
    timerLayout->addWidget(cmbTimer, 1, 1);
    timerLayout->addWidget(new QLabel(QStringLiteral("Timer (hex)"), grbTimer), 2, 0);
    timerLayout->addWidget(edtTimer, 2, 1);

    // "Timer": one cyclic read at a time; a failed read stops it.
    cyclic_ = new ::CyclicRead(
        frame(), QStringLiteral("Timer"), CyclicIntervalMs,
        [this] { return device_->readRange(0x02, 0x04) == Status::Success; }, this);
    // When the block stops by itself, for example after a failed read, stopCyclicRead resets the
    // flag and button.
    connect(cyclic_, &::CyclicRead::stopped, this, &TfrmPCF8563::stopCyclicRead);
    cyclic_->setControl(btnCyclic);

    // Four columns of groups, each as high as its groups need.
    const auto column = [layout](std::initializer_list<QWidget*> groups) {
        auto* boxes = new QVBoxLayout;
        for (QWidget* group : groups)
            boxes->addWidget(group);
        boxes->addStretch(1);
        layout->addLayout(boxes);
    };
    // The grid column comes first, then the three columns of groups; the closing stretch keeps
    // them at the left.
    layout->addLayout(gridColumn);
    column({grbStatus1, grbStatus2, grbClkout, grbTimer});
    column({grbClock, grbAlarm});
    column({grbDate, grbAlarmDate});
    layout->addStretch(1);
}

// The registers in the window -----------------------------------------------------------------

enum class TfrmPCF8563::Field : std::uint8_t {
    // Registers with no value control, such as 0x0D and 0x0E, whose bits come only from their box
    // and list.
    None,
    Status1, // ControlStatus1 and its boxes
    Status2, // ControlStatus2 and its boxes
    Seconds,
    Minutes,
    Hours,
    Day,
    Weekday, // spnWeekday's Tag and lblWeekday
    Month,
    Year,
    AlarmMinutes,
    AlarmHours,
    AlarmDay,
    AlarmWeekday, // spnAlarmWeekday's Tag and lblAlarmWeekday
    Timer,        // edtTimer
};

// Links one register's cell to its controls. applyRegister reads it from cell to controls and
// formed reads it from controls to cell.
struct TfrmPCF8563::RegisterView {
    enum class Code : std::uint8_t { Plain, Bcd, Year };
    struct Range {
        int low;
        int high;
    };
    struct Captions {
        const char* on = nullptr;
        const char* off = nullptr;
    };

    std::uint8_t cellMask = 0xFF;  // what the cell shows of an applied value
    Field field = Field::None;     // the control of the register's value
    std::uint8_t fieldMask = 0xFF; // the value's bits
    Code code = Code::Plain;       // how the value is coded
    // The default 0 to 9999 leaves values as they are. Month's 0 to 12 turns a read of 0x15 into
    // 12.
    Range shown{0, 9999};          // an applied value is held within this range
    // Stays 0 to 0 for registers that have no up-down buttons.
    Range steps{0, 0};             // the range of the up-down buttons
    bool wraps = true;             // a step past one end gives the other, else does nothing
    std::uint8_t keep = 0;         // bits of the cell a formed value keeps
    // Resolved with this->*flag on the window.
    QCheckBox* TfrmPCF8563::*flag = nullptr; // the box of bit 7
    Captions applied{};                      // its caption when a value is applied
    Captions clicked{};                      // and when the user clicks it
    bool flagOnCell = false; // a click sets bit 7 of the cell (else the register is formed)
    QComboBox* TfrmPCF8563::*list = nullptr; // the list of bits 1 to 0
};

namespace {
using View = TfrmPCF8563;
} // namespace

// Indexed by register number 0x00 to 0x0F. Seconds keeps the full byte in its cell, so bit 7 (VL)
// shows there, and a VL click forms the register again from the clock's seconds. Each of the four
// alarm registers clears only bit 7 on a click. Registers 0x0D and 0x0E have no field, so their
// value is bit 7 from the box plus the list index. Year has no masks or BCD step and stops at 1
// and 9999.
const TfrmPCF8563::RegisterView TfrmPCF8563::views[16] = {
    {.cellMask = 0xA8, .field = Field::Status1, .fieldMask = 0xA8},
    {.cellMask = 0x1F, .field = Field::Status2, .fieldMask = 0x1F},
    {.field = Field::Seconds,
     .fieldMask = 0x7F,
     .code = RegisterView::Code::Bcd,
     .steps = {0, 59},
     .flag = &View::chbVL,
     .applied = {"not guaranteed", "guaranteed"},
     .clicked = {"not guaranteed", "guaranteed"}},
    {.cellMask = 0x7F,
     .field = Field::Minutes,
     .fieldMask = 0x7F,
     .code = RegisterView::Code::Bcd,
     .steps = {0, 59}},
    {.cellMask = 0x3F,
     .field = Field::Hours,
     .fieldMask = 0x3F,
     .code = RegisterView::Code::Bcd,
     .steps = {0, 23}},
    {.cellMask = 0x3F,
     .field = Field::Day,
     .fieldMask = 0x3F,
     .code = RegisterView::Code::Bcd,
     .steps = {1, 31}},
    {.cellMask = 0x07, .field = Field::Weekday, .fieldMask = 0x07, .steps = {1, 7}},
    // A month step keeps the century bit of the cell.
    {.cellMask = 0x9F,
     .field = Field::Month,
     .fieldMask = 0x1F,
     .code = RegisterView::Code::Bcd,
     .shown = {0, 12},
     .steps = {1, 12},
     .keep = 0x80},
    {.field = Field::Year, .code = RegisterView::Code::Year, .steps = {1, 9999}, .wraps = false},
    {.field = Field::AlarmMinutes,
     .fieldMask = 0x7F,
     .code = RegisterView::Code::Bcd,
     .steps = {0, 59},
     .flag = &View::chbMinuteAlarm,
     .applied = {"Minute Alarm Disabled", "Minute Alarm Enabled"},
     .clicked = {"Minute Alarm Disabled", "Minute Alarm Enabled"},
     .flagOnCell = true},
    {.cellMask = 0xBF,
     .field = Field::AlarmHours,
     .fieldMask = 0x3F,
     .code = RegisterView::Code::Bcd,
     .shown = {0, 23},
     .steps = {0, 23},
     .flag = &View::chbHourAlarm,
     .applied = {"Hour Alarm Disabled", "Hour Alarm Enabled"},
     .clicked = {"Hour Alarm Disabled", "Hour Alarm Enabled"},
     .flagOnCell = true},
    {.cellMask = 0xBF,
     .field = Field::AlarmDay,
     .fieldMask = 0x3F,
     .code = RegisterView::Code::Bcd,
     .shown = {1, 31},
     .steps = {1, 31},
     .flag = &View::chbDayAlarm,
     .applied = {"Day Alarm Disabled", "Day Alarm Enabled"},
     .clicked = {"Day Alarm Disabled", "Day Alarm Enabled"},
     .flagOnCell = true},
    {.cellMask = 0x87,
     .field = Field::AlarmWeekday,
     .fieldMask = 0x07,
     .shown = {1, 7},
     .steps = {1, 7},
     .flag = &View::chbWeekdayAlarm,
     .applied = {"Weekday Alarm Disabled", "Weekday Alarm Enabled"},
     .clicked = {"Weekday Alm Disabled", "Weekday Alm Enabled"},
     .flagOnCell = true},
    {.cellMask = 0x83,
     .flag = &View::chbCLKOUT,
     .applied = {"CLKOUT Active", "CLKOUT Inactive"},
     .clicked = {"CLKOUT active", "CLKOUT inactive"},
     .list = &View::cmbCLKOUT},
    {.cellMask = 0x83,
     .flag = &View::chbTimerDisable,
     .applied = {"Timer Enabled", "Timer Disabled"},
     .clicked = {"Timer Enabled", "Timer Disabled"},
     .list = &View::cmbTimer},
    {.field = Field::Timer},
};

// Reads the current value of a field's control. The only negative result is -1 from the timer edit
// when its text gives no hex value, which formed treats as no value.
int TfrmPCF8563::fieldValue(Field field) const {
    switch (field) {
    case Field::None:
        return 0;
    case Field::Status1:
        return ControlStatus1;
    case Field::Status2:
        return ControlStatus2;
    case Field::Seconds:
        return clock_->seconds();
    case Field::Minutes:
        return clock_->minutes();
    case Field::Hours:
        return clock_->hours();
    case Field::Day:
        return LEDday->value();
    case Field::Weekday:
        return spnWeekday->property("Tag").toInt();
    case Field::Month:
        return LEDmonth->value();
    case Field::Year:
        return LEDyear->value();
    case Field::AlarmMinutes:
        return alarmClock_->minutes();
    case Field::AlarmHours:
        return alarmClock_->hours();
    case Field::AlarmDay:
        return LEDalarmday->value();
    case Field::AlarmWeekday:
        return spnAlarmWeekday->property("Tag").toInt();
    case Field::Timer: // an empty edit holds no value
        return static_cast<int>(parseHex(edtTimer->text()).value_or(-1));
    }
    return 0;
}

// Sets only the control, not the cell. Status1 and Status2 also replace their copies in
// ControlStatus1 and ControlStatus2 and tick the boxes by their Tags.
void TfrmPCF8563::setField(Field field, int value) {
    switch (field) {
    case Field::None:
        return;
    case Field::Status1:
        ControlStatus1 = static_cast<std::uint8_t>(value);
        tickByTags({chbTEST1, chbSTOP, chbTESTC}, value);
        return;
    case Field::Status2:
        ControlStatus2 = static_cast<std::uint8_t>(value);
        tickByTags({chbTI, chbAF, chbTF, chbAIE, chbTIE}, value);
        return;
    case Field::Seconds:
        return clock_->setSeconds(value);
    case Field::Minutes:
        return clock_->setMinutes(value);
    case Field::Hours:
        return clock_->setHours(value);
    case Field::Day:
        return LEDday->setValue(value);
    case Field::Weekday:
        spnWeekday->setProperty("Tag", value);
        return lblWeekday->setText(pcf8563::weekdayName(value));
    case Field::Month:
        return LEDmonth->setValue(value);
    case Field::Year:
        return LEDyear->setValue(value);
    case Field::AlarmMinutes:
        return alarmClock_->setMinutes(value);
    case Field::AlarmHours:
        return alarmClock_->setHours(value);
    case Field::AlarmDay:
        return LEDalarmday->setValue(value);
    case Field::AlarmWeekday:
        spnAlarmWeekday->setProperty("Tag", value);
        return lblAlarmWeekday->setText(pcf8563::weekdayName(value));
    case Field::Timer:
        return edtTimer->setValueDetached(static_cast<std::uint32_t>(value));
    }
}

// Check boxes set from code run no click handling and the timer edit is set detached, so
// applying never writes.
void TfrmPCF8563::applyRegister(int reg, std::uint8_t v) {
    // reg & 0x0F keeps the index inside views. For example, applying 0x85 to register 0x02 shows
    // 0x85 in the cell, 5 seconds on the clock, and ticks chbVL with "not guaranteed". A year uses
    // the month cell's century bit, so the month must be applied first, as a read in register
    // order does: month cell 0x81 and year 0x99 give 1999.
    const RegisterView& view = views[reg & 0x0F];
    setCell(reg, v & view.cellMask);
    if (view.field != Field::None) {
        int value = v & view.fieldMask;
        if (view.code == RegisterView::Code::Bcd)
            value = BCDToByte(static_cast<std::uint8_t>(value));
        else if (view.code == RegisterView::Code::Year)
            value = pcf8563::yearOf(registerCell(0x07), v);
        // Clamped to the view's shown range; only Month, AlarmHours, AlarmDay and AlarmWeekday
        // narrow it.
        setField(view.field, std::clamp(value, view.shown.low, view.shown.high));
    }
    if (view.flag) {
        QCheckBox* box = this->*view.flag;
        // Bit 7 set ticks the box, and the applied captions then match the new state.
        box->setChecked(v & Disabled);
        caption(box, view.applied.on, view.applied.off);
    }
    if (view.list)
        (this->*view.list)->setCurrentIndex(v & 0x03);
}

// Forms a register from its controls, the reverse of applyRegister: the field's value, coded as
// BCD or year, plus the cell's keep bits, bit 7 from the box, and the list index in the low bits.
// For example, month 7 with cell 0x87 gives 0x07 | 0x80 = 0x87, and register 0x0D ticked with
// index 2 gives 0x82. No value comes back only for an empty timer edit. reg is used unmasked, so
// it must be 0 to 15.
std::optional<std::uint8_t> TfrmPCF8563::formed(int reg) const {
    const RegisterView& view = views[reg];
    int value = fieldValue(view.field);
    if (value < 0)
        return std::nullopt;
    if (view.code == RegisterView::Code::Bcd)
        value = ByteToBCD(static_cast<std::uint8_t>(value));
    else if (view.code == RegisterView::Code::Year)
        value = pcf8563::yearRegister(value);
    value |= registerCell(reg) & view.keep;
    if (view.flag && (this->*view.flag)->isChecked())
        value |= Disabled;
    if (view.list)
        value |= std::max((this->*view.list)->currentIndex(), 0);
    return static_cast<std::uint8_t>(value);
}

// Grid --------------------------------------------------------------------------------------

void TfrmPCF8563::setCell(int reg, std::uint8_t value) {
    // Keeps the image and the grid text in step; every cell change here goes through this.
    device_->setValue(static_cast<std::uint8_t>(reg), value);
    stgRegisters->item(reg, 2)->setText(hexByte(value));
}

std::uint8_t TfrmPCF8563::registerCell(int reg) const {
    return static_cast<std::uint8_t>(device_->value(static_cast<std::uint8_t>(reg)));
}

bool TfrmPCF8563::autoWrite() const {
    return chbAutoWrite->isChecked();
}

void TfrmPCF8563::stgRegistersSelectCell(int row) {
    if (row < 0 || row > 15)
        return;
    // The register that Read Register and Write Register act on.
    ActiveRegister = static_cast<std::uint8_t>(row);
    lblActive->setText(QStringLiteral("Active Register = 0x") + hexByte(ActiveRegister));
}

bool TfrmPCF8563::cyclicTimerActive() const {
    return cyclic_->running();
}

// Control changes ----------------------------------------------------------------------------

void TfrmPCF8563::formRegister(int reg, std::uint8_t value) {
    // Only reg is written, never the month cell. For example, setting year 1999 turns month cell
    // 0x07 into (0x07 & 0x7F) | 0x80 = 0x87.
    setCell(reg, value);
    // A year takes its century into bit 7 of the month cell; the month register itself goes to
    // the chip with its next write.
    if (views[reg].code == RegisterView::Code::Year)
        setCell(0x07, (registerCell(0x07) & 0x7F) | pcf8563::centuryBit(fieldValue(Field::Year)));
    if (autoWrite())
        WriteRegister(ChipAddress, static_cast<std::uint8_t>(reg), value);
}

// With no formed value (the timer edit is empty), neither the cell nor the chip changes.
void TfrmPCF8563::formRegister(int reg) {
    if (const auto value = formed(reg))
        formRegister(reg, *value);
}

// Steps from the control's current value. Hours 23 up wraps to 0 and day 31 up wraps to 1. Year
// 9999 up stays at 9999 and returns, because Year does not wrap. A month shown as 0 after a read
// goes up to 1 and down, wrapping, to 12.
void TfrmPCF8563::step(int reg, bool up) {
    const RegisterView& view = views[reg];
    const int value = fieldValue(view.field);
    const auto [low, high] = view.steps;
    int next = 0;
    if (up)
        next = value < high ? value + 1 : view.wraps ? low : value;
    else
        next = value > low ? value - 1 : view.wraps ? high : value;
    if (next == value)
        return; // at a limit that does not wrap
    setField(view.field, next);
    formRegister(reg);
}

// An alarm register flips only bit 7 of its cell and keeps the rest: alarm minutes cell 0x30
// ticked gives 0xB0. Any other register is formed again from all its controls.
void TfrmPCF8563::flagClicked(int reg) {
    const RegisterView& view = views[reg];
    QCheckBox* box = this->*view.flag;
    caption(box, view.clicked.on, view.clicked.off);
    if (view.flagOnCell) {
        const std::uint8_t cell = registerCell(reg);
        formRegister(reg, box->isChecked() ? cell | Disabled : cell & ~Disabled);
    } else {
        formRegister(reg);
    }
}

// Does nothing unless the sender is a check box, so a direct call does nothing. The box's Tag bit
// is set or cleared in the copy, the copy is masked, and the copy becomes the cell. For example,
// ControlStatus2 0x02 with TIE ticked becomes 0x03.
void TfrmPCF8563::statusBoxClicked(std::uint8_t& copy, int reg, std::uint8_t mask) {
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    const auto tag = static_cast<std::uint8_t>(box->property("Tag").toUInt());
    copy = (box->isChecked() ? copy | tag : copy & ~tag) & mask;
    formRegister(reg, copy);
}

void TfrmPCF8563::chbRegister0Click() {
    // Mask 0xFF keeps every bit of register 0's copy; register 1's 0x1F drops bits 7 to 5.
    statusBoxClicked(ControlStatus1, 0x00, 0xFF);
}

void TfrmPCF8563::chbRegister1Click() {
    statusBoxClicked(ControlStatus2, 0x01, 0x1F);
}

void TfrmPCF8563::edtTimerChange(const QString& text) {
    // An empty edit holds no value: nothing goes into the cell, nothing is written, and leaving
    // it completes nothing (no conversion error).
    edtTimer->setCompletion(text.isEmpty() ? HexByteEdit::Completion::None
                                           : HexByteEdit::Completion::Reformat);
    const auto value = parseHex(text);
    if (!value)
        return;
    const auto byte = static_cast<std::uint8_t>(*value);
    // Only a full two-digit value goes into the cell. "A5" makes the cell 0xA5, while "A" alone
    // leaves the cell as it was.
    if (text.size() == 2)
        setCell(0x0F, byte);
    if (!autoWrite())
        return;
    // A one-digit value goes to the chip but not into the image: the cell keeps its value.
    const std::uint8_t cell = registerCell(0x0F);
    WriteRegister(ChipAddress, 0x0F, byte);
    // Puts back the cell saved before the write, so the image keeps its value whatever the write
    // stored.
    device_->setValue(0x0F, cell);
}

// Creation and Reset -------------------------------------------------------------------------

void TfrmPCF8563::FormCreate() {
    // Sets the controls first and the image after. setCell touches only the image and grid, and
    // setField only the controls, so both are needed.
    CyclicReading = false;
    showCyclicState();
    ControlStatus1 = 0;
    ControlStatus2 = 0;
    ActiveRegister = 0;

    const struct {
        QCheckBox* box;
        const char* off;
        const char* on;
    } hints[] = {
        {chbTEST1, "0: normal mode", "1: EXT_CLK test mode"},
        {chbSTOP, "0: RTC source clock runs", "1: the RTC clock is stopped"},
        {chbTESTC, "0: normal operation", "1: Power-on reset override may be enabled"},
        {chbCLKOUT, "0: the CLKOUT output is inhibited", "1: the CLKOUT output is activated"},
        {chbTimerDisable, "0: timer is disabled", "1: timer is enabled"},
        {chbVL, "0: clock integrity is guaranteed",
         "1: integrity of the clock information is no longer guaranteed"},
        {chbMinuteAlarm, "0: minute alarm is enabled", "1: minute alarm is disabled"},
        {chbHourAlarm, "0: hour alarm is enabled", "1: hour alarm is disabled"},
        {chbDayAlarm, "0: day alarm is enabled", "1: day alarm is disabled"},
        {chbWeekdayAlarm, "0: weekday alarm is enabled", "1: weekday alarm is disabled"},
        {chbTI, "0 INT is active when TF is active (subject to the status of TIE)",
         "1 INT pulses active"},
        {chbAF, "0 alarm flag inactive", "1 alarm flag active"},
        {chbTF, "0 timer flag inactive", "1 timer flag active"},
        {chbAIE, "0 alarm interrupt disabled", "1 alarm interrupt enabled"},
        {chbTIE, "0 timer interrupt disabled", "1 timer interrupt enabled"},
    };
    // Each tooltip shows the 0 state, then the 1 state on the next line.
    for (const auto& hint : hints)
        hint.box->setToolTip(QString::fromUtf8(hint.off) + QStringLiteral("\r\n") +
                             QString::fromUtf8(hint.on));

    // One reading of the computer's clock gives both the time and the date.
    const QDateTime now = localTime();
    const QTime time = now.time();
    const QDate date = now.date();
    const int weekday = pcf8563::weekdayNumber(date);
    // The alarm day and alarm weekday start at the current day and weekday.
    const std::pair<Field, int> fields[] = {
        {Field::Hours, time.hour()},     {Field::Minutes, time.minute()},
        {Field::Seconds, time.second()}, {Field::Day, date.day()},
        {Field::AlarmDay, date.day()},   {Field::Month, date.month()},
        {Field::Year, date.year()},      {Field::Weekday, weekday},
        {Field::AlarmWeekday, weekday}};
    for (const auto& [field, value] : fields)
        setField(field, value);
    cmbCLKOUT->setCurrentIndex(0);

    // The image: the computer's date and time, every alarm disabled, CLKOUT on at 32.768 kHz,
    // the timer off at 1/60 Hz from FF. The boxes keep the form's states, which match it.
    const auto bcd = [](int value) { return ByteToBCD(static_cast<std::uint8_t>(value)); };
    // For example, 14:05:09 on a Wednesday the 17th gives seconds 0x09, minutes 0x05, hours 0x14,
    // weekday 4 and alarm day 0x17 | 0x80 = 0x97. Register 0x0E at 0x03 has timer bit 7 clear and
    // list index 3.
    const std::uint8_t image[16] = {0x00,
                                    0x00,
                                    bcd(time.second()),
                                    bcd(time.minute()),
                                    bcd(time.hour()),
                                    bcd(date.day()),
                                    static_cast<std::uint8_t>(weekday),
                                    bcd(date.month()),
                                    pcf8563::yearRegister(date.year()),
                                    Disabled,
                                    Disabled,
                                    static_cast<std::uint8_t>(bcd(date.day()) | Disabled),
                                    static_cast<std::uint8_t>(weekday | Disabled),
                                    Disabled,
                                    0x03,
                                    0xFF};
    // setCell writes only the image and grid; the controls were set above.
    for (int reg = 0; reg < 16; ++reg)
        setCell(reg, image[reg]);
    // Makes register 0 the current cell of the grid.
    stgRegisters->setCurrentCell(0, 0);
    // Index 3 matches the low bits 0x03 of register 0x0E in the image; setCurrentIndex emits no
    // activated, so nothing is formed.
    cmbTimer->setCurrentIndex(3);
}

void TfrmPCF8563::resetRegisters() {
    // What "Reset" gives: every alarm field disabled, every other register 0 (not the chip's
    // power-on values).
    for (const RegisterDef& row : device_->map().registers)
        device_->setValue(row.address, row.address >= 0x09 && row.address <= 0x0C ? Disabled : 0);
}

// Auto Write is unticked while the reset image is applied and ticked again afterwards; Tag keeps
// the earlier state on the box. The alarm boxes end up ticked, and register 0x0D at 0 unticks
// CLKOUT and picks list index 0.
void TfrmPCF8563::btnResetClick() {
    const bool wasTicked = chbAutoWrite->isChecked();
    chbAutoWrite->setProperty("Tag", wasTicked ? 1 : 0);
    chbAutoWrite->setChecked(false);
    resetRegisters();
    for (int reg = 0; reg < 16; ++reg)
        applyRegister(reg, registerCell(reg));
    chbAutoWrite->setChecked(wasTicked);
}

// Transfers ----------------------------------------------------------------------------------

void TfrmPCF8563::WriteRegister(std::uint8_t /*Address: the chip's, fixed*/,
                                std::uint8_t Subaddress, std::uint8_t Value) {
    // The chip address comes from the device set up in the constructor.
    device_->write(Subaddress, Value);
}

void TfrmPCF8563::btnReadRegisterClick() {
    // The value read arrives through onRead, which applies it to the cell and controls.
    device_->read(ActiveRegister);
}

void TfrmPCF8563::btnWriteRegisterClick() {
    // Sends the cell as held, without forming it again from the controls.
    WriteRegister(ChipAddress, ActiveRegister, registerCell(ActiveRegister));
}

void TfrmPCF8563::btnReadAllClick() {
    device_->readAll();
}

void TfrmPCF8563::btnWriteAllClick() {
    device_->writeAll();
}

void TfrmPCF8563::ReadTimeClick() {
    // Seconds, minutes and hours, 0x02 to 0x04.
    device_->readRange(0x02, 0x04);
}

void TfrmPCF8563::btnReadDateClick() {
    // Day, weekday, month and year, 0x05 to 0x08. The month comes before the year, so the year
    // takes the fresh century bit.
    device_->readRange(0x05, 0x08);
}

// Cyclic read --------------------------------------------------------------------------------

void TfrmPCF8563::showCyclicState() {
    btnCyclic->setText(CyclicReading ? QStringLiteral("Cyclic Read Stop")
                                     : QStringLiteral("Cyclic Read Start"));
    btnCyclic->setStyleSheet(CyclicReading ? QStringLiteral("color: #FF0000;")
                                           : QStringLiteral("color: #000080;"));
}

// CyclicReading is toggled rather than taken from running(), so it matches the block only while
// every start and stop passes through here or stopCyclicRead.
void TfrmPCF8563::btnCyclicClick() {
    if (cyclic_->running())
        cyclic_->stop();
    else
        cyclic_->start();
    CyclicReading = !CyclicReading;
    showCyclicState();
}

// Leaves the flag off whatever its state was; runs on the block's stopped signal and on close.
void TfrmPCF8563::stopCyclicRead() {
    cyclic_->stop();
    CyclicReading = false;
    showCyclicState();
}

void TfrmPCF8563::TimerTimer() {
    // A tick that comes while the previous read still runs (a message box of the link, a slow
    // transfer) is dropped by the block: reads never nest.
    if (CyclicReading)
        cyclic_->tick();
}

void TfrmPCF8563::CyclicRead() {
    TimerTimer();
}

void TfrmPCF8563::FormDeactivate() {
    // Stops a running read through the button path, so the flag and button caption follow.
    if (cyclic_->running())
        btnCyclicClick();
}

bool TfrmPCF8563::FormCloseQuery() {
    // Closing is always allowed, once any cyclic read has been stopped.
    stopCyclicRead();
    return true;
}

} // namespace kelmora
