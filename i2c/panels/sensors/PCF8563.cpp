#include "panels/sensors/PCF8563.h"

#include "devices/RegisterIo.h"
#include "link/Frames.h"
#include "ui/blocks/ClockDisplay.h"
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
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace kelmora {

QPointer<TfrmPCF8563> frmPCF8563;

std::function<QDateTime()> TfrmPCF8563::localTime = [] { return QDateTime::currentDateTime(); };

std::uint8_t ByteToBCD(std::uint8_t Value) {
    return static_cast<std::uint8_t>((Value / 10) * 16 + Value % 10);
}

std::uint8_t BCDToByte(std::uint8_t Value) {
    return static_cast<std::uint8_t>(std::min(Value >> 4, 9) * 10 + std::min(Value & 0x0F, 9));
}

namespace pcf8563 {
std::uint8_t centuryBit(int year) {
    return (year / 100) % 2 ? 0x80 : 0x00;
}

std::uint8_t yearRegister(int year) {
    return ByteToBCD(static_cast<std::uint8_t>(year % 100));
}

int yearOf(std::uint8_t month, std::uint8_t years) {
    return BCDToByte(years) + (month & 0x80 ? 1900 : 2000);
}

int weekdayNumber(const QDate& date) {
    return date.dayOfWeek() % 7 + 1;
}

QString weekdayName(int number) {
    static const char* const names[] = {"SUN", "SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    return QString::fromLatin1(names[std::clamp(number, 0, 7)]);
}
} // namespace pcf8563

namespace {
constexpr const char* registerNames[16] = {"control/status 1",
                                           "control/status 2",
                                           "seconds",
                                           "minutes",
                                           "hours",
                                           "day",
                                           "weekdays",
                                           "month/century",
                                           "years",
                                           "minute alarm",
                                           "hour alarm",
                                           "day alarm",
                                           "weekday alarm",
                                           "CLKOUT control",
                                           "timer control",
                                           "timer"};

constexpr std::uint8_t Disabled = 0x80; // alarm field off; CLKOUT or timer on

// Clock-style steps: up from `max` (or beyond) gives `min`, down from `min` (or below) gives max.
int stepUp(int value, int min, int max) {
    return value >= max ? min : value + 1;
}
int stepDown(int value, int min, int max) {
    return value <= min ? max : value - 1;
}

std::uint8_t flag(bool on, std::uint8_t bit) {
    return on ? bit : 0;
}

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

void caption(QCheckBox* box, const char* on, const char* off) {
    box->setText(QString::fromUtf8(box->isChecked() ? on : off));
}
} // namespace

TfrmPCF8563::TfrmPCF8563(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmPCF8563"));
    setWindowTitle(QString::fromUtf8(Caption));
    // The timer edit takes hex digits only.
    setHexKeyFilter(true);
    io_ =
        new RegisterIo(frame->registerIo([] { return std::optional<std::uint8_t>(ChipAddress); }));
    buildForm();
    FormCreate();
    // Another device window becoming active deactivates this one.
    if (frame)
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub != subWindow())
                FormDeactivate();
        });
}

TfrmPCF8563::~TfrmPCF8563() {
    delete io_;
}

