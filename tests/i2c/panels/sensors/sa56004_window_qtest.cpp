// The SA56004 window on the simulated adapter: exact frames, reads that fill controls without
// writing, the rate read that names no item, Auto Write switched off by failed writes (and by an
// error left set), Write All's chain, the cyclic read on the virtual clock and its stops, and the
// launcher.

#include "support/LauncherRig.h"
#include "support/NackingChip.h"
#include "support/SensorRig.h"

#include "devices/RegisterDevice.h"
#include "emulator/chips/sensorSa56004.h"
#include "launchers/Catalog.h"
#include "panels/sensors/SA56004.h"
#include "panels/sensors/SE98.h"
#include "ui/blocks/CyclicRead.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <vector>

using namespace kelmora;

namespace {
// Each Rig starts a fresh simulated bus with one SA56004 behind a refusing wrapper at 7-bit
// address 0x4C. Shifted left one bit, that is 0x98, the address byte in the frames and the
// window's default DeviceAddress. Every test case builds its own Rig, so the window starts from
// its defaults and no refused list or error leaks between cases.
struct Rig : SensorRig {
    // Tests fill chip->refused with register codes. The wrapper then refuses those transfers, and
    // the window's status becomes DataNack.
    NackingChip* chip = nullptr;
    TfrmSA56004* w = nullptr;

    Rig() {
        // The sensor gets the rig's clock, so the cyclic tests can advance time with clock.sleepMs
        // instead of waiting.
        auto inner = std::make_unique<NackingChip>(makeSensorChip("SA56004", clock));
        // The bus takes ownership of the wrapper, so the pointer is taken from the reference add
        // returns. A wrong type would make the reference dynamic_cast throw std::bad_cast.
        chip = &dynamic_cast<NackingChip&>(bus().add(0x4C, std::move(inner)));
        // The window opens only after the chip is on the bus, so its first reads and writes reach
        // the chip.
        w = open<TfrmSA56004>();
    }
    // Reaches through the wrapper to the sensor itself, to set temperatures and read registers
    // without going through the window.
    Sa56004Chip& sensor() { return dynamic_cast<Sa56004Chip&>(chip->inner()); }
    // frames() hands back and drains the capture, as the bare rig.frames() calls rely on. So
    // sent() and count() each see only frames since the last call to any of the three.
    QStringList sent() { return hexFrames(frames()); }
    int count() { return static_cast<int>(frames().size()); }
};

// The user steps a spin edit by its arrows.
void stepSpin(QWidget* w, const char* name, int steps = 1) {
    // stepBy changes the value as an arrow click does, so it goes through the same change handler
    // that Auto Write uses.
    control<QSpinBox>(w, name)->stepBy(steps);
}

QString red() {
    // The red style marks Auto Write switched off, a running Cyclic Read button and a disabled
    // T(crit) box.
    return QStringLiteral("color: #FF0000;");
}
} // namespace

class Sa56004WindowTest : public QObject {
    Q_OBJECT
private slots:
    // The C locale keeps the decimal point a dot, so labels such as "25.375°C" compare exactly.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void exactFrames();
    void readsFillWithoutWriting();
    void rateReadOfTenToFifteenSelectsNothing();
    void autoWritePolicy();
    void writeButtonsAndWriteAllStopAtARefusedRegister();
    void cyclicReadOnTheVirtualClock();
    void readIdStopsAtItsFirstFailure();
    void cyclicReadStops();
    void startState();
    void launcher();
    void deviceHoldsWhatMoved();
};

