// Pardune's half of CatalogWindows: its frame window on the default bench made from its catalog,
// without the quick-start window.

#include "support/CatalogWindows.h"

#include "launchers/Catalog.h"
#include "support/ParduneLauncherRig.h"

#include <QMenu>

namespace {
using namespace pardune;

class ParduneWindows : public CatalogWindows {
public:
    ParduneWindows() {
        for (const catalog::Entry& entry : catalog::entries())
            windows_.push_back({
                .program = QStringLiteral("Pardune"),
                .menu = ((*bench_.frame).*entry.menu)->title().remove(QLatin1Char('&')),
                .item = QString::fromUtf8(entry.item),
                .caption = QString::fromUtf8(entry.caption),
                .windowClass = QString::fromUtf8(entry.windowClass),
                .adapter = entry.chip.adapter,
                .address = -1,
                .model = QString::fromUtf8(entry.chip.model),
                .fixedAddress = false,
                .addressControl = {},
            });
    }
    const std::vector<CatalogWindow>& windows() const override { return windows_; }
    DeviceWindow* open(std::size_t index) override {
        const catalog::Entry& entry = catalog::entries()[index];
        if (!catalog::chooseAdapter(*bench_.frame, entry.chip.adapter))
            return nullptr;
        bench_.settle();
        bench_.frame->findChild<QAction*>(QString::fromLatin1(entry.item))->trigger();
        QCoreApplication::processEvents();
        return bench_.frame->activeDeviceWindow();
    }
    int shownAddress(QWidget&, std::size_t) const override { return -1; }
    MainFrame& frame() override { return *bench_.frame; }
    SimulatedKit& kit() override { return bench_.kit; }
    ScriptedDialogs& dialogs() override { return bench_.dialogs; }
    void settle() override { bench_.settle(); }

private:
    ParduneLauncherRig bench_;
    std::vector<CatalogWindow> windows_;
};
} // namespace

std::unique_ptr<CatalogWindows> parduneCatalogWindows() {
    return std::make_unique<ParduneWindows>();
}
