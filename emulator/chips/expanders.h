#pragma once
// I/O expanders.
//
// Four-register expanders (PCA9534, PCA9538, PCA9554, PCA9554A, PCA9536, PCA9537, PCA9556,
// PCA9557) and their 16-bit kin with register pairs (PCA9535, PCA9539, PCA9555): a command byte
// selects the register: input, output, polarity inversion, configuration (1 = input), on the
// 16-bit parts as pairs with port 0 at the even number. A command naming no register is not
// acknowledged. On the 8-bit parts the pointer stays where the command put it; on the 16-bit
// parts it moves to the other register of the pair after each byte, so two bytes at an even
// register reach both. The input register reads the pin levels XOR the polarity; an output pin
// (configuration bit 0) is driven by the output register, an input pin by what a test drives
// ("IO0".."IO7", on the 16-bit parts "IO0_0".."IO1_7"; undriven pins read high). Bits without a
// pin read 1 in the input register.
//
// Quasi-bidirectional expanders without registers (PCF8574, PCF8574A, PCA8574, PCA8574A,
// PCA9670, PCA9672, PCA9674, PCA9674A; PCF8575, PCA8575, PCA9671, PCA9673, PCA9675): the bytes
// of a write go to the port latches (port 0, then port 1, then port 0 again on the 16-bit
// parts), a read returns latch AND the external drive of each pin ("P0".."P7", "P0".."P15";
// undriven pins are pulled high). The latches power on high. The PCA967x parts answer the
// Device ID read at the reserved address (F8h: their own address, repeated START, F9h: three
// bytes, then again from the first) and reset their latches on the general call's software
// reset (address 00h, data 06h).
//
// The reserved addresses are answered for the whole bus by two responders that
// addReservedAddressResponders() puts on a bus; they find the chips through the bus.

#include "devices/maps/FourRegisterMaps.h"
#include "emulator/ChipModelTable.h"
#include "emulator/I2cBus.h"
#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// A chip of fourRegisterChips (devices/maps/FourRegisterMaps.h), whose map the chip serves.
struct FourRegisterExpanderType {
    std::string_view name;
    std::uint8_t ports = 1;      // 2: register pairs
    std::uint8_t pinMask = 0xFF; // pins of each port
    std::uint8_t outputReset = 0xFF;
    std::uint8_t polarityReset = 0x00;
    std::uint8_t configReset = 0xFF;
    RegisterRows registers{};
};

struct QuasiExpanderType {
    std::string_view name;
    std::uint8_t ports = 1;
    bool softwareReset = false;                            // takes the general call's reset
    std::optional<std::array<std::uint8_t, 3>> deviceId{}; // answers the Device ID read
};

std::span<const FourRegisterExpanderType> fourRegisterExpanderTypes();
std::span<const QuasiExpanderType> quasiExpanderTypes();

// The expander of model `name`, nullptr for another name.
const ChipModelTable& expanderModels();

// What a chip offers at the bus-wide reserved addresses.
class ReservedAddressTarget {
public:
    virtual ~ReservedAddressTarget() = default;
    virtual std::optional<std::array<std::uint8_t, 3>> deviceId() const { return std::nullopt; }
    // The general call's software reset; false when the chip does not take it.
    virtual bool softwareReset() { return false; }
};

// What both kinds share: pins a test drives from outside (undriven pins read high), found by
// name, and the level each pin shows.
class ExpanderPins : public I2cDevice {
public:
    void stop() override {}
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

protected:
    virtual std::optional<unsigned> pinIndex(std::string_view name) const = 0;
    virtual bool pinLevel(unsigned index) const = 0;
    bool driven(unsigned index) const { return (driven_ >> index) & 1; }
    std::uint16_t drivenPins() const { return driven_; }

private:
    std::uint16_t driven_ = 0xFFFF;
};

class FourRegisterExpander : public ExpanderPins, public MappedRegisters {
public:
    explicit FourRegisterExpander(const FourRegisterExpanderType& type);

    RegisterRows registerMap() const override { return type_.registers; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;

    // Registers as the chip holds them (the input register as it reads now).
    std::uint8_t reg(std::uint8_t index) const;
    std::uint8_t pointer() const { return pointer_; }

private:
    std::uint8_t registers() const { return static_cast<std::uint8_t>(4 * type_.ports); }
    std::optional<unsigned> pinIndex(std::string_view name) const override;
    bool pinLevel(unsigned index) const override;
    void advance();

    const FourRegisterExpanderType& type_;
    std::array<std::uint8_t, 8> regs_{}; // by register number; the input registers unused
    std::uint8_t pointer_ = 0;
    bool expectCommand_ = false;
};

class QuasiExpander : public ExpanderPins, public ReservedAddressTarget {
public:
    explicit QuasiExpander(const QuasiExpanderType& type);

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;

    std::optional<std::array<std::uint8_t, 3>> deviceId() const override { return type_.deviceId; }
    bool softwareReset() override;

    std::uint16_t latch() const { return latch_; }

private:
    std::optional<unsigned> pinIndex(std::string_view name) const override;
    bool pinLevel(unsigned index) const override { return ((latch_ & drivenPins()) >> index) & 1; }

    const QuasiExpanderType& type_;
    std::uint16_t latch_ = 0xFFFF;
    unsigned port_ = 0;
};

// Address 00h: the general call. A data byte 06h resets every chip that takes the software
// reset; 04h and other bytes are acknowledged and change nothing.
class GeneralCallResponder : public I2cDevice {
public:
    explicit GeneralCallResponder(const I2cBus& bus) : bus_(bus) {}
    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override { return 0xFF; }
    void stop() override {}

private:
    const I2cBus& bus_;
};

// Address 1111 100 (F8h / F9h): the Device ID read. The write address is acknowledged when a
// chip on the bus has a Device ID; the next byte names the chip and is acknowledged only by a
// chip with one at that address; the read after the repeated START returns its three bytes.
class DeviceIdResponder : public I2cDevice {
public:
    explicit DeviceIdResponder(const I2cBus& bus) : bus_(bus) {}
    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override { selected_.reset(); }

private:
    std::optional<std::array<std::uint8_t, 3>> idOf(std::uint8_t address7) const;

    const I2cBus& bus_;
    bool expectAddress_ = false;
    std::optional<std::array<std::uint8_t, 3>> selected_;
    unsigned next_ = 0;
};

// Puts the two responders on `bus` where those addresses are free.
void addReservedAddressResponders(I2cBus& bus);
