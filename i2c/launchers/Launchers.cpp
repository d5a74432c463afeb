#include "Launchers.h"

void installLaunchers(TfrmMain& frame) {
    installMemoryLaunchers(frame);
    installExpanderLaunchers(frame);
    installToolLaunchers(frame);
    installLedLaunchers(frame);
    installSensorLaunchers(frame);
}
