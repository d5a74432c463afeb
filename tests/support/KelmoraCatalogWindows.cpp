// Kelmora's half of CatalogWindows: the launcher rig on the default bench made from the chip
// catalogs.

#include "support/CatalogWindows.h"

#include "launchers/Catalog.h"
#include "support/ExpertReadPage.h"
#include "support/LauncherRig.h"
#include "tools/Sequence.h"
#include "tools/Universal_III.h"

#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
using namespace kelmora;

// KelmoraWindows describes each catalog entry as one window row and opens it through LauncherRig,
// with catalog::chooseAdapter and frmMessage passed to CatalogWindowsOn.
class KelmoraWindows : public CatalogWindowsOn<LauncherRig, catalog::chooseAdapter, &frmMessage> {
public:
    KelmoraWindows() {
        // One row per entry in everyEntry's order, so a row's index is the index that open,
        // shownAddress and giveWork look up again; the menu title loses its '&' marks, the chip
        // address is halved (0xA0 gives 0x50), and an empty addressControl string marks a fixed
        // address while a null one gives no control name.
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
                .read = buttonNames(entry->read),
            });
    }
    DeviceWindow* open(std::size_t index) override {
        const catalog::Entry& entry = *catalog::everyEntry().at(index);
        // When the entry's adapter cannot be chosen, nothing is clicked and the row gets no
        // window.
        if (!chooseAdapter(entry.chip.adapter))
            return nullptr;
        // trigger also runs the posted events, so the launched window is already the frame's
        // active one here.
        rig_.trigger(entry.item);
        return rig_.frame->activeDeviceWindow();
    }
    int shownAddress(QWidget& window, std::size_t index) const override {
        // Halved like the row's address so the two compare; -1 when the window shows none.
        const auto address = catalog::shownAddress(window, *catalog::everyEntry().at(index));
        return address ? *address >> 1 : -1;
    }
    // The expert mode opens a data file of one message that reads the entry's chip and makes it
    // its sequence.
    void giveWork(QWidget& window, std::size_t index) override {
        // Only the expert window gets work.
        if (&window != frmMessage.data())
            return;
        // The message reads the entry's chip at its unhalved address; the file lives in folder_.
        openExpertReadPage(rig_.dialogs, folder_, catalog::everyEntry().at(index)->chip.address);
        frmMessage->edtSequenceDblClick();
        if (!frmSequenceEditor)
            qFatal("no sequence editor");
        // Sequence step 1 names that single message.
        frmSequenceEditor->grdSequencer->item(0, 0)->setText(QStringLiteral("1"));
        frmSequenceEditor->btnClose->click();
        // Marks the window unchanged after these edits.
        frmMessage->ExpertModified = false;
    }
    const StatusTable& statusTable() const override { return i2cStatusTable(); }

private:
    // Holds the expert data file for as long as the object lives.
    QTemporaryDir folder_;
};
} // namespace

std::unique_ptr<CatalogWindows> kelmoraCatalogWindows() {
    return std::make_unique<KelmoraWindows>();
}
