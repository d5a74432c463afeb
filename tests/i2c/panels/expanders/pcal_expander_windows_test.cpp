// The Agile I/O expander windows (PCAL9538A, PCAL9555A, PCAL6524) on the simulated adapter:
// exact frames, what a Read writes back under Auto Write and what a failed write does to it,
// where Read All and Write All stop, the two-bit conversions, the Device ID labels, the help
// topics, and every button once against the chips.

#include "PcalExpanderRig.h"

#include "panels/expanders/DeviceIdGroup.h"
#include "panels/expanders/RegisterHelp.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/core/HexText.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>

using namespace kelmora;

namespace {
// One frames-table entry: a row name, the actions run on a fresh rig, and the exact hex frames
// those actions must leave, in order.
struct FrameCase {
    const char* name;
    std::function<void(PcalExpanderRig&)> act;
    QStringList frames;
};

// Builds one frame text per register by joining the shared prefix, a space and the register byte,
// for read sequences that differ only in their last byte.
QStringList reads(const char* prefix, std::initializer_list<const char*> registers) {
    QStringList out;
    for (const char* reg : registers)
        out << QString::fromUtf8(prefix) + QLatin1Char(' ') + QString::fromUtf8(reg);
    return out;
}

// A function-local static so frames_data() and frames() index the same vector; the names become
// row tags.
const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases{
        // PCAL9538A
        {"PCAL9538A Read All at open addresses E0",
         [](PcalExpanderRig& r) {
             // The window opens at E0; Read All sends twelve single reads, 00 to 03, 40 to 46 and
             // 4F, and ends with Auto Write on.
             auto* w = r.open<TfrmPCAL9538A>();
             click(w, "btnReadAll");
             QVERIFY(autoWriteOf(w)->isOn());
         },
         reads("01 40 00 01 00 01 E0 E1",
               {"00", "01", "02", "03", "40", "41", "42", "43", "44", "45", "46", "4F"})},
        {"PCAL9538A 5 typed, then left",
         [](PcalExpanderRig& r) {
             // One digit writes nothing; leaving pads it to 05 and writes. 05 is 0000 0101, so
             // boxes 0 and 2 are ticked and box 1 is not.
             auto* w = r.open<TfrmPCAL9538A>();
             type(w, "edtOutput", "5");
             QCOMPARE(r.frames().size(), std::size_t(0));
             leave(control(w, "edtOutput"));
             QCOMPARE(text(w, "edtOutput"), QStringLiteral("05"));
             QVERIFY(ticked(w, "chbReg10") && ticked(w, "chbReg12") && !ticked(w, "chbReg11"));
             QCOMPARE(text(w, "chbReg12"), QStringLiteral("High"));
             QCOMPARE(text(w, "chbReg11"), QStringLiteral("Low"));
             QCOMPARE(r.pcal9554.reg(0x01), 0x05);
         },
         {"01 00 00 02 E0 01 05"}},
        {"PCAL9538A 0.50 chosen in cmbCC1 writes both drive registers",
         [](PcalExpanderRig& r) {
             // Two bits per pin; pin 1 holds bits 3 and 2, and index 1 (0.50) puts 01 there: FF
             // becomes 1111 0111 = F7. Both drive registers are then written, 41h still FF.
             auto* w = r.open<TfrmPCAL9538A>();
             choose(w, "cmbCC1", 1);
             QCOMPARE(text(w, "edtCC0"), QStringLiteral("F7"));
         },
         {"01 00 00 02 E0 40 F7", "01 00 00 02 E0 41 FF"}},
        {"PCAL9538A 03 typed into edt4F",
         [](PcalExpanderRig& r) {
             // 03 sets bit 0 of 4Fh, which ticks ODEN0 and labels it Open-Drain.
             auto* w = r.open<TfrmPCAL9538A>();
             type(w, "edt4F", "03");
             QVERIFY(ticked(w, "chbODEN0"));
             QCOMPARE(text(w, "chbODEN0"), QStringLiteral("Open-Drain"));
         },
         {"01 00 00 02 E0 4F 03"}},
        {"PCAL9538A 0xE4 picked",
         [](PcalExpanderRig& r) {
             // Choosing index 2 also sets the class-wide Pcal9538a::DeviceAddress to E4, and the
             // next Read goes there.
             auto* w = r.open<TfrmPCAL9538A>();
             choose(w, "cmbAddress", 2);
             QCOMPARE(int(Pcal9538a::DeviceAddress), 0xE4);
             click(w, "btnReg2Read");
         },
         {"01 40 00 01 00 01 E4 E5 02"}},
        {"PCAL9538A Write All",
         [](PcalExpanderRig& r) { click(r.open<TfrmPCAL9538A>(), "btnWriteAll"); },
         {"01 00 00 02 E0 01 FF", "01 00 00 02 E0 02 00", "01 00 00 02 E0 03 FF",
          "01 00 00 02 E0 40 FF", "01 00 00 02 E0 41 FF", "01 00 00 02 E0 42 00",
          "01 00 00 02 E0 43 00", "01 00 00 02 E0 44 FF", "01 00 00 02 E0 45 FF",
          "01 00 00 02 E0 4F 00"}},
        // PCAL9555A
        {"PCAL9555A Read All at open addresses 40",
         [](PcalExpanderRig& r) { click(r.open<TfrmPCAL9555A>(), "btnReadAll"); },
         reads("01 40 00 01 00 02 40 41",
               {"00", "02", "04", "06", "40", "42", "44", "46", "48", "4A", "4C"}) +
             QStringList{"01 40 00 01 00 01 40 41 4F"}},
        {"PCAL9555A output pair 12 34",
         [](PcalExpanderRig& r) {
             // With Auto Write off the two typings send nothing; the pair Write sends one frame,
             // 02h's byte then 03h's, and reports success.
             auto* w = r.open<TfrmPCAL9555A>();
             autoWriteOf(w)->click();
             type(w, "edtRegister2", "12");
             type(w, "edtRegister3", "34");
             click(w, "btnWriteReg2");
             QCOMPARE(r.pcal9555a.reg(0x02), 0x12);
             QCOMPARE(r.pcal9555a.reg(0x03), 0x34);
             QCOMPARE(r.status(), statusText(Status::Success));
         },
         {"01 00 00 03 40 02 12 34"}},
        {"PCAL9555A 5A typed into edtRegister3",
         [](PcalExpanderRig& r) {
             // 5A is 0101 1010, so boxes 6, 4, 3 and 1 are ticked and 7, 5, 2 and 0 are not; box
             // labels name port 1 pins as O1.n.
             auto* w = r.open<TfrmPCAL9555A>();
             type(w, "edtRegister3", "5A");
             for (int bit : {6, 4, 3, 1})
                 QVERIFY(ticked(w, QString::asprintf("chb0x03_%d", bit).toUtf8().constData()));
             for (int bit : {7, 5, 2, 0})
                 QVERIFY(!ticked(w, QString::asprintf("chb0x03_%d", bit).toUtf8().constData()));
             QCOMPARE(text(w, "chb0x03_6"), QStringLiteral("O1.6"));
         },
         {"01 00 00 02 40 03 5A"}},
        {"PCAL9555A 0.25 chosen in cmb07 writes the pair once",
         [](PcalExpanderRig& r) {
             // The 40h/41h field shows the high register first. Pin 7 holds bits 15 and 14, and
             // index 0 (0.25) puts 00 there: FFFF becomes 3FFF. One frame writes both, 40h's FF
             // then 41h's 3F.
             auto* w = r.open<TfrmPCAL9555A>();
             choose(w, "cmb07", 0);
             QCOMPARE(text(w, "edtRegister40"), QStringLiteral("3FFF"));
             QCOMPARE(r.pcal9555a.reg(0x41), 0x3F);
         },
         {"01 00 00 03 40 40 FF 3F"}},
        {"PCAL9555A Write All leaves out 48h/49h",
         [](PcalExpanderRig& r) { click(r.open<TfrmPCAL9555A>(), "btnWriteAll"); },
         {"01 00 00 03 40 02 FF FF", "01 00 00 03 40 04 00 00", "01 00 00 03 40 06 FF FF",
          "01 00 00 03 40 40 FF FF", "01 00 00 03 40 42 FF FF", "01 00 00 03 40 44 00 00",
          "01 00 00 03 40 46 00 00", "01 00 00 03 40 4A FF FF", "01 00 00 02 40 4F 00"}},
        {"PCAL9555A drive strength read as E4 1B",
         [](PcalExpanderRig& r) {
             // E4 1B at 40h/41h shows as 1BE4. Each pin's two bits pick the list item, 00 being
             // 0.25 up to 11 being 1.00: E4 (11 10 01 00) gives pins 0 to 3 0.25, 0.50, 0.75,
             // 1.00, and 1B the reverse for pins 4 to 7. The Read of 40h also reads the 42h pair.
             PcalExpanderRig::poke(r.pcal9555a, 0x40, {0xE4, 0x1B});
             auto* w = r.open<TfrmPCAL9555A>();
             click(w, "btnReadReg40");
             QCOMPARE(text(w, "edtRegister40"), QStringLiteral("1BE4"));
             const QStringList shown{"0.25", "0.50", "0.75", "1.00",
                                     "1.00", "0.75", "0.50", "0.25"};
             for (int pin = 0; pin < 8; ++pin)
                 QCOMPARE(control<QComboBox>(w, QString::asprintf("cmb0%d", pin))->currentText(),
                          shown[pin]);
         },
         {"01 40 00 01 00 02 40 41 40", "01 40 00 01 00 02 40 41 42"}},
        // PCAL6524
        {"PCAL6524 three-register read and write",
         [](PcalExpanderRig& r) {
             // The PCAL6524 register byte carries the 80 flag for multi-byte access: 04h goes out
             // as 84, and the three registers 04h to 06h are read in one frame and written in one.
             auto* w = r.pcal6524Window();
             click(w, "btnReadReg04");
             click(w, "btnWriteReg04");
         },
         {"01 40 00 01 00 03 44 45 84", "01 00 00 04 44 84 FF FF FF"}},
        {"PCAL6524 six-register read and write",
         [](PcalExpanderRig& r) {
             // 40h goes out as C0 and six bytes are read; 60h goes out as E0 with six data bytes.
             auto* w = r.pcal6524Window();
             click(w, "btnReadReg40");
             click(w, "btnWriteReg60");
         },
         {"01 40 00 01 00 06 44 45 C0", "01 00 00 07 44 E0 00 00 00 00 00 00"}},
        {"PCAL6524 debounce read and write with the flag",
         [](PcalExpanderRig& r) {
             // 74h goes out as F4 and the read asks for three bytes (74h to 76h), so 76h shows 00.
             // With Auto Write off, 75h is typed as 56 and the 74h Write sends just the two bytes
             // 12 56.
             PcalExpanderRig::poke(r.pcal6524, 0xF4, {0x12, 0x34});
             auto* w = r.pcal6524Window();
             autoWriteOf(w)->click();
             click(w, "btnReadRegister74");
             QCOMPARE(text(w, "edtRegister74"), QStringLiteral("12"));
             QCOMPARE(text(w, "edtRegister75"), QStringLiteral("34"));
             QCOMPARE(text(w, "edtRegister76"), QStringLiteral("00"));
             type(w, "edtRegister75", "56");
             click(w, "btnWriteReg74");
             QCOMPARE(r.pcal6524.reg(0x74), 0x12);
             QCOMPARE(r.pcal6524.reg(0x75), 0x56);
         },
         {"01 40 00 01 00 03 44 45 F4", "01 00 00 03 44 F4 12 56"}},
        {"PCAL6524 reset whatever address",
         [](PcalExpanderRig& r) { click(r.pcal6524Window(), "btnReset"); },
         {"01 00 00 01 00 06"}},
        {"PCAL6524 Device ID at open",
         [](PcalExpanderRig& r) { click(r.open<TfrmPCAL6524>(), "btnReadDeviceID"); },
         {"01 40 00 01 00 03 F8 F9 41"}},
        {"PCAL6524 any edge for pin 1.5",
         [](PcalExpanderRig& r) {
             // The _1 list is the second pin of register 63h, its bits 3 and 2; index 3 puts 11
             // there, giving 0C, written at once.
             auto* w = r.pcal6524Window();
             choose(w, "cmb63_1", 3);
             QCOMPARE(text(w, "edtRegister63"), QStringLiteral("0C"));
             QCOMPARE(r.pcal6524.reg(0x63), 0x0C);
         },
         {"01 00 00 02 44 63 0C"}},
        {"PCAL6524 7 left in 48h, then its Write",
         [](PcalExpanderRig& r) {
             // The 48h field is not padded when left: it keeps the text 7 and sends nothing. Its
             // Write then sends 07 as the first of three bytes.
             auto* w = r.pcal6524Window();
             type(w, "edtRegister48", "7");
             leave(control(w, "edtRegister48"));
             QCOMPARE(text(w, "edtRegister48"), QStringLiteral("7"));
             QCOMPARE(r.frames().size(), std::size_t(0));
             click(w, "btnWriteReg48");
         },
         {"01 00 00 04 44 C8 07 00 00"}},
        {"PCAL6524 Write All leaves out 76h",
         [](PcalExpanderRig& r) { click(r.pcal6524Window(), "btnWriteAll"); },
         {"01 00 00 04 44 84 FF FF FF", "01 00 00 04 44 88 00 00 00", "01 00 00 04 44 8C FF FF FF",
          "01 00 00 07 44 C0 FF FF FF FF FF FF", "01 00 00 04 44 C8 00 00 00",
          "01 00 00 04 44 CC 00 00 00", "01 00 00 04 44 D0 FF FF FF", "01 00 00 04 44 D4 FF FF FF",
          "01 00 00 02 44 5C 00", "01 00 00 07 44 E0 00 00 00 00 00 00",
          "01 00 00 04 44 E8 00 00 00", "01 00 00 04 44 F0 00 00 00", "01 00 00 03 44 F4 00 00"}},
        {"PCAL6524 Read All reads 76h last",
         [](PcalExpanderRig& r) { click(r.pcal6524Window(), "btnReadAll"); },
         {"01 40 00 01 00 03 44 45 80", "01 40 00 01 00 03 44 45 84", "01 40 00 01 00 03 44 45 88",
          "01 40 00 01 00 03 44 45 8C", "01 40 00 01 00 06 44 45 C0", "01 40 00 01 00 03 44 45 C8",
          "01 40 00 01 00 03 44 45 CC", "01 40 00 01 00 03 44 45 D0", "01 40 00 01 00 03 44 45 D4",
          "01 40 00 01 00 03 44 45 D8", "01 40 00 01 00 01 44 45 5C", "01 40 00 01 00 06 44 45 E0",
          "01 40 00 01 00 03 44 45 EC", "01 40 00 01 00 03 44 45 F0", "01 40 00 01 00 03 44 45 F4",
          "01 40 00 01 00 01 44 45 76"}},
    };
    return cases;
}
} // namespace

class PcalExpanderWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void pcal9538aReadWritesBack_data();
    void pcal9538aReadWritesBack();
    void pcal9555aReadsNeverWrite();
    void registersHoldWhatMovedOnTheBus();
    void pcal6524ReadsWriteBack();
    void failedWriteSwitchesAutoWriteOff_data();
    void failedWriteSwitchesAutoWriteOff();
    void stopPoints_data();
    void stopPoints();
    void shortRepliesChangeNothing_data();
    void shortRepliesChangeNothing();
    void bitClicks_data();
    void bitClicks();
    void driveStrengthConversions_data();
    void driveStrengthConversions();
    void pcal6524ChoicesKeepTheirSettingsOnRead();
    void pcal6524BitClickTakesTheBoxes();
    void deviceIdLabels_data();
    void deviceIdLabels();
    void helpTopics_data();
    void helpTopics();
    void helpWithoutTopicIsEmpty();
    void pcal6524Pages();
    void everyButtonOnTheChip_data();
    void everyButtonOnTheChip();
    void chipModels();
    void softwareResetPutsHeldValuesAtPowerOn();
};

void PcalExpanderWindowsTest::frames_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < frameCases().size(); ++i)
        QTest::newRow(frameCases()[i].name) << int(i);
}

void PcalExpanderWindowsTest::frames() {
    QFETCH(int, index);
    const FrameCase& c = frameCases()[static_cast<std::size_t>(index)];
    PcalExpanderRig rig;
    c.act(rig);
    // Checks inside the lambda only leave the lambda, so a failure there ends the row before the
    // frame comparison adds a second failure.
    if (QTest::currentTestFailed())
        return;
    // frames() returns only what was recorded since its last call.
    QCOMPARE(hexFrames(rig.frames()), c.frames);
    // No dialog message may appear.
    QVERIFY(rig.dialogs.messages.empty());
}

