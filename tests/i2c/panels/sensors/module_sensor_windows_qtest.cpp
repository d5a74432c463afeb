// The memory-module sensor windows (SE98A, SE97B) on the simulated adapter: exact frames, what
// reads show, chains stopped by refused registers, Auto Write never switched off, the trip steps,
// the cyclic read on the virtual clock (stopped by a failed read and by closing, not by
// deactivation), the two windows' differences, two SE97B windows that stay independent, the
// registers the windows hold, and the launchers.

#include "support/LauncherRig.h"
#include "support/NackingChip.h"
#include "support/SensorRig.h"

#include "emulator/chips/sensorSe97.h"
#include "launchers/Catalog.h"
#include "panels/sensors/SE97.h"
#include "panels/sensors/SE98.h"
#include "ui/blocks/CyclicRead.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QtTest>

#include <functional>

using namespace kelmora;

namespace {
struct Rig : SensorRig {
    NackingChip* at30 = nullptr; // an SE97B at 0x30
    NackingChip* at34 = nullptr; // an SE97B at 0x34
    NackingChip* at32 = nullptr; // an SE98A at 0x32

    Rig() {
        at30 = wrap(0x18, "SE97B");
        at34 = wrap(0x1A, "SE97B");
        at32 = wrap(0x19, "SE98A");
        // The frames recorded while the chips were added are drained here, so a test's first
        // frames(), sent() or count() sees only what its window did. The tests rely on each call
        // returning just the frames since the previous call, as a count of 9 followed later by a
        // count of 0 shows.
        frames();
    }
    // Builds the model's chip on the rig's clock, hands ownership to the bus, and returns the
    // wrapper the bus now holds. The reference dynamic_cast throws std::bad_cast if the bus hands
    // back anything but a NackingChip.
    NackingChip* wrap(std::uint8_t address, const char* model) {
        auto chip = std::make_unique<NackingChip>(makeSensorChip(model, clock));
        return &dynamic_cast<NackingChip&>(bus().add(address, std::move(chip)));
    }
    // Unwraps to the simulated chip so a test can set its temperature or read its registers
    // without bus frames. It is used on the SE98A wrapper too, so that chip must also be an
    // Se97Chip or the cast throws std::bad_cast.
    static Se97Chip& chip(NackingChip* wrapped) {
        return dynamic_cast<Se97Chip&>(wrapped->inner());
    }
    QStringList sent() { return hexFrames(frames()); }
    int count() { return static_cast<int>(frames().size()); }
};

// Gives each table row one way to open its window, upcast to ModuleSensorPanel, so SE97B and SE98A
// rows can share a loop.
template <class Window> std::function<ModuleSensorPanel*(Rig&)> opens() {
    return [](Rig& rig) -> ModuleSensorPanel* { return rig.open<Window>(); };
}

QString title(QWidget* w, const char* group) {
    return control<QGroupBox>(w, group)->title();
}

// The start state of a check box: 0 clear, 1 grayed, 2 set.
int state(QWidget* w, const char* box) {
    return static_cast<int>(control<QCheckBox>(w, box)->checkState());
}
} // namespace

class ModuleSensorWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The C locale fixes the decimal point, so captions such as "+25.50°C" compare the same on any
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void exactFrames();
    void readsShowAndNeverWrite();
    void tripStepsContinueFromTheWindowsValue();
    void chainsStopAtARefusedRegister();
    void autoWriteNeverSwitchedOff();
    void cyclicReadOnTheVirtualClock();
    void cyclicReadStopsWhenClosed();
    void differencesOfTheTwoWindows();
    void twoSe97WindowsStayIndependent();
    void registersHoldWhatMoved();
    void launchers();
};

