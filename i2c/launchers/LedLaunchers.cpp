// The LED controllers' catalog: the Device menu's items of the LED blinkers, dimmers and drivers.
// Each launcher creates its window while the form variable is empty (else brings it to the front),
// shows it, calls EnableMenus and then makes its own settings: the PCA9531 launcher selects the
// first address and sets the unit's address with it (selecting from code runs no change
// handling); the PCA9632/PCA9633 launcher sets that unit's address. The two drivers share one
// launcher, which opens the same window whichever item was clicked.
//
// The PWM drivers of eight, sixteen and 24 channels and the PCA9685: the launchers of a pair
// (PCA9624/PCA9634, PCA9622/PCA9635) share one window and give it, before showing it, the caption
// of the chip clicked and the OUTNE and OUTDRV controls of a chip with an OE pin (shown for the
// PCA9634 and PCA9635, hidden for the PCA9624 and PCA9622); after showing, every one of these
// launchers sets the address edit to C0.

#include "launchers/Catalog.h"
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
#include "panels/led/PCA9626.h"
#include "panels/led/PCA9633.h"
#include "panels/led/PCA9634.h"
#include "panels/led/PCA9635.h"
#include "panels/led/PCA9685.h"
#include "panels/led/PCA9955.h"
#include "panels/led/PCA9955A.h"
#include "panels/led/PCA9956A.h"
#include "panels/led/Saa1064.h"

#include "ui/blocks/AddressSelector.h"

