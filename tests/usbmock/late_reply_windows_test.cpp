// A reply that comes after its read has failed answers no later frame in Kelmora's windows: after
// a Read All whose reply came late or behind a stalled IN, the next Read All shows the chip and
// ends "Transmission successful"; a register read after a late reply shows the register's own
// value. Built twice, on the simulated kit and on the libusb path (where the late reply waits in
// the IN endpoint for the next URB and a stalled endpoint stays halted until it is cleared), with
// the same expectations.

#include "support/ExpanderRig.h"
#include "support/MemRig.h"

using namespace kelmora;

namespace {

const QString Successful = statusText("clGreen", "Transmission successful");

Bytes gridOf(MemoryWindow* window, std::size_t size) {
    const auto& bytes = window->image()->bytes();
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

} // namespace

class LateReplyWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void readAllAfterAFailedRead_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("reply after the time-out") << int(Fault::LateReply);
        QTest::newRow("stalled IN") << int(Fault::StallIn);
    }
    void readAllAfterAFailedRead() {
        QFETCH(int, fault);
        MemRig rig;
        SerialMemory& chip = rig.add(0x50, "24LC512");
        chip.contents() = pattern(65536, 30);
        MemoryWindow* window = rig.open(65536, true);
        window->cmbAddress->setEditText("A0");

        rig.kit.injectFault(rig.id, static_cast<Fault>(fault));
        window->btnReadClick();
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        QVERIFY(!rig.dialogs.messages.empty());

        rig.dialogs.messages.clear();
        window->btnReadClick();
        QCOMPARE(rig.message(), Successful);
        QVERIFY(gridOf(window, 65536) == chip.contents());
        QVERIFY(rig.dialogs.messages.empty());
        // And once more: nothing of the failure is left over.
        window->image()->assign(Bytes(65536, 0));
        window->btnReadClick();
        QCOMPARE(rig.message(), Successful);
        QVERIFY(gridOf(window, 65536) == chip.contents());
    }

    // The late reply is the output register's (FF at power-on); the polarity read that follows
    // shows the polarity register (00).
    void registerReadAfterALateReply() {
        ExpanderRig rig;
        auto* window = rig.pca9554Window(0, 0x40);
        rig.fault(Fault::LateReply);
        click(window, "btnReg1Read");
        QVERIFY2(rig.status().contains("clRed"), qPrintable(rig.status()));
        rig.dialogs.messages.clear();
        click(window, "btnReg2Read");
        QCOMPARE(rig.status(), statusText(0));
        QCOMPARE(text(window, "edtPolarity"), QStringLiteral("00"));
        QCOMPARE(rig.pca9554.reg(2), 0x00);
        click(window, "btnReg1Read");
        QCOMPARE(text(window, "edtOutput"), QStringLiteral("FF"));
        QVERIFY(rig.dialogs.messages.empty());
    }
};

QTEST_MAIN(LateReplyWindowsTest)
#include "late_reply_windows_test.moc"