void TfrmPCF8563::buildForm() {
    auto* layout = new QHBoxLayout(this);

    // Register grid with its buttons.
    auto* gridColumn = new QVBoxLayout;
    stgRegisters = new QTableWidget(16, 3, this);
    stgRegisters->setObjectName(QStringLiteral("stgRegisters"));
    stgRegisters->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Name"), QStringLiteral("Value")});
    stgRegisters->verticalHeader()->hide();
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
        auto* name = new QTableWidgetItem(QString::fromLatin1(registerNames[reg]));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignCenter);
        stgRegisters->setItem(reg, 0, number);
        stgRegisters->setItem(reg, 1, name);
        stgRegisters->setItem(reg, 2, value);
    }
    const int frameWidth = 2 * stgRegisters->frameWidth();
    stgRegisters->setFixedSize(26 + 112 + 45 + frameWidth, 20 + 16 * 18 + frameWidth);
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
    QGroupBox* grbStatus1 = statusGroup("grbControlStatus1", "Control/Status 1",
                                        {{&chbTEST1, "chbTEST1", "TEST", 128},
                                         {&chbSTOP, "chbSTOP", "STOP", 32},
                                         {&chbTESTC, "chbTESTC", "TESTC", 8}},
                                        &TfrmPCF8563::chbRegister0Click);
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
    chbCLKOUT = checkBox("chbCLKOUT", "CLKOUT active", true, grbClkout);
    cmbCLKOUT =
        namedList("cmbCLKOUT", {"32.768 kHz", "1024 Hz", "32 Hz", "1 Hz"}, nullptr, grbClkout);
    connect(chbCLKOUT, &QCheckBox::clicked, this, &TfrmPCF8563::cmbCLKOUTChange);
    connect(cmbCLKOUT, &QComboBox::activated, this, &TfrmPCF8563::cmbCLKOUTChange);
    clkoutLayout->addWidget(chbCLKOUT, 0, 0, 1, 2);
    clkoutLayout->addWidget(new QLabel(QStringLiteral("Frequency"), grbClkout), 1, 0);
    clkoutLayout->addWidget(cmbCLKOUT, 1, 1);

    QGroupBox* grbTimer = namedGroup("grbTimerControl", "Timer Control", this);
    auto* timerLayout = new QGridLayout(grbTimer);
    chbTimerDisable = checkBox("chbTimerDisable", "Timer Disabled", false, grbTimer);
    cmbTimer = namedList("cmbTimer", {"4096 Hz", "64 Hz", "1Hz", "1/60 Hz"}, nullptr, grbTimer);
    connect(chbTimerDisable, &QCheckBox::clicked, this, &TfrmPCF8563::cmbTimerChange);
    connect(cmbTimer, &QComboBox::activated, this, &TfrmPCF8563::cmbTimerChange);
    edtTimer = new HexByteEdit(grbTimer, 2, HexByteEdit::Completion::Reformat);
    edtTimer->setObjectName(QStringLiteral("edtTimer"));
    edtTimer->setText(QStringLiteral("FF"));
    edtTimer->setMaximumWidth(40);
    connect(edtTimer, &QLineEdit::textChanged, this, &TfrmPCF8563::edtTimerChange);
    timerLayout->addWidget(chbTimerDisable, 0, 0, 1, 2);
    timerLayout->addWidget(new QLabel(QStringLiteral("Countdown Frequency"), grbTimer), 1, 0);
    timerLayout->addWidget(cmbTimer, 1, 1);
    timerLayout->addWidget(new QLabel(QStringLiteral("Timer (hex)"), grbTimer), 2, 0);
    timerLayout->addWidget(edtTimer, 2, 1);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer"));
    timer_->setInterval(CyclicIntervalMs);
    connect(timer_, &QTimer::timeout, this, &TfrmPCF8563::TimerTimer);

    // Four columns of groups, each as high as its groups need.
    const auto column = [layout](std::initializer_list<QWidget*> groups) {
        auto* boxes = new QVBoxLayout;
        for (QWidget* group : groups)
            boxes->addWidget(group);
        boxes->addStretch(1);
        layout->addLayout(boxes);
    };
    layout->addLayout(gridColumn);
    column({grbStatus1, grbStatus2, grbClkout, grbTimer});
    column({grbClock, grbAlarm});
    column({grbDate, grbAlarmDate});
    layout->addStretch(1);
}

