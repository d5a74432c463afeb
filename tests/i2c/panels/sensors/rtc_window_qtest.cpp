// The PCF8563 window on the simulated adapter: the image at creation, steps and their register
// values, the status every write shows, the century bit, the timer edit, Reset, applied reads,
// the cyclic read and its stop rules (the active adapter changing among them), and the
// calendar of the simulated chip read back through the window.

#include "support/ReentrantDialogs.h"
#include "support/SensorRig.h"

#include "panels/sensors/LM75.h"
#include "panels/sensors/PCF8563.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelmora;

namespace {
// Sunday 2 June 2024, 13:45:07. It becomes the BCD cells 07 45 13 02 01 06 24, where weekday 01 is
// Sunday.
QDateTime now = QDateTime(QDate(2024, 6, 2), QTime(13, 45, 7)); // a Sunday

// Test rig for the PCF8563 window. The window's clock source is set before the window opens. With
// withChip false, chip stays null and no chip answers.
struct RtcRig : SensorRig {
    Pcf8563Chip* chip = nullptr;
    TfrmPCF8563* w = nullptr;

    explicit RtcRig(QDateTime at = now, bool withChip = true) {
        // localTime is replaced before open, so the creation image comes from `at` and not from
        // the computer clock.
        TfrmPCF8563::localTime = [at] { return at; };
        if (withChip)
            chip = &rtc();
        w = open<TfrmPCF8563>();
    }
    // Column 2 of row reg in stgRegisters holds the register's value as two hex digits, for
    // example "07".
    QString cell(int reg) const {
        return w->findChild<QTableWidget*>(QStringLiteral("stgRegisters"))->item(reg, 2)->text();
    }
    // All 16 registers, rows 0 to 15.
    QStringList cells() const {
        QStringList out;
        for (int reg = 0; reg < 16; ++reg)
            out << cell(reg);
        return out;
    }
    // Reads an integer property of a display. Clock uses "hours", "minutes" and "seconds"; the LED
    // displays use "value".
    int value(const char* display, const char* property = "value") const {
        return control<QWidget>(w, display)->property(property).toInt();
    }
    // Toggles Auto Write only when it differs from `on`, then drops the frames, so later checks
    // see only their own frames.
    void autoWrite(bool on) {
        if (ticked(w, "chbAutoWrite") != on)
            click(w, "chbAutoWrite");
        frames();
    }
    // Puts register values into the chip as the window's Write Register would.
    void load(std::uint8_t reg, std::uint8_t value) { chip->setReg(reg, value); }
};

QStringList split(const char* bytes) {
    return QString::fromLatin1(bytes).split(QLatin1Char(' '));
}
} // namespace

class RtcWindowTest : public QObject {
    Q_OBJECT
private slots:
    void creationImageFromTheComputerClock();
    void stepsFormTheirRegisters();
    void everyWriteShowsItsStatusByte();
    void yearStepsAndTheCenturyBit();
    void yearLimitsSendNothing();
    void weekdaysRunFromSundayAndWrap();
    void clockIntegrityBox();
    void timerEdit();
    void resetSendsNothing();
    void readsApplyWithTheirLimits();
    void failedReadsChangeNothing();
    void cyclicReadRunsAndStops();
    void cyclicReadsNeverNest();
    void cyclicReadStopsWhenTheActiveAdapterChanges();
    void simulatedCalendarThroughTheWindow();
};

