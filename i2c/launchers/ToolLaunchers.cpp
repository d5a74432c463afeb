// The tools' catalog: Device > "Universal Modes", the generic tools, each a single window that a
// later click brings to the front.

#include "launchers/Catalog.h"
#include "launchers/Launchers.h"

#include "tools/Longi2c.h"
#include "tools/Universal_III.h"

namespace kelmora {

namespace {
void mnuExpertClick(TfrmMain& frame, const catalog::Entry&) {
    showExpertMode(frame);
}

void mnuCustomClick(TfrmMain& frame, const catalog::Entry&) {
    showUserDefinableDevice(frame);
}

const char* const userDeviceRead[] = {"btnRead"};
} // namespace

namespace catalog {

std::span<const Entry> toolCatalog() {
    // The expert window has no address list: its messages name the chip.
    static const Entry entries[] = {
        {&TfrmMain::mnuUniversalModes,
         "mnuExpert",
         "Expert Mode",
         "TfrmMessage",
         Creation::Once,
         mnuExpertClick,
         NoVariant{},
         {"registers256", 0x60},
         "expert",
         {},
         ""},
        // The user-definable device reads the 256 registers of the chip at its address field.
        {&TfrmMain::mnuUniversalModes,
         "UserDefinableDevice",
         "User Definable Device",
         "TfrmLongI2C",
         Creation::Once,
         mnuCustomClick,
         NoVariant{},
         {"registers256", 0xA0, 17},
         "userdevice",
         userDeviceRead},
    };
    return entries;
}

} // namespace catalog

void installToolLaunchers(TfrmMain& frame) {
    for (const catalog::Entry& entry : catalog::toolCatalog())
        catalog::install(frame, entry);
}

} // namespace kelmora
