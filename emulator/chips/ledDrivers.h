#pragma once
// The 8-bit PWM LED drivers of the PCA963x family (PCA9632/33, PCA9624/34, PCA9622/35 and
// PCA9626). Their register maps and power-on values are the windows' own (pwmDriverChips in
// devices/maps/PwmDriverMaps.h): a chip of the family is one row there.
//
// The control byte selects the register in its low bits (a number past ALLCALLADR is not
// acknowledged) and the auto-increment mode (AI2 AI1 AI0):
//   100 every register, ALLCALLADR wrapping to MODE1;  101 the brightness registers PWMx;
//   110 GRPPWM and GRPFREQ;                            111 PWM0 to GRPFREQ;
//   anything else: no auto-increment.
// In the last three modes the pointer jumps from the end of the range back to its start.
// The PCA963x chips take AI2 to AI0 from bits 7-5 of the control byte (registers in bits 4-0)
// and show them in MODE1's read-only bits 7-5. The PCA9626 takes only AI2 from the control byte
// (bit 7, the register in bits 6-0) and shows it in MODE1 bit 7; AI1 and AI0 are MODE1's writable
// bits 6 and 5. The chips without an OE pin (PCA9624, PCA9622, PCA9626) keep MODE2 bits 2-0 at
// 101.
//
// The software reset call (LedResetCall, at 7-bit address 0x03, found on the bus by
// addLedResetCall()) puts every driver on the bus back to its power-on values when it received
// exactly the bytes A5 5A before the STOP; any other byte is not acknowledged and the call is
// void. It finds the drivers through the bus; the PCA9574 and PCA9575 expanders take it too.

#include "devices/maps/PwmDriverMaps.h"
#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

using Pca963xType = PwmDriverChip;

std::span<const Pca963xType> pca963xTypes();
const Pca963xType* findPca963xType(std::string_view name);

class Pca963xChip : public I2cDevice, public MappedRegisters {
public:
    static constexpr std::size_t MaxRegisters = 0x27;

    explicit Pca963xChip(const Pca963xType& type);

    const Pca963xType& type() const { return type_; }
    RegisterRows registerMap() const override { return type_.registers; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}

    void powerOnReset();
    std::uint8_t registerCount() const { return type_.registerCount(); }
    // The value of register `index` after power-on or the reset call.
    std::uint8_t powerOn(std::uint8_t index) const;
    std::uint8_t reg(std::uint8_t index) const { return regs_[index]; }
    void setReg(std::uint8_t index, std::uint8_t value) { regs_[index] = value; }
    std::uint8_t pointer() const { return pointer_; }

private:
    void advance();

    const Pca963xType& type_;
    std::array<std::uint8_t, MaxRegisters> regs_{};
    std::uint8_t pointer_ = 0;
    std::uint8_t increment_ = 0; // bits 7-5 of the last control byte
    bool expectPointer_ = false;
};

class I2cBus;

// The drivers' software reset call.
class LedResetCall : public I2cDevice {
public:
    static constexpr std::uint8_t Address = 0x03; // 0x06 as 8-bit write address

    explicit LedResetCall(const I2cBus& bus) : bus_(bus) {}

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override { return 0xFF; }
    void stop() override;

private:
    const I2cBus& bus_;
    unsigned received_ = 0; // bytes of A5 5A received in this call
    bool void_ = false;
};

// Puts the reset call on `bus` when a driver is there and the address is free.
void addLedResetCall(I2cBus& bus);
// Places a driver of `type` at the 7-bit `address` and the reset call with it.
Pca963xChip& addPca963x(I2cBus& bus, std::uint8_t address, const Pca963xType& type);
