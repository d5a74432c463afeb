// The Tag-driven expander windows (PCA9574, PCA9575, PCA9502) and the non-volatile register
// window on the simulated adapter: exact frames, masks, what a Read, Read All and a failed write
// do to Auto Write, the substitute statuses, and their launchers on the default bench.

#include "support/Controls.h"
#include "support/LauncherRig.h"
#include "support/SimFrame.h"

#include "emulator/chips/alertResponder.h"
#include "emulator/chips/flaggedExpanders.h"
#include "emulator/chips/ledDrivers.h"
#include "emulator/chips/nonVolatileRegisters.h"
#include "launchers/Catalog.h"
#include "panels/expanders/DeviceIdGroup.h"
#include "panels/expanders/PCA9502.h"
#include "panels/expanders/PCA9574.h"
#include "panels/expanders/PCA9575.h"
#include "panels/expanders/PCA9698.h"
#include "panels/expanders/pca8550.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/core/HexText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <functional>

using namespace kelmora;

namespace {
// A simulated bus holding three flagged expanders plus a second PCA9574, and the four non-volatile
// chips, at 7-bit addresses. The trailing comments give each address in the 8-bit form the windows
// list. For example, 0x20 doubled is 40h, and its frames carry 40 and 41.
struct TaggedRig : SimFrame {
    FlaggedExpander& pca9574 = add<FlaggedExpander>(0x20, "PCA9574");  // 40h
    FlaggedExpander& pca9574b = add<FlaggedExpander>(0x21, "PCA9574"); // 42h
    FlaggedExpander& pca9575 = add<FlaggedExpander>(0x22, "PCA9575");  // 44h
    FlaggedExpander& pca9502 = add<FlaggedExpander>(0x48, "PCA9502");  // 90h
    NonVolatileChip& pca8550 = add<NonVolatileChip>(0x4E, "PCA8550");  // 9Ch
    NonVolatileChip& pca9559 = add<NonVolatileChip>(0x4D, "PCA9559");  // 9Ah
    NonVolatileChip& pca9560 = add<NonVolatileChip>(0x4C, "PCA9560");  // 98h
    NonVolatileChip& pca9561 = add<NonVolatileChip>(0x4F, "PCA9561");  // 9Eh