void ModuleSensorWindowsTest::exactFrames() {
    const struct {
        const char* name;
        std::function<ModuleSensorPanel*(Rig&)> open;
        std::function<void(QWidget*)> act;
        QStringList frames;
    } cases[] = {
        {"SE98 temperature read",
         opens<TfrmSE98>(),
         [](QWidget* w) {
             // Item 1 selects 0x32, where the SE98A sits. In a read frame the last three bytes are
             // the write address, the matching read address and the register, here 0x32, 0x33 and
             // 0x05.
             choose(w, "cmbAddress", 1);
             click(w, "btnLocalTemp");
         },
         {"01 40 00 01 00 02 32 33 05"}},
        {"SE97 course down writes 1FF0",
         opens<TfrmSE97>(),
         [](QWidget* w) { stepDown(w, "spnUBATcourse"); },
         {"01 00 00 03 30 02 1F F0"}},
        {"SE97 hysteresis writes nothing, the next box click carries it",
         opens<TfrmSE97>(),
         [](QWidget* w) {
             // Choosing hysteresis item 2 changes only the window's copy of the configuration, to
             // 0x0400, and sends no frame. Clicking chbEOCTL then writes that copy with its own
             // bit added: 0x0400 | 0x0008 = 0x0408.
             choose(w, "cmbHEN", 2);
             QCOMPARE(title(w, "grbConfiguration"), QStringLiteral("Configuration=0x0400"));
             click(w, "chbEOCTL");
         },
         {"01 00 00 03 30 01 04 08"}},
        {"SE97 SMBus box",
         opens<TfrmSE97>(),
         [](QWidget* w) { click(w, "chbSTMOUT"); },
         {"01 00 00 03 30 22 00 B1"}},
        {"SE98 SMBus box from grayed",
         opens<TfrmSE98>(),
         [](QWidget* w) {
             // The SE98A SMBus boxes start grayed. Clicking chbSALRT writes 0x0001 to register
             // 0x22, so the grayed chbSTMOUT contributes no bit.
             choose(w, "cmbAddress", 1);
             click(w, "chbSALRT");
         },
         {"01 00 00 03 32 22 00 01"}},
        {"SE98 Write All",
         opens<TfrmSE98>(),
         [](QWidget* w) {
             // Auto Write is switched off first, so the course step sends nothing and only Write
             // All sends. It writes the configuration, the three trips and the SMBus register, in
             // that order. The one course step up from 0 arrives as 0x0010 in register 0x04.
             choose(w, "cmbAddress", 1);
             click(w, "chbAutoWrite");
             stepUp(w, "spnCATcourse");
             click(w, "btnWriteAll");
         },
         {"01 00 00 03 32 01 00 00", "01 00 00 03 32 02 00 00", "01 00 00 03 32 03 00 00",
          "01 00 00 03 32 04 00 10", "01 00 00 03 32 22 00 00"}},
        {"SE97 Read All",
         opens<TfrmSE97>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 02 30 31 01", "01 40 00 01 00 02 30 31 05", "01 40 00 01 00 02 30 31 02",
          "01 40 00 01 00 02 30 31 03", "01 40 00 01 00 02 30 31 04", "01 40 00 01 00 02 30 31 22",
          "01 40 00 01 00 02 30 31 00", "01 40 00 01 00 02 30 31 06",
          "01 40 00 01 00 02 30 31 07"}},
        {"SE97 single Read and Write buttons",
         opens<TfrmSE97>(),
         [](QWidget* w) {
             // Each button sends exactly one frame. The SMBus write sends 0x0000 rather than the
             // window's start value 0x0031, because btnReadSMBus just before brought in the chip's
             // 0x0000.
             for (const char* b : {"btnReadCON", "btnWriteCON", "btnReadLBT", "btnWriteLBT",
                                   "btnReadID", "btnDeviceID", "btnCapability", "btnReadSMBus",
                                   "btnWriteSMBus", "btnWriteUBT", "btnReadCAT", "btnWriteCT"})
                 click(w, b);
         },
         {"01 40 00 01 00 02 30 31 01", "01 00 00 03 30 01 00 00", "01 40 00 01 00 02 30 31 03",
          "01 00 00 03 30 03 00 00", "01 40 00 01 00 02 30 31 06", "01 40 00 01 00 02 30 31 07",
          "01 40 00 01 00 02 30 31 00", "01 40 00 01 00 02 30 31 22", "01 00 00 03 30 22 00 00",
          "01 00 00 03 30 02 00 00", "01 40 00 01 00 02 30 31 04", "01 00 00 03 30 04 00 00"}},
    };
    // A fresh Rig per row means frames start empty and no chip state leaks from one row to the
    // next.
    for (const auto& c : cases) {
        Rig rig;
        ModuleSensorPanel* w = c.open(rig);
        c.act(w);
        QCOMPARE(rig.sent(), c.frames);
        // Every row must also end in Success, so no frame in it was refused.
        QCOMPARE(rig.status(), statusText(Status::Success));
    }
}