// A single Read under Auto Write writes a changed value back, except 00h, 46h and the drive
// strength (whose Read suspends Auto Write).
void PcalExpanderWindowsTest::pcal9538aReadWritesBack_data() {
    // Each row names the Read button, the register, the value set on the chip, the field that
    // shows it and whether a write-back frame must follow.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("writesBack");
    QTest::newRow("01h") << "btnReg1Read" << 0x01 << 0x3C << "edtOutput" << true;
    QTest::newRow("02h") << "btnReg2Read" << 0x02 << 0x81 << "edtPolarity" << true;
    QTest::newRow("03h") << "btnReg3Read" << 0x03 << 0x0F << "edtConfig" << true;
    QTest::newRow("42h") << "btnReg42Read" << 0x42 << 0x11 << "edt42" << true;
    QTest::newRow("43h") << "btnReg43Read" << 0x43 << 0x22 << "edt43" << true;
    QTest::newRow("44h") << "btnReg44Read" << 0x44 << 0x33 << "edt44" << true;
    QTest::newRow("45h") << "btnReg45Read" << 0x45 << 0x44 << "edt45" << true;
    QTest::newRow("4Fh") << "btnReg4FRead" << 0x4F << 0x01 << "edt4F" << true;
    QTest::newRow("40h") << "btnReg40Read" << 0x40 << 0x00 << "edtCC0" << false;
    QTest::newRow("46h") << "btnReg46Read" << 0x46 << 0x02 << "edt46" << false;
    QTest::newRow("00h") << "btnReg0Read" << 0x00 << 0xFD << "edtRead" << false;
}

void PcalExpanderWindowsTest::pcal9538aReadWritesBack() {
    QFETCH(QString, button);
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(QString, field);
    QFETCH(bool, writesBack);
    PcalExpanderRig rig;
    // For 46h and 00h the mask at 45h is set to FD, unmasking pin 1, and IO1 is pulled low: the
    // input then shows FD and the interrupt status shows 02.
    if (reg == 0x46 || reg == 0x00) {
        // Pin 1 goes low: the input shows it, and with its interrupt unmasked the status too.
        PcalExpanderRig::poke(rig.pcal9554, 0x45, {0xFD});
        rig.pcal9554.setPin("IO1", false);
    } else {
        // Other registers get the value directly; the window opens at other values, so the read
        // changes the field.
        PcalExpanderRig::poke(rig.pcal9554, std::uint8_t(reg), {value});
    }
    auto* w = rig.open<TfrmPCAL9538A>();
    click(w, button.toUtf8().constData());
    QCOMPARE(text(w, field), hexByte(std::uint32_t(value)));
    const QStringList frames = hexFrames(rig.frames());
    // The 40h Read sends two frames (40h and 41h), both reads; a write-back makes two (read, then
    // write); otherwise one.
    QCOMPARE(frames.size(), reg == 0x40 ? 2 : writesBack ? 2 : 1);
    if (writesBack)
        QCOMPARE(frames[1], QStringLiteral("01 00 00 02 E0 %1 %2")
                                .arg(hexByte(std::uint32_t(reg)), hexByte(std::uint32_t(value))));
    else
        for (const QString& frame : frames)
            QVERIFY(frame.startsWith(QLatin1String("01 40")));
    QVERIFY(autoWriteOf(w)->isOn());
    // Read All under Auto Write writes nothing and gives Auto Write back.
    PcalExpanderRig::poke(rig.pcal9554, 0x01, {0x5A});
    click(w, "btnReadAll");
    for (const QString& frame : hexFrames(rig.frames()))
        QVERIFY(frame.startsWith(QLatin1String("01 40")));
    QCOMPARE(text(w, "edtOutput"), QStringLiteral("5A"));
    QVERIFY(autoWriteOf(w)->isOn());
}

void PcalExpanderWindowsTest::pcal9555aReadsNeverWrite() {
    PcalExpanderRig rig;
    // Values that differ from the opening fields: the pair read takes them and sends only its one
    // read frame.
    PcalExpanderRig::poke(rig.pcal9555a, 0x02, {0x00, 0x81});
    PcalExpanderRig::poke(rig.pcal9555a, 0x48, {0x0F, 0xF0});
    auto* w = rig.open<TfrmPCAL9555A>();
    click(w, "btnReadReg2");
    QCOMPARE(text(w, "edtRegister2"), QStringLiteral("00"));
    QCOMPARE(text(w, "edtRegister3"), QStringLiteral("81"));
    QVERIFY(!ticked(w, "chb0x02_7") && ticked(w, "chb0x03_7") && ticked(w, "chb0x03_0"));
    QCOMPARE(rig.frames().size(), std::size_t(1));
    // Read All sends twelve reads and no write, and 49h shows the F0 set on the chip.
    click(w, "btnReadAll");
    const QStringList frames = hexFrames(rig.frames());
    QCOMPARE(frames.size(), 12);
    for (const QString& frame : frames)
        QVERIFY(frame.startsWith(QLatin1String("01 40")));
    QCOMPARE(text(w, "edtRegister49"), QStringLiteral("F0"));
    QVERIFY(autoWriteOf(w)->isOn());
    // Inputs open as FF over unchecked boxes until the first read.
    auto* fresh = rig.open<TfrmPCAL9555A>();
    QCOMPARE(text(fresh, "edtRegister0"), QStringLiteral("FF"));
    QVERIFY(!ticked(fresh, "chb0x00_7"));
    QVERIFY(ticked(fresh, "chb0x02_7")); // the output boxes match their FF
    // Changing 48h with Auto Write off and Write All: the chip keeps its 48h.
    autoWriteOf(fresh)->click();
    type(fresh, "edtRegister48", "55");
    click(fresh, "btnWriteAll");
    QCOMPARE(rig.pcal9555a.reg(0x48), 0x0F);
    // 44h, 45h, 48h and 49h are not completed when left; the others are.
    type(fresh, "edtRegister48", "5");
    leave(control(fresh, "edtRegister48"));
    QCOMPARE(text(fresh, "edtRegister48"), QStringLiteral("5"));
    type(fresh, "edtRegister46", "5");
    leave(control(fresh, "edtRegister46"));
    QCOMPARE(text(fresh, "edtRegister46"), QStringLiteral("05"));
}

