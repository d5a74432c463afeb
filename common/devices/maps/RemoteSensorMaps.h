#pragma once
// The local and remote temperature monitors SA56004 and NE1617: a write's first byte is a command
// code, a byte after it the named register's new value, and a read returns the register the last
// code named. Most settings have a read code and a write code of their own; the SA56004's remote
// setpoints' low bytes, its offset, T_CRIT and hysteresis registers use one code for both.
//
//   read  write  register
//   00     -     LTHB  local temperature, high byte       22  -   LTLB  its low byte
//   01     -     RTHB  remote temperature, high byte      10  -   RTLB  its low byte
//   02     -     SR    status
//   03     09    CON   configuration                      04  0A  CR    conversion rate
//   05     0B    LHS   local high setpoint                06  0C  LLS   local low setpoint
//   07     0D    RHSHB remote high setpoint, high byte    13  13  RHSLB its low byte
//   08     0E    RLSHB remote low setpoint, high byte     14  14  RLSLB its low byte
//   11     11    RTOHB remote offset, high byte           12  12  RTOLB its low byte
//   19     19    RCS   remote T_CRIT    20 20 LCS local T_CRIT    21 21 TH T_CRIT hysteresis
//   -      0F    ONESHOT  starts one conversion            -  BF  AM    alert mode (bit 0)
//   FE     -     RMID  manufacturer ID (A1h)               FF  -   RDR   die revision
//
// A register's address is its read code and `writeAt` its write code where that differs; a
// write-only register's one code is its address. After power-on the SA56004 converts 16 times a
// second (rate 8), its high setpoints are 70 degC (46h), its low setpoints 0 and both T_CRIT
// limits 85 degC with 10 degC of hysteresis.
//
// The NE1617 is the same chip without the extended codes (10h and up): it has the first ten
// rows, converts at 0.25 Hz (rate 2) after power-on, and its high limits are 127 degC (7Fh),
// its low limits -55 degC (C9h).
//
// A chip is one row of remoteSensorChips: its name and its map.

#include "devices/maps/RegisterFacts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace remotesensormap {

// The registers in code order, with the power-on rate, high and low setpoints of the chip.
template <std::uint8_t Rate, std::uint8_t High, std::uint8_t Low>
constexpr std::array<RegisterDef, 22> makeMap() {
    constexpr auto ReadOnly = RegisterDef::ReadOnly;
    constexpr auto WriteOnly = RegisterDef::WriteOnly;
    return {{
        {.name = "LTHB", .address = 0x00, .access = ReadOnly},
        {.name = "RTHB", .address = 0x01, .access = ReadOnly},
        {.name = "SR", .address = 0x02, .access = ReadOnly},
        {.name = "CON", .address = 0x03, .writeAt = 0x09},
        {.name = "CR", .address = 0x04, .writeAt = 0x0A, .reset = Rate},
        {.name = "LHS", .address = 0x05, .writeAt = 0x0B, .reset = High},
        {.name = "LLS", .address = 0x06, .writeAt = 0x0C, .reset = Low},
        {.name = "RHSHB", .address = 0x07, .writeAt = 0x0D, .reset = High},
        {.name = "RLSHB", .address = 0x08, .writeAt = 0x0E, .reset = Low},
        {.name = "ONESHOT", .address = 0x0F, .access = WriteOnly},
        {.name = "RTLB", .address = 0x10, .access = ReadOnly},
        {.name = "RTOHB", .address = 0x11},
        {.name = "RTOLB", .address = 0x12},
        {.name = "RHSLB", .address = 0x13},
        {.name = "RLSLB", .address = 0x14},
        {.name = "RCS", .address = 0x19, .reset = 0x55},
        {.name = "LCS", .address = 0x20, .reset = 0x55},
        {.name = "TH", .address = 0x21, .reset = 0x0A},
        {.name = "LTLB", .address = 0x22, .access = ReadOnly},
        {.name = "AM", .address = 0xBF, .access = WriteOnly},
        {.name = "RMID", .address = 0xFE, .access = ReadOnly, .reset = 0xA1},
        {.name = "RDR", .address = 0xFF, .access = ReadOnly},
    }};
}

// The first `N` rows of `rows`.
template <std::size_t N, std::size_t M>
constexpr std::array<RegisterDef, N> firstRows(const std::array<RegisterDef, M>& rows) {
    static_assert(N <= M);
    std::array<RegisterDef, N> first{};
    for (std::size_t i = 0; i < N; ++i)
        first[i] = rows[i];
    return first;
}

inline constexpr auto Sa56004 = makeMap<0x08, 0x46, 0x00>();
inline constexpr auto Ne1617 = firstRows<10>(makeMap<0x02, 0x7F, 0xC9>());

} // namespace remotesensormap

struct RemoteSensorChip {
    std::string_view name;
    RegisterRows registers;

    // The read code of the register named `reg` (the map holds it); a write-only register's code.
    constexpr std::uint8_t at(std::string_view reg) const {
        return static_cast<std::uint8_t>(registerAddress(registers, reg));
    }
    // The write code of the register named `reg` (the map holds it).
    constexpr std::uint8_t writeAt(std::string_view reg) const {
        return static_cast<std::uint8_t>(writeAddress(registers, reg));
    }
    constexpr bool has(std::string_view reg) const { return hasRegister(registers, reg); }
    // The power-on value of the register named `reg`, 0 when the map has none.
    constexpr std::uint8_t reset(std::string_view reg) const {
        const int i = registerIndex(registers, reg);
        return i >= 0 ? static_cast<std::uint8_t>(registers[static_cast<std::size_t>(i)].reset) : 0;
    }
    // The highest command code the chip takes: the highest its map names, to read or to write.
    constexpr std::uint8_t lastCode() const {
        std::uint8_t last = 0;
        for (const RegisterDef& row : registers)
            for (const std::uint8_t code : {row.address, row.writeAddress()})
                last = code > last ? code : last;
        return last;
    }
};

inline constexpr RemoteSensorChip remoteSensorChips[] = {
    {.name = "NE1617", .registers = remotesensormap::Ne1617},
    {.name = "SA56004", .registers = remotesensormap::Sa56004},
};

static_assert(remoteSensorChips[0].lastCode() == 0x0F && remoteSensorChips[1].lastCode() == 0xFF);
static_assert(remoteSensorChips[0].writeAt("CR") == 0x0A && remoteSensorChips[1].at("CR") == 0x04);