void ModuleSensorWindowsTest::readsShowAndNeverWrite() {
    Rig rig;
    Se97Chip& chip = Rig::chip(rig.at30);
    auto* w = rig.open<TfrmSE97>();
    // Trips 20 and 30 degC, critical 25: 25.5 degC is above the window and at the critical trip.
    w->WriteWord(0x02, 0x0140);
    w->WriteWord(0x04, 0x0190);
    w->WriteWord(0x01, 0x0008); // EVENT output on
    // 25 * 16 + 8 = 408 sixteenths is 25.5 degC, or 0x198. The temperature register reads 0xC198,
    // and its top bits carry the flags that tick chbACT and chbAAW.
    chip.setTemperatureSixteenths(25 * 16 + 8);
    rig.frames();
    click(w, "btnReadAll");
    QCOMPARE(rig.count(), 9); // reads only, Auto Write on meanwhile or not
    QVERIFY(ticked(w, "chbAutoWrite"));
    QCOMPARE(text(w, "lblTemp"), QStringLiteral("Temperature Register = 0x"
                                                "C198"));
    QCOMPARE(text(w, "lblTempLocal"), QStringLiteral("Temperature = +25.50°C"));
    QVERIFY(ticked(w, "chbACT") && ticked(w, "chbAAW") && !ticked(w, "chbBAW"));
    // A set trip flag is painted red and a clear one green.
    QCOMPARE(control<QCheckBox>(w, "chbACT")->styleSheet(), QStringLiteral("color: #FF0000;"));
    QCOMPARE(control<QCheckBox>(w, "chbBAW")->styleSheet(), QStringLiteral("color: #008000;"));
    // The chip reports 0x0018: the written 0x0008 plus 0x0010, which comes with chbESTAT ticked
    // and the "EVENT asserted" caption.
    QCOMPARE(title(w, "grbConfiguration"), QStringLiteral("Configuration=0x0018"));
    QVERIFY(ticked(w, "chbEOCTL") && ticked(w, "chbESTAT"));
    QCOMPARE(text(w, "chbESTAT"), QStringLiteral("EVENT asserted"));
    QCOMPARE(text(w, "chbSHMD"), QStringLiteral("Temp sensor on"));
    QCOMPARE(text(w, "lblUBAT"), QStringLiteral("UBAT = 0x0140"));
    QCOMPARE(text(w, "lblUBT"), QStringLiteral("+20.00°C"));
    QCOMPARE(text(w, "lblCATH"), QStringLiteral("CAT = 0x0190"));
    QCOMPARE(text(w, "lblCAT"), QStringLiteral("+25.00°C"));
    QCOMPARE(text(w, "lblID"), QStringLiteral("Manufacturer ID=0x1131"));
    QCOMPARE(text(w, "lblDeviceID"), QStringLiteral("Device ID=0xA203"));
    QCOMPARE(title(w, "grbCapability"), QStringLiteral("Capability = 0x00F7"));
    QVERIFY(ticked(w, "chbEVSD") && ticked(w, "chbTRES") && ticked(w, "chbBCAP"));
    QCOMPARE(title(w, "grbSMBUS"), QStringLiteral("SMBus Register=0x0000"));
    QVERIFY(!ticked(w, "chbDisableARA"));
    QCOMPARE(text(w, "chbDisableARA"), QStringLiteral("SMBus ARA is enabled"));
    // Read-only boxes do not change when clicked.
    for (const char* box : {"chbESTAT", "chbACT", "chbEVSD"}) {
        const bool was = ticked(w, box);
        click(w, box);
        QCOMPARE(ticked(w, box), was);
    }
    // Zero frames: the clicks on read-only boxes sent nothing, and nothing else was sent since the
    // Read All was counted.
    QCOMPARE(rig.count(), 0);
}