// Each case acts on a fresh window, so the bytes come from its defaults. For example, spnTH
// stepped 0x20 times from its default of 10 gives 42, which is 0x2A. The rate combo's index goes
// out as the value: index 3 writes 03. spnRHSLB moves 32 per step, so one step sends 0x20, and
// Auto Write sends the high byte 0D first.
void Sa56004WindowTest::exactFrames() {
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        QStringList frames;
    } cases[] = {
        {"One Shot", [](QWidget* w) { click(w, "btnOneShot"); }, {"01 00 00 02 98 0F 00"}},
        {"local temperature",
         [](QWidget* w) { click(w, "btnLocalTemp"); },
         {"01 40 00 01 00 01 98 99 00", "01 40 00 01 00 01 98 99 22"}},
        {"remote temperature",
         [](QWidget* w) { click(w, "btnReadRemoteTemp"); },
         {"01 40 00 01 00 01 98 99 01", "01 40 00 01 00 01 98 99 10"}},
        {"remote high low byte: both bytes",
         [](QWidget* w) { stepSpin(w, "spnRHSLB"); },
         {"01 00 00 02 98 0D 46", "01 00 00 02 98 13 20"}},
        {"hysteresis 2A", [](QWidget* w) { stepSpin(w, "spnTH", 0x20); }, {"01 00 00 02 98 21 2A"}},
        {"rate chosen", [](QWidget* w) { choose(w, "cmbCR", 3); }, {"01 00 00 02 98 0A 03"}},
        {"configuration box", [](QWidget* w) { click(w, "chbWCRS"); }, {"01 00 00 02 98 09 40"}},
        {"alert mode", [](QWidget* w) { click(w, "chbAlertMode"); }, {"01 00 00 02 98 BF 01"}},
        {"remote limits Write",
         [](QWidget* w) { click(w, "btnWriteRemoteTempLimits"); },
         {"01 00 00 02 98 0D 46", "01 00 00 02 98 0E 00", "01 00 00 02 98 13 00",
          "01 00 00 02 98 14 00"}},
        {"Write All: 14 writes ending with BF",
         [](QWidget* w) { click(w, "btnWriteAll"); },
         {"01 00 00 02 98 09 00", "01 00 00 02 98 0A 08", "01 00 00 02 98 0B 46",
          "01 00 00 02 98 0C 00", "01 00 00 02 98 0D 46", "01 00 00 02 98 0E 00",
          "01 00 00 02 98 11 00", "01 00 00 02 98 12 00", "01 00 00 02 98 13 00",
          "01 00 00 02 98 14 00", "01 00 00 02 98 19 55", "01 00 00 02 98 20 55",
          "01 00 00 02 98 21 0A", "01 00 00 02 98 BF 00"}},
        {"ID",
         [](QWidget* w) { click(w, "btnReadID"); },
         {"01 40 00 01 00 01 98 99 FE", "01 40 00 01 00 01 98 99 FF"}},
        {"another address",
         [](QWidget* w) {
             // Index 0 of the address combo moves the window to 0x90, so the status read goes out
             // as 90 91.
             choose(w, "cmbAddress", 0);
             click(w, "btnReadStatus");
         },
         {"01 40 00 01 00 01 90 91 02"}},
    };
    // A new Rig per case keeps one case's frames and window state out of the next.
    for (const auto& c : cases) {
        Rig rig;
        c.act(rig.w);
        QCOMPARE(rig.sent(), c.frames);
    }
}

