// The four-register and register-less expander windows on the simulated adapter: exact frames,
// field and box semantics, stop rules and substitute statuses under injected faults, and the
// Device ID decode.

#include "support/ExpanderRig.h"

#include "panels/expanders/DeviceIdGroup.h"

#include <functional>

using namespace kelmora;

namespace {
struct FrameCase {
    const char* name;
    std::function<void(ExpanderRig&)> act;
    QStringList frames;
};

const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases{
        {"PCA9536 F5 typed into Output under Auto Write",
         [](ExpanderRig& r) {
             auto* w = r.pca9536Window();
             // Two digits complete the byte, so with Auto Write on this one typing writes register
             // 1 at once. F5 is 1111 0101, so boxes 0 and 2 are ticked, box 3 is not, and bit 1
             // reads Low. In the expected frame 82 is the address, then 01 F5 follows; the 02
             // before them counts those two bytes after the address.
             type(w, "edtOutput", "F5");
             QVERIFY(control<QCheckBox>(w, "chbReg12")->isChecked());
             QVERIFY(control<QCheckBox>(w, "chbReg10")->isChecked());
             QVERIFY(!control<QCheckBox>(w, "chbReg13")->isChecked());
             QCOMPARE(text(w, "chbReg11"), QStringLiteral("Low"));
             // The simulated chip holding F5 shows the write reached the chip, not only the field.
             QCOMPARE(r.pca9536.reg(1), 0xF5);
         },
         {"01 00 00 02 82 01 F5"}},
        {"PCA9537 reads at 92 / 93",
         [](ExpanderRig& r) { click(r.pca9536Window("0x92"), "btnReg2Read"); },
         {"01 40 00 01 00 01 92 93 02"}},
        {"PCA9538 picked, then 0x4A chosen",
         [](ExpanderRig& r) {
             // The first Read goes to E0, the address this window opens at; the combo text is
             // checked before the pick so a wrong start fails here and not in the frame list.
             auto* w = r.pca9554Window(16, 0xE0);
             click(w, "btnReg0Read");
             QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0xE0"));
             // The emitted activated(5) is the pick as the window sees it. The next Read goes to
             // 4A, and each read frame carries an address pair (E0 E1, then 4A 4B) before the
             // register byte.
             emit w->cmbAddress->activated(5);
             click(w, "btnReg0Read");
         },
         {"01 40 00 01 00 01 E0 E1 00", "01 40 00 01 00 01 4A 4B 00"}},
        {"PCA9556 Write All through the I2C routines",
         [](ExpanderRig& r) { click(r.open<TfrmPCA9556>(), "btnWriteAll"); },
         {"01 00 00 02 30 01 00", "01 00 00 02 30 02 F0", "01 00 00 02 30 03 FF"}},
        {"PCA9555 Write Reg 4/5 and 6/7",
         [](ExpanderRig& r) {
             // Auto Write is switched off first so typing the two polarity bytes sends nothing.
             // Each pair Write then sends one frame with three bytes after the address: the even
             // register, then its byte, then the odd register's byte (0F then F0).
             auto* w = r.pca9555Window(8, 0xE8);
             w->chbAutoWrite->click();
             type(w, "edtPolarity0", "0F");
             type(w, "edtPolarity1", "F0");
             click(w, "btnWrite45");
             click(w, "btnWrite67");
             // Register 5 holding F0 shows the second byte of the pair landed on the odd register.
             QCOMPARE(r.pca9539.reg(5), 0xF0);
         },
         {"01 00 00 03 E8 04 0F F0", "01 00 00 03 E8 06 FF FF"}},
        {"PCA9555 Read Inputs and single reads",
         [](ExpanderRig& r) {
             // Pin IO1_0 is pulled low before the window opens. The pair read of register 0 asks
             // for 02 bytes and shows FF for port 0 and FE for port 1, whose bit 0 is clear; the
             // single read of register 5 asks for 01.
             r.pca9539.setPin("IO1_0", false);
             auto* w = r.pca9555Window(8, 0xE8);
             click(w, "btnInputRead");
             QCOMPARE(w->edtRegister0->text(), QStringLiteral("FF"));
             QCOMPARE(w->edtRegister1->text(), QStringLiteral("FE"));
             click(w, "btnRead5");
         },
         {"01 40 00 01 00 02 E8 E9 00", "01 40 00 01 00 01 E8 E9 05"}},
        {"PCF8574A Read",
         [](ExpanderRig& r) {
             // The PCF8574A address list is used; one Read sends exactly one frame and raises no
             // dialog.
             click(r.portWindow<TfrmPCA9670>(PCA9670::PCF8574AAddresses), "btnRead");
         },
         {"01 20 00 01 71"}},
        {"PCA9670 A then 5 typed under Auto Write",
         [](ExpanderRig& r) {
             auto* w = r.portWindow<TfrmPCA9670>(PCA9670::PCA9670Addresses);
             // The lone A is one digit and sends nothing; the second typing completes A5 and
             // writes once. A5 is 1010 0101, so boxes 7, 5, 2 and 0 are ticked and 6 is not, and
             // the latch's low byte follows.
             type(w, "edtWrite", "A");
             type(w, "edtWrite", "A5");
             for (int bit : {7, 5, 2, 0})
                 QVERIFY(w->chbWriteRegister->box(bit)->isChecked());
             QVERIFY(!w->chbWriteRegister->box(6)->isChecked());
             QCOMPARE(r.pca9670.latch() & 0xFF, 0xA5);
         },
         {"01 00 00 01 20 A5"}},
        {"Reset call whatever address is selected",
         [](ExpanderRig& r) {
             // Address index 5 is selected, yet the Reset frame has 00 where write frames put the
             // device address, so the expected frame is the same for any selection.
             auto* w = r.portWindow<TfrmPCA9670>(PCA9670::PCA9670Addresses, 5);
             click(w, "btnReset");
         },
         {"01 00 00 01 00 06"}},
        {"Device ID read",
         [](ExpanderRig& r) {
             // The Device ID read frame carries F8 F9 as its address pair, and its last byte is
             // 22, the address the port writes of this window use in the case below.
             auto* w = r.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses, 1);
             click(w, "btnReadDeviceID");
         },
         {"01 40 00 01 00 03 F8 F9 22"}},
        {"PCA9671 port 0 alone, port 1 both, an item both once",
         [](ExpanderRig& r) {
             auto* w = r.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses, 1);
             // Typing port 0 alone writes one byte (12). Typing port 1 writes both ports, 12 then
             // 34. Clicking box 15 sets the top bit of port 1, 34 | 80 = B4, and writes both
             // again, so the latch ends at B412.
             type(w, "edtWritePort0", "12");
             type(w, "edtWritePort1", "34");
             w->chbWriteRegister->box(15)->click();
             QCOMPARE(text(w, "edtWritePort1"), QStringLiteral("B4"));
             QCOMPARE(r.pca9671.latch(), 0xB412);
         },
         {"01 00 00 01 22 12", "01 00 00 02 22 12 34", "01 00 00 02 22 12 B4"}},
        {"PCA9671 Read Ports 0 and 1",
         [](ExpanderRig& r) {
             // P9 is bit 1 of port 1 (pins 8 to 15): port 1 reads FD, box 9 is clear, and both
             // ports come from one two-byte read frame.
             r.pca9671.setPin("P9", false);
             auto* w = r.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses, 1);
             click(w, "btnReadPorts");
             QCOMPARE(text(w, "edtReadPort1"), QStringLiteral("FD"));
             QVERIFY(!w->chbReadRegister->box(9)->isChecked());
         },
         {"01 20 00 02 23"}},
    };
    return cases;
}
} // namespace