void ModuleSensorWindowsTest::tripStepsContinueFromTheWindowsValue() {
    Rig rig;
    auto* w = rig.open<TfrmSE98>();
    choose(w, "cmbAddress", 1);
    // With Auto Write off, the four fine steps below change only the window. Each adds 0x0004, a
    // quarter degree, so 4 × 0x0004 = 0x0010 = +1.00 degC.
    click(w, "chbAutoWrite");
    QCOMPARE(text(w, "chbAutoWrite"), QStringLiteral("Off"));
    for (int i = 0; i < 4; ++i)
        stepUp(w, "spnUBATfine");
    QCOMPARE(text(w, "lblUBAT"), QStringLiteral("UBAT = 0x0010"));
    QCOMPARE(text(w, "lblUBT"), QStringLiteral("+1.00°C"));
    // A read of 85 degC shows it; the next step goes on from the window's +1.00.
    Rig::chip(rig.at32);
    // Auto Write goes back on before the direct write of 0x0550 = 1360/16 = 85 degC to the upper
    // trip, which the single read then shows.
    click(w, "chbAutoWrite");
    w->WriteWord(0x02, 0x0550);
    click(w, "btnReadUBT");
    QCOMPARE(text(w, "lblUBT"), QStringLiteral("+85.00°C"));
    rig.frames();
    // The fine step starts from the spin box's +1.00, not from the 85 just read. So it sends
    // 0x0014 = 20/16 = +1.25 degC to register 0x02.
    stepUp(w, "spnUBATfine");
    QCOMPARE(text(w, "lblUBT"), QStringLiteral("+1.25°C"));
    QCOMPARE(rig.sent(), QStringList{"01 00 00 03 32 02 00 14"});
    // Far up: the steps stop at +255.75, which is what is written and shown.
    for (int i = 0; i < 300; ++i)
        stepUp(w, "spnCATcourse");
    QCOMPARE(text(w, "lblCAT"), QStringLiteral("+255.75°C"));
    QCOMPARE(text(w, "lblCATH"), QStringLiteral("CAT = 0x0FFC"));
    QCOMPARE(rig.sent().last(), QStringLiteral("01 00 00 03 32 04 0F FC"));
    // Downward the clamp is -256.00 degC, sent as 0x1000, which is -4096 sixteenths in 13-bit
    // two's complement. The same encoding makes exactFrames' single course step down 0x1FF0, that
    // is -16 sixteenths or -1.00 degC.
    for (int i = 0; i < 600; ++i)
        stepDown(w, "spnLBATcourse");
    QCOMPARE(text(w, "lblLBT"), QStringLiteral("-256.00°C"));
    QCOMPARE(rig.sent().last(), QStringLiteral("01 00 00 03 32 03 10 00"));
}

void ModuleSensorWindowsTest::chainsStopAtARefusedRegister() {
    const struct {
        const char* name;
        const char* button;
        std::uint8_t refused;
        int frames;
    } cases[] = {
        {"Read All at the configuration", "btnReadAll", 0x01, 1},
        {"Read All at the lower trip", "btnReadAll", 0x03, 4},
        {"Read All at the device ID", "btnReadAll", 0x07, 9},
        {"Write All at the configuration", "btnWriteAll", 0x01, 1},
        {"Write All at the critical trip", "btnWriteAll", 0x04, 4},
        {"Write All at the SMBus register", "btnWriteAll", 0x22, 5},
    };
    // Both windows run the same table, so both must read in the order 0x01, 0x05, 0x02, 0x03,
    // 0x04, 0x22, 0x00, 0x06, 0x07 and write in the order 0x01, 0x02, 0x03, 0x04, 0x22. The
    // refused frame is itself counted, so refusing 0x03 gives 4 frames and refusing the last read,
    // 0x07, gives all 9.
    for (const bool se98 : {false, true})
        for (const auto& c : cases) {
            Rig rig;
            // Both chips refuse, because the SE97B window talks to 0x30 and the SE98A window,
            // after item 1, talks to 0x32.
            rig.at30->refused = {c.refused};
            rig.at32->refused = {c.refused};
            ModuleSensorPanel* w =
                se98 ? static_cast<ModuleSensorPanel*>(rig.open<TfrmSE98>()) : rig.open<TfrmSE97>();
            if (se98)
                choose(w, "cmbAddress", 1);
            click(w, c.button);
            QCOMPARE(rig.count(), c.frames);
            QCOMPARE(rig.status(), statusText(Status::DataNack));
            // Buttons in a chain record the failure in LastError, unlike Auto Write's writes in
            // the next test.
            QVERIFY(w->LastError != 0);
        }
}

