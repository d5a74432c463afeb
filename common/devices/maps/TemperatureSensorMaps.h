#pragma once
// The LM75-type temperature sensors: a pointer byte names one whole register, which travels most
// significant byte first. Temp (0, read-only) and the thresholds Thyst (2) and Tos (3) are words;
// the configuration Conf (1) is a byte on the LM75A/LM75B and the PCT2075 and a word on the
// PCT2202; the PCT2075 adds the idle-time byte Tidle (4). After power-on the thresholds hold
// 75 degC (0x4B00) and 80 degC (0x5000), Tidle 0x01 and the PCT2202's configuration 0x60A0.
//
// Each pointer names a register of its own whatever its width (the registers do not lie at
// consecutive byte addresses), so a register's address here is its pointer value.
//
// A chip of the family is one row of temperatureSensorChips: its name and its map.

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tempsensormap {

// The family's map: the configuration's width and power-on value, and whether Tidle follows.
template <int ConfWidth, std::uint32_t ConfReset, bool Tidle>
constexpr std::array<RegisterDef, Tidle ? 5 : 4> makeMap() {
    std::array<RegisterDef, Tidle ? 5 : 4> rows{{
        {.name = "Temp", .address = 0x00, .width = 2, .access = RegisterDef::ReadOnly},
        {.name = "Conf", .address = 0x01, .width = ConfWidth, .reset = ConfReset},
        {.name = "Thyst", .address = 0x02, .width = 2, .reset = 0x4B00},
        {.name = "Tos", .address = 0x03, .width = 2, .reset = 0x5000},
    }};
    if constexpr (Tidle)
        rows[4] = {.name = "Tidle", .address = 0x04, .width = 1, .reset = 0x01};
    return rows;
}

inline constexpr auto Lm75 = makeMap<1, 0x00, false>();
inline constexpr auto Pct2075 = makeMap<1, 0x00, true>();
inline constexpr auto Pct2202 = makeMap<2, 0x60A0, false>();

} // namespace tempsensormap

struct TemperatureSensorChip {
    std::string_view name;
    RegisterRows registers;

    // The pointer value of the register named `reg` (the map holds it).
    constexpr std::uint8_t at(std::string_view reg) const {
        return static_cast<std::uint8_t>(registerAddress(registers, reg));
    }
    // The power-on value of the register named `reg`, `absent` when the map has none.
    constexpr std::uint32_t reset(std::string_view reg, std::uint32_t absent = 0) const {
        const RegisterDef* row = findRegister(registers, reg);
        return row ? row->reset : absent;
    }
    constexpr bool has(std::string_view reg) const {
        return findRegister(registers, reg) != nullptr;
    }
    // The width in bytes of the register named `reg`.
    constexpr int width(std::string_view reg) const {
        const RegisterDef* row = findRegister(registers, reg);
        return row ? row->width : 0;
    }
    // The pointer bits the chip decodes: the fewest low bits that name its highest register.
    constexpr std::uint8_t pointerMask() const {
        std::uint8_t mask = 0;
        for (const RegisterDef& row : registers)
            while ((row.address & ~mask) != 0)
                mask = static_cast<std::uint8_t>(mask << 1 | 1);
        return mask;
    }
};

// The sensors that convert on their own clock, with the LM75's OS output (LM75A, LM75B, PCT2075).
inline constexpr TemperatureSensorChip lm75Chips[] = {
    {.name = "LM75A", .registers = tempsensormap::Lm75},
    {.name = "LM75B", .registers = tempsensormap::Lm75},
    {.name = "PCT2075", .registers = tempsensormap::Pct2075},
};

inline constexpr TemperatureSensorChip pct2202Chip{.name = "PCT2202",
                                                   .registers = tempsensormap::Pct2202};

static_assert(lm75Chips[0].pointerMask() == 0x03 && lm75Chips[2].pointerMask() == 0x07);
