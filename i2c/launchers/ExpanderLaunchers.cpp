// The I/O expanders' catalog: the Device menu's items of the four-register and register-less
// expanders. Each item runs its launcher: create the window (once, or anew on every click), the
// settings that go before showing it (caption, hidden groups), show it, EnableMenus, then the
// other settings (the address list and its item, the unit's DeviceAddress, the fixed address).

#include "launchers/Catalog.h"
#include "launchers/LauncherKit.h"
#include "launchers/Launchers.h"

#include "panels/expanders/DeviceIdGroup.h"
#include "panels/expanders/PCA9670.h"
#include "panels/expanders/PCA9671.h"
#include "panels/expanders/Pca9536.h"
#include "panels/expanders/Pca9554.h"
#include "panels/expanders/Pca9555.h"
#include "panels/expanders/Pca9556.h"
#include "panels/expanders/Pcal6524.h"
#include "panels/expanders/Pcal9538a.h"
#include "panels/expanders/Pcal9555a.h"
#include "panels/expanders/SoftwareResetGroup.h"

#include "ui/blocks/AddressSelector.h"

#include <QGroupBox>
#include <QLabel>

namespace kelmora {

namespace {
using catalog::AddressItem;
using catalog::Creation;
using catalog::Entry;
using catalog::FixedAddress;
using catalog::Groups;
using catalog::PortWindow;
using launchers::show;
using launchers::showOnce;

// Hides the device-ID and software-reset groups. Entries flagged hidden call this before showing
// the window, and PCF8575 calls it after.
void hideResetAndId(PortExpanderPanel& window) {
    window.grbDeviceID->hide();
    window.grbSoftwareReset->hide();
}

// The register-less windows: a new window on every click.
template <class Form>
void launchPortWindow(QPointer<Form>& variable, TfrmMain& frame, const Entry& entry) {
    // std::get throws if the variant holds another type, so every entry that uses this launcher
    // must carry a PortWindow. All the PCA8574 and PCA8575 click entries shown here do.
    const PortWindow& chip = std::get<PortWindow>(entry.variant);
    // Each click creates another window owned by frame. The QPointer then tracks only the newest
    // one, and earlier windows stay open.
    variable = new Form(&frame);
    Form& window = *variable;
    // The caption comes from the entry, so one window class serves PCA8574, PCF8574, PCA9670 and
    // the others under their own titles.
    window.setCaption(QString::fromUtf8(chip.caption));
    if (chip.groups == Groups::HiddenBeforeShowing)
        hideResetAndId(window);
    // The address list is filled and its first item selected only after the window is shown.
    show(window, frame);
    window.cmbAddress->setAddresses(chip.addresses);
    // Item 0 is the first address of the list the entry supplied.
    window.cmbAddress->select(0);
    if (chip.groups == Groups::HiddenAfterShowing)
        hideResetAndId(window);
}

// Used by every 8-bit register-less entry, which all open a TfrmPCA9670.
void mnuPCA8574Click(TfrmMain& frame, const Entry& entry) {
    launchPortWindow(frmPCA9670, frame, entry);
}

// Used by every 16-bit register-less entry, which all open a TfrmPCA9671.
void mnuPCA8575Click(TfrmMain& frame, const Entry& entry) {
    launchPortWindow(frmPCA9671, frame, entry);
}

// PCA9536 and PCA9537 share one window. The label is set again on every click, so the shared
// window shows the fixed address ("0x82" or "0x92") of the entry clicked last.
void mnuPCA9536Click(TfrmMain& frame, const Entry& entry) {
    showOnce(frmPCA9536, frame)
        .lblAddress->setText(QString::fromUtf8(std::get<FixedAddress>(entry.variant).text));
}

// For example, the PCA9538 entry selects list item 16 and sets DeviceAddress to 0xE0, the same
// write address its bench chip uses.
void mnuPCA9554Click(TfrmMain& frame, const Entry& entry) {
    const AddressItem& choice = std::get<AddressItem>(entry.variant);
    showOnce(frmPCA9554, frame).cmbAddress->select(choice.index);
    // This is assigned after the list selection and comes from the same entry.
    Pca9554::DeviceAddress = choice.address;
}

// PCA9556 and PCA9557 open the same window, and the launcher sets nothing in it.
void mnuPCA9556Click(TfrmMain& frame, const Entry&) {
    showOnce(frmPCA9556, frame);
}

void mnuPCA9555Click(TfrmMain& frame, const Entry& entry) {
    const AddressItem& choice = std::get<AddressItem>(entry.variant);
    showOnce(frmPCA9555, frame).cmbAddress->select(choice.index);
    Pca9555::DeviceAddress = choice.address;
}

// The Agile I/O expander windows: created once, nothing set by the launcher.
void mnuPCA6408Click(TfrmMain& frame, const Entry&) {
    // The PCA6408A, PCAL9538 and PCAL9554 entries all open this same window.
    showOnce(frmPCAL9538A, frame);
}

// The PCAL6416A, PCAL9535A, PCAL9539A and PCAL9555A entries all open this window.
void mnuPCAL9555AClick(TfrmMain& frame, const Entry&) {
    showOnce(frmPCAL9555A, frame);
}

// Only the PCAL6524 entry opens this window.
void mnuPCAL6524Click(TfrmMain& frame, const Entry&) {
    showOnce(frmPCAL6524, frame);
}

// The read-button lists: readChip clicks the buttons in the order given and skips any name the
// window lacks.
constexpr const char* readAll[] = {"btnReadAll"};
// For the 24-bit window, whose device ID is read after all the registers.
constexpr const char* readAllWithId[] = {"btnReadAll", "btnReadDeviceID"};
// For the PCA9670-class chips, which read the port and then the device ID.
constexpr const char* readWithId[] = {"btnRead", "btnReadDeviceID"};
// For the PCF8574-type entries, whose windows have their device-ID group hidden.
constexpr const char* readPort[] = {"btnRead"};
// For the PCA9671-class 16-bit chips, which read the ports and then the device ID.
constexpr const char* readPortsWithId[] = {"btnReadPorts", "btnReadDeviceID"};
// For the PCF8575-type entries, which read the ports with no device ID.
constexpr const char* readPorts[] = {"btnReadPorts"};
} // namespace

namespace catalog {

std::span<const Entry> expanderCatalog() {
    // Member pointers to the Device sub-menus; install reaches the actual menu through
    // frame.*entry.menu.
    constexpr auto four = &TfrmMain::mnu4bitIOExpanders;
    constexpr auto eight = &TfrmMain::mnu8bitIOExpanders;
    constexpr auto sixteen = &TfrmMain::mnu16bitIOExpanders;
    // These short names keep each row of the table compact.
    constexpr auto once = Creation::Once;
    constexpr auto perClick = Creation::PerClick;
    constexpr auto twentyFour = &TfrmMain::mnu24bitIOExpanders;
    // Each row gives the sub-menu, the item name, the caption, the window class, the creation
    // mode, the click handler, the variant, the bench chip (model, 8-bit write address and, where
    // given, its adapter), the picture name and the read buttons. The PortWindow rows name other
    // units' address arrays, so the table is a function-local static built on the first call.
    constexpr auto hidden = Groups::HiddenBeforeShowing;
    // Function-local: the address lists of the register-less windows are other units' constants.
    static const Entry entries[] = {
        {four,
         "mnuPCA9536",
         "PCA9536",
         "TfrmPCA9536",
         once,
         mnuPCA9536Click,
         FixedAddress{"0x82"},
         {"PCA9536", 0x82},
         "pca9536",
         readAll},
        {four,
         "mnuPCA9537",
         "PCA9537",
         "TfrmPCA9536",
         once,
         mnuPCA9536Click,
         FixedAddress{"0x92"},
         {"PCA9537", 0x92},
         "pca9536",
         readAll},
        {eight,
         "mnuPCA8574",
         "PCA8574",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCA8574 8-bit IO Expander", PCA9670::PCF8574Addresses, hidden},
         {"PCA8574", 0x40},
         "pcf8574",
         readPort},
        {eight,
         "mnuPCA8574A",
         "PCA8574A",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCA8574A 8-bit IO Expander", PCA9670::PCF8574AAddresses, hidden},
         {"PCA8574A", 0x70},
         "pcf8574",
         readPort},
        {eight,
         "mnuPCA9534",
         "PCA9534",
         "TfrmPCA9554",
         once,
         mnuPCA9554Click,
         AddressItem{8, 0x70},
         {"PCA9534", 0x70, 1},
         "pca9554",
         readAll},
        {eight,
         "mnuPCA9538",
         "PCA9538",
         "TfrmPCA9554",
         once,
         mnuPCA9554Click,
         AddressItem{16, 0xE0},
         {"PCA9538", 0xE0, 1},
         "pca9554",
         readAll},
        {eight,
         "mnuPCA9554",
         "PCA9554",
         "TfrmPCA9554",
         once,
         mnuPCA9554Click,
         AddressItem{0, 0x40},
         {"PCA9554", 0x40, 1},
         "pca9554",
         readAll},
        {eight,
         "mnuPCA9554A",
         "PCA9554A",
         "TfrmPCA9554",
         once,
         mnuPCA9554Click,
         AddressItem{8, 0x70},
         {"PCA9554A", 0x70, 2},
         "pca9554",
         readAll},
        {eight,
         "mnuPCA9556",
         "PCA9556",
         "TfrmPCA9556",
         once,
         mnuPCA9556Click,
         NoVariant{},
         {"PCA9556", 0x30},
         "pca9556",
         readAll},
        {eight,
         "mnuPCA9557",
         "PCA9557",
         "TfrmPCA9556",
         once,
         mnuPCA9556Click,
         NoVariant{},
         {"PCA9557", 0x30, 1},
         "pca9556",
         readAll},
        {eight,
         "mnuPCA9670",
         "PCA9670",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCA9670 8-bit IO Expander", PCA9670::PCA9670Addresses},
         {"PCA9670", 0x20},
         "pca9670",
         readWithId},
        {eight,
         "mnuPCA9672",
         "PCA9672",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCA9672 8-bit I/O Expander", PCA9670::PCA9672Addresses},
         {"PCA9672", 0x20, 1},
         "pca9670",
         readWithId},
        {eight,
         "mnuPCA9674",
         "PCA9674",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCA9674 8-bit I/O Expander", PCA9670::PCA9670Addresses},
         {"PCA9674", 0x20, 2},
         "pca9670",
         readWithId},
        {eight,
         "mnuPCA9674A",
         "PCA9674A",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCA9674A 8-bit I/O Expander", PCA9670::PCA9674AAddresses},
         {"PCA9674A", 0x02},
         "pca9670",
         readWithId},
        {eight,
         "mnuPCF8574",
         "PCF8574",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCF8574 8-bit I/O Expander", PCA9670::PCF8574Addresses, hidden},
         {"PCF8574", 0x40, 2},
         "pcf8574",
         readPort},
        {eight,
         "mnuPCF8574A",
         "PCF8574A",
         "TfrmPCA9670",
         perClick,
         mnuPCA8574Click,
         PortWindow{"PCF8574A 8-bit I/O Expander", PCA9670::PCF8574AAddresses, hidden},
         {"PCF8574A", 0x70, 3},
         "pcf8574",
         readPort},
        {sixteen,
         "mnuPCA8575",
         "PCA8575",
         "TfrmPCA9671",
         perClick,
         mnuPCA8575Click,
         PortWindow{"PCA8575 16-bit I/O Expander", PCA9671::PCF8575Addresses, hidden},
         {"PCA8575", 0x40, 3},
         "pcf8575",
         readPorts},
        {sixteen,
         "mnuPCA9535",
         "PCA9535",
         "TfrmPCA9555",
         once,
         mnuPCA9555Click,
         AddressItem{0, 0x40},
         {"PCA9535", 0x40, 4},
         "pca9555",
         readAll},
        {sixteen,
         "mnuPCA9539",
         "PCA9539",
         "TfrmPCA9555",
         once,
         mnuPCA9555Click,
         AddressItem{8, 0xE8},
         {"PCA9539", 0xE8},
         "pca9555",
         readAll},
        {sixteen,
         "mnuPCA9555",
         "PCA9555",
         "TfrmPCA9555",
         once,
         mnuPCA9555Click,
         AddressItem{0, 0x40},
         {"PCA9555", 0x40, 5},
         "pca9555",
         readAll},
        {sixteen,
         "mnuPCA9671",
         "PCA9671",
         "TfrmPCA9671",
         perClick,
         mnuPCA8575Click,
         PortWindow{"PCA9671 16-bit I/O Expander", PCA9671::PCA9671Addresses},
         {"PCA9671", 0x20, 3},
         "pca9671",
         readPortsWithId},
        {sixteen,
         "mnuPCA9673",
         "PCA9673",
         "TfrmPCA9671",
         perClick,
         mnuPCA8575Click,
         PortWindow{"PCA9673 16-bit I/O Expander", PCA9671::PCA9673Addresses},
         {"PCA9673", 0x20, 4},
         "pca9671",
         readPortsWithId},
        {sixteen,
         "mnuPCA9675",
         "PCA9675",
         "TfrmPCA9671",
         perClick,
         mnuPCA8575Click,
         PortWindow{"PCA9675 16-bit I/O Expander", PCA9671::PCA9671Addresses},
         {"PCA9675", 0x20, 5},
         "pca9671",
         readPortsWithId},
        {sixteen,
         "mnuPCF8575",
         "PCF8575",
         "TfrmPCA9671",
         perClick,
         mnuPCA8575Click,
         PortWindow{"PCF8575 16-bit I/O Expander", PCA9671::PCF8575Addresses,
                    Groups::HiddenAfterShowing},
         {"PCF8575", 0x40, 6},
         "pcf8575",
         readPorts},
        // The Agile I/O expanders (adapters 3 and 4 of the default bench).
        {eight,
         "mnuPCA6408A",
         "PCA6408A",
         "TfrmPCAL9538A",
         once,
         mnuPCA6408Click,
         NoVariant{},
         {"PCAL6408A", 0xE0, 3},
         "pcal9538a",
         readAll},
        {eight,
         "mnuPCAL9538",
         "PCAL9538",
         "TfrmPCAL9538A",
         once,
         mnuPCA6408Click,
         NoVariant{},
         {"PCAL9538", 0xE0},
         "pcal9538a",
         readAll},
        {eight,
         "mnuPCAL9554",
         "PCAL9554",
         "TfrmPCAL9538A",
         once,
         mnuPCA6408Click,
         NoVariant{},
         {"PCAL9554", 0xE0, 2},
         "pcal9538a",
         readAll},
        {sixteen,
         "mnuPCAL6416A",
         "PCAL6416A",
         "TfrmPCAL9555A",
         once,
         mnuPCAL9555AClick,
         NoVariant{},
         {"PCAL6416A", 0x40, 7},
         "pcal9555a",
         readAll},
        {sixteen,
         "mnuPCAL9535A",
         "PCAL9535A",
         "TfrmPCAL9555A",
         once,
         mnuPCAL9555AClick,
         NoVariant{},
         {"PCAL9535A", 0x40, 8},
         "pcal9555a",
         readAll},
        {sixteen,
         "mnuPCAL9539A",
         "PCAL9539A",
         "TfrmPCAL9555A",
         once,
         mnuPCAL9555AClick,
         NoVariant{},
         {"PCAL9539A", 0x40, 9},
         "pcal9555a",
         readAll},
        {sixteen,
         "mnuPCAL9555A",
         "PCAL9555A",
         "TfrmPCAL9555A",
         once,
         mnuPCAL9555AClick,
         NoVariant{},
         {"PCAL9555A", 0x40, 10},
         "pcal9555a",
         readAll},
        {twentyFour,
         "mnuPCAL6524",
         "PCAL6524",
         "TfrmPCAL6524",
         once,
         mnuPCAL6524Click,
         NoVariant{},
         {"PCAL6524", 0x40, 11},
         "pcal6524",
         readAllWithId},
    };
    // The returned span covers the whole array, in menu order.
    return entries;
}

} // namespace catalog

// Installs only this family's items, in table order, through the same install used for every
// catalog.
void installExpanderLaunchers(TfrmMain& frame) {
    for (const catalog::Entry& entry : catalog::expanderCatalog())
        catalog::install(frame, entry);
}

} // namespace kelmora
