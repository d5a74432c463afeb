// Adapters plugged and unplugged while Pardune's 64 KB SPI EEPROM window works: a Write All that
// loses its adapter half-way fails and leaves the window usable; plugged back, the adapter is
// listed again and Write All and Verify complete; a second adapter arriving during a Write All is
// listed; one that leaves as its item is chosen leaves the list and the window whole. Every box
// lets queued work run while it is open, as a real one does. Built twice, on the simulated kit and
// on the libusb path, with the same expectations.

#include "spi/tools/memory/SpiMemRig.h"
#include "support/AtProgress.h"

using namespace pardune;

class SpiHotplugWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }

    void unpluggedDuringWriteAllThenBackAndASecondArrives() {
        SpiMemRig rig("25LC512");
        rig.letBoxesRunQueuedWork();
        auto* window = rig.open("mnu64Kx8");
        auto* page = SpiMemRig::child<QComboBox>(window, "cmbPageSize");
        page->setCurrentIndex(page->findText("128"));
        const Bytes image = pattern(65536, 11);
        window->image()->assign(image);
        atProgress(*rig.frame, 50, [&] {
            rig.kit.unplug(0);
            rig.kit.sync();
        });
        SpiMemRig::click(window, "btnWrite");
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        QVERIFY(rig.contents() != image);
        QVERIFY(!rig.dialogs.messages.empty());
        rig.settle();
        QVERIFY(rig.frame->adapterItems().isEmpty() ||
                !rig.frame->adapterItems().front()->isEnabled());
        QVERIFY(SpiMemRig::child<QPushButton>(window, "btnWrite")->isEnabled());

        rig.kit.plug(0);
        rig.settle();
        QCOMPARE(rig.frame->adapterItems().front()->text(), QStringLiteral("SN QV20"));
        rig.dialogs.messages.clear();
        atProgress(*rig.frame, 30, [&] {
            rig.addAdapter(0x19, 0x2003, "QV2100000001");
            rig.kit.sync();
        });
        SpiMemRig::click(window, "btnWrite");
        QCOMPARE(rig.message(), Complete);
        QVERIFY(rig.contents() == image);
        SpiMemRig::click(window, "btnVerify");
        QCOMPARE(rig.message(), Verified);
        QVERIFY(rig.dialogs.messages.empty());
        rig.settle();
        QStringList captions;
        for (QAction* item : rig.frame->adapterItems())
            if (!item->isSeparator())
                captions << item->text();
        QCOMPARE(captions, (QStringList{"SN QV20", "SN QV21"}));
    }

    // The second adapter leaves at its status query as its item is chosen: the box of the failed
    // query lets its departure in.
    void chosenAdapterLeavesWhileItsBoxIsOpen() {
        SpiMemRig rig("25LC512");
        rig.letBoxesRunQueuedWork();
        auto* window = rig.open("mnu64Kx8");
        const int second = rig.addAdapter(0x19, 0x2003, "QV2100000001");
        rig.settle();
        rig.kit.injectFault(second, Fault::UnplugAtOut);
        rig.frame->adapterItems().back()->trigger();
        QVERIFY(!rig.dialogs.messages.empty());
        rig.settle();
        QCOMPARE(rig.frame->adapterItems().size(), 1);
        QCOMPARE(rig.frame->adapterItems().front()->text(), QStringLiteral("SN QV20"));
        QVERIFY(rig.frame->adapterItems().front()->isChecked());
        QCOMPARE(rig.frame->SelectedDevice, QStringLiteral("SN QV20"));
        QCOMPARE(rig.panel(TfrmMain::HardwarePanel), html("clGreen", "Hardware Detected"));

        rig.dialogs.messages.clear();
        const Bytes image = pattern(65536, 12);
        window->image()->assign(image);
        SpiMemRig::click(window, "btnWrite");
        QCOMPARE(rig.message(), Complete);
        QVERIFY(rig.contents() == image);
        QVERIFY(rig.dialogs.messages.empty());
    }
};

QTEST_MAIN(SpiHotplugWindowsTest)
#include "spi_hotplug_windows_test.moc"
