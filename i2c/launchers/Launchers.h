#pragma once

namespace kelmora {

// The Device menu's launchers: each group fills its sub-menus of the frame window's Device menu.

class TfrmMain;

void installLaunchers(TfrmMain& frame);

void installMemoryLaunchers(TfrmMain& frame);
void installExpanderLaunchers(TfrmMain& frame);
void installToolLaunchers(TfrmMain& frame);
void installLedLaunchers(TfrmMain& frame);
void installSensorLaunchers(TfrmMain& frame);

} // namespace kelmora
