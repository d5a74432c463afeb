#include "emulator/chips/ledSelectors.h"

#include <string>

namespace {
using enum RegisterAccess;

// Power-on values: inputs, PSC0, PWM0, PSC1, PWM1, LS0 up.
constexpr RegisterSpec dimmer2Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .reset = 0x00}, {.index = 2, .reset = 0x80},
    {.index = 3, .reset = 0x00},      {.index = 4, .reset = 0x80}, {.index = 5, .reset = 0xF0},
};
constexpr RegisterSpec dimmer4Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .reset = 0x00}, {.index = 2, .reset = 0x80},
    {.index = 3, .reset = 0x00},      {.index = 4, .reset = 0x80}, {.index = 5, .reset = 0x00},
};
constexpr RegisterSpec dimmer8Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .reset = 0x00}, {.index = 2, .reset = 0x80},
    {.index = 3, .reset = 0x00},      {.index = 4, .reset = 0x80}, {.index = 5, .reset = 0x00},
    {.index = 6, .reset = 0x00},
};
constexpr RegisterSpec dimmer16Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .access = ReadOnly}, {.index = 2, .reset = 0x00},
    {.index = 3, .reset = 0x80},      {.index = 4, .reset = 0x00},      {.index = 5, .reset = 0x80},
    {.index = 6, .reset = 0x00},      {.index = 7, .reset = 0x00},      {.index = 8, .reset = 0x00},
    {.index = 9, .reset = 0x00},
};
constexpr RegisterSpec blinker2Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .reset = 0xFF}, {.index = 2, .reset = 0x80},
    {.index = 3, .reset = 0xFF},      {.index = 4, .reset = 0x80}, {.index = 5, .reset = 0xF5},
};
constexpr RegisterSpec blinker4Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .reset = 0xFF}, {.index = 2, .reset = 0x80},
    {.index = 3, .reset = 0xFF},      {.index = 4, .reset = 0x80}, {.index = 5, .reset = 0x55},
};
constexpr RegisterSpec blinker8Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .reset = 0xFF}, {.index = 2, .reset = 0x80},
    {.index = 3, .reset = 0xFF},      {.index = 4, .reset = 0x80}, {.index = 5, .reset = 0x55},
    {.index = 6, .reset = 0x55},
};
constexpr RegisterSpec blinker16Regs[] = {
    {.index = 0, .access = ReadOnly}, {.index = 1, .access = ReadOnly}, {.index = 2, .reset = 0xFF},
    {.index = 3, .reset = 0x80},      {.index = 4, .reset = 0xFF},      {.index = 5, .reset = 0x80},
    {.index = 6, .reset = 0x55},      {.index = 7, .reset = 0x55},      {.index = 8, .reset = 0x55},
    {.index = 9, .reset = 0x55},
};

// The control byte: register in bits 3-0, auto-increment in bit 4, wrapping after the last.
constexpr RegisterChipType ledRegisters(std::string_view name, std::uint16_t count,
                                        std::span<const RegisterSpec> specs) {
    return {.name = name,
            .registers = count,
            .increment = AutoIncrement::Flagged,
            .incrementFlag = 0x10,
            .pointerMask = 0x0F,
            .specs = specs};
}

constexpr LedSelectorType ledTable[] = {
    {.name = "PCA9530", .leds = 2, .registers = ledRegisters("PCA9530", 6, dimmer2Regs)},
    {.name = "PCA9533", .leds = 4, .registers = ledRegisters("PCA9533", 6, dimmer4Regs)},
    {.name = "PCA9531", .leds = 8, .registers = ledRegisters("PCA9531", 7, dimmer8Regs)},
    {.name = "PCA9532", .leds = 16, .registers = ledRegisters("PCA9532", 10, dimmer16Regs)},
    {.name = "PCA9550",
     .leds = 2,
     .blinker = true,
     .timeBaseHz = 38,
     .inverseDuty = true,
     .registers = ledRegisters("PCA9550", 6, blinker2Regs)},
    {.name = "PCA9553",
     .leds = 4,
     .blinker = true,
     .timeBaseHz = 38,
     .inverseDuty = true,
     .registers = ledRegisters("PCA9553", 6, blinker4Regs)},
    {.name = "PCA9551",
     .leds = 8,
     .blinker = true,
     .timeBaseHz = 38,
     .inverseDuty = true,
     .registers = ledRegisters("PCA9551", 7, blinker8Regs)},
    {.name = "PCA9552",
     .leds = 16,
     .blinker = true,
     .timeBaseHz = 44,
     .registers = ledRegisters("PCA9552", 10, blinker16Regs)},
};
} // namespace

std::span<const LedSelectorType> ledSelectorTypes() {
    return ledTable;
}

const LedSelectorType* findLedSelectorType(std::string_view name) {
    for (const LedSelectorType& type : ledTable)
        if (type.name == name)
            return &type;
    return nullptr;
}

LedSelectorChip::LedSelectorChip(const LedSelectorType& type, Clock& clock)
    : RegisterChip(type.registers), ledType_(type), clock_(clock) {
    refreshInputs();
}

bool LedSelectorChip::ledLit(unsigned led) const {
    const unsigned code =
        (reg(static_cast<std::uint8_t>(lsRegister(led / 4))) >> (2 * (led % 4))) & 3;
    if (code < 2)
        return (code == 0) == ledType_.blinker;
    const unsigned channel = code - 2;
    const unsigned base = inputRegisters() + 2 * channel;
    const std::uint64_t prescaler = reg(static_cast<std::uint8_t>(base)) + 1u;
    const unsigned pwm = reg(static_cast<std::uint8_t>(base + 1));
    const std::uint64_t litCounts = ledType_.inverseDuty ? 256u - pwm : pwm;
    // Position in the period, in millionths of an oscillator count.
    const std::uint64_t period = prescaler * 1'000'000u;
    const std::uint64_t position = (clock_.nowUs() * ledType_.timeBaseHz) % period;
    return position * 256u < litCounts * period;
}

bool LedSelectorChip::pinLevel(unsigned led) const {
    return !ledLit(led) && !(pulledLow_ & (1u << led));
}

void LedSelectorChip::refreshInputs() {
    for (unsigned i = 0; i < inputRegisters(); ++i) {
        std::uint8_t value = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            const unsigned led = 8 * i + bit;
            // Bits without an LED pin read 0.
            if (led < ledType_.leds && pinLevel(led))
                value = static_cast<std::uint8_t>(value | (1u << bit));
        }
        setReg(static_cast<std::uint8_t>(i), value);
    }
}

std::uint8_t LedSelectorChip::read() {
    refreshInputs();
    return RegisterChip::read();
}

std::optional<unsigned> LedSelectorChip::ledOf(std::string_view name) const {
    if (!name.starts_with("LED") || name.size() < 4 || name.size() > 5)
        return std::nullopt;
    unsigned led = 0;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        led = led * 10 + static_cast<unsigned>(c - '0');
    }
    if (led >= ledType_.leds || std::to_string(led) != name.substr(3))
        return std::nullopt;
    return led;
}

bool LedSelectorChip::setPin(std::string_view name, bool level) {
    const auto led = ledOf(name);
    if (!led)
        return false;
    const auto bit = static_cast<std::uint16_t>(1u << *led);
    pulledLow_ = static_cast<std::uint16_t>(level ? pulledLow_ & ~bit : pulledLow_ | bit);
    refreshInputs();
    return true;
}

std::optional<bool> LedSelectorChip::pin(std::string_view name) const {
    const auto led = ledOf(name);
    if (!led)
        return std::nullopt;
    return pinLevel(*led);
}