void RtcWindowTest::creationImageFromTheComputerClock() {
    RtcRig rig;
    QCOMPARE(rig.w->windowTitle(), QStringLiteral("PCF8563 Real time clock/calendar"));
    // Registers 02 to 08 hold the time and date in BCD. The four alarm cells are 80 80 82 81 with
    // bit 7 set (disabled), keeping day 2 and Sunday. Registers 0D, 0E and 0F hold 80, 03 and FF.
    QCOMPARE(rig.cells(), split("00 00 07 45 13 02 01 06 24 80 80 82 81 80 03 FF"));
    QCOMPARE(rig.value("Clock", "hours"), 13);
    QCOMPARE(rig.value("Clock", "minutes"), 45);
    QCOMPARE(rig.value("Clock", "seconds"), 7);
    QCOMPARE(rig.value("LEDday"), 2);
    QCOMPARE(rig.value("LEDalarmday"), 2);
    QCOMPARE(rig.value("LEDmonth"), 6);
    QCOMPARE(rig.value("LEDyear"), 2024);
    QCOMPARE(text(rig.w, "lblWeekday"), QStringLiteral("SUN"));
    QCOMPARE(text(rig.w, "lblAlarmWeekday"), QStringLiteral("SUN"));
    QCOMPARE(text(rig.w, "lblActive"), QStringLiteral("Active Register = 0x00"));
    QVERIFY(!ticked(rig.w, "chbAutoWrite"));
    QCOMPARE(control<QAbstractButton>(rig.w, "chbAutoWrite")->text(), QStringLiteral("Auto Write"));
    click(rig.w, "chbAutoWrite");
    // The Auto Write text stays "Auto Write" in both states.
    QCOMPARE(control<QAbstractButton>(rig.w, "chbAutoWrite")->text(), QStringLiteral("Auto Write"));
    QCOMPARE(control<QComboBox>(rig.w, "cmbTimer")->currentText(), QStringLiteral("1/60 Hz"));
    QCOMPARE(control<QComboBox>(rig.w, "cmbCLKOUT")->currentText(), QStringLiteral("32.768 kHz"));
    QCOMPARE(control<QLineEdit>(rig.w, "edtTimer")->text(), QStringLiteral("FF"));
    for (const char* box :
         {"chbCLKOUT", "chbMinuteAlarm", "chbHourAlarm", "chbDayAlarm", "chbWeekdayAlarm"})
        QVERIFY2(ticked(rig.w, box), box);
    for (const char* box : {"chbTimerDisable", "chbVL", "chbTEST1", "chbSTOP", "chbTESTC", "chbTI",
                            "chbAF", "chbTF", "chbAIE", "chbTIE"})
        QVERIFY2(!ticked(rig.w, box), box);
    // Creating the image sends nothing.
    QCOMPARE(hexFrames(rig.frames()), QStringList());
    // A Saturday gives 7, the time past midnight comes from the same reading.
    RtcRig saturday(QDateTime(QDate(2024, 6, 8), QTime(0, 0, 1)));
    QCOMPARE(saturday.cell(6), QStringLiteral("07"));
    QCOMPARE(saturday.cell(5), QStringLiteral("08"));
    QCOMPARE(saturday.cell(2), QStringLiteral("01"));
    QCOMPARE(text(saturday.w, "lblWeekday"), QStringLiteral("SAT"));
}

void RtcWindowTest::stepsFormTheirRegisters() {
    RtcRig rig;
    // All cases run on this one rig and Auto Write stays on. Each case steps a different field,
    // starting from the creation image.
    rig.autoWrite(true);
    const struct {
        const char* buttons;
        bool up;
        int steps;
        const char* frame; // the last write
    } cases[] = {
        {"spnSeconds", false, 8, "01 00 00 02 A2 02 59"},      // 7 down to 0, then 59
        {"spnMinutes", true, 15, "01 00 00 02 A2 03 00"},      // 45 up to 59, then 0
        {"spnHours", true, 11, "01 00 00 02 A2 04 00"},        // 13 up to 23, then 0
        {"spnDay", false, 2, "01 00 00 02 A2 05 31"},          // 2, 1, then 31
        {"spnMonth", true, 7, "01 00 00 02 A2 07 01"},         // 6 up to 12, then 1
        {"spnAlarmMinutes", false, 1, "01 00 00 02 A2 09 D9"}, // 0 down to 59, disabled
        {"spnAlarmHours", false, 1, "01 00 00 02 A2 0A A3"},   // 0 down to 23, disabled
        {"spnAlarmDay", true, 30, "01 00 00 02 A2 0B 81"},     // 2 up to 31, then 1
    };
    for (const auto& c : cases) {
        for (int i = 0; i < c.steps; ++i)
            c.up ? stepUp(rig.w, c.buttons) : stepDown(rig.w, c.buttons);
        const QStringList frames = hexFrames(rig.frames());
        // One frame per step, the last carrying the wrapped value.
        QCOMPARE(frames.size(), c.steps);
        QCOMPARE(frames.last(), QString::fromLatin1(c.frame));
    }
    // The seconds and day wraps are also shown on the displays.
    QCOMPARE(rig.value("Clock", "seconds"), 59);
    QCOMPARE(rig.value("LEDday"), 31);
    // An enabled alarm field is written without bit 7.
    click(rig.w, "chbDayAlarm");
    QCOMPARE(control<QAbstractButton>(rig.w, "chbDayAlarm")->text(),
             QStringLiteral("Day Alarm Enabled"));
    stepUp(rig.w, "spnAlarmDay");
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 00 00 02 A2 0B 01", "01 00 00 02 A2 0B 02"}));
    // This click sends 0C 01, the first frame of the list checked below.
    click(rig.w, "chbWeekdayAlarm");
    QCOMPARE(control<QAbstractButton>(rig.w, "chbWeekdayAlarm")->text(),
             QStringLiteral("Weekday Alm Enabled"));
    // Control/status boxes: their Tag bit in the window's copy.
    click(rig.w, "chbSTOP");
    click(rig.w, "chbTEST1");
    click(rig.w, "chbAF");
    click(rig.w, "chbTIE");
    click(rig.w, "chbSTOP");
    click(rig.w, "chbCLKOUT");
    choose(rig.w, "cmbTimer", 2);
    click(rig.w, "chbTimerDisable");
    QCOMPARE(control<QAbstractButton>(rig.w, "chbCLKOUT")->text(),
             QStringLiteral("CLKOUT inactive"));
    QCOMPARE(control<QAbstractButton>(rig.w, "chbTimerDisable")->text(),
             QStringLiteral("Timer Enabled"));
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 00 00 02 A2 0C 01", "01 00 00 02 A2 00 20", "01 00 00 02 A2 00 A0",
                          "01 00 00 02 A2 01 08", "01 00 00 02 A2 01 09", "01 00 00 02 A2 00 80",
                          "01 00 00 02 A2 0D 00", "01 00 00 02 A2 0E 02", "01 00 00 02 A2 0E 82"}));
}

