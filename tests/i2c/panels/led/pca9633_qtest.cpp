// The PCA9632/PCA9633 window on the simulated adapter: exact frames of Write All, Read All, the
// reset call and the single-register handlers, what Read All and the reset apply without
// writing back, the Auto Write stop rule and the address edit.

#include "support/LedRig.h"

#include "emulator/chips/ledDrivers.h"
#include "link/Frames.h"
#include "panels/led/PCA9633.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <QtTest>

using namespace kelmora;

namespace {
// Builds one window on a simulated adapter. The window talks to write address 0xC0, and the
// PCA9633 model sits at 7-bit address 0x60, which is 0xC0 shifted right by one. The helpers look
// controls up by their form names.
struct Rig {
    SimFrame sim;
    TfrmPCA9633* window = nullptr;
    Pca963xChip* chip = nullptr;

    // Rig(false) leaves the bus empty, so every transfer to C0 ends in an address NACK; the
    // failure tests rely on that.
    explicit Rig(bool withChip = true) {
        window = new TfrmPCA9633(sim.frame.get());
        window->showInFrame();
        // Set after the window is built and before any click, so every frame the tests compare
        // goes to C0.
        PCA9633::DeviceAddress = 0xC0; // the launcher's part
        if (withChip)
            chip = &addPca963x(sim.bus(), 0x60, *findPca963xType("PCA9633"));
        // Reading frames() here empties the log, so each test starts with none of the traffic from
        // opening; the tests call it again the same way between steps.
        sim.frames();
    }
    // Looks a control up by object name and casts it to T; the default QWidget suits callers that
    // only need text.
    template <class T = QWidget> T* get(const char* name) {
        return control<T>(window, QString::fromLatin1(name));
    }
    QString text(const char* name) { return ::text(window, QString::fromLatin1(name)); }
    QString edit(const char* name) { return get<QLineEdit>(name)->text(); }
    QString title(const char* name) { return get<QGroupBox>(name)->title(); }
    HtmlCheckBox* box(const char* name) { return get<HtmlCheckBox>(name); }
    AutoWriteBox* autoWrite() { return get<AutoWriteBox>("chbAutoWrite"); }
    void click(const char* button) { get<QAbstractButton>(button)->click(); }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // window's handler as a user's choice would.
    void choose(const char* list, int index) {
        auto* combo = get<QComboBox>(list);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Every value the window shows, in register order.
    QStringList shown() {
        // Thirteen entries: MODE1, MODE2, PWM0 to PWM3, GRPPWM, GRPFREQ, LEDOUT, SUBADR1 to
        // SUBADR3 and ALLCALL, which lets one QCOMPARE check a whole register image.
        QStringList values{title("grbMode1"), title("grbMode2")};
        for (const char* name : {"trbDC0", "trbDC1", "trbDC2", "trbDC3", "trbGRPPWM", "trbGRPFREQ"})
            values << QString::number(get<QSlider>(name)->value());
        values << title("grbLEDOUT");
        for (const char* name : {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"})
            values << edit(name);
        return values;
    }
};

// Expected Write All frame for a fresh window. The byte before C0 counts the bytes after it: the
// 80 pointer plus thirteen values gives 0E. The values, from 91 to E0, are the ones resetCall
// expects the window to show.
const QString asOpened = "01 00 00 0E C0 80 91 05 00 00 00 00 FF 00 00 E2 E4 E8 E0";
} // namespace

// QtTest runs each private slot as a test, and init before each one.
class Pca9633Test : public QObject {
    Q_OBJECT
private slots:
    // Forces C-locale number formatting, so read-outs such as "6.25 %" and "1.00 sec" compare with
    // a dot whatever the host locale.
    void init() { QLocale::setDefault(QLocale::c()); }
    void framesOfWriteAllReadAllAndReset();
    void readAllAppliesWithoutWritingBack();
    void autoIncrementReadOut_data();
    void autoIncrementReadOut();
    void singleRegisterHandlers();
    void autoWriteStopRule_data();
    void autoWriteStopRule();
    void readsThatFailChangeNothing();
    void wholeReplyIsAppliedWhateverItsStatus();
    void addressEdit_data();
    void addressEdit();
    void outneElevenIsShownAndKept();
    void resetCall();
    void writeAllStopsAtABadAddressText();
};

void Pca9633Test::framesOfWriteAllReadAllAndReset() {
    Rig rig;
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("PCA9632 and PCA9633 Four-bit LED dimmer"));
    rig.click("btnWriteAll");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{asOpened});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // The chip now holds the sent image, from register 0 (0x91) to register 12 (0xE0).
    QCOMPARE(rig.chip->reg(0), 0x91);
    QCOMPARE(rig.chip->reg(12), 0xE0);