    // The responders go on the bus before frames() is called. Whatever setup sent is taken out of
    // the log, so each case sees only its own frames.
    TaggedRig() {
        addReservedAddressResponders(bus());
        addLedResetCall(bus());
        frames();
    }
    // Builds the window in the rig's frame and shows it. A non-zero item picks that entry of
    // cmbAddress, while 0 keeps the address the window opens with. In the cases, item 1 of the
    // PCA9574 list is 42h and item 2 of the PCA9575 list is 44h.
    template <class Form> Form* open(int item = 0) {
        auto* window = new Form(frame.get());
        window->showInFrame();
        // The if constexpr drops the choice at compile time for the non-volatile window. Its chips
        // are picked through its own lists such as cmbPCA9561Address, so item is ignored there.
        if constexpr (!std::is_same_v<Form, TfrmPCA8550>)
            if (item != 0)
                choose(window, "cmbAddress", item);
        return window;
    }
};

// Shorthand for the check boxes that every case below looks up by object name.
QCheckBox* box(QWidget* window, const char* name) {
    return control<QCheckBox>(window, name);
}

// One scripted action and the exact hex frames it must leave, in order. runFrameCase also expects
// status 0 and no message box once the action has run.
struct FrameCase {
    const char* name;
    std::function<void(TaggedRig&)> act;
    QStringList frames;
};

const std::vector<FrameCase>& frameCases() {
    // Built once, on the first call. frames_data and frames both index this same vector, so its
    // order is what ties a row to its case.
    static const std::vector<FrameCase> cases{
        {"PCA9574 at 42h reads register 5",
         [](TaggedRig& r) { click(r.open<TfrmPCA9574>(1), "btnRegRead5"); },
         {"01 40 00 01 00 01 42 43 05"}},
        {"PCA9574 Read All from 80h, Write All from 81h",
         [](TaggedRig& r) {
             // Read All fetches eight bytes in one frame from 80h. Write All sends seven from 81h:
             // 00 00 FF FF 00 FF 00 are registers 1 to 7 at their opening values. Register 0,
             // which reads the pins, is not written.
             auto* w = r.open<TfrmPCA9574>();
             click(w, "btnReadAll");
             click(w, "btnWriteAll");
         },
         {"01 40 00 01 00 08 40 41 80", "01 00 00 08 40 81 00 00 FF FF 00 FF 00"}},
        {"PCA9574 FF into register 2 gives 03",
         [](TaggedRig& r) {
             auto* w = r.open<TfrmPCA9574>();
             // Register 2 keeps bits 1-0 only, so FF is masked to 03. The field is rewritten, box
             // E0.1 follows, and Auto Write sends 03 at once.
             type(w, "edtReg2", "FF");
             QCOMPARE(text(w, "edtReg2"), QStringLiteral("03"));
             QVERIFY(box(w, "chbRegister2_1")->isChecked());
             QCOMPARE(r.pca9574.reg(2), 0x03);
         },
         {"01 00 00 02 40 02 03"}},
        {"PCA9574 reset call whatever the list shows",
         [](TaggedRig& r) {
             // The window points at 42h, but the reset frame goes to 06 with A5 5A whatever the
             // list shows. Status 0 follows, and register 5 of the chip at 42h drops from A5 back
             // to 00.
             auto* w = r.open<TfrmPCA9574>(1);
             type(w, "edtReg5", "A5");
             QCOMPARE(r.pca9574b.reg(5), 0xA5);
             click(w, "btnSoftwareReset");
             QCOMPARE(r.status(), statusText(0));
             QCOMPARE(r.pca9574b.reg(5), 0x00);
         },
         {"01 00 00 02 42 05 A5", "01 00 00 02 06 A5 5A"}},
        {"PCA9575 pairs carry the flag",
         [](TaggedRig& r) {
             // Pair 5 lives in chip registers 10 and 11: 5 x 2 = 0Ah, and with the 80h flag that
             // gives 8Ah. The read asks for two bytes there. Typing 12 into port 0 writes the pair
             // under Auto Write, and the Write button sends the identical frame again.
             auto* w = r.open<TfrmPCA9575>(2);
             click(w, "btnRegRead5");
             type(w, "edtReg5_0", "12");
             click(w, "btnRegWrite5");
         },
         {"01 40 00 01 00 02 44 45 8A", "01 00 00 03 44 8A 12 00", "01 00 00 03 44 8A 12 00"}},
        {"PCA9575 port 0 typed while port 1 holds one digit",
         [](TaggedRig& r) {
             // A single digit in port 1 sends nothing, since only one frame appears. When port 0
             // gets 12, pair 6 (0Ch | 80h = 8Ch) goes out as 12 05, and 05 reaches register 13,
             // the upper register of the pair.
             auto* w = r.open<TfrmPCA9575>(2);
             type(w, "edtReg6_1", "5");
             type(w, "edtReg6_0", "12");
             QCOMPARE(r.pca9575.reg(13), 0x05);
         },
         {"01 00 00 03 44 8C 12 05"}},
        {"PCA9575 Read All 80h and Write All 82h",
         [](TaggedRig& r) {
             // Read All asks for 16 bytes from 80h. Write All starts at 82h, pair 1, so pair 0,
             // the pins, is skipped. It sends 14 data bytes for pairs 1 to 7, which is why the
             // count is 0Fh: the 82h plus 14.
             auto* w = r.open<TfrmPCA9575>(2);
             click(w, "btnReadAll");
             click(w, "btnWriteAll");
         },
         {"01 40 00 01 00 10 44 45 80",
          "01 00 00 0F 44 82 00 00 00 00 FF FF FF FF 00 00 FF FF 00 00"}},
        {"PCA9575 pair 2 boxes take bits 1-0 of each port",
         [](TaggedRig& r) {
             // Pair 2 has four boxes holding bits 1-0 of each port, so register 4 and register 5
             // are written together as 84h. Bit 1 of port 1 gives 02, then bit 0 of port 0 gives
             // 01. FF typed into port 1 is masked to 03, the value register 5 ends with.
             auto* w = r.open<TfrmPCA9575>(2);
             box(w, "chbRegister2_3")->click(); // E1.1
             QCOMPARE(text(w, "edtReg2_1"), QStringLiteral("02"));
             box(w, "chbRegister2_0")->click(); // E0.0
             QCOMPARE(text(w, "edtReg2_0"), QStringLiteral("01"));
             type(w, "edtReg2_1", "FF"); // masked to 03
             QCOMPARE(text(w, "edtReg2_1"), QStringLiteral("03"));
             QCOMPARE(r.pca9575.reg(5), 0x03);
         },
         {"01 00 00 03 44 84 00 02", "01 00 00 03 44 84 01 02", "01 00 00 03 44 84 01 03"}},
        {"PCA9502 SReset writes 08 to 70h",
         [](TaggedRig& r) {
             // 70h keeps two bits, 0 and 3; FF there gives 09 in captionsAndStartValues. Clicking
             // box 3 alone writes 08, and the box's caption names that bit.
             auto* w = r.open<TfrmPCA9502>();
             box(w, "chbRegister70_3")->click();
             QCOMPARE(text(w, "edtReg70"), QStringLiteral("08"));
             QCOMPARE(text(w, "chbRegister70_3"), QStringLiteral("SReset"));
         },
         {"01 00 00 02 90 70 08"}},
        {"PCA9502 Read All and Write All one register at a time",
         [](TaggedRig& r) {
             // This window has no block transfer. Read All reads 50h, 58h, 60h and 70h one frame
             // each, then Write All writes each. 58h goes out as FF, the state Read All brought
             // back, though it opened at 00.
             auto* w = r.open<TfrmPCA9502>();
             click(w, "btnReadAll");
             click(w, "btnWriteAll");
         },
         {"01 40 00 01 00 01 90 91 50", "01 40 00 01 00 01 90 91 58", "01 40 00 01 00 01 90 91 60",
          "01 40 00 01 00 01 90 91 70", "01 00 00 02 90 50 00", "01 00 00 02 90 58 FF",
          "01 00 00 02 90 60 00", "01 00 00 02 90 70 00"}},
        {"PCA8550 Mux Data C then Non-muxed data",
         [](TaggedRig& r) {
             // Each box writes a one-byte frame to 9Ch under Auto Write. Mux Data C is 04, and
             // Non-muxed data adds 10h, so the field, the second frame and EEPROM byte 0 all read
             // 14.
             auto* w = r.open<TfrmPCA8550>();
             box(w, "chbMuxDataC")->click();
             box(w, "chbLatchA")->click();
             QCOMPARE(text(w, "edt8550Data"), QStringLiteral("14"));
             QCOMPARE(r.pca8550.eeprom(0), 0x14);
         },
         {"01 00 00 01 9C 04", "01 00 00 01 9C 14"}},
        {"PCA9559 plain read at 9A",
         [](TaggedRig& r) {
             // The chip holds 21h. Entry 1 of its list points the window at 9Ah, so the plain read
             // is a single read frame at 9Bh. 21h checks A (bit 0) and F (bit 5) but not B.
             // Clicking B then writes 21h | 02h = 23h, not 02h alone.
             r.pca9559.setEeprom(0, 0x21);
             auto* w = r.open<TfrmPCA8550>();
             choose(w, "cmbPCA9559Address", 1);
             click(w, "btn9559Read");
             QVERIFY(box(w, "chbPCA9559_A")->isChecked());
             QVERIFY(box(w, "chbPCA9559_F")->isChecked());
             QVERIFY(!box(w, "chbPCA9559_B")->isChecked());
             QCOMPARE(text(w, "edt9559Data"), QStringLiteral("21"));
             box(w, "chbPCA9559_B")->click(); // starts from the byte read
         },
         {"01 20 00 01 9B", "01 00 00 01 9A 23"}},
        {"PCA9560 modes, Write All and Read All",
         [](TaggedRig& r) {
             // Mode entry 2 sends FE to 98h. Write All sends 00 then both EEPROM bytes. Read All
             // reads two bytes from 00 and refills edt9560EE0, which was emptied just before, with
             // 12.
             auto* w = r.open<TfrmPCA8550>();
             choose(w, "cmbPCa9560Special", 2);
             QCOMPARE(pca8550::PCA9560Address, 0x98);
             click(w, "btnPCA9560Write");
             type(w, "edt9560EE0", "12");
             type(w, "edt9560EE1", "34");
             click(w, "btnWritePCA9560");
             type(w, "edt9560EE0", "");
             click(w, "btnReadPCA9560");
             QCOMPARE(text(w, "edt9560EE0"), QStringLiteral("12"));
             QCOMPARE(r.pca9560.mode(), 0xFE);
         },
         {"01 00 00 01 98 FE", "01 00 00 03 98 00 12 34", "01 40 00 01 00 02 98 99 00"}},
        {"PCA9561 modes, EEPROM bytes and the mux",
         [](TaggedRig& r) {
             // With MUX_IN_F held low the mux read shows 1F: bits 0 to 4 set and bit 5 clear.
             // Entry 3 of the address list points the window at 9Eh, and special entries 4 and 0
             // send F2 and F1.
             r.pca9561.setPin("MUX_IN_F", false);
             auto* w = r.open<TfrmPCA8550>();
             choose(w, "cmbPCA9561Address", 3);
             choose(w, "cmbSpecial", 4);
             click(w, "btnPCA9561Write");
             choose(w, "cmbSpecial", 0);
             click(w, "btnPCA9561Write");
             // A single 7 goes out as 02 07 (byte 2, value 7). The read of byte 2 brings it back
             // shown with two digits, 07.
             type(w, "edtEE2", "7");
             click(w, "btnEEPROM2");
             click(w, "btnReadEEPROM2");
             QCOMPARE(text(w, "edtEE2"), QStringLiteral("07"));
             click(w, "btnMuxIn");
             QCOMPARE(text(w, "edtMuxIn"), QStringLiteral("1F"));
         },
         {"01 00 00 01 9E F2", "01 00 00 01 9E F1", "01 00 00 02 9E 02 07",
          "01 40 00 01 00 01 9E 9F 02", "01 40 00 01 00 01 9E 9F FF"}},
        {"PCA9560 EEPROM bytes and mux one by one",
         [](TaggedRig& r) {
             // Each byte has its own write and read button. Byte 0 goes out as FF, what its field
             // opened with. The mux read at FF shows 1F, the five inputs all high.
             auto* w = r.open<TfrmPCA8550>();
             type(w, "edt9560EE1", "2A");
             click(w, "btn9560WEE1");
             click(w, "btn9560REE1");
             click(w, "btn9560WEE0");
             click(w, "btn9560REE0");
             click(w, "btnPCA9560Mux");
             QCOMPARE(text(w, "edtPCA9560"), QStringLiteral("1F"));
             QCOMPARE(r.pca9560.eeprom(1), 0x2A);
         },
         {"01 00 00 02 98 01 2A", "01 40 00 01 00 01 98 99 01", "01 00 00 02 98 00 FF",
          "01 40 00 01 00 01 98 99 00", "01 40 00 01 00 01 98 99 FF"}},
    };
    return cases;
}

// The write-back and Auto Write rules, one row per window and operation.
struct PolicyCase {
    const char* name;
    std::function<QWidget*(TaggedRig&)> open;
    std::function<void(TaggedRig&)> behindTheWindow; // the chip changes on its own
    // Runs on the window's actions, after the rig's changes and after the log has been drained.
    std::function<void(QWidget*)> act;
    // The number of frames act leaves in the log. A read with no write-back counts 1, a read plus
    // its write-back counts 2.
    int frames;
    // The expected state of every AutoWriteBox found in the window once act has run.
    bool autoWriteAfter;
};

const std::vector<PolicyCase>& policyCases() {
    // Passed where a case needs no change behind the window.
    auto nothing = [](TaggedRig&) {};
    // Removes the chip at 40h, so the Auto Write frame finds no device and fails.
    auto absent9574 = [](TaggedRig& r) { r.bus().remove(0x20); };
    static const std::vector<PolicyCase> cases{
        {"PCA9574 Read never writes",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9574>(); },
         [](TaggedRig& r) { r.pca9574.setReg(5, 0x3C); },
         [](QWidget* w) {
             // The chip holds 3C, unseen by the window. The read brings it into the field, and the
             // count of 1 shows no write-back followed.
             click(w, "btnRegRead5");
             QCOMPARE(text(w, "edtReg5"), QStringLiteral("3C"));
         },
         1, true},
        {"PCA9574 Read All suspends",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9574>(); },
         [](TaggedRig& r) { r.pca9574.setReg(6, 0x0F); },
         [](QWidget* w) {
             // Register 6 holds 0F, so its bit 7 must read clear. Only the block read goes out,
             // and Auto Write is on again afterwards.
             click(w, "btnReadAll");
             QVERIFY(!box(w, "chbRegister6_7")->isChecked());
         },
         1, true},
        {"PCA9574 failed write keeps Auto Write",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9574>(); }, absent9574,
         [](QWidget* w) { type(w, "edtReg5", "11"); }, 1, true},
        {"PCA9575 Read never writes",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9575>(2); },
         [](TaggedRig& r) { r.pca9575.setReg(3, 0x80); },
         [](QWidget* w) {
             // Register 3 is port 1 of pair 1. 80h there shows in edtReg1_1 and in box 15, the top
             // bit of the 16-bit value.
             click(w, "btnRegRead1");
             QCOMPARE(text(w, "edtReg1_1"), QStringLiteral("80"));
             QVERIFY(box(w, "chbRegister1_15")->isChecked());
         },
         1, true},
        {"PCA9575 Read All suspends",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9575>(2); },
         [](TaggedRig& r) { r.pca9575.setReg(11, 0x44); },
         [](QWidget* w) {
             // Register 11 is port 1 of pair 5, so 44 lands in edtReg5_1 with no write during Read
             // All.
             click(w, "btnReadAll");
             QCOMPARE(text(w, "edtReg5_1"), QStringLiteral("44"));
         },
         1, true},
        {"PCA9575 failed pair write keeps Auto Write",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9575>(2); },
         [](TaggedRig& r) { r.bus().remove(0x22); },
         [](QWidget* w) { box(w, "chbRegister5_9")->click(); }, 1, true},
        {"PCA9502 Read writes back", [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9502>(); },
         [](TaggedRig& r) { r.pca9502.setReg(0x50, 0x0F); },
         [](QWidget* w) {
             // A PCA9502 Read writes the value back under Auto Write when the field changes. 00
             // becomes 0F here, hence 2 frames; the next case, with the value unchanged, counts 1.
             click(w, "btnRegRead50");
             QCOMPARE(text(w, "edtReg50"), QStringLiteral("0F"));
         },
         2, true},
        {"PCA9502 Read of an unchanged value writes nothing",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9502>(); }, nothing,
         [](QWidget* w) { click(w, "btnRegRead60"); }, 1, true},
        {"PCA9502 Read All suspends",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9502>(); },
         [](TaggedRig& r) { r.pca9502.setReg(0x60, 0x81); },
         [](QWidget* w) {
             // Four reads, one per register, and no write after any of them.
             click(w, "btnReadAll");
             QCOMPARE(text(w, "edtReg60"), QStringLiteral("81"));
         },
         4, true},
        {"PCA9502 Read All stops when 50h fails",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9502>(); },
         [](TaggedRig& r) { r.bus().remove(0x48); }, [](QWidget* w) { click(w, "btnReadAll"); }, 1,
         true},
        {"PCA9502 Write All stops at the first failure",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9502>(); },
         [](TaggedRig& r) { r.bus().remove(0x48); }, [](QWidget* w) { click(w, "btnWriteAll"); }, 1,
         true},
        {"PCA8550 Read never writes",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA8550>(); },
         [](TaggedRig& r) { r.pca8550.setEeprom(0, 0x0A); },
         [](QWidget* w) {
             // 0Ah has bit 1 set, so Mux Data B ends checked. The read is the only frame.
             click(w, "btn8550Read");
             QCOMPARE(text(w, "edt8550Data"), QStringLiteral("0A"));
             QVERIFY(box(w, "chbMuxDataB")->isChecked());
         },
         1, true},
        {"PCA8550 failed write keeps Auto Write",
         [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA8550>(); },
         [](TaggedRig& r) { r.bus().remove(0x4E); },
         [](QWidget* w) {
             // The field still shows 01 although the write to the missing chip failed. Auto Write
             // stays on, as autoWriteAfter requires.
             box(w, "chbMuxDataA")->click();
             QCOMPARE(text(w, "edt8550Data"), QStringLiteral("01"));
         },
         1, true},
    };
    return cases;
}