// A write is answered by its status byte alone: every single-register write shows green, and a
// refused one the adapter's status.
void RtcWindowTest::everyWriteShowsItsStatusByte() {
    const struct {
        const char* name;
        std::function<void(TfrmPCF8563*)> act;
        const char* frame;
    } writes[] = {
        {"Write Register", [](TfrmPCF8563* w) { click(w, "btnWriteRegister"); },
         "01 00 00 02 A2 00 00"},
        {"seconds step", [](TfrmPCF8563* w) { stepUp(w, "spnSeconds"); }, "01 00 00 02 A2 02 08"},
        {"minutes step", [](TfrmPCF8563* w) { stepDown(w, "spnMinutes"); }, "01 00 00 02 A2 03 44"},
        {"hours step", [](TfrmPCF8563* w) { stepUp(w, "spnHours"); }, "01 00 00 02 A2 04 14"},
        {"day step", [](TfrmPCF8563* w) { stepUp(w, "spnDay"); }, "01 00 00 02 A2 05 03"},
        {"weekday step", [](TfrmPCF8563* w) { stepUp(w, "spnWeekday"); }, "01 00 00 02 A2 06 02"},
        {"month step", [](TfrmPCF8563* w) { stepDown(w, "spnMonth"); }, "01 00 00 02 A2 07 05"},
        {"year step", [](TfrmPCF8563* w) { stepUp(w, "spnYear"); }, "01 00 00 02 A2 08 25"},
        {"alarm minutes step", [](TfrmPCF8563* w) { stepUp(w, "spnAlarmMinutes"); },
         "01 00 00 02 A2 09 81"},
        {"alarm hours step", [](TfrmPCF8563* w) { stepUp(w, "spnAlarmHours"); },
         "01 00 00 02 A2 0A 81"},
        {"alarm day step", [](TfrmPCF8563* w) { stepDown(w, "spnAlarmDay"); },
         "01 00 00 02 A2 0B 81"},
        {"alarm weekday step", [](TfrmPCF8563* w) { stepDown(w, "spnAlarmWeekday"); },
         "01 00 00 02 A2 0C 87"},
        {"TEST box", [](TfrmPCF8563* w) { click(w, "chbTEST1"); }, "01 00 00 02 A2 00 80"},
        {"TIE box", [](TfrmPCF8563* w) { click(w, "chbTIE"); }, "01 00 00 02 A2 01 01"},
        {"VL box", [](TfrmPCF8563* w) { click(w, "chbVL"); }, "01 00 00 02 A2 02 87"},
        {"minute alarm box", [](TfrmPCF8563* w) { click(w, "chbMinuteAlarm"); },
         "01 00 00 02 A2 09 00"},
        {"hour alarm box", [](TfrmPCF8563* w) { click(w, "chbHourAlarm"); },
         "01 00 00 02 A2 0A 00"},
        {"day alarm box", [](TfrmPCF8563* w) { click(w, "chbDayAlarm"); }, "01 00 00 02 A2 0B 02"},
        {"weekday alarm box", [](TfrmPCF8563* w) { click(w, "chbWeekdayAlarm"); },
         "01 00 00 02 A2 0C 01"},
        {"CLKOUT box", [](TfrmPCF8563* w) { click(w, "chbCLKOUT"); }, "01 00 00 02 A2 0D 00"},
        {"CLKOUT list", [](TfrmPCF8563* w) { choose(w, "cmbCLKOUT", 3); }, "01 00 00 02 A2 0D 83"},
        {"timer box", [](TfrmPCF8563* w) { click(w, "chbTimerDisable"); }, "01 00 00 02 A2 0E 83"},
        {"timer list", [](TfrmPCF8563* w) { choose(w, "cmbTimer", 1); }, "01 00 00 02 A2 0E 01"},
        {"timer edit", [](TfrmPCF8563* w) { control<QLineEdit>(w, "edtTimer")->setText("3C"); },
         "01 00 00 02 A2 0F 3C"},
    };
    // Each write runs twice: with the chip present it must show Success, without it AddressNack.
    // The frame is the same either way.
    for (const auto& write : writes) {
        for (const bool present : {true, false}) {
            RtcRig rig(now, present);
            rig.autoWrite(true);
            // Clearing the warning means the status compared below can only come from this write.
            rig.frame->ResetWarning();
            write.act(rig.w);
            QVERIFY2(hexFrames(rig.frames()) == QStringList{QString::fromLatin1(write.frame)},
                     write.name);
            QVERIFY2(rig.status() == statusText(present ? Status::Success : Status::AddressNack),
                     write.name);
        }
    }
    // Write All moves the image in one frame, answered the same way.
    RtcRig rig;
    // Write All sends the whole image in one frame, and the chip ends with the image's last byte
    // FF in register 0x0F.
    click(rig.w, "btnWriteAll");
    QCOMPARE(rig.frames().size(), std::size_t(1));
    QCOMPARE(rig.status(), statusText(Status::Success));
    QCOMPARE(rig.chip->reg(0x0F), std::uint8_t(0xFF));
}