    const QStringList before = rig.shown();
    rig.click("btnReadAll");
    // One read frame: write C0, then read C1 with pointer 80 and a count of 0D, which is thirteen
    // bytes.
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 40 00 01 00 0D C0 C1 80"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // The chip returned exactly what was written, so applying the reply leaves every shown value
    // as it was.
    QCOMPARE(rig.shown(), before);

    rig.click("AdvGlowButton1");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 06 A5 5A"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // The chip's own state after the call is 0x11, while resetCall shows the window then displays
    // 0x91, so the window does not read the chip back after a reset.
    QCOMPARE(rig.chip->reg(0), 0x11);
}

void Pca9633Test::readAllAppliesWithoutWritingBack() {
    Rig rig;
    // Values for registers 0 to 12 in chip order; each is chosen to make a distinct bit pattern in
    // the decoded controls below.
    const std::uint8_t chipValues[] = {0x0E, 0x1A, 0x10, 0x20, 0x30, 0x80, 0x40,
                                       0x17, 0x1B, 0x22, 0x24, 0x28, 0x20};
    for (std::uint8_t reg = 0; reg < 13; ++reg)
        rig.chip->setReg(reg, chipValues[reg]);
    rig.click("btnReadAll");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 40 00 01 00 0D C0 C1 80"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // The stored MODE1 of 0x0E comes back shown as 0x8E; the sliders take 0x10, 0x20, 0x30 and
    // 0x80 as 16, 32, 48 and 128, then GRPPWM 0x40 as 64 and GRPFREQ 0x17 as 23.
    QCOMPARE(rig.shown(),
             (QStringList{"Mode 1 = 0x8E", "Mode 2 = 0x1A", "16", "32", "48", "128", "64", "23",
                          "LED Driver Outputs (LEDOUT) = 0x1B", "22", "24", "28", "20"}));
    // The applied bytes are also kept in the window's register state, not just in the controls.
    QCOMPARE(PCA9633::Mode1Register, 0x8E);
    QCOMPARE(PCA9633::Mode2Register, 0x1A);
    QCOMPARE(PCA9633::LedOutRegister, 0x1B);
    // Bits 7 to 5 of 0x8E are 100, the same pattern as the 0x91 row of autoIncrementReadOut, hence
    // "All registers".
    QCOMPARE(rig.text("lblAutoIncrement"), QStringLiteral("Auto-Increment:  All registers"));
    QVERIFY(!rig.box("chbSleep")->isChecked());
    // MODE1 0x8E has bit 4 clear, so Sleep is off. Bits 3 and 1 set SUB1 and SUB3, and bit 0 clear
    // turns All Call off.
    QCOMPARE(rig.box("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>"));
    QVERIFY(rig.box("chbSUB1")->isChecked() && rig.box("chbSUB3")->isChecked());
    QCOMPARE(rig.box("chbAllCall")->caption(),
             QStringLiteral("Does not respond to All Call addresses"));
    QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs changed on ACK"));
    QCOMPARE(rig.box("chbOUTDRV")->caption(), QStringLiteral("Open-drain outputs"));
    QCOMPARE(rig.box("chbINVRT")->caption(), QStringLiteral("Outputs inverted"));
    // MODE2 0x1A has INVRT (bit 4) and OCH (bit 3) set and OUTDRV (bit 2) clear, and its bits 1:0
    // are 10, giving OUTNE index 2. LEDOUT 0x1B = 00 01 10 11 gives LED0 11, so index 3, and LED2
    // 01, so index 1.
    QCOMPARE(rig.get<QComboBox>("cmbOUTNE")->currentIndex(), 2);
    QCOMPARE(rig.get<QComboBox>("cmbLED0")->currentIndex(), 3);
    QCOMPARE(rig.get<QComboBox>("cmbLED2")->currentIndex(), 1);
    // The moved sliders refreshed their read-outs.
    QCOMPARE(rig.text("lblPWM0"), QStringLiteral("0x10"));
    // Duty is value/256: 16 gives 6.25 % and 128 gives 50.00 %; GRPPWM 64 gives 25.00 %.
    QCOMPARE(rig.text("stcDC0"), QStringLiteral("6.25 %"));
    QCOMPARE(rig.text("stcDC3"), QStringLiteral("50.00 %"));
    QCOMPARE(rig.edit("edtGRPPWM"), QStringLiteral("25.00 %"));
    // Blink period is (GRPFREQ+1)/24 seconds: (23+1)/24 = 1.00 sec.
    QCOMPARE(rig.edit("edtGRPFREQ"), QStringLiteral("1.00 sec"));
    QVERIFY(rig.autoWrite()->isChecked());
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write On"));

    // Unchanged sliders run nothing: the form's read-out text stays.
    Rig fresh;
    // The fresh chip's reply matches the window, so no slider's value changes and no valueChanged
    // handler runs.
    fresh.click("btnReadAll");
    QCOMPARE(fresh.sim.frames().size(), std::size_t(1));
    // "0.00%" without a space is the form's design text; the handler writes "0.00 %", as resetCall
    // shows.
    QCOMPARE(fresh.text("stcDC1"), QStringLiteral("0.00%"));
    QCOMPARE(fresh.box("chbOCH")->caption(), QStringLiteral("Outputs change on STOP"));
}

// Each row sets MODE1 bits 7 to 5 and leaves the rest of the power-on image: 000 and 011 read as
// None, and 100, 101, 110 and 111 pick the four named modes.
void Pca9633Test::autoIncrementReadOut_data() {
    QTest::addColumn<int>("mode1");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x11") << 0x11 << "Auto-Increment:  None";
    QTest::newRow("0x61") << 0x61 << "Auto-Increment:  None";
    QTest::newRow("0x91") << 0x91 << "Auto-Increment:  All registers";
    QTest::newRow("0xA1") << 0xA1 << "Auto-Increment:  Brightness registers only";
    QTest::newRow("0xC1") << 0xC1 << "Auto-Increment:  Global control registers only";
    QTest::newRow("0xE1") << 0xE1 << "Auto-Increment:  Individual/global control registers only";
}

void Pca9633Test::autoIncrementReadOut() {
    QFETCH(int, mode1);
    QFETCH(QString, text);
    Rig rig;
    auto registers = PCA9633::PowerOn;
    registers[0] = static_cast<std::uint8_t>(mode1);
    // UpdateControls only fills the controls, which the empty frame log confirms.
    rig.window->UpdateControls(registers);
    QCOMPARE(rig.text("lblAutoIncrement"), text);
    QVERIFY(rig.sim.frames().empty());
}

void Pca9633Test::singleRegisterHandlers() {
    Rig rig;
    // From power-on MODE1 0x91, clearing Sleep (bit 4) leaves 0x81, sent to register 00 on its
    // own.
    rig.box("chbSleep")->click();
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 00 81"});
    QCOMPARE(rig.box("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>"));
    QCOMPARE(rig.title("grbMode1"), QStringLiteral("Mode 1 = 0x81"));
    // MODE2 0x05 with OCH (bit 3) set is 0x0D, sent to register 01; the second click restores
    // 0x05.
    rig.box("chbOCH")->click();
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 01 0D"});
    QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs change on ACK"));
    rig.box("chbOCH")->click();
    QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs changed on STOP"));
    rig.sim.frames();
    // MODE2 0x05 has OUTNE 01; choosing index 2 puts in 10, giving 0x06.
    rig.choose("cmbOUTNE", 2);
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 01 06"});
    QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode 2 = 0x06"));
    // LED1 occupies LEDOUT bits 3:2, so index 2 gives 0x08 in register 08.
    rig.choose("cmbLED1", 2);
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 08 08"});
    QCOMPARE(rig.title("grbLEDOUT"), QStringLiteral("LED Driver Outputs (LEDOUT) = 0x08"));

    // Each value differs from the slider's current one (0, 0 and 255), so each emits and writes
    // its own register in the order set: 02, 07, then 06.
    rig.get<QSlider>("trbDC0")->setValue(128);
    rig.get<QSlider>("trbGRPFREQ")->setValue(23);
    rig.get<QSlider>("trbGRPPWM")->setValue(0);
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 00 00 02 C0 02 80", "01 00 00 02 C0 07 17", "01 00 00 02 C0 06 00"}));
    QCOMPARE(rig.text("stcDC0"), QStringLiteral("50.00 %"));
    QCOMPARE(rig.text("lblGRPFREQ"), QStringLiteral("0x17"));
    QCOMPARE(rig.edit("edtGRPFREQ"), QStringLiteral("1.00 sec"));
    QCOMPARE(rig.edit("edtGRPPWM"), QStringLiteral("0.00 %"));
    // (255+1)/24 = 10.666…, shown rounded as 10.67 sec.
    rig.get<QSlider>("trbGRPFREQ")->setValue(255);
    QCOMPARE(rig.edit("edtGRPFREQ"), QStringLiteral("10.67 sec"));
    rig.sim.frames();

    // An address edit writes once it holds two characters.
    auto* sub2 = rig.get<HexByteEdit>("edtSUBADR2");
    sub2->setFocus();
    sub2->selectAll();
    QTest::keyClicks(sub2, "c");
    QVERIFY(rig.sim.frames().empty());
    QTest::keyClicks(sub2, "6");
    // The second digit completes "C6", which goes to register 0A, SUBADR2.
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 0A C6"});
    QCOMPARE(sub2->text(), QStringLiteral("C6"));

    // Auto Write off: changes stay in the window.
    rig.autoWrite()->click();
    // MODE1 0x81 with SUB1 (bit 3) set is 0x89; the title follows although nothing is sent.
    rig.box("chbSUB1")->click();
    rig.get<QSlider>("trbDC2")->setValue(9);
    QVERIFY(rig.sim.frames().empty());
    QCOMPARE(rig.title("grbMode1"), QStringLiteral("Mode 1 = 0x89"));
}

// Of the rows, only DC3, GRPPWM and GRPFREQ turn Auto Write off after a NACKed write; DC0, DC2,
// INVRT and LED3 leave it on.
void Pca9633Test::autoWriteStopRule_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("switchesOff");
    QTest::newRow("trbDC0") << "trbDC0" << false;
    QTest::newRow("trbDC2") << "trbDC2" << false;
    QTest::newRow("trbDC3") << "trbDC3" << true;
    QTest::newRow("trbGRPPWM") << "trbGRPPWM" << true;
    QTest::newRow("trbGRPFREQ") << "trbGRPFREQ" << true;
    QTest::newRow("chbINVRT") << "chbINVRT" << false;
    QTest::newRow("cmbLED3") << "cmbLED3" << false;
}