namespace kelmora {

namespace {
using catalog::AddressItem;
using catalog::Creation;
using catalog::DriverChip;
using catalog::Entry;
using launchers::showOnce;

template <auto* variable> void launch(TfrmMain& frame, const Entry&) {
    showOnce(*variable, frame);
}

void mnuPCA9531Click(TfrmMain& frame, const Entry& entry) {
    const AddressItem& choice = std::get<AddressItem>(entry.variant);
    showOnce(frmPCA9531, frame).addressList()->select(choice.index);
    PCA9531::Unit.DeviceAddress = choice.address;
}

void mnuPCA9633Click(TfrmMain& frame, const Entry& entry) {
    showOnce(frmPCA9633, frame);
    PCA9633::DeviceAddress = std::get<AddressItem>(entry.variant).address;
}

template <auto* variable> void launchDriver(TfrmMain& frame, const Entry& entry) {
    auto& window = launchers::once(*variable, frame);
    if (const auto* chip = std::get_if<DriverChip>(&entry.variant)) {
        if (chip->caption)
            window.setCaption(QString::fromUtf8(chip->caption));
        window.setOutputControlsShown(chip->outputControls);
    }
    launchers::show(window, frame);
    window.setAddressText(QStringLiteral("C0"));
}

void mnuPCA9685Click(TfrmMain& frame, const Entry&) {
    showOnce(frmPCA9685, frame).setAddressText(QStringLiteral("C0"));
}

// The display driver window uses the frame's open and save dialogs.
void mnuSAA1064Click(TfrmMain& frame, const Entry&) {
    if (!frmSAA1064)
        frmSAA1064 = new TfrmSAA1064(&frame, frame.opnDialog, frame.SavMemory);
    launchers::show(*frmSAA1064, frame);
}

// A new PCA9955A window on every click; the form variable holds the newest.
void mnuPCA9955AClick(TfrmMain& frame, const Entry&) {
    frmPCA9955A = new TfrmPCA9955A(&frame);
    launchers::show(*frmPCA9955A, frame);
}

constexpr const char* readAll[] = {"btnReadAll"};
constexpr const char* readMode2[] = {"btnReadMode2"};
constexpr const char* readStatus[] = {"btnRead"};
} // namespace

namespace catalog {

std::span<const Entry> ledCatalog() {
    constexpr auto once = Creation::Once;
    // The PCA9633 window has an address edit, no list: the launcher sets only the unit's address.
    constexpr AddressItem c0{-1, 0xC0};
    static const Entry entries[] = {
        {&TfrmMain::mnu2bitDevices,
         "mnuPCA9530",
         "PCA9530 LED Dimmer with 8-bit PWM",
         "TfrmPCA9530",
         once,
         launch<&frmPCA9530>,
         NoVariant{},
         {"PCA9530", 0xC2},
         "pca9530",
         readAll},
        {&TfrmMain::mnu2bitDevices,
         "mnuPCA9550",
         "PCA9550 LED Blinker with 8-bit PWM",
         "TfrmPCA9550",
         once,
         launch<&frmPCA9550>,
         NoVariant{},
         {"PCA9550", 0xC0, 1},
         "pca9550",
         readAll},
        {&TfrmMain::mnu4bitDevices,
         "mnuPCA9533",
         "PCA9533 LED Dimmer with 8-bit PWM",
         "TfrmPCA9533",
         once,
         launch<&frmPCA9533>,
         NoVariant{},
         {"PCA9533", 0xC4},
         "pca9533",
         readAll},
        {&TfrmMain::mnu4bitDevices,
         "mnuPCA9553",
         "PCA9553 LED Blinker with 8-bit PWM",
         "TfrmPCA9553",
         once,
         launch<&frmPCA9553>,
         NoVariant{},
         {"PCA9553", 0xC4, 1},
         "pca9553",
         readAll},
        {&TfrmMain::mnu4bitDevices,
         "mnuPCA9632",
         "PCA9632 Low-power LED Driver with 8-bit PWM",
         "TfrmPCA9633",
         once,
         mnuPCA9633Click,
         c0,
         {"PCA9632", 0xC0},
         "pca9633",
         readAll},
        {&TfrmMain::mnu4bitDevices,
         "mnuPCA9633",
         "PCA9633  LED Driver with 8-bit PWM",
         "TfrmPCA9633",
         once,
         mnuPCA9633Click,
         c0,
         {"PCA9633", 0xC0, 2},
         "pca9633",
         readAll},
        {&TfrmMain::mnu8bitDevices,
         "mnuPCA9531",
         "PCA9531 8-bit LED Dimmer with 8-bit PWM",
         "TfrmPCA9531",
         once,
         mnuPCA9531Click,
         AddressItem{0, 0xC0},
         {"PCA9531", 0xC0, 3},
         "pca9531",
         readAll},
        {&TfrmMain::mnu8bitDevices,
         "mnuPCA9551",
         "PCA9551 8-bit LED Blinker with 8-bit PWM",
         "TfrmPCA9551",
         once,
         launch<&frmPCA9551>,
         NoVariant{},
         {"PCA9551", 0xC0, 4},
         "pca9551",
         readAll},
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9532",
         "PCA9532  16-bit LED Dimmer with 8-bit PWM",
         "TfrmPCA9532",
         once,
         launch<&frmPCA9532>,
         NoVariant{},
         {"PCA9532", 0xC0, 5},
         "pca9532",
         readAll},
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9552",
         "PCA9552 16-bit LED Blinker with 8-bit PWM",
         "TfrmPCA9552",
         once,
         launch<&frmPCA9552>,
         NoVariant{},
         {"PCA9552", 0xC0, 6},
         "pca9552",
         readAll},
        // The 8-, 16- and 24-channel PWM drivers and the 12-bit PWM driver.
        {&TfrmMain::mnu8bitDevices,
         "mnuPCA9624",
         "PCA9624  8-bit 100mA 40V LED Driver with 8-bit PWM",
         "TfrmPCA9634",
         once,
         launchDriver<&frmPCA9634>,
         DriverChip{"PCA9624 8-bit FM+ LED Driver", false},
         {"PCA9624", 0xC0, 7},
         "pca9634",
         readAll},
        {&TfrmMain::mnu8bitDevices,
         "mnuPCA9634",
         "PCA9634  8-bit LED Driver with 8-bit PWM",
         "TfrmPCA9634",
         once,
         launchDriver<&frmPCA9634>,
         DriverChip{"PCA9634 8-bit FM+ LED Driver", true},
         {"PCA9634", 0xC0, 8},
         "pca9634",
         readAll},
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9622",
         "PCA9622  16-bit 100mA 40V LED Driver with 8-bit PWM",
         "TfrmPCA9635",
         once,
         launchDriver<&frmPCA9635>,
         DriverChip{"PCA9622 16-bit FM+ LED Driver", false},
         {"PCA9622", 0xC0, 9},
         "pca9635",
         readAll},
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9635",
         "PCA9635  16-bit LED Driver with 8-bit PWM",
         "TfrmPCA9635",
         once,
         launchDriver<&frmPCA9635>,
         DriverChip{"PCA9635 16-bit FM+ LED Driver", true},
         {"PCA9635", 0xC0, 10},
         "pca9635",
         readAll},
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9685",
         "PCA9685  16-channel LED Driver with 12-bit PWM",
         "TfrmPCA9685",
         once,
         mnuPCA9685Click,
         NoVariant{},
         {"PCA9685", 0xC0, 11},
         "pca9685",
         readAll},
        {&TfrmMain::mnu24bitDevices,
         "mnuPCA9626",
         "PCA9626  100mA 40V LED Driver with 8-bit PWM",
         "TfrmPCA9626",
         once,
         launchDriver<&frmPCA9626>,
         DriverChip{nullptr, true},
         {"PCA9626", 0xC0, 12},
         "pca9626",
         readAll},
        // The constant-current drivers and the display driver.
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9955",
         "PCA9955 16-channel  Constant Current LED Driver",
         "TfrmPCA9955",
         once,
         launch<&frmPCA9955>,
         NoVariant{},
         {"PCA9955", 0xC0, 13, true},
         "pca9955",
         readMode2},
        {&TfrmMain::mnu16bitDevices,
         "mnuPCA9955A",
         "PCA9955A 16-channel  Constant Current LED Driver",
         "TfrmPCA9955A",
         Creation::PerClick,
         mnuPCA9955AClick,
         NoVariant{},
         {"PCA9955A", 0x02, 1, true},
         "pca9955a",
         readAll},
        {&TfrmMain::mnu24bitDevices,
         "mnuPCA9956A",
         "PCA9956A  57 mA/20 V constant current LED driver",
         "TfrmPCA9956A",
         once,
         launch<&frmPCA9956A>,
         NoVariant{},
         {"PCA9956A", 0x02, 2, true},
         "pca9956a",
         readAll},
        {&TfrmMain::mnuLEDDriver,
         "mnuSAA1064",
         "SAA1064 LED Driver",
         "TfrmSAA1064",
         once,
         mnuSAA1064Click,
         NoVariant{},
         {"SAA1064", 0x70, 4},
         "saa1064",
         readStatus},
    };
    return entries;
}

} // namespace catalog

void installLedLaunchers(TfrmMain& frame) {
    for (const catalog::Entry& entry : catalog::ledCatalog())
        catalog::install(frame, entry);
}

} // namespace kelmora
