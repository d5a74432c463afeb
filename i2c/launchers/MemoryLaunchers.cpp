#include "launchers/Launchers.h"

#include "shell/Main.h"
#include "tools/MemoryLaunch.h"

namespace kelmora {

void installMemoryLaunchers(TfrmMain& frame) {
    installMemoryMenus(frame, frame.mnuEEPROM, frame.mnuRAM);
}

} // namespace kelmora