void Pca9633Test::autoWriteStopRule() {
    QFETCH(QString, control);
    QFETCH(bool, switchesOff);
    Rig rig(false); // nobody answers at C0
    const QByteArray name = control.toLatin1();
    // 77 is neither slider's start value (0 or 255), so the handler always runs and sends exactly
    // one frame.
    if (control.startsWith("trb"))
        rig.get<QSlider>(name)->setValue(77);
    else if (control.startsWith("chb"))
        rig.box(name)->click();
    else
        rig.choose(name, 1);
    QCOMPARE(rig.sim.frames().size(), std::size_t(1));
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    // The check box's checked state and its caption must change together.
    QCOMPARE(rig.autoWrite()->isChecked(), !switchesOff);
    QCOMPARE(rig.autoWrite()->text(),
             switchesOff ? QStringLiteral("Auto Write Off") : QStringLiteral("Auto Write On"));
}

void Pca9633Test::readsThatFailChangeNothing() {
    // -1 means no chip, which gives an address NACK; each adapter fault instead runs against a
    // present chip and ends in HardwareNotDetected.
    for (const int fault : {-1, int(Fault::ShortIn), int(Fault::EmptyIn), int(Fault::ShortOut)}) {
        Rig rig(fault >= 0);
        if (rig.chip)
            rig.chip->setReg(2, 0x44);
        const QStringList before = rig.shown();
        if (fault >= 0)
            rig.sim.fault(static_cast<Fault>(fault));
        rig.click("btnReadAll");
        QCOMPARE(rig.sim.frames().size(), std::size_t(1));
        QCOMPARE(rig.sim.status(),
                 statusText(fault < 0 ? Status::AddressNack : Status::HardwareNotDetected));
        QCOMPARE(rig.shown(), before);
        QVERIFY(rig.autoWrite()->isChecked());
    }
}

