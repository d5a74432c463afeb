#include "launchers/Launchers.h"

#include "shell/Main.h"
#include "tools/Universal_III.h"

namespace pardune {

// "Universal Modes" > "Expert" (mnuExpertClick): the SPI expert mode window, created when there
// is none, then shown.
QWidget* launchExpertMode(TfrmMain& frame, const catalog::Entry&) {
    return showExpertMode(frame);
}

} // namespace pardune
