/*
 * Fills the Device menu by handing the frame to catalog::installAll.
 */
#include "launchers/Launchers.h"

#include "launchers/Catalog.h"

namespace kelmora {

void installLaunchers(TfrmMain& frame) {
    catalog::installAll(frame);
}

} // namespace kelmora