void ModuleSensorWindowsTest::autoWriteNeverSwitchedOff() {
    Rig rig;
    // Each action meets one refused register: the UBAT step writes 0x02, chbCVO writes 0x01 and
    // chbSTMOUT writes 0x22, each in a single refused frame.
    rig.at30->refused = {0x01, 0x02, 0x22};
    auto* w = rig.open<TfrmSE97>();
    stepUp(w, "spnUBATcourse");
    click(w, "chbCVO");
    click(w, "chbSTMOUT");
    QCOMPARE(rig.count(), 3);
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    QVERIFY(ticked(w, "chbAutoWrite"));
    QCOMPARE(text(w, "chbAutoWrite"), QStringLiteral("Automatic Write On"));
    // Auto Write's writes do not set LastError.
    QCOMPARE(w->LastError, 0);
}

void ModuleSensorWindowsTest::cyclicReadOnTheVirtualClock() {
    Rig rig;
    Se97Chip& chip = Rig::chip(rig.at30);
    auto* w = rig.open<TfrmSE97>();
    // The cyclic read is driven by hand. sleepMs advances the rig's clock and tick() runs one
    // round, so no real second passes.
    QCOMPARE(w->cyclic()->intervalMs(), 1000);
    click(w, "btnCyclicRead");
    QCOMPARE(text(w, "btnCyclicRead"), QStringLiteral("Turn Off"));
    QVERIFY(control(w, "LED")->property("active").toBool());
    // -16 sixteenths is -1.00 degC, which the tick then shows.
    chip.setTemperatureSixteenths(-16);
    rig.clock.sleepMs(1000);
    w->cyclic()->tick();
    QCOMPARE(text(w, "lblTempLocal"), QStringLiteral("Temperature = -1.00°C"));
    // Deactivation leaves it running.
    rig.open<TfrmSE98>();
    QVERIFY(w->cyclic()->running());
    rig.frames();
    // A failed read stops it.
    rig.at30->refused = {0x05};
    w->cyclic()->tick();
    QCOMPARE(rig.count(), 1);
    QVERIFY(!w->cyclic()->running());
    QCOMPARE(text(w, "btnCyclicRead"), QStringLiteral("Read Every Second"));
    QVERIFY(!control(w, "LED")->property("active").toBool());
    // The failed read leaves the last shown temperature in place.
    QCOMPARE(text(w, "lblTempLocal"), QStringLiteral("Temperature = -1.00°C"));
    // Once stopped, a tick sends nothing.
    w->cyclic()->tick();
    QCOMPARE(rig.count(), 0);
}

void ModuleSensorWindowsTest::cyclicReadStopsWhenClosed() {
    Rig rig;
    // QPointer notices when the window or the cyclic reader is deleted, so the checks below can
    // tell a deleted object from a stopped one.
    QPointer<ModuleSensorPanel> w = rig.open<TfrmSE98>();
    click(w, "btnCyclicRead");
    QPointer<CyclicRead> cyclic = w->cyclic();
    QVERIFY(cyclic->running());
    // Closing either stops the cyclic read or deletes it with the window. The window itself goes
    // only when the deferred deletion runs.
    QVERIFY(w->closeWindow());
    QVERIFY(!cyclic || !cyclic->running());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    // Three virtual seconds and an event pass then find no reader left to send.
    rig.clock.sleepMs(3000);
    QCoreApplication::processEvents();
    QCOMPARE(rig.count(), 0);
}