// The window's registers hold the chip's values after Read All, the value a write sent (whatever
// its status), and nothing from a read that failed.
void PcalExpanderWindowsTest::registersHoldWhatMovedOnTheBus() {
    PcalExpanderRig rig;
    PcalExpanderRig::poke(rig.pcal9555a, 0x02, {0x12, 0x81});
    PcalExpanderRig::poke(rig.pcal9555a, 0x4A, {0x3C});
    auto* w = rig.open<TfrmPCAL9555A>();
    // device() is the window's own copy of the chip's registers.
    const RegisterDevice* held = w->device();
    QVERIFY(held);
    QCOMPARE(held->value(0x02), 0xFFu); // the power-on values until something moved
    click(w, "btnReadAll");
    // After Read All each readable register in the window's map equals the chip's value; the
    // register name labels any mismatch.
    for (const RegisterDef& row : w->registerMap())
        if (row.readable())
            QVERIFY2(held->value(row.address) == rig.pcal9555a.reg(row.address), row.name.data());
    // With Auto Write off, 5A is typed and sent by Write All; both the held copy and the chip hold
    // it.
    autoWriteOf(w)->click();
    type(w, "edtRegister4", "5A");
    click(w, "btnWriteAll");
    QCOMPARE(held->value(0x04), 0x5Au);
    QCOMPARE(rig.pcal9555a.reg(0x04), 0x5A);
    // After removing 0x20 the write fails, yet the held copy takes the 77 it sent, and the failed
    // Read All leaves 03h and 4Ah at the values from the first Read All.
    rig.bus().remove(0x20); // no chip: the write fails, the read brings nothing
    type(w, "edtRegister2", "77");
    click(w, "btnWriteAll");
    QCOMPARE(held->value(0x02), 0x77u);
    click(w, "btnReadAll");
    QCOMPARE(held->value(0x03), 0x81u);
    QCOMPARE(held->value(0x4A), 0x3Cu);
}

void PcalExpanderWindowsTest::pcal6524ReadsWriteBack() {
    PcalExpanderRig rig;
    // The chip gets 01 02 FF at 04h to 06h. The read writes back 04h and 05h one byte each, using
    // the register numbers without the flag; 06h still matches the window's FF and gets none.
    PcalExpanderRig::poke(rig.pcal6524, 0x84, {0x01, 0x02, 0xFF});
    auto* w = rig.pcal6524Window();
    click(w, "btnReadReg04");
    QCOMPARE(hexFrames(rig.frames()),
             (QStringList{"01 40 00 01 00 03 44 45 84", "01 00 00 02 44 04 01",
                          "01 00 00 02 44 05 02"}));
    QCOMPARE(text(w, "edtRegister06"), QStringLiteral("FF"));
    // The interrupt status is written back too (the chip ignores it).
    PcalExpanderRig::poke(rig.pcal6524, 0x54, {0xFE});
    rig.pcal6524.setPin("IO0_0", false);
    QCOMPARE(rig.pcal6524.reg(0x58), 0x01);
    click(w, "btnReadReg58");
    QCOMPARE(hexFrames(rig.frames()),
             (QStringList{"01 40 00 01 00 03 44 45 D8", "01 00 00 02 44 58 01"}));
    // Read All keeps Auto Write and writes back each changed writable field, right after the
    // read that changed it: the polarity and mask changed behind the window's back, and the
    // interrupt status that the input read cleared.
    PcalExpanderRig::poke(rig.pcal6524, 0x08, {0x55});
    click(w, "btnReadAll");
    const QStringList frames = hexFrames(rig.frames());
    QCOMPARE(frames.size(), 19);
    QCOMPARE(frames[2], QStringLiteral("01 40 00 01 00 03 44 45 88"));
    QCOMPARE(frames[3], QStringLiteral("01 00 00 02 44 08 55"));
    QCOMPARE(frames[9], QStringLiteral("01 40 00 01 00 03 44 45 D4"));
    QCOMPARE(frames[10], QStringLiteral("01 00 00 02 44 54 FE"));
    QCOMPARE(frames[11], QStringLiteral("01 40 00 01 00 03 44 45 D8"));
    QCOMPARE(frames[12], QStringLiteral("01 00 00 02 44 58 00"));
    QCOMPARE(frames.filter(QStringLiteral("01 00 00")).size(), 3);
    QVERIFY(autoWriteOf(w)->isOn());
    // The debounce count: a read shows it, typing writes nothing.
    type(w, "edtRegister76", "12");
    QVERIFY(rig.frames().empty());
}

namespace {
using Opener = std::function<QWidget*(PcalExpanderRig&)>;
}
// Registers the std::function type so QTest::addColumn and QFETCH can carry the openers as row
// data.
Q_DECLARE_METATYPE(Opener)

// A write whose status is not 0 switches Auto Write off; later changes write nothing.
void PcalExpanderWindowsTest::failedWriteSwitchesAutoWriteOff_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("box");
    QTest::newRow("PCAL9538A") << Opener([](PcalExpanderRig& r) -> QWidget* {
        auto* w = r.open<TfrmPCAL9538A>();
        // The window moves to an address no simulated chip answers, so its first write is not
        // acknowledged.
        choose(w, "cmbAddress", 3); // nobody at E6
        return w;
    }) << "edtOutput"
                               << "chbReg13";
    QTest::newRow("PCAL9555A") << Opener([](PcalExpanderRig& r) -> QWidget* {
        auto* w = r.open<TfrmPCAL9555A>();
        choose(w, "cmbAddress", 1); // nobody at 42
        return w;
    }) << "edtRegister2"
                               << "chb0x02_3";
    QTest::newRow("PCAL6524") << Opener([](PcalExpanderRig& r) -> QWidget* {
        auto* w = r.open<TfrmPCAL6524>();
        choose(w, "cmbAddress", 3); // nobody at 46
        return w;
    }) << "edtRegister04"
                              << "chbRegister04_3";
}

void PcalExpanderWindowsTest::failedWriteSwitchesAutoWriteOff() {
    QFETCH(Opener, open);
    QFETCH(QString, field);
    QFETCH(QString, box);
    PcalExpanderRig rig;
    QWidget* w = open(rig);
    // Typing 12 sends one write, which is not acknowledged: Auto Write switches itself off and its
    // label changes.
    type(w, field.toUtf8().constData(), "12");
    QCOMPARE(rig.frames().size(), std::size_t(1));
    QCOMPARE(rig.status(), statusText(Status::AddressNack));
    QVERIFY(!autoWriteOf(w)->isOn());
    QCOMPARE(autoWriteOf(w)->text(), QStringLiteral("Auto Write Off"));
    // The box sets bit 3: 12 | 08 = 1A, shown in the field with no frame sent.
    control<QCheckBox>(w, box)->click();
    QCOMPARE(text(w, field), QStringLiteral("1A"));
    QVERIFY(rig.frames().empty());
    // Only the user switches it on again.
    autoWriteOf(w)->click();
    QCOMPARE(autoWriteOf(w)->text(), QStringLiteral("Auto Write On"));
}