// Register values are set first with WriteByte, then every read button is clicked. The checks are
// that only read frames go out and that the labels, spins, combo and boxes show what was read.
void Sa56004WindowTest::readsFillWithoutWriting() {
    Rig rig;
    Sa56004Chip& chip = rig.sensor();
    // 203 eighths is 25.375: high byte 25 is 0x19, and the low byte carries 3 in its top three
    // bits, 3 << 5 = 0x60.
    chip.setLocalEighths(25 * 8 + 3);   // 19 60
    // -195 eighths: E7 read as a signed byte is -25, and A0's top bits add 5/8, giving -25 + 0.625
    // = -24.375.
    chip.setRemoteEighths(-24 * 8 - 3); // E7 A0 with no offset
    rig.w->WriteByte(0x0B, 0xC9);       // local high -55
    rig.w->WriteByte(0x0D, 0x19);       // remote high 25.375
    rig.w->WriteByte(0x13, 0x60);
    rig.w->WriteByte(0x21, 0x2A);
    // Rate code 05 is expected to select "2 Hz" in the combo.
    rig.w->WriteByte(0x0A, 0x05);
    // 0x14 should tick chbRTCRIT and chbLTCRIT and leave chbWCM clear.
    rig.w->WriteByte(0x09, 0x14);
    // Drains the setup writes, so the check below sees only the frames of the read clicks.
    rig.frames();
    for (const char* b :
         {"btnLocalTemp", "btnReadRemoteTemp", "btnReadLocalLimits", "btnReadRemoteTempLimits",
          "btnReadTH", "btnReadCR", "btnReadCON", "btnReadStatus", "btnReadRTO", "btnReadID"})
        click(rig.w, b);
    // Every frame must begin with the read prefix. A read that also wrote to the chip would fail
    // here.
    for (const QString& frame : rig.sent())
        QVERIFY2(frame.startsWith(QStringLiteral("01 40")), qPrintable(frame));
    QCOMPARE(text(rig.w, "lblTempLocal"), QStringLiteral("Local Temperature =25.375°C"));
    QCOMPARE(text(rig.w, "lblLTHB"), QStringLiteral("LTHB=0x19"));
    QCOMPARE(text(rig.w, "lblLTLB"), QStringLiteral("LTLB=0x60"));
    QCOMPARE(text(rig.w, "lblTempRET"), QStringLiteral("Remote Temperature=-24.375°C"));
    QCOMPARE(text(rig.w, "lblLHS"), QStringLiteral("Local HIGH Setpoint=-55°C"));
    QCOMPARE(control<QSpinBox>(rig.w, "spnLHS")->text(), QStringLiteral("0xC9"));
    QCOMPARE(text(rig.w, "lblRHS"), QStringLiteral("Remote HIGH Setpoint=25.375°C"));
    QCOMPARE(text(rig.w, "lblTH"), QStringLiteral("Hysteresis=10°C"));
    QCOMPARE(control<QComboBox>(rig.w, "cmbCR")->currentText(), QStringLiteral("2 Hz"));
    QCOMPARE(control<QGroupBox>(rig.w, "grbConfiguration")->title(),
             QStringLiteral("Configuration = 0x14"));
    QVERIFY(ticked(rig.w, "chbRTCRIT") && ticked(rig.w, "chbLTCRIT") && !ticked(rig.w, "chbWCM"));
    QCOMPARE(text(rig.w, "chbRTCRIT"), QStringLiteral("Remote T(crit) Disabled"));
    QCOMPARE(control(rig.w, "chbRTCRIT")->styleSheet(), red());
    // 25.375 is above the local high setpoint of -55, -24.375 below the remote low one of 0.
    QCOMPARE(control<QGroupBox>(rig.w, "grbStatus")->title(),
             QStringLiteral("Status Byte (0x02) = 0x48"));
    QVERIFY(ticked(rig.w, "chbIHLF") && ticked(rig.w, "chbELLF") && !ticked(rig.w, "chbOPEN"));
    QCOMPARE(text(rig.w, "chbIHLF"), QStringLiteral("Int high temp tripped"));
    QCOMPARE(text(rig.w, "lblID"), QStringLiteral("RMID=0xA1"));
    QCOMPARE(text(rig.w, "lblRDR"), QStringLiteral("RDR=0x00"));
    // Reads leave Auto Write ticked.
    QVERIFY(ticked(rig.w, "chbAutoWrite"));
    // The offset: 19 60 shows 25.375, E7 A0 -24.375.
    rig.w->WriteByte(0x11, 0xE7);
    rig.w->WriteByte(0x12, 0xA0);
    click(rig.w, "btnReadRTO");
    QCOMPARE(text(rig.w, "lblRTO"), QStringLiteral("Remote Temp Offset=-24.375°C"));
}

// Rate code 0x0C matches no combo item, so the combo selects nothing (index -1). A rate with no
// selection is then never written. Write CR sends nothing, and Write All sends 13 frames instead
// of 14, none for 0A.
void Sa56004WindowTest::rateReadOfTenToFifteenSelectsNothing() {
    Rig rig;
    rig.w->WriteByte(0x0A, 0x0C);
    click(rig.w, "btnReadCR");
    QCOMPARE(control<QComboBox>(rig.w, "cmbCR")->currentIndex(), -1);
    rig.frames();
    click(rig.w, "btnWriteCR");
    QCOMPARE(rig.count(), 0);
    click(rig.w, "btnWriteAll");
    const QStringList frames = rig.sent();
    QCOMPARE(frames.size(), 13);
    for (const QString& frame : frames)
        QVERIFY(!frame.startsWith(QStringLiteral("01 00 00 02 98 0A")));
}

