// The catalog of the non-volatile register chips (PCA8550, PCA9559, PCA9560, PCA9561): their
// Device-menu items, all opening the one window, created once.

#include "launchers/Catalog.h"

namespace kelmora {

namespace {
// Each array names the buttons that read one chip. All four entries open the same window class, so
// these lists keep each chip's own read buttons apart within that window.
constexpr const char* read8550[] = {"btn8550Read"};
constexpr const char* read9559[] = {"btn9559Read"};
constexpr const char* read9560[] = {"btnReadPCA9560", "btnPCA9560Mux"};
constexpr const char* read9561[] = {"btnReadEEPROM0", "btnReadEEPROM1", "btnReadEEPROM2",
                                    "btnReadEEPROM3", "btnMuxIn"};
} // namespace

namespace catalog {

// The table is a function-local static, built on the first call. The returned span points into it
// and so stays valid for the rest of the program.
std::span<const Entry> nonVolatileCatalog() {
    constexpr auto nonVolatile = &TfrmMain::mnuNonVolatileRegisters;
    constexpr auto once = Creation::Once;
    // Every entry names TfrmPCA8550 with Creation::Once, so any of the four items reaches one
    // window. addressControl names the control holding each chip's address: an edit for the
    // PCA8550 and a combo box for the other three. The PCA9560 chip gives no adapter, so that
    // field keeps its default.
    static const Entry entries[] = {
        {.menu = nonVolatile,
         .item = "mnuPCA8550",
         .caption = "PCA8550  4-bit Multiplexed/1-Bit Latched 5-Bit",
         .windowClass = "TfrmPCA8550",
         .creation = once,
         .chip = {.model = "PCA8550", .address = 0x9C, .adapter = 2},
         .picture = "pca8550",
         .read = read8550,
         .addressControl = "edtPCA8550Address"},
        {.menu = nonVolatile,
         .item = "mnuPCA9559",
         .caption = "PCA9559  5-bit Multiplexed/1-Bit Latched 6-Bit",
         .windowClass = "TfrmPCA8550",
         .creation = once,
         .chip = {.model = "PCA9559", .address = 0x98, .adapter = 2},
         .picture = "pca8550",
         .read = read9559,
         .addressControl = "cmbPCA9559Address"},
        {.menu = nonVolatile,
         .item = "mnuPCA9560",
         .caption = "PCA9560  Dual 5-bit Multiplexed 1-Bit Latched",
         .windowClass = "TfrmPCA8550",
         .creation = once,
         .chip = {.model = "PCA9560", .address = 0x98},
         .picture = "pca8550",
         .read = read9560,
         .addressControl = "cmbPCA9560Address"},
        {.menu = nonVolatile,
         .item = "mnuPCA9561",
         .caption = "PCA9561  Quad 6-bit Multiplexed",
         .windowClass = "TfrmPCA8550",
         .creation = once,
         .chip = {.model = "PCA9561", .address = 0x98, .adapter = 1},
         .picture = "pca8550",
         .read = read9561,
         .addressControl = "cmbPCA9561Address"},
    };
    return entries;
}

} // namespace catalog

} // namespace kelmora
