// The catalog of the non-volatile register chips (PCA8550, PCA9559, PCA9560, PCA9561): their
// Device-menu items, all opening the one window, created once.

#include "launchers/Catalog.h"
#include "launchers/LauncherKit.h"

#include "panels/expanders/pca8550.h"

namespace kelmora {

namespace {
using catalog::Creation;
using catalog::Entry;
using launchers::showOnce;

void mnuPCA8550Click(TfrmMain& frame, const Entry&) {
    showOnce(frmPCA8550, frame);
}

constexpr const char* read8550[] = {"btn8550Read"};
constexpr const char* read9559[] = {"btn9559Read"};
constexpr const char* read9560[] = {"btnReadPCA9560", "btnPCA9560Mux"};
constexpr const char* read9561[] = {"btnReadEEPROM0", "btnReadEEPROM1", "btnReadEEPROM2",
                                    "btnReadEEPROM3", "btnMuxIn"};
} // namespace

namespace catalog {

std::span<const Entry> nonVolatileCatalog() {
    constexpr auto nonVolatile = &TfrmMain::mnuNonVolatileRegisters;
    constexpr auto once = Creation::Once;
    static const Entry entries[] = {
        {nonVolatile,
         "mnuPCA8550",
         "PCA8550  4-bit Multiplexed/1-Bit Latched 5-Bit",
         "TfrmPCA8550",
         once,
         mnuPCA8550Click,
         NoVariant{},
         {"PCA8550", 0x9C, 2},
         "pca8550",
         read8550,
         "edtPCA8550Address"},
        {nonVolatile,
         "mnuPCA9559",
         "PCA9559  5-bit Multiplexed/1-Bit Latched 6-Bit",
         "TfrmPCA8550",
         once,
         mnuPCA8550Click,
         NoVariant{},
         {"PCA9559", 0x98, 2},
         "pca8550",
         read9559,
         "cmbPCA9559Address"},
        {nonVolatile,
         "mnuPCA9560",
         "PCA9560  Dual 5-bit Multiplexed 1-Bit Latched",
         "TfrmPCA8550",
         once,
         mnuPCA8550Click,
         NoVariant{},
         {"PCA9560", 0x98},
         "pca8550",
         read9560,
         "cmbPCA9560Address"},
        {nonVolatile,
         "mnuPCA9561",
         "PCA9561  Quad 6-bit Multiplexed",
         "TfrmPCA8550",
         once,
         mnuPCA8550Click,
         NoVariant{},
         {"PCA9561", 0x98, 1},
         "pca8550",
         read9561,
         "cmbPCA9561Address"},
    };
    return entries;
}

} // namespace catalog

} // namespace kelmora
