#pragma once
// The Agile I/O expanders: the classic input, output, polarity inversion and configuration
// registers plus the extended set, one map per layout. A register's name is its kind and the
// port it serves (for the two-bit kinds, drive strength and interrupt edge, the half port):
//   INPUT, OUTPUT, POLARITY, CONFIG, DRIVE (output drive strength), LATCH (input latch), PULLEN
//   and PULLSEL (pull-up/pull-down enable and selection), INTMASK and INTSTAT (interrupt mask
//   and status), OUTCONF (output port configuration); the 24-bit part adds INTEDGE (interrupt
//   edge), INTCLR (interrupt clear, write-only), INSTAT (input status), PINCONF (per-pin output
//   configuration), DEBEN and DEBCOUNT (switch debounce enable and count).
//   8-bit  (PCAL6408A, PCAL9538, PCAL9554): 00h-03h, 40h-46h, 4Fh.
//   16-bit (PCAL6416A, PCAL9535A, PCAL9539A, PCAL9555A): 00h-07h and 40h-4Fh in pairs, port 0 at
//          the even number.
//   24-bit (PCAL6524): 00h-76h, three registers a kind (one a port).
// The input and status registers are read-only.
//
// A chip of the family is one row of agileExpanderChips: its name, its map and its Device ID
// (the 24-bit part's, which also takes the general call's software reset).

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace agile {

inline constexpr RegisterDef Byte8[] = {
    {.name = "INPUT0", .address = 0x00, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "OUTPUT0", .address = 0x01, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "POLARITY0", .address = 0x02, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "CONFIG0", .address = 0x03, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE0", .address = 0x40, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE1", .address = 0x41, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "LATCH0", .address = 0x42, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLEN0", .address = 0x43, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLSEL0", .address = 0x44, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTMASK0", .address = 0x45, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTSTAT0", .address = 0x46, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "OUTCONF0", .address = 0x4F, .access = RegisterDef::ReadWrite, .reset = 0x00},
};

inline constexpr RegisterDef Pair16[] = {
    {.name = "INPUT0", .address = 0x00, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INPUT1", .address = 0x01, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "OUTPUT0", .address = 0x02, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "OUTPUT1", .address = 0x03, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "POLARITY0", .address = 0x04, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "POLARITY1", .address = 0x05, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "CONFIG0", .address = 0x06, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "CONFIG1", .address = 0x07, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE0", .address = 0x40, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE1", .address = 0x41, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE2", .address = 0x42, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE3", .address = 0x43, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "LATCH0", .address = 0x44, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "LATCH1", .address = 0x45, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLEN0", .address = 0x46, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLEN1", .address = 0x47, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLSEL0", .address = 0x48, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "PULLSEL1", .address = 0x49, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTMASK0", .address = 0x4A, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTMASK1", .address = 0x4B, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTSTAT0", .address = 0x4C, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INTSTAT1", .address = 0x4D, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "OUTCONF0", .address = 0x4F, .access = RegisterDef::ReadWrite, .reset = 0x00},
};

inline constexpr RegisterDef Flat24[] = {
    {.name = "INPUT0", .address = 0x00, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INPUT1", .address = 0x01, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INPUT2", .address = 0x02, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "OUTPUT0", .address = 0x04, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "OUTPUT1", .address = 0x05, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "OUTPUT2", .address = 0x06, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "POLARITY0", .address = 0x08, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "POLARITY1", .address = 0x09, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "POLARITY2", .address = 0x0A, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "CONFIG0", .address = 0x0C, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "CONFIG1", .address = 0x0D, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "CONFIG2", .address = 0x0E, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE0", .address = 0x40, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE1", .address = 0x41, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE2", .address = 0x42, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE3", .address = 0x43, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE4", .address = 0x44, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "DRIVE5", .address = 0x45, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "LATCH0", .address = 0x48, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "LATCH1", .address = 0x49, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "LATCH2", .address = 0x4A, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLEN0", .address = 0x4C, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLEN1", .address = 0x4D, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLEN2", .address = 0x4E, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PULLSEL0", .address = 0x50, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "PULLSEL1", .address = 0x51, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "PULLSEL2", .address = 0x52, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTMASK0", .address = 0x54, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTMASK1", .address = 0x55, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTMASK2", .address = 0x56, .access = RegisterDef::ReadWrite, .reset = 0xFF},
    {.name = "INTSTAT0", .address = 0x58, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INTSTAT1", .address = 0x59, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INTSTAT2", .address = 0x5A, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "OUTCONF0", .address = 0x5C, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTEDGE0", .address = 0x60, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTEDGE1", .address = 0x61, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTEDGE2", .address = 0x62, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTEDGE3", .address = 0x63, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTEDGE4", .address = 0x64, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTEDGE5", .address = 0x65, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "INTCLR0", .address = 0x68, .access = RegisterDef::WriteOnly, .reset = 0x00},
    {.name = "INTCLR1", .address = 0x69, .access = RegisterDef::WriteOnly, .reset = 0x00},
    {.name = "INTCLR2", .address = 0x6A, .access = RegisterDef::WriteOnly, .reset = 0x00},
    {.name = "INSTAT0", .address = 0x6C, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INSTAT1", .address = 0x6D, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "INSTAT2", .address = 0x6E, .access = RegisterDef::ReadOnly, .reset = 0x00},
    {.name = "PINCONF0", .address = 0x70, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PINCONF1", .address = 0x71, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "PINCONF2", .address = 0x72, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "DEBEN0", .address = 0x74, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "DEBEN1", .address = 0x75, .access = RegisterDef::ReadWrite, .reset = 0x00},
    {.name = "DEBCOUNT0", .address = 0x76, .access = RegisterDef::ReadWrite, .reset = 0x00},
};

} // namespace agile

struct AgileExpanderChip {
    std::string_view name;
    RegisterRows registers;
    std::optional<std::array<std::uint8_t, 3>> deviceId{};

    // How many ports: how many input registers the map has.
    constexpr int ports() const { return countRegisters(registers, "INPUT"); }
};

inline constexpr AgileExpanderChip agileExpanderChips[] = {
    {.name = "PCAL6408A", .registers = agile::Byte8},
    {.name = "PCAL9538", .registers = agile::Byte8},
    {.name = "PCAL9554", .registers = agile::Byte8},
    {.name = "PCAL6416A", .registers = agile::Pair16},
    {.name = "PCAL9535A", .registers = agile::Pair16},
    {.name = "PCAL9539A", .registers = agile::Pair16},
    {.name = "PCAL9555A", .registers = agile::Pair16},
    {.name = "PCAL6524",
     .registers = agile::Flat24,
     .deviceId = std::array<std::uint8_t, 3>{0x00, 0x08, 0x61}},
};

// The row of chip `name`, or null.
constexpr const AgileExpanderChip* findAgileExpanderChip(std::string_view name) {
    return findChipRow(agileExpanderChips, name);
}
