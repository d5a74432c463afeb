// The tools' catalog: Device > "Universal Modes", the generic tools, each a single window that a
// later click brings to the front.

#include "launchers/Catalog.h"
#include "launchers/Launchers.h"

#include "tools/Universal_III.h"

namespace kelmora {

namespace {
void mnuExpertClick(TfrmMain& frame, const catalog::Entry&) {
    showExpertMode(frame);
}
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
    };
    return entries;
}

} // namespace catalog

void installToolLaunchers(TfrmMain& frame) {
    for (const catalog::Entry& entry : catalog::toolCatalog())
        catalog::install(frame, entry);
}

} // namespace kelmora
