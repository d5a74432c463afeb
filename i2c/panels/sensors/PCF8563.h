#pragma once
// The PCF8563 real-time clock/calendar window: an image of the chip's 16 registers shown as a
// register grid and as clock, calendar, alarm, CLKOUT and timer controls. A changed control
// forms its register in the grid and, while "Auto Write" is ticked, writes it; reads apply
// values to the grid and the controls without ever writing back. The time registers can be read
// cyclically every 450 ms. At creation the image holds the computer's date and time.

#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <QDateTime>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class ClockDisplay;
class DigitDisplay;
class HexByteEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class RegisterIo;
class UpDownButtons;

namespace kelmora {

// BCD of a value 0 to 99.
std::uint8_t ByteToBCD(std::uint8_t Value);
// The value of a BCD byte; a nibble above 9 counts as 9 (0xA5 gives 95).
std::uint8_t BCDToByte(std::uint8_t Value);

namespace pcf8563 {
// Bit 7 of the month register for a year: set when the year's hundreds are odd.
std::uint8_t centuryBit(int year);
// The years register for a year: its last two decimal digits in BCD.
std::uint8_t yearRegister(int year);
// The year the month and years registers give: 19yy with the century bit set, else 20yy.
int yearOf(std::uint8_t month, std::uint8_t years);
// The weekday number, 1 (Sunday) to 7 (Saturday), of a date.
int weekdayNumber(const QDate& date);
// "SUN" ... "SAT" for 1 to 7; 0 also gives "SUN".
QString weekdayName(int number);
} // namespace pcf8563

class TfrmPCF8563 : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption = "PCF8563 Real time clock/calendar";
    static constexpr std::uint8_t ChipAddress = 0xA2;
    static constexpr int CyclicIntervalMs = 450;

    // The computer's local date and time as the window reads it at creation (tests set it).
    static std::function<QDateTime()> localTime;

    explicit TfrmPCF8563(MainFrame* frame);
    ~TfrmPCF8563() override;

    std::uint8_t ControlStatus1 = 0;
    std::uint8_t ControlStatus2 = 0;
    std::uint8_t ActiveRegister = 0;
    bool CyclicReading = false;
    std::vector<std::uint8_t> ReplyBuffer = std::vector<std::uint8_t>(17, 0);

    // Writes one register and shows the status.
    void WriteRegister(std::uint8_t Address, std::uint8_t Subaddress, std::uint8_t Value);
    // The value in the register's grid cell.
    std::uint8_t registerCell(int reg) const;
    bool cyclicTimerActive() const;

    // Apply routines: a register value into its grid cell and controls, never to the chip.
    void UpdateRegister0(std::uint8_t v);
    void UpdateRegister1(std::uint8_t v);
    void UpdateRegister2(std::uint8_t v);
    void UpdateRegister3(std::uint8_t v);
    void UpdateRegister4(std::uint8_t v);
    void UpdateRegister5(std::uint8_t v);
    void UpdateRegister6(std::uint8_t v);
    void UpdateRegister7(std::uint8_t v);
    void UpdateRegister8(std::uint8_t v);
    void UpdateRegister9(std::uint8_t v);
    void UpdateRegister10(std::uint8_t v);
    void UpdateRegister11(std::uint8_t v);
    void UpdateRegister12(std::uint8_t v);
    void UpdateRegister13(std::uint8_t v);
    void UpdateRegister14(std::uint8_t v);
    void UpdateRegister15(std::uint8_t v);
    void applyRegister(int reg, std::uint8_t v);

