// The Device menu's "EEPROM" and "RAM / FRAM" sub-menus of Kelmora's frame window, and what each
// of their 22 windows reads and writes on the default simulated bench.

#include "emulator/BenchFile.h"
#include "emulator/ChipModels.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Launchers.h"
#include "shell/Main.h"
#include "tools/MemoryWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QTest>

using namespace kelmora;

class MemoryMenuTest : public QObject {
    Q_OBJECT
private slots:
    void defaultBench();
};

void MemoryMenuTest::defaultBench() {
    VirtualClock clock;
    setProgramClock(&clock);
    SimulatedKit kit(clock);
    std::string error;
    const auto bench = parseBench(defaultBenchText(), error);
    QVERIFY(bench && applyBench(*bench, kit, error));
    // What every window needs at its address at start (the EEPROM windows "A0", the small RAM
    // window "A8"): 0x50 to 0x57 for the 2 KB EEPROM window, 0x54 to 0x5B for the 2 KB RAM
    // window. Chips the default bench lacks there are added.
    const struct {
        std::uint8_t address;
        const char* model;
    } needed[] = {{0x53, "24LC02"}, {0x54, "RAM1K"}, {0x58, "RAM1K"}};
    for (const auto& chip : needed) {
        I2cBus& bus = kit.adapter(0).i2c();
        if (!bus.deviceAt(chip.address)) {
            qWarning("the default bench has no chip at 0x%02X; %s added", chip.address, chip.model);
            bus.add(chip.address, makeChip(chip.model, clock));
        }
    }
    ScopedScriptedDialogs seam;
    {
        TfrmMain frame(&kit);
        installMemoryLaunchers(frame);
        frame.startLink();
        frame.link().chooseActive(1);
        QCoreApplication::processEvents();
        QStringList report;
        for (const char* menuName : {"EEPROM", "RAM / FRAM"}) {
            QMenu* menu = frame.deviceMenu({QString::fromLatin1(menuName)});
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 11);
            for (QAction* item : menu->actions()) {
                item->trigger();
                auto* window = qobject_cast<MemoryWindow*>(frame.activeDeviceWindow());
                QVERIFY(window);
                QVERIFY(window->windowTitle().endsWith(
                    std::string_view(menuName) == "EEPROM" ? "EEPROM" : "RAM / FRAM"));
                // The large RAM window starts at "A0", the EEPROM; the bench's FRAM is at "A4".
                if (window->config().kind == MemoryKind::LargeRAM)
                    window->cmbAddress->setCurrentIndex(2);
                window->btnReadClick();
                const QString read = frame.pnlStatusBar->panelText(0);
                clock.sleepMs(20);
                window->btnWriteClick();
                const QString written = frame.pnlStatusBar->panelText(0);
                clock.sleepMs(20);
                if (!read.contains("Transmission successful") ||
                    !written.contains("Transmission successful"))
                    report << QStringLiteral("%1 at %2: read %3, write %4")
                                  .arg(window->windowTitle(), window->cmbAddress->currentText(),
                                       read, written);
                window->MemoryModified = false;
                window->close();
            }
        }
        QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));
        frame.hide();
        QObject::disconnect(frame.mdiArea(), nullptr, &frame, nullptr);
    }
    setProgramClock(nullptr);
}

QTEST_MAIN(MemoryMenuTest)
#include "memory_menu_test.moc"