void TfrmPCF8563::FormCreate() {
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
    for (const auto& hint : hints)
        hint.box->setToolTip(QString::fromUtf8(hint.off) + QStringLiteral("\r\n") +
                             QString::fromUtf8(hint.on));

    // One reading of the computer's clock gives both the time and the date.
    const QDateTime now = localTime();
    const QTime time = now.time();
    const QDate date = now.date();
    clock_->setHours(time.hour());
    clock_->setMinutes(time.minute());
    clock_->setSeconds(time.second());
    LEDday->setValue(date.day());
    LEDalarmday->setValue(date.day());
    LEDmonth->setValue(date.month());
    LEDyear->setValue(date.year());
    const int weekday = pcf8563::weekdayNumber(date);
    spnWeekday->setProperty("Tag", weekday);
    spnAlarmWeekday->setProperty("Tag", weekday);
    UpdateRegister6(static_cast<std::uint8_t>(weekday));
    UpdateAlarmWeekday(weekday);

    cmbCLKOUT->setCurrentIndex(0);
    cmbTimer->setCurrentIndex(0);

    const auto day = ByteToBCD(static_cast<std::uint8_t>(date.day()));
    const std::array<std::uint8_t, 16> image = {0x00,
                                                0x00,
                                                ByteToBCD(static_cast<std::uint8_t>(time.second())),
                                                ByteToBCD(static_cast<std::uint8_t>(time.minute())),
                                                ByteToBCD(static_cast<std::uint8_t>(time.hour())),
                                                day,
                                                static_cast<std::uint8_t>(weekday),
                                                ByteToBCD(static_cast<std::uint8_t>(date.month())),
                                                pcf8563::yearRegister(date.year()),
                                                Disabled,
                                                Disabled,
                                                static_cast<std::uint8_t>(day | Disabled),
                                                static_cast<std::uint8_t>(weekday | Disabled),
                                                Disabled,
                                                0x03,
                                                0xFF};
    for (int reg = 0; reg < 16; ++reg)
        setCell(reg, image[static_cast<std::size_t>(reg)]);
    stgRegisters->setCurrentCell(0, 0);
    cmbTimer->setCurrentIndex(3);
}

// Grid ---------------------------------------------------------------------------------------

void TfrmPCF8563::setCell(int reg, std::uint8_t value) {
    stgRegisters->item(reg, 2)->setText(hexByte(value));
}

std::uint8_t TfrmPCF8563::registerCell(int reg) const {
    // The cells only ever hold two hex digits the window wrote.
    return static_cast<std::uint8_t>(parseHex(stgRegisters->item(reg, 2)->text()).value_or(0));
}

bool TfrmPCF8563::autoWrite() const {
    return chbAutoWrite->isChecked();
}

void TfrmPCF8563::formRegister(int reg, std::uint8_t value) {
    setCell(reg, value);
    if (autoWrite())
        WriteRegister(ChipAddress, static_cast<std::uint8_t>(reg), value);
}

void TfrmPCF8563::stgRegistersSelectCell(int row) {
    if (row < 0 || row > 15)
        return;
    ActiveRegister = static_cast<std::uint8_t>(row);
    lblActive->setText(QStringLiteral("Active Register = 0x") + hexByte(ActiveRegister));
}

bool TfrmPCF8563::cyclicTimerActive() const {
    return timer_->isActive();
}

int TfrmPCF8563::weekdayTag(const UpDownButtons* buttons) const {
    return buttons->property("Tag").toInt();
}

// Transfers ----------------------------------------------------------------------------------

void TfrmPCF8563::WriteRegister(std::uint8_t Address, std::uint8_t Subaddress, std::uint8_t Value) {
    const std::uint8_t bytes[] = {Subaddress, Value};
    io_->transfer(Frame::i2cWrite(writeAddress(Address), bytes), 2, ReplyBuffer,
                  Status::HardwareNotDetected);
}

void TfrmPCF8563::btnReadRegisterClick() {
    std::vector<std::uint8_t> buffer;
    if (frame()->I2CReadByte(ChipAddress, ActiveRegister, buffer) == Status::Success)
        applyRegister(ActiveRegister, buffer[1]);
}

void TfrmPCF8563::btnWriteRegisterClick() {
    WriteRegister(ChipAddress, ActiveRegister, registerCell(ActiveRegister));
}

void TfrmPCF8563::btnReadAllClick() {
    if (io_->read(0x00, 16, ReplyBuffer, Status::HardwareNotDetected) != Status::Success)
        return;
    for (int reg = 0; reg < 16; ++reg)
        applyRegister(reg, ReplyBuffer[static_cast<std::size_t>(reg) + 1]);
}

