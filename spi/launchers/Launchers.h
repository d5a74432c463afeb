#pragma once
// The Device menu's launchers, made from Pardune's catalog (launchers/Catalog.h), and the default
// simulated bench made from it.

#include <string>

class MainFrame;
class QWidget;

namespace pardune {

class TfrmMain;
namespace catalog {
struct Entry;
}

// Adds every catalog entry's item to its sub-menu of the Device menu.
void installLaunchers(TfrmMain& frame);

// The launchers of the catalog's entries: a new memory window of the entry's size (its grid,
// caption, size label, page size and edits as the entry gives them), and the expert window
// (created when there is none, then shown).
QWidget* launchMemoryWindow(MainFrame& frame, const catalog::Entry& entry);
QWidget* launchExpertMode(TfrmMain& frame, const catalog::Entry& entry);

// Pardune's default simulated bench as bench-file text: the adapters of catalog::benchAdapters(),
// each with the memory of the entries placed on it in its SPI socket.
std::string defaultBenchText();

} // namespace pardune