// With Auto Write on, each change refuses its own register and must end in DataNack. Spins and the
// rate combo untick Auto Write and show "Off" in red. The configuration box and alert mode leave
// it ticked.
void Sa56004WindowTest::autoWritePolicy() {
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        std::uint8_t refused;
        bool switchedOff;
    } cases[] = {
        {"setpoint", [](QWidget* w) { stepSpin(w, "spnLHS"); }, 0x0B, true},
        {"remote high byte", [](QWidget* w) { stepSpin(w, "spnRHSHB"); }, 0x0D, true},
        {"remote low byte", [](QWidget* w) { stepSpin(w, "spnRHSLB"); }, 0x13, true},
        {"offset", [](QWidget* w) { stepSpin(w, "spnRTOLB"); }, 0x12, true},
        {"T_CRIT", [](QWidget* w) { stepSpin(w, "spnRCS"); }, 0x19, true},
        {"hysteresis", [](QWidget* w) { stepSpin(w, "spnTH"); }, 0x21, true},
        {"rate", [](QWidget* w) { choose(w, "cmbCR", 2); }, 0x0A, true},
        {"configuration box", [](QWidget* w) { click(w, "chbWCM"); }, 0x09, false},
        {"alert mode", [](QWidget* w) { click(w, "chbAlertMode"); }, 0xBF, false},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.chip->refused = {c.refused};
        c.act(rig.w);
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        QCOMPARE(ticked(rig.w, "chbAutoWrite"), !c.switchedOff);
        if (c.switchedOff) {
            QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Off"));
            QCOMPARE(control(rig.w, "chbAutoWrite")->styleSheet(), red());
        }
    }
    // An error left by a failed remote read: with Auto Write off, a change writes nothing and
    // repaints "Off" red; checking Auto Write again shows "On", still red.
    Rig rig;
    // Unticks Auto Write before the failing read, so the error is left set while Auto Write is
    // off.
    click(rig.w, "chbAutoWrite");
    rig.chip->refused = {0x01};
    click(rig.w, "btnReadRemoteTemp");
    // The refused remote high-byte read leaves LastError at 1.
    QCOMPARE(rig.w->LastError, 1);
    rig.frames();
    // With Auto Write off, the change sends nothing, but the checkbox is still painted red because
    // of the error.
    stepSpin(rig.w, "spnLLS");
    QCOMPARE(rig.count(), 0);
    QCOMPARE(control(rig.w, "chbAutoWrite")->styleSheet(), red());
    // Ticking again shows "On", yet stays red while LastError is still 1.
    click(rig.w, "chbAutoWrite");
    QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("On"));
    QCOMPARE(control(rig.w, "chbAutoWrite")->styleSheet(), red());
    // The offset's change clears the error before it writes.
    rig.chip->refused.clear();
    // The offset's change clears LastError before writing. Because its write now succeeds, Auto
    // Write stays ticked.
    stepSpin(rig.w, "spnRTOHB");
    QCOMPARE(rig.w->LastError, 0);
    QVERIFY(ticked(rig.w, "chbAutoWrite"));
}

// Write All sends 09, 0A, 0B, 0C, 0D, 0E, 11, 12, 13, 14, 19, 20, 21 and BF in that order, and
// stops at the refused one. 0E is sixth, so 6 frames go out, and 20 is twelfth, so 12 go out.
// Remote limits send 0D then 0E, so refusing 0E gives 2 frames. The refused frame is counted.
void Sa56004WindowTest::writeButtonsAndWriteAllStopAtARefusedRegister() {
    const struct {
        const char* button;
        std::uint8_t refused;
        int frames;
    } cases[] = {
        {"btnWriteAll", 0x09, 1},
        {"btnWriteAll", 0x0E, 6},
        {"btnWriteAll", 0x20, 12},
        {"btnWriteLocalLimits", 0x0B, 1},
        {"btnWriteRemoteTempLimits", 0x0E, 2},
        {"btnWriteRTO", 0x11, 1},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.chip->refused = {c.refused};
        click(rig.w, c.button);
        QCOMPARE(rig.count(), c.frames);
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        QVERIFY(ticked(rig.w, "chbAutoWrite")); // Write buttons leave Auto Write as it is
    }
}