// Substitute statuses and short replies.
struct Failure {
    const char* name;
    std::function<QWidget*(TaggedRig&)> open;
    const char* button;
    // The fault put on the rig just before the button is clicked: a short reply, a frame not sent
    // whole, or an empty reply.
    Fault fault;
    // The status the status bar must show afterwards, compared through statusText.
    TAdapterStatus status;
    // The field checked afterwards, or nullptr when the button shows nothing.
    const char* field;
    // The text that field must still show, so the failed exchange left it as it opened.
    const char* keeps;
};

const std::vector<Failure>& failureCases() {
    // Openers shared by the rows. The PCA9575 one picks entry 2, where that chip sits at 44h.
    auto at9574 = [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9574>(); };
    auto at9575 = [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9575>(2); };
    auto at9502 = [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA9502>(); };
    auto at8550 = [](TaggedRig& r) -> QWidget* { return r.open<TfrmPCA8550>(); };
    static const std::vector<Failure> cases{
        {"PCA9574 read short", at9574, "btnRegRead3", Fault::ShortIn, 170, "edtReg3", "FF"},
        {"PCA9574 Read All short", at9574, "btnReadAll", Fault::ShortIn, 170, "edtReg4", "FF"},
        {"PCA9574 write unsent", at9574, "btnRegWrite3", Fault::ShortOut, 170, nullptr, nullptr},
        {"PCA9574 Write All unsent", at9574, "btnWriteAll", Fault::ShortOut, 170, nullptr, nullptr},
        {"PCA9574 reset unsent", at9574, "btnSoftwareReset", Fault::ShortOut, 255, nullptr,
         nullptr},
        {"PCA9575 pair read short", at9575, "btnRegRead3", Fault::ShortIn, 255, "edtReg3_1", "FF"},
        {"PCA9575 Read All unsent", at9575, "btnReadAll", Fault::ShortOut, 255, "edtReg6_0", "FF"},
        {"PCA9575 pair write unsent", at9575, "btnRegWrite4", Fault::ShortOut, 170, nullptr,
         nullptr},
        {"PCA9575 Write All empty", at9575, "btnWriteAll", Fault::EmptyIn, 170, nullptr, nullptr},
        {"PCA9502 read short", at9502, "btnRegRead58", Fault::ShortIn, 255, "edtReg58", "00"},
        {"PCA9502 write unsent", at9502, "btnRegWrite58", Fault::ShortOut, 170, nullptr, nullptr},
        {"PCA9502 Write All unsent", at9502, "btnWriteAll", Fault::ShortOut, 255, nullptr, nullptr},
        {"PCA8550 plain read short", at8550, "btn8550Read", Fault::ShortIn, 170, "edt8550Data",
         "00"},
        {"PCA8550 write unsent", at8550, "btnPCA8550Write", Fault::ShortOut, 170, nullptr, nullptr},
        {"PCA9561 read short", at8550, "btnReadEEPROM1", Fault::ShortIn, 170, "edtEE1", "FF"},
        {"PCA9561 mux empty", at8550, "btnMuxIn", Fault::EmptyIn, 170, "edtMuxIn", ""},
        {"PCA9560 Read All short", at8550, "btnReadPCA9560", Fault::ShortIn, 170, "edt9560EE1",
         "FF"},
        {"PCA9560 Write All unsent", at8550, "btnWritePCA9560", Fault::ShortOut, 170, nullptr,
         nullptr},
        {"PCA9560 mode unsent", at8550, "btnPCA9560Write", Fault::ShortOut, 170, nullptr, nullptr},
    };
    return cases;
}

// The 40-bit window on a PCA9698 at 42h, the address the window opens with.
struct FortyRig : SimFrame {
    // At 7-bit 0x21, which is 42h, the address the window opens with.
    FlaggedExpander& pca9698 = add<FlaggedExpander>(0x21, "PCA9698");
    TfrmPCA9698* window = nullptr;

    // The window is built in the constructor, so each case starts from a freshly opened window.
    // The final frames() drops whatever opening it sent.
    FortyRig() {
        addReservedAddressResponders(bus());
        addAlertResponder(bus());
        window = new TfrmPCA9698(frame.get());
        window->showInFrame();
        frames();
    }
    // Tab 0 is Device Configuration, tabs 1 to 5 show banks 0 to 4, tab 6 the Device ID and tab 7
    // the alert.
    void page(int tab) { window->AdvTabSet->setCurrentIndex(tab); }
};

struct FortyCase {
    const char* name;
    std::function<void(FortyRig&)> act;
    QStringList frames;
};

const std::vector<FortyCase>& fortyCases() {
    static const std::vector<FortyCase> cases{
        {"Bank 3 output bit 5",
         [](FortyRig& r) {
             // Tab 4 is bank 3, whose output register is 0Bh, that is 08h plus 3. Bit 5 is 20h,
             // written at once and held by the chip.
             r.page(4);
             box(r.window, "chbOP5")->click();
             QCOMPARE(text(r.window, "edtOP3"), QStringLiteral("20"));
             QCOMPARE(r.pca9698.reg(0x0B), 0x20);
         },
         {"01 00 00 02 42 0B 20"}},
        {"typing 7 and leaving, emptying and leaving",
         [](FortyRig& r) {
             // Tab 2 is bank 1, polarity register 11h. A lone 7 is completed to 07 on leaving and
             // written, and bit 2 of it checks chbPI2. An emptied field becomes 00 and is written
             // as well.
             r.page(2);
             type(r.window, "edtPOL1", "7");
             leave(control(r.window, "edtPOL1"));
             QCOMPARE(text(r.window, "edtPOL1"), QStringLiteral("07"));
             QVERIFY(box(r.window, "chbPI2")->isChecked());
             type(r.window, "edtPOL1", "");
             leave(control(r.window, "edtPOL1"));
             QCOMPARE(text(r.window, "edtPOL1"), QStringLiteral("00"));
         },
         {"01 00 00 02 42 11 07", "01 00 00 02 42 11 00"}},
        {"Read All on Device Configuration writes nothing",
         [](FortyRig& r) {
             // 1Ah is bank 2's configuration register, so edtConfig2 shows 0F. 9Fh in ALLBNK has
             // bit 4 set, so B4 reads entry 1. Read All reads the five blocks of five bytes, from
             // 80h to A0h, then 28h, 29h and 2Ah singly, and writes nothing on this tab.
             r.pca9698.setReg(0x1A, 0x0F);
             r.pca9698.setReg(0x29, 0x9F);
             click(r.window, "btnReadAll");
             QCOMPARE(text(r.window, "edtConfig2"), QStringLiteral("0F"));
             QCOMPARE(text(r.window, "lblALLBNK"), QStringLiteral("ALLBNK=0x9F"));
             QCOMPARE(control<QComboBox>(r.window, "B4")->currentIndex(), 1);
             // The boxes follow when the bank's page is shown; Auto Write is off meanwhile.
             r.page(3);
             QVERIFY(!box(r.window, "chbIOC7")->isChecked());
             QVERIFY(box(r.window, "chbIOC0")->isChecked());
             QVERIFY(r.window->btnAutoWrite->isOn());
         },
         {"01 40 00 01 00 05 42 43 80", "01 40 00 01 00 05 42 43 88", "01 40 00 01 00 05 42 43 90",
          "01 40 00 01 00 05 42 43 98", "01 40 00 01 00 05 42 43 A0", "01 40 00 01 00 01 42 43 28",
          "01 40 00 01 00 01 42 43 29", "01 40 00 01 00 01 42 43 2A"}},
        {"Read All on a bank page writes the shown bank back",
         [](FortyRig& r) {
             // Tab 1 shows bank 0. After each block read of outputs, polarity, configuration and
             // mask, that bank's register is written back (08, 10, 18, 20). None follows the input
             // block from 80h.
             r.page(1);
             click(r.window, "btnReadAll");
         },
         {"01 40 00 01 00 05 42 43 80", "01 40 00 01 00 05 42 43 88", "01 00 00 02 42 08 00",
          "01 40 00 01 00 05 42 43 90", "01 00 00 02 42 10 00", "01 40 00 01 00 05 42 43 98",
          "01 00 00 02 42 18 FF", "01 40 00 01 00 05 42 43 A0", "01 00 00 02 42 20 FF",
          "01 40 00 01 00 01 42 43 28", "01 40 00 01 00 01 42 43 29",
          "01 40 00 01 00 01 42 43 2A"}},
        {"single reads: inputs never written, outputs written back",
         [](FortyRig& r) {
             // IO1_6 held low makes input bank 1 read FF - 40h = BF. That read writes nothing
             // back. The output read of 81 at 09h is written back, and Write MSK sends bank 1's
             // mask FF to 21h.
             r.page(2);
             r.pca9698.setPin("IO1_6", false);
             r.pca9698.setReg(0x09, 0x81);
             click(r.window, "btnReadIP");
             QCOMPARE(text(r.window, "edtIP1"), QStringLiteral("BF"));
             QVERIFY(!box(r.window, "chbIP6")->isChecked());
             click(r.window, "btnReadOP");
             QCOMPARE(text(r.window, "edtOP1"), QStringLiteral("81"));
             click(r.window, "btnWriteMSK");
         },
         {"01 40 00 01 00 01 42 43 01", "01 40 00 01 00 01 42 43 09", "01 00 00 02 42 09 81",
          "01 00 00 02 42 21 FF"}},
        {"Write All: four 11-byte frames, then the device registers",
         [](FortyRig& r) {
             // Tab 5 is bank 4, output register 0Ch. Auto Write is turned off first, so typing 5A
             // sends nothing. Write All then sends the four blocks from 88h, where 5A comes last
             // as bank 4, followed by 28h, 29h and 2Ah with FF, 80 and 02.
             r.page(5);
             r.window->btnAutoWrite->click();
             type(r.window, "edtOP4", "5A");
             click(r.window, "btnWriteAll");
             QCOMPARE(r.pca9698.reg(0x0C), 0x5A);
         },
         {"01 00 00 06 42 88 00 00 00 00 5A", "01 00 00 06 42 90 00 00 00 00 00",
          "01 00 00 06 42 98 FF FF FF FF FF", "01 00 00 06 42 A0 FF FF FF FF FF",
          "01 00 00 02 42 28 FF", "01 00 00 02 42 29 80", "01 00 00 02 42 2A 02"}},
        {"BSEL 0 relabels the bank choices and writes ALLBNK",
         [](FortyRig& r) {
             // BSEL 0 rewrites the texts of the bank choices and sends ALLBNK 00 at once. OUT067
             // entry 0 clears bit 3 of OUTCONF, FF to F7, which is written to 28h and then read
             // back.
             choose(r.window, "cmbBSEL", 0);
             QCOMPARE(control<QComboBox>(r.window, "B2")->itemText(0),
                      QStringLiteral("0: all IOs configured as output in Bank 2 are programmed "
                                     "with 0"));
             QCOMPARE(control<QComboBox>(r.window, "B2")->itemText(1),
                      QStringLiteral("1: all IOs configured as output in Bank 2 are programmed "
                                     "with actual value"));
             QCOMPARE(text(r.window, "lblALLBNK"), QStringLiteral("ALLBNK=0x00"));
             choose(r.window, "OUT067", 0);
             QCOMPARE(text(r.window, "lblOUTCONF"), QStringLiteral("OUTCONF=0xF7"));
             click(r.window, "btnReadOUTCONF");
         },
         {"01 00 00 02 42 29 00", "01 00 00 02 42 28 F7", "01 40 00 01 00 01 42 43 28"}},
        {"alert response with SMBA on",
         [](FortyRig& r) {
             // SMBA on turns MODE from 02 to 12, written to 2Ah. The alert read on tab 7 goes to
             // 19, and the answer shown is 42, the chip's address in the window's form.
             choose(r.window, "cmbSMBA", 1);
             QCOMPARE(text(r.window, "lblMODE"), QStringLiteral("MODE=0x12"));
             r.page(7);
             click(r.window, "btnSMBalert");
             QCOMPARE(text(r.window, "lblAlertResponse"), QStringLiteral("42"));
         },
         {"01 00 00 02 42 2A 12", "01 20 00 01 19"}},
        {"Device ID with DeviceAddress",
         [](FortyRig& r) {
             // A three-byte read at F8/F9 with 42 sent first. The labels give part number 148 and
             // manufacturer 000 in decimal.
             r.page(6);
             click(r.window, "btnReadDeviceID");
             QCOMPARE(text(r.window, "DeviceID1"), QStringLiteral("0A"));
             QCOMPARE(text(r.window, "lblPartID"), QStringLiteral("Part ID : 148"));
             QCOMPARE(text(r.window, "lblManufacturer"), QStringLiteral("Manufacturer ID : 000"));
         },
         {"01 40 00 01 00 03 F8 F9 42"}},
        {"MODE and ALLBNK Read and Write buttons",
         [](FortyRig& r) {
             // 0Bh set on the chip gives entry 1 in both IOAC and OEPOL after the read. The write
             // buttons then send what the window holds: MODE 0B, ALLBNK 80 read back, and OUTCONF
             // FF.
             r.pca9698.setReg(0x2A, 0x0B);
             click(r.window, "btnReadMODE");
             QCOMPARE(control<QComboBox>(r.window, "cmbIOAC")->currentIndex(), 1);
             QCOMPARE(control<QComboBox>(r.window, "cmbOEPOL")->currentIndex(), 1);
             click(r.window, "btnWriteMode");
             click(r.window, "btnReadALLBNK");
             click(r.window, "btnWriteALLBNK");
             click(r.window, "btnWriteOUTCONF");
         },
         {"01 40 00 01 00 01 42 43 2A", "01 00 00 02 42 2A 0B", "01 40 00 01 00 01 42 43 29",
          "01 00 00 02 42 29 80", "01 00 00 02 42 28 FF"}},
    };
    return cases;
}
} // namespace

