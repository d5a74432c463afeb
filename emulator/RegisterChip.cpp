/*
 * Implements the table-driven register chip. Each RegisterChipType row gives the size, increment
 * rule, pointer handling and per-register access, and the constructor expands it into three
 * 256-entry arrays. start() decides whether the next written byte is a pointer; write() and read()
 * use the register at pointer_ and then call advance(). Pins are single bits of those same
 * registers.
 */
#include "emulator/RegisterChip.h"

namespace {
using enum RegisterAccess;

// 16-bit I/O expander of the PCA9555 kind: input, output, polarity and configuration register
// pairs; the pointer steps between the two registers of a pair.
constexpr RegisterSpec expander16Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .access = ReadOnly}, {.index = 2, .reset = 0xFF},
    {.index = 3, .reset = 0xFF},      {.index = 6, .reset = 0xFF},      {.index = 7, .reset = 0xFF},
};
constexpr PinSpec expander16Pins[] = {
    {"IO0_0", 0, 0}, {"IO0_1", 0, 1}, {"IO0_2", 0, 2}, {"IO0_3", 0, 3},
    {"IO0_4", 0, 4}, {"IO0_5", 0, 5}, {"IO0_6", 0, 6}, {"IO0_7", 0, 7},
    {"IO1_0", 1, 0}, {"IO1_1", 1, 1}, {"IO1_2", 1, 2}, {"IO1_3", 1, 3},
    {"IO1_4", 1, 4}, {"IO1_5", 1, 5}, {"IO1_6", 1, 6}, {"IO1_7", 1, 7},
};

// Bus switch of the PCA9543 kind: one control register, no pointer; bits 0-1 enable the
// channels, bits 4-5 are the interrupt inputs (read-only).
constexpr RegisterSpec switchRegs[] = {{.index = 0, .writeMask = 0x03}};
constexpr PinSpec switchPins[] = {{"INT0", 0, 4}, {"INT1", 0, 5}};

constexpr RegisterChipType chipTable[] = {
    // 256 plain registers, the pointer always moving on.
    {.name = "registers256"},
    {.name = "PCA9555", .registers = 8, .wrap = 2, .specs = expander16Regs, .pins = expander16Pins},
    // 16 registers; bit 7 of the pointer byte asks for auto-increment (LED controller style).
    {.name = "registers16ai7",
     .registers = 16,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x0F},
    {.name = "PCA9543",
     .registers = 1,
     .increment = AutoIncrement::None,
     .pointerless = true,
     .specs = switchRegs,
     .pins = switchPins},
};
} // namespace

std::span<const RegisterChipType> registerChipTypes() {
    return chipTable;
}

const RegisterChipType* findRegisterChipType(std::string_view name) {
    for (const RegisterChipType& type : chipTable)
        if (type.name == name)
            return &type;
    return nullptr;
}

RegisterChip::RegisterChip(const RegisterChipType& type) : type_(type) {
    // Values are applied in three layers: the type's reset fill, then the map rows, then the
    // specs, so a spec overrides a map row for the same register.
    regs_.fill(type.reset);
    access_.fill(ReadWrite);
    writeMask_.fill(0xFF);
    increment_ = type.increment == AutoIncrement::Always;
    for (const RegisterDef& row : type.map) {
        regs_[row.address] = static_cast<std::uint8_t>(row.reset);
        access_[row.address] = row.access == RegisterDef::ReadOnly    ? ReadOnly
                               : row.access == RegisterDef::WriteOnly ? WriteOnly
                                                                      : ReadWrite;
    }
    for (const RegisterSpec& entry : type.specs) {
        regs_[entry.index] = entry.reset;
        access_[entry.index] = entry.access;
        writeMask_[entry.index] = entry.writeMask;
    }
}

bool RegisterChip::start(std::uint8_t, bool read) {
    // Only a write takes a pointer byte. A read, including one after a repeated START, goes on
    // from wherever the last write left the pointer. Pointerless types restart at register 0 with
    // each transaction.
    expectPointer_ = !read && !type_.pointerless;
    if (type_.pointerless) {
        pointer_ = 0;
        increment_ = type_.increment != AutoIncrement::None;
    }
    return true;
}

bool RegisterChip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        // The mask selects the register, but the flag is tested on the whole byte: for
        // registers16ai7, 0x85 selects register 5 with auto-increment, and 0x15 selects register 5
        // without.
        const std::uint8_t index = byte & type_.pointerMask;
        // expectPointer_ is already cleared, so after this refusal, further bytes are data for the
        // old pointer.
        if (index >= type_.registers)
            return false;
        pointer_ = index;
        increment_ = type_.increment == AutoIncrement::Always ||
                     (type_.increment == AutoIncrement::Flagged && (byte & type_.incrementFlag));
        return true;
    }
    if (access_[pointer_] != ReadOnly) {
        const std::uint8_t mask = writeMask_[pointer_];
        // Only the writeMask bits change: on the PCA9543 with both INT pins high (0x30), writing
        // 0xFF leaves 0x33.
        regs_[pointer_] = static_cast<std::uint8_t>((regs_[pointer_] & ~mask) | (byte & mask));
    }
    advance();
    return true;
}

std::uint8_t RegisterChip::read() {
    const std::uint8_t value = access_[pointer_] == WriteOnly ? 0 : regs_[pointer_];
    advance();
    return value;
}

void RegisterChip::advance() {
    if (!increment_)
        return;
    unsigned next = pointer_ + 1u;
    if (type_.wrap) {
        // With wrap, the pointer cycles inside its aligned group: wrap 2 at pointer 7 gives group
        // 6 and next 6, so a PCA9555 read starting at 6 repeats 6, 7, 6. Without wrap, the pointer
        // goes back to 0 after the last register.
        const unsigned group = pointer_ - pointer_ % type_.wrap;
        next = group + (pointer_ - group + 1u) % type_.wrap;
    }
    pointer_ = static_cast<std::uint8_t>(next % type_.registers);
}

const PinSpec* RegisterChip::findPin(std::string_view name) const {
    for (const PinSpec& wiring : type_.pins)
        if (wiring.name == name)
            return &wiring;
    return nullptr;
}

bool RegisterChip::setPin(std::string_view name, bool level) {
    const PinSpec* wiring = findPin(name);
    if (!wiring)
        return false;
    // A pin writes straight into its register whatever that register's access, which is how inputs
    // reach read-only registers.
    const auto bit = static_cast<std::uint8_t>(1u << wiring->bit);
    regs_[wiring->reg] =
        static_cast<std::uint8_t>(level ? regs_[wiring->reg] | bit : regs_[wiring->reg] & ~bit);
    return true;
}

std::optional<bool> RegisterChip::pin(std::string_view name) const {
    const PinSpec* wiring = findPin(name);
    if (!wiring)
        return std::nullopt;
    return (regs_[wiring->reg] >> wiring->bit) & 1;
}