// Each private slot is a QtTest function; a slot ending in _data fills the table that its namesake
// runs once per row.
class ExpanderWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void oneDigitThenLeaving();
    void bitBoxClickWritesUnderAutoWrite();
    void readWritesBackWhereItShould();
    void readAllNeverWritesAndRestoresAutoWrite();
    void quasiReadNeverWritesAndPortZeroReadKeepsPortOneItems();
    void emptyWriteFieldIsAConversionError();
    void failures_data();
    void failures();
    void deviceIdDecode_data();
    void deviceIdDecode();
    void deviceIdFromTheChip();
};

void ExpanderWindowsTest::frames_data() {
    QTest::addColumn<int>("index");
    // Each row carries only its index into the static table; the case name becomes the row tag, so
    // names must stay unique.
    for (std::size_t i = 0; i < frameCases().size(); ++i)
        QTest::newRow(frameCases()[i].name) << int(i);
}

void ExpanderWindowsTest::frames() {
    QFETCH(int, index);
    const FrameCase& c = frameCases()[static_cast<std::size_t>(index)];
    // A fresh rig per row keeps chip registers, recorded frames and dialog messages from leaking
    // between cases.
    ExpanderRig rig;
    c.act(rig);
    // QVERIFY and QCOMPARE inside the lambda only return from the lambda, so a failed check is
    // caught here to skip the frame comparison, which would otherwise report a second failure.
    if (QTest::currentTestFailed())
        return;
    // frames() returns what was recorded since its last call and starts a new list, which the bare
    // rig.frames() calls elsewhere use to drop setup traffic.
    QCOMPARE(hexFrames(rig.frames()), c.frames);
    // The action must finish without any dialog message.
    QVERIFY(rig.dialogs.messages.empty());
}