void TfrmPCF8563::btnWriteAllClick() {
    std::array<std::uint8_t, 16> image{};
    for (int reg = 0; reg < 16; ++reg)
        image[static_cast<std::size_t>(reg)] = registerCell(reg);
    io_->write(0x00, image, Status::HardwareNotDetected);
}

void TfrmPCF8563::ReadTimeClick() {
    if (io_->read(0x02, 3, ReplyBuffer, Status::HardwareNotDetected) != Status::Success)
        return;
    UpdateRegister2(ReplyBuffer[1]);
    UpdateRegister3(ReplyBuffer[2]);
    UpdateRegister4(ReplyBuffer[3]);
}

void TfrmPCF8563::btnReadDateClick() {
    if (io_->read(0x05, 4, ReplyBuffer, Status::HardwareNotDetected) != Status::Success)
        return;
    UpdateRegister5(ReplyBuffer[1]);
    UpdateRegister6(ReplyBuffer[2]);
    UpdateRegister7(ReplyBuffer[3]);
    UpdateRegister8(ReplyBuffer[4]);
}

// Cyclic read --------------------------------------------------------------------------------

void TfrmPCF8563::showCyclicState() {
    btnCyclic->setText(CyclicReading ? QStringLiteral("Cyclic Read Stop")
                                     : QStringLiteral("Cyclic Read Start"));
    btnCyclic->setStyleSheet(CyclicReading ? QStringLiteral("color: #FF0000;")
                                           : QStringLiteral("color: #000080;"));
}

void TfrmPCF8563::btnCyclicClick() {
    if (timer_->isActive())
        timer_->stop();
    else
        timer_->start();
    CyclicReading = !CyclicReading;
    showCyclicState();
}

void TfrmPCF8563::stopCyclicRead() {
    timer_->stop();
    CyclicReading = false;
    showCyclicState();
}

void TfrmPCF8563::TimerTimer() {
    // A tick that comes while the previous read still runs (a message box of the link, a slow
    // transfer) is dropped: reads never nest.
    if (cyclicBusy_)
        return;
    if (CyclicReading)
        CyclicRead();
}

void TfrmPCF8563::CyclicRead() {
    cyclicBusy_ = true;
    const TAdapterStatus status = io_->read(0x02, 3, ReplyBuffer, Status::HardwareNotDetected);
    if (status == Status::Success) {
        UpdateRegister2(ReplyBuffer[1]);
        UpdateRegister3(ReplyBuffer[2]);
        UpdateRegister4(ReplyBuffer[3]);
    } else {
        stopCyclicRead();
    }
    cyclicBusy_ = false;
}

void TfrmPCF8563::FormDeactivate() {
    if (timer_->isActive())
        btnCyclicClick();
}

bool TfrmPCF8563::FormCloseQuery() {
    timer_->stop();
    CyclicReading = false;
    return true;
}

// Reset --------------------------------------------------------------------------------------

void TfrmPCF8563::btnResetClick() {
    const bool wasTicked = chbAutoWrite->isChecked();
    chbAutoWrite->setProperty("Tag", wasTicked ? 1 : 0);
    chbAutoWrite->setChecked(false);
    for (int reg = 0; reg < 16; ++reg)
        applyRegister(reg, reg >= 0x09 && reg <= 0x0C ? Disabled : 0x00);
    chbAutoWrite->setChecked(wasTicked);
}

// Apply routines -----------------------------------------------------------------------------

void TfrmPCF8563::applyRegister(int reg, std::uint8_t v) {
    using Apply = void (TfrmPCF8563::*)(std::uint8_t);
    static constexpr Apply routines[16] = {
        &TfrmPCF8563::UpdateRegister0,  &TfrmPCF8563::UpdateRegister1,
        &TfrmPCF8563::UpdateRegister2,  &TfrmPCF8563::UpdateRegister3,
        &TfrmPCF8563::UpdateRegister4,  &TfrmPCF8563::UpdateRegister5,
        &TfrmPCF8563::UpdateRegister6,  &TfrmPCF8563::UpdateRegister7,
        &TfrmPCF8563::UpdateRegister8,  &TfrmPCF8563::UpdateRegister9,
        &TfrmPCF8563::UpdateRegister10, &TfrmPCF8563::UpdateRegister11,
        &TfrmPCF8563::UpdateRegister12, &TfrmPCF8563::UpdateRegister13,
        &TfrmPCF8563::UpdateRegister14, &TfrmPCF8563::UpdateRegister15};
    (this->*routines[reg & 0x0F])(v);
}

