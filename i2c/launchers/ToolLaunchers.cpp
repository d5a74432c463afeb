#include "launchers/LauncherKit.h"
#include "launchers/Launchers.h"

#include "shell/Main.h"
#include "tools/Universal_III.h"

namespace kelmora {

// Device > "Universal Modes": the generic tools, each a single window that a later click
// brings to the front.
void installToolLaunchers(TfrmMain& frame) {
    launchers::addItem(frame, frame.mnuUniversalModes, "mnuExpert", "Expert Mode",
                       [&frame](const QString&) { showExpertMode(frame); });
}

} // namespace kelmora
