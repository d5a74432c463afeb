#include "Launchers.h"

void installMemoryLaunchers(TfrmMain&) {}