// One tick reads local (00, 22) then remote (01, 10), which is four frames. setLocalEighths(8) is
// 8/8 = 1.000°C. The tick is driven by hand after the clock moves one 1250 ms interval.
void Sa56004WindowTest::cyclicReadOnTheVirtualClock() {
    Rig rig;
    QCOMPARE(rig.w->cyclic()->intervalMs(), 1250);
    QCOMPARE(text(rig.w, "btnCyclicRead"), QStringLiteral("Cyclic Read"));
    click(rig.w, "btnCyclicRead");
    QCOMPARE(text(rig.w, "btnCyclicRead"), QStringLiteral("Cyclic Read Stop"));
    QCOMPARE(control(rig.w, "btnCyclicRead")->styleSheet(), red());
    rig.sensor().setLocalEighths(8);
    rig.clock.sleepMs(1250);
    rig.w->cyclic()->tick();
    QCOMPARE(rig.sent(), QStringList({"01 40 00 01 00 01 98 99 00", "01 40 00 01 00 01 98 99 22",
                                      "01 40 00 01 00 01 98 99 01", "01 40 00 01 00 01 98 99 10"}));
    QCOMPARE(text(rig.w, "lblTempLocal"), QStringLiteral("Local Temperature =1.000°C"));
    click(rig.w, "btnCyclicRead");
    QCOMPARE(text(rig.w, "btnCyclicRead"), QStringLiteral("Cyclic Read Start"));
    // Stopping repaints the button from red to #000080.
    QCOMPARE(control(rig.w, "btnCyclicRead")->styleSheet(), QStringLiteral("color: #000080;"));
}

// For each way of stopping, a tick is taken, then one more. Each case ends with the loop stopped
// and the button back to "Cyclic Read Start".
void Sa56004WindowTest::cyclicReadStops() {
    const struct {
        const char* name;
        // The failed remote read lets its tick finish all four frames and stops only on the next
        // tick. A failed local read stops after its one frame.
        std::function<void(Rig&)> before; // while it runs, before the tick
        int framesOfTheTick;
        bool stillRunning;
        int framesOfTheNextTick;
    } cases[] = {
        {"failed local read: at once", [](Rig& r) { r.chip->refused = {0x00}; }, 1, false, 0},
        {"failed remote read: at the next tick, which reads nothing",
         [](Rig& r) { r.chip->refused = {0x10}; }, 4, true, 0},
        {"failed setpoint write: at the next tick",
         [](Rig& r) {
             r.chip->refused = {0x0C};
             stepSpin(r.w, "spnLLS");
             // Clears the refusal and drains the write frame, so the tick's count shows only what
             // the tick sent.
             r.chip->refused.clear();
             r.frames();
         },
         0, false, 0},
        {"deactivation",
         [](Rig& r) {
             // Opening another window deactivates this one, and the next tick stops the loop
             // without reading.
             r.open<TfrmSE98>();
             r.frames();
         },
         0, false, 0},
    };
    for (const auto& c : cases) {
        Rig rig;
        click(rig.w, "btnCyclicRead");
        c.before(rig);
        rig.w->cyclic()->tick();
        QCOMPARE(rig.count(), c.framesOfTheTick);
        QCOMPARE(rig.w->cyclic()->running(), c.stillRunning);
        rig.w->cyclic()->tick();
        QCOMPARE(rig.count(), c.framesOfTheNextTick);
        QVERIFY(!rig.w->cyclic()->running());
        QCOMPARE(text(rig.w, "btnCyclicRead"), QStringLiteral("Cyclic Read Start"));
    }
    // An error left set: the start runs and its first tick stops it without reading; after a
    // good local read the next start runs.
    Rig rig;
    rig.chip->refused = {0x01};
    click(rig.w, "btnReadRemoteTemp");
    rig.chip->refused.clear();
    rig.frames();
    click(rig.w, "btnCyclicRead");
    rig.w->cyclic()->tick();
    QCOMPARE(rig.count(), 0);
    QVERIFY(!rig.w->cyclic()->running());
    click(rig.w, "btnLocalTemp");
    click(rig.w, "btnCyclicRead");
    rig.frames();
    rig.w->cyclic()->tick();
    QCOMPARE(rig.count(), 4);
    QVERIFY(rig.w->cyclic()->running());
}

