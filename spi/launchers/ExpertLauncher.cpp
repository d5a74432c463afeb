#include "launchers/Launchers.h"

namespace pardune {

// "Universal Modes" > "Expert": the SPI expert mode window.
void installExpertLauncher(TfrmMain&) {}

} // namespace pardune
