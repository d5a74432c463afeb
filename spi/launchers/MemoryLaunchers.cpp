#include "launchers/Launchers.h"

namespace pardune {

// "EEPROM / Flash": the memory sizes, each opening its window.
void installMemoryLaunchers(TfrmMain&) {}

} // namespace pardune