// The QtTest slots. Each _data slot builds the rows its namesake fetches, and the case tables
// above feed frames, policy, failures and forty.
class RegisterExpanderWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void policy_data();
    void policy();
    void failures_data();
    void failures();
    void captionsAndStartValues();
    void registersHoldWhatMovedOnTheBus_data();
    void registersHoldWhatMovedOnTheBus();
    void softwareResetPutsHeldValuesAtPowerOn_data();
    void softwareResetPutsHeldValuesAtPowerOn();
    void leavingAField();
    void twoPca9574WindowsStayApart();
    void pairWriteReachesBothRegisters();
    void eepromFieldsAreNotCompleted();
    void eepromFieldsHaveNoChangeHandling();
    void nonVolatileGroupsHoldWhatMovedOnTheBus();
    void launchers_data();
    void launchers();
    void forty_data();
    void forty();
    void fortyFailures();
    void everyButtonSucceeds();
    void fortyStartsAsCreated();
    void fortyRegistersHoldWhatMovedOnTheBus();
    void pca9505ThenPca9698();
};

namespace {
// The rows of a table of cases, by name.
template <class Case> void caseRows(const std::vector<Case>& cases) {
    // Rows carry only the case's position, named after the case. The test slot looks the case up
    // again in the same static vector.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

// A frame case on a fresh rig: exactly its frames, every one successful, no message box.
template <class Rig, class Case> void runFrameCase(const Case& c) {
    // A fresh rig per row, so no chip state or log entry carries from one case into the next.
    Rig rig;
    c.act(rig);
    // A failing QCOMPARE inside act returns only from the lambda. This check keeps the comparisons
    // below from stacking further failures on top.
    if (QTest::currentTestFailed())
        return;
    // The whole list is compared, so an extra write-back or a missing frame fails the row as
    // surely as a wrong byte.
    QCOMPARE(hexFrames(rig.frames()), c.frames);
    QCOMPARE(rig.status(), statusText(0));
    QVERIFY(rig.dialogs.messages.empty());
}
} // namespace

void RegisterExpanderWindowsTest::frames_data() {
    caseRows(frameCases());
}

void RegisterExpanderWindowsTest::frames() {
    QFETCH(int, index);
    // The static_cast matches the int stored by caseRows back to the vector's index type.
    runFrameCase<TaggedRig>(frameCases()[static_cast<std::size_t>(index)]);
}

void RegisterExpanderWindowsTest::policy_data() {
    caseRows(policyCases());
}

void RegisterExpanderWindowsTest::policy() {
    QFETCH(int, index);
    const PolicyCase& c = policyCases()[static_cast<std::size_t>(index)];
    TaggedRig rig;
    // Opening first, then changing the chip, means the window has not seen the new values.
    QWidget* window = c.open(rig);
    c.behindTheWindow(rig);
    // Drains the frames sent by opening, so the count below holds only act's frames.
    rig.frames();
    c.act(window);
    if (QTest::currentTestFailed())
        return;
    const auto sent = rig.frames();
    QCOMPARE(int(sent.size()), c.frames);
    // Every Auto Write box of the window is checked, since some windows hold more than one.
    for (AutoWriteBox* box : window->findChildren<AutoWriteBox*>())
        QCOMPARE(box->isOn(), c.autoWriteAfter);
}

void RegisterExpanderWindowsTest::failures_data() {
    caseRows(failureCases());
}

void RegisterExpanderWindowsTest::failures() {
    QFETCH(int, index);
    const Failure& c = failureCases()[static_cast<std::size_t>(index)];
    TaggedRig rig;
    QWidget* window = c.open(rig);
    // Drains the opening frames, so exactly one frame, the failing one, is expected after the
    // click.
    rig.frames();
    // Set after the drain, so the fault falls on the button's own exchange.
    rig.fault(c.fault);
    click(window, c.button);
    QCOMPARE(int(rig.frames().size()), 1);
    QCOMPARE(rig.status(), statusText(c.status));
    // Rows with no field skip this check but still demand a single frame and Auto Write left on.
    if (c.field)
        QCOMPARE(text(window, c.field), QString::fromUtf8(c.keeps));
    for (AutoWriteBox* box : window->findChildren<AutoWriteBox*>())
        QVERIFY(box->isOn());
}

namespace {
// A flagged expander window and its chip: the registers that read the pins (one a port), a
// field whose register keeps some bits only and what FF typed there sends, a Read button and the
// first register it reads, a field typed while the chip is gone.
struct HoldCase {
    // Row name, used as the QtTest row.
    const char* name;
    std::function<TaggedExpanderPanel*(TaggedRig&)> open;
    std::function<FlaggedExpander&(TaggedRig&)> chip;
    // The chip's 7-bit address, removed from the bus in the last part of the test.
    std::uint8_t address7;
    // First register that reads the pins. pinPorts registers from here on take chip.input() rather
    // than chip.reg().
    std::uint8_t pinsAt;
    std::uint8_t pinPorts;
    const char* masked;
    // maskedValue is what FF typed into masked becomes. Examples: 03 for the PCA9574's register 2
    // and the PCA9575's register 5, and 09 for the PCA9502's 70h.
    std::uint8_t maskedReg;
    std::uint8_t maskedValue;
    const char* read;
    // The chip register read by the read button. For the PCA9575, pair 3 port 0 is register 6.
    std::uint8_t readReg;
    const char* lost;
    // The register typed while the chip is gone. For the PCA9575, port 0 of pair 5 is register 10.
    std::uint8_t lostReg;
};

const std::vector<HoldCase>& holdCases() {
    static const std::vector<HoldCase> cases{
        {"PCA9574", [](TaggedRig& r) -> TaggedExpanderPanel* { return r.open<TfrmPCA9574>(); },
         [](TaggedRig& r) -> FlaggedExpander& { return r.pca9574; }, 0x20, 0, 1, "edtReg2", 2, 0x03,
         "btnRegRead3", 3, "edtReg5", 5},
        {"PCA9575", [](TaggedRig& r) -> TaggedExpanderPanel* { return r.open<TfrmPCA9575>(2); },
         [](TaggedRig& r) -> FlaggedExpander& { return r.pca9575; }, 0x22, 0, 2, "edtReg2_1", 5,
         0x03, "btnRegRead3", 6, "edtReg5_0", 10},
        {"PCA9502", [](TaggedRig& r) -> TaggedExpanderPanel* { return r.open<TfrmPCA9502>(); },
         [](TaggedRig& r) -> FlaggedExpander& { return r.pca9502; }, 0x48, 0x58, 1, "edtReg70",
         0x70, 0x09, "btnRegRead50", 0x50, "edtReg60", 0x60},
    };
    return cases;
}
} // namespace

void RegisterExpanderWindowsTest::registersHoldWhatMovedOnTheBus_data() {
    caseRows(holdCases());
}

// The window's registers hold the chip's values after Read All and a Read, the value a write
// sent (whatever its status), and nothing from a read that failed.
void RegisterExpanderWindowsTest::registersHoldWhatMovedOnTheBus() {
    QFETCH(int, index);
    const HoldCase& c = holdCases()[static_cast<std::size_t>(index)];
    TaggedRig rig;
    FlaggedExpander& chip = c.chip(rig);
    // Taken from the chip, so the checks below cover every register the chip defines.
    const RegisterRows map = chip.registerMap();
    for (const RegisterDef& row : map) // values of their own, none a power-on value
        chip.setReg(row.address, static_cast<std::uint8_t>(0x40 + row.address));
    TaggedExpanderPanel* w = c.open(rig);
    // The register store behind the window's fields. It must exist for these windows.
    const RegisterDevice* held = w->device();
    QVERIFY(held);
    for (const RegisterDef& row : map) // the power-on values until something moved
        QCOMPARE(held->value(row.address), row.reset);

    click(w, "btnReadAll");
    for (const RegisterDef& row : map) {
        // The subtraction is unsigned, so a register below pinsAt wraps to a huge port and takes
        // the chip.reg() branch. For example, 50h - 58h on the PCA9502 wraps.
        const unsigned port = row.address - c.pinsAt;
        const std::uint8_t onChip = port < c.pinPorts ? chip.input(port) : chip.reg(row.address);
        QVERIFY2(held->value(row.address) == onChip, row.name.data());
    }
    // A new value behind the window proves the single read stores what it brought, not what Read
    // All left.
    chip.setReg(c.readReg, 0x0F);
    click(w, c.read);
    QCOMPARE(held->value(c.readReg), 0x0Fu);
    // The comparison uses & because the chip may hold bits of its own beyond the kept ones, and
    // only the kept bits must match.
    type(w, c.masked, "FF"); // Auto Write sends the bits the register keeps
    QCOMPARE(held->value(c.maskedReg), std::uint32_t(c.maskedValue));
    QCOMPARE(chip.reg(c.maskedReg) & c.maskedValue, c.maskedValue);

    // The typed value is stored even though its write fails. Then neither read may change a byte,
    // which the snapshot comparison proves.
    rig.bus().remove(c.address7); // no chip: the write fails, the reads bring nothing
    type(w, c.lost, "77");
    QCOMPARE(held->value(c.lostReg), 0x77u);
    const std::vector<std::uint8_t> before(held->bytes().begin(), held->bytes().end());
    click(w, "btnReadAll");
    click(w, c.read);
    QCOMPARE(std::vector<std::uint8_t>(held->bytes().begin(), held->bytes().end()), before);
}

namespace {
// A window holding its registers with a software reset, and whether the reset call goes out.
struct ResetCase {
    const char* name;
    std::function<TaggedExpanderPanel*(TaggedRig&)> open;
    const char* field; // typed before the reset
    // nullopt lets the reset frame go out. A fault makes it fail, and then held values must stay
    // as they were.
    std::optional<Fault> fault;
};

const std::vector<ResetCase>& resetCases() {
    auto at9574 = [](TaggedRig& r) -> TaggedExpanderPanel* { return r.open<TfrmPCA9574>(); };
    static const std::vector<ResetCase> cases{
        {"PCA9574 reset sent", at9574, "edtReg5", std::nullopt},
        {"PCA9574 reset unsent", at9574, "edtReg5", Fault::ShortOut},
    };
    return cases;
}
} // namespace

void RegisterExpanderWindowsTest::softwareResetPutsHeldValuesAtPowerOn_data() {
    caseRows(resetCases());
}

// A reset call sent with status 0 puts the held registers back at the map's power-on values, as
// it does the chip's; a call that failed leaves them. The fields show what they showed.
void RegisterExpanderWindowsTest::softwareResetPutsHeldValuesAtPowerOn() {
    QFETCH(int, index);
    const ResetCase& c = resetCases()[static_cast<std::size_t>(index)];
    TaggedRig rig;
    TaggedExpanderPanel* w = c.open(rig);
    const RegisterDevice* held = w->device();
    QVERIFY(held);
    // A5 and the Read All make the held values differ from power-on, so the reset's effect is
    // visible in the bytes.
    type(w, c.field, "A5");
    click(w, "btnReadAll");
    const std::vector<std::uint8_t> before(held->bytes().begin(), held->bytes().end());
    // Every line edit as "name=text", so any field the reset touched would show up in the
    // comparison.
    const auto shown = [w] {
        QStringList texts;
        for (const QLineEdit* field : w->findChildren<QLineEdit*>())
            texts << field->objectName() + QLatin1Char('=') + field->text();
        return texts;
    };
    const QStringList fieldsBefore = shown();
    // Drains earlier frames; the reset must be the single frame that follows.
    rig.frames();
    if (c.fault)
        rig.fault(*c.fault);
    click(w, "btnSoftwareReset");
    QCOMPARE(int(rig.frames().size()), 1);
    QCOMPARE(shown(), fieldsBefore);
    if (c.fault) {
        QVERIFY(rig.status() != statusText(0));
        QCOMPARE(std::vector<std::uint8_t>(held->bytes().begin(), held->bytes().end()), before);
        return;
    }
    QCOMPARE(rig.status(), statusText(0));
    // Proves the reset changed something, before each register is checked against its power-on
    // value.
    QVERIFY(std::vector<std::uint8_t>(held->bytes().begin(), held->bytes().end()) != before);
    for (const RegisterDef& row : w->registerMap())
        QVERIFY2(held->value(row.address) == row.reset, row.name.data());
}

void RegisterExpanderWindowsTest::captionsAndStartValues() {
    TaggedRig rig;
    auto* a = rig.open<TfrmPCA9574>();
    QCOMPARE(a->windowTitle(), QStringLiteral("PCA9574  8-bit I/O Expander"));
    QCOMPARE(text(a, "edtReg0"), QStringLiteral("??"));
    QVERIFY(!control(a, "edtReg0")->isEnabled());
    QVERIFY(!box(a, "chbRegister0_7")->isEnabled());
    QCOMPARE(text(a, "chbRegister1_7"), QStringLiteral("N0.7"));
    // Register 2 keeps two bits, so its group holds only two boxes.
    QCOMPARE(control(a, "chbRegister2")->findChildren<QCheckBox*>().size(), 2);
    QCOMPARE(text(a, "chbRegister2_1"), QStringLiteral("E0.1"));
    // Registers 3, 4 and 6 open at FF and register 5 at 00, the values Write All sends in the
    // frame cases.
    for (int reg : {3, 4, 6})
        QCOMPARE(a->groupValue(reg), 0xFFu);
    QCOMPARE(a->groupValue(5), 0u);
    QCOMPARE(box(a, "chbRegister7_0")->toolTip(), QStringLiteral("Identifies source of interrupt"));
    // The group's Tag holds its register number.
    QCOMPARE(control(a, "chbRegister7")->property("Tag").toInt(), 7);
    QCOMPARE(a->chbAuto->text(), QStringLiteral("Auto Write On"));
    a->chbAuto->click();
    QCOMPARE(a->chbAuto->text(), QStringLiteral("Auto Write Off"));

    auto* b = rig.open<TfrmPCA9575>();
    QCOMPARE(b->windowTitle(), QStringLiteral("PCA9575  16-bit Level Translating I/O Expander"));
    // Sixteen addresses, the last 0x5E.
    QCOMPARE(b->cmbAddress->count(), 16);
    QCOMPARE(b->cmbAddress->itemText(15), QStringLiteral("0x5E"));
    QCOMPARE(text(b, "edtReg0_1"), QStringLiteral("00"));
    // Pair 0 reads the pins, so it has no Write button, and this window has no software reset.
    QVERIFY(!b->findChild<QWidget*>(QStringLiteral("btnRegWrite0")));
    QVERIFY(!b->findChild<QWidget*>(QStringLiteral("btnSoftwareReset")));
    // Port 1 first: the first box is N1.7, bit 15.
    QCOMPARE(control(b, "chbRegister1")->findChildren<QCheckBox*>().front()->text(),
             QStringLiteral("N1.7"));
    QCOMPARE(box(b, "chbRegister1_15")->text(), QStringLiteral("N1.7"));
    QCOMPARE(box(b, "chbRegister1_7")->text(), QStringLiteral("N0.7"));
    // Pair 2 keeps bits 1-0 of each port: four boxes, the third being E1.0.
    QCOMPARE(control(b, "chbRegister2")->findChildren<QCheckBox*>().size(), 4);
    QCOMPARE(box(b, "chbRegister2_2")->text(), QStringLiteral("E1.0"));
    // Pair 4 opens with both ports at FF, a 16-bit FFFF.
    QCOMPARE(b->groupValue(4), 0xFFFFu);

    auto* c = rig.open<TfrmPCA9502>();
    QCOMPARE(c->windowTitle(), QStringLiteral("PCA9502  8-bit I/O Expander"));
    // Sixteen entries from 0x90 to 0xAE.
    QCOMPARE(c->cmbAddress->itemText(0), QStringLiteral("0x90"));
    QCOMPARE(c->cmbAddress->itemText(15), QStringLiteral("0xAE"));
    QCOMPARE(text(c, "chbRegister50_7"), QStringLiteral("IODir0.7"));
    QCOMPARE(text(c, "chbRegister58_0"), QStringLiteral("State0.0"));
    QCOMPARE(text(c, "chbRegister60_3"), QStringLiteral("Int0.3"));
    QCOMPARE(text(c, "chbRegister70_0"), QStringLiteral("IOLatch"));
    QCOMPARE(text(c, "chbRegister70_7"), QStringLiteral("reserved"));
    // Built over the chip's map; every field opens at 00, the I/O state too, whose power-on value
    // is what the pins read.
    QVERIFY(sameRegisters(c->registerMap(), rig.pca9502.registerMap()));
    for (const char* field : {"edtReg50", "edtReg58", "edtReg60", "edtReg70"})
        QCOMPARE(text(c, field), QStringLiteral("00"));
    // 70h holds two bits: FF typed gives 09.
    type(c, "edtReg70", "FF");
    QCOMPARE(text(c, "edtReg70"), QStringLiteral("09"));
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 90 70 09"});

    auto* d = rig.open<TfrmPCA8550>();
    QCOMPARE(d->windowTitle(),
             QStringLiteral("PCA8550 / PCA9559 / PCA9560 / PCA9561 Non-volatile Registers"));
    QCOMPARE(text(d, "edtPCA8550Address"), QStringLiteral("9C"));
    QCOMPARE(text(d, "chbLatchA"), QStringLiteral("Non-muxed data"));
    QCOMPARE(text(d, "chbPCA9559_E"), QStringLiteral("Mux Data E"));
    // The Tag holds the bit's value, 8 for Mux Data D.
    QCOMPARE(box(d, "chbMuxDataD")->property("Tag").toUInt(), 8u);
    QCOMPARE(d->cmbSpecial->itemText(4), QStringLiteral("MUX_SELECT overridden.  MUX_IN"));
    QCOMPARE(d->cmbSpecial->currentIndex(), 0);
    QCOMPARE(d->cmbPCa9560Special->itemText(3), QStringLiteral("MUX_OUT from MUX_SELECT"));
    QCOMPARE(d->cmbPCA9560Address->currentText(), QStringLiteral("0x98"));
    QCOMPARE(pca8550::PCA8550Address, 0x9C);
    QCOMPARE(pca8550::PCA9561Address, 0x98);
    // With PCA9559 Auto Write off, box C only changes the field to 04. The Write button sends it,
    // to 98h with this list's opening entry.
    d->chb9559AutoWrite->click();
    QCOMPARE(d->chb9559AutoWrite->text(), QStringLiteral("Auto Write Off"));
    box(d, "chbPCA9559_C")->click();
    QCOMPARE(text(d, "edt9559Data"), QStringLiteral("04"));
    QVERIFY(rig.frames().empty());
    click(d, "btnPCA9559Write");
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 01 98 04"});
    // At 98h sits the PCA9560, which takes no command 04.
    QCOMPARE(rig.status(), statusText(Status::DataNack));
}

void RegisterExpanderWindowsTest::leavingAField() {
    TaggedRig rig;
    struct Exit {
        QWidget* window;
        const char* field;
    };
    auto* a = rig.open<TfrmPCA9574>();
    auto* b = rig.open<TfrmPCA9575>(2);
    auto* c = rig.open<TfrmPCA9502>();
    // Each window's field is tried in turn: F is completed to 0F on leaving and written, and an
    // emptied field becomes 00 and is written.
    for (const Exit& e : {Exit{a, "edtReg5"}, Exit{b, "edtReg5_1"}, Exit{c, "edtReg60"}}) {
        type(e.window, e.field, "F");
        leave(control(e.window, e.field));
        QCOMPARE(text(e.window, e.field), QStringLiteral("0F"));
        type(e.window, e.field, "");
        leave(control(e.window, e.field));
        QCOMPARE(text(e.window, e.field), QStringLiteral("00"));
    }
    // The PCA9575 pair frame sends port 0 then port 1, so port 1's 0F comes second.
    QCOMPARE(
        hexFrames(rig.frames()),
        (QStringList{"01 00 00 02 40 05 0F", "01 00 00 02 40 05 00", "01 00 00 03 44 8A 00 0F",
                     "01 00 00 03 44 8A 00 00", "01 00 00 02 90 60 0F", "01 00 00 02 90 60 00"}));
    QVERIFY(rig.dialogs.messages.empty());
}

void RegisterExpanderWindowsTest::twoPca9574WindowsStayApart() {
    // The default bench's PCA9574 at 40h, where its window opens, and a second one at 42h.
    LauncherRig rig;
    int adapter = -1;
    // The catalog names the adapter of the default bench that carries the PCA9574. The test
    // switches to it before adding a second chip at 42h.
    for (const catalog::Entry* entry : catalog::everyEntry())
        if (QByteArray(entry->item) == "mnuPCA9574")
            adapter = entry->chip.adapter;
    QVERIFY(catalog::chooseAdapter(*rig.frame, adapter));
    I2cBus& bus = rig.kit.adapter(adapter).i2c();
    I2cDevice& first = *bus.deviceAt(0x20);
    auto& second = bus.add(0x21, makeChip("PCA9574", rig.clock));
    rig.trigger("mnuPCA9574");
    auto* a = frmPCA9574.data();
    rig.trigger("mnuPCA9574");
    auto* b = frmPCA9574.data();
    // Each menu click opens a new window, and frmPCA9574 points to the latest one.
    QVERIFY(a && b && a != b);
    choose(b, "cmbAddress", 1);
    rig.kit.frameLog().clear();
    // Each window writes its own chip: 11 to 40h, 22 to 42h. The read in a brings back 11, not b's
    // 22.
    type(a, "edtReg5", "11");
    type(b, "edtReg5", "22");
    click(a, "btnRegRead5");
    QCOMPARE(text(a, "edtReg5"), QStringLiteral("11"));
    QCOMPARE(dynamic_cast<FlaggedExpander&>(first).reg(5), 0x11);
    QCOMPARE(dynamic_cast<FlaggedExpander&>(second).reg(5), 0x22);
    QCOMPARE(hexFrames(rig.kit.frameLog().outFrames()),
             (QStringList{"01 00 00 02 40 05 11", "01 00 00 02 42 05 22",
                          "01 40 00 01 00 01 40 41 05"}));
    // Closing the first empties the form variable although the second stays open.
    a->closeWindow();
    flushDeletes();
    QVERIFY(!frmPCA9574);
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
    // The surviving window still writes its chip after the other closes.
    type(b, "edtReg1", "33");
    QCOMPARE(dynamic_cast<FlaggedExpander&>(second).reg(1), 0x33);
}

void RegisterExpanderWindowsTest::pairWriteReachesBothRegisters() {
    TaggedRig rig;
    auto* w = rig.open<TfrmPCA9575>(2);
    // Auto Write is turned off, so typing sends nothing until the Write button sends the pair.
    w->chbAuto->click();
    type(w, "edtReg5_0", "12");
    type(w, "edtReg5_1", "34");
    click(w, "btnRegWrite5");
    // Port 0 and port 1 each hold their own byte: with the flag clear the chip would have
    // written 34 over 12 in register 10.
    QCOMPARE(rig.pca9575.reg(10), 0x12);
    QCOMPARE(rig.pca9575.reg(11), 0x34);
    click(w, "btnReadAll");
    QCOMPARE(text(w, "edtReg5_0"), QStringLiteral("12"));
    QCOMPARE(text(w, "edtReg5_1"), QStringLiteral("34"));
    // Port 1 is the high byte: 34 and 12 give 3412.
    QCOMPARE(w->groupValue(5), 0x3412u);
    // IO1_0 low makes port 1 read FE. Box 8, bit 0 of port 1, clears while port 0 stays FF.
    rig.pca9575.setPin("IO1_0", false);
    click(w, "btnRegRead0");
    QCOMPARE(text(w, "edtReg0_0"), QStringLiteral("FF"));
    QCOMPARE(text(w, "edtReg0_1"), QStringLiteral("FE"));
    QVERIFY(!box(w, "chbRegister0_8")->isChecked());
}

void RegisterExpanderWindowsTest::eepromFieldsAreNotCompleted() {
    TaggedRig rig;
    auto* w = rig.open<TfrmPCA8550>();
    // Unlike the register fields, an emptied EEPROM field stays empty on leaving. Writing it
    // raises a conversion error and sends nothing.
    type(w, "edtEE0", "");
    leave(control(w, "edtEE0"));
    QCOMPARE(text(w, "edtEE0"), QString());
    click(w, "btnEEPROM0");
    QVERIFY(rig.frames().empty());
    QCOMPARE(rig.dialogs.lastText(), QStringLiteral("'$' is not a valid integer value"));
    // A write-protected chip refuses the byte.
    rig.pca9561.setPin("WP", true);
    choose(w, "cmbPCA9561Address", 3);
    type(w, "edtEE1", "2B");
    click(w, "btnEEPROM1");
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 9E 01 2B"});
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    QCOMPARE(rig.pca9561.eeprom(1), 0x00);
    // A read that fails leaves the field.
    rig.bus().remove(0x4F);
    // The address is chosen again after the chip's removal. The read then fails with status 1 and
    // leaves the field empty.
    choose(w, "cmbPCA9561Address", 3);
    click(w, "btnReadEEPROM0");
    QCOMPARE(text(w, "edtEE0"), QString());
    QCOMPARE(rig.status(), statusText(1));
}

void RegisterExpanderWindowsTest::eepromFieldsHaveNoChangeHandling() {
    // A text that is no number shows its conversion error only when an operation uses it.
    const struct {
        const char* field;
        const char* button;
    } cases[] = {{"edtEE0", "btnEEPROM0"},         {"edtEE1", "btnEEPROM1"},
                 {"edtEE2", "btnEEPROM2"},         {"edtEE3", "btnEEPROM3"},
                 {"edt9560EE0", "btn9560WEE0"},    {"edt9560EE1", "btn9560WEE1"},
                 {"edt9560EE1", "btnWritePCA9560"}};
    for (const auto& c : cases) {
        TaggedRig rig;
        auto* w = rig.open<TfrmPCA8550>();
        // setText stands for a paste. None of the three texts raises a message or sends a frame
        // until the button uses the field.
        control<QLineEdit>(w, c.field)->setText(QStringLiteral("XY")); // pasted
        QVERIFY2(rig.dialogs.messages.empty(), c.field);
        control<QLineEdit>(w, c.field)->setText(QStringLiteral("X"));
        QVERIFY2(rig.dialogs.messages.empty(), c.field);
        control<QLineEdit>(w, c.field)->setText(QStringLiteral("ZZ"));
        QVERIFY2(rig.dialogs.messages.empty(), c.field);
        QVERIFY2(rig.frames().empty(), c.field);
        click(w, c.button);
        QVERIFY2(rig.frames().empty(), c.button);
        // One message per row, naming the text with its $ prefix.
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("'$ZZ' is not a valid integer value"));
    }
}

