// Adapters plugged and unplugged while Kelmora's 64 KB EEPROM window works: a Write All that loses
// its adapter half-way fails and leaves the window usable; plugged back, the adapter is listed
// again and Write All completes; a second adapter arriving meanwhile is listed; one that leaves
// as it is asked for its state or as its item is chosen leaves the list and the window whole.
// Every box lets queued work run while it is open, as a real one does. Built twice, on
// the simulated kit and on the libusb path (where the adapter's leaving is a udev removal with
// failing URBs), with the same expectations.

#include "emulator/SerialMemory.h"
#include "support/AtProgress.h"
#include "support/KelmoraBench.h"
#include "support/MemRig.h"
#include "tools/MemoryWindow.h"
#include "ui/frame/StatusPanels.h"

#include <QComboBox>
#include <QTest>

#include <memory>

using namespace kelmora;

namespace {

// Kelmora with one adapter, a 24LC512 at A0 and the 64 KB EEPROM window open on it, writing
// pages of 64 bytes.
struct MemoryBench : KelmoraBench {
    int id = addAdapter("QV2000123456");
    SerialMemory& chip = kit.adapter(id).i2c().add(
        0x50, std::make_unique<SerialMemory>(*findMemoryType("24LC512"), clock));
    MemoryWindow* window = nullptr;

    MemoryBench() {
        letBoxesRunQueuedWork();
        start();
        frame->resize(1200, 800);
        window = launchMemoryWindow(*frame, 65536, true);
        window->cmbAddress->setEditText("A0");
        window->cmbPageSize->setCurrentText("64");
    }
    ~MemoryBench() { window->MemoryModified = false; }

    QString message() const { return panel(0); }
};

const QString Successful = html("clGreen", "Transmission successful");
const QString Verified = html("clGreen", "Verification Successful");

} // namespace

class HotplugWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() { isolateSettings(settingsFolder); }
    void init() { clearKelmoraSettings(); }

    void unpluggedDuringWriteAllThenBack() {
        MemoryBench bench;
        const Bytes image = pattern(65536, 7);
        bench.window->image()->assign(image);
        atProgress(*bench.frame, 50, [&] {
            bench.kit.unplug(bench.id);
            bench.kit.sync();
        });
        bench.window->btnWriteClick();
        // A failure: never a success, and the chip short of the image.
        QVERIFY2(bench.message().contains("clRed"), qPrintable(bench.message()));
        QVERIFY(bench.chip.contents() != image);
        QVERIFY(!bench.dialogs.messages.empty());
        QVERIFY(
            bench.dialogs.lastText().startsWith("ReadWritePipesMenu: WDU_GetDeviceInfo() failed") ||
            bench.dialogs.lastText().startsWith("WDU_Transfer() failed"));
        bench.settle();
        QVERIFY(bench.adapterCaptions().isEmpty());
        // The window is usable: not busy, its buttons answer (with no adapter, a failure).
        QVERIFY(!bench.window->isDetached(bench.window->btnWrite));
        QVERIFY(!bench.window->stgMemory()->isBusy());

        // Plugged back: listed again, and Write All and Verify complete.
        bench.plug(bench.id);
        QCOMPARE(bench.adapterCaptions(), QStringList{"SN QV20"});
        bench.dialogs.messages.clear();
        bench.window->btnWriteClick();
        QCOMPARE(bench.message(), Successful);
        QVERIFY(bench.chip.contents() == image);
        bench.clock.sleepMs(10);
        bench.window->btnVerifyClick();
        QCOMPARE(bench.message(), Verified);
        QVERIFY(bench.dialogs.messages.empty());
    }

    // A second adapter leaves at its status query as it arrives, then, plugged back, as its item
    // is chosen: each time the box of the failed query lets its departure in.
    void secondAdapterLeavesWhileABoxIsOpen() {
        MemoryBench bench;
        const int second = bench.addAdapter("QV2100000001", 0x2003, 0x19, false);
        bench.kit.injectFault(second, Fault::UnplugAtOut);
        bench.plug(second);
        QVERIFY(!bench.dialogs.messages.empty());
        QCOMPARE(bench.adapterCaptions(), QStringList{"SN QV20"});
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));

        bench.plug(second);
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20", "SN QV21"}));
        bench.dialogs.messages.clear();
        bench.kit.injectFault(second, Fault::UnplugAtOut);
        bench.adapterItem("SN QV21")->trigger();
        QVERIFY(!bench.dialogs.messages.empty());
        bench.settle();
        QCOMPARE(bench.adapterCaptions(), QStringList{"SN QV20"});
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        QCOMPARE(bench.frame->SelectedDevice, QStringLiteral("SN QV20"));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));

        bench.dialogs.messages.clear();
        const Bytes image = pattern(65536, 9);
        bench.window->image()->assign(image);
        bench.window->btnWriteClick();
        QCOMPARE(bench.message(), Successful);
        QVERIFY(bench.chip.contents() == image);
        QVERIFY(bench.dialogs.messages.empty());
    }

    void secondAdapterArrivesDuringWriteAll() {
        MemoryBench bench;
        const Bytes image = pattern(65536, 8);
        bench.window->image()->assign(image);
        atProgress(*bench.frame, 30, [&] {
            bench.addAdapter("QV2100000001", 0x2003);
            bench.kit.sync();
        });
        bench.window->btnWriteClick();
        QCOMPARE(bench.message(), Successful);
        QVERIFY(bench.chip.contents() == image);
        bench.settle();
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20", "SN QV21"}));
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        bench.clock.sleepMs(10);
        bench.window->btnVerifyClick();
        QCOMPARE(bench.message(), Verified);
        QVERIFY(bench.dialogs.messages.empty());
    }
};

QTEST_MAIN(HotplugWindowsTest)
#include "hotplug_windows_test.moc"
