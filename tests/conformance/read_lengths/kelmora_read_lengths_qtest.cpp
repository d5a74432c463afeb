// Kelmora: every adapter command it sends, from the caller that sends it, is read with the length
// the program reads, and the commands without a reply are not read at all. An adapter that
// answers the revision with two bytes, or with the revision byte alone, is attached with it.

#include "conformance/read_lengths/ReadLengths.h"

#include "emulator/SerialMemory.h"
#include "link/Frames.h"
#include "shell/Bitrate.h"
#include "support/KelmoraBench.h"
#include "support/KelmoraLaunch.h"
#include "support/LauncherRig.h"
#include "ui/blocks/HtmlCheckBox.h"

#include <QCheckBox>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kelmora;
using readlengths::click;
using readlengths::NoRead;
using readlengths::Read;

namespace {

// Kelmora's frame window on one adapter of revision 1.9.
struct Rig : KelmoraBench {
    // Adapter of revision 0x19, numbered id in the kit; declared before main because members are
    // initialized in declaration order, so the adapter exists when start() runs.
    int id = addAdapter("QV2000123456", 0x2000, 0x19);
    TfrmMain& main = start();

    // Puts a SerialMemory of the named type at a 7-bit address on this adapter's bus, driven by
    // the bench clock; the type is looked up by name with findMemoryType.
    void add(std::uint8_t address7, const char* memory) {
        kit.adapter(id).i2c().add(address7,
                                  std::make_unique<SerialMemory>(*findMemoryType(memory), clock));
    }
    // A memory window of `size` bytes on `memory` at 0x50 (A0, where the windows open).
    QWidget* memoryWindow(int size, bool eeprom, const char* memory) {
        // The memory is placed first, so it is already on the bus when the window opens and makes
        // its first transfers.
        add(0x50, memory);
        return launchMemoryWindow(main, size, eeprom);
    }
};

// Puts an expert message into `row` the way Paste does, which builds its frame.
void putMessage(TfrmMessage& window, int row, const QString& rw, const QString& data,
                const QString& stop) {
    // The row is selected first because Paste writes CopyRow into the current row. The fields give
    // the 8-bit address A0, then the direction, data, stop and a "0".
    window.setCurrentRow(row);
    window.CopyRow = {QStringLiteral("A0"), rw, data, stop, QStringLiteral("0"), {}};
    window.btnPasteClick();
}

using Case = readlengths::Case<Rig>;

// Built once as a static, so addRows and the test body index the same rows by the same "row"
// number.
const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {"attach",
         [](Rig& r) { r.main.ChooseActiveDevice(1); },
         {{0xF7, 5, "TfrmMain::DeviceAttachMessage"},
          {0xF0, 2, "TfrmMain::askIgnoreAck"},
          {0x44, 2, "TfrmMain::askIgnoreAck"}}},
        {"Ignore Acknowledge",
         [](Rig& r) { r.main.mnuIgnoreAck->trigger(); },
         {{0x43, 1, "TfrmMain::mnuIgnoreAckClick"}}},
        {"supplies",
         [](Rig& r) {
             // Each supply item is triggered twice. The rows expect both 0x71 and 0x70 from the 3
             // V item and both 0x75 and 0x74 from the 5 V item, none of them followed by a read.
             r.main.ShowWarning = false;
             for (QAction* item :
                  {r.main.mnu3VPower, r.main.mnu3VPower, r.main.mnu5VPower, r.main.mnu5VPower})
                 item->trigger();
         },
         {{0x71, NoRead, "TfrmMain::mnu3VPowerClick"},
          {0x70, NoRead, "TfrmMain::mnu3VPowerClick"},
          {0x75, NoRead, "TfrmMain::mnu5VPowerClick"},
          {0x74, NoRead, "TfrmMain::mnu5VPowerClick"}}},
        {"bit rate",
         [](Rig& r) {
             // The item opens frmBitrate; its OK button sends 0x90, and no read may follow it.
             r.main.BitRate->trigger();
             click(frmBitrate, "btnOK");
         },
         {{0x90, NoRead, "TfrmBitrate::btnOKClick"}}},
        {"About box",
         [](Rig& r) { r.main.AboutItem->trigger(); },
         {{0xF0, 2, "TAboutBox::FormShow"}}},
        {"I2CWriteByte",
         [](Rig& r) { r.main.I2CWriteByte(0xA0, 0x00, 0x12); },
         {{0x00, 2, "TfrmMain::I2CWriteByte"}}},
        {"I2CReadByte",
         [](Rig& r) {
             // Reading the byte at register 0x05 of A0 must send 0x40 and then ask exactly two
             // bytes.
             std::vector<std::uint8_t> reply;
             r.main.I2CReadByte(0xA0, 0x05, reply);
         },
         {{0x40, 2, "TfrmMain::I2CReadByte"}}},
        {"I2CReadArray",
         [](Rig& r) {
             // Asking for 300 bytes must produce a single read of 301, one byte more than the
             // data.
             std::vector<std::uint8_t> reply;
             r.main.I2CReadArray(0xA0, 0x00, 300, reply);
         },
         {{0x40, 301, "TfrmMain::I2CReadArray"}}},
        {"I2CWriteArray",
         [](Rig& r) {
             // Sixteen data bytes with a length argument of 17; the 0x00 write must have no read
             // after it.
             const std::vector<std::uint8_t> data(16, 0x5A);
             r.main.I2CWriteArray(0xA0, 0x00, 17, data);
         },
         {{0x00, NoRead, "TfrmMain::I2CWriteArray"}}},
        {"expert trigger",
         [](Rig& r) {
             // High, Low and Read send 0x87, 0x86 and 0x83 in turn; only Read is followed by a
             // read, of one byte.
             TfrmMessage* window = launchExpertMode(r.main);
             click<QToolButton>(window, "btnTriggerHigh");
             click<QToolButton>(window, "btnTriggerLow");
             click<QToolButton>(window, "btnRead");
         },
         {{0x87, NoRead, "TfrmMessage::btnTriggerClick"},
          {0x86, NoRead, "TfrmMessage::btnTriggerClick"},
          {0x83, 1, "TfrmMessage::btnReadClick"}}},
        {"expert messages",
         [](Rig& r) {
             // A RAM at 0x50 (A0) answers the messages, so the whole sequence reaches the chip.
             r.add(0x50, "RAM256");
             TfrmMessage* window = launchExpertMode(r.main);
             // Rows with stop Yes send 0x00 or 0x20, rows with stop No send 0x01 or 0x21. A read
             // of three FF bytes asks 4 and a read of two asks 3: the data length plus one.
             putMessage(*window, 1, "Write", "00,12,34", "Yes");
             putMessage(*window, 2, "Write", "00", "No");
             putMessage(*window, 3, "Read", "FF,FF,FF", "Yes");
             putMessage(*window, 4, "Write", "00", "No");
             putMessage(*window, 5, "Read", "FF,FF", "No");
             click(window, "btnSendAll");
             // Cleared once the sends are done, before the rig goes out of scope at the end of the
             // case.
             window->ExpertModified = false;
         },
         {{0x00, 2, "TfrmMessage::SendMessage"},
          {0x01, 2, "TfrmMessage::SendMessage"},
          {0x20, 4, "TfrmMessage::ReceiveMessage"},
          {0x21, 3, "TfrmMessage::ReceiveMessage"}}},
        {"TfrmSmallEE Read Byte",
         [](Rig& r) { click(r.memoryWindow(16, true, "24LC00"), "btnReadOne"); },
         {{0x40, 2, "TfrmSmallEE::btnReadOneClick"}}},
        {"TfrmSmallEE Read All and Verify",
         [](Rig& r) {
             // For the 16-byte 24LC00, every 0x40 sent by Read All or Verify must be followed by a
             // read of 17, the 16 data bytes plus one.
             QWidget* window = r.memoryWindow(16, true, "24LC00");
             click(window, "btnRead");
             click(window, "btnVerify");
         },
         {{0x40, 17, "TfrmSmallEE::btnReadClick, Verify"}}},
        {"TfrmSmallEE Write Byte and Write All",
         [](Rig& r) {
             QWidget* window = r.memoryWindow(16, true, "24LC00");
             click(window, "btnWriteOne");
             click(window, "btnWrite");
         },
         {{0x00, 2, "TfrmSmallEE::btnWriteOneClick, btnWriteClick"}}},
        {"TfrmSmallRAM Write Byte and Write All",
         [](Rig& r) {
             // 0x54 is the 8-bit address A8. The 256-byte RAM window opens there, not at A0, so
             // memoryWindow's 0x50 would not serve.
             r.add(0x54, "RAM256"); // A8, where the window opens
             QWidget* window = launchMemoryWindow(r.main, 256, false);
             click(window, "btnWriteOne");
             click(window, "btnWrite");
         },
         {{0x00, 2, "TfrmSmallRAM::btnWriteOneClick, btnWriteClick"}}},
        {"TfrmEEPROM Write Byte and Write All",
         [](Rig& r) {
             QWidget* window = r.memoryWindow(4096, true, "24LC32");
             click(window, "btnWriteOne");
             click(window, "btnWrite");
         },
         {{0x00, 2, "TfrmEEPROM::btnWriteOneClick, btnWriteClick"}}},
        {"TfrmLargeRAM Read Byte",
         [](Rig& r) { click(r.memoryWindow(4096, false, "RAM4K"), "btnReadOne"); },
         {{0x40, 2, "TfrmLargeRAM::btnReadOneClick"}}},
        {"TfrmLargeRAM Read All and Verify",
         [](Rig& r) {
             // No times is set, so any number of 0x40 OUTs from Read All and Verify pass, as long
             // as each is followed by a read of 257.
             QWidget* window = r.memoryWindow(4096, false, "RAM4K");
             click(window, "btnRead");
             click(window, "btnVerify");
         },
         {{0x40, 257, "TfrmLargeRAM::btnReadClick, Verify"}}},
        {"TfrmLargeRAM Write Byte",
         [](Rig& r) { click(r.memoryWindow(4096, false, "RAM4K"), "btnWriteOne"); },
         {{0x00, 2, "TfrmLargeRAM::btnWriteOneClick"}}},
        {"TfrmLargeRAM Write All",
         [](Rig& r) { click(r.memoryWindow(4096, false, "RAM4K"), "btnWrite"); },
         {{0x00, 1, "TfrmLargeRAM::btnWriteClick"}}},
    };
    return table;
}