void RtcWindowTest::yearStepsAndTheCenturyBit() {
    // 15 March 2000, so the month cell starts without bit 7.
    RtcRig rig(QDateTime(QDate(2000, 3, 15), QTime(8, 0)));
    rig.autoWrite(true);
    // Stepping to 1999 sets bit 7 in the month cell (03 becomes 83), but only the year frame is
    // sent.
    stepDown(rig.w, "spnYear");
    QCOMPARE(rig.value("LEDyear"), 1999);
    QCOMPARE(rig.cell(8), QStringLiteral("99"));
    QCOMPARE(rig.cell(7), QStringLiteral("83"));
    QCOMPARE(hexFrames(rig.frames()), QStringList({"01 00 00 02 A2 08 99"}));
    // A month step keeps the century bit.
    stepUp(rig.w, "spnMonth");
    QCOMPARE(hexFrames(rig.frames()), QStringList({"01 00 00 02 A2 07 84"}));
    // Back to 2000: bit 7 clears and the month cell shows 04.
    stepUp(rig.w, "spnYear");
    QCOMPARE(rig.cell(7), QStringLiteral("04"));
    // 2099 up to 2100: 21 is odd, the bit is set again.
    for (int i = 0; i < 100; ++i)
        stepUp(rig.w, "spnYear");
    // 100 steps from 2000 reach 2100; year cell 00, month cell 84.
    QCOMPARE(rig.value("LEDyear"), 2100);
    QCOMPARE(rig.cell(7), QStringLiteral("84"));
    QCOMPARE(rig.cell(8), QStringLiteral("00"));
    // Years below 1000 take their last two digits.
    RtcRig early(QDateTime(QDate(1000, 1, 1), QTime(0, 0)));
    early.autoWrite(true);
    stepDown(early.w, "spnYear");
    QCOMPARE(early.value("LEDyear"), 999);
    QCOMPARE(early.cell(8), QStringLiteral("99"));
    QCOMPARE(hexFrames(early.frames()), QStringList({"01 00 00 02 A2 08 99"}));
}

void RtcWindowTest::yearLimitsSendNothing() {
    const struct {
        QDate date;
        bool up;
    } limits[] = {{QDate(9999, 1, 1), true}, {QDate(1, 1, 1), false}};
    // At 9999 stepping up, and at year 1 stepping down, the year stays and the grid is unchanged.
    // No frame is sent.
    for (const auto& limit : limits) {
        RtcRig rig(QDateTime(limit.date, QTime(12, 0)));
        rig.autoWrite(true);
        const QStringList before = rig.cells();
        limit.up ? stepUp(rig.w, "spnYear") : stepDown(rig.w, "spnYear");
        QCOMPARE(rig.value("LEDyear"), limit.date.year());
        QCOMPARE(rig.cells(), before);
        QCOMPARE(hexFrames(rig.frames()), QStringList());
    }
}

void RtcWindowTest::weekdaysRunFromSundayAndWrap() {
    RtcRig rig;
    // Reset sets the weekday to Tag 0, which also shows SUN.
    click(rig.w, "btnReset");
    QCOMPARE(text(rig.w, "lblWeekday"), QStringLiteral("SUN"));
    QCOMPARE(control<QWidget>(rig.w, "spnWeekday")->property("Tag").toInt(), 0);
    rig.autoWrite(true);
    // The step from 0 goes to 1, still SUN, and writes 06 01.
    stepUp(rig.w, "spnWeekday");
    QCOMPARE(text(rig.w, "lblWeekday"), QStringLiteral("SUN"));
    // Reset sends nothing, so stepping down from 0 gives 7 (SAT) and writes 06 07.
    click(rig.w, "btnReset");
    stepDown(rig.w, "spnWeekday");
    QCOMPARE(text(rig.w, "lblWeekday"), QStringLiteral("SAT"));
    // The step up from 7 wraps to 1.
    stepUp(rig.w, "spnWeekday");
    QCOMPARE(rig.cell(6), QStringLiteral("01"));
    // Alarm weekday with the field disabled: the value with bit 7.
    stepDown(rig.w, "spnAlarmWeekday");
    QCOMPARE(text(rig.w, "lblAlarmWeekday"), QStringLiteral("SAT"));
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 00 00 02 A2 06 01", "01 00 00 02 A2 06 07", "01 00 00 02 A2 06 01",
                          "01 00 00 02 A2 0C 87"}));
}

