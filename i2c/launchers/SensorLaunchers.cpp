// The catalog of the temperature sensors, the real-time clock and the bus switches and
// multiplexers. Chips that share a window share its launcher, which opens the same window whatever
// item was clicked: create the window while its form variable is empty (else bring it to the
// front), show it, EnableMenus, then the launcher's own settings.

#include "launchers/Catalog.h"
#include "launchers/LauncherKit.h"
#include "launchers/Launchers.h"

#include "panels/sensors/ControlByteGroup.h"
#include "panels/sensors/LM75.h"
#include "panels/sensors/PCA9541.h"
#include "panels/sensors/PCA9543.h"
#include "panels/sensors/PCF8563.h"
#include "panels/sensors/PCT2022.h"
#include "panels/sensors/PCT2075.h"
#include "panels/sensors/Pca9544.h"
#include "panels/sensors/SA56004.h"
#include "panels/sensors/SE97.h"
#include "panels/sensors/SE98.h"
#include "panels/sensors/ne1617.h"

#include "ui/blocks/AddressSelector.h"

namespace kelmora {

namespace {
using catalog::Creation;
using catalog::Entry;
using launchers::showOnce;

// Serves every entry whose launcher needs nothing beyond showOnce. The template argument is the
// address of a form variable, so each instantiation opens or raises the one window that variable
// holds. For example, launch<&frmLM75A> serves both the LM75A and LM75B items.
template <auto* variable> void launch(TfrmMain& frame, const Entry&) {
    showOnce(*variable, frame);
}

// Five switch items share this launcher (PCA9543, PCA9545, PCA9546, PCA9548, PCA9549). Whichever
// one was clicked, the same window opens and its address lists are reset. A reused window
// therefore loses any addresses the user had picked.
void mnuPCA9543Click(TfrmMain& frame, const Entry&) {
    TfrmPCA9543& window = showOnce(frmPCA9543, frame);
    // Selecting from code runs no change handling; the groups read their lists at each frame.
    window.group(0)->addressList()->select(1);
    // The loop starts at 1, so group 0 keeps index 1 while every later group gets index 0. With
    // three groups, that gives select(1) on group 0, then select(0) on groups 1 and 2.
    for (int group = 1; group < TfrmPCA9543::Groups; ++group)
        window.group(group)->addressList()->select(0);
}

// A new SE97B window on every click; frmSE97 holds the newest.
void SE97DDRMemoryModuleTemperatureSensorwithSPD1Click(TfrmMain& frame, const Entry&) {
    // There is no showOnce here, so no bring-to-front path either. The assignment only moves
    // frmSE97 to the new window; an earlier window is not closed and stays open in the frame.
    frmSE97 = new TfrmSE97(&frame);
    launchers::show(*frmSE97, frame);
}

// Selects "0xE0" on every click (from code: no change handling).
void mnuPCA9541Click(TfrmMain& frame, const Entry&) {
    // Runs even when the window already existed, so each later click puts the list back to its
    // first address over the user's choice.
    showOnce(frmPCA9541, frame).addressList()->select(0);
}

// These lists give each entry the object names of the buttons that read its chip. Entries sharing
// a window class carry their own lists, so the shared window's per-chip buttons stay distinct.
constexpr const char* readAll[] = {"btnReadAll"};
constexpr const char* read9541[] = {"btnReadReg0", "btnReadReg1", "btnReadReg2"};
// The SA56004 lists twelve buttons, one for each register group that its window reads separately.
constexpr const char* readSa56004[] = {
    "btnLocalTemp", "btnReadRemoteTemp",   "btnReadStatus", "btnReadCON",
    "btnReadCR",    "btnReadLocalLimits",  "btnReadRTO",    "btnReadRemoteTempLimits",
    "btnReadID",    "btnReadRemoteT_CRIT", "btnReadT_CRIT", "btnReadTH"};
// Each switch or multiplexer has a single read button named after its chip. The PCA9547 and
// PCA9549 entries reuse the PCA9548 list below.
constexpr const char* read9540[] = {"btnPCA9540Read"};
constexpr const char* read9542[] = {"btnPCA9542Read"};
constexpr const char* read9543[] = {"btnPCA9543Read"};
constexpr const char* read9544[] = {"btnPCA9544Read"};
constexpr const char* read9545[] = {"btnPCA9545Read"};
constexpr const char* read9546[] = {"btnPCA9546Read"};
constexpr const char* read9548[] = {"btnPCA9548Read"}; // also the PCA9547 group's
} // namespace

namespace catalog {

// The table is a function-local static, built on the first call. The span returned at the end
// points into it and stays valid for the rest of the program.
std::span<const Entry> sensorCatalog() {
    constexpr auto switches = &TfrmMain::mnuMultiplexers;
    constexpr auto thermal = &TfrmMain::mnuThermalManagement;
    constexpr auto once = Creation::Once;
    // mux is the shared launcher of the four TfrmPCA954x items (PCA9540B, PCA9542A, PCA9544A,
    // PCA9547). They differ only in caption, chip, read list and address control.
    constexpr auto mux = launch<&frmPCA954x>;
    // These are positional entries. Their order is menu, item, caption, window class, creation,
    // launcher, variant, chip, picture, read buttons and, where given, address control. The chip
    // braces start with model, address and adapter, as in the designated entries of the other
    // catalogs. Only the SE97B entry uses Creation::PerClick, matching a launcher that creates a
    // new window each time.
    static const Entry entries[] = {
        {&TfrmMain::mnuMasterSelector,
         "mnuPCA9541",
         "PCA9541",
         "TfrmPCA9541",
         once,
         mnuPCA9541Click,
         NoVariant{},
         {"PCA9541", 0xE0, 4},
         "pca9541",
         read9541},
        {switches,
         "mnuPCA9540",
         "PCA9540B  2-Channel Multiplexer",
         "TfrmPCA954x",
         once,
         mux,
         NoVariant{},
         {"PCA9540B", 0xE0, 5},
         "pca954x",
         read9540,
         "txtAddress"},
        {switches,
         "mnuPCA9542",
         "PCA9542A  2-Channel Multiplexer with Interrupt Logic",
         "TfrmPCA954x",
         once,
         mux,
         NoVariant{},
         {"PCA9542A", 0xE0, 6},
         "pca954x",
         read9542,
         "cmbPCA9542Address"},
        {switches,
         "mnuPCA9543",
         "PCA9543A  2-Channel Switch with Interrupt Logic",
         "TfrmPCA9543",
         once,
         mnuPCA9543Click,
         NoVariant{},
         {"PCA9543", 0xE2},
         "pca9543",
         read9543,
         "cmbPCA9543Address"},
        {switches,
         "mnuPCA9544",
         "PCA9544A  4-Channel Multiplexer with Interrupt Logic",
         "TfrmPCA954x",
         once,
         mux,
         NoVariant{},
         {"PCA9544A", 0xE0, 7},
         "pca954x",
         read9544,
         "cmbPCA9544Address"},
        {switches,
         "mnuPCA9545",
         "PCA9545A  4-Channel Switch with Interrupt Logic",
         "TfrmPCA9543",
         once,
         mnuPCA9543Click,
         NoVariant{},
         {"PCA9545A", 0xE0, 8},
         "pca9543",
         read9545,
         "cmbPCA9545Address"},
        {switches,
         "mnuPCA9546",
         "PCA9546A  4-Channel Switch",
         "TfrmPCA9543",
         once,
         mnuPCA9543Click,
         NoVariant{},
         {"PCA9546A", 0xE0, 9},
         "pca9543",
         read9546,
         "cmbPCA9546Address"},
        {switches,
         "mnuPCA9547",
         "PCA9547 8-Channel Multiplexer",
         "TfrmPCA954x",
         once,
         mux,
         NoVariant{},
         {"PCA9547", 0xE0, 10},
         "pca954x",
         read9548,
         "cmbPCA9547ddress"},
        {switches,
         "mnuPCA9548",
         "PCA9548A 8-Channel Switch",
         "TfrmPCA9543",
         once,
         mnuPCA9543Click,
         NoVariant{},
         {"PCA9548A", 0xE0, 11},
         "pca9543",
         read9548,
         "cmbPCA9548Address"},
        {switches,
         "mnuPCA9549",
         "PCA9549 Octal Bus Switch",
         "TfrmPCA9543",
         once,
         mnuPCA9543Click,
         NoVariant{},
         {"PCA9549", 0xE0, 12},
         "pca9543",
         read9548,
         "cmbPCA9548Address"},
        {&TfrmMain::mnuRealTimeClocks,
         "mnuPCF8563",
         "PCF8563",
         "TfrmPCF8563",
         once,
         launch<&frmPCF8563>,
         NoVariant{},
         {"PCF8563", 0xA2},
         "pcf8563",
         readAll,
         ""},
        {thermal,
         "mnuLM75A",
         "LM75A  Digital Temperature Sensor",
         "TfrmLM75A",
         once,
         launch<&frmLM75A>,
         NoVariant{},
         {"LM75A", 0x90, 0, true},
         "lm75",
         readAll},
        {thermal,
         "mnuLM75B",
         "LM75B  Digital Temperature Sensor",
         "TfrmLM75A",
         once,
         launch<&frmLM75A>,
         NoVariant{},
         {"LM75B", 0x90, 1, true},
         "lm75",
         readAll},
        {thermal,
         "mnuNE1617A",
         "NE1617(A)  Temperature monitor",
         "TfrmNE1617",
         once,
         launch<&frmNE1617>,
         NoVariant{},
         {"NE1617", 0x30, 3, true},
         "ne1617",
         readAll},
        {thermal,
         "mnuPCT2022",
         "PCT2202 Ultra Low Power 1°C Digital Temperature Sensor",
         "TfrmPCT2022",
         once,
         launch<&frmPCT2022>,
         NoVariant{},
         {"PCT2202", 0x90, 4},
         "pct2202",
         readAll},
        {thermal,
         "mnuPCT2075",
         "PCT2075 1°C Digital Temperature Sensor",
         "TfrmPCT2075",
         once,
         launch<&frmPCT2075>,
         NoVariant{},
         {"PCT2075", 0x50, 4, true},
         "pct2075",
         readAll},
        {thermal,
         "mnuSA56004",
         "SA56004 1°C Digital Temperature Sensor",
         "TfrmSA56004",
         once,
         launch<&frmSA56004>,
         NoVariant{},
         {"SA56004", 0x98, 4, true},
         "sa56004",
         readSa56004},
        {thermal,
         "SE97DDRMemoryModuleTemperatureSensorwithSPD1",
         "SE97B DDR Memory Module Temperature Sensor with SPD",
         "TfrmSE97",
         Creation::PerClick,
         SE97DDRMemoryModuleTemperatureSensorwithSPD1Click,
         NoVariant{},
         {"SE97B", 0x30, 4},
         "se97",
         readAll},
        {thermal,
         "mnuSE98",
         "SE98A SO-DIMM Temperature Sensor",
         "TfrmSE98",
         once,
         launch<&frmSE98>,
         NoVariant{},
         {"SE98A", 0x30, 2},
         "se98",
         readAll},
    };
    // The static array converts to a span over all of its entries.
    return entries;
}

} // namespace catalog

// Installs each entry on the frame in table order. If nothing has asked for the sensor table
// earlier, this first call builds it.
void installSensorLaunchers(TfrmMain& frame) {
    for (const catalog::Entry& entry : catalog::sensorCatalog())
        catalog::install(frame, entry);
}

} // namespace kelmora