// Kelmora's frame window on its default bench, with the Device menu's launchers: a device window
// opened as a user opens it, on the adapter its catalog entry names, at the address it opens with.
struct BenchRig : LauncherRig {
    // Chooses the adapter the catalog entry names, lets that settle, then triggers the item. A
    // missing entry, a missing adapter or no window stops the run with qFatal.
    QWidget* open(const char* item) {
        const catalog::Entry* entry = catalog::findEntry(item);
        if (!entry || !catalog::chooseAdapter(*frame, entry->chip.adapter))
            qFatal("no adapter for %s", item);
        settle();
        trigger(item);
        QWidget* window = frame->activeDeviceWindow();
        if (!window)
            qFatal("%s opened no window", item);
        return window;
    }
};

using WindowCase = readlengths::Case<BenchRig>;

// Opens the window of `item`, then does `use` in it; the frame log then holds what `use` sent
// alone (choosing the adapter sends its own commands).
std::function<void(BenchRig&)> inWindow(const char* item, std::function<void(QWidget*)> use) {
    // item is kept as a pointer, so it must outlive the table; the string literals passed here do.
    return [item, use](BenchRig& r) {
        QWidget* window = r.open(item);
        r.kit.frameLog().clear();
        use(window);
    };
}

// Opens the window of `item` and clicks its `button`.
std::function<void(BenchRig&)> clicking(const char* item, const char* button) {
    return inWindow(item, [button](QWidget* window) { click(window, button); });
}