void RtcWindowTest::clockIntegrityBox() {
    // 37 seconds, so the seconds cell is 37 and the VL bit comes on top of it.
    RtcRig rig(QDateTime(QDate(2024, 6, 2), QTime(10, 0, 37)));
    // At creation the box is unticked yet reads "not guaranteed".
    QCOMPARE(control<QAbstractButton>(rig.w, "chbVL")->text(), QStringLiteral("not guaranteed"));
    rig.autoWrite(true);
    // Setting bit 7 writes B7, and the text stays the same.
    click(rig.w, "chbVL");
    QCOMPARE(control<QAbstractButton>(rig.w, "chbVL")->text(), QStringLiteral("not guaranteed"));
    // Clearing bit 7 writes 37, and only now does the text change.
    click(rig.w, "chbVL");
    QCOMPARE(control<QAbstractButton>(rig.w, "chbVL")->text(), QStringLiteral("guaranteed"));
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 00 00 02 A2 02 B7", "01 00 00 02 A2 02 37"}));
}

void RtcWindowTest::timerEdit() {
    RtcRig rig;
    rig.autoWrite(true);
    auto* edit = control<QLineEdit>(rig.w, "edtTimer");
    edit->setFocus();
    edit->selectAll();
    // The digit is shown in upper case. On its own it is written as 0A, but the grid keeps FF.
    QTest::keyClicks(edit, "a");
    QCOMPARE(edit->text(), QStringLiteral("A"));
    QCOMPARE(rig.cell(15), QStringLiteral("FF"));
    // A second digit completes the byte: the grid takes AB and it is written again.
    QTest::keyClicks(edit, "b");
    QCOMPARE(rig.cell(15), QStringLiteral("AB"));
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 00 00 02 A2 0F 0A", "01 00 00 02 A2 0F AB"}));
    // Keys other than hex digits are dropped.
    QTest::keyClicks(edit, "zq");
    // The letters z and q were dropped, so the text stays AB.
    QCOMPARE(edit->text(), QStringLiteral("AB"));
    // Emptied, the edit holds no value: nothing is written.
    edit->clear();
    // Clearing the edit sends nothing.
    QCOMPARE(hexFrames(rig.frames()), QStringList());
    QCOMPARE(rig.cell(15), QStringLiteral("AB"));
    // Left empty, it completes nothing: no conversion error, nothing written.
    leave(edit);
    // Leaving the empty edit shows no dialog.
    QCOMPARE(rig.dialogs.texts(), QStringList());
    QCOMPARE(edit->text(), QString());
    QCOMPARE(hexFrames(rig.frames()), QStringList());
    QCOMPARE(rig.cell(15), QStringLiteral("AB"));
    // "7" is sent at once as 07. Leaving the edit pads it to "07", updates the grid and writes 07
    // again, which gives two frames.
    QTest::keyClicks(edit, "7");
    leave(edit);
    QCOMPARE(edit->text(), QStringLiteral("07"));
    QCOMPARE(rig.cell(15), QStringLiteral("07"));
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 00 00 02 A2 0F 07", "01 00 00 02 A2 0F 07"}));
    QCOMPARE(rig.status(), statusText(Status::Success));
    // A single digit goes to the chip but not into the image: Write All sends the cell's value.
    QTest::keyClicks(edit, QStringLiteral("\b\b5"));
    // The single typed digit reached the chip as 05, while the grid still holds 07.
    QCOMPARE(rig.chip->reg(0x0F), std::uint8_t(0x05));
    click(rig.w, "btnWriteAll");
    // Write All takes register 0x0F from the grid, so its last byte is 07, not 05.
    QVERIFY(hexFrames(rig.frames()).last().endsWith(QStringLiteral(" 07")));
}

void RtcWindowTest::resetSendsNothing() {
    RtcRig rig;
    rig.autoWrite(true);
    // Reset with Auto Write on sends nothing and leaves Auto Write ticked.
    click(rig.w, "btnReset");
    QCOMPARE(hexFrames(rig.frames()), QStringList());
    QVERIFY(ticked(rig.w, "chbAutoWrite"));
    // Reset zeroes every register except the four alarm cells, which get 80.
    QCOMPARE(rig.cells(), split("00 00 00 00 00 00 00 00 00 80 80 80 80 00 00 00"));
    QCOMPARE(rig.value("LEDday"), 0);
    QCOMPARE(rig.value("LEDmonth"), 0);
    // The displays read day 0, month 0 and year 2000, while the alarm day shows 1.
    QCOMPARE(rig.value("LEDyear"), 2000);
    QCOMPARE(rig.value("AlarmClock", "hours"), 0);
    QCOMPARE(rig.value("AlarmClock", "minutes"), 0);
    QCOMPARE(rig.value("LEDalarmday"), 1);
    QCOMPARE(text(rig.w, "lblAlarmWeekday"), QStringLiteral("SUN"));
    QVERIFY(!ticked(rig.w, "chbCLKOUT"));
    // After Reset the text is "CLKOUT Inactive", with a capital I; clicking the box gives "CLKOUT
    // inactive".
    QCOMPARE(control<QAbstractButton>(rig.w, "chbCLKOUT")->text(),
             QStringLiteral("CLKOUT Inactive"));
    QCOMPARE(control<QAbstractButton>(rig.w, "chbTimerDisable")->text(),
             QStringLiteral("Timer Disabled"));
    QCOMPARE(control<QComboBox>(rig.w, "cmbTimer")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(rig.w, "cmbCLKOUT")->currentIndex(), 0);
    QCOMPARE(control<QLineEdit>(rig.w, "edtTimer")->text(), QStringLiteral("00"));
}