void Pca9633Test::wholeReplyIsAppliedWhateverItsStatus() {
    // The adapter's ignore-acknowledge mode: nobody at C0, status 11 and thirteen bytes of FF.
    Rig rig(false);
    // Switches the simulated adapter's firmware into ignore-acknowledge mode by sending it a
    // frame, before the read.
    rig.sim.kit.adapter(rig.sim.id).firmware().receive(Frame::setIgnoreAck(true));
    rig.click("btnReadAll");
    QCOMPARE(rig.sim.frames().size(), std::size_t(1)); // nothing written back
    QCOMPARE(rig.sim.status(), statusText(Status::SentWithNoAck));
    // Every byte is FF, so the mode titles read 0xFF, the six sliders sit at their maximum of 255
    // and the four address edits read FF.
    QStringList all{"Mode 1 = 0xFF", "Mode 2 = 0xFF"};
    for (int slider = 0; slider < 6; ++slider)
        all << "255";
    all << "LED Driver Outputs (LEDOUT) = 0xFF"
        << "FF"
        << "FF"
        << "FF"
        << "FF";
    QCOMPARE(rig.shown(), all);
    QVERIFY(rig.autoWrite()->isChecked());
}

void Pca9633Test::addressEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("address");
    // Typing "5" pads to "05", and the stored address drops bit 0, giving 0x04; likewise C1 gives
    // C0 and e3 gives E3 and 0xE2.
    QTest::newRow("one digit") << "5"
                               << "05" << 0x04;
    QTest::newRow("odd") << "C1"
                         << "C1" << 0xC0;
    // An empty edit goes back to "C0" and the address becomes 0xC0 even though it was 0x00
    // beforehand.
    QTest::newRow("empty") << ""
                           << "C0" << 0xC0;
    QTest::newRow("lower case") << "e3"
                                << "E3" << 0xE2;
}

