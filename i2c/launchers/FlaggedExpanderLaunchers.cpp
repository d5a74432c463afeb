// The catalog of the flagged register expanders (PCA9502, PCA9574, PCA9575) and the 40-bit
// expanders: their Device-menu items. The PCA9502, PCA9574 and PCA9575 windows open anew on
// every click and set nothing; the 40-bit window is created once, and the PCA9505 and PCA9506
// give it the eight addresses of these chips, the first one selected (a later PCA9698 click
// keeps this list).

#include "launchers/Catalog.h"

#include "panels/expanders/PCA9698.h"

namespace kelmora {

namespace {
constexpr const char* readAll[] = {"btnReadAll"};
// The PCA9505 and PCA9506 have no OUTCONF, ALLBNK and MODE: their banks register by register.
constexpr const char* readBanks[] = {"btnReadIP", "btnReadOP", "btnReadPOL", "btnReadConfig",
                                     "btnReadMSK"};
} // namespace

namespace catalog {

std::span<const Entry> flaggedExpanderCatalog() {
    constexpr auto eight = &TfrmMain::mnu8bitIOExpanders;
    constexpr auto sixteen = &TfrmMain::mnu16bitIOExpanders;
    constexpr auto forty = &TfrmMain::mnu40bitIOExpanders;
    constexpr auto once = Creation::Once;
    constexpr auto perClickWindow = Creation::PerClick;
    static const Entry entries[] = {
        {.menu = eight,
         .item = "mnuPCA9502",
         .caption = "PCA9502",
         .windowClass = "TfrmPCA9502",
         .creation = perClickWindow,
         .chip = {.model = "PCA9502", .address = 0x90, .adapter = 2},
         .picture = "pca9502",
         .read = readAll},
        {.menu = eight,
         .item = "mnuPCA9574",
         .caption = "PCA9574",
         .windowClass = "TfrmPCA9574",
         .creation = perClickWindow,
         .chip = {.model = "PCA9574", .address = 0x40, .adapter = 12},
         .picture = "pca9574",
         .read = readAll},
        {.menu = sixteen,
         .item = "mnuPCA9575",
         .caption = "PCA9575",
         .windowClass = "TfrmPCA9575",
         .creation = perClickWindow,
         .chip = {.model = "PCA9575", .address = 0x40, .adapter = 13},
         .picture = "pca9575",
         .read = readAll},
        {.menu = forty,
         .item = "mnuPCA9505",
         .caption = "PCA9505",
         .windowClass = "TfrmPCA9698",
         .creation = once,
         .variant =
             AddressItem{.index = 0, .address = 0x40, .addresses = PCA9698::PCA9505Addresses},
         .chip = {.model = "PCA9505", .address = 0x40, .adapter = 14},
         .picture = "pca9698",
         .read = readBanks},
        {.menu = forty,
         .item = "mnuPCA9506",
         .caption = "PCA9506",
         .windowClass = "TfrmPCA9698",
         .creation = once,
         .variant =
             AddressItem{.index = 0, .address = 0x40, .addresses = PCA9698::PCA9505Addresses},
         .chip = {.model = "PCA9506", .address = 0x40, .adapter = 15},
         .picture = "pca9698",
         .read = readBanks},
        {.menu = forty,
         .item = "mnuPCA9698",
         .caption = "PCA9698",
         .windowClass = "TfrmPCA9698",
         .creation = once,
         .chip = {.model = "PCA9698", .address = 0x42, .adapter = 2},
         .picture = {"pca9698", CatalogPicture::Sample},
         .read = readAll},
    };
    return entries;
}

} // namespace catalog

} // namespace kelmora
