// The Device menu's items of the LED blinkers, dimmers and drivers. Each launcher creates its
// window while the form variable is empty (else brings it to the front), shows it, calls
// EnableMenus and then makes its own settings: the PCA9531 launcher selects the first address
// and sets the unit's address with it (selecting from code runs no change handling); the
// PCA9632/PCA9633 launcher sets that unit's address. The two drivers share one launcher, which
// opens the same window whichever item was clicked.

#include "launchers/LauncherKit.h"
#include "launchers/Launchers.h"

#include "panels/led/PCA9530.h"
#include "panels/led/PCA9531.h"
#include "panels/led/PCA9532.h"
#include "panels/led/PCA9533.h"
#include "panels/led/PCA9550.h"
#include "panels/led/PCA9551.h"
#include "panels/led/PCA9552.h"
#include "panels/led/PCA9553.h"
#include "panels/led/PCA9633.h"
#include "shell/Main.h"

#include "ui/blocks/AddressSelector.h"

#include <QMenu>

namespace kelmora {

namespace {
using launchers::addItems;
using launchers::showOnce;

template <class Form, QPointer<Form>* variable> void launch(TfrmMain& frame) {
    showOnce(*variable, frame);
}

void mnuPCA9531Click(TfrmMain& frame) {
    TfrmPCA9531& window = showOnce(frmPCA9531, frame);
    window.addressList()->select(0);
    PCA9531::Unit.DeviceAddress = 0xC0;
}

void mnuPCA9633Click(TfrmMain& frame) {
    showOnce(frmPCA9633, frame);
    PCA9633::DeviceAddress = 0xC0;
}

} // namespace

void installLedLaunchers(TfrmMain& frame) {
    addItems(
        frame, frame.mnu2bitDevices,
        {
            {"mnuPCA9530", "PCA9530 LED Dimmer with 8-bit PWM", launch<TfrmPCA9530, &frmPCA9530>},
            {"mnuPCA9550", "PCA9550 LED Blinker with 8-bit PWM", launch<TfrmPCA9550, &frmPCA9550>},
        });
    addItems(
        frame, frame.mnu4bitDevices,
        {
            {"mnuPCA9533", "PCA9533 LED Dimmer with 8-bit PWM", launch<TfrmPCA9533, &frmPCA9533>},
            {"mnuPCA9553", "PCA9553 LED Blinker with 8-bit PWM", launch<TfrmPCA9553, &frmPCA9553>},
            {"mnuPCA9632", "PCA9632 Low-power LED Driver with 8-bit PWM", mnuPCA9633Click},
            {"mnuPCA9633", "PCA9633  LED Driver with 8-bit PWM", mnuPCA9633Click},
        });
    addItems(frame, frame.mnu8bitDevices,
             {
                 {"mnuPCA9531", "PCA9531 8-bit LED Dimmer with 8-bit PWM", mnuPCA9531Click},
                 {"mnuPCA9551", "PCA9551 8-bit LED Blinker with 8-bit PWM",
                  launch<TfrmPCA9551, &frmPCA9551>},
             });
    addItems(frame, frame.mnu16bitDevices,
             {
                 {"mnuPCA9532", "PCA9532  16-bit LED Dimmer with 8-bit PWM",
                  launch<TfrmPCA9532, &frmPCA9532>},
                 {"mnuPCA9552", "PCA9552 16-bit LED Blinker with 8-bit PWM",
                  launch<TfrmPCA9552, &frmPCA9552>},
             });
}

} // namespace kelmora
