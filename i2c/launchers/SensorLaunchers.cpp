#include "Launchers.h"

void installSensorLaunchers(TfrmMain&) {}