// Read All and Write All stop at the first status that is not 0 (the drive-strength step of
// the PCAL9555A reads both pairs and only the second decides); Read All gives Auto Write back
// (PCAL9538A) or keeps it (the others); a failed Write All switches it off.
void PcalExpanderWindowsTest::stopPoints_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("autoWriteAfter");
    // Empty keeps and text mean the row checks no field.
    QTest::addColumn<QString>("keeps"); // a field after the stop keeps its text
    QTest::addColumn<QString>("text");
    const Opener a8 = [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL9538A>(); };
    const Opener a16 = [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL9555A>(); };
    const Opener a24 = [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL6524>(); };
    // Write All sends 01h, 02h, 03h in that order, so refusing 03h stops after 3 frames and leaves
    // Auto Write off.
    QTest::newRow("PCAL9538A Write All, 03h refused")
        << a8 << 1 << 0xE2 << 0x03 << "btnWriteAll" << 3 << false << ""
        << "";
    // Read All reads 00h to 03h then 40h, so it stops at the fifth frame; 41h's field keeps FF and
    // Auto Write is given back.
    QTest::newRow("PCAL9538A Read All, 40h refused")
        << a8 << 1 << 0xE2 << 0x40 << "btnReadAll" << 5 << true << "edtCC1"
        << "FF";
    QTest::newRow("PCAL9555A Write All, 06h refused")
        << a16 << 1 << 0x42 << 0x06 << "btnWriteAll" << 3 << false << ""
        << "";
    // Refusing 40h does not stop the PCAL9555A: the drive-strength step reads both pairs and only
    // the 42h read decides, so all 12 reads go out.
    QTest::newRow("PCAL9555A Read All goes on after a refused 40h")
        << a16 << 1 << 0x42 << 0x40 << "btnReadAll" << 12 << true << ""
        << "";
    // Reads run 00h, 02h, 04h, 06h, 40h, 42h, so a refused 42h stops at 6 and 44h keeps 00.
    QTest::newRow("PCAL9555A Read All, 42h refused")
        << a16 << 1 << 0x42 << 0x42 << "btnReadAll" << 6 << true << "edtRegister44"
        << "00";
    // The refused byte is the flagged register byte on the bus: 0Ch goes out as 8C, third after 84
    // and 88.
    QTest::newRow("PCAL6524 Write All, 0Ch refused")
        << a24 << 1 << 0x42 << 0x8C << "btnWriteAll" << 3 << false << ""
        << "";
    // 48h goes out as C8; reads 80, 84, 88, 8C, C0, C8 make six, and 4Ch keeps 00.
    QTest::newRow("PCAL6524 Read All, 48h refused")
        << a24 << 1 << 0x42 << 0xC8 << "btnReadAll" << 6 << true << "edtRegister4C"
        << "00";
}

void PcalExpanderWindowsTest::stopPoints() {
    QFETCH(Opener, open);
    QFETCH(int, item);
    QFETCH(int, address);
    QFETCH(int, refused);
    QFETCH(QString, button);
    QFETCH(int, frames);
    QFETCH(bool, autoWriteAfter);
    QFETCH(QString, keeps);
    QFETCH(QString, text);
    PcalExpanderRig rig;
    QWidget* w = open(rig);
    // The refusal is set up before the frames are drained, so only the button's traffic is
    // counted.
    rig.refuse(w, std::uint8_t(address), item, std::uint8_t(refused));
    rig.frames();
    click(w, button.toUtf8().constData());
    // The frames of the operation's own kind (the PCAL6524's reads also write back).
    const QString kind =
        button == QLatin1String("btnReadAll") ? QStringLiteral("01 40") : QStringLiteral("01 00");
    // Only frames of the operation's own kind are counted, because the PCAL6524's reads also write
    // back.
    const QStringList sent = hexFrames(rig.frames()).filter(QRegularExpression("^" + kind));
    QCOMPARE(sent.size(), frames);
    // Only the 12-frame row, which does not stop, ends with Success; every other row ends with
    // DataNack.
    QCOMPARE(rig.status(), statusText(frames == 12 ? Status::Success : Status::DataNack));
    QCOMPARE(autoWriteOf(w)->isOn(), autoWriteAfter);
    if (!keeps.isEmpty())
        QCOMPARE(::text(w, keeps), text);
}

// A reply that brings fewer bytes than its read asked for is no data: the window shows its
// substitute status 255, keeps its fields and writes nothing back.
void PcalExpanderWindowsTest::shortRepliesChangeNothing_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keeps");
    // Each opener puts values on the chip that differ from the opening fields, so a read that took
    // data would change the watched field.
    const Opener a8 = [](PcalExpanderRig& r) -> QWidget* {
        PcalExpanderRig::poke(r.pcal9554, 0x01, {0x12});
        return r.open<TfrmPCAL9538A>();
    };
    const Opener a16 = [](PcalExpanderRig& r) -> QWidget* {
        PcalExpanderRig::poke(r.pcal9555a, 0x04, {0x12, 0x34});
        return r.open<TfrmPCAL9555A>();
    };
    const Opener a24 = [](PcalExpanderRig& r) -> QWidget* {
        PcalExpanderRig::poke(r.pcal6524, 0x84, {0x12, 0x34, 0x56});
        PcalExpanderRig::poke(r.pcal6524, 0xC0, {0, 0, 0, 0, 0, 0});
        PcalExpanderRig::poke(r.pcal6524, 0xF4, {0x12, 0x34});
        return r.pcal6524Window();
    };
    QTest::newRow("PCAL9538A single") << a8 << "btnReg1Read"
                                      << "edtOutput"
                                      << "FF";
    QTest::newRow("PCAL9555A pair") << a16 << "btnReadReg4"
                                    << "edtRegister5"
                                    << "00";
    QTest::newRow("PCAL6524 three") << a24 << "btnReadReg04"
                                    << "edtRegister06"
                                    << "FF";
    QTest::newRow("PCAL6524 six") << a24 << "btnReadReg40"
                                  << "edtRegister45"
                                  << "FF";
    QTest::newRow("PCAL6524 debounce") << a24 << "btnReadRegister74"
                                       << "edtRegister75"
                                       << "00";
    QTest::newRow("PCAL6524 Device ID") << a24 << "btnReadDeviceID"
                                        << "lblPartID"
                                        << "Part ID : xxxxxxxxx";
}

void PcalExpanderWindowsTest::shortRepliesChangeNothing() {
    QFETCH(Opener, open);
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, keeps);
    PcalExpanderRig rig;
    QWidget* w = open(rig);
    rig.frames();
    // A short reply still sends one frame, but the status is HardwareNotDetected and the field
    // keeps its text.
    rig.fault(Fault::ShortIn);
    click(w, button.toUtf8().constData());
    QCOMPARE(rig.frames().size(), std::size_t(1));
    QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    QCOMPARE(text(w, field), keeps);
    // A frame not sent whole: the same.
    rig.fault(Fault::ShortOut);
    click(w, button.toUtf8().constData());
    QCOMPARE(rig.status(), statusText(Status::HardwareNotDetected));
    QCOMPARE(text(w, field), keeps);
}

// A box click sets or clears its bit in the value the field shows and writes it under Auto
// Write; the other boxes keep their states.
void PcalExpanderWindowsTest::bitClicks_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("frame");
    const Opener a8 = [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL9538A>(); };
    const Opener a16 = [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL9555A>(); };
    const Opener a24 = [](PcalExpanderRig& r) -> QWidget* { return r.pcal6524Window(); };
    // Rows start from 0F: the bit 4 box gives 0F | 10 = 1F, the chbM2 box clears bit 2 to give 0B,
    // and the PCAL6524 bit 7 box gives 8F.
    QTest::newRow("PCAL9538A chbReg14 on 0F") << a8 << "edtOutput"
                                              << "chbReg14"
                                              << "1F"
                                              << "01 00 00 02 E0 01 1F";
    QTest::newRow("PCAL9538A chbM2 on 0F") << a8 << "edt45"
                                           << "chbM2"
                                           << "0B"
                                           << "01 00 00 02 E0 45 0B";
    QTest::newRow("PCAL9555A O0.4 on 0F") << a16 << "edtRegister2"
                                          << "chb0x02_4"
                                          << "1F"
                                          << "01 00 00 02 40 02 1F";
    QTest::newRow("PCAL6524 1.7 on 0F") << a24 << "edtRegister09"
                                        << "chbRegister09_7"
                                        << "8F"
                                        << "01 00 00 02 44 09 8F";
}

