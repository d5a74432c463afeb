// The Device menu's "EEPROM" and "RAM / FRAM" sub-menus of Kelmora's frame window: eleven sizes
// each, and every one of the 22 windows reading (the bench's demonstration contents) and writing
// its own chip of the default bench.

#include "launchers/Catalog.h"
#include "shell/Main.h"
#include "support/LauncherRig.h"
#include "tools/MemoryWindow.h"
#include "ui/memory/MemoryGrid.h"
#include "ui/memory/MemoryModel.h"

#include <QComboBox>
#include <QMenu>
#include <QTest>

using namespace kelmora;

class MemoryMenuTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowReadsAndWritesItsChip();
};

void MemoryMenuTest::everyWindowReadsAndWritesItsChip() {
    LauncherRig rig;
    for (QMenu* menu : {rig.frame->mnuEEPROM, rig.frame->mnuRAM})
        QCOMPARE(menu->actions().size(), 11);
    QStringList report;
    for (const catalog::Entry& entry : catalog::memoryCatalog()) {
        QVERIFY(catalog::chooseAdapter(*rig.frame, entry.chip.adapter));
        rig.trigger(entry.item);
        auto* window = qobject_cast<MemoryWindow*>(rig.frame->activeDeviceWindow());
        QVERIFY2(window, entry.item);
        QVERIFY(catalog::pointAt(*window, entry));
        window->btnReadClick();
        const QString read = rig.status();
        // The demonstration contents: a banner naming the chip.
        const MemoryImage& image = *window->editor()->image();
        const QString banner = QString(image.character(0)) + image.character(1);
        rig.clock.sleepMs(20);
        window->btnWriteClick();
        const QString written = rig.status();
        rig.clock.sleepMs(20);
        if (!read.contains("Transmission successful") ||
            !written.contains("Transmission successful") ||
            banner != QString::fromLatin1(entry.chip.model).left(2))
            report << QStringLiteral("%1 at %2: read %3, write %4, text %5")
                          .arg(window->windowTitle(), window->cmbAddress->currentText(), read,
                               written, banner);
        window->MemoryModified = false;
        rig.closeAll();
    }
    QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));
}

QTEST_MAIN(MemoryMenuTest)
#include "memory_menu_test.moc"