void ModuleSensorWindowsTest::differencesOfTheTwoWindows() {
    Rig rig;
    auto* se98 = rig.open<TfrmSE98>();
    auto* se97 = rig.open<TfrmSE97>();
    QCOMPARE(se98->windowTitle(), QStringLiteral("SE98(A) Temperature Sensor"));
    QCOMPARE(se97->windowTitle(), QStringLiteral("SE97B Temperature Sensor"));
    // The two windows word the same Auto Write box differently. Only the SE97B window recolours
    // it: green when on, red when off.
    QCOMPARE(text(se98, "chbAutoWrite"), QStringLiteral("On"));
    QCOMPARE(text(se97, "chbAutoWrite"), QStringLiteral("Automatic Write On"));
    QCOMPARE(control(se97, "chbAutoWrite")->styleSheet(), QStringLiteral("color: #008000;"));
    click(se97, "chbAutoWrite");
    QCOMPARE(text(se97, "chbAutoWrite"), QStringLiteral("Automatic Write Off"));
    QCOMPARE(control(se97, "chbAutoWrite")->styleSheet(), QStringLiteral("color: #FF0000;"));
    QVERIFY(se98->findChild<QWidget*>(QStringLiteral("grbAutoWrite")));
    QVERIFY(!se97->findChild<QWidget*>(QStringLiteral("grbAutoWrite")));
    QVERIFY(!se98->findChild<QWidget*>(QStringLiteral("chbVHV")));
    QVERIFY(se97->findChild<QWidget*>(QStringLiteral("chbVHV")));
    QCOMPARE(text(se98, "btnCyclicRead"), QStringLiteral("Cyclic Read"));
    QCOMPARE(text(se97, "btnCyclicRead"), QStringLiteral("Read Every Second"));
    QCOMPARE(title(se98, "grbSMBUS"), QStringLiteral("SMBus Register"));
    QCOMPARE(title(se97, "grbSMBUS"), QStringLiteral("SMBus Register = 0x0031"));
    // In the SE98A window, whose SMBus title carries no value, the SMBus boxes start grayed (1).
    QCOMPARE(state(se98, "chbSTMOUT"), 1);
    QCOMPARE(state(se98, "chbSALRT"), 1);
    const struct {
        const char* box;
        int state;
        const char* caption;
    } se97Smbus[] = {{"chbDisableARA", 2, "SMBus ARA is disabled"},
                     {"chbEvntSleep", 2, "EVENT pin state is frozen"},
                     {"chbSDTO", 2, "SMBus time-out during Shutdown enabled"},
                     {"chbSTMOUT", 0, "SMBus time-out enabled"},
                     {"chbIntClear", 0, "Interrupt clearing allowed"},
                     {"chbFlagUpdate", 0, "Update flags continuously"}};
    for (const auto& s : se97Smbus) {
        QCOMPARE(state(se97, s.box), s.state);
        QCOMPARE(text(se97, s.box), QString::fromUtf8(s.caption));
    }
    // Configuration boxes start grayed: green in the SE98A window, black in the SE97B one.
    QCOMPARE(state(se98, "chbSHMD"), 1);
    QCOMPARE(control(se98, "chbSHMD")->styleSheet(), QStringLiteral("color: #008000;"));
    QCOMPARE(control(se97, "chbSHMD")->styleSheet(), QString());
    // SMBus colours: only the SE98A window paints them.
    choose(se98, "cmbAddress", 1);
    click(se98, "chbSTMOUT");
    QCOMPARE(text(se98, "chbSTMOUT"), QStringLiteral("SMBus time-out disabled"));
    QCOMPARE(control(se98, "chbSTMOUT")->styleSheet(), QStringLiteral("color: #FF0000;"));
    // In the SE97B window the same box sets 0x0080 on top of the start value 0x0031, as
    // exactFrames' 00 B1 frame shows. That window leaves the colour alone.
    click(se97, "chbSTMOUT");
    QCOMPARE(text(se97, "chbSTMOUT"), QStringLiteral("SMBus time-out disabled"));
    QCOMPARE(control(se97, "chbSTMOUT")->styleSheet(), QString());
    // The SE97B window opens on 0x30. Its start temperature uses a different format from a read's,
    // with no sign and no spaces.
    QCOMPARE(control<QComboBox>(se97, "cmbAddress")->currentText(), QStringLiteral("0x30"));
    QCOMPARE(text(se97, "lblTempLocal"), QStringLiteral("Temperature=20.00°C"));
}

