/*
 * Installs the Device menu's launchers by handing the frame to the catalog.
 */
#include "launchers/Launchers.h"

#include "launchers/Catalog.h"

namespace pardune {

void installLaunchers(TfrmMain& frame) {
    catalog::installAll(frame);
}

} // namespace pardune
