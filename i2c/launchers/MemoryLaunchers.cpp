// The memories' catalog: the Device menu's "EEPROM" and "RAM / FRAM" items, one per row of the
// memory launcher table and kind; every click opens one more window of the row's size.

#include "launchers/Catalog.h"
#include "launchers/Launchers.h"

#include "tools/MemoryLaunch.h"

#include <deque>
#include <string>
#include <vector>

namespace kelmora {

namespace {
using catalog::BenchPlace;
using catalog::MemoryWindowSize;
using catalog::Showing;

// The size of the one EEPROM window shown (maximised) before the launcher sets it up; every other
// memory window is set up first.
constexpr int eepromShownFirst = 65536;

// The chips of every size on the default bench. Each window finds its own kind at an address of
// its list: the 512-byte, 1 KB and 2 KB chips answer at 2, 4 and 8 addresses, so the EEPROMs and
// the RAMs of those sizes are spread over adapters of their own.
struct MemoryChips {
    int size;
    BenchPlace eeprom;
    BenchPlace ram;
};
constexpr MemoryChips memoryChips[] = {
    {16, {"24LC00", 0xA0, 3, true}, {"RAM16", 0xA8, 1, true}},
    {128, {"24LC01", 0xA0, 0, true}, {"RAM128", 0xA8, 0, true}},
    {256, {"24LC02", 0xA0, 1, true}, {"PCF8570", 0xA8, 2, true}},
    {512, {"24LC04", 0xA0, 2, true}, {"FM24CL04", 0xA8, 3, true}},
    {1024, {"24LC08", 0xA0, 4, true}, {"RAM1K", 0xA8, 4, true}},
    {2048, {"24LC16", 0xA0, 5, true}, {"FM24CL16", 0xA0, 11, true}},
    {4096, {"24LC32", 0xA0, 6, true}, {"RAM4K", 0xA0, 12, true}},
    {8192, {"24LC64", 0xA0, 7, true}, {"FM24CL64", 0xA0, 13, true}},
    {16384, {"24LC128", 0xA0, 8, true}, {"FM24V01", 0xA0, 14, true}},
    {32768, {"24LC256", 0xA0, 9, true}, {"FM24W256", 0xA0, 15, true}},
    {65536, {"24LC512", 0xA0, 10, true}, {"FM24V05", 0xA0, 16, true}},
};

constexpr const char* readAll[] = {"btnRead"};
} // namespace

namespace catalog {

std::span<const Entry> memoryCatalog() {
    static const std::vector<Entry> entries = [] {
        static std::deque<std::string> names; // the items' objectNames
        std::vector<Entry> list;
        for (const bool eeprom : {true, false}) {
            for (const MemoryChips& chips : memoryChips) {
                const MemoryLauncher& row = *findMemoryLauncher(chips.size);
                std::string name = eeprom ? row.eepromHandler : row.ramHandler;
                name.resize(name.size() - 5); // "Click"
                names.push_back(std::move(name));
                const bool large = chips.size > 2048;
                list.push_back({
                    .menu = eeprom ? &TfrmMain::mnuEEPROM : &TfrmMain::mnuRAM,
                    .item = names.back().c_str(),
                    .caption = row.caption,
                    .windowClass = eeprom ? (large ? "TfrmEEPROM" : "TfrmSmallEE")
                                          : (large ? "TfrmLargeRAM" : "TfrmSmallRAM"),
                    .creation = Creation::PerClick,
                    .variant = MemoryWindowSize{chips.size, eeprom},
                    .showing = eeprom && chips.size == eepromShownFirst ? Showing::First
                                                                        : Showing::BetweenSteps,
                    .chip = eeprom ? chips.eeprom : chips.ram,
                    // One picture of each window class, with its smallest size.
                    .picture = {eeprom ? (large ? "eeprom-large" : "eeprom-small")
                                       : (large ? "ram-large" : "ram-small"),
                                chips.size == 256 || chips.size == 65536},
                    .read = readAll,
                });
            }
        }
        return list;
    }();
    return entries;
}

} // namespace catalog

} // namespace kelmora
