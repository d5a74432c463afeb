#pragma once
// The LED display driver SAA1064 and the constant-current LED drivers PCA9955, PCA9956A and
// PCA9955A.
//
// SAA1064: a write starts with the instruction byte, whose bits 2-0 select the register (0 the
// control register, 1 to 4 the digits; 5 to 7 exist but drive nothing); every further byte goes
// to the selected register and the selection moves on by one (7 wraps to 0). A read returns the
// status byte: bit 7 is the power-reset flag, set at power-on and cleared by the read.
//
// Constant-current drivers: the first byte of a write is the control byte, register number in
// bits 6-0 and the auto-increment flag in bit 7 (a number past the last register is not
// acknowledged); with the flag the pointer moves on after each byte and wraps from the last
// register to 0x00. MODE1's bit 7 reads 1 and stays so. MODE2: bit 7 reads the over-temperature
// condition, bit 6 whether any LED reports an error (EFLAG not 0; the PCA9955's bit 6 starts its
// fault test instead); writing bit 4 (CLRERR) clears every error flag and reads back 0. PWMALL
// and IREFALL are write-only: a write sets every PWM or IREF register and they read 0. The
// error-flag registers are the map's EFLAG rows, read-only; a test sets the flags and the
// over-temperature condition through the chip.

#include "devices/maps/ConstantCurrentMaps.h"
#include "devices/maps/Saa1064Map.h"
#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Its registers and their power-on values are its map's (devices/maps/Saa1064Map.h).
class Saa1064Chip : public I2cDevice, public MappedRegisters {
public:
    static constexpr std::uint8_t PowerResetFlag = 0x80;

    Saa1064Chip() { powerOn(); }

    RegisterRows registerMap() const override { return saa1064::Map; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}

    void powerOn();
    // Register 0 control, 1 to 4 the digits.
    std::uint8_t reg(int index) const { return regs_[static_cast<std::size_t>(index & 7)]; }
    std::uint8_t status() const { return status_; }

private:
    std::array<std::uint8_t, 8> regs_{};
    std::uint8_t status_ = 0;
    std::uint8_t pointer_ = 0;
    bool expectInstruction_ = false;
};

// The constant-current drivers' maps and power-on values are the windows' own
// (constantCurrentChips in devices/maps/ConstantCurrentMaps.h): a chip is one row there.
using CcDriverType = ConstantCurrentChip;

std::span<const CcDriverType> ccDriverTypes();
const CcDriverType* findCcDriverType(std::string_view name);

class CcDriverChip : public I2cDevice, public MappedRegisters {
public:
    static constexpr std::uint8_t Mode1 = 0x00;
    static constexpr std::uint8_t Mode2 = 0x01;
    static constexpr std::uint8_t ClearErrors = 0x10;
    static constexpr std::uint8_t ErrorBit = 0x40;
    static constexpr std::uint8_t OverTemperatureBit = 0x80;

    explicit CcDriverChip(const CcDriverType& type);

    const CcDriverType& type() const { return type_; }
    RegisterRows registerMap() const override { return type_.registers; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}

    void powerOn();
    // Registers as the chip holds them (MODE2's flags not folded in).
    std::uint8_t reg(std::uint8_t index) const { return regs_[index]; }
    void setReg(std::uint8_t index, std::uint8_t value) { regs_[index] = value; }
    // The error code of `led` (0 none, 1 short circuit, 2 open circuit); where its flag is one
    // bit (the PCA9955), any error sets it.
    void setLedError(int led, std::uint8_t code);
    void setOverTemperature(bool hot) { overTemperature_ = hot; }
    // The demonstration state of the default bench: the channels ramped from dark to full,
    // half current, group blinking, and an open LED reported on the last channel.
    bool startDemonstration(std::string_view) override;
    bool errorReported() const;

private:
    std::uint8_t valueOf(std::uint8_t index) const;
    void store(std::uint8_t index, std::uint8_t byte);
    bool isErrorFlag(std::uint8_t index) const;

    const CcDriverType& type_;
    std::array<std::uint8_t, 128> regs_{};
    std::uint8_t pointer_ = 0;
    bool increment_ = false;
    bool expectPointer_ = false;
    bool overTemperature_ = false;
};
