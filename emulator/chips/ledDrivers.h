#pragma once
// Four-channel PWM LED drivers PCA9632 and PCA9633: MODE1, MODE2, PWM0 to PWM3, GRPPWM,
// GRPFREQ, LEDOUT, SUBADR1 to SUBADR3 and ALLCALLADR (registers 0x00 to 0x0C).
//
// The control byte selects the register in bits 3-0 (a number above 0x0C is not acknowledged)
// and the auto-increment mode in bits 7-5, which MODE1 shows in its read-only bits 7-5:
//   100 every register, 0x0C wrapping to 0x00;  101 the brightness registers 0x02 to 0x05;
//   110 the group registers 0x06 and 0x07;      111 the registers 0x02 to 0x07;
//   anything else: no auto-increment.
// In the last three modes the pointer jumps from the end of the range back to its start.
//
// The software reset call (LedResetCall, at 7-bit address 0x03, found on the bus by
// addLedResetCall()) puts every driver on the bus back to its power-on values when it received
// exactly the bytes A5 5A before the STOP; any other byte is not acknowledged and the call is
// void. It finds the drivers through the bus; the PCA9574 and PCA9575 expanders take it too.

#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct Pca963xType {
    std::string_view name;
    std::uint8_t mode2Mask = 0x3F; // writable bits of MODE2; the others read 0
};

std::span<const Pca963xType> pca963xTypes();
const Pca963xType* findPca963xType(std::string_view name);

class Pca963xChip : public I2cDevice {
public:
    static constexpr std::uint8_t RegisterCount = 13;
    static constexpr std::array<std::uint8_t, RegisterCount> PowerOn{
        0x11, 0x05, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xE2, 0xE4, 0xE8, 0xE0};

    explicit Pca963xChip(const Pca963xType& type);

    const Pca963xType& type() const { return type_; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}

    void powerOnReset();
    std::uint8_t reg(std::uint8_t index) const { return regs_[index]; }
    void setReg(std::uint8_t index, std::uint8_t value) { regs_[index] = value; }
    std::uint8_t pointer() const { return pointer_; }

private:
    void advance();

    const Pca963xType& type_;
    std::array<std::uint8_t, RegisterCount> regs_{};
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
// Places a PCA9632/PCA9633 of `type` at the 7-bit `address` and the reset call with it.
Pca963xChip& addPca963x(I2cBus& bus, std::uint8_t address, const Pca963xType& type);