// Check boxes set from code run no click handling, so applying never writes.

void TfrmPCF8563::UpdateRegister0(std::uint8_t v) {
    ControlStatus1 = v & 0xA8;
    setCell(0x00, ControlStatus1);
    chbTEST1->setChecked(v & 0x80);
    chbSTOP->setChecked(v & 0x20);
    chbTESTC->setChecked(v & 0x08);
}

void TfrmPCF8563::UpdateRegister1(std::uint8_t v) {
    ControlStatus2 = v & 0x1F;
    setCell(0x01, ControlStatus2);
    chbTI->setChecked(v & 0x10);
    chbAF->setChecked(v & 0x08);
    chbTF->setChecked(v & 0x04);
    chbAIE->setChecked(v & 0x02);
    chbTIE->setChecked(v & 0x01);
}

void TfrmPCF8563::UpdateRegister2(std::uint8_t v) {
    setCell(0x02, v);
    clock_->setSeconds(BCDToByte(v & 0x7F));
    chbVL->setChecked(v & 0x80);
    caption(chbVL, "not guaranteed", "guaranteed");
}

void TfrmPCF8563::UpdateRegister3(std::uint8_t v) {
    setCell(0x03, v & 0x7F);
    clock_->setMinutes(BCDToByte(v & 0x7F));
}

void TfrmPCF8563::UpdateRegister4(std::uint8_t v) {
    setCell(0x04, v & 0x3F);
    clock_->setHours(BCDToByte(v & 0x3F));
}

void TfrmPCF8563::UpdateRegister5(std::uint8_t v) {
    setCell(0x05, v & 0x3F);
    LEDday->setValue(BCDToByte(v & 0x3F));
}

void TfrmPCF8563::UpdateRegister6(std::uint8_t v) {
    setCell(0x06, v & 0x07);
    spnWeekday->setProperty("Tag", v & 0x07);
    lblWeekday->setText(pcf8563::weekdayName(v & 0x07));
}

void TfrmPCF8563::UpdateRegister7(std::uint8_t v) {
    setCell(0x07, v & 0x9F);
    LEDmonth->setValue(std::min<int>(BCDToByte(v & 0x1F), 12));
}

void TfrmPCF8563::UpdateRegister8(std::uint8_t v) {
    setCell(0x08, v);
    LEDyear->setValue(pcf8563::yearOf(registerCell(0x07), v));
}

void TfrmPCF8563::UpdateRegister9(std::uint8_t v) {
    setCell(0x09, v);
    alarmClock_->setMinutes(BCDToByte(v & 0x7F));
    chbMinuteAlarm->setChecked(v & 0x80);
    caption(chbMinuteAlarm, "Minute Alarm Disabled", "Minute Alarm Enabled");
}

void TfrmPCF8563::UpdateRegister10(std::uint8_t v) {
    setCell(0x0A, v & 0xBF);
    alarmClock_->setHours(std::min<int>(BCDToByte(v & 0x3F), 23));
    chbHourAlarm->setChecked(v & 0x80);
    caption(chbHourAlarm, "Hour Alarm Disabled", "Hour Alarm Enabled");
}

void TfrmPCF8563::UpdateRegister11(std::uint8_t v) {
    setCell(0x0B, v & 0xBF);
    LEDalarmday->setValue(std::clamp<int>(BCDToByte(v & 0x3F), 1, 31));
    chbDayAlarm->setChecked(v & 0x80);
    caption(chbDayAlarm, "Day Alarm Disabled", "Day Alarm Enabled");
}