void ModuleSensorWindowsTest::twoSe97WindowsStayIndependent() {
    // The default bench's SE97B at 0x30 and another at 0x34, on adapter 2.
    LauncherRig rig;
    // The adapter at index 4 carries the default bench's SE97B at 7-bit 0x18. A second one is
    // added at 0x1A, that is 0x34.
    QVERIFY(catalog::chooseAdapter(*rig.frame, 4));
    I2cBus& bus = rig.kit.adapter(4).i2c();
    auto& first = dynamic_cast<Se97Chip&>(*bus.deviceAt(0x18));
    auto& second = dynamic_cast<Se97Chip&>(bus.add(0x1A, makeSensorChip("SE97B", rig.kit.clock())));
    first.setTemperatureSixteenths(20 * 16);
    second.setTemperatureSixteenths(40 * 16);
    const char* item = "SE97DDRMemoryModuleTemperatureSensorwithSPD1";
    // Unlike mnuSE98, this launcher opens a new window on each trigger, and frmSE97 follows the
    // newest one.
    rig.trigger(item);
    QPointer<TfrmSE97> a = frmSE97;
    // Window a moves to 0x34, the second chip; b opens at 0x30, the first chip.
    choose(a, "cmbAddress", 2); // 0x34
    rig.trigger(item);
    QPointer<TfrmSE97> b = frmSE97;
    QVERIFY(a && b && a != b);
    QCOMPARE(control<QComboBox>(b, "cmbAddress")->currentText(), QStringLiteral("0x30"));
    // Each window's copies are its own: a configuration box in one writes its own copy to its
    // own chip, whatever the other did.
    click(a, "chbEMD");
    click(b, "chbCVO");
    QCOMPARE(first.config(), 0x0004);
    QCOMPARE(second.config(), 0x0001);
    // trip(2) is the critical trip, register 0x04. a's course step writes 0x0010 to the second
    // chip and b's fine step writes 0x0004 to the first.
    stepUp(a, "spnCATcourse");
    stepUp(b, "spnCATfine");
    QCOMPARE(second.trip(2), 0x0010);
    QCOMPARE(first.trip(2), 0x0004);
    // Reads follow the same split: a, on the second chip, shows 40 degC and b shows 20 degC.
    click(a, "btnLocalTemp");
    click(b, "btnLocalTemp");
    QCOMPARE(text(a, "lblTempLocal"), QStringLiteral("Temperature = +40.00°C"));
    QCOMPARE(text(b, "lblTempLocal"), QStringLiteral("Temperature = +20.00°C"));
    // A cyclic read in one leaves the other alone.
    click(a, "btnCyclicRead");
    QVERIFY(a->cyclic()->running() && !b->cyclic()->running());
    // Closing a while its cyclic read runs leaves b open.
    QVERIFY(a->closeWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!a && b);
}

