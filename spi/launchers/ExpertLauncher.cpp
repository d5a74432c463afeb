#include "launchers/Launchers.h"

#include "shell/Main.h"
#include "tools/Universal_III.h"

#include <QAction>

namespace pardune {

// "Universal Modes" > "Expert" (mnuExpertClick): the SPI expert mode window, created when there
// is none, then shown.
void installExpertLauncher(TfrmMain& frame) {
    QObject::connect(frame.mnuExpert, &QAction::triggered, &frame,
                     [&frame] { showExpertMode(frame); });
}

} // namespace pardune