void TfrmPCF8563::UpdateRegister12(std::uint8_t v) {
    setCell(0x0C, v & 0x87);
    chbWeekdayAlarm->setChecked(v & 0x80);
    caption(chbWeekdayAlarm, "Weekday Alarm Disabled", "Weekday Alarm Enabled");
    const int weekday = (v & 0x07) == 0 ? 1 : v & 0x07;
    lblAlarmWeekday->setText(pcf8563::weekdayName(weekday));
    spnAlarmWeekday->setProperty("Tag", weekday);
}

void TfrmPCF8563::UpdateRegister13(std::uint8_t v) {
    setCell(0x0D, v & 0x83);
    chbCLKOUT->setChecked(v & 0x80);
    caption(chbCLKOUT, "CLKOUT Active", "CLKOUT Inactive");
    cmbCLKOUT->setCurrentIndex(v & 0x03);
}

void TfrmPCF8563::UpdateRegister14(std::uint8_t v) {
    setCell(0x0E, v & 0x83);
    chbTimerDisable->setChecked(v & 0x80);
    caption(chbTimerDisable, "Timer Enabled", "Timer Disabled");
    cmbTimer->setCurrentIndex(v & 0x03);
}

void TfrmPCF8563::UpdateRegister15(std::uint8_t v) {
    setCell(0x0F, v);
    edtTimer->setValueDetached(v);
}

// Control changes ----------------------------------------------------------------------------

void TfrmPCF8563::chbRegister0Click() {
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    const auto tag = static_cast<std::uint8_t>(box->property("Tag").toUInt());
    ControlStatus1 = box->isChecked() ? ControlStatus1 | tag : ControlStatus1 & ~tag;
    formRegister(0x00, ControlStatus1);
}

void TfrmPCF8563::chbRegister1Click() {
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    const auto tag = static_cast<std::uint8_t>(box->property("Tag").toUInt());
    ControlStatus2 = (box->isChecked() ? ControlStatus2 | tag : ControlStatus2 & ~tag) & 0x1F;
    formRegister(0x01, ControlStatus2);
}

void TfrmPCF8563::chbVLClick() {
    caption(chbVL, "not guaranteed", "guaranteed");
    formRegister(0x02, ByteToBCD(static_cast<std::uint8_t>(clock_->seconds())) |
                           flag(chbVL->isChecked(), 0x80));
}

void TfrmPCF8563::alarmBoxClicked(QCheckBox* box, int reg, const char* disabled,
                                  const char* enabled) {
    caption(box, disabled, enabled);
    const std::uint8_t cell = registerCell(reg);
    formRegister(reg, box->isChecked() ? cell | Disabled : cell & ~Disabled);
}

void TfrmPCF8563::chbMinuteAlarmClick() {
    alarmBoxClicked(chbMinuteAlarm, 0x09, "Minute Alarm Disabled", "Minute Alarm Enabled");
}

void TfrmPCF8563::chbHourAlarmClick() {
    alarmBoxClicked(chbHourAlarm, 0x0A, "Hour Alarm Disabled", "Hour Alarm Enabled");
}

void TfrmPCF8563::chbDayAlarmClick() {
    alarmBoxClicked(chbDayAlarm, 0x0B, "Day Alarm Disabled", "Day Alarm Enabled");
}

void TfrmPCF8563::chbWeekdayAlarmClick() {
    alarmBoxClicked(chbWeekdayAlarm, 0x0C, "Weekday Alm Disabled", "Weekday Alm Enabled");
}

void TfrmPCF8563::cmbCLKOUTChange() {
    caption(chbCLKOUT, "CLKOUT active", "CLKOUT inactive");
    formRegister(0x0D, static_cast<std::uint8_t>(std::max(cmbCLKOUT->currentIndex(), 0)) |
                           flag(chbCLKOUT->isChecked(), 0x80));
}

void TfrmPCF8563::cmbTimerChange() {
    caption(chbTimerDisable, "Timer Enabled", "Timer Disabled");
    formRegister(0x0E, static_cast<std::uint8_t>(std::max(cmbTimer->currentIndex(), 0)) |
                           flag(chbTimerDisable->isChecked(), 0x80));
}

