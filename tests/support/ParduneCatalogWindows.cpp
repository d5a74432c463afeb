// Pardune's half of CatalogWindows: its frame window on the default bench made from its catalog,
// without the quick-start window.

#include "support/CatalogWindows.h"

#include "launchers/Catalog.h"
#include "support/ParduneLauncherRig.h"
#include "tools/Universal_III.h"

#include <QMenu>

namespace {
using namespace pardune;

// ParduneWindows builds its rows from catalog::entries() and opens them by clicking their Device
// menu item on ParduneLauncherRig.
class ParduneWindows
    : public CatalogWindowsOn<ParduneLauncherRig, catalog::chooseAdapter, &frmMessage> {
public:
    ParduneWindows() {
        // Every row has address -1, no fixed address and no address control, which matches
        // shownAddress always giving -1, so no address is compared for Pardune's windows.
        for (const catalog::Entry& entry : catalog::entries())
            windows_.push_back({
                .program = QStringLiteral("Pardune"),
                .menu = ((*rig_.frame).*entry.menu)->title().remove(QLatin1Char('&')),
                .item = QString::fromUtf8(entry.item),
                .caption = QString::fromUtf8(entry.caption),
                .windowClass = QString::fromUtf8(entry.windowClass),
                .adapter = entry.chip.adapter,
                .address = -1,
                .model = QString::fromUtf8(entry.chip.model),
                .fixedAddress = false,
                .addressControl = {},
                .read = buttonNames(entry.read),
            });
    }
    DeviceWindow* open(std::size_t index) override {
        const catalog::Entry& entry = catalog::entries()[index];
        if (!chooseAdapter(entry.chip.adapter))
            return nullptr;
        // The item is found by its objectName in the frame and triggered directly.
        rig_.frame->findChild<QAction*>(QString::fromLatin1(entry.item))->trigger();
        // Runs the window work the launcher posted, so the new window is active by the next line.
        QCoreApplication::processEvents();
        return rig_.frame->activeDeviceWindow();
    }
    int shownAddress(QWidget&, std::size_t) const override { return -1; }
    // The expert mode gets one message that reads the memory's status register, as its
    // sequence too.
    void giveWork(QWidget& window, std::size_t) override {
        if (&window != frmMessage.data())
            return;
        // Row 1 is selected so the paste lands there.
        frmMessage->setCurrentRow(1);
        // The copied row holds the command bytes 05 00 with empty other columns.
        frmMessage->CopyRow = {QStringLiteral("05 00"), {}, {}};
        frmMessage->btnPasteClick();
        // Sequence 01 runs that one message.
        frmMessage->edtSequence->setText(QStringLiteral("01"));
        // Marks the window unchanged after these edits.
        frmMessage->ExpertModified = false;
    }
    // Pardune's windows report through the SPI status table.
    const StatusTable& statusTable() const override { return spiStatusTable(); }
};
} // namespace

std::unique_ptr<CatalogWindows> parduneCatalogWindows() {
    return std::make_unique<ParduneWindows>();
}