void Pca9633Test::addressEdit() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, address);
    Rig rig;
    // Zeroed so that the compare proves the edit, not Rig, set the address.
    PCA9633::DeviceAddress = 0x00;
    auto* edit = rig.get<HexByteEdit>("edtAddress");
    edit->clear();
    QTest::keyClicks(edit, typed);
    // The value is taken when focus leaves the edit; nothing is written to the chip.
    leave(edit);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(PCA9633::DeviceAddress, address);
    QVERIFY(rig.sim.frames().empty());
}

void Pca9633Test::resetCall() {
    Rig rig;
    rig.get<QSlider>("trbDC1")->setValue(0x40);
    rig.box("chbSleep")->click();
    rig.choose("cmbLED0", 1);
    // setText on this edit does not wait for typing; the other changes write through Auto Write,
    // as the reg(3) check shows for PWM1.
    rig.get<HexByteEdit>("edtAllCall")->setText(QStringLiteral("EE"));
    rig.choose("cmbOUTNE", 0);
    rig.box("chbOCH")->click();
    QCOMPARE(rig.chip->reg(3), 0x40);
    rig.sim.frames();

    rig.click("AdvGlowButton1");
    // The software-reset frame: address 06 and two data bytes, with no other traffic.
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 06 A5 5A"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    QCOMPARE(rig.chip->reg(3), 0x00);
    // After the call the window shows the same image as asOpened, whatever had been changed
    // beforehand.
    QCOMPARE(rig.shown(),
             (QStringList{"Mode 1 = 0x91", "Mode 2 = 0x05", "0", "0", "0", "0", "255", "0",
                          "LED Driver Outputs (LEDOUT) = 0x00", "E2", "E4", "E8", "E0"}));
    QCOMPARE(rig.text("stcDC1"), QStringLiteral("0.00 %"));
    // This path writes the read-out with a single space after the colon, unlike the double space
    // of UpdateControls.
    QCOMPARE(rig.text("lblAutoIncrement"), QStringLiteral("Auto-Increment: All registers"));
    QVERIFY(rig.box("chbSleep")->isChecked());
    QCOMPARE(rig.box("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>"));
    QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs changed on STOP"));
    QCOMPARE(rig.get<QComboBox>("cmbOUTNE")->currentIndex(), 1);
    QCOMPARE(rig.get<QComboBox>("cmbLED0")->currentIndex(), 0);
    QVERIFY(rig.autoWrite()->isChecked());

    // A call nobody acknowledges changes nothing in the window.
    Rig alone(false);
    alone.get<QSlider>("trbDC1")->setValue(0x40);
    // Auto Write is set off by hand so the test can check that the NACKed call does not switch it
    // back on.
    alone.autoWrite()->setOn(false);
    alone.sim.frames();
    const QStringList before = alone.shown();
    alone.click("AdvGlowButton1");
    QCOMPARE(hexFrames(alone.sim.frames()), QStringList{"01 00 00 02 06 A5 5A"});
    QCOMPARE(alone.sim.status(), statusText(Status::AddressNack));
    QCOMPARE(alone.shown(), before);
    QVERIFY(!alone.autoWrite()->isChecked());
}

