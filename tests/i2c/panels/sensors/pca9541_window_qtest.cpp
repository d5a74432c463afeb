// The PCA9541 window on the simulated adapter: the address read from the list at every
// transaction, indicators that write under Auto Write, reads that set indicators without
// writing, Auto Write switched off by any failed write, the chip's two masters, the registers
// the window holds, and the launcher that selects "0xE0" on every click.

#include "support/LauncherRig.h"
#include "support/NackingChip.h"
#include "support/SensorRig.h"

#include "emulator/chips/sensorPca9541.h"
#include "launchers/Catalog.h"
#include "panels/sensors/PCA9541.h"
#include "ui/core/HexText.h"

#include <QCheckBox>
#include <QLocale>
#include <QtTest>

#include <functional>

using namespace kelmora;

namespace {
// Test rig: the PCA9541 model in a NackingChip at 0x75, which is 0xEA in the frames. Item 5 of the
// address list is chosen so the window talks to it.
struct Rig : SensorRig {
    NackingChip* chip = nullptr;
    TfrmPCA9541* w = nullptr;

    Rig() {
        auto inner = std::make_unique<NackingChip>(makeSensorChip("PCA9541", clock));
        chip = &dynamic_cast<NackingChip&>(bus().add(0x75, std::move(inner))); // EA
        w = open<TfrmPCA9541>();
        choose(w, "cmbAddress", 5);
    }
    // A dynamic_cast to a reference throws std::bad_cast if the wrapped chip is not a Pca9541Chip.
    Pca9541Chip& selector() { return dynamic_cast<Pca9541Chip&>(chip->inner()); }
    QStringList sent() { return hexFrames(frames()); }
    int count() { return static_cast<int>(frames().size()); }
};
} // namespace

class Pca9541WindowTest : public QObject {
    Q_OBJECT
private slots:
    void exactFrames();
    void readsSetIndicatorsWithoutWriting();
    void failedWritesSwitchAutoWriteOff();
    void twoMasters();
    void registersHoldWhatMoved();
    void startState();
    void launcherSelectsE0OnEveryClick();
};

void Pca9541WindowTest::exactFrames() {
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        QStringList frames;
    } cases[] = {
        {"BUSON then MYBUS",
         [](QWidget* w) {
             // Auto Write starts on here (see startState), so each indicator click sends the whole
             // register 1 byte. MyOnOff gives 04, and MyGrab adds 01 for 05.
             click(w, "chbMyOnOff");
             QCOMPARE(text(w, "edtReg1"), QStringLiteral("04"));
             click(w, "chbMyGrab");
             QCOMPARE(text(w, "edtReg1"), QStringLiteral("05"));
         },
         {"01 00 00 02 EA 01 04", "01 00 00 02 EA 01 05"}},
        {"register 0 masks and Write",
         [](QWidget* w) {
             // The masks build up in register 0 (08, then 09). Write then sends the held 09 once
             // more.
             click(w, "chbBusLostMsk");
             click(w, "chbIntMsk");
             click(w, "btnWriteReg0");
         },
         {"01 00 00 02 EA 00 08", "01 00 00 02 EA 00 09", "01 00 00 02 EA 00 09"}},
        {"reads of the three registers",
         [](QWidget* w) {
             click(w, "btnReadReg0");
             click(w, "btnReadReg1");
             click(w, "btnReadReg2");
         },
         {"01 40 00 01 00 01 EA EB 00", "01 40 00 01 00 01 EA EB 01",
          "01 40 00 01 00 01 EA EB 02"}},
        {"without Auto Write an indicator only shows",
         [](QWidget* w) {
             // This click turns Auto Write off. MyTestOn then only sets 0x40 in the display and
             // sends nothing.
             click(w, "chbAutoWrite");
             click(w, "chbMyTestOn");
             QCOMPARE(text(w, "edtReg1"), QStringLiteral("40"));
         },
         {}},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Discards anything sent by opening the window and choosing the address, so each case sees
        // only its own frames.
        rig.frames();
        c.act(rig.w);
        QCOMPARE(rig.sent(), c.frames);
        // The status is checked only when the case sent frames; with none, no transaction produced
        // a status.
        if (!c.frames.isEmpty())
            QCOMPARE(rig.status(), statusText(Status::Success));
    }
}