// Opening the window writes nothing (count 0). spnRHSLB steps by 32 up to 224 = 0xE0, so it holds
// only the top three bits of the low byte.
void Sa56004WindowTest::startState() {
    Rig rig;
    QCOMPARE(rig.w->windowTitle(), QStringLiteral("SA56004A Temperature Sensor"));
    QCOMPARE(control<QComboBox>(rig.w, "cmbAddress")->currentText(), QStringLiteral("0x98"));
    QCOMPARE(rig.w->DeviceAddress, 0x98);
    QCOMPARE(control<QComboBox>(rig.w, "cmbCR")->currentText(), QStringLiteral("16 Hz"));
    QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("On"));
    QCOMPARE(text(rig.w, "chbAlertMode"), QStringLiteral("Interrupt Mode"));
    QCOMPARE(text(rig.w, "chbFault"), QStringLiteral("Fault Queue: single"));
    QCOMPARE(text(rig.w, "lblLHS"), QStringLiteral("Local HIGH Setpoint = 70°C"));
    QCOMPARE(control<QSpinBox>(rig.w, "spnLHS")->text(), QStringLiteral("0x46"));
    QCOMPARE(control<QSpinBox>(rig.w, "spnRHSLB")->singleStep(), 32);
    QCOMPARE(control<QSpinBox>(rig.w, "spnRHSLB")->maximum(), 224);
    QCOMPARE(control<QGroupBox>(rig.w, "grbStatus")->title(),
             QStringLiteral("Status Register=0x00"));
    QCOMPARE(rig.count(), 0);
}

void Sa56004WindowTest::launcher() {
    LauncherRig rig;
    QCOMPARE(rig.item("mnuSA56004")->text(),
             QStringLiteral("SA56004 1°C Digital Temperature Sensor"));
    rig.trigger("mnuSA56004");
    // frmSA56004 reads back as null after the close, so it is a guarded pointer. The second
    // trigger must bring back the same window, not a new one.
    QWidget* first = frmSA56004;
    rig.trigger("mnuSA56004");
    QCOMPARE(frmSA56004.data(), first);
    // After the window switches adapter, a read must succeed and show that adapter's sensor value.
    QVERIFY(catalog::chooseAdapter(*rig.frame, 4));
    click(frmSA56004, "btnLocalTemp");
    QCOMPARE(rig.status(), statusText(Status::Success));
    QCOMPARE(text(frmSA56004, "lblTempLocal"), QStringLiteral("Local Temperature =31.375°C"));
    rig.closeAll();
    QVERIFY(!frmSA56004);
}

// Read ID reads RMID (FE) then RDR (FF) and stops at the first refusal. A label is updated only
// when its own read succeeded.
void Sa56004WindowTest::readIdStopsAtItsFirstFailure() {
    Rig rig;
    // RMID refused: no second read, the status bar ends on the failure, lblID unchanged.
    const QString id = text(rig.w, "lblID");
    const QString rdr = text(rig.w, "lblRDR");
    rig.chip->refused = {0xFE};
    click(rig.w, "btnReadID");
    QCOMPARE(rig.count(), 1);
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    QCOMPARE(text(rig.w, "lblID"), id);
    QCOMPARE(text(rig.w, "lblRDR"), rdr);
    // RDR refused: RMID is shown, the status bar ends on the failure.
    rig.chip->refused = {0xFF};
    click(rig.w, "btnReadID");
    QCOMPARE(rig.count(), 2);
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    QCOMPARE(text(rig.w, "lblID"), QStringLiteral("RMID=0xA1"));
    QCOMPARE(text(rig.w, "lblRDR"), rdr);
}

