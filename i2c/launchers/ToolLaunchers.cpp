#include "LauncherKit.h"
#include "Launchers.h"

#include "Main.h"
#include "Universal_III.h"

// Device > "Universal Modes": the generic tools, each a single window that a later click
// brings to the front.
void installToolLaunchers(TfrmMain& frame) {
    launchers::addItem(frame, frame.mnuUniversalModes, "mnuExpert", "Expert Mode",
                       [&frame](const QString&) { showExpertMode(frame); });
}