void Pca9633Test::writeAllStopsAtABadAddressText() {
    Rig rig;
    // An empty SUBADR3 stops Write All before any frame goes out, and only a dialog is shown.
    rig.get<HexByteEdit>("edtSUBADR3")->clear();
    rig.click("btnWriteAll");
    QVERIFY(rig.sim.frames().empty());
    QCOMPARE(rig.sim.dialogs.lastText(), QStringLiteral("'$' is not a valid integer value"));
}

void Pca9633Test::outneElevenIsShownAndKept() {
    Rig rig;
    rig.chip->setReg(0x01, 0x07); // OUTNE 11, which the chip acts on as 10
    rig.click("btnReadAll");
    // MODE2 0x07 has OUTNE bits 11, and the fourth list entry, index 3, shows them as they are.
    QCOMPARE(rig.get<QComboBox>("cmbOUTNE")->currentIndex(), 3);
    QCOMPARE(rig.get<QComboBox>("cmbOUTNE")->currentText(), QStringLiteral("11"));
    QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode 2 = 0x07"));
    rig.sim.frames();
    rig.click("btnWriteAll");
    // Write All sends MODE2 as read.
    const QStringList bytes = hexFrames(rig.sim.frames()).value(0).split(' ');
    QCOMPARE(bytes.mid(0, 6).join(' '), QStringLiteral("01 00 00 0E C0 80"));
    // bytes[6] is MODE1 and bytes[7] is MODE2, after the count, address and pointer bytes.
    QCOMPARE(bytes.value(7), QStringLiteral("07"));
}

// Creates the Qt application that the widgets need and runs every private slot of Pca9633Test.
QTEST_MAIN(Pca9633Test)
#include "pca9633_qtest.moc"
