// The tools' catalog: Device > "Universal Modes", the generic tools, each a single window that a
// later click brings to the front.

#include "launchers/Catalog.h"
#include "launchers/Launchers.h"

namespace kelmora {

namespace {
const char* const userDeviceRead[] = {"btnRead"};
} // namespace

namespace catalog {

std::span<const Entry> toolCatalog() {
    // The expert window has no address list: its messages name the chip.
    static const Entry entries[] = {
        {.menu = &TfrmMain::mnuUniversalModes,
         .item = "mnuExpert",
         .caption = "Expert Mode",
         .windowClass = "TfrmMessage",
         .creation = Creation::Once,
         .chip = {.model = "registers256", .address = 0x60},
         .picture = "expert",
         .addressControl = ""},
        // The user-definable device reads the 256 registers of the chip at its address field.
        {.menu = &TfrmMain::mnuUniversalModes,
         .item = "UserDefinableDevice",
         .caption = "User Definable Device",
         .windowClass = "TfrmLongI2C",
         .creation = Creation::Once,
         .chip = {.model = "registers256", .address = 0xA0, .adapter = 17},
         .picture = "userdevice",
         .read = userDeviceRead},
    };
    return entries;
}

} // namespace catalog

void installToolLaunchers(TfrmMain& frame) {
    catalog::installFamily(frame, catalog::toolCatalog());
}

} // namespace kelmora
