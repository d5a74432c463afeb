// Kelmora's half of CatalogWindows: the launcher rig on the default bench made from the chip
// catalogs.

#include "support/CatalogWindows.h"

#include "launchers/Catalog.h"
#include "support/LauncherRig.h"
#include "tools/Sequence.h"
#include "tools/Universal_III.h"

#include <QFile>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
using namespace kelmora;

QStringList names(std::span<const char* const> buttons) {
    QStringList list;
    for (const char* button : buttons)
        list << QString::fromUtf8(button);
    return list;
}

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
                .read = names(entry->read),
            });
    }
    ~KelmoraWindows() override { forgetWork(); }
    const std::vector<CatalogWindow>& windows() const override { return windows_; }
    DeviceWindow* open(std::size_t index) override {
        const catalog::Entry& entry = *catalog::everyEntry().at(index);
        if (!catalog::chooseAdapter(*rig_.frame, entry.chip.adapter))
            return nullptr;
        rig_.trigger(entry.item);
        return rig_.frame->activeDeviceWindow();
    }
    bool chooseAdapter(int adapter) override {
        const bool chosen = catalog::chooseAdapter(*rig_.frame, adapter);
        rig_.settle();
        return chosen;
    }
    int shownAddress(QWidget& window, std::size_t index) const override {
        const auto address = catalog::shownAddress(window, *catalog::everyEntry().at(index));
        return address ? *address >> 1 : -1;
    }
    // The expert mode opens a data file of one message that reads the entry's chip and makes it
    // its sequence.
    void giveWork(QWidget& window, std::size_t index) override {
        if (&window != frmMessage.data())
            return;
        const catalog::Entry& entry = *catalog::everyEntry().at(index);
        const QString path = folder_.filePath(QStringLiteral("read.txt"));
        QFile page(path);
        if (!page.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        const QString address = QString::number(entry.chip.address | 1, 16).toUpper();
        page.write(QStringLiteral("Expert Mode Data File\r\n%1,Read,Yes,0,FF,FF\r\n")
                       .arg(address)
                       .toLatin1());
        page.close();
        rig_.dialogs.files.push_back({path});
        frmMessage->mnuOpenClick();
        frmMessage->edtSequenceDblClick();
        if (!frmSequenceEditor)
            qFatal("no sequence editor");
        frmSequenceEditor->grdSequencer->item(0, 0)->setText(QStringLiteral("1"));
        frmSequenceEditor->btnClose->click();
        frmMessage->ExpertModified = false;
    }
    void forgetWork() override {
        if (frmMessage)
            frmMessage->ExpertModified = false;
    }
    const StatusTable& statusTable() const override { return i2cStatusTable(); }
    MainFrame& frame() override { return *rig_.frame; }
    SimulatedKit& kit() override { return rig_.kit; }
    ScriptedDialogs& dialogs() override { return rig_.dialogs; }
    void settle() override { rig_.settle(); }

private:
    LauncherRig rig_;
    QTemporaryDir folder_;
    std::vector<CatalogWindow> windows_;
};
} // namespace

std::unique_ptr<CatalogWindows> kelmoraCatalogWindows() {
    return std::make_unique<KelmoraWindows>();
}
