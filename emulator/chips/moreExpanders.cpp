/*
 * Defines further expander and register chips as constant tables and emulates them.
 * FlaggedExpander builds on RegisterChip: it saves the power-on register image and gets reset,
 * device-ID and alert features chosen by model name. NonVolatileChip keeps a few EEPROM bytes
 * behind a pointer and mode byte, plus mux input pins. AlertResponder answers a read with the
 * shifted address of the lowest flagged expander whose alert is enabled. makeMoreExpander builds
 * any of these models by name.
 */
#include "emulator/chips/moreExpanders.h"

#include <charconv>

namespace {
using enum RegisterAccess;
using Id = std::array<std::uint8_t, 3>;

// Only builds a PinSpec from the pin name, input register and bit.
constexpr PinSpec pins(std::string_view name, std::uint8_t reg, std::uint8_t bit) {
    return {name, reg, bit};
}

// ---- PCA9574
constexpr RegisterSpec pca9574Regs[] = {
    {.index = 0, .reset = 0xFF, .access = ReadOnly},
    {.index = 1},
    {.index = 2, .writeMask = 0x03},
    {.index = 3, .reset = 0xFF},
    {.index = 4, .reset = 0xFF},
    {.index = 5},
    {.index = 6, .reset = 0xFF},
    {.index = 7, .access = ReadOnly},
};
// All eight pins read through register 0.
constexpr PinSpec pca9574Pins[] = {
    pins("IO0_0", 0, 0), pins("IO0_1", 0, 1), pins("IO0_2", 0, 2), pins("IO0_3", 0, 3),
    pins("IO0_4", 0, 4), pins("IO0_5", 0, 5), pins("IO0_6", 0, 6), pins("IO0_7", 0, 7),
};

// ---- PCA9575: the PCA9574's registers as pairs.
constexpr RegisterSpec pca9575Regs[] = {
    {.index = 0, .reset = 0xFF, .access = ReadOnly},
    {.index = 1, .reset = 0xFF, .access = ReadOnly},
    {.index = 4, .writeMask = 0x03},
    {.index = 5, .writeMask = 0x03},
    {.index = 6, .reset = 0xFF},
    {.index = 7, .reset = 0xFF},
    {.index = 8, .reset = 0xFF},
    {.index = 9, .reset = 0xFF},
    {.index = 12, .reset = 0xFF},
    {.index = 13, .reset = 0xFF},
    {.index = 14, .access = ReadOnly},
    {.index = 15, .access = ReadOnly},
};
// Port 0 pins read through register 0, port 1 pins through register 1.
constexpr PinSpec pca9575Pins[] = {
    pins("IO0_0", 0, 0), pins("IO0_1", 0, 1), pins("IO0_2", 0, 2), pins("IO0_3", 0, 3),
    pins("IO0_4", 0, 4), pins("IO0_5", 0, 5), pins("IO0_6", 0, 6), pins("IO0_7", 0, 7),
    pins("IO1_0", 1, 0), pins("IO1_1", 1, 1), pins("IO1_2", 1, 2), pins("IO1_3", 1, 3),
    pins("IO1_4", 1, 4), pins("IO1_5", 1, 5), pins("IO1_6", 1, 6), pins("IO1_7", 1, 7),
};

// ---- PCA9502 GPIO block
constexpr RegisterSpec pca9502Regs[] = {
    {.index = 0x50},
    {.index = 0x58, .reset = 0xFF},
    {.index = 0x60},
    {.index = 0x70, .writeMask = 0x09},
};
// All eight GPIO pins read through register 0x58.
constexpr PinSpec pca9502Pins[] = {
    pins("GPIO0", 0x58, 0), pins("GPIO1", 0x58, 1), pins("GPIO2", 0x58, 2), pins("GPIO3", 0x58, 3),
    pins("GPIO4", 0x58, 4), pins("GPIO5", 0x58, 5), pins("GPIO6", 0x58, 6), pins("GPIO7", 0x58, 7),
};

// ---- 40-bit parts
constexpr RegisterSpec bankRegs[] = {
    {.index = 0x00, .reset = 0xFF, .access = ReadOnly},
    {.index = 0x01, .reset = 0xFF, .access = ReadOnly},
    {.index = 0x02, .reset = 0xFF, .access = ReadOnly},
    {.index = 0x03, .reset = 0xFF, .access = ReadOnly},
    {.index = 0x04, .reset = 0xFF, .access = ReadOnly},
    {.index = 0x18, .reset = 0xFF},
    {.index = 0x19, .reset = 0xFF},
    {.index = 0x1A, .reset = 0xFF},
    {.index = 0x1B, .reset = 0xFF},
    {.index = 0x1C, .reset = 0xFF},
    {.index = 0x20, .reset = 0xFF},
    {.index = 0x21, .reset = 0xFF},
    {.index = 0x22, .reset = 0xFF},
    {.index = 0x23, .reset = 0xFF},
    {.index = 0x24, .reset = 0xFF},
    {.index = 0x28, .reset = 0xFF},
    {.index = 0x29, .reset = 0x80, .writeMask = 0x9F},
    {.index = 0x2A, .reset = 0x02, .writeMask = 0x1B},
};
// BANK(b) turns the bank number into names such as "IO2_5", tied to input register b. Five banks
// give 40 pins.
constexpr PinSpec bankPins[] = {
#define BANK(b)                                                                                    \
    pins("IO" #b "_0", b, 0), pins("IO" #b "_1", b, 1), pins("IO" #b "_2", b, 2),                  \
        pins("IO" #b "_3", b, 3), pins("IO" #b "_4", b, 4), pins("IO" #b "_5", b, 5),              \
        pins("IO" #b "_6", b, 6), pins("IO" #b "_7", b, 7)
    BANK(0), BANK(1), BANK(2), BANK(3), BANK(4),
#undef BANK
};

// The PCA9502 has no auto-increment and a pointer mask of 0x78, which keeps its four registers
// 0x50, 0x58, 0x60 and 0x70. The PCA9505 and PCA9506 use the first 15 bank rows, so registers
// 0x28-0x2A are left out.
constexpr RegisterChipType flaggedTypes[] = {
    {.name = "PCA9574",
     .registers = 8,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x07,
     .specs = pca9574Regs,
     .pins = pca9574Pins},
    {.name = "PCA9575",
     .registers = 16,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x0F,
     .specs = pca9575Regs,
     .pins = pca9575Pins},
    {.name = "PCA9502",
     .registers = 256,
     .increment = AutoIncrement::None,
     .pointerMask = 0x78,
     .specs = pca9502Regs,
     .pins = pca9502Pins},
    {.name = "PCA9698",
     .registers = 0x2B,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x3F,
     .specs = bankRegs,
     .pins = bankPins},
    {.name = "PCA9505",
     .registers = 0x25,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x3F,
     .specs = std::span(bankRegs).first(15),
     .pins = bankPins},
    {.name = "PCA9506",
     .registers = 0x25,
     .increment = AutoIncrement::Flagged,
     .pointerMask = 0x3F,
     .specs = std::span(bankRegs).first(15),
     .pins = bankPins},
};

// Unknown names get no extras. Only the PCA9698 gets a device ID and an alert.
FlaggedExpander::Extras extrasOf(std::string_view name) {
    if (name == "PCA9574" || name == "PCA9575")
        return {.resetCall = true};
    if (name == "PCA9698")
        return {.deviceId = Id{0x00, 0x0A, 0x40}, .generalCallReset = true, .alert = true};
    if (name == "PCA9505" || name == "PCA9506")
        return {.generalCallReset = true};
    return {};
}

// The alert needs bit 4 of register 0x2A set.
constexpr std::uint8_t ModeRegister = 0x2A;
constexpr std::uint8_t ModeSmbAlert = 0x10;

// Plain types hold one byte and take no pointer byte.
constexpr NonVolatileType nonVolatileTypes[] = {
    {.name = "PCA8550", .bytes = 1, .dataMask = 0x1F, .plain = true},
    {.name = "PCA9559", .bytes = 1, .dataMask = 0x3F, .plain = true},
    {.name = "PCA9560", .bytes = 2, .dataMask = 0x3F, .firstMode = 0xF8, .muxMask = 0x1F},
    {.name = "PCA9561", .bytes = 4, .dataMask = 0x3F, .firstMode = 0xF0, .muxMask = 0x3F},
};
} // namespace

// ---- flagged expanders

FlaggedExpander::FlaggedExpander(const RegisterChipType& type, Extras extras)
    : RegisterChip(type), extras_(extras) {
    // Saves all 256 registers as RegisterChip set them up; powerOn() later restores this saved
    // image.
    for (unsigned i = 0; i < 256; ++i)
        powerOn_.push_back(reg(static_cast<std::uint8_t>(i)));
}

void FlaggedExpander::powerOn() {
    for (unsigned i = 0; i < 256; ++i)
        setReg(static_cast<std::uint8_t>(i), powerOn_[i]);
}

// Returns false when the model does not take the general call reset, and leaves the registers
// alone.
bool FlaggedExpander::softwareReset() {
    if (!extras_.generalCallReset)
        return false;
    powerOn();
    return true;
}

void FlaggedExpander::resetCall() {
    // Only models with the resetCall extra, the PCA9574 and PCA9575, react.
    if (extras_.resetCall)
        powerOn();
}

bool FlaggedExpander::answersAlert() const {
    // Answers only when the model has the alert extra and the mode register enables it.
    return extras_.alert && (reg(ModeRegister) & ModeSmbAlert);
}

// ---- non-volatile registers

NonVolatileChip::NonVolatileChip(const NonVolatileType& type) : type_(type) {
    // The mode starts at firstMode, and every mux input in muxMask starts high.
    mode_ = type.firstMode;
    mux_ = type.muxMask;
}

bool NonVolatileChip::start(std::uint8_t, bool read) {
    // A plain chip has no pointer byte, so every byte written is data.
    expectPointer_ = !read && !type_.plain;
    return true;
}

bool NonVolatileChip::write(std::uint8_t byte) {
    if (type_.plain) {
        eeprom_[0] = byte & type_.dataMask;
        return true;
    }
    if (expectPointer_) {
        expectPointer_ = false;
        // Example for the PCA9560 (2 bytes, firstMode 0xF8): 0x01 sets the pointer, 0xF9 sets the
        // mode, and 0x05 is not acknowledged.
        if (byte < type_.bytes || byte == MuxRegister) {
            pointer_ = byte;
            if (byte == MuxRegister && type_.firstMode <= MuxRegister)
                mode_ = byte;
            return true;
        }
        if (byte >= type_.firstMode) {
            mode_ = byte;
            return true;
        }
        return false;
    }
    // Writing while the pointer is on the mux register is not acknowledged. Otherwise the byte is
    // masked and the pointer wraps, e.g. 3 to 0 on the 4-byte PCA9561.
    if (pointer_ >= type_.bytes)
        return false;
    eeprom_[pointer_] = byte & type_.dataMask;
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.bytes);
    return true;
}

std::uint8_t NonVolatileChip::read() {
    if (type_.plain)
        return eeprom_[0];
    // Reading the mux register does not move the pointer.
    if (pointer_ == MuxRegister)
        return mux_;
    const std::uint8_t value = eeprom_[pointer_];
    pointer_ = static_cast<std::uint8_t>((pointer_ + 1) % type_.bytes);
    return value;
}

void NonVolatileChip::stop() {}

bool NonVolatileChip::setPin(std::string_view name, bool level) {
    if (!type_.muxMask || !name.starts_with("MUX_IN"))
        return false;
    unsigned bit = 0;
    // Parses the decimal number after "MUX_IN". It must use the rest of the name, be at most 7,
    // and name a bit in muxMask.
    const auto [end, ec] = std::from_chars(name.data() + 6, name.data() + name.size(), bit);
    if (ec != std::errc() || end != name.data() + name.size() || bit > 7 ||
        !((type_.muxMask >> bit) & 1))
        return false;
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    mux_ = static_cast<std::uint8_t>(level ? (mux_ | mask) : (mux_ & ~mask));
    return true;
}

std::optional<bool> NonVolatileChip::pin(std::string_view name) const {
    if (!type_.muxMask || !name.starts_with("MUX_IN") || name.size() != 7)
        return std::nullopt;
    // Takes a single character. A character below '0' wraps to a large unsigned value, so the bit
    // > 7 test rejects it.
    const unsigned bit = static_cast<unsigned>(name[6] - '0');
    if (bit > 7 || !((type_.muxMask >> bit) & 1))
        return std::nullopt;
    return (mux_ >> bit) & 1;
}

// ---- alert response

bool AlertResponder::start(std::uint8_t, bool read) {
    // A write to this address is not acknowledged.
    if (!read)
        return false;
    // Scans upward, so the lowest enabled address answers, sent as its 7-bit address shifted left
    // by one.
    for (unsigned a = 0; a < 128; ++a)
        if (auto* chip =
                dynamic_cast<FlaggedExpander*>(bus_.deviceAt(static_cast<std::uint8_t>(a))))
            if (chip->answersAlert()) {
                answer_ = static_cast<std::uint8_t>(a << 1);
                return true;
            }
    return false;
}

std::uint8_t AlertResponder::read() {
    return answer_;
}

void addAlertResponder(I2cBus& bus) {
    // Added once, and only when the address is free and a flagged expander is on the bus.
    if (bus.deviceAt(AlertResponder::Address))
        return;
    for (unsigned a = 0; a < 128; ++a)
        if (dynamic_cast<FlaggedExpander*>(bus.deviceAt(static_cast<std::uint8_t>(a)))) {
            bus.add(AlertResponder::Address, std::make_unique<AlertResponder>(bus));
            return;
        }
}

// ---- models by name

std::unique_ptr<I2cDevice> makeMoreExpander(std::string_view name) {
    // Flagged types are searched first; a name found in neither table returns nullptr.
    for (const RegisterChipType& type : flaggedTypes)
        if (type.name == name)
            return std::make_unique<FlaggedExpander>(type, extrasOf(name));
    for (const NonVolatileType& type : nonVolatileTypes)
        if (type.name == name)
            return std::make_unique<NonVolatileChip>(type);
    return nullptr;
}

std::vector<std::string> moreExpanderNames() {
    std::vector<std::string> names;
    for (const RegisterChipType& type : flaggedTypes)
        names.emplace_back(type.name);
    for (const NonVolatileType& type : nonVolatileTypes)
        names.emplace_back(type.name);
    return names;
}
