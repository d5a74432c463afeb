#pragma once
// PCF8563 real-time clock/calendar: 16 registers behind a pointer (low four bits of the pointer
// byte) that moves on after every byte and wraps from 0x0F to 0x00.
//
//   00 control/status 1: TEST1 (7), STOP (5), TESTC (3)
//   01 control/status 2: TI/TP (4), AF (3), TF (2), AIE (1), TIE (0); writing 0 clears a flag,
//      writing 1 leaves it as it is
//   02 VL (7) and BCD seconds      03 BCD minutes     04 BCD hours (24-hour)
//   05 BCD day                     06 weekday 1-7     07 century (7) and BCD month
//   08 BCD year of the century
//   09-0C minute, hour, day and weekday alarm, bit 7 set = that field does not take part
//   0D CLKOUT: FE (7), frequency (1-0)
//   0E timer control: TE (7), source clock (1-0): 4096 Hz, 64 Hz, 1 Hz, 1/60 Hz
//   0F timer: the countdown value written; a read gives the current count
// Bits the chip does not have read 0.
//
// The clock ticks on the virtual clock unless STOP is set (clearing STOP starts a fresh second).
// A day past the month's end starts the next month; February has 29 days in every year divisible
// by four (00 included); the year after 99 is 00 with the century bit toggled. The weekday
// counts as the programs number it, 1 (Sunday) to 7 (Saturday), and starts over at 1 (the chip
// leaves the numbering to its user; a 0 written counts on as 1 the next day). When the enabled
// alarm fields first all match the time, AF is set. The countdown timer, when enabled with a value
// above 0, decrements at its source clock; leaving 1 it sets TF and starts over from the value
// written. INT (open drain) is driven low while AF with AIE or TF with TIE is set. Registers are
// brought up to date at each START, so a read sees one consistent time.
//
// At power-on (the register map's values, devices/maps/Pcf8563Map.h): TESTC set, VL set, alarms
// disabled, CLKOUT on at 32.768 kHz, timer off at 1/60 Hz, time 00:00:00 on Saturday (7) 1 January
// 2000.

#include "devices/maps/Pcf8563Map.h"
#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <array>
#include <cstdint>

class Pcf8563Chip : public I2cDevice, public MappedRegisters {
public:
    explicit Pcf8563Chip(Clock& clock);

    RegisterRows registerMap() const override { return pcf8563map::Map; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    // Ends a write: a time or alarm field written may have made the alarm match.
    void stop() override;
    // "INT": the interrupt output as of the last access, false while driven low.
    std::optional<bool> pin(std::string_view name) const override;

    // Registers as the chip holds them now (brought up to date first).
    std::uint8_t reg(std::uint8_t index);
    // Sets a register as a write over the bus would.
    void setReg(std::uint8_t index, std::uint8_t value);
    std::uint8_t pointer() const { return pointer_; }

private:
    void catchUp();
    void tickSecond();
    void runTimer(std::uint64_t nowUs);
    void restartTimer(std::uint64_t nowUs);
    bool alarmMatches() const;
    void checkAlarm();
    void store(std::uint8_t index, std::uint8_t value);

    Clock& clock_;
    std::array<std::uint8_t, 16> regs_{};
    std::uint8_t timerReload_ = 0;
    std::uint64_t secondStartUs_ = 0; // start of the second being counted
    std::uint64_t timerStartUs_ = 0;  // where the timer's source ticks are counted from
    std::uint64_t timerTicks_ = 0;    // source ticks applied since timerStartUs_
    bool alarmMatched_ = false;
    bool alarmFieldsWritten_ = false;
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
};
