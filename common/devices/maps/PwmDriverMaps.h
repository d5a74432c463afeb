#pragma once
// The 8-bit PWM LED drivers of the PCA963x family: the four-channel PCA9632 and PCA9633, the
// eight-channel PCA9624 and PCA9634, the sixteen-channel PCA9622 and PCA9635 and the 24-channel
// PCA9626. Their register maps differ only in the number of channels:
//   MODE1, MODE2, PWM0 to PWMn-1, GRPPWM, GRPFREQ, [CHASE (PCA9626)], LEDOUT0 to LEDOUTn/4-1,
//   SUBADR1 to SUBADR3, ALLCALLADR
// (0x00 to 0x0C on the four-channel chips, 0x11, 0x1B and 0x26 on the others). After power-on
// MODE1 is 0x11, MODE2 0x05, GRPPWM 0xFF and the address registers E2, E4, E8 and E0.
//
// A chip of the family is one row of pwmDriverChips: its name, its map, the writable bits of
// MODE2 and where it takes its auto-increment bits from.

#include "devices/maps/RegisterFacts.h"
#include "devices/maps/RegisterNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pwmdriver {

template <int Channels, bool Chase>
constexpr std::array<RegisterDef, 2 + Channels + 2 + (Chase ? 1 : 0) + Channels / 4 + 4> makeMap() {
    static_assert(Channels % 4 == 0 && Channels <= 24);
    std::array<RegisterDef, 2 + Channels + 2 + (Chase ? 1 : 0) + Channels / 4 + 4> rows{};
    std::size_t at = 0;
    const auto add = [&](std::string_view name, std::uint32_t reset) {
        rows[at] = RegisterDef{.name = name,
                               .address = static_cast<std::uint8_t>(at),
                               .access = RegisterDef::ReadWrite,
                               .reset = reset};
        ++at;
    };
    add("MODE1", 0x11);
    add("MODE2", 0x05);
    for (int channel = 0; channel < Channels; ++channel)
        add(registernames::Pwm[channel], 0x00);
    add("GRPPWM", 0xFF);
    add("GRPFREQ", 0x00);
    if (Chase)
        add("CHASE", 0x00);
    for (int k = 0; k < Channels / 4; ++k)
        add(registernames::LedOut[k], 0x00);
    add("SUBADR1", 0xE2);
    add("SUBADR2", 0xE4);
    add("SUBADR3", 0xE8);
    add("ALLCALLADR", 0xE0);
    return rows;
}

// The family's maps by number of channels.
template <int Channels, bool Chase = false> inline constexpr auto Map = makeMap<Channels, Chase>();

} // namespace pwmdriver

struct PwmDriverChip {
    std::string_view name;
    RegisterRows registers;
    std::uint8_t mode2Mask = 0x3F; // writable bits of MODE2; the others keep their power-on value
    bool incrementInMode1 = false; // AI1 and AI0 in MODE1, AI2 alone in the control byte
    // What the map says of the chip.
    std::uint8_t channels = static_cast<std::uint8_t>(countRegisters(registers, "PWM"));
    bool chase = hasRegister(registers, "CHASE");

    constexpr std::uint8_t groupPwm() const { return at("GRPPWM"); }
    constexpr std::uint8_t firstLedOut() const { return at("LEDOUT0"); }
    constexpr std::uint8_t firstSubAddress() const { return at("SUBADR1"); }
    constexpr std::uint8_t registerCount() const {
        return static_cast<std::uint8_t>(addressSpan(registers));
    }

private:
    constexpr std::uint8_t at(std::string_view reg) const {
        return static_cast<std::uint8_t>(registerAddress(registers, reg));
    }
};

inline constexpr PwmDriverChip pwmDriverChips[] = {
    {.name = "PCA9632", .registers = pwmdriver::Map<4>},
    {.name = "PCA9633", .registers = pwmdriver::Map<4>},
    {.name = "PCA9624", .registers = pwmdriver::Map<8>, .mode2Mask = 0x38},
    {.name = "PCA9634", .registers = pwmdriver::Map<8>},
    {.name = "PCA9622", .registers = pwmdriver::Map<16>, .mode2Mask = 0x38},
    {.name = "PCA9635", .registers = pwmdriver::Map<16>},
    {.name = "PCA9626",
     .registers = pwmdriver::Map<24, true>,
     .mode2Mask = 0x38,
     .incrementInMode1 = true},
};

// The row of chip `name`, or null.
constexpr const PwmDriverChip* findPwmDriverChip(std::string_view name) {
    return findChipRow(pwmDriverChips, name);
}