void PcalExpanderWindowsTest::bitClicks() {
    QFETCH(Opener, open);
    QFETCH(QString, field);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, frame);
    PcalExpanderRig rig;
    QWidget* w = open(rig);
    // Typing 0F writes under Auto Write; those frames are dropped so only the click's frame is
    // compared.
    type(w, field.toUtf8().constData(), "0F");
    rig.frames();
    auto* clicked = control<QCheckBox>(w, box);
    // The Tag is the bit mask of that box.
    const std::uint32_t tag = clicked->property("Tag").toUInt();
    clicked->click();
    QCOMPARE(text(w, field), value);
    QCOMPARE(hexFrames(rig.frames()), QStringList{frame});
    // The clicked box's state follows its bit in the new value; after this, each sibling box must
    // still match 0F through its own Tag.
    QCOMPARE(clicked->isChecked(), (value.toUInt(nullptr, 16) & tag) != 0);
    // The boxes of 0F stay as they were.
    for (QCheckBox* each : clicked->parentWidget()->findChildren<QCheckBox*>())
        if (each != clicked)
            QCOMPARE(each->isChecked(), (each->property("Tag").toUInt() & 0x0F) != 0);
}

// Drive strength: lists to field and field to lists.
void PcalExpanderWindowsTest::driveStrengthConversions_data() {
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Worked values: cmbCC0 index 0 puts 00 in bits 1 and 0, giving FC. cmbCC7 is pin 3 of 41h,
    // and index 2 (10) in bits 7 and 6 gives BF. cmb10 sets bits 1 and 0 of 42h to 01, giving
    // FFFD. cmb14 sets bits 9 and 8 to 10, giving FEFF.
    QTest::newRow("cmbCC1 0.50") << false << "cmbCC1" << 1 << "edtCC0"
                                 << "F7";
    QTest::newRow("cmbCC0 0.25") << false << "cmbCC0" << 0 << "edtCC0"
                                 << "FC";
    QTest::newRow("cmbCC7 0.75") << false << "cmbCC7" << 2 << "edtCC1"
                                 << "BF";
    QTest::newRow("cmb07 0.25") << true << "cmb07" << 0 << "edtRegister40"
                                << "3FFF";
    QTest::newRow("cmb10 0.50") << true << "cmb10" << 1 << "edtRegister42"
                                << "FFFD";
    QTest::newRow("cmb14 0.75") << true << "cmb14" << 2 << "edtRegister42"
                                << "FEFF";
}

void PcalExpanderWindowsTest::driveStrengthConversions() {
    QFETCH(bool, wide);
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, field);
    QFETCH(QString, value);
    PcalExpanderRig rig;
    QWidget* w = wide ? static_cast<QWidget*>(rig.open<TfrmPCAL9555A>())
                      : static_cast<QWidget*>(rig.open<TfrmPCAL9538A>());
    choose(w, list.toUtf8().constData(), index);
    QCOMPARE(text(w, field), value);
    // And back: the value typed sets the lists.
    const QString stem = wide ? QStringLiteral("cmb%1%2") : QStringLiteral("cmbCC%1");
    // Typing the field sets the lists back: 1B is 00 01 10 11 from pin 3 down, giving 3, 2, 1, 0.
    // For 1BE4 the low byte E4 gives pins 0 to 3 as 0, 1, 2, 3 and 1B gives pins 4 to 7 as 3, 2,
    // 1, 0.
    type(w, field.toUtf8().constData(), wide ? "1BE4" : "1B");
    // edtCC1 holds pins 4 to 7, so its list names start at cmbCC4.
    const int first = wide ? 0 : (field == QLatin1String("edtCC1") ? 4 : 0);
    const QList<int> expected = wide ? QList<int>{0, 1, 2, 3, 3, 2, 1, 0} : QList<int>{3, 2, 1, 0};
    for (int pin = 0; pin < expected.size(); ++pin) {
        // Wide list names are cmb, then the port (0 for the 40h field, 1 otherwise), then the pin.
        const QString name =
            wide ? stem.arg(field == QLatin1String("edtRegister40") ? 0 : 1).arg(pin)
                 : stem.arg(first + pin);
        QCOMPARE(control<QComboBox>(w, name)->currentIndex(), expected[pin]);
    }
}

void PcalExpanderWindowsTest::pcal6524ChoicesKeepTheirSettingsOnRead() {
    PcalExpanderRig rig;
    auto* w = rig.pcal6524Window();
    // Index 1 (0.50) puts 01 in pin 0's bits 1 and 0 of FF, giving FD.
    choose(w, "cmb40_0", 1);
    QCOMPARE(text(w, "edtRegister40"), QStringLiteral("FD"));
    rig.frames();
    // A read of 00 changes the field but not the lists, which keep 0.50 and 1.00, and no write
    // follows.
    PcalExpanderRig::poke(rig.pcal6524, 0x40, {0x00});
    click(w, "btnReadReg40");
    QCOMPARE(text(w, "edtRegister40"), QStringLiteral("00"));
    QCOMPARE(control<QComboBox>(w, "cmb40_0")->currentText(), QStringLiteral("0.50"));
    QCOMPARE(control<QComboBox>(w, "cmb40_3")->currentText(), QStringLiteral("1.00"));
    QCOMPARE(rig.frames().size(), std::size_t(1)); // no write follows
    // The next choice rebuilds the register from its four lists.
    choose(w, "cmb40_3", 3);
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 02 44 40 FD"});
}

void PcalExpanderWindowsTest::pcal6524BitClickTakesTheBoxes() {
    PcalExpanderRig rig;
    auto* w = rig.pcal6524Window();
    autoWriteOf(w)->click();
    type(w, "edtRegister48", "7"); // one digit: the boxes keep 00
    // The click builds the value from the boxes, still 00, so bit 1 gives 02 with no frame while
    // Auto Write is off; the 48h Write then sends 02 00 00.
    control<QCheckBox>(w, "chbRegister48_1")->click();
    QCOMPARE(text(w, "edtRegister48"), QStringLiteral("02"));
    QVERIFY(rig.frames().empty());
    click(w, "btnWriteReg48");
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 00 00 04 44 C8 02 00 00"});
    // The interrupt clear boxes write with Auto Write on; the chip clears the status bits.
    autoWriteOf(w)->click();
    PcalExpanderRig::poke(rig.pcal6524, 0xD4, {0x00});
    rig.pcal6524.setPin("IO0_2", false);
    QCOMPARE(rig.pcal6524.reg(0x58), 0x04);
    control<QCheckBox>(w, "chbRegister68_2")->click();
    QCOMPARE(rig.pcal6524.reg(0x58), 0x00);
}

void PcalExpanderWindowsTest::deviceIdLabels_data() {
    QTest::addColumn<int>("b0");
    QTest::addColumn<int>("b1");
    QTest::addColumn<int>("b2");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("revision");
    // The same bit split as the plain decode, with 0x passed as the prefix; digits stay padded to
    // three, three and one.
    QTest::newRow("00 D0 01") << 0x00 << 0xD0 << 0x01 << "0x00D"
                              << "0x000"
                              << "0x1";
    QTest::newRow("12 34 5F") << 0x12 << 0x34 << 0x5F << "0x123"
                              << "0x08B"
                              << "0x7";
}

void PcalExpanderWindowsTest::deviceIdLabels() {
    QFETCH(int, b0);
    QFETCH(int, b1);
    QFETCH(int, b2);
    QFETCH(QString, manufacturer);
    QFETCH(QString, part);
    QFETCH(QString, revision);
    const DeviceIdTexts texts =
        decodeDeviceId(std::uint8_t(b0), std::uint8_t(b1), std::uint8_t(b2), QStringLiteral("0x"));
    QCOMPARE(texts.manufacturer, QStringLiteral("Manufacturer ID : ") + manufacturer);
    QCOMPARE(texts.part, QStringLiteral("Part ID : ") + part);
    QCOMPARE(texts.revision, QStringLiteral("Revision : ") + revision);
    // From the chip: the window names it by its read address.
    PcalExpanderRig rig;
    // The PCAL6524 window works at 44, and the Device ID frame ends in 45, its read address; the
    // labels decode the chip's reply.
    auto* w = rig.pcal6524Window();
    click(w, "btnReadDeviceID");
    QCOMPARE(hexFrames(rig.frames()), QStringList{"01 40 00 01 00 03 F8 F9 45"});
    QCOMPARE(rig.status(), statusText(Status::Success));
    QCOMPARE(text(w, "DeviceID1"), QStringLiteral("08"));
    QCOMPARE(text(w, "lblManufacturer"), QStringLiteral("Manufacturer ID : 0x000"));
    QCOMPARE(text(w, "lblPartID"), QStringLiteral("Part ID : 0x10C"));
    QCOMPARE(text(w, "lblRev"), QStringLiteral("Revision : 0x1"));
}

