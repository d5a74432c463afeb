#pragma once

namespace pardune {

// The Device menu's launchers: each group fills its items of the frame window's Device menu.

class TfrmMain;

void installLaunchers(TfrmMain& frame);

void installMemoryLaunchers(TfrmMain& frame);
void installExpertLauncher(TfrmMain& frame);

} // namespace pardune
