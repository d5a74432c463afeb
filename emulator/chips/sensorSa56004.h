#pragma once
// SA56004 local and remote temperature monitor, and the NE1617. A write's first byte is a
// command code; a byte after a write code is that register's new value, and a read returns the
// register the last code named. The codes, their registers and their power-on values are the
// chip's row of remoteSensorChips (devices/maps), the map the SA56004 and NE1617 windows read:
//
//   - a code above the highest its map names is not acknowledged (the NE1617's codes 10h and
//     up); a code the map does not name is acknowledged, reads 0 and takes no data;
//   - a byte after a write code goes to the register that code writes: into its read code's
//     place, or for AM (alert mode, bit 0) into the chip's alert mode; ONESHOT converts at once
//     when its code arrives and takes no data;
//   - status SR: BUSY 7, local high 6, local low 5, remote high 4, remote low 3, diode OPEN 2,
//     remote T_CRIT 1, local T_CRIT 0 (the T_CRIT bits only where the map has RCS and LCS);
//   - the temperatures are 11-bit values, high byte and low byte (bits 7-5: 0.125 degC); the
//     remote one has the offset RTOHB/RTOLB added. The NE1617 reads only the high bytes, whole
//     degrees.
//
// Temperatures a test sets (steps of 0.125 degC) reach the registers at each conversion: every
// period of the rate register, never in standby (configuration bit 6), at once after a one-shot
// and after a write of any register but CON and CR.

#include "devices/maps/RemoteSensorMaps.h"
#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <array>
#include <cstdint>

class Sa56004Chip : public I2cDevice, public MappedRegisters {
public:
    // The chip of `type`'s map: without the extended codes, an NE1617.
    Sa56004Chip(const RemoteSensorChip& type, Clock& clock);

    RegisterRows registerMap() const override { return type_.registers; }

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

    const RemoteSensorChip& type_;
    Clock& clock_;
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
