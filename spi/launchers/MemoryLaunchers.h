#pragma once
// The 19 launchers of the Device menu's "EEPROM / Flash" sub-menu as a table: one row per size,
// each opening a new window of its class on every click.

#include <span>

class MainFrame;
class QWidget;

namespace pardune {

class TfrmMain;

enum class SpiMemoryWindowClass : unsigned char { SmallEE, EEPROM, ThreeByte, LargeFlash };

// A fill or copy edit as the launcher leaves it: the text (nullptr: the window's own stays) and
// the typing limit (0: the window's own stays).
struct LauncherEdit {
    const char* text = nullptr;
    int length = 0;
};

struct SpiMemoryLauncher {
    const char* name;    // the menu item's objectName: "mnu16Byte"
    const char* caption; // "16 x 8 (128 bit)"
    const char* handler; // "mnu16BClick"
    SpiMemoryWindowClass window;
    int rows;                  // grid rows with the header row; 0: no grid
    const char* windowCaption; // nullptr: the window keeps its caption
    const char* deviceSize;    // lblDeviceSize
    int tag;                   // the flash items' size in MB; 0 for the others
    int pageItem;              // the page size item the launcher selects; -1: the window's
    LauncherEdit fillFrom, fillTo, copyStart, copyEnd, copyTarget;
    const char* wordAddress; // lblWordAddress set by the launcher; nullptr: the window's
    bool separatorAfter;
};

std::span<const SpiMemoryLauncher> spiMemoryLaunchers();

// Creates, fills and shows a new window of the row; its form variable names it.
QWidget* launchSpiMemoryWindow(MainFrame& frame, const SpiMemoryLauncher& launcher);

} // namespace pardune
