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
// The memory-module sensors SE97B and SE98A: word registers behind a pointer byte, capability
// CAP (0x00, read-only, the chip's features), configuration CONFIG (0x01), the alarm trips UBAT,
// LBAT and CAT (0x02 to 0x04), the temperature TEMP (0x05, read-only), the manufacturer ID MANID
// (0x06, read-only, 0x1131), the device ID DEVID (0x07, read-only) and the SMBus register SMBUS
// (0x22).
//
// A chip is one row of lm75Chips, pct2202Chip or moduleSensorChips: its name and its map.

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

// The module sensors' map: their capability and device ID.
template <std::uint16_t Capability, std::uint16_t DeviceId>
constexpr std::array<RegisterDef, 9> makeModuleMap() {
    return {{
        {.name = "CAP",
         .address = 0x00,
         .width = 2,
         .access = RegisterDef::ReadOnly,
         .reset = Capability},
        {.name = "CONFIG", .address = 0x01, .width = 2},
        {.name = "UBAT", .address = 0x02, .width = 2},
        {.name = "LBAT", .address = 0x03, .width = 2},
        {.name = "CAT", .address = 0x04, .width = 2},
        {.name = "TEMP", .address = 0x05, .width = 2, .access = RegisterDef::ReadOnly},
        {.name = "MANID",
         .address = 0x06,
         .width = 2,
         .access = RegisterDef::ReadOnly,
         .reset = 0x1131},
        {.name = "DEVID",
         .address = 0x07,
         .width = 2,
         .access = RegisterDef::ReadOnly,
         .reset = DeviceId},
        {.name = "SMBUS", .address = 0x22, .width = 2},
    }};
}

inline constexpr auto Se97b = makeModuleMap<0x00F7, 0xA203>();
inline constexpr auto Se98a = makeModuleMap<0x0037, 0xA102>();

} // namespace tempsensormap

struct TemperatureSensorChip {
    std::string_view name;
    RegisterRows registers;
    std::uint8_t smbusMask = 0; // a module sensor's: the SMBus register's writable bits

    // The pointer value of the register named `reg` (the map holds it).
    constexpr std::uint8_t at(std::string_view reg) const {
        return static_cast<std::uint8_t>(registerAddress(registers, reg));
    }
    // The power-on value of the register named `reg`, `absent` when the map has none.
    constexpr std::uint32_t reset(std::string_view reg, std::uint32_t absent = 0) const {
        const int i = registerIndex(registers, reg);
        return i >= 0 ? registers[static_cast<std::size_t>(i)].reset : absent;
    }
    constexpr bool has(std::string_view reg) const { return hasRegister(registers, reg); }
    // The width in bytes of the register named `reg`.
    constexpr int width(std::string_view reg) const {
        const int i = registerIndex(registers, reg);
        return i >= 0 ? registers[static_cast<std::size_t>(i)].width : 0;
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

inline constexpr TemperatureSensorChip moduleSensorChips[] = {
    {.name = "SE97B", .registers = tempsensormap::Se97b, .smbusMask = 0xBD},
    {.name = "SE98A", .registers = tempsensormap::Se98a, .smbusMask = 0x81},
};

static_assert(lm75Chips[0].pointerMask() == 0x03 && lm75Chips[2].pointerMask() == 0x07);
