#include "launchers/Launchers.h"

namespace kelmora {

void installLaunchers(TfrmMain& frame) {
    installMemoryLaunchers(frame);
    installExpanderLaunchers(frame);
    installToolLaunchers(frame);
    installLedLaunchers(frame);
    installSensorLaunchers(frame);
}

} // namespace kelmora