void Pca9541WindowTest::readsSetIndicatorsWithoutWriting() {
    Rig rig;
    // 0x0F sets all four mask bits in register 0 directly, without a click; the next line drops
    // that frame.
    rig.w->WriteByte(0x00, 0x0F);
    rig.frames();
    click(rig.w, "btnReadReg0");
    QCOMPARE(text(rig.w, "edtReg0"), QStringLiteral("0F"));
    for (const char* box : {"chbBusLostMsk", "chbBusOKMsk", "chbBusInitMsk", "chbIntMsk"})
        QVERIFY(ticked(rig.w, box));
    // Clearing register 0 and dropping the frame leaves only the read for the count below.
    rig.w->WriteByte(0x00, 0x00);
    rig.frames();
    click(rig.w, "btnReadReg0");
    for (const char* box : {"chbBusLostMsk", "chbBusOKMsk", "chbBusInitMsk", "chbIntMsk"})
        QVERIFY(!ticked(rig.w, box));
    // The read ticked and unticked four boxes with Auto Write on, yet sent no write.
    QCOMPARE(rig.count(), 1); // reads only, with Auto Write on
    // Status C5: both test bits, the downstream bus on, INT_IN low.
    rig.selector().setOtherMaster(0x40);
    rig.w->WriteByte(0x01, 0x44);
    rig.selector().setPin("INT_IN", false);
    click(rig.w, "btnReadReg2");
    QCOMPARE(text(rig.w, "edtReg2"), QStringLiteral("C5"));
    for (const char* box : {"chbNMyTest", "chbMyTest", "chbBusOK", "chbIntIn"})
        QVERIFY(ticked(rig.w, box));
    QVERIFY(!ticked(rig.w, "chbBusLost") && !ticked(rig.w, "chbBusInitReg2"));
    // A failed read changes nothing.
    rig.chip->refused = {0x02};
    // INT_IN changes, but the refused read leaves edtReg2 at C5.
    rig.selector().setPin("INT_IN", true);
    click(rig.w, "btnReadReg2");
    QCOMPARE(text(rig.w, "edtReg2"), QStringLiteral("C5"));
    QCOMPARE(rig.status(), statusText(Status::DataNack));
}

void Pca9541WindowTest::failedWritesSwitchAutoWriteOff() {
    const struct {
        const char* name;
        std::function<void(Rig&)> fail;
        TAdapterStatus status;
    } cases[] = {
        {"refused register", [](Rig& r) { r.chip->refused = {0x01}; }, Status::DataNack},
        {"frame not sent whole", [](Rig& r) { r.fault(Fault::ShortOut); },
         Status::NoHardwareConnected},
        {"no reply byte", [](Rig& r) { r.fault(Fault::EmptyIn); }, Status::NoHardwareConnected},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Each case breaks the transfer in its own way: a refused register, a frame not sent
        // whole, or a reply missing its byte. The last two report NoHardwareConnected.
        c.fail(rig);
        click(rig.w, "chbMyGrab");
        QCOMPARE(rig.status(), statusText(c.status));
        QVERIFY(!ticked(rig.w, "chbAutoWrite"));
        QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Auto Write Off"));
        // MyGrab's 01 stays shown although the write failed.
        QCOMPARE(text(rig.w, "edtReg1"), QStringLiteral("01")); // the display keeps it
        rig.chip->refused.clear();
        rig.frames();
        // With Auto Write now off, MyOnOff only updates the display (04 added to 01 gives 05).
        click(rig.w, "chbMyOnOff");
        QCOMPARE(rig.count(), 0);
        QCOMPARE(text(rig.w, "edtReg1"), QStringLiteral("05"));
        // Clicking the box turns Auto Write back on, and its text follows.
        click(rig.w, "chbAutoWrite");
        QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Auto Write On"));
    }
}

void Pca9541WindowTest::twoMasters() {
    Rig rig;
    Pca9541Chip& chip = rig.selector();
    QVERIFY(chip.thisMasterHasBus());
    // From here this master no longer has the bus.
    chip.setOtherMaster(0x01); // the other master takes the bus
    QVERIFY(!chip.thisMasterHasBus());
    click(rig.w, "btnReadReg1");
    // Register 1 reads 02, which ticks NMyGrab and leaves MyGrab clear.
    QCOMPARE(text(rig.w, "edtReg1"), QStringLiteral("02"));
    QVERIFY(ticked(rig.w, "chbNMyGrab") && !ticked(rig.w, "chbMyGrab"));
    click(rig.w, "btnReadReg2");
    QVERIFY(ticked(rig.w, "chbBusLost"));
    // This master takes it back (MYBUS equal to NMYBUS) and switches the channel on.
    click(rig.w, "chbMyGrab");
    click(rig.w, "chbMyOnOff");
    QVERIFY(chip.thisMasterHasBus() && chip.downstreamOn());
    // The earlier read at 614 showed BUSLOST; this read returns 04.
    click(rig.w, "btnReadReg2");
    QCOMPARE(text(rig.w, "edtReg2"), QStringLiteral("04")); // BUSLOST cleared by the read
}

