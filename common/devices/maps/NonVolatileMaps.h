#pragma once
// The non-volatile register chips PCA8550, PCA9559, PCA9560 and PCA9561:
//   PCA8550 / PCA9559  one EEPROM byte of 5 / 6 bits, written as the only byte after the address
//                      and read with a plain read: no register array, so no map.
//   PCA9560 / PCA9561  EEPROM0-EEPROM1 / EEPROM0-EEPROM3 (6 bits each) at 00-01 / 00-03, and
//                      MUX_IN, the multiplexer input pins, read-only at FFh. A byte written alone
//                      from F8h (PCA9560) / F0h (PCA9561) up is a mode command, no register.
// The EEPROM bytes of a new chip are 00; MUX_IN reads the pins, which read high undriven: its
// power-on value names the chip's multiplexer inputs (MUX_IN_A at bit 0).
//
// A chip of the family is one row of nonVolatileChips: its name, its map and what each EEPROM
// byte holds.

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace nonvolatile {

template <int Bytes, std::uint32_t MuxPins> constexpr std::array<RegisterDef, Bytes + 1> makeMap() {
    constexpr std::string_view names[] = {"EEPROM0", "EEPROM1", "EEPROM2", "EEPROM3"};
    std::array<RegisterDef, Bytes + 1> rows{};
    for (int n = 0; n < Bytes; ++n)
        rows[std::size_t(n)] = RegisterDef{.name = names[n], .address = std::uint8_t(n)};
    rows[Bytes] = RegisterDef{
        .name = "MUX_IN", .address = 0xFF, .access = RegisterDef::ReadOnly, .reset = MuxPins};
    return rows;
}

inline constexpr auto Pca9560Map = makeMap<2, 0x1F>();
inline constexpr auto Pca9561Map = makeMap<4, 0x3F>();

} // namespace nonvolatile

struct NonVolatileChipRow {
    std::string_view name;
    RegisterRows registers{};      // none: the one data byte goes without a register number
    std::uint8_t dataMask = 0;     // the bits each EEPROM byte holds
    bool writeProtect = false;     // a WP pin: held high, EEPROM bytes are refused
    std::uint8_t firstMode = 0xFF; // the lowest mode command

    constexpr bool plain() const { return registers.empty(); }
    constexpr std::uint8_t eepromBytes() const {
        return plain() ? 1 : static_cast<std::uint8_t>(countRegisters(registers, "EEPROM"));
    }
    // The register the multiplexer input is read at.
    constexpr std::uint8_t muxRegister() const {
        return static_cast<std::uint8_t>(registerAddress(registers, "MUX_IN"));
    }
    // The multiplexer inputs the chip has, one bit each (none on the plain chips).
    constexpr std::uint8_t muxPins() const {
        const int i = registerIndex(registers, "MUX_IN");
        return i < 0 ? 0 : static_cast<std::uint8_t>(registers[std::size_t(i)].reset);
    }
};

inline constexpr NonVolatileChipRow nonVolatileChips[] = {
    {.name = "PCA8550", .dataMask = 0x1F},
    {.name = "PCA9559", .dataMask = 0x3F, .writeProtect = true},
    {.name = "PCA9560",
     .registers = nonvolatile::Pca9560Map,
     .dataMask = 0x3F,
     .writeProtect = true,
     .firstMode = 0xF8},
    {.name = "PCA9561",
     .registers = nonvolatile::Pca9561Map,
     .dataMask = 0x3F,
     .writeProtect = true,
     .firstMode = 0xF0},
};

// The row of chip `name`, or null.
constexpr const NonVolatileChipRow* findNonVolatileChip(std::string_view name) {
    return findChipRow(nonVolatileChips, name);
}