    // Step routines: form the register from a control's new value, show it, write it under
    // Auto Write.
    void UpdateClockSeconds(int NewClockSeconds);
    void UpdateClockMinutes(int NewClockMinutes);
    void UpdateClockHours(int NewClockHours);
    void UpdateClockDay(int NewClockDay);
    void UpdateClockMonth(int NewClockMonth);
    void UpdateClockYear(int NewYearData);
    void AlarmMinuteUpdate(int NewAlarmMinute);
    void AlarmHourUpdate(int NewAlarmHour);
    void AlarmDayUpdate(int NewAlarmDay);
    void UpdateAlarmWeekday(int AlarmWeekday);
    void CyclicRead();

public slots:
    void chbRegister0Click();
    void chbRegister1Click();
    void chbVLClick();
    void chbMinuteAlarmClick();
    void chbHourAlarmClick();
    void chbDayAlarmClick();
    void chbWeekdayAlarmClick();
    void cmbCLKOUTChange();
    void cmbTimerChange();
    void edtTimerChange(const QString& text);
    void spnSecondsUpClick();
    void spnSecondsDownClick();
    void spnMinutesUpClick();
    void spnMinutesDownClick();
    void spnHoursUpClick();
    void spnHoursDownClick();
    void spnDayUpClick();
    void spnDayDownClick();
    void spnWeekdayUpClick();
    void spnWeekdayDownClick();
    void spnMonthUpClick();
    void spnMonthDownClick();
    void spnYearUpClick();
    void spnYearDownClick();
    void spnAlarmMinutesUpClick();
    void spnAlarmMinutesDownClick();
    void spnAlarmHoursUpClick();
    void spnAlarmHoursDownClick();
    void spnAlarmDayUpClick();
    void spnAlarmDayDownClick();
    void spnAlarmWeekdayUpClick();
    void spnAlarmWeekdayDownClick();
    void stgRegistersSelectCell(int row);
    void btnReadRegisterClick();
    void btnWriteRegisterClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void ReadTimeClick();
    void btnReadDateClick();
    void btnCyclicClick();
    void TimerTimer();
    void btnResetClick();
    // Another device window became the active one.
    void FormDeactivate();

protected:
    bool FormCloseQuery() override;

private:
    void buildForm();
    void FormCreate();
    void setCell(int reg, std::uint8_t value);
    // Puts a formed value into its cell and writes it while Auto Write is ticked.
    void formRegister(int reg, std::uint8_t value);
    void alarmBoxClicked(QCheckBox* box, int reg, const char* disabled, const char* enabled);
    void stopCyclicRead();
    void showCyclicState();
    bool autoWrite() const;
    int weekdayTag(const UpDownButtons* buttons) const;

    RegisterIo* io_ = nullptr;
    bool cyclicBusy_ = false;

    QCheckBox* chbTEST1 = nullptr;
    QCheckBox* chbSTOP = nullptr;
    QCheckBox* chbTESTC = nullptr;
    QCheckBox* chbTI = nullptr;
    QCheckBox* chbAF = nullptr;
    QCheckBox* chbTF = nullptr;
    QCheckBox* chbAIE = nullptr;
    QCheckBox* chbTIE = nullptr;
    ClockDisplay* clock_ = nullptr; // "Clock"
    QCheckBox* chbVL = nullptr;
    QPushButton* btnCyclic = nullptr;
    ClockDisplay* alarmClock_ = nullptr; // "AlarmClock"
    QCheckBox* chbMinuteAlarm = nullptr;
    QCheckBox* chbHourAlarm = nullptr;
    QCheckBox* chbDayAlarm = nullptr;
    QCheckBox* chbWeekdayAlarm = nullptr;
    DigitDisplay* LEDday = nullptr;
    DigitDisplay* LEDmonth = nullptr;
    DigitDisplay* LEDyear = nullptr;
    QLabel* lblWeekday = nullptr;
    UpDownButtons* spnWeekday = nullptr;
    DigitDisplay* LEDalarmday = nullptr;
    QLabel* lblAlarmWeekday = nullptr;
    UpDownButtons* spnAlarmWeekday = nullptr;
    QCheckBox* chbCLKOUT = nullptr;
    QComboBox* cmbCLKOUT = nullptr;
    QCheckBox* chbTimerDisable = nullptr;
    QComboBox* cmbTimer = nullptr;
    HexByteEdit* edtTimer = nullptr;
    QTableWidget* stgRegisters = nullptr;
    QLabel* lblActive = nullptr;
    QCheckBox* chbAutoWrite = nullptr;
    QTimer* timer_ = nullptr; // "Timer"
};

extern QPointer<TfrmPCF8563> frmPCF8563;

} // namespace kelmora
