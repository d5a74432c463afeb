#include "Launchers.h"

void installExpanderLaunchers(TfrmMain&) {}
