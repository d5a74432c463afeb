// The catalog of the flagged register expanders (PCA9502, PCA9574, PCA9575) and the 40-bit
// expanders: their Device-menu items and launchers. The PCA9502, PCA9574 and PCA9575 windows
// open anew on every click and set nothing; the 40-bit window is created once.

#include "launchers/Catalog.h"
#include "launchers/LauncherKit.h"

#include "ui/blocks/AddressSelector.h"

#include "panels/expanders/PCA9502.h"
#include "panels/expanders/PCA9574.h"
#include "panels/expanders/PCA9575.h"
#include "panels/expanders/PCA9698.h"

namespace kelmora {

namespace {
using catalog::Creation;
using catalog::Entry;
using launchers::show;
using launchers::showOnce;

// A new window on every click, kept in the form variable until another replaces it.
template <class Form> void perClick(QPointer<Form>& variable, TfrmMain& frame) {
    variable = new Form(&frame);
    show(*variable, frame);
}

void mnuPCA9502Click(TfrmMain& frame, const Entry&) {
    perClick(frmPCA9502, frame);
}

void mnuPCA9574Click(TfrmMain& frame, const Entry&) {
    perClick(frmPCA9574, frame);
}

void mnuPCA9575Click(TfrmMain& frame, const Entry&) {
    perClick(frmPCA9575, frame);
}

void mnuPCA9698Click(TfrmMain& frame, const Entry&) {
    showOnce(frmPCA9698, frame);
}

// PCA9505 and PCA9506: the 40-bit window on the eight addresses of these chips, the first one
// selected (a later PCA9698 click keeps this list).
void mnuPCA9505Click(TfrmMain& frame, const Entry&) {
    TfrmPCA9698& window = showOnce(frmPCA9698, frame);
    window.cmbAddress->setAddresses(PCA9698::PCA9505Addresses);
    window.cmbAddress->select(0);
    PCA9698::DeviceAddress = 0x40;
}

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
        {eight,
         "mnuPCA9502",
         "PCA9502",
         "TfrmPCA9502",
         perClickWindow,
         mnuPCA9502Click,
         NoVariant{},
         {"PCA9502", 0x90, 2},
         "pca9502",
         readAll},
        {eight,
         "mnuPCA9574",
         "PCA9574",
         "TfrmPCA9574",
         perClickWindow,
         mnuPCA9574Click,
         NoVariant{},
         {"PCA9574", 0x40, 12},
         "pca9574",
         readAll},
        {sixteen,
         "mnuPCA9575",
         "PCA9575",
         "TfrmPCA9575",
         perClickWindow,
         mnuPCA9575Click,
         NoVariant{},
         {"PCA9575", 0x40, 13},
         "pca9575",
         readAll},
        {forty,
         "mnuPCA9505",
         "PCA9505",
         "TfrmPCA9698",
         once,
         mnuPCA9505Click,
         NoVariant{},
         {"PCA9505", 0x40, 14},
         "pca9698",
         readBanks},
        {forty,
         "mnuPCA9506",
         "PCA9506",
         "TfrmPCA9698",
         once,
         mnuPCA9505Click,
         NoVariant{},
         {"PCA9506", 0x40, 15},
         "pca9698",
         readBanks},
        {forty,
         "mnuPCA9698",
         "PCA9698",
         "TfrmPCA9698",
         once,
         mnuPCA9698Click,
         NoVariant{},
         {"PCA9698", 0x42, 2},
         {"pca9698", CatalogPicture::Sample},
         readAll},
    };
    return entries;
}

} // namespace catalog

} // namespace kelmora
