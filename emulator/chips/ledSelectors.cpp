/*
 * Builds the dimmer and blinker types at compile time from the map table, and emulates their LED
 * pins on top of the generic RegisterChip. Each register read first rebuilds the input registers
 * from pin levels. A pin level combines the LED selector code, the blink phase on the virtual
 * clock and any pull-down set by a test. Pins are named "LEDn" and map to one bit each.
 */
#include "emulator/chips/ledSelectors.h"

#include <string>
#include <utility>

namespace {
// The control byte: register in bits 3-0, auto-increment in bit 4, wrapping after the last.
constexpr LedSelectorType typeOf(const LedSelectorMap& chip) {
    // Every type gets a flagged auto-increment on bit 4 and a low-nibble pointer.
    return {.name = chip.name,
            .leds = static_cast<std::uint8_t>(chip.leds),
            .blinker = chip.blinker,
            .timeBaseHz = chip.timeBaseHz,
            .inverseDuty = chip.inverseDuty,
            .registers = {.name = chip.name,
                          .registers = static_cast<std::uint16_t>(chip.registerCount()),
                          .increment = AutoIncrement::Flagged,
                          .incrementFlag = 0x10,
                          .pointerMask = 0x0F,
                          .map = chip.registers}};
}

// Expands to one typeOf call per table index, so the whole array is built as a constant.
template <std::size_t... Row> constexpr auto typesOf(std::index_sequence<Row...>) {
    return std::array<LedSelectorType, sizeof...(Row)>{typeOf(ledSelectorMaps[Row])...};
}

// One type a row of the windows' table.
constexpr auto ledTable = typesOf(std::make_index_sequence<std::size(ledSelectorMaps)>{});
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
    // Each LS register holds four 2-bit codes. For example, LED 6 is read from lsRegister(1), bits
    // 5-4.
    const unsigned code =
        (reg(static_cast<std::uint8_t>(lsRegister(led / 4))) >> (2 * (led % 4))) & 3;
    if (code < 2)
        return (code == 0) == ledType_.blinker;
    const unsigned channel = code - 2;
    // Channel 0 uses the PSC0 and PWM0 registers just after the input registers; channel 1 uses
    // the next pair.
    const unsigned base = inputRegisters() + 2 * channel;
    const std::uint64_t prescaler = reg(static_cast<std::uint8_t>(base)) + 1u;
    const unsigned pwm = reg(static_cast<std::uint8_t>(base + 1));
    const std::uint64_t litCounts = ledType_.inverseDuty ? 256u - pwm : pwm;
    // Position in the period, in millionths of an oscillator count.
    const std::uint64_t period = prescaler * 1'000'000u;
    // Example: timeBaseHz 152 and PSC 151 give a period of 152,000,000. At nowUs 250000 the
    // position is 38,000,000, a quarter of the period.
    const std::uint64_t position = (clock_.nowUs() * ledType_.timeBaseHz) % period;
    // Checks position/period < litCounts/256 without dividing. With PWM 128, 38e6*256 is below
    // 128*152e6, so the LED is lit in the first half of each period.
    return position * 256u < litCounts * period;
}

bool LedSelectorChip::pinLevel(unsigned led) const {
    // An open-drain pin reads high only when neither the chip nor a test pulls it low.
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
        // The pin levels are written into the input registers with setReg.
        setReg(static_cast<std::uint8_t>(i), value);
    }
}

std::uint8_t LedSelectorChip::read() {
    // Refreshed before every byte, so each read in an auto-increment run sees the blink phase at
    // that moment.
    refreshInputs();
    return RegisterChip::read();
}

std::optional<unsigned> LedSelectorChip::ledOf(std::string_view name) const {
    // Accepts "LED" followed by one or two characters; the loop below then requires digits.
    if (!name.starts_with("LED") || name.size() < 4 || name.size() > 5)
        return std::nullopt;
    unsigned led = 0;
    for (const char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        led = led * 10 + static_cast<unsigned>(c - '0');
    }
    // Comparing against to_string rejects leading zeros such as "LED05". The number must also be
    // below the type's LED count.
    if (led >= ledType_.leds || std::to_string(led) != name.substr(3))
        return std::nullopt;
    return led;
}

bool LedSelectorChip::setPin(std::string_view name, bool level) {
    const auto led = ledOf(name);
    if (!led)
        return false;
    const auto bit = static_cast<std::uint16_t>(1u << *led);
    // Level false adds the pull-down and true removes it; the refresh brings the input registers
    // up to date at once.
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