void ExpanderWindowsTest::oneDigitThenLeaving() {
    ExpanderRig rig;
    auto* w = rig.pca9554Window(0, 0x40);
    // One digit does not complete a byte, so nothing is written yet; the G key is dropped by the
    // field's filter and the text stays 7.
    type(w, "edtOutput", "7");
    QTest::keyClicks(w->edtOutput, QStringLiteral("G")); // the window lets only hex keys through
    QCOMPARE(w->edtOutput->text(), QStringLiteral("7"));
    QVERIFY(rig.frames().empty());
    // Leaving pads 7 to 07 and writes it. 07 is 0000 0111, so bit 2 reads High and bit 3 reads
    // Low.
    leave(w->edtOutput);
    QCOMPARE(w->edtOutput->text(), QStringLiteral("07"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 40 01 07"});
    QCOMPARE(text(w, "chbReg12"), QStringLiteral("High"));
    QCOMPARE(text(w, "chbReg13"), QStringLiteral("Low"));
    // The 16-bit window completes the same way; typing 1 then 2 writes once, after the 2.
    auto* wide = rig.pca9555Window(8, 0xE8);
    // In the 16-bit window the first digit writes nothing and the second completes 12, written
    // once to register 03. 12 is 0001 0010, so boxes 1 and 4 are ticked.
    type(wide, "edtRegister3", "1");
    QVERIFY(rig.frames().empty());
    QTest::keyClicks(control<QLineEdit>(wide, "edtRegister3"), QStringLiteral("2"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 E8 03 12"});
    QVERIFY(control<QCheckBox>(wide, "chbReg31")->isChecked());
    QVERIFY(control<QCheckBox>(wide, "chbReg34")->isChecked());
    // An emptied field that is left becomes 00 and writes register 07 with 00, unlike the empty
    // PCA9670 write field further down, which stays empty.
    type(wide, "edtConfig1", "");
    leave(control(wide, "edtConfig1"));
    QCOMPARE(text(wide, "edtConfig1"), QStringLiteral("00"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 E8 07 00"});
}

void ExpanderWindowsTest::bitBoxClickWritesUnderAutoWrite() {
    ExpanderRig rig;
    auto* w = rig.pca9554Window(0, 0x40);
    // The box carries Tag 32 (bit 5), so the polarity field becomes 20, the box reads Inverted and
    // register 02 is written under Auto Write.
    control<QCheckBox>(w, "chbReg25")->click();
    QCOMPARE(w->edtPolarity->text(), QStringLiteral("20"));
    QCOMPARE(text(w, "chbReg25"), QStringLiteral("Inverted"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 40 02 20"});
    QCOMPARE(control<QCheckBox>(w, "chbReg25")->property("Tag").toUInt(), 32u);
    // Input boxes only display.
    QVERIFY(!control<QCheckBox>(w, "chbReg05")->isEnabled());
    // With Auto Write off the label changes, and the bit 0 box still updates the field (20 | 01 =
    // 21) but sends no frame.
    w->chbAuto->click();
    QCOMPARE(w->chbAuto->text(), QStringLiteral("Auto Write Off"));
    control<QCheckBox>(w, "chbReg20")->click();
    QCOMPARE(w->edtPolarity->text(), QStringLiteral("21"));
    QVERIFY(rig.frames().empty());
}

void ExpanderWindowsTest::readWritesBackWhereItShould() {
    ExpanderRig rig;
    // Four-register windows: a Read under Auto Write writes the value back when it changed.
    auto* w = rig.pca9554Window(0, 0x40);
    // IO0 is pulled low here so the later input read has a known value.
    rig.pca9554.setPin("IO0", false);
    // Output register to 3C behind the window's back.
    {
        // A second window writes 3C to the output register and is deleted; draining its frame
        // leaves the first window's field at its opening FF, unaware of 3C.
        auto* other = rig.pca9554Window(0, 0x40);
        type(other, "edtOutput", "3C");
        delete other;
        rig.frames();
    }
    // The read brings 3C, which differs from the field's FF, so under Auto Write it is written
    // straight back after the read.
    click(w, "btnReg1Read");
    QCOMPARE(w->edtOutput->text(), QStringLiteral("3C"));
    QCOMPARE(hexFrames(rig.frames()),
             (QStringList{"01 40 00 01 00 01 40 41 01", "01 00 00 02 40 01 3C"}));
    // A second read finds 3C already shown, so only the read frame is sent.
    click(w, "btnReg1Read");
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 40 00 01 00 01 40 41 01"});
    click(w, "btnReg0Read"); // the input register is never written
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 40 00 01 00 01 40 41 00"});
    QCOMPARE(w->edtRead->text(), QStringLiteral("FE")); // all pins inputs, IO0 driven low
    // The field's Tag holds the number it shows, here FE.
    QCOMPARE(w->edtRead->property("Tag").toUInt(), 0xFEu);
    QVERIFY(!control<QCheckBox>(w, "chbReg00")->isChecked());
    QCOMPARE(text(w, "chbReg01"), QStringLiteral("High"));
    // The 16-bit window: a pair read writes back each field that changed, one write each.
    auto* wide = rig.pca9555Window(8, 0xE8);
    // Auto Write is off while 00 is typed into register 2, so the chip keeps FF. After switching
    // it back on, the pair read finds register 2 changed (00 to FF) and writes only that field;
    // register 3 is unchanged and gets no write.
    wide->chbAutoWrite->click();
    type(wide, "edtRegister2", "00"); // not written: the chip keeps FF
    wide->chbAutoWrite->click();
    click(wide, "btnRead23");
    QCOMPARE(hexFrames(rig.frames()),
             (QStringList{"01 40 00 01 00 02 E8 E9 02", "01 00 00 02 E8 02 FF"}));
}

void ExpanderWindowsTest::readAllNeverWritesAndRestoresAutoWrite() {
    ExpanderRig rig;
    auto* w = rig.pca9554Window(0, 0x40);
    // Output and configuration are set to 00 on the chip, and the setup frames are dropped.
    type(w, "edtOutput", "00");
    type(w, "edtConfig", "00");
    rig.frames();
    // A fresh window opens at its own starting values; Read All sends one read per register 0 to 3
    // and no writes, though the fields change to 00.
    auto* fresh = rig.pca9554Window(0, 0x40);
    click(fresh, "btnReadAll");
    QCOMPARE(hexFrames(rig.frames()),
             (QStringList{"01 40 00 01 00 01 40 41 00", "01 40 00 01 00 01 40 41 01",
                          "01 40 00 01 00 01 40 41 02", "01 40 00 01 00 01 40 41 03"}));
    QCOMPARE(fresh->edtOutput->text(), QStringLiteral("00"));
    QCOMPARE(fresh->edtConfig->text(), QStringLiteral("00"));
    // Auto Write is on again after Read All.
    QVERIFY(fresh->chbAuto->isOn());
    auto* wide = rig.pca9555Window(8, 0xE8);
    type(wide, "edtPolarity1", "5A");
    rig.frames();
    // The 16-bit window behaves the same: four pair reads only, and polarity 1 shows the 5A set by
    // the earlier window.
    auto* wide2 = rig.pca9555Window(8, 0xE8);
    click(wide2, "btnReadAll");
    QCOMPARE(rig.frames().size(), std::size_t(4));
    QCOMPARE(text(wide2, "edtPolarity1"), QStringLiteral("5A"));
    QVERIFY(wide2->chbAutoWrite->isOn());
    // PCA9556: the input opens undefined and follows its first read.
    auto* eight = rig.open<TfrmPCA9556>();
    QCOMPARE(text(eight, "edtRead"), QStringLiteral("XX"));
    QCOMPARE(control<QCheckBox>(eight, "chbReg07")->checkState(), Qt::PartiallyChecked);
    QCOMPARE(text(eight, "chbReg07"), QStringLiteral("Undefined"));
    click(eight, "btnReadAll");
    QCOMPARE(text(eight, "edtRead"), QStringLiteral("0F")); // F0 polarity over high inputs
    QCOMPARE(text(eight, "chbReg07"), QStringLiteral("Low"));
    QCOMPARE(rig.frames().size(), std::size_t(4));
}

void ExpanderWindowsTest::quasiReadNeverWritesAndPortZeroReadKeepsPortOneItems() {
    ExpanderRig rig;
    auto* w = rig.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses, 1);
    // P12 is pulled low and both ports are read once, so box 12 is clear and box 13 is ticked; the
    // frames are then dropped.
    rig.pca9671.setPin("P12", false);
    click(w, "btnReadPorts");
    rig.frames();
    // Pins 7 to 4 are pulled low, so a port 0 read gives 0F (boxes 3 ticked, 7 clear); one
    // one-byte read frame is sent and the port 1 boxes keep the states of the earlier read.
    rig.pca9671.setPin("P7", false);
    rig.pca9671.setPin("P6", false);
    rig.pca9671.setPin("P5", false);
    rig.pca9671.setPin("P4", false);
    click(w, "btnReadPort0");
    QCOMPARE(text(w, "edtReadPort0"), QStringLiteral("0F"));
    QVERIFY(w->chbReadRegister->box(3)->isChecked());
    QVERIFY(!w->chbReadRegister->box(7)->isChecked());
    QVERIFY(!w->chbReadRegister->box(12)->isChecked()); // port 1 items as they were
    QVERIFY(w->chbReadRegister->box(13)->isChecked());
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 20 00 01 23"});
}

void ExpanderWindowsTest::emptyWriteFieldIsAConversionError() {
    ExpanderRig rig;
    auto* w = rig.portWindow<TfrmPCA9670>(PCA9670::PCA9670Addresses);
    // An emptied write field that is left is not padded: it stays empty and the conversion error
    // goes to a dialog message.
    type(w, "edtWrite", "");
    leave(control(w, "edtWrite"));
    QCOMPARE(text(w, "edtWrite"), QString());
    QCOMPARE(rig.dialogs.lastText(), QStringLiteral("'$' is not a valid integer value"));
    // The Write button with an empty field sends nothing.
    click(w, "btnWrite");
    QVERIFY(rig.frames().empty());
    // Once a digit is typed, leaving pads it to 07 and it is written.
    type(w, "edtWrite", "7");
    leave(control(w, "edtWrite"));
    QCOMPARE(text(w, "edtWrite"), QStringLiteral("07"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 01 20 07"});
    // The 16-bit window: a port field change while the other port field is empty.
    auto* wide = rig.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses, 1);
    // Messages are cleared after emptying port 0, so the check below counts only what typing port
    // 1 raises: exactly one message and no frame.
    type(wide, "edtWritePort0", "");
    rig.dialogs.messages.clear();
    type(wide, "edtWritePort1", "11");
    QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
    QVERIFY(rig.frames().empty());
}

namespace {
// One row of the fault table: how to open the window, which button to press, the fault to inject,
// the frame count and status expected, and a field whose text must stay.
struct Failure {
    const char* name;
    // Returns the opened window; the absent openers pick addresses that no simulated chip answers.
    std::function<QWidget*(ExpanderRig&)> open;
    const char* button;
    std::optional<Fault> fault; // none: the chip is absent (address not acknowledged)
    // How many frames the button sends before it stops.
    int frames;
    TAdapterStatus status;
    const char* field; // a field that must keep its text
    // The text that field must still show after the failure; null when no field is checked.
    const char* keeps;
};

const std::vector<Failure>& failureCases() {
    using F = Fault;
    auto absent9536 = [](ExpanderRig& r) -> QWidget* { return r.pca9536Window("0x84"); };
    auto absent9554 = [](ExpanderRig& r) -> QWidget* { return r.pca9554Window(1, 0x42); };
    // Both select(3) and activated(3) are called so the window's address follows the combo.
    auto absent9556 = [](ExpanderRig& r) -> QWidget* {
        auto* w = r.open<TfrmPCA9556>();
        w->cmbAddress->select(3);
        emit w->cmbAddress->activated(3);
        return w;
    };
    auto absent9555 = [](ExpanderRig& r) -> QWidget* { return r.pca9555Window(1, 0x42); };
    auto at9536 = [](ExpanderRig& r) -> QWidget* { return r.pca9536Window(); };
    auto at9554 = [](ExpanderRig& r) -> QWidget* { return r.pca9554Window(0, 0x40); };
    auto at9556 = [](ExpanderRig& r) -> QWidget* { return r.open<TfrmPCA9556>(); };
    auto at9555 = [](ExpanderRig& r) -> QWidget* { return r.pca9555Window(8, 0xE8); };
    auto at9670 = [](ExpanderRig& r) -> QWidget* {
        return r.portWindow<TfrmPCA9670>(PCA9670::PCA9670Addresses);
    };
    auto at9671 = [](ExpanderRig& r) -> QWidget* {
        return r.portWindow<TfrmPCA9671>(PCA9671::PCA9671Addresses, 1);
    };
    // The PCA9556 Write All stops after its first frame on an absent chip while the other
    // four-register windows send all three. Statuses 255 and 170 differ per window and per button.
    static const std::vector<Failure> cases{
        // Write All: the four-register windows go on after an adapter status ...
        {"PCA9536 Write All goes on", absent9536, "btnWriteAll", {}, 3, 1, nullptr, nullptr},
        {"PCA9554 Write All goes on", absent9554, "btnWriteAll", {}, 3, 1, nullptr, nullptr},
        {"PCA9555 Write All goes on", absent9555, "btnWriteAll", {}, 3, 1, nullptr, nullptr},
        {"PCA9556 Write All stops", absent9556, "btnWriteAll", {}, 1, 1, nullptr, nullptr},
        // ... and stop at a frame not sent whole, with the window's substitute status.
        {"PCA9536 Write All unsent", at9536, "btnWriteAll", F::ShortOut, 1, 255, nullptr, nullptr},
        {"PCA9554 Write All unsent", at9554, "btnWriteAll", F::ShortOut, 1, 170, nullptr, nullptr},
        {"PCA9555 Write All unsent", at9555, "btnWriteAll", F::ShortOut, 1, 255, nullptr, nullptr},
        // Read All stops at the first failure and keeps the later fields.
        {"PCA9536 Read All absent", absent9536, "btnReadAll", {}, 1, 1, "edtOutput", "FF"},
        {"PCA9554 Read All absent", absent9554, "btnReadAll", {}, 1, 1, "edtPolarity", "00"},
        {"PCA9556 Read All absent", absent9556, "btnReadAll", {}, 1, 1, "edtRead", "XX"},
        {"PCA9555 Read All absent", absent9555, "btnReadAll", {}, 1, 1, "edtConfig1", "FF"},
        // Substitute statuses of single transfers.
        {"PCA9536 read unsent", at9536, "btnReg1Read", F::ShortOut, 1, 255, "edtOutput", "FF"},
        {"PCA9554 read unsent", at9554, "btnReg1Read", F::ShortOut, 1, 170, "edtOutput", "FF"},
        {"PCA9556 read unsent", at9556, "btnReg1Read", F::ShortOut, 1, 255, "edtOutput", "00"},
        {"PCA9555 read unsent", at9555, "btnRead5", F::ShortOut, 1, 170, "edtPolarity1", "00"},
        {"PCA9555 write unsent", at9555, "btnWrite5", F::ShortOut, 1, 255, nullptr, nullptr},
        {"PCA9670 read unsent", at9670, "btnRead", F::ShortOut, 1, 255, "edtRead", "??"},
        {"PCA9670 write unsent", at9670, "btnWrite", F::ShortOut, 1, 170, nullptr, nullptr},
        {"PCA9670 reset unsent", at9670, "btnReset", F::ShortOut, 1, 170, nullptr, nullptr},
        {"PCA9671 ports unsent", at9671, "btnWritePorts", F::ShortOut, 1, 170, nullptr, nullptr},
        // Short replies update nothing: status 0 without its data is the substitute status.
        {"PCA9554 read short", at9554, "btnReg1Read", F::ShortIn, 1, 170, "edtOutput", "FF"},
        {"PCA9554 read empty", at9554, "btnReg1Read", F::EmptyIn, 1, 170, "edtOutput", "FF"},
        {"PCA9536 read short", at9536, "btnReg3Read", F::ShortIn, 1, 255, "edtConfig", "FF"},
        {"PCA9555 pair short", at9555, "btnRead67", F::ShortIn, 1, 170, "edtConfig0", "FF"},
        {"PCA9671 ports short", at9671, "btnReadPorts", F::ShortIn, 1, 255, "edtReadPort1", "??"},
        {"PCA9670 write empty", at9670, "btnWrite", F::EmptyIn, 1, 170, nullptr, nullptr},
        {"Device ID short", at9671, "btnReadDeviceID", F::ShortIn, 1, 255, "lblRev",
         "Revision : xxx"},
    };
    return cases;
}
} // namespace

void ExpanderWindowsTest::failures_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < failureCases().size(); ++i)
        QTest::newRow(failureCases()[i].name) << int(i);
}

void ExpanderWindowsTest::failures() {
    QFETCH(int, index);
    const Failure& c = failureCases()[static_cast<std::size_t>(index)];
    ExpanderRig rig;
    QWidget* window = c.open(rig);
    // Auto Write is looked up before the click; the final check expects it on for every row, Read
    // All included.
    auto* autoWrite = window->findChild<AutoWriteBox*>();
    // The frames sent while opening are dropped so only the button's traffic is counted.
    rig.frames();
    // Rows without a fault depend on the absent address alone.
    if (c.fault)
        rig.fault(*c.fault);
    click(window, c.button);
    // The frame count shows where the operation stopped.
    QCOMPARE(int(rig.frames().size()), c.frames);
    QCOMPARE(rig.status(), statusText(c.status));
    // Only rows naming a field check that it kept its text.
    if (c.field)
        QCOMPARE(text(window, c.field), QString::fromUtf8(c.keeps));
    QVERIFY(autoWrite->isOn()); // Read All gives Auto Write back
}

void ExpanderWindowsTest::deviceIdDecode_data() {
    QTest::addColumn<int>("b0");
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("revision");
    // The three bytes form one 24-bit number: the top 12 bits are the manufacturer, the next 9 the
    // part, the low 3 the revision. 00 D0 01 is 0x00D001: 00D, then 0x001 >> 3 = 000, then 1. 12
    // 34 5F gives 123, 0x45F >> 3 = 08B and 0x45F & 7 = 7.
    QTest::newRow("00 D0 01") << 0x00 << 0xD0 << 0x01 << "00D"
                              << "000"
                              << "1";
    QTest::newRow("12 34 5F") << 0x12 << 0x34 << 0x5F << "123"
                              << "08B"
                              << "7";
    QTest::newRow("FF FF FF") << 0xFF << 0xFF << 0xFF << "FFF"
                              << "1FF"
                              << "7";
    // 00 08 00 is 0x000800: the low 12 bits 0x800 shifted right by 3 give part 100, and revision
    // 0.
    QTest::newRow("PCA9670") << 0x00 << 0x08 << 0x00 << "000"
                             << "100"
                             << "0";
}

void ExpanderWindowsTest::deviceIdDecode() {
    QFETCH(int, b0);
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(QString, manufacturer);
    QFETCH(QString, part);
    QFETCH(QString, revision);
    const DeviceIdTexts texts =
        decodeDeviceId(std::uint8_t(b0), std::uint8_t(b1), std::uint8_t(b2));
    QCOMPARE(texts.manufacturer, QStringLiteral("Manufacturer ID : ") + manufacturer);
    QCOMPARE(texts.part, QStringLiteral("Part ID : ") + part);
    QCOMPARE(texts.revision, QStringLiteral("Revision : ") + revision);
}

void ExpanderWindowsTest::deviceIdFromTheChip() {
    ExpanderRig rig;
    auto* w = rig.portWindow<TfrmPCA9670>(PCA9670::PCA9670Addresses);
    // The simulated PCA9670 returns 00 08 00, which decodes to part 100.
    click(w, "btnReadDeviceID");
    QCOMPARE(text(w, "DeviceID0"), QStringLiteral("00"));
    QCOMPARE(text(w, "DeviceID1"), QStringLiteral("08"));
    QCOMPARE(text(w, "lblPartID"), QStringLiteral("Part ID : 100"));
    QCOMPARE(rig.status(), statusText(0));
    // A chip without an ID (PCF8574 at 4E) does not acknowledge its address byte.
    w->cmbAddress->setAddresses(PCA9670::PCF8574Addresses);
    w->cmbAddress->select(7);
    click(w, "btnReadDeviceID");
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    QCOMPARE(text(w, "lblPartID"), QStringLiteral("Part ID : 100"));
}

QTEST_MAIN(ExpanderWindowsTest)
#include "expander_windows_test.moc"
