#include "Launchers.h"

void installToolLaunchers(TfrmMain&) {}
