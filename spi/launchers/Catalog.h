#pragma once
// Pardune's catalog: every window of its Device menu as one entry. An entry is where the item
// stands and its caption, the window it opens and how, what the launcher sets in it (a memory
// window's size, grid and edits), the simulated memory that serves it on the default bench and
// the adapter that memory is on, and the picture the screenshot program takes of it. The Device
// menu, the default bench, the screenshot program and the checks over every entry read it.
//
// A memory window of a new size is one entry here (plus, when no memory of that size and
// addressing kind is simulated yet, one row of the simulator's memory table).

#include "shell/Main.h"
#include "ui/frame/CatalogEntry.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

class QAction;
class QMenu;
class QWidget;

namespace pardune::catalog {

enum class Creation { Once, PerClick };

enum class MemoryWindowClass : unsigned char { SmallEE, EEPROM, ThreeByte, LargeFlash };

// A fill or copy edit as the launcher leaves it: the text (nullptr: the window's own stays) and
// the typing limit (0: the window's own stays).
struct LauncherEdit {
    const char* text = nullptr;
    int length = 0;
};

// What a memory launcher sets on its new window.
struct MemoryWindow {
    MemoryWindowClass window = MemoryWindowClass::SmallEE;
    int rows = 0;                        // grid rows with the header row; 0: no grid
    const char* windowCaption = nullptr; // nullptr: the window keeps its caption
    const char* deviceSize = "";         // lblDeviceSize
    int tag = 0;                         // the flash items' size in MB; 0 for the others
    int pageItem = -1; // the page size item the launcher selects; -1: the window's
    LauncherEdit fillFrom{}, fillTo{}, copyStart{}, copyEnd{}, copyTarget{};
    const char* wordAddress = nullptr; // lblWordAddress set by the launcher; nullptr: the window's
};

struct NoVariant {};
using Variant = std::variant<NoVariant, MemoryWindow>;

// The memory that serves an entry on the default bench: its simulator model (one of
// spiMemoryTypes()) and the adapter whose socket holds it.
using BenchPlace = CatalogBenchPlace;

struct Entry;
// Opens the entry's window (a new one, or the one there) and returns it.
using Launch = QWidget* (*)(TfrmMain& frame, const Entry& entry);

struct Entry {
    QMenu* TfrmMain::*menu = nullptr; // the Device sub-menu that holds the item
    const char* item = "";            // the item's objectName
    const char* caption = "";         // the item's text
    const char* handler = "";         // the item's handler, kept as its "handler" property
    const char* windowClass = "";     // "TfrmSmallEE"
    Creation creation = Creation::PerClick;
    Launch launch = nullptr;
    Variant variant{};
    BenchPlace chip{};
    CatalogPicture picture{}; // pardune-<name>.png
    // The buttons the picture presses, in this order, before it is taken.
    std::span<const char* const> read{};
    bool separatorAfter = false; // a separator follows the item in its menu
};

// Every entry, in the order of the Device menu.
std::span<const Entry> entries();
// The entry of the item `item`; nullptr when there is none.
const Entry* findEntry(std::string_view item);

// Adds the entry's item to its sub-menu (or takes the frame's own item of that objectName); a
// click runs the entry's launcher.
QAction* install(TfrmMain& frame, const Entry& entry);
void installAll(TfrmMain& frame);

// The adapters of the default bench, in order.
using BenchAdapterSpec = CatalogBenchAdapter;
std::span<const BenchAdapterSpec> benchAdapters();

// Makes the bench adapter `adapter` the active one through its Options item, as a user would.
bool chooseAdapter(TfrmMain& frame, int adapter);

} // namespace pardune::catalog
