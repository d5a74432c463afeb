#include "Launchers.h"

// Has an empty body, so calling it adds no menu items.
void installLedSensorLaunchers(TfrmMain&) {}
