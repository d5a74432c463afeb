#pragma once
// The 40-bit I/O expanders PCA9698, PCA9505 and PCA9506: five 8-bit banks (b = 0 to 4), each with
//   IPb  input (read-only)                 at 00h + b
//   OPb  output                            at 08h + b
//   PIb  polarity inversion                at 10h + b
//   IOCb configuration (1 = input)         at 18h + b
//   MSKb interrupt mask (1 = masked)       at 20h + b
// and on the PCA9698 alone OUTCONF (28h), ALLBNK (29h) and MODE (2Ah). The PCA9506 is the PCA9505
// without its pull-ups: the same registers.
// After power-on the inputs read high, the outputs are 0, no input is inverted, every pin is an
// input and every interrupt is masked; OUTCONF is FFh (every output totem-pole), ALLBNK 80h (BSEL
// set) and MODE 02h (outputs change on ACK).

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace fortybit {

inline constexpr int Banks = 5;
// The kinds of bank register, in the order of their first addresses; a row of names a kind.
inline constexpr std::string_view bankRegisters[][Banks] = {
    {"IP0", "IP1", "IP2", "IP3", "IP4"},      {"OP0", "OP1", "OP2", "OP3", "OP4"},
    {"PI0", "PI1", "PI2", "PI3", "PI4"},      {"IOC0", "IOC1", "IOC2", "IOC3", "IOC4"},
    {"MSK0", "MSK1", "MSK2", "MSK3", "MSK4"},
};
inline constexpr int BankKinds = int(std::size(bankRegisters));
// The PCA9698's registers after the banks, in the order of their addresses.
inline constexpr std::string_view deviceRegisters[] = {"OUTCONF", "ALLBNK", "MODE"};

template <bool DeviceRegisters>
constexpr std::array<RegisterDef, BankKinds * Banks + (DeviceRegisters ? 3 : 0)> makeMap() {
    constexpr std::uint32_t bankResets[BankKinds] = {0xFF, 0x00, 0x00, 0xFF, 0xFF};
    constexpr std::uint32_t deviceResets[] = {0xFF, 0x80, 0x02};
    std::array<RegisterDef, BankKinds * Banks + (DeviceRegisters ? 3 : 0)> rows{};
    std::size_t at = 0;
    for (int kind = 0; kind < BankKinds; ++kind)
        for (int bank = 0; bank < Banks; ++bank)
            rows[at++] =
                RegisterDef{.name = bankRegisters[kind][bank],
                            .address = static_cast<std::uint8_t>(8 * kind + bank),
                            .access = kind == 0 ? RegisterDef::ReadOnly : RegisterDef::ReadWrite,
                            .reset = bankResets[kind]};
    if constexpr (DeviceRegisters)
        for (std::size_t i = 0; i < std::size(deviceRegisters); ++i)
            rows[at++] = RegisterDef{.name = deviceRegisters[i],
                                     .address = static_cast<std::uint8_t>(0x28 + i),
                                     .reset = deviceResets[i]};
    return rows;
}

} // namespace fortybit

inline constexpr auto pca9698Map = fortybit::makeMap<true>();
inline constexpr auto pca9505Map = fortybit::makeMap<false>();
inline constexpr auto pca9506Map = fortybit::makeMap<false>();
