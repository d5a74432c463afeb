#include "Launchers.h"

void installLedLaunchers(TfrmMain&) {}