// The window holds the registers in a device over the chip's map, which its displays show: what
// each read brought, what each write sent whatever its status, and nothing from a failed read.
void Pca9541WindowTest::registersHoldWhatMoved() {
    Rig rig;
    Pca9541Chip& chip = rig.selector();
    const RegisterDevice& device = rig.w->device();
    // The window's register map has the same registers as selectormap::Pca9541.
    QVERIFY(sameRegisters(rig.w->registerMap(), selectormap::Pca9541));
    for (const RegisterDef& row : rig.w->registerMap())
        QCOMPARE(device.value(row.address), row.reset);
    // Writes directly to the chip model at 0x75 with start, register, value and stop. This
    // bypasses the window and its device.
    const auto wire = [&chip](std::uint8_t reg, std::uint8_t value) {
        chip.start(0x75, false);
        chip.write(reg);
        chip.write(value);
        chip.stop();
    };
    wire(0x00, 0x0A);
    chip.setOtherMaster(0x01);
    // Control and status are captured from the chip before the reads, to compare with what the
    // device holds afterwards.
    const std::uint8_t control = chip.control();
    const std::uint8_t status = chip.status();
    for (const char* read : {"btnReadReg0", "btnReadReg1", "btnReadReg2"})
        click(rig.w, read);
    QCOMPARE(device.value(0x00), 0x0Au);
    QCOMPARE(device.value(0x01), std::uint32_t(control));
    QCOMPARE(device.value(0x02), std::uint32_t(status));
    QCOMPARE(text(rig.w, "edtReg0"), QStringLiteral("0A"));
    // A failed read changes nothing.
    wire(0x00, 0x03);
    // The chip now holds 0x03 in register 0, but the refused read must leave the device and the
    // display at 0x0A.
    rig.chip->refused = {0x00};
    click(rig.w, "btnReadReg0");
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    QCOMPARE(device.value(0x00), 0x0Au);
    QCOMPARE(text(rig.w, "edtReg0"), QStringLiteral("0A"));
    // A write holds what it sent, whatever its status; the display shows it.
    rig.chip->refused = {0x01};
    click(rig.w, "chbMyOnOff");
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    // MyOnOff adds bit 0x04 to the control byte last read.
    const std::uint32_t asked = control | 0x04u;
    QCOMPARE(device.value(0x01), asked);
    QCOMPARE(text(rig.w, "edtReg1"), hexByte(asked));
    rig.chip->refused = {};
    rig.frames();
    // Write Reg1 sends the value the device holds, the one the refused write left there.
    click(rig.w, "btnWriteReg1");
    QCOMPARE(rig.sent(), QStringList{QStringLiteral("01 00 00 02 EA 01 ") + hexByte(asked)});
    QCOMPARE(device.value(0x01), asked);
}

void Pca9541WindowTest::startState() {
    Rig rig;
    QCOMPARE(rig.w->windowTitle(), QStringLiteral("PCA9541 2-to-1 Master Selector"));
    auto* list = control<QComboBox>(rig.w, "cmbAddress");
    // Sixteen addresses, the last being 0xFE.
    QCOMPARE(list->count(), 16);
    QCOMPARE(list->itemText(15), QStringLiteral("0xFE"));
    // Auto Write starts on here, unlike the NE1617 window.
    QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Auto Write On"));
    for (const char* display : {"edtReg0", "edtReg1", "edtReg2"})
        QCOMPARE(text(rig.w, display), QStringLiteral("00"));
    // Status indicators only display; they are disabled.
    QVERIFY(!control(rig.w, "chbBusLost")->isEnabled());
}

void Pca9541WindowTest::launcherSelectsE0OnEveryClick() {
    LauncherRig rig;
    // Adapter 4 is chosen before the window opens.
    QVERIFY(catalog::chooseAdapter(*rig.frame, 4));
    QCOMPARE(rig.item("mnuPCA9541")->text(), QStringLiteral("PCA9541"));
    QVERIFY(rig.frame->mnuMasterSelector->actions().contains(rig.item("mnuPCA9541")));
    rig.trigger("mnuPCA9541");
    QWidget* w = frmPCA9541;
    // Another address is picked; triggering the item again must bring the list back to 0xE0.
    choose(w, "cmbAddress", 3);
    rig.trigger("mnuPCA9541");
    QCOMPARE(frmPCA9541.data(), w);
    QCOMPARE(control<QComboBox>(w, "cmbAddress")->currentText(), QStringLiteral("0xE0"));
    click(w, "btnReadReg1");
    // The read goes to E0/E1, register 01.
    QVERIFY(rig.sent(hexBytes("01 40 00 01 00 01 E0 E1 01")));
    QCOMPARE(rig.status(), statusText(Status::Success));
    rig.closeAll();
    QVERIFY(!frmPCA9541);
}

QTEST_MAIN(Pca9541WindowTest)
#include "pca9541_window_qtest.moc"