void RtcWindowTest::readsApplyWithTheirLimits() {
    RtcRig rig;
    rig.autoWrite(true);
    // The chip's 16 registers are loaded directly, without going through the window.
    const std::uint8_t image[16] = {0x88, 0xFF, 0xB9, 0x79, 0x39, 0x39, 0x00, 0x95,
                                    0x99, 0x59, 0x3F, 0x00, 0x00, 0x83, 0x82, 0x5A};
    for (std::uint8_t reg = 0; reg < 16; ++reg)
        rig.load(reg, image[reg]);
    click(rig.w, "btnReadAll");
    // Read All moves all 16 registers in one frame.
    QCOMPARE(hexFrames(rig.frames()), QStringList({"01 40 00 01 00 10 A2 A3 00"}));
    // The grid shows register 01's FF as 13. Every other cell keeps the byte read.
    QCOMPARE(rig.cells(), split("88 13 B9 79 39 39 00 95 99 59 3F 00 00 83 82 5A"));
    QVERIFY(ticked(rig.w, "chbTEST1") && ticked(rig.w, "chbTESTC") && !ticked(rig.w, "chbSTOP"));
    // Some readings are taken as they stand: minutes 79 and hours 39. Others are limited: month 15
    // shows 12 (the century bit gives 1999), alarm hours 3F show 23, and alarm day 00 shows 1.
    QCOMPARE(rig.value("Clock", "minutes"), 79);
    QCOMPARE(rig.value("Clock", "hours"), 39);
    QCOMPARE(rig.value("LEDmonth"), 12);
    QCOMPARE(rig.cell(7), QStringLiteral("95"));
    QCOMPARE(rig.value("LEDyear"), 1999);
    QCOMPARE(rig.value("AlarmClock", "hours"), 23);
    QCOMPARE(rig.value("LEDalarmday"), 1);
    QCOMPARE(text(rig.w, "lblAlarmWeekday"), QStringLiteral("SUN"));
    QCOMPARE(rig.cell(12), QStringLiteral("00"));
    QVERIFY(ticked(rig.w, "chbVL"));
    QCOMPARE(control<QAbstractButton>(rig.w, "chbCLKOUT")->text(), QStringLiteral("CLKOUT Active"));
    QCOMPARE(control<QComboBox>(rig.w, "cmbTimer")->currentIndex(), 2);
    QCOMPARE(control<QLineEdit>(rig.w, "edtTimer")->text(), QStringLiteral("5A"));
    QVERIFY(!ticked(rig.w, "chbMinuteAlarm"));
    // Steps go on from the values read.
    stepUp(rig.w, "spnHours");
    QCOMPARE(rig.value("Clock", "hours"), 0);
    QCOMPARE(hexFrames(rig.frames()), QStringList({"01 00 00 02 A2 04 00"}));
    // A single read of the years uses the month cell as it is; of the day alarm 39 gives 31.
    auto* grid = control<QTableWidget>(rig.w, "stgRegisters");
    // The chip now holds 07 in the month register and 39 in the day alarm, but the grid keeps the
    // values read before.
    rig.load(0x07, 0x07);
    rig.load(0x0B, 0x39);
    // The grid's current row picks the register that Read Register reads.
    grid->setCurrentCell(8, 1);
    click(rig.w, "btnReadRegister");
    // The year read uses the grid's month cell 95, with the century bit, so it stays 1999.
    QCOMPARE(rig.value("LEDyear"), 1999);
    grid->setCurrentCell(11, 1);
    click(rig.w, "btnReadRegister");
    QCOMPARE(rig.value("LEDalarmday"), 31);
    // The active-register label follows the row just read.
    QCOMPARE(text(rig.w, "lblActive"), QStringLiteral("Active Register = 0x0B"));
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 40 00 01 00 01 A2 A3 08", "01 40 00 01 00 01 A2 A3 0B"}));
}

void RtcWindowTest::failedReadsChangeNothing() {
    RtcRig rig(now, false); // no chip: every transfer is not acknowledged
    const QStringList before = rig.cells();
    for (const char* button : {"btnReadAll", "btnReadTime", "btnReadDate", "btnReadRegister"}) {
        // Every read button fails the same way, and the grid keeps the creation image.
        click(rig.w, button);
        QCOMPARE(rig.status(), statusText(Status::AddressNack));
        QCOMPARE(rig.cells(), before);
    }
    // A write is only reported; the grid keeps the new value.
    rig.autoWrite(true);
    // The failed write leaves 46 in the grid and Auto Write on. The NE1617 and PCA9541 windows
    // switch it off instead.
    stepUp(rig.w, "spnMinutes");
    QCOMPARE(rig.status(), statusText(Status::AddressNack));
    QCOMPARE(rig.cell(3), QStringLiteral("46"));
    QVERIFY(ticked(rig.w, "chbAutoWrite"));
    // A reply without its data bytes changes nothing either.
    RtcRig shortReply;
    // ShortIn makes the reply lack its data bytes, which gives HardwareNotDetected. Both rigs
    // start from `now`, so `before` still applies.
    shortReply.fault(Fault::ShortIn);
    click(shortReply.w, "btnReadAll");
    QCOMPARE(shortReply.status(), statusText(Status::HardwareNotDetected));
    QCOMPARE(shortReply.cells(), before);
}

