// Kelmora's half of CatalogWindows: the launcher rig on the default bench made from the chip
// catalogs.

#include "support/CatalogWindows.h"

#include "launchers/Catalog.h"
#include "support/LauncherRig.h"

#include <QMenu>

namespace {
using namespace kelmora;

class KelmoraWindows : public CatalogWindows {
public:
    KelmoraWindows() {
        for (const catalog::Entry* entry : catalog::everyEntry())
            windows_.push_back({
                .program = QStringLiteral("Kelmora"),
                .menu = ((*rig_.frame).*entry->menu)->title().remove(QLatin1Char('&')),
                .item = QString::fromUtf8(entry->item),
                .caption = QString::fromUtf8(entry->caption),
                .windowClass = QString::fromUtf8(entry->windowClass),
                .adapter = entry->chip.adapter,
                .address = entry->chip.address >> 1,
                .model = QString::fromUtf8(entry->chip.model),
                .fixedAddress = entry->addressControl && !*entry->addressControl,
                .addressControl =
                    QString::fromUtf8(entry->addressControl ? entry->addressControl : ""),
            });
    }
    const std::vector<CatalogWindow>& windows() const override { return windows_; }
    DeviceWindow* open(std::size_t index) override {
        const catalog::Entry& entry = *catalog::everyEntry().at(index);
        if (!catalog::chooseAdapter(*rig_.frame, entry.chip.adapter))
            return nullptr;
        rig_.trigger(entry.item);
        return rig_.frame->activeDeviceWindow();
    }
    int shownAddress(QWidget& window, std::size_t index) const override {
        const auto address = catalog::shownAddress(window, *catalog::everyEntry().at(index));
        return address ? *address >> 1 : -1;
    }
    MainFrame& frame() override { return *rig_.frame; }
    SimulatedKit& kit() override { return rig_.kit; }
    ScriptedDialogs& dialogs() override { return rig_.dialogs; }
    void settle() override { rig_.settle(); }

private:
    LauncherRig rig_;
    std::vector<CatalogWindow> windows_;
};
} // namespace

std::unique_ptr<CatalogWindows> kelmoraCatalogWindows() {
    return std::make_unique<KelmoraWindows>();
}