// Each help button's Tag opens its topic: caption, height, number of lines; 320 wide, cream,
// closed with "Close".
void PcalExpanderWindowsTest::helpTopics_data() {
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lines");
    // One help topic: the button, the dialog caption, its height and its number of text lines.
    struct Row {
        const char* button;
        const char* caption;
        int height;
        int lines;
    };
    // The PCAL9555A rows; the PCAL6524 list has 17, matching helpTopics().size() checked below.
    const Row sixteen[] = {
        {"btnHelpReg0", "Input port registers (00h, 01h)", 120, 3},
        {"btnHelpReg2", "Output port registers (02h, 03h)", 140, 2},
        {"btnHelpReg4", "Polarity inversion registers (04h, 05h)", 150, 4},
        {"btnHelpReg6", "Configuration registers (06h, 07h)", 130, 3},
        {"btnHelpReg8", "Output drive strength registers (40h, 41h, 42h, 43h)", 180, 5},
        {"btnHelpReg44", "Input latch registers (44h, 45h)", 190, 5},
        {"btnHelpReg46", "Pull-up/pull-down enable registers (46h, 47h)", 180, 5},
        {"btnHelpReg48", "Pull-up/pull-down selection registers (48h, 49h)", 200, 5},
        {"btnHelpReg4A", "Interrupt mask register pair (4Ah, 4Bh)", 260, 8},
        {"btnHelpReg4C", "Interrupt status register pair (4Ch, 4Dh)", 150, 4},
        {"btnHelpReg4F", "Output port configuration register (4Fh)", 180, 5},
    };
    const Row twentyFour[] = {
        {"btnHelp0", "Input port registers (00h - 02h)", 120, 3},
        {"btnHelp1", "Output port registers (04h - 06h)", 140, 2},
        {"btnHelp2", "Polarity inversion registers (08h - 0Ah)", 150, 4},
        {"btnHelp3", "Configuration registers (0Ch - 0Eh)", 130, 3},
        {"btnHelp4", "Output drive strength registers (40h - 45h)", 180, 5},
        {"btnHelp5", "Input latch registers (48h - 4Ah)", 190, 5},
        {"btnHelp6", "Pull-up/pull-down enable registers (4Ch - 4Eh)", 180, 5},
        {"btnHelp7", "Pull-up/pull-down selection registers (50h - 52h)", 200, 5},
        {"btnHelp8", "Interrupt mask registers (54h - 56h)", 260, 8},
        {"btnHelp9", "Interrupt status register (58h - 5Ah)", 150, 4},
        {"btnHelp10", "Output port configuration register (5Ch)", 150, 4},
        {"btnHelp11", "Interrupt edge registers (60h - 65h)", 150, 4},
        {"btnHelp12", "Interrupt clear registers (68h - 6Ah)", 150, 4},
        {"btnHelp13", "Input status registers (6Ch - 6Eh)", 120, 3},
        {"btnHelp14", "Individual pin output configuration (70h - 72h)", 180, 5},
        {"btnHelp15", "Switch debounce enable registers (74h - 75h)", 120, 3},
        {"btnHelp16", "Switch debounce count register (76h)", 120, 3},
    };
    for (const Row& row : sixteen)
        QTest::newRow(row.button) << true << row.button << row.caption << row.height << row.lines;
    // The PCAL6524 rows carry the chip name in their row tag.
    for (const Row& row : twentyFour)
        QTest::newRow((QByteArray("PCAL6524 ") + row.button).constData())
            << false << row.button << row.caption << row.height << row.lines;
}

void PcalExpanderWindowsTest::helpTopics() {
    QFETCH(bool, wide);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(int, height);
    QFETCH(int, lines);
    PcalExpanderRig rig;
    QWidget* w = wide ? static_cast<QWidget*>(rig.open<TfrmPCAL9555A>())
                      : static_cast<QWidget*>(rig.open<TfrmPCAL6524>());
    QString seenCaption;
    QString seenText;
    QSize seenSize;
    QColor seenColour;
    bool closes = false;
    // The handler runs when the dialog is shown: it records the caption, size, background and
    // text, clicks Close and returns the dialog's result.
    rig.dialogs.dialogHandlers.push_back([&](QDialog* dialog) {
        seenCaption = dialog->windowTitle();
        seenSize = dialog->size();
        seenColour = dialog->palette().color(QPalette::Window);
        seenText = control<QLabel>(dialog, "lblText")->text();
        auto* close = control<QPushButton>(dialog, "btnClose");
        closes = close->text() == QLatin1String("Close");
        close->click();
        return dialog->result();
    });
    click(w, button.toUtf8().constData());
    // Exactly one dialog is shown, the same one for every topic.
    QCOMPARE(rig.dialogs.dialogsShown, std::vector<QString>{"dlgOutputRegisters"});
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenSize, QSize(320, height));
    QCOMPARE(seenColour, QColor(0xFF, 0xFB, 0xF0));
    // Lines are counted by splitting the label text on <br>.
    QCOMPARE(seenText.split(QStringLiteral("<br>")).size(), lines);
    QVERIFY(closes);
    // A help button sends no frame.
    QVERIFY(rig.frames().empty());
}

void PcalExpanderWindowsTest::helpWithoutTopicIsEmpty() {
    PcalExpanderRig rig;
    TdlgOutputRegisters dialog(nullptr);
    // Topic 3 has text; index 11 lies past the eleven PCAL9555A topics in the table above, so the
    // text is empty, and the width stays 320.
    dialog.showTopic(Pcal9555a::helpTopics(), 3);
    QVERIFY(!dialog.text->text().isEmpty());
    dialog.showTopic(Pcal9555a::helpTopics(), 11);
    QVERIFY(dialog.text->text().isEmpty());
    QCOMPARE(dialog.width(), 320);
    QCOMPARE(Pcal6524::helpTopics().size(), std::size_t(17));
}

void PcalExpanderWindowsTest::pcal6524Pages() {
    PcalExpanderRig rig;
    auto* w = rig.open<TfrmPCAL6524>();
    QCOMPARE(w->windowTitle(),
             QStringLiteral("PCAL6524 Ultra low-voltage translating 24-bit IO Expander"));
    QTabWidget* pages = w->pagRegisters;
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    QCOMPARE(captions, (QStringList{"0-02/58-5A/68-6Eh", "40h-45h/60h-65h", "04h-0Eh/48h-4Ah",
                                    "4Ch-4Eh/50h-56h/5C", "70h-76h", "ID/Reset"}));
    // The window opens on its first page.
    QCOMPARE(pages->currentIndex(), 0);
    // Opening texts and boxes.
    QCOMPARE(text(w, "edtRegister00"), QStringLiteral("XX"));
    QCOMPARE(text(w, "edtRegister6C"), QStringLiteral("XX"));
    QCOMPARE(text(w, "edtRegister40"), QStringLiteral("FF"));
    QCOMPARE(control<QComboBox>(w, "cmb60_0")->currentText(), QStringLiteral("level-triggered"));
    QVERIFY(ticked(w, "chbRegister04_7") && ticked(w, "chbRegister56_0"));
    QVERIFY(!ticked(w, "chbRegister08_7") && !ticked(w, "chbRegister00_7"));
    QCOMPARE(text(w, "chbRegister0D_5"), QStringLiteral("1.5"));
    // Interrupt-status boxes only display, so they are disabled.
    QVERIFY(!control<QCheckBox>(w, "chbRegister58_0")->isEnabled());
    QCOMPARE(text(w, "lblManufacturer"), QStringLiteral("Manufacturer ID : xxxxxxxxxxxx"));
    // open() uses 40, which is why its Device ID frame ends in 41.
    QCOMPARE(int(Pcal6524::DeviceAddress), 0x40);
    QCOMPARE(autoWriteOf(w)->text(), QStringLiteral("Auto Write On"));
    // The window lets only hex keys through.
    type(w, "edtRegister76", "G1");
    QCOMPARE(text(w, "edtRegister76"), QStringLiteral("1"));
    QVERIFY(rig.frames().empty());
}

