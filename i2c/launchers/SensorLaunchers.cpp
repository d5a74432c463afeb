// The Device menu's items of the temperature sensors, the real-time clock and the bus switches
// and multiplexers. Chips that share a window share its launcher, which opens the same window
// whatever item was clicked: create the window while its form variable is empty (else bring it
// to the front), show it, EnableMenus, then the launcher's own settings.

#include "launchers/LauncherKit.h"
#include "launchers/Launchers.h"

#include "panels/sensors/ControlByteGroup.h"
#include "panels/sensors/LM75.h"
#include "panels/sensors/PCA9543.h"
#include "panels/sensors/PCF8563.h"
#include "panels/sensors/Pca9544.h"
#include "shell/Main.h"

#include "ui/blocks/AddressSelector.h"

#include <QMenu>

namespace kelmora {

namespace {
using launchers::addItems;
using launchers::showOnce;

void mnuPCA9544Click(TfrmMain& frame) {
    showOnce(frmPCA954x, frame);
}

void mnuPCA9543Click(TfrmMain& frame) {
    TfrmPCA9543& window = showOnce(frmPCA9543, frame);
    // Selecting from code runs no change handling; the groups read their lists at each frame.
    window.group(0)->addressList()->select(1);
    for (int group = 1; group < TfrmPCA9543::Groups; ++group)
        window.group(group)->addressList()->select(0);
}

void mnuPCF8563Click(TfrmMain& frame) {
    showOnce(frmPCF8563, frame);
}

void mnuLM75AClick(TfrmMain& frame) {
    showOnce(frmLM75A, frame);
}

} // namespace

void installSensorLaunchers(TfrmMain& frame) {
    addItems(
        frame, frame.mnuMultiplexers,
        {
            {"mnuPCA9540", "PCA9540B  2-Channel Multiplexer", mnuPCA9544Click},
            {"mnuPCA9542", "PCA9542A  2-Channel Multiplexer with Interrupt Logic", mnuPCA9544Click},
            {"mnuPCA9543", "PCA9543A  2-Channel Switch with Interrupt Logic", mnuPCA9543Click},
            {"mnuPCA9544", "PCA9544A  4-Channel Multiplexer with Interrupt Logic", mnuPCA9544Click},
            {"mnuPCA9545", "PCA9545A  4-Channel Switch with Interrupt Logic", mnuPCA9543Click},
            {"mnuPCA9546", "PCA9546A  4-Channel Switch", mnuPCA9543Click},
            {"mnuPCA9547", "PCA9547 8-Channel Multiplexer", mnuPCA9544Click},
            {"mnuPCA9548", "PCA9548A 8-Channel Switch", mnuPCA9543Click},
            {"mnuPCA9549", "PCA9549 Octal Bus Switch", mnuPCA9543Click},
        });
    addItems(frame, frame.mnuRealTimeClocks, {{"mnuPCF8563", "PCF8563", mnuPCF8563Click}});
    addItems(frame, frame.mnuThermalManagement,
             {
                 {"mnuLM75A", "LM75A  Digital Temperature Sensor", mnuLM75AClick},
                 {"mnuLM75B", "LM75B  Digital Temperature Sensor", mnuLM75AClick},
             });
}

} // namespace kelmora
