#pragma once
// The PCA9685, a 16-channel LED driver with a 12-bit ON and a 12-bit OFF count per output:
//   00 MODE1, 01 MODE2, 02-04 SUBADR1-3, 05 ALLCALLADR, 06 + 4n LEDn_ON and 08 + 4n LEDn_OFF
//   (two bytes each, low byte first), FA ALL_LED_ON and FC ALL_LED_OFF (write-only), FE PRE_SCALE
// After power-on MODE1 is 11 (SLEEP, ALLCALL), MODE2 04, the address registers E2 E4 E8 E0,
// every output full off (LEDn_OFF 1000) and PRE_SCALE 1E.

#include "devices/maps/RegisterFacts.h"
#include "devices/maps/RegisterNames.h"

#include <array>
#include <cstdint>

namespace pca9685 {

inline constexpr int Leds = 16;

constexpr std::array<RegisterDef, 6 + 2 * Leds + 3> makeMap() {
    std::array<RegisterDef, 6 + 2 * Leds + 3> rows{};
    std::size_t at = 0;
    const auto add = [&](std::string_view name, int address, std::uint32_t reset, int width = 1,
                         RegisterDef::Access access = RegisterDef::ReadWrite) {
        rows[at++] = RegisterDef{.name = name,
                                 .address = static_cast<std::uint8_t>(address),
                                 .width = static_cast<std::uint8_t>(width),
                                 .access = access,
                                 .reset = reset};
    };
    add("MODE1", 0x00, 0x11);
    add("MODE2", 0x01, 0x04);
    constexpr std::uint32_t addresses[] = {0xE2, 0xE4, 0xE8, 0xE0};
    for (int n = 0; n < 4; ++n)
        add(registernames::SubAddress[n], 0x02 + n, addresses[n]);
    for (int led = 0; led < Leds; ++led) {
        add(registernames::LedOn[led], 0x06 + 4 * led, 0x0000, 2);
        add(registernames::LedOff[led], 0x08 + 4 * led, 0x1000, 2);
    }
    add("ALL_LED_ON", 0xFA, 0x0000, 2, RegisterDef::WriteOnly);
    add("ALL_LED_OFF", 0xFC, 0x0000, 2, RegisterDef::WriteOnly);
    add("PRE_SCALE", 0xFE, 0x1E);
    return rows;
}

inline constexpr auto Map = makeMap();

// Every register byte after power-on by address (a count's low byte first).
constexpr std::array<std::uint8_t, 256> powerOnBytes() {
    std::array<std::uint8_t, 256> bytes{};
    for (const RegisterDef& row : Map)
        for (int b = 0; b < row.width; ++b)
            bytes[std::size_t(row.address + b)] = static_cast<std::uint8_t>(row.reset >> (8 * b));
    return bytes;
}

inline constexpr auto PowerOn = powerOnBytes();

} // namespace pca9685
