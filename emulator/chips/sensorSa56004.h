#pragma once
// SA56004 local and remote temperature monitor. A write's first byte is a command code; most
// settings have a read code and a write code (the remote setpoints' low bytes, the offset,
// T_CRIT and hysteresis registers use one code for both); a byte after a write code is that
// register's new value, and a read returns the register the last code named.
//
//   read  write  register
//   00 22  -     local temperature, high and low byte (bits 7-5: 0.125 degC)
//   01 10  -     remote temperature (with the offset added), high and low byte
//   02     -     status: BUSY 7, local high 6, local low 5, remote high 4, remote low 3,
//                diode OPEN 2, remote T_CRIT 1, local T_CRIT 0
//   03     09    configuration      04  0A  conversion rate (0-9; others read back as written)
//   05     0B    local high         06  0C  local low setpoint
//   07     0D    remote high (HB)   13  13  remote high (LB)
//   08     0E    remote low (HB)    14  14  remote low (LB)
//   11 12  11 12 remote offset      19  19  remote T_CRIT   20 20 local T_CRIT   21 21 hysteresis
//   -      0F    one-shot (converts at once)    -  BF  alert mode (bit 0)
//   FE FF  -     identification bytes (A1, 00)
//
// Temperatures a test sets (steps of 0.125 degC) reach the registers at each conversion: every
// period of the rate register, never in standby (configuration bit 6), at once after a one-shot.
//
// The NE1617 is the same chip without the extended codes: codes 10h and up are not
// acknowledged, its temperatures are whole degrees (the high bytes) and its status has no
// T_CRIT bits.

#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <array>
#include <cstdint>

class Sa56004Chip : public I2cDevice {
public:
    // `ne1617`: the chip is an NE1617.
    explicit Sa56004Chip(Clock& clock, bool ne1617 = false);

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}

    void setLocalEighths(int eighths);
    void setRemoteEighths(int eighths);
    void setDiodeOpen(bool open);
    // The demonstration: a warm board and a cooler diode on a cable.
    bool startDemonstration(std::string_view) override {
        setLocalEighths(31 * 8 + 3);
        setRemoteEighths(24 * 8 + 5);
        return true;
    }

    // The register of a read code.
    std::uint8_t reg(std::uint8_t readCode) const { return regs_[readCode]; }
    std::uint8_t alertMode() const { return alertMode_; }
    int oneShots() const { return oneShots_; }

private:
    void catchUp();
    void convert();
    std::uint64_t periodUs() const;

    Clock& clock_;
    bool ne1617_;
    std::uint64_t lastConversionUs_;
    std::array<std::uint8_t, 256> regs_{}; // by read code
    int local_ = 25 * 8;
    int remote_ = 25 * 8;
    bool open_ = false;
    std::uint8_t code_ = 0;
    bool expectCode_ = false;
    std::uint8_t alertMode_ = 0;
    int oneShots_ = 0;
};