// The window holds its chip's registers in a device over the chip's map: it opens at the map's
// power-on values, holds what each read brought and each write sent (whatever the write's
// status), and a failed read changes nothing; the configuration is a view of it.
void ModuleSensorWindowsTest::registersHoldWhatMoved() {
    const struct {
        const char* name;
        std::function<ModuleSensorPanel*(Rig&)> open;
        int addressItem;
        std::uint8_t address; // 7-bit
        std::function<NackingChip*(Rig&)> wrapper;
    } cases[] = {
        {"SE97B", opens<TfrmSE97>(), 0, 0x18, [](Rig& rig) { return rig.at30; }},
        {"SE98A", opens<TfrmSE98>(), 1, 0x19, [](Rig& rig) { return rig.at32; }},
    };
    for (const auto& c : cases) {
        Rig rig;
        ModuleSensorPanel* w = c.open(rig);
        choose(w, "cmbAddress", c.addressItem);
        NackingChip* wrapped = c.wrapper(rig);
        Se97Chip& chip = Rig::chip(wrapped);
        const RegisterDevice& device = w->device();
        // Before any traffic, each register the map lists holds the map's power-on value.
        for (const RegisterDef& row : w->registerMap())
            QCOMPARE(device.value(row.address), row.reset);
        // The chip's registers set over its own wire, unknown to the window.
        const auto wire = [&chip, &c](std::uint8_t reg, std::uint16_t value) {
            chip.start(c.address, false);
            chip.write(reg);
            chip.write(static_cast<std::uint8_t>(value >> 8));
            chip.write(static_cast<std::uint8_t>(value));
            chip.stop();
        };
        wire(0x01, 0x0200);
        wire(0x02, 0x0140);
        wire(0x03, 0x1F00);
        wire(0x04, 0x0190);
        wire(0x22, 0x0080);
        chip.setTemperatureSixteenths(25 * 16 + 8);
        // Read All brings every register in. Registers 0x00 and 0x07 are expected to read as the
        // map's power-on values, and 0x06 as 0x1131.
        click(w, "btnReadAll");
        QCOMPARE(rig.status(), statusText(Status::Success));
        // The expected value is what the chip reports, not the 0x0200 written, because a read can
        // bring bits no write set, as 0x0018 did for 0x0008 above.
        const std::uint16_t config = chip.config();
        const struct {
            std::uint8_t reg;
            std::uint32_t value;
        } held[] = {{0x00, w->registerMap()[0].reset},
                    {0x01, config},
                    {0x02, chip.trip(0)},
                    {0x03, chip.trip(1)},
                    {0x04, chip.trip(2)},
                    {0x05, chip.temperatureRegister()},
                    {0x06, 0x1131},
                    {0x07, w->registerMap()[7].reset},
                    {0x22, chip.smbus()}};
        for (const auto& h : held)
            QCOMPARE(device.value(h.reg), h.value);
        QCOMPARE(w->ConfigRegister, config);
        // A failed read changes nothing.
        wire(0x01, 0x0000);
        wrapped->refused = {0x01};
        click(w, "btnReadCON");
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        QCOMPARE(device.value(0x01), config);
        QCOMPARE(w->ConfigRegister, config);
        // A write holds what it sent, whatever its status (Auto Write is on).
        wrapped->refused = {0x02};
        // The refused fine step still records 0x0004 in the window, a quarter degree up from the
        // spin box's 0, while the chip keeps 0x0140.
        stepUp(w, "spnUBATfine");
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        QCOMPARE(device.value(0x02), 0x0004u);
        QCOMPARE(chip.trip(0), 0x0140);
        wrapped->refused = {};
        // With nothing refused, btnWriteCON sends the held configuration and so restores the chip
        // from 0x0000 to it.
        click(w, "btnWriteCON");
        QCOMPARE(rig.status(), statusText(Status::Success));
        QCOMPARE(chip.config(), config);
        QCOMPARE(device.value(0x01), config);
    }
}

void ModuleSensorWindowsTest::launchers() {
    LauncherRig rig;
    QCOMPARE(rig.item("mnuSE98")->text(), QStringLiteral("SE98A SO-DIMM Temperature Sensor"));
    QCOMPARE(rig.item("SE97DDRMemoryModuleTemperatureSensorwithSPD1")->text(),
             QStringLiteral("SE97B DDR Memory Module Temperature Sensor with SPD"));
    rig.trigger("mnuSE98");
    QWidget* se98 = frmSE98;
    // mnuSE98 brings back its one window on a second trigger, while the SE97B launcher opens a new
    // one each time: 1 + 2 = 3 device windows.
    rig.trigger("mnuSE98");
    QCOMPARE(frmSE98.data(), se98);
    rig.trigger("SE97DDRMemoryModuleTemperatureSensorwithSPD1");
    rig.trigger("SE97DDRMemoryModuleTemperatureSensorwithSPD1");
    QCOMPARE(rig.frame->deviceWindowCount(), 3);
    // The default bench serves each at the address its window opens with: the SE97B on
    // adapter 5, the SE98A on adapter 3.
    QVERIFY(catalog::chooseAdapter(*rig.frame, 4));
    click(frmSE97, "btnReadAll");
    QCOMPARE(rig.status(), statusText(Status::Success));
    QVERIFY(catalog::chooseAdapter(*rig.frame, 2));
    click(frmSE98, "btnReadAll");
    QCOMPARE(rig.status(), statusText(Status::Success));
    // closeAll removes every window, which clears both global QPointers.
    rig.closeAll();
    QVERIFY(!frmSE97 && !frmSE98);
    // Reopened, the SE98A window starts at 0x30 again.
    rig.trigger("mnuSE98");
    QCOMPARE(frmSE98->deviceAddress(), 0x30);
}

// QTEST_MAIN builds the application and runs the private slots in declaration order, initTestCase
// first. The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ModuleSensorWindowsTest)
#include "module_sensor_windows_qtest.moc"