const std::vector<WindowCase>& windowCases() {
    // The first PCA9698 row sets times to 4: it takes the first four 0x00 OUTs, each of which must
    // ask 1. The next three OUTs fall to the second row and must ask 2, so seven OUTs in all.
    static const std::vector<WindowCase> table{
        {"TfrmPCA9698 Write All",
         clicking("mnuPCA9698", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9698::btnWriteAllClick, the five-bank writes", 4},
          {0x00, 2, "TfrmPCA9698::btnWriteAllClick, OUTCONF, ALLBNK and MODE", 3}}},
        {"TfrmPCA9633 Write All",
         clicking("mnuPCA9633", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9633::btnWriteAllClick"}}},
        {"TfrmPCA9634 Write All",
         clicking("mnuPCA9634", "btnWriteAll"),
         {{0x00, 2, "TfrmPCA9634::btnWriteAllClick"}}},
        {"TfrmPCA9635 Write All",
         clicking("mnuPCA9635", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9635::btnWriteAllClick"}}},
        {"TfrmPCA9626 Write All",
         clicking("mnuPCA9626", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9626::btnWriteAllClick"}}},
        {"TfrmPCA9685 pair writes",
         inWindow("mnuPCA9685",
                  [](QWidget* window) {
                      // The checkbox clicks and the slider change each send one 0x00 that asks 1.
                      // Times of 3 requires exactly three such writes.
                      click<QCheckBox>(window, "chbLEDOn0");
                      click<QCheckBox>(window, "chbAll_LED_On");
                      window->findChild<QSlider*>(QStringLiteral("trbPrescale"))->setValue(100);
                  }),
         {{0x00, 1, "TfrmPCA9685::chbLEDClick, chbAll_LED_OnClick, trbPrescaleChange", 3}}},
        {"TfrmPCA9685 Write All",
         clicking("mnuPCA9685", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9685::btnWriteAllClick"}}},
        {"TfrmPCA9685 Reset",
         clicking("mnuPCA9685", "AdvGlowButton2"),
         {{0x00, 1, "TfrmPCA9685::btnSoftwareResetClick"}}},
        {"TfrmPCA9685 MODE1 box",
         inWindow("mnuPCA9685", [](QWidget* window) { click<HtmlCheckBox>(window, "chbSUB1"); }),
         {{0x00, 2, "TfrmPCA9685::chbSUB1Click"}}},
        {"TfrmPCA9956A Write All",
         clicking("mnuPCA9956A", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9956A::btnWriteAllClick", 2}}},
        {"TfrmPCA9955A Write All",
         clicking("mnuPCA9955A", "btnWriteAll"),
         {{0x00, 1, "TfrmPCA9955A::btnWriteAllClick", 2}}},
    };
    return table;
}

} // namespace

class KelmoraReadLengths : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    // Settings go to a temporary folder for the whole run.
    void initTestCase() { isolateSettings(settingsFolder); }
    // Clears Kelmora's settings before each row, so a choice saved by one case does not change the
    // next case's commands.
    void init() { clearKelmoraSettings(); }

    void everyReadAsksTheLengthTheProgramReads_data() { readlengths::addRows(cases()); }
    void everyReadAsksTheLengthTheProgramReads() {
        QFETCH(int, row);
        // Each row builds a fresh Rig, so its kit, adapter and frame log start empty of earlier
        // cases.
        Rig rig;
        readlengths::check(rig, cases()[std::size_t(row)]);
    }

    // The device windows' reads, each window opened from its menu item on the default bench.
    void everyWindowReadAsksTheLengthTheProgramReads_data() { readlengths::addRows(windowCases()); }
    void everyWindowReadAsksTheLengthTheProgramReads() {
        QFETCH(int, row);
        BenchRig rig;
        readlengths::check(rig, windowCases()[std::size_t(row)]);
    }

    // The adapter answers the revision and the ignore-acknowledge flag with two bytes, or with
    // the value byte alone: either way it is attached with its revision 0x19, which offers
    // Ignore Acknowledge, its flag (on) ticks the item, and the About box shows the revision.
    void revisionInTwoBytesOrOne_data() { readlengths::addValueAloneRows(); }
    void revisionInTwoBytesOrOne() {
        QFETCH(bool, valueAlone);
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456", 0x2000, 0x19);
        Firmware& firmware = bench.kit.adapter(id).firmware();
        // The answer format and the ignore-acknowledge flag are set on the firmware before start,
        // so the program's first questions already get them.
        firmware.setValueAlone(valueAlone);
        firmware.receive(Frame::setIgnoreAck(true));
        TfrmMain& frame = bench.start();
        // Revision 0x19 must enable the item, the flag set to on must tick it, and the About box
        // must show 0x19 as 1.9.
        QVERIFY(frame.mnuIgnoreAck->isEnabled());
        QVERIFY(frame.mnuIgnoreAck->isChecked());
        QCOMPARE(readlengths::aboutBoxFirmware(bench.dialogs, frame.AboutItem),
                 QStringLiteral("Firmware Revision: 1.9"));
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order.
QTEST_MAIN(KelmoraReadLengths)
#include "kelmora_read_lengths_qtest.moc"
