#pragma once
// The 22 memory launchers of the Device menu's "EEPROM" and "RAM / FRAM" sub-menus as a table:
// one row per size, with what the launcher sets in a new EEPROM or RAM window of that size (the
// memories' catalog makes one entry of each row and kind).

#include <QString>

#include <span>

namespace kelmora {

// When a launcher replaces a small window's address list, and whether it selects item 0.
enum class AddressListTime : unsigned char { None, BeforeShow, AfterShow };

struct AddressListChange {
    AddressListTime when = AddressListTime::None;
    const char* items = "";   // blank-separated
    bool selectFirst = false; // else no item is selected and the typed text stays
};

struct MemoryLauncher {
    const char* caption;       // the menu item: "16 x 8 (128 bit)"
    const char* eepromHandler; // "mnu16BClick"
    const char* ramHandler;    // "mnuRAM_128_bitClick"
    int size;                  // bytes
    const char* sizeCaption;   // "16 Byte (128 bit)"
    const char* fillFrom;      // nullptr: the window's own text stays
    const char* fillTo;
    const char* copyFrom;
    const char* copyTo;
    const char* copyTarget;
    int fillFromLength;
    int fillToLength;
    int copyFromLength;
    int copyToLength;
    int targetLength;
    AddressListChange eepromList;
    AddressListChange ramList;
    // The page size item a small EEPROM window opens with: "8" (item 1), the page of the 128- and
    // 256-byte chips and half the page of the larger ones; the 16-byte chips take no page
    // writes, only single bytes, so their window opens with "1" (item 0).
    int pageSizeItem = 1;
    // The word address the window opens with (lblWordAddress); nullptr: the window's own.
    const char* wordAddress = nullptr;
    // Whether the EEPROM window shows its split option (chbSplit, the 24LC515's two halves).
    bool eepromSplit = false;
};

std::span<const MemoryLauncher> memoryLaunchers();
const MemoryLauncher* findMemoryLauncher(int size);

} // namespace kelmora
