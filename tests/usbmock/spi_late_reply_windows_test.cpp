// A reply that comes after its read has failed answers no later frame in Pardune's windows: SPI
// replies carry no status byte, so a reply taken for another frame's would pass unnoticed. After a
// Read All whose reply came late or behind a stalled IN, the next Read All of the 64 KB EEPROM
// window shows the chip and ends "SPI Transmission Complete"; the status register read after a
// late reply shows the chip's status register. Built twice, on the simulated kit and on the
// libusb path, with the same expectations.

#include "spi/tools/memory/SpiMemRig.h"

using namespace pardune;

namespace {

Bytes gridOf(SpiMemoryWindow* window) {
    return Bytes(window->image()->bytes().begin(), window->image()->bytes().end());
}

} // namespace

class SpiLateReplyWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }

    void readAllAfterAFailedRead_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("reply after the time-out") << int(Fault::LateReply);
        QTest::newRow("stalled IN") << int(Fault::StallIn);
    }
    void readAllAfterAFailedRead() {
        QFETCH(int, fault);
        SpiMemRig rig("25LC512");
        auto* window = rig.open("mnu64Kx8");
        rig.chip->contents() = pattern(65536, 31);

        rig.kit.injectFault(0, static_cast<Fault>(fault));
        SpiMemRig::click(window, "btnRead");
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        QVERIFY(!rig.dialogs.messages.empty());

        rig.dialogs.messages.clear();
        SpiMemRig::click(window, "btnRead");
        QCOMPARE(rig.message(), Complete);
        QVERIFY(gridOf(window) == rig.contents());
        QVERIFY(rig.dialogs.messages.empty());
        window->image()->assign(Bytes(65536, 0));
        SpiMemRig::click(window, "btnRead");
        QCOMPARE(rig.message(), Complete);
        QVERIFY(gridOf(window) == rig.contents());
    }

    // The late reply is the first block's; the status register read that follows shows the
    // chip's status register (00), not the block's second byte.
    void statusRegisterAfterALateReply() {
        SpiMemRig rig("25LC512");
        auto* window = rig.open("mnu64Kx8");
        rig.chip->contents() = pattern(65536, 32);
        rig.chip->contents()[1] = 0x5A;
        rig.kit.injectFault(0, Fault::LateReply);
        SpiMemRig::click(window, "btnRead");
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        rig.dialogs.messages.clear();
        SpiMemRig::click(window, "btnReadRDSR");
        QCOMPARE(window->instructions->edtRDSR_Data->text(), QStringLiteral("00"));
        QCOMPARE(rig.chip->status(), 0x00);
        QVERIFY(rig.dialogs.messages.empty());
    }
};

QTEST_MAIN(SpiLateReplyWindowsTest)
#include "spi_late_reply_windows_test.moc"