// The non-volatile window's groups are built over their chips' maps (none for the PCA8550 and
// PCA9559, which have no register array); the PCA9560 and PCA9561 groups hold what every read
// brought and every write sent, whatever its status, and nothing from a read that failed.
void RegisterExpanderWindowsTest::nonVolatileGroupsHoldWhatMovedOnTheBus() {
    TaggedRig rig;
    auto* w = rig.open<TfrmPCA8550>();
    const struct {
        const char* model;
        NonVolatileChip& chip;
    } groups[] = {{"PCA8550", rig.pca8550},
                  {"PCA9559", rig.pca9559},
                  {"PCA9560", rig.pca9560},
                  {"PCA9561", rig.pca9561}};
    // Each group's map equals its chip's. A held store exists only where the map has registers.
    for (const auto& g : groups) {
        QVERIFY2(sameRegisters(w->registerMapOf(g.model), g.chip.registerMap()), g.model);
        QCOMPARE(w->device(g.model) != nullptr, !g.chip.registerMap().empty());
    }
    // An unknown model yields an empty map.
    QVERIFY(w->registerMapOf("PCA9555").empty());

    rig.pca9560.setEeprom(0, 0x15);
    rig.pca9560.setEeprom(1, 0x2A);
    rig.pca9560.setPin("MUX_IN_C", false);
    const RegisterDevice& held = *w->device("PCA9560");
    // 0xFF holds the mux value, 1F at power-on. MUX_IN_C low reads 1F with bit 2 cleared, which is
    // 1B.
    QCOMPARE(held.value(0xFF), 0x1Fu); // the power-on values until something moved
    click(w, "btnReadPCA9560");
    click(w, "btnPCA9560Mux");
    QCOMPARE(held.value(0x00), 0x15u);
    QCOMPARE(held.value(0x01), 0x2Au);
    QCOMPARE(held.value(0xFF), 0x1Bu);
    type(w, "edt9560EE0", "3C");
    type(w, "edt9560EE1", "01");
    click(w, "btnWritePCA9560");
    QCOMPARE(held.value(0x00), 0x3Cu);
    QCOMPARE(held.value(0x01), 0x01u);
    QCOMPARE(rig.pca9560.eeprom(0), 0x3C);
    // The failed write still stores 22. The failed read leaves 3C in both the store and the field.
    rig.bus().remove(0x4C); // no chip: the write fails, the read brings nothing
    type(w, "edt9560EE1", "22");
    click(w, "btn9560WEE1");
    QCOMPARE(held.value(0x01), 0x22u);
    click(w, "btnReadPCA9560");
    QCOMPARE(held.value(0x00), 0x3Cu);
    QCOMPARE(text(w, "edt9560EE0"), QStringLiteral("3C"));

    choose(w, "cmbPCA9561Address", 3);
    type(w, "edtEE3", "2D");
    click(w, "btnEEPROM3");
    // Changed after the write, so the read must bring 0B rather than leave the 2D that was sent.
    rig.pca9561.setEeprom(3, 0x0B);
    click(w, "btnReadEEPROM3");
    QCOMPARE(w->device("PCA9561")->value(0x03), 0x0Bu);
    QCOMPARE(text(w, "edtEE3"), QStringLiteral("0B"));
}