void TfrmPCF8563::edtTimerChange(const QString& text) {
    // An empty edit holds no value: nothing goes into the cell and nothing is written.
    const auto value = parseHex(text);
    if (!value)
        return;
    if (text.size() == 2)
        setCell(0x0F, static_cast<std::uint8_t>(*value));
    if (autoWrite())
        WriteRegister(ChipAddress, 0x0F, static_cast<std::uint8_t>(*value));
}

// Steps --------------------------------------------------------------------------------------

void TfrmPCF8563::UpdateClockSeconds(int NewClockSeconds) {
    formRegister(0x02, ByteToBCD(static_cast<std::uint8_t>(NewClockSeconds)) |
                           flag(chbVL->isChecked(), 0x80));
}

void TfrmPCF8563::UpdateClockMinutes(int NewClockMinutes) {
    formRegister(0x03, ByteToBCD(static_cast<std::uint8_t>(NewClockMinutes)));
}

void TfrmPCF8563::UpdateClockHours(int NewClockHours) {
    formRegister(0x04, ByteToBCD(static_cast<std::uint8_t>(NewClockHours)));
}

void TfrmPCF8563::UpdateClockDay(int NewClockDay) {
    formRegister(0x05, ByteToBCD(static_cast<std::uint8_t>(NewClockDay)));
}

void TfrmPCF8563::UpdateClockMonth(int NewClockMonth) {
    // The month keeps the century bit its cell holds.
    formRegister(0x07,
                 ByteToBCD(static_cast<std::uint8_t>(NewClockMonth)) | (registerCell(0x07) & 0x80));
}

void TfrmPCF8563::UpdateClockYear(int NewYearData) {
    setCell(0x08, pcf8563::yearRegister(NewYearData));
    setCell(0x07, (registerCell(0x07) & 0x7F) | pcf8563::centuryBit(NewYearData));
    if (autoWrite())
        WriteRegister(ChipAddress, 0x08, registerCell(0x08));
}

void TfrmPCF8563::AlarmMinuteUpdate(int NewAlarmMinute) {
    formRegister(0x09, ByteToBCD(static_cast<std::uint8_t>(NewAlarmMinute)) |
                           flag(chbMinuteAlarm->isChecked(), 0x80));
}

void TfrmPCF8563::AlarmHourUpdate(int NewAlarmHour) {
    formRegister(0x0A, ByteToBCD(static_cast<std::uint8_t>(NewAlarmHour)) |
                           flag(chbHourAlarm->isChecked(), 0x80));
}

void TfrmPCF8563::AlarmDayUpdate(int NewAlarmDay) {
    const std::uint8_t bcd = ByteToBCD(static_cast<std::uint8_t>(NewAlarmDay));
    formRegister(0x0B, chbDayAlarm->isChecked() ? bcd | 0x80 : bcd & 0x7F);
}

void TfrmPCF8563::UpdateAlarmWeekday(int AlarmWeekday) {
    lblAlarmWeekday->setText(pcf8563::weekdayName(AlarmWeekday));
    formRegister(0x0C, static_cast<std::uint8_t>(AlarmWeekday) |
                           flag(chbWeekdayAlarm->isChecked(), 0x80));
}

void TfrmPCF8563::spnSecondsUpClick() {
    clock_->setSeconds(stepUp(clock_->seconds(), 0, 59));
    UpdateClockSeconds(clock_->seconds());
}

void TfrmPCF8563::spnSecondsDownClick() {
    clock_->setSeconds(stepDown(clock_->seconds(), 0, 59));
    UpdateClockSeconds(clock_->seconds());
}

void TfrmPCF8563::spnMinutesUpClick() {
    clock_->setMinutes(stepUp(clock_->minutes(), 0, 59));
    UpdateClockMinutes(clock_->minutes());
}

void TfrmPCF8563::spnMinutesDownClick() {
    clock_->setMinutes(stepDown(clock_->minutes(), 0, 59));
    UpdateClockMinutes(clock_->minutes());
}

