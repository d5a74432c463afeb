#include "launchers/Launchers.h"

namespace pardune {

void installLaunchers(TfrmMain& frame) {
    installMemoryLaunchers(frame);
    installExpertLauncher(frame);
}

} // namespace pardune