void RegisterExpanderWindowsTest::launchers_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    // perClick marks launchers that open a new window on each click. The non-volatile launchers
    // reuse their one window.
    QTest::addColumn<bool>("perClick");
    QTest::newRow("PCA9502") << "mnuPCA9502"
                             << "8-bit I/O Expanders"
                             << "PCA9502"
                             << "PCA9502  8-bit I/O Expander" << true;
    QTest::newRow("PCA9574") << "mnuPCA9574"
                             << "8-bit I/O Expanders"
                             << "PCA9574"
                             << "PCA9574  8-bit I/O Expander" << true;
    QTest::newRow("PCA9575") << "mnuPCA9575"
                             << "16-bit I/O Expanders"
                             << "PCA9575"
                             << "PCA9575  16-bit Level Translating I/O Expander" << true;
    const char* nonVolatile = "PCA8550 / PCA9559 / PCA9560 / PCA9561 Non-volatile Registers";
    QTest::newRow("PCA8550") << "mnuPCA8550"
                             << "Non-volatile Registers"
                             << "PCA8550  4-bit Multiplexed/1-Bit Latched 5-Bit" << nonVolatile
                             << false;
    QTest::newRow("PCA9559") << "mnuPCA9559"
                             << "Non-volatile Registers"
                             << "PCA9559  5-bit Multiplexed/1-Bit Latched 6-Bit" << nonVolatile
                             << false;
    QTest::newRow("PCA9560") << "mnuPCA9560"
                             << "Non-volatile Registers"
                             << "PCA9560  Dual 5-bit Multiplexed 1-Bit Latched" << nonVolatile
                             << false;
    QTest::newRow("PCA9561") << "mnuPCA9561"
                             << "Non-volatile Registers"
                             << "PCA9561  Quad 6-bit Multiplexed" << nonVolatile << false;
}

