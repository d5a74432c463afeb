#pragma once
// A generic register chip: up to 256 byte registers behind a register pointer, configured by a
// table entry (RegisterChipType). The first byte of a write sets the pointer, the following bytes
// go to the registers; a read goes on from the pointer. After each data byte the pointer moves
// on as the type says: never, always, or only when the pointer byte carried the increment flag.
// Register-less types (ports, bus switches) take no pointer: every transaction starts at
// register 0.

#include "devices/maps/RegisterFacts.h"
#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

enum class RegisterAccess : std::uint8_t { ReadWrite, ReadOnly, WriteOnly };
enum class AutoIncrement : std::uint8_t { None, Always, Flagged };

struct RegisterSpec {
    std::uint8_t index = 0;
    std::uint8_t reset = 0;
    RegisterAccess access = RegisterAccess::ReadWrite;
    std::uint8_t writeMask = 0xFF; // bits a write changes; the others keep their value
};

// A pin a test drives or watches: one bit of one register (inputs land in read-only registers).
struct PinSpec {
    std::string_view name;
    std::uint8_t reg = 0;
    std::uint8_t bit = 0;
};

struct RegisterChipType {
    std::string_view name;
    std::uint16_t registers = 256; // 1 to 256
    AutoIncrement increment = AutoIncrement::Always;
    std::uint8_t incrementFlag = 0x80; // Flagged: the pointer bit that asks for auto-increment
    std::uint8_t pointerMask = 0xFF;   // pointer bits that select the register
    // Auto-increment wraps inside aligned groups of this many registers (0: after the last).
    std::uint16_t wrap = 0;
    bool pointerless = false;
    std::uint8_t reset = 0; // reset value of the registers neither `map` nor `specs` lists
    std::span<const RegisterSpec> specs{};
    std::span<const PinSpec> pins{};
    // The chip's register map, where the windows have one (devices/maps): the access and
    // power-on value of its registers, before `specs`.
    RegisterRows map{};
};

// The register chips bench files can name.
std::span<const RegisterChipType> registerChipTypes();
const RegisterChipType* findRegisterChipType(std::string_view name);

class RegisterChip : public I2cDevice, public MappedRegisters {
public:
    explicit RegisterChip(const RegisterChipType& type);

    const RegisterChipType& type() const { return type_; }
    RegisterRows registerMap() const override { return type_.map; }

    bool start(std::uint8_t address, bool read) override;
    // A pointer byte that selects no register is not acknowledged; data bytes to read-only
    // registers are acknowledged and dropped.
    bool write(std::uint8_t byte) override;
    // Write-only registers read as 0.
    std::uint8_t read() override;
    void stop() override {}
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

    // Register values as the chip holds them, whatever their access (for tests).
    std::uint8_t reg(std::uint8_t index) const { return regs_[index]; }
    void setReg(std::uint8_t index, std::uint8_t value) { regs_[index] = value; }
    std::uint8_t pointer() const { return pointer_; }

private:
    const PinSpec* findPin(std::string_view name) const;
    void advance();

    const RegisterChipType& type_;
    std::array<std::uint8_t, 256> regs_{};
    std::array<RegisterAccess, 256> access_{};
    std::array<std::uint8_t, 256> writeMask_{};
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
    bool increment_ = false;
};
