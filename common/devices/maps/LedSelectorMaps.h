#pragma once
// The LED dimmers (PCA9530, PCA9531, PCA9532, PCA9533) and LED blinkers (PCA9550, PCA9551,
// PCA9552, PCA9553): input register(s), two blink channels of prescaler and PWM register, and one
// LED selector per four LEDs.
//   INPUT (INPUT0 and INPUT1 on the 16-LED chips, read-only), PSC0, PWM0, PSC1, PWM1, LS0 up
// After power-on the PWM registers are 0x80, the prescalers 0x00 on a dimmer and 0xFF on a
// blinker, and every LED is off: code 0 on a dimmer, code 1 on a blinker (the selector bits of
// the missing LEDs of the two-LED chips are 1).
//
// A chip of the family is one row of ledSelectorMaps: its name, its map, its LEDs, whether it is
// a blinker, and the time base and duty rule of its blink channels.

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ledselector {

template <int Leds, bool Blinker> constexpr auto makeMap() {
    static_assert(Leds == 2 || Leds == 4 || Leds == 8 || Leds == 16);
    constexpr int inputs = Leds == 16 ? 2 : 1;
    constexpr int selectors = (Leds + 3) / 4;
    constexpr std::string_view inputNames[] = {"INPUT0", "INPUT1"};
    constexpr std::string_view selectorNames[] = {"LS0", "LS1", "LS2", "LS3"};
    constexpr std::uint32_t allOff = Blinker ? 0x55 : 0x00;
    constexpr std::uint32_t missingLeds = Leds == 2 ? 0xF0 : 0x00;
    std::array<RegisterDef, inputs + 4 + selectors> rows{};
    std::size_t at = 0;
    const auto add = [&](std::string_view name, RegisterDef::Access access, std::uint32_t reset) {
        rows[at] = RegisterDef{.name = name,
                               .address = static_cast<std::uint8_t>(at),
                               .access = access,
                               .reset = reset};
        ++at;
    };
    for (int input = 0; input < inputs; ++input)
        add(inputs == 1 ? "INPUT" : inputNames[input], RegisterDef::ReadOnly, 0x00);
    add("PSC0", RegisterDef::ReadWrite, Blinker ? 0xFF : 0x00);
    add("PWM0", RegisterDef::ReadWrite, 0x80);
    add("PSC1", RegisterDef::ReadWrite, Blinker ? 0xFF : 0x00);
    add("PWM1", RegisterDef::ReadWrite, 0x80);
    for (int selector = 0; selector < selectors; ++selector)
        add(selectorNames[selector], RegisterDef::ReadWrite, (allOff | missingLeds) & 0xFF);
    return rows;
}

template <int Leds, bool Blinker> inline constexpr auto Map = makeMap<Leds, Blinker>();

} // namespace ledselector

struct LedSelectorMap {
    std::string_view name;
    RegisterRows registers;
    int leds = 4;                   // 2, 4, 8 or 16
    bool blinker = false;           // code 0 lights the LED (blinkers) or releases it (dimmers)
    std::uint32_t timeBaseHz = 152; // blink period = (PSC + 1) / timeBaseHz seconds
    bool inverseDuty = false;       // lit fraction (256 - PWM) / 256 instead of PWM / 256

    constexpr int inputCount() const { return countRegisters(registers, "INPUT"); }
    constexpr int lsCount() const { return countRegisters(registers, "LS"); }
    constexpr std::uint8_t prescalerRegister(int channel) const {
        return static_cast<std::uint8_t>(registerAddress(registers, channel ? "PSC1" : "PSC0"));
    }
    constexpr std::uint8_t pwmRegister(int channel) const {
        return static_cast<std::uint8_t>(registerAddress(registers, channel ? "PWM1" : "PWM0"));
    }
    constexpr std::uint8_t lsRegister(int i) const {
        return static_cast<std::uint8_t>(registerAddress(registers, "LS0") + i);
    }
    constexpr int registerCount() const { return addressSpan(registers); }
};

inline constexpr LedSelectorMap ledSelectorMaps[] = {
    {.name = "PCA9530", .registers = ledselector::Map<2, false>, .leds = 2},
    {.name = "PCA9533", .registers = ledselector::Map<4, false>, .leds = 4},
    {.name = "PCA9531", .registers = ledselector::Map<8, false>, .leds = 8},
    {.name = "PCA9532", .registers = ledselector::Map<16, false>, .leds = 16},
    {.name = "PCA9550",
     .registers = ledselector::Map<2, true>,
     .leds = 2,
     .blinker = true,
     .timeBaseHz = 38,
     .inverseDuty = true},
    {.name = "PCA9553",
     .registers = ledselector::Map<4, true>,
     .leds = 4,
     .blinker = true,
     .timeBaseHz = 38,
     .inverseDuty = true},
    {.name = "PCA9551",
     .registers = ledselector::Map<8, true>,
     .leds = 8,
     .blinker = true,
     .timeBaseHz = 38,
     .inverseDuty = true},
    {.name = "PCA9552",
     .registers = ledselector::Map<16, true>,
     .leds = 16,
     .blinker = true,
     .timeBaseHz = 44},
};

// The row of chip `name`, or null.
constexpr const LedSelectorMap* findLedSelectorMap(std::string_view name) {
    return findChipRow(ledSelectorMaps, name);
}
