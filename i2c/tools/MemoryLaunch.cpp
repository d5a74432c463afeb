/*
 * Holds the eleven memory launcher rows, one per size from 16 to 65536 bytes, as a static table in
 * rising size order. memoryLaunchers hands out the whole table and findMemoryLauncher picks one
 * row by its byte size.
 */
#include "tools/MemoryLaunch.h"

#include <array>

namespace kelmora {

namespace {

// A default AddressListChange: its time is None, its items empty and nothing selected. A row that
// gives Keep for a list does not touch that window's address list.
constexpr AddressListChange Keep{};

// Each row lists its fields in declaration order, and any fields left off take their member
// defaults. The 16-byte row sets pageSizeItem to 0 explicitly, while every larger row keeps item
// 1. Rows from 4K up give nullptr for fillFrom, so the window keeps its own text. Only the 8K row
// sets a word address ("0000"), and only the 64K row turns on eepromSplit.
constexpr std::array<MemoryLauncher, 11> launchers{{
    {"16 x 8 (128 bit)", "mnu16BClick", "mnuRAM_128_bitClick", 16, "16 Byte (128 bit)", "0", "F",
     "0", "7", "8", 1, 1, 1, 1, 1, Keep, Keep, 0},
    {"128 x 8 (1K bit)", "mnu1KClick", "mnuRAM_1K_bitClick", 128, "128 Byte (1024 bit)", "00", "7F",
     "00", "3F", "40", 2, 2, 2, 2, 2, Keep, Keep},
    {"256 x 8 (2K bit)", "mnu2KClick", "mnuRAM_2K_bitClick", 256, "256 Byte (2048 bit)", "00", "FF",
     "00", "7F", "80", 2, 2, 2, 2, 2, Keep, Keep},
    {"512 x 8 (4K bit)",
     "mnu4KClick",
     "mnuRAM_4K_bitClick",
     512,
     "512 Byte (4096 bit)",
     "000",
     "1FF",
     "000",
     "0FF",
     "100",
     3,
     3,
     3,
     3,
     3,
     {AddressListTime::AfterShow, "A0 A4 A8 AC", false},
     {AddressListTime::AfterShow, "A0 A4 A8 AC", false}},
    {"1K x 8 (8K bit)",
     "mnu8KClick",
     "mnuRAM_8K_bitClick",
     1024,
     "1024 Byte (8192 bit)",
     "000",
     "3FF",
     "000",
     "1FF",
     "200",
     3,
     3,
     3,
     3,
     3,
     {AddressListTime::BeforeShow, "A0 A8", true},
     {AddressListTime::AfterShow, "A0 A8", false}},
    {"2K x 8 (16K bit)",
     "mnu16KClick",
     "mnuRAM_16K_bitClick",
     2048,
     "2048 Byte (16384 bit)",
     "000",
     "7FF",
     "000",
     "3FF",
     "400",
     3,
     3,
     3,
     3,
     3,
     {AddressListTime::BeforeShow, "A0", true},
     {AddressListTime::BeforeShow, "A0", false}},
    {"4K x 8 (32K bit)", "mnu4Kx8Click", "mnuRAM_32K_bitClick", 4096, "4096 Byte (32768 bit)",
     nullptr, "FFF", "000", "7FF", "800", 3, 3, 3, 4, 3, Keep, Keep},
    {"8K x 8 (64K bit)", "mnu8Kx8Click", "mnuRAM_64K_bitClick", 8192, "8192 Byte (64K bit)",
     nullptr, "1FFF", "0000", "FFF", "1000", 4, 4, 4, 4, 4, Keep, Keep, 1, "0000"},
    {"16K x 8 (128K bit)", "mnu16Kx8Click", "mnuRAM_128K_bitClick", 16384, "16384 Byte (128K bit)",
     nullptr, "3FFF", "0000", "1FFF", "2000", 4, 4, 4, 4, 4, Keep, Keep},
    {"32K x 8 (256K bit)", "mnu32Kx8Click", "mnuRAM_256K_bitClick", 32768, "32768 Byte (256K bit)",
     nullptr, "7FFF", "0000", "3FFF", "4000", 4, 4, 4, 4, 4, Keep, Keep},
    {"64K x 8 (512K bit)",
     "mnu64Kx8Click",
     "mnuRAM_512K_bitClick",
     65536,
     "65536 Byte (512K bit)",
     nullptr,
     "FFFF",
     "0000",
     "7FFF",
     "8000",
     4,
     4,
     4,
     4,
     4,
     Keep,
     Keep,
     1,
     nullptr,
     true},
}};

} // namespace

// The span views the static array directly, so it stays valid for the whole program.
std::span<const MemoryLauncher> memoryLaunchers() {
    return launchers;
}

// A linear scan that needs an exact byte size, since the sizes are unique. For example, 2048 gives
// the "2K x 8" row, while 300 or 0 gives nullptr. The returned pointer points into the static
// table.
const MemoryLauncher* findMemoryLauncher(int size) {
    for (const MemoryLauncher& l : launchers)
        if (l.size == size)
            return &l;
    return nullptr;
}

} // namespace kelmora