void RegisterExpanderWindowsTest::launchers() {
    QFETCH(QString, item);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(bool, perClick);
    LauncherRig rig;
    const QByteArray name = item.toUtf8();
    QAction* action = rig.item(name.constData());
    QCOMPARE(action->text(), caption);
    // The non-volatile menu hangs directly from the device menus. The expander menus sit under I/O
    // Expanders.
    const QStringList path = menu == QLatin1String("Non-volatile Registers")
                                 ? QStringList{menu}
                                 : QStringList{QStringLiteral("I/O Expanders"), menu};
    QVERIFY(rig.frame->deviceMenu(path)->actions().contains(action));
    rig.trigger(name.constData());
    // The caption of a menu item differs from the window title for the non-volatile chips, which
    // share one window.
    QCOMPARE(rig.frame->activeDeviceWindow()->windowTitle(), title);
    rig.trigger(name.constData());
    QCOMPARE(rig.frame->deviceWindowCount(), perClick ? 2 : 1);
}

void RegisterExpanderWindowsTest::forty_data() {
    caseRows(fortyCases());
}

void RegisterExpanderWindowsTest::forty() {
    QFETCH(int, index);
    runFrameCase<FortyRig>(fortyCases()[static_cast<std::size_t>(index)]);
}

void RegisterExpanderWindowsTest::fortyFailures() {
    {
        // Read All stops at the first failure; Auto Write stays after a failed write.
        FortyRig rig;
        rig.page(1);
        // With 42h gone, Read All stops after its first frame.
        rig.bus().remove(0x21);
        click(rig.window, "btnReadAll");
        QCOMPARE(rig.frames().size(), std::size_t(1));
        QCOMPARE(rig.status(), statusText(Status::AddressNack));
        // The box changes the field, and its failed Auto Write frame is the one counted. Auto
        // Write stays on.
        box(rig.window, "chbOP0")->click();
        QCOMPARE(rig.frames().size(), std::size_t(1));
        QVERIFY(rig.window->btnAutoWrite->isOn());
        QCOMPARE(text(rig.window, "btnAutoWrite"), QStringLiteral("Auto Write On"));
        // Write All stops at its first failure and shows its status.
        click(rig.window, "btnWriteAll");
        // Write All stops after the first block. The 01 there is bank 0's output bit 0 from the
        // box clicked above.
        QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 06 42 88 01 00 00 00 00"});
        QCOMPARE(rig.status(), statusText(Status::AddressNack));
        // No device answers the alert: "??".
        click(rig.window, "btnSMBalert");
        QCOMPARE(text(rig.window, "lblAlertResponse"), QStringLiteral("??"));
        QCOMPARE(rig.status(), statusText(Status::AddressNack));
    }
    {
        // A PCA9505 has no OUTCONF: Read All reads the five banks and stops at 28h.
        FortyRig rig;
        // A PCA9505 at 7-bit 0x20. Entry 16 of the list is its 0x40.
        rig.add<FlaggedExpander>(0x20, "PCA9505");
        choose(rig.window, "cmbAddress", 16); // 0x40
        rig.bus().deviceAt(0x20)->setPin("IO2_1", false);
        click(rig.window, "btnReadAll");
        const auto sent = rig.frames();
        // Five bank blocks, then 28h refused with DataNack, ending Read All there. Later registers
        // stay at their opening values, so ALLBNK reads 0x80.
        QCOMPARE(sent.size(), std::size_t(6));
        QCOMPARE(hexFrames({sent.back()}), QStringList{"01 40 00 01 00 01 40 41 28"});
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        // IO2_1 low makes bank 2 read FD.
        QCOMPARE(text(rig.window, "edtIP2"), QStringLiteral("FD"));
        QCOMPARE(text(rig.window, "lblALLBNK"), QStringLiteral("ALLBNK=0x80"));
    }
    {
        // A short reply changes no field; a frame not sent whole is 255.
        FortyRig rig;
        rig.page(1);
        rig.fault(Fault::ShortIn);
        click(rig.window, "btnReadAll");
        QCOMPARE(rig.frames().size(), std::size_t(1));
        // A short reply maps to HardwareNotDetected and leaves edtIP0 at 00.
        QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
        QCOMPARE(text(rig.window, "edtIP0"), QStringLiteral("00"));
        rig.fault(Fault::ShortOut);
        click(rig.window, "btnWriteAll");
        QCOMPARE(rig.frames().size(), std::size_t(1));
        QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
        rig.fault(Fault::EmptyIn);
        click(rig.window, "btnSMBalert");
        QCOMPARE(text(rig.window, "lblAlertResponse"), QStringLiteral("??"));
        // No key filter: a text that is no hex is an error and writes nothing.
        rig.frames();
        type(rig.window, "edtOP0", "G1");
        // Typing G1 goes straight to conversion, so the error shows at once and nothing is sent.
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("'$G1' is not a valid integer value"));
        QVERIFY(rig.frames().empty());
    }
}

