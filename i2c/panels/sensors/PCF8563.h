#pragma once
// The PCF8563 real-time clock/calendar window: an image of the chip's 16 registers shown as a
// register grid and as clock, calendar, alarm, CLKOUT and timer controls. A changed control
// forms its register in the grid and, while "Auto Write" is ticked, writes it; reads apply
// values to the grid and the controls without ever writing back. The time registers can be read
// cyclically every 450 ms. At creation the image holds the computer's date and time.

#include "devices/RegisterDevice.h"
#include "devices/maps/Pcf8563Map.h"
#include "link/StatusTexts.h"
#include "ui/frame/DeviceWindow.h"

#include <QDateTime>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ClockDisplay;
class DigitDisplay;
class HexByteEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class CyclicRead;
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

class TfrmPCF8563 : public DeviceWindow, public HeldRegisters {
    Q_OBJECT
public:
    static constexpr const char* Caption = "PCF8563 Real time clock/calendar";

    RegisterRows registerMap() const override { return ::pcf8563map::Map; }
    const RegisterDevice* heldRegisters(std::string_view) const override { return device_.get(); }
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

    // Writes one register and shows its status.
    void WriteRegister(std::uint8_t Address, std::uint8_t Subaddress, std::uint8_t Value);
    // The value in the register's grid cell (the register image).
    std::uint8_t registerCell(int reg) const;
    bool cyclicTimerActive() const;

    // Applies a register value to its grid cell and controls; never writes to the chip.
    void applyRegister(int reg, std::uint8_t v);
    // One read of the time registers for the cyclic read.
    void CyclicRead();

public slots:
    void chbRegister0Click();
    void chbRegister1Click();
    void chbVLClick() { flagClicked(0x02); }
    void chbMinuteAlarmClick() { flagClicked(0x09); }
    void chbHourAlarmClick() { flagClicked(0x0A); }
    void chbDayAlarmClick() { flagClicked(0x0B); }
    void chbWeekdayAlarmClick() { flagClicked(0x0C); }
    void cmbCLKOUTChange() { flagClicked(0x0D); }
    void cmbTimerChange() { flagClicked(0x0E); }
    void edtTimerChange(const QString& text);
    void spnSecondsUpClick() { step(0x02, true); }
    void spnSecondsDownClick() { step(0x02, false); }
    void spnMinutesUpClick() { step(0x03, true); }
    void spnMinutesDownClick() { step(0x03, false); }
    void spnHoursUpClick() { step(0x04, true); }
    void spnHoursDownClick() { step(0x04, false); }
    void spnDayUpClick() { step(0x05, true); }
    void spnDayDownClick() { step(0x05, false); }
    void spnWeekdayUpClick() { step(0x06, true); }
    void spnWeekdayDownClick() { step(0x06, false); }
    void spnMonthUpClick() { step(0x07, true); }
    void spnMonthDownClick() { step(0x07, false); }
    void spnYearUpClick() { step(0x08, true); }
    void spnYearDownClick() { step(0x08, false); }
    void spnAlarmMinutesUpClick() { step(0x09, true); }
    void spnAlarmMinutesDownClick() { step(0x09, false); }
    void spnAlarmHoursUpClick() { step(0x0A, true); }
    void spnAlarmHoursDownClick() { step(0x0A, false); }
    void spnAlarmDayUpClick() { step(0x0B, true); }
    void spnAlarmDayDownClick() { step(0x0B, false); }
    void spnAlarmWeekdayUpClick() { step(0x0C, true); }
    void spnAlarmWeekdayDownClick() { step(0x0C, false); }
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
    // Every register to the values "Reset" gives; nothing is sent.
    void resetRegisters();
    // What each register is in the window: its cell, the control that holds its value, the box
    // of its bit 7, its list, its up-down buttons. One row per register.
    struct RegisterView;
    enum class Field : std::uint8_t;
    static const RegisterView views[16];

    void buildForm();
    void FormCreate();
    void setCell(int reg, std::uint8_t value);
    int fieldValue(Field field) const;
    void setField(Field field, int value);
    // The register formed from its controls (nothing for an empty timer edit).
    std::optional<std::uint8_t> formed(int reg) const;
    // Puts a value into its cell and writes it while Auto Write is ticked.
    void formRegister(int reg, std::uint8_t value);
    void formRegister(int reg);
    void step(int reg, bool up);
    void flagClicked(int reg);
    void statusBoxClicked(std::uint8_t& copy, int reg, std::uint8_t mask);
    void stopCyclicRead();
    void showCyclicState();
    bool autoWrite() const;

    std::unique_ptr<RegisterDevice> device_;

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
    ::CyclicRead* cyclic_ = nullptr; // its timer is "Timer"
};

extern QPointer<TfrmPCF8563> frmPCF8563;

} // namespace kelmora
