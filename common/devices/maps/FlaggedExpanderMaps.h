#pragma once
// The flagged register expanders PCA9574 (8-bit) and PCA9575 (16-bit): eight kinds of register,
//   INPUT, POLARITY, PULLENABLE (bus-hold / pull-up enable, bits 1-0), PULLSELECT (pull-up /
//   pull-down), CONFIG (1 = input), OUTPUT, INTMASK (1 = no interrupt), INTSTATUS,
// one register each on the PCA9574 (00-07), a pair each on the PCA9575 (00-0F, port 0 at the even
// number, the names ending in the port). INPUT and INTSTATUS are read-only.
// After power-on the inputs read high, pull-ups are selected, every pin is an input and every
// interrupt is masked; the others are 0.

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace flaggedexpander {

template <int Ports> constexpr std::array<RegisterDef, 8 * Ports> makeMap() {
    constexpr std::string_view names[8][3] = {
        {"INPUT", "INPUT0", "INPUT1"},
        {"POLARITY", "POLARITY0", "POLARITY1"},
        {"PULLENABLE", "PULLENABLE0", "PULLENABLE1"},
        {"PULLSELECT", "PULLSELECT0", "PULLSELECT1"},
        {"CONFIG", "CONFIG0", "CONFIG1"},
        {"OUTPUT", "OUTPUT0", "OUTPUT1"},
        {"INTMASK", "INTMASK0", "INTMASK1"},
        {"INTSTATUS", "INTSTATUS0", "INTSTATUS1"},
    };
    constexpr std::uint32_t resets[8] = {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00};
    std::array<RegisterDef, 8 * Ports> rows{};
    for (int kind = 0; kind < 8; ++kind)
        for (int port = 0; port < Ports; ++port)
            rows[std::size_t(kind * Ports + port)] = RegisterDef{
                .name = names[kind][Ports == 1 ? 0 : port + 1],
                .address = static_cast<std::uint8_t>(kind * Ports + port),
                .access = kind == 0 || kind == 7 ? RegisterDef::ReadOnly : RegisterDef::ReadWrite,
                .reset = resets[kind]};
    return rows;
}

} // namespace flaggedexpander

inline constexpr auto pca9574Map = flaggedexpander::makeMap<1>();
inline constexpr auto pca9575Map = flaggedexpander::makeMap<2>();