void RegisterExpanderWindowsTest::fortyStartsAsCreated() {
    FortyRig rig;
    TfrmPCA9698* w = rig.window;
    QCOMPARE(w->windowTitle(), QStringLiteral("PCA9505 / PCA9506 / PCA9698 40-bit IO Expander"));
    // DeviceAddress holds the 8-bit address the window talks to.
    QCOMPARE(PCA9698::DeviceAddress, 0x42);
    // 64 entries: item 32 is 0xA0 and item 63 is 0xEE.
    QCOMPARE(w->cmbAddress->count(), 64);
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("0x42"));
    QCOMPARE(w->cmbAddress->itemText(32), QStringLiteral("0xA0"));
    QCOMPARE(w->cmbAddress->itemText(63), QStringLiteral("0xEE"));
    QCOMPARE(w->AdvTabSet->currentIndex(), 0);
    QCOMPARE(text(w, "lblOUTCONF"), QStringLiteral("OUTCONF=0xFF"));
    QCOMPARE(text(w, "lblMODE"), QStringLiteral("MODE=0x02"));
    QCOMPARE(control<QComboBox>(w, "cmbOCH")->currentIndex(), 1);
    QCOMPARE(control<QComboBox>(w, "cmbIOAC")->itemText(0),
             QString::fromUtf8("Does not respond to 'All Call\u2019"));
    QCOMPARE(control<QComboBox>(w, "OUT4")->itemText(1), QStringLiteral("BANK4 : totem-pole"));
    QCOMPARE(text(w, "chbIOC3"), QStringLiteral("IOC3"));
    QCOMPARE(box(w, "chbMSK7")->property("Tag").toUInt(), 0x80u);
    QVERIFY(box(w, "chbMSK7")->isChecked());
    QVERIFY(!box(w, "chbOP7")->isChecked());
    QCOMPARE(text(w, "edtConfig4"), QStringLiteral("FF"));
    // The window is a view of the chip's map: every field but the inputs, and the device
    // registers, open at what the chip holds after power-on.
    QVERIFY(sameRegisters(w->registerMap(), rig.pca9698.registerMap()));
    // Kinds from Output onward; inputs are left out because they show the pins. Each field must
    // show the chip's power-on value of its bank register.
    for (int kind = TfrmPCA9698::Output; kind < TfrmPCA9698::KindCount; ++kind)
        for (int b = 0; b < fortybit::Banks; ++b) {
            const RegisterDef* row =
                findRegister(w->registerMap(), fortybit::bankRegisters[kind][b]);
            QVERIFY(row);
            QCOMPARE(w->fields[std::size_t(kind)][std::size_t(b)]->text(),
                     hexByte(rig.pca9698.reg(row->address)));
        }
    // Each device label reads "NAME=0x" plus the chip's power-on byte at the register of that
    // name.
    for (const char* device : {"OUTCONF", "ALLBNK", "MODE"})
        QCOMPARE(
            text(w, (QByteArray("lbl") + device).constData()),
            QString::fromUtf8(device) + QStringLiteral("=0x") +
                hexByte(rig.pca9698.reg(std::uint8_t(registerAddress(w->registerMap(), device)))));
    // Tab 5, bank 4: one output group is retitled and its field shown. Bank 0's field and the
    // OUTCONF group are hidden.
    rig.page(5);
    QCOMPARE(control<QGroupBox>(w, "grbOP")->title(), QStringLiteral("Output Port 4"));
    QVERIFY(!control(w, "edtOP4")->isHidden());
    QVERIFY(control(w, "edtOP0")->isHidden());
    QVERIFY(control(w, "grbOUTCONF")->isHidden());
    QVERIFY(rig.frames().empty()); // the page switch writes nothing
    // The user picks another address.
    choose(w, "cmbAddress", 0);
    QCOMPARE(PCA9698::DeviceAddress, 0x20);
}

// The 40-bit window's registers hold the chip's values after Read All and a Read, what a Write,
// Write All and a device register's Write sent (whatever the status), and nothing from a read
// that failed.
void RegisterExpanderWindowsTest::fortyRegistersHoldWhatMovedOnTheBus() {
    FortyRig rig;
    TfrmPCA9698* w = rig.window;
    const RegisterRows map = rig.pca9698.registerMap();
    for (const RegisterDef& row : map) // values of their own, none a power-on value
        rig.pca9698.setReg(row.address, static_cast<std::uint8_t>(0x40 + row.address));
    const RegisterDevice& held = w->device();
    QVERIFY(sameRegisters(held.map().registers, map));
    for (const RegisterDef& row : map) // the power-on values until something moved
        QCOMPARE(held.value(row.address), row.reset);
    // Turns a bank register name into its address, for example the output of bank 1 to 09h.
    const auto at = [&](int kind, int b) {
        return std::uint8_t(registerAddress(map, fortybit::bankRegisters[kind][b]));
    };

    click(w, "btnReadAll");
    // Inputs read the pins, so they are compared with input(b) and left out of the loop that
    // follows.
    for (int b = 0; b < fortybit::Banks; ++b) // the inputs read the pins
        QCOMPARE(held.value(at(TfrmPCA9698::Input, b)), std::uint32_t(rig.pca9698.input(b)));
    for (const RegisterDef& row : map)
        if (!row.name.starts_with("IP"))
            QVERIFY2(held.value(row.address) == rig.pca9698.reg(row.address), row.name.data());
    // After the single read fetches 0F, Write OP sends 5A and both the store and the chip hold it.
    rig.page(2); // bank 1
    rig.pca9698.setReg(at(TfrmPCA9698::Output, 1), 0x0F);
    click(w, "btnReadOP");
    QCOMPARE(held.value(at(TfrmPCA9698::Output, 1)), 0x0Fu);
    type(w, "edtOP1", "5A");
    click(w, "btnWriteOP");
    QCOMPARE(held.value(at(TfrmPCA9698::Output, 1)), 0x5Au);
    QCOMPARE(rig.pca9698.reg(at(TfrmPCA9698::Output, 1)), 0x5A);
    // The mask is typed and left to Write All. The check shows it was stored, as was bank 4's
    // polarity.
    type(w, "edtMSK1", "3C");
    click(w, "btnWriteAll");
    QCOMPARE(held.value(at(TfrmPCA9698::Mask, 1)), 0x3Cu);
    QCOMPARE(held.value(at(TfrmPCA9698::Polarity, 4)),
             std::uint32_t(rig.pca9698.reg(at(TfrmPCA9698::Polarity, 4))));

    // Without the chip the polarity write fails but stores 77. Three reads, including MODE, leave
    // every byte as the snapshot has it.
    rig.bus().remove(0x21); // no chip: the write fails, the reads bring nothing
    type(w, "edtPOL1", "77");
    click(w, "btnWritePOL");
    QCOMPARE(held.value(at(TfrmPCA9698::Polarity, 1)), 0x77u);
    const std::vector<std::uint8_t> before(held.bytes().begin(), held.bytes().end());
    click(w, "btnReadAll");
    click(w, "btnReadOP");
    click(w, "btnReadMODE");
    QCOMPARE(std::vector<std::uint8_t>(held.bytes().begin(), held.bytes().end()), before);
}

void RegisterExpanderWindowsTest::pca9505ThenPca9698() {
    LauncherRig rig;
    // The adapter of the default bench that holds the PCA9505.
    int adapter = -1;
    // Finds the adapter of the default bench that carries the PCA9505, as in
    // twoPca9574WindowsStayApart.
    for (const catalog::Entry* entry : catalog::everyEntry())
        if (QByteArray(entry->item) == "mnuPCA9505")
            adapter = entry->chip.adapter;
    QVERIFY(catalog::chooseAdapter(*rig.frame, adapter));
    // The PCA9505 item opens the 40-bit window with eight addresses, 0x40 to 0x4E, and at 0x40.
    rig.trigger("mnuPCA9505");
    QVERIFY(frmPCA9698);
    QCOMPARE(frmPCA9698->cmbAddress->count(), 8);
    QCOMPARE(frmPCA9698->cmbAddress->itemText(7), QStringLiteral("0x4E"));
    QCOMPARE(frmPCA9698->cmbAddress->currentText(), QStringLiteral("0x40"));
    QCOMPARE(PCA9698::DeviceAddress, 0x40);
    // With these chips' addresses the window is a view of their map, without the device
    // registers.
    QVERIFY(sameRegisters(frmPCA9698->registerMap(), pca9505Map));
    QVERIFY(sameRegisters(frmPCA9698->registerMap(), pca9506Map));
    rig.kit.frameLog().clear();
    frmPCA9698->AdvTabSet->setCurrentIndex(1);
    // Tab 1 is bank 0. The output read at 08h is written back with 00 under Auto Write.
    click(frmPCA9698, "btnReadOP");
    // Under Auto Write the value read is written back.
    QCOMPARE(hexFrames(rig.kit.frameLog().outFrames()),
             (QStringList{"01 40 00 01 00 01 40 41 08", "01 00 00 02 40 08 00"}));
    QCOMPARE(rig.status(), statusText(0));
    // The PCA9698 item reuses the open window. It keeps the PCA9505's addresses, DeviceAddress and
    // map.
    rig.trigger("mnuPCA9698");
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
    QCOMPARE(frmPCA9698->cmbAddress->count(), 8);
    QCOMPARE(PCA9698::DeviceAddress, 0x40);
    QVERIFY(sameRegisters(frmPCA9698->registerMap(), pca9505Map));
    QCOMPARE(rig.item("mnuPCA9506")->text(), QStringLiteral("PCA9506"));
    QVERIFY(
        rig.frame
            ->deviceMenu({QStringLiteral("I/O Expanders"), QStringLiteral("40-bit I/O Expanders")})
            ->actions()
            .contains(rig.item("mnuPCA9698")));
}

void RegisterExpanderWindowsTest::everyButtonSucceeds() {
    // Every button of every window at its chip, on every page: "Transmission successful".
    auto pressAll = [](auto& rig, QWidget* window, const char* what) {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // The status panel is cleared before each click, so a status left by the previous
            // button cannot pass for this one's.
            rig.frame->pnlStatusBar->setPanelText(0, {});
            button->click();
            QVERIFY2(rig.status() == statusText(0),
                     qPrintable(QString::fromUtf8(what) + QLatin1Char(' ') + button->objectName() +
                                QLatin1Char(' ') + rig.status()));
        }
    };
    {
        TaggedRig rig;
        pressAll(rig, rig.open<TfrmPCA9574>(), "PCA9574");
        pressAll(rig, rig.open<TfrmPCA9575>(2), "PCA9575");
        pressAll(rig, rig.open<TfrmPCA9502>(), "PCA9502");
        auto* nv = rig.open<TfrmPCA8550>();
        // Entry 1 points the PCA9559 at 9Ah and entry 3 the PCA9561 at 9Eh. The PCA9561's own
        // buttons then reach their chips rather than the PCA9560 at 98h.
        choose(nv, "cmbPCA9559Address", 1);
        choose(nv, "cmbPCA9561Address", 3);
        pressAll(rig, nv, "PCA8550");
    }
    {
        FortyRig rig;
        choose(rig.window, "cmbSMBA", 1); // so that the chip answers the alert
        // Every tab in turn, since the buttons act on the shown bank.
        for (int tab = 0; tab < rig.window->AdvTabSet->count(); ++tab) {
            rig.page(tab);
            pressAll(rig, rig.window, "PCA9698");
        }
    }
}

// Creates the Qt application and runs every slot of the class. The moc include supplies the
// meta-object code that Q_OBJECT needs.
QTEST_MAIN(RegisterExpanderWindowsTest)
#include "register_expander_windows_test.moc"
