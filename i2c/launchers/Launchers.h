#pragma once

#include <string>

namespace kelmora {

// The Device menu's launchers: each group fills its sub-menus of the frame window's Device menu.

class TfrmMain;

void installLaunchers(TfrmMain& frame);

// The items of the tools' catalog alone.
void installToolLaunchers(TfrmMain& frame);

// Kelmora's default simulated bench as bench-file text, made from the chip catalogs: the adapters
// of catalog::benchAdapters() and the chip of every entry at its place (a chip that serves several
// entries once), memories and sensors in their demonstration state.
std::string defaultBenchText();

} // namespace kelmora
