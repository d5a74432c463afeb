#pragma once
// Kelmora's chip catalogs: one table per family (expanders, LED controllers, sensors and switches,
// memories, tools). An entry is one item of the Device menu: where it stands and its caption, the
// window it opens and how (once, or anew on every click), what the launcher sets in it (the
// entry's variant data), the simulated chip that serves it on the default bench, and the picture
// the screenshot program takes of it. The Device menu, the default bench, the screenshot program
// and the catalog check over every entry read these tables.
//
// Adding a chip to a family is one entry in its catalog (plus the chip's register table in the
// simulator and, where the chip is really special, a small window class).

#include "shell/Main.h"
#include "ui/frame/CatalogEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace kelmora::catalog {

enum class Creation { Once, PerClick };
// When the launcher shows the window: between the two steps of the entry's variant (what it sets
// before showing, then what it sets after), or first, before either step.
enum class Showing { BetweenSteps, First };

// What tells the chips of one window apart.
struct NoVariant {};
// The register-less expanders (TfrmPCA9670, TfrmPCA9671): the caption, the address list and its
// first item, and the device-ID and software-reset groups hidden before or after showing.
enum class Groups { Shown, HiddenBeforeShowing, HiddenAfterShowing };
struct PortWindow {
    const char* caption;
    std::span<const char* const> addresses;
    Groups groups = Groups::Shown;
};
// The fixed address the window shows (lblAddress).
struct FixedAddress {
    const char* text;
};
// The address list's item the launcher selects (-1: none) and the unit's DeviceAddress it sets
// with it (where the window's class has one); with `addresses`, the list it gives the window first.
struct AddressItem {
    int index = -1;
    std::uint8_t address = 0;
    std::span<const char* const> addresses{};
};
// A memory window of `size` bytes: the launcher sets what the row of the memory launcher table
// for that size gives the EEPROM or the RAM window.
struct MemoryWindowSize {
    int size;
    bool eeprom;
};
// The PWM LED drivers (PCA9624/PCA9634, PCA9622/PCA9635 share a window): the caption the
// launcher gives the window (nullptr: none) and whether it shows the OUTNE and OUTDRV controls
// (nullopt: as they are) before showing it, and the address edit's text after.
struct DriverChip {
    const char* caption = nullptr;
    std::optional<bool> outputControls{};
    const char* addressText = nullptr;
};
// The bus switch window of several groups: the item the first group's address list selects and
// the one every other group's selects.
struct SwitchGroups {
    int first = 0;
    int others = 0;
};
using Variant = std::variant<NoVariant, PortWindow, FixedAddress, AddressItem, MemoryWindowSize,
                             DriverChip, SwitchGroups>;

// The chip that serves an entry on the default bench: its simulator model, its 8-bit write
// address, the adapter and whether it starts in its demonstration state.
using BenchPlace = CatalogBenchPlace;

struct Entry {
    QMenu* TfrmMain::*menu = nullptr; // the Device sub-menu that holds the item
    const char* item = "";            // the item's objectName
    const char* caption = "";         // the item's text
    const char* windowClass = "";     // "TfrmPCA9670", one of the launcher's window classes
    Creation creation = Creation::Once;
    Variant variant{}; // what the launcher sets in the window
    Showing showing = Showing::BetweenSteps;
    BenchPlace chip{};
    CatalogPicture picture{}; // kelmora-<name>.png
    // The buttons that read the chip, pressed in this order for the picture and the check.
    std::span<const char* const> read{};
    // The objectName of the control that takes the address; nullptr: the window's cmbAddress,
    // edtAddress or lblAddress, whichever it has; "": none, the window talks to its chip's fixed
    // address.
    const char* addressControl = nullptr;
};

struct Family {
    const char* name;
    std::span<const Entry> entries;
};

std::span<const Entry> expanderCatalog();
// The flagged register expanders (PCA9502, PCA9574, PCA9575) and the 40-bit expanders.
std::span<const Entry> flaggedExpanderCatalog();
std::span<const Entry> nonVolatileCatalog();
std::span<const Entry> ledCatalog();
std::span<const Entry> sensorCatalog();
std::span<const Entry> memoryCatalog();
std::span<const Entry> toolCatalog();
// Every family, in the order their items are added to the Device menu.
std::span<const Family> families();
// The entries of every family, in that order.
std::vector<const Entry*> everyEntry();
// The entry whose item is `item` ("mnuExpert"); nullptr when none.
const Entry* findEntry(std::string_view item);
// The memories' entry of the EEPROM or RAM window of `size` bytes; nullptr when none.
const Entry* memoryEntry(int size, bool eeprom);

// The launcher of every entry: opens the window of the entry's class (a new one on every click,
// or the one there as the entry's creation says), applies the entry's variant and shows it in
// `frame` (the display driver window opens in Kelmora's frame window only).
DeviceWindow* launch(MainFrame& frame, const Entry& entry);
// True when the launcher opens windows of class `name`.
bool knowsWindowClass(std::string_view name);

// Adds the entry's item to its sub-menu; a click runs the launcher on the entry.
QAction* install(TfrmMain& frame, const Entry& entry);
// Adds the items of one family, and of every family.
void installFamily(TfrmMain& frame, std::span<const Entry> entries);
void installAll(TfrmMain& frame);

// The adapters of the default bench, in order.
using BenchAdapterSpec = CatalogBenchAdapter;
std::span<const BenchAdapterSpec> benchAdapters();

// What the catalog check and the screenshot program do with an entry's window, as a user would:
// make the entry's adapter the active one (its Options item), point the window at the entry's
// chip (false when the window offers no such address) and press the entry's read buttons.
bool chooseAdapter(TfrmMain& frame, int adapter);
bool pointAt(QWidget& window, const Entry& entry);
// The 8-bit write address the entry's window shows in its address control (the list's item, the
// field's text or the fixed label); nullopt when it shows none or the window talks to its chip's
// fixed address.
std::optional<std::uint8_t> shownAddress(QWidget& window, const Entry& entry);
void readChip(QWidget& window, const Entry& entry);

} // namespace kelmora::catalog
