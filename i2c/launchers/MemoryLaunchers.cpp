#include "Launchers.h"

#include "Main.h"
#include "MemoryLaunch.h"

void installMemoryLaunchers(TfrmMain& frame) {
    installMemoryMenus(frame, frame.mnuEEPROM, frame.mnuRAM);
}
