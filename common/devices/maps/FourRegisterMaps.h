#pragma once
// The four-register I/O expanders (PCA9534, PCA9538, PCA9554, PCA9554A, PCA9536, PCA9537,
// PCA9556, PCA9557) and their 16-bit kin with register pairs (PCA9535, PCA9539, PCA9555):
//   INPUT, OUTPUT, POLARITY, CONFIG (1 = input), one register each on the 8-bit parts (00-03),
//   a pair each on the 16-bit parts (00-07, port 0 at the even number); the inputs read-only.
// After power-on the outputs are high (low on the PCA9556/57), no input is inverted (the upper
// four on the PCA9556/57) and every pin is an input.
//
// A chip of the family is one row of fourRegisterChips: its name, its map and its pins.

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace fourregister {

template <int Ports, std::uint32_t Output = 0xFF, std::uint32_t Polarity = 0x00>
constexpr std::array<RegisterDef, 4 * Ports> makeMap() {
    constexpr std::string_view names[4][2] = {{"INPUT0", "INPUT1"},
                                              {"OUTPUT0", "OUTPUT1"},
                                              {"POLARITY0", "POLARITY1"},
                                              {"CONFIG0", "CONFIG1"}};
    constexpr std::uint32_t resets[4] = {0x00, Output, Polarity, 0xFF};
    std::array<RegisterDef, 4 * Ports> rows{};
    for (int kind = 0; kind < 4; ++kind)
        for (int port = 0; port < Ports; ++port)
            rows[std::size_t(kind * Ports + port)] =
                RegisterDef{.name = names[kind][port],
                            .address = static_cast<std::uint8_t>(kind * Ports + port),
                            .access = kind == 0 ? RegisterDef::ReadOnly : RegisterDef::ReadWrite,
                            .reset = resets[kind]};
    return rows;
}

template <int Ports, std::uint32_t Output = 0xFF, std::uint32_t Polarity = 0x00>
inline constexpr auto Map = makeMap<Ports, Output, Polarity>();

} // namespace fourregister

struct FourRegisterChip {
    std::string_view name;
    RegisterRows registers;
    std::uint8_t pinMask = 0xFF; // pins of each port

    constexpr std::uint8_t ports() const {
        return static_cast<std::uint8_t>(countRegisters(registers, "INPUT"));
    }
    constexpr std::uint8_t reset(std::string_view reg) const {
        return static_cast<std::uint8_t>(
            registers[static_cast<std::size_t>(registerIndex(registers, reg))].reset);
    }
};

inline constexpr FourRegisterChip fourRegisterChips[] = {
    {.name = "PCA9534", .registers = fourregister::Map<1>},
    {.name = "PCA9538", .registers = fourregister::Map<1>},
    {.name = "PCA9554", .registers = fourregister::Map<1>},
    {.name = "PCA9554A", .registers = fourregister::Map<1>},
    {.name = "PCA9536", .registers = fourregister::Map<1>, .pinMask = 0x0F},
    {.name = "PCA9537", .registers = fourregister::Map<1>, .pinMask = 0x0F},
    {.name = "PCA9556", .registers = fourregister::Map<1, 0x00, 0xF0>},
    {.name = "PCA9557", .registers = fourregister::Map<1, 0x00, 0xF0>},
    {.name = "PCA9535", .registers = fourregister::Map<2>},
    {.name = "PCA9539", .registers = fourregister::Map<2>},
    {.name = "PCA9555", .registers = fourregister::Map<2>},
};

// The row of chip `name`, or null.
constexpr const FourRegisterChip* findFourRegisterChip(std::string_view name) {
    return findChipRow(fourRegisterChips, name);
}