// Every Read and Write button of each window once against its chip: "Transmission successful".
void PcalExpanderWindowsTest::everyButtonOnTheChip_data() {
    QTest::addColumn<Opener>("open");
    QTest::newRow("PCAL9538A") << Opener(
        [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL9538A>(); });
    QTest::newRow("PCAL9555A") << Opener(
        [](PcalExpanderRig& r) -> QWidget* { return r.open<TfrmPCAL9555A>(); });
    QTest::newRow("PCAL6524") << Opener(
        [](PcalExpanderRig& r) -> QWidget* { return r.pcal6524Window(); });
}

void PcalExpanderWindowsTest::everyButtonOnTheChip() {
    QFETCH(Opener, open);
    PcalExpanderRig rig;
    QWidget* w = open(rig);
    int pressed = 0;
    for (QPushButton* button : w->findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        // Only buttons named btn are pressed, and help buttons are skipped because they open a
        // dialog and send nothing.
        if (!name.startsWith(QLatin1String("btn")) || name.startsWith(QLatin1String("btnHelp")))
            continue;
        // The status panel is cleared before each click so a Success left by the previous button
        // cannot pass this one.
        rig.frame->pnlStatusBar->setPanelText(0, {});
        button->click();
        QVERIFY2(rig.status() == statusText(Status::Success), qPrintable(name));
        QVERIFY2(!rig.frames().empty(), qPrintable(name));
        ++pressed;
    }
    // At least 14 buttons must have been found and pressed.
    QVERIFY(pressed >= 14);
    QVERIFY(rig.dialogs.messages.empty());
    QVERIFY(autoWriteOf(w)->isOn());
}

// The chips as their data sheets have them: pairs toggle, the 24-bit part's flag, read-only
// and write-only registers, latch and interrupt status, the general call's reset.
void PcalExpanderWindowsTest::chipModels() {
    PcalExpanderRig rig;
    // 16-bit: two bytes at an odd register go to it and back to its even partner.
    PcalExpanderRig::poke(rig.pcal9555a, 0x03, {0x11, 0x22});
    QCOMPARE(rig.pcal9555a.reg(0x03), 0x11);
    QCOMPARE(rig.pcal9555a.reg(0x02), 0x22);
    // Writes to read-only registers are ignored.
    PcalExpanderRig::poke(rig.pcal9555a, 0x4C, {0xFF});
    QCOMPARE(rig.pcal9555a.reg(0x4C), 0x00);
    // 8-bit: further bytes repeat one register.
    PcalExpanderRig::poke(rig.pcal9554, 0x42, {0x01, 0x02});
    QCOMPARE(rig.pcal9554.reg(0x42), 0x02);
    QCOMPARE(rig.pcal9554.reg(0x43), 0x00);
    // 24-bit: without the flag one register repeats; with it the map runs on.
    PcalExpanderRig::poke(rig.pcal6524, 0x74, {0x01, 0x02});
    QCOMPARE(rig.pcal6524.reg(0x74), 0x02);
    QCOMPARE(rig.pcal6524.reg(0x75), 0x00);
    PcalExpanderRig::poke(rig.pcal6524, 0x86, {0x0F, 0xAA}); // 06h, then 08h (07h is no register)
    QCOMPARE(rig.pcal6524.reg(0x06), 0x0F);
    QCOMPARE(rig.pcal6524.reg(0x08), 0xAA);
    // Latched input: the level that raised the interrupt stays until the input is read.
    PcalExpanderRig::poke(rig.pcal6524, 0xC8, {0x01});
    PcalExpanderRig::poke(rig.pcal6524, 0xD4, {0xFE});
    rig.pcal6524.setPin("IO0_0", false);
    rig.pcal6524.setPin("IO0_0", true);
    QCOMPARE(rig.pcal6524.reg(0x58), 0x01);
    QCOMPARE(rig.pcal6524.reg(0x00) & 1, 0); // latched low (polarity 08h is AA: bit 0 clear)
    // A raw transaction sets register 00, restarts for a read and stops; the read still returns
    // the latched 0, and only after it are the status cleared and input bit 0 back at 1.
    rig.pcal6524.start(0, false);
    rig.pcal6524.write(0x00);
    rig.pcal6524.start(0, true);
    QCOMPARE(rig.pcal6524.read() & 1, 0);
    rig.pcal6524.stop();
    QCOMPARE(rig.pcal6524.reg(0x58), 0x00);
    QCOMPARE(rig.pcal6524.reg(0x00) & 1, 1);
    // Rising edge only (60h pin 0.0 = 01b): a falling edge raises nothing.
    PcalExpanderRig::poke(rig.pcal6524, 0x60, {0x01});
    rig.pcal6524.setPin("IO0_0", false);
    QCOMPARE(rig.pcal6524.reg(0x58), 0x00);
    rig.pcal6524.setPin("IO0_0", true);
    QCOMPARE(rig.pcal6524.reg(0x58), 0x01);
    // The general call's reset brings the power-on values back; the PCAL9555A does not take it.
    PcalExpanderRig::poke(rig.pcal9555a, 0x02, {0x00});
    auto* w = rig.pcal6524Window();
    click(w, "btnReset");
    QCOMPARE(rig.pcal6524.reg(0x06), 0xFF);
    QCOMPARE(rig.pcal6524.reg(0x60), 0x00);
    QCOMPARE(rig.pcal9555a.reg(0x02), 0x00);
}

// The general call's reset puts the chip at its power-on values, and with it what the window holds
// of the chip; the fields keep what they show.
void PcalExpanderWindowsTest::softwareResetPutsHeldValuesAtPowerOn() {
    PcalExpanderRig rig;
    auto* w = rig.pcal6524Window();
    // Read All and a 74h Write give the held copy values away from power-on (74h = 12).
    click(w, "btnReadAll");
    type(w, "edtRegister74", "12");
    click(w, "btnWriteReg74");
    // The held copy is looked up by chip name.
    const RegisterDevice* held = w->heldRegisters("PCAL6524");
    QVERIFY(held);
    // A device built from the window's map alone gives the power-on bytes to compare against.
    const RegisterDevice powerOn(RegisterMap{.registers = w->registerMap()});
    QCOMPARE(held->value(0x74), 0x12u);
    click(w, "btnReset");
    QCOMPARE(rig.status(), statusText(Status::Success));
    // After the reset the field still shows 12 while the held bytes equal the power-on bytes.
    QCOMPARE(text(w, "edtRegister74"), QStringLiteral("12"));
    const std::vector<std::uint8_t> expected(powerOn.bytes().begin(), powerOn.bytes().end());
    QCOMPARE(std::vector<std::uint8_t>(held->bytes().begin(), held->bytes().end()), expected);
}

QTEST_MAIN(PcalExpanderWindowsTest)
#include "pcal_expander_windows_test.moc"