void TfrmPCF8563::spnHoursUpClick() {
    clock_->setHours(stepUp(clock_->hours(), 0, 23));
    UpdateClockHours(clock_->hours());
}

void TfrmPCF8563::spnHoursDownClick() {
    clock_->setHours(stepDown(clock_->hours(), 0, 23));
    UpdateClockHours(clock_->hours());
}

void TfrmPCF8563::spnDayUpClick() {
    LEDday->setValue(stepUp(LEDday->value(), 1, 31));
    UpdateClockDay(LEDday->value());
}

void TfrmPCF8563::spnDayDownClick() {
    LEDday->setValue(stepDown(LEDday->value(), 1, 31));
    UpdateClockDay(LEDday->value());
}

void TfrmPCF8563::spnWeekdayUpClick() {
    const int weekday = stepUp(weekdayTag(spnWeekday), 1, 7);
    UpdateRegister6(static_cast<std::uint8_t>(weekday));
    formRegister(0x06, static_cast<std::uint8_t>(weekday));
}

void TfrmPCF8563::spnWeekdayDownClick() {
    const int weekday = stepDown(weekdayTag(spnWeekday), 1, 7);
    UpdateRegister6(static_cast<std::uint8_t>(weekday));
    formRegister(0x06, static_cast<std::uint8_t>(weekday));
}

void TfrmPCF8563::spnMonthUpClick() {
    LEDmonth->setValue(stepUp(LEDmonth->value(), 1, 12));
    UpdateClockMonth(LEDmonth->value());
}

void TfrmPCF8563::spnMonthDownClick() {
    LEDmonth->setValue(stepDown(LEDmonth->value(), 1, 12));
    UpdateClockMonth(LEDmonth->value());
}

void TfrmPCF8563::spnYearUpClick() {
    if (LEDyear->value() >= 9999)
        return;
    LEDyear->setValue(LEDyear->value() + 1);
    UpdateClockYear(LEDyear->value());
}

void TfrmPCF8563::spnYearDownClick() {
    if (LEDyear->value() <= 1)
        return;
    LEDyear->setValue(LEDyear->value() - 1);
    UpdateClockYear(LEDyear->value());
}

void TfrmPCF8563::spnAlarmMinutesUpClick() {
    alarmClock_->setMinutes(stepUp(alarmClock_->minutes(), 0, 59));
    AlarmMinuteUpdate(alarmClock_->minutes());
}

void TfrmPCF8563::spnAlarmMinutesDownClick() {
    alarmClock_->setMinutes(stepDown(alarmClock_->minutes(), 0, 59));
    AlarmMinuteUpdate(alarmClock_->minutes());
}

void TfrmPCF8563::spnAlarmHoursUpClick() {
    alarmClock_->setHours(stepUp(alarmClock_->hours(), 0, 23));
    AlarmHourUpdate(alarmClock_->hours());
}

void TfrmPCF8563::spnAlarmHoursDownClick() {
    alarmClock_->setHours(stepDown(alarmClock_->hours(), 0, 23));
    AlarmHourUpdate(alarmClock_->hours());
}

void TfrmPCF8563::spnAlarmDayUpClick() {
    LEDalarmday->setValue(stepUp(LEDalarmday->value(), 1, 31));
    AlarmDayUpdate(LEDalarmday->value());
}

void TfrmPCF8563::spnAlarmDayDownClick() {
    LEDalarmday->setValue(stepDown(LEDalarmday->value(), 1, 31));
    AlarmDayUpdate(LEDalarmday->value());
}

void TfrmPCF8563::spnAlarmWeekdayUpClick() {
    const int weekday = stepUp(weekdayTag(spnAlarmWeekday), 1, 7);
    spnAlarmWeekday->setProperty("Tag", weekday);
    UpdateAlarmWeekday(weekday);
}

void TfrmPCF8563::spnAlarmWeekdayDownClick() {
    const int weekday = stepDown(weekdayTag(spnAlarmWeekday), 1, 7);
    spnAlarmWeekday->setProperty("Tag", weekday);
    UpdateAlarmWeekday(weekday);
}

} // namespace kelmora