void RtcWindowTest::cyclicReadRunsAndStops() {
    RtcRig rig;
    auto* button = control<QAbstractButton>(rig.w, "btnCyclic");
    click(rig.w, "btnCyclic");
    QVERIFY(rig.w->cyclicTimerActive());
    QVERIFY(rig.w->CyclicReading);
    QCOMPARE(button->text(), QStringLiteral("Cyclic Read Stop"));
    // The simulated clock moves 3 s. Ticks are called directly rather than waiting for the timer.
    rig.clock.sleepUs(3000000);
    rig.w->TimerTimer();
    rig.w->TimerTimer();
    // Each tick reads three bytes starting at register 02.
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 40 00 01 00 03 A2 A3 02", "01 40 00 01 00 03 A2 A3 02"}));
    QCOMPARE(rig.value("Clock", "seconds"), 3); // the chip started at 00:00:00 when placed
    click(rig.w, "btnCyclic");
    QVERIFY(!rig.w->cyclicTimerActive());
    QCOMPARE(button->text(), QStringLiteral("Cyclic Read Start"));
    // After stopping, a direct tick sends nothing: the tick checks the cyclic state itself.
    rig.w->TimerTimer();
    QCOMPARE(hexFrames(rig.frames()), QStringList());

    // A failed tick stops the cyclic read.
    click(rig.w, "btnCyclic");
    // EmptyIn leaves the tick's reply empty, so that tick fails.
    rig.fault(Fault::EmptyIn);
    rig.w->TimerTimer();
    QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    QVERIFY(!rig.w->cyclicTimerActive());
    QVERIFY(!rig.w->CyclicReading);
    QCOMPARE(button->text(), QStringLiteral("Cyclic Read Start"));

    // Another device window becoming active stops it.
    click(rig.w, "btnCyclic");
    // Opening another device window makes it the active one, and the cyclic read stops.
    QWidget* other = rig.open<TfrmLM75A>();
    QVERIFY(!rig.w->cyclicTimerActive());
    QCOMPARE(button->text(), QStringLiteral("Cyclic Read Start"));
    other->close();
    // Deletes the other window now, before the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Closing the window stops it before the window goes.
    rig.w->showInFrame();
    click(rig.w, "btnCyclic");
    QPointer<TfrmPCF8563> window = rig.w;
    QTimer* timer = rig.w->findChild<QTimer*>(QStringLiteral("Timer"));
    // Ticks are 450 ms apart.
    QCOMPARE(timer->interval(), 450);
    QVERIFY(timer->isActive());
    // Closing the sub-window stops the timer; the deferred delete then destroys the window.
    rig.w->subWindow()->close();
    QVERIFY(!timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void RtcWindowTest::cyclicReadsNeverNest() {
    // A tick that arrives while the link shows its message (the reply timed out) starts no
    // second read.
    ReentrantDialogs seam;
    RtcRig rig;
    // The seam is installed after the rig is built and given back on 1207, so the rig's own
    // dialogs get later messages.
    setDialogSeam(&seam);
    click(rig.w, "btnCyclic");
    // The Cyclic button text is red while the read runs and navy once it stops.
    QCOMPARE(rig.w->findChild<QAbstractButton*>(QStringLiteral("btnCyclic"))->styleSheet(),
             QStringLiteral("color: #FF0000;"));
    rig.fault(Fault::NoAnswer);
    // A second tick is fired while the timeout message is up; only one message must result.
    seam.during = [&rig] { rig.w->TimerTimer(); };
    rig.w->TimerTimer();
    setDialogSeam(&rig.dialogs);
    QCOMPARE(seam.texts(),
             QStringList({QStringLiteral("WDU_Transfer() failed: error 0x20000015 (Time-out)")}));
    QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    QVERIFY(!rig.w->CyclicReading);
    QCOMPARE(rig.w->findChild<QAbstractButton*>(QStringLiteral("btnCyclic"))->styleSheet(),
             QStringLiteral("color: #000080;"));
}

// The cyclic read works on the bus of the adapter it was started on: another adapter plugged
// in leaves it running, another one made active stops it with the failure status.
void RtcWindowTest::cyclicReadStopsWhenTheActiveAdapterChanges() {
    RtcRig rig;
    AdapterConfig second;
    second.serial = "QV2000654321";
    // addAdapter returns the index of the new adapter, which is compared with the frame log's
    // adapter below.
    const int other = rig.kit.addAdapter(second);
    // A second PCF8563 is placed on the new adapter's bus, so reads there can succeed.
    rig.kit.adapter(other).i2c().add(0x51, std::make_unique<Pcf8563Chip>(rig.clock));
    click(rig.w, "btnCyclic");
    rig.kit.sync();
    QCoreApplication::processEvents(); // the attach work: the first adapter stays the active one
    QVERIFY(rig.w->CyclicReading);
    rig.frame->ResetWarning();
    // The tick still runs on the first adapter and succeeds.
    rig.w->TimerTimer();
    QCOMPARE(rig.status(), statusText(Status::Success));

    // Making another adapter active stops the read and shows HardwareNotDetected.
    rig.frame->ChooseActiveDevice(2);
    QVERIFY(!rig.w->CyclicReading);
    QVERIFY(!rig.w->cyclicTimerActive());
    QCOMPARE(control<QAbstractButton>(rig.w, "btnCyclic")->text(),
             QStringLiteral("Cyclic Read Start"));
    QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    rig.kit.frameLog().clear();
    rig.w->TimerTimer();
    // A tick after the stop reaches no adapter, so the log stays empty.
    QCOMPARE(rig.kit.frameLog().records().size(), std::size_t(0));

    // Without a cyclic read nothing is shown; a read started now reads the new bus.
    rig.frame->ResetWarning();
    rig.frame->ChooseActiveDevice(1);
    // With no cyclic read running, switching adapters leaves the status empty.
    QCOMPARE(rig.status(), QString());
    rig.frame->ChooseActiveDevice(2);
    click(rig.w, "btnCyclic");
    rig.w->TimerTimer();
    const auto records = rig.kit.frameLog().records();
    QVERIFY(!records.empty());
    // The read started after the switch ran on the new adapter.
    QCOMPARE(records.back().adapter, other);

    // The active adapter unplugged: the first one becomes active and the read stops.
    rig.frame->ResetWarning();
    // Unplugging the active adapter makes the first one active again, and the running read stops.
    rig.kit.unplug(other);
    rig.kit.sync();
    QCoreApplication::processEvents();
    QVERIFY(!rig.w->CyclicReading);
    QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
}

void RtcWindowTest::simulatedCalendarThroughTheWindow() {
    // The century: 31.12.1999 23:59:59 (the year step sets the bit), one second on the
    // simulated clock, and the window reads 1 January 2000.
    {
        RtcRig rig(QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59)));
        // Stepping down to 1999 sets the century bit, so Write All sends 31.12.1999 23:59:59.
        stepDown(rig.w, "spnYear");
        click(rig.w, "btnWriteAll");
        rig.clock.sleepUs(1000000);
        // One second later the chip has rolled over to 1 January 2000, and the month cell reads 01
        // without the century bit.
        click(rig.w, "btnReadAll");
        QCOMPARE(rig.value("LEDyear"), 2000);
        QCOMPARE(rig.value("LEDmonth"), 1);
        QCOMPARE(rig.value("LEDday"), 1);
        QCOMPARE(rig.cell(7), QStringLiteral("01"));
        QCOMPARE(rig.value("Clock", "hours"), 0);
    }
    // A chip just powered on shows its Saturday 1 January 2000 as such.
    {
        RtcRig rig;
        // Nothing is written first, so Read All shows the chip's power-on date.
        click(rig.w, "btnReadAll");
        QCOMPARE(rig.value("LEDyear"), 2000);
        QCOMPARE(text(rig.w, "lblWeekday"), QStringLiteral("SAT"));
        // A day later the weekday moves from SAT to SUN and the day to 2.
        rig.clock.sleepUs(24ull * 3600 * 1000000);
        click(rig.w, "btnReadDate");
        QCOMPARE(text(rig.w, "lblWeekday"), QStringLiteral("SUN"));
        QCOMPARE(rig.value("LEDday"), 2);
    }
    // Leap years: the day after 28 February.
    const struct {
        int year;
        int day;
        int month;
    } leaps[] = {{2024, 29, 2}, {2023, 1, 3}, {2000, 29, 2}, {2100, 29, 2}};
    // The chip counts every fourth year as a leap year and keeps no hundreds: 2100 opens with
    // the century bit clear and reads back as 2000.
    for (const auto& leap : leaps) {
        // 23:59:59 on 28 February, written whole. One second later the day after is read.
        RtcRig rig(QDateTime(QDate(leap.year, 2, 28), QTime(23, 59, 59)));
        click(rig.w, "btnWriteAll");
        rig.clock.sleepUs(1000000);
        click(rig.w, "btnReadDate");
        QCOMPARE(rig.value("LEDday"), leap.day);
        QCOMPARE(rig.value("LEDmonth"), leap.month);
        // 2100 is written with the century bit clear, so it reads back as 2000.
        QCOMPARE(rig.value("LEDyear"), leap.year == 2100 ? 2000 : leap.year);
    }
}

QTEST_MAIN(RtcWindowTest)
#include "rtc_window_qtest.moc"