// The window's device holds what its frames moved, by each register's read address: every write
// (at the register its write code names, whatever the status) and every read with status 0; a
// failed read changes nothing.
void Sa56004WindowTest::deviceHoldsWhatMoved() {
    // The chip's registers are checked against the window's device copy after writes, successful
    // reads, a refused write and refused reads.
    Rig rig;
    Sa56004Chip& chip = rig.sensor();
    const RegisterDevice& device = rig.w->device();

    // Auto Write is on: each change goes out under its write code.
    click(rig.w, "chbWCM");       // CON under 09
    choose(rig.w, "cmbCR", 3);    // CR under 0A
    stepSpin(rig.w, "spnLHS", 5); // LHS under 0B
    stepSpin(rig.w, "spnRHSLB");  // RHSHB under 0D, RHSLB under its one code 13
    click(rig.w, "chbAlertMode"); // AM, write-only, under BF
    const struct {
        std::uint8_t address;
        std::uint32_t value;
    } written[] = {{0x03, 0x80}, {0x04, 0x03}, {0x05, 0x4B}, {0x07, 0x46}, {0x13, 0x20}};
    for (const auto& w : written) {
        QCOMPARE(device.value(w.address), w.value);
        QCOMPARE(std::uint32_t{chip.reg(w.address)}, w.value);
    }
    QCOMPARE(device.value(0xBF), 1u);
    QCOMPARE(chip.alertMode(), 1);
    // A write code names no register of its own.
    for (const std::uint8_t code : {0x09, 0x0A, 0x0B, 0x0D})
        QCOMPARE(device.bytes()[code], std::uint8_t{0});

    // Every read button: the device holds each readable register as the chip gave it.
    chip.setLocalEighths(25 * 8 + 3);
    chip.setRemoteEighths(40 * 8 + 5);
    for (const char* button :
         {"btnLocalTemp", "btnReadRemoteTemp", "btnReadStatus", "btnReadCON", "btnReadCR",
          "btnReadLocalLimits", "btnReadRemoteTempLimits", "btnReadRTO", "btnReadRemoteT_CRIT",
          "btnReadT_CRIT", "btnReadTH", "btnReadID"})
        click(rig.w, button);
    // Each readable row of the register map must match the chip after the reads.
    for (const RegisterDef& row : rig.w->registerMap())
        if (row.readable())
            QVERIFY2(device.value(row.address) == chip.reg(row.address), row.name.data());
    // Nonzero temperatures keep the comparison above from passing on zero equal to zero.
    QVERIFY(device.value(0x00) != 0 && device.value(0x01) != 0);

    // A refused write is held all the same; the chip keeps its value.
    rig.chip->refused = {0x0C};
    stepSpin(rig.w, "spnLLS", 3);
    // The device records the refused setpoint write at read address 06 while the chip keeps 0.
    QCOMPARE(device.value(0x06), 3u);
    QCOMPARE(chip.reg(0x06), std::uint8_t{0});

    // Refused reads change nothing, the registers read beside them hold what came.
    chip.setLocalEighths(60 * 8);
    // The chip now reads 60°C, so a local read that got through would change 00. An unchanged
    // snapshot shows the refused reads stored nothing.
    rig.chip->refused = {0x00, 0x06};
    rig.frames();
    const std::vector<std::uint8_t> before(device.bytes().begin(), device.bytes().end());
    click(rig.w, "btnLocalTemp");
    click(rig.w, "btnReadLocalLimits");
    QCOMPARE(std::vector<std::uint8_t>(device.bytes().begin(), device.bytes().end()), before);
    // Three frames in all: the refused local temperature read stops its button, and the limits
    // button sends two.
    QCOMPARE(rig.count(), 3);
}

// QTEST_MAIN creates the application and runs each private slot in order.
QTEST_MAIN(Sa56004WindowTest)
#include "sa56004_window_qtest.moc"
