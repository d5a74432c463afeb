// The LM75-type windows (LM75A/B, PCT2075, PCT2202) on the simulated adapter: exact frames of
// their actions, typed entries, chains stopped by refused registers, Auto Write never switched
// off, polling on the virtual clock (stopped by a failed read, never nested, closing refused
// while it runs), what reads show, the registers the windows hold, and their launchers.

#include "support/LauncherRig.h"
#include "support/NackingChip.h"
#include "support/ReentrantDialogs.h"
#include "support/SensorRig.h"

#include "launchers/Catalog.h"

#include "emulator/chips/sensorPct2202.h"
#include "panels/sensors/LM75.h"
#include "panels/sensors/PCT2022.h"
#include "panels/sensors/PCT2075.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/frame/DialogSeam.h"

#include <QCheckBox>
#include <QLocale>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kelmora;

namespace {
// The chips at the addresses the windows start with, each behind a NackingChip.
struct Rig : SensorRig {
    // Each of these points at a wrapper that the bus owns once wrap() has added it. Tests fill in
    // a wrapper's refused list to make it NACK those registers.
    NackingChip* pct2075 = nullptr;
    NackingChip* pct2202 = nullptr;
    NackingChip* lm75chip = nullptr;

    Rig() {
        pct2075 = wrap(0x28, "PCT2075"); // 0x50
        // The LM75 window starts at this PCT2202's address. That is why the chain tests give both
        // wrappers the same refused list.
        pct2202 = wrap(0x48, "PCT2202"); // 0x90, also the LM75 window's first address
        wrap(0x77, "PCT2075");           // 0xEE, the PCT2075 window's last address
        // frames() empties the record. Draining it here means each test sees only its own frames.
        frames();
    }
    // wrap() builds the model's simulated chip on the rig's clock, wraps it in a NackingChip and
    // moves ownership to the bus. It then casts the bus's stored reference back to the wrapper. A
    // reference dynamic_cast throws std::bad_cast if the stored chip is not a NackingChip.
    NackingChip* wrap(std::uint8_t address, const char* model) {
        auto chip = std::make_unique<NackingChip>(makeSensorChip(model, clock));
        return &dynamic_cast<NackingChip&>(bus().add(address, std::move(chip)));
    }
    // These accessors cast the wrapped chip to its model class. They throw std::bad_cast if the
    // model at that address is a different one.
    Lm75Chip& pct2075Chip() { return dynamic_cast<Lm75Chip&>(pct2075->inner()); }
    Pct2202Chip& pct2202Chip() { return dynamic_cast<Pct2202Chip&>(pct2202->inner()); }
    // sent() and count() both drain the record through frames(). Two calls in a row therefore
    // report different frames, and a count() of 0 right after another call means nothing new was
    // sent.
    QStringList sent() { return hexFrames(frames()); }
    int count() { return static_cast<int>(frames().size()); }
};

// opens() wraps a window type as a callable, so one case table can mix the PCT2075, PCT2202 and
// LM75 windows.
template <class Window> std::function<TemperatureSensorPanel*(Rig&)> opens() {
    return [](Rig& bench) -> TemperatureSensorPanel* { return bench.open<Window>(); };
}

// Types `text` into the edit and presses Enter.
void enter(QWidget* window, const char* edit, const char* text) {
    type(window, edit, text);
    // Return evaluates the entry. Typing alone does not send anything. In exactFrames, leaving a
    // typed edit evaluates it too.
    QTest::keyClick(control<QLineEdit>(window, edit), Qt::Key_Return);
}

// The reentrant seam, installed for the test's lifetime.
struct ScopedReentrantDialogs : ReentrantDialogs {
    ScopedReentrantDialogs() { setDialogSeam(this); }
    // The destructor clears the seam so that no later test reaches a destroyed dialog object.
    ~ScopedReentrantDialogs() override { setDialogSeam(nullptr); }
};
} // namespace

class TemperatureWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The C locale is set once for all slots. Texts such as "75.0" and "25.000°C" depend on '.'
    // being the decimal point.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void exactFrames();
    void typedEntries();
    void notANumberKeepsTheEntryTyped();
    void chainsStopAtARefusedRegister();
    void autoWriteNeverSwitchedOff();
    void pollingOnTheVirtualClock();
    void pollingStopsOnAFailedRead();
    void pollingNeverNests();
    void closingRefusedWhilePolling();
    void pct2202TemperatureFollowsTheCopysFormat();
    void pct2202ConfigurationReadAndAlertBox();
    void tidleStepsAndReads();
    void registersHoldWhatMoved();
    void startStates();
    void launchers();
};

// In this table, the register and data sit in the last bytes of each frame. For example, Thyst 200
// ends in 02 7F 80, the word for the clamped count 255. The "Enter without typing" case sends
// nothing. With Auto Write on, a change writes at once, and a Write button then sends the same
// frame again. Read All on the PCT2202 reads the configuration again at the end, and its Write All
// writes it again at the end.
void TemperatureWindowsTest::exactFrames() {
    const struct {
        const char* name;
        std::function<TemperatureSensorPanel*(Rig&)> open;
        std::function<void(QWidget*)> act;
        QStringList frames;
    } cases[] = {
        {"PCT2075 Read Once",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { click(w, "btnReadTemp"); },
         {"01 40 00 01 00 02 50 51 00"}},
        {"PCT2075 Thyst 200 typed",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { enter(w, "edtThyst", "200"); },
         {"01 00 00 03 50 02 7F 80"}},
        {"PCT2075 TOS -200 typed",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { enter(w, "edtTOS", "-200"); },
         {"01 00 00 03 50 03 80 00"}},
        {"PCT2075 Enter without typing",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { QTest::keyClick(control<QLineEdit>(w, "edtTOS"), Qt::Key_Return); },
         {}},
        {"PCT2075 Tidle 3200 typed",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { enter(w, "edtTidle", "3200"); },
         {"01 00 00 02 50 04 1F"}},
        {"PCT2075 Tidle step up, Write, Read",
         opens<TfrmPCT2075>(),
         [](QWidget* w) {
             // With Auto Write on, the step writes Tidle 2 at once. Write sends it again, and Read
             // reads register 04 back.
             stepUp(w, "spnTidle");
             click(w, "AdvGlowButton1");
             click(w, "AdvGlowButton2");
         },
         {"01 00 00 02 50 04 02", "01 00 00 02 50 04 02", "01 40 00 01 00 01 50 51 04"}},
        {"PCT2075 Thyst 70 typed, left, Write (Auto Write on)",
         opens<TfrmPCT2075>(),
         [](QWidget* w) {
             type(w, "edtThyst", "70");
             leave(control(w, "edtThyst"));
             click(w, "btnWriteThyst");
         },
         {"01 00 00 03 50 02 46 00", "01 00 00 03 50 02 46 00"}},
        {"PCT2075 Thyst 70 typed, left, Write (Auto Write off)",
         opens<TfrmPCT2075>(),
         [](QWidget* w) {
             click(w, "chbAutoWrite");
             type(w, "edtThyst", "70");
             leave(control(w, "edtThyst"));
             click(w, "btnWriteThyst");
         },
         {"01 00 00 03 50 02 46 00"}},
        {"PCT2075 Shut-down chosen",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { choose(w, "cmbShutdown", 1); },
         {"01 00 00 02 50 01 01"}},
        {"PCT2075 Read All without Tidle",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 02 50 51 00", "01 40 00 01 00 01 50 51 01", "01 40 00 01 00 02 50 51 02",
          "01 40 00 01 00 02 50 51 03"}},
        {"PCT2075 Write All without Tidle",
         opens<TfrmPCT2075>(),
         [](QWidget* w) { click(w, "btnWriteAll"); },
         {"01 00 00 02 50 01 00", "01 00 00 03 50 02 4B 00", "01 00 00 03 50 03 50 00"}},
        {"PCT2075 at 0xEE",
         opens<TfrmPCT2075>(),
         [](QWidget* w) {
             // Entry 26 is 0xEE, the last of the 27 addresses, as startStates checks.
             choose(w, "cmbAddress", 26);
             click(w, "btnReadTemp");
         },
         {"01 40 00 01 00 02 EE EF 00"}},
        {"PCT2202 Shut-down chosen",
         opens<TfrmPCT2022>(),
         [](QWidget* w) { choose(w, "cmbShutdown", 1); },
         {"01 00 00 03 90 01 61 A0"}},
        {"PCT2202 0.25 Hz, Start Conversion",
         opens<TfrmPCT2022>(),
         [](QWidget* w) {
             // The second choice writes the copy produced by the first, so 60 20 becomes E0 20
             // with only the OS bit added.
             choose(w, "cmbConversion", 0);
             choose(w, "cmbOS", 1);
         },
         {"01 00 00 03 90 01 60 20", "01 00 00 03 90 01 E0 20"}},
        {"PCT2202 Read All: five transactions",
         opens<TfrmPCT2022>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 02 90 91 00", "01 40 00 01 00 02 90 91 01", "01 40 00 01 00 02 90 91 02",
          "01 40 00 01 00 02 90 91 03", "01 40 00 01 00 02 90 91 01"}},
        {"PCT2202 Write All: four transactions",
         opens<TfrmPCT2022>(),
         [](QWidget* w) { click(w, "btnWriteAll"); },
         {"01 00 00 03 90 01 60 A0", "01 00 00 03 90 02 4B 00", "01 00 00 03 90 03 50 00",
          "01 00 00 03 90 01 60 A0"}},
        {"PCT2202 TOS step down",
         opens<TfrmPCT2022>(),
         [](QWidget* w) { stepDown(w, "spnTOS"); },
         {"01 00 00 03 90 03 4F 80"}},
        {"LM75 read config is a byte",
         opens<TfrmLM75A>(),
         [](QWidget* w) { click(w, "btnReadConfig"); },
         {"01 40 00 01 00 01 90 91 01"}},
    };
    // Each case gets a fresh Rig, so neither recorded frames nor chip registers carry over between
    // cases. The success status is checked only for cases that sent something.
    for (const auto& c : cases) {
        Rig bench;
        TemperatureSensorPanel* window = c.open(bench);
        c.act(window);
        QCOMPARE(bench.sent(), c.frames);
        if (!c.frames.isEmpty())
            QCOMPARE(bench.status(), statusText(Status::Success));
    }
}

// The shown text is the value after truncation and clamping, and the hex control shows the
// register value. Tidle 3200 is shown as 3100, 31 steps of 100 ms. Each Enter sends exactly one
// frame because Auto Write starts on in the PCT2075 window.
void TemperatureWindowsTest::typedEntries() {
    const struct {
        const char* edit;
        const char* typed;
        const char* shown;
        const char* hexControl;
        const char* hex;
    } cases[] = {
        {"edtThyst", "200", "127.5", "txtThystHex", "0x7F80"},
        {"edtThyst", "-200", "-128.0", "txtThystHex", "0x8000"},
        {"edtThyst", "-0.3", "0.0", "txtThystHex", "0x0000"},
        {"edtTOS", "75.7", "75.5", "txtTOSHex", "0x4B80"},
        {"edtTOS", "-75.3", "-75.0", "txtTOSHex", "0xB500"},
        {"edtTidle", "3200", "3100", "txtTidleHex", "0x1F"},
        {"edtTidle", "250", "200", "txtTidleHex", "0x02"},
        {"edtTidle", "-150", "0", "txtTidleHex", "0x00"},
    };
    for (const auto& c : cases) {
        Rig bench;
        auto* w = bench.open<TfrmPCT2075>();
        enter(w, c.edit, c.typed);
        QCOMPARE(text(w, c.edit), QString::fromUtf8(c.shown));
        QCOMPARE(text(w, c.hexControl), QString::fromUtf8(c.hex));
        QCOMPARE(bench.count(), 1);
        // Leaving after the evaluation sends nothing more: the entry is no longer typed.
        leave(control(w, c.edit));
        QCOMPARE(bench.count(), 0);
    }
    // The same entries in the PCT2202 window.
    Rig bench;
    auto* w = bench.open<TfrmPCT2022>();
    // The PCT2202 window uses the same rule: 200 clamps to count 255 and sends 7F 80 to the 0x90
    // address.
    enter(w, "edtTOS", "200");
    QCOMPARE(w->TOSCount, 255);
    QCOMPARE(bench.sent(), QStringList{"01 00 00 03 90 03 7F 80"});
}

// Invalid text brings up a message box and sends nothing. The entry stays marked as typed, and the
// counts keep their start values: 150 is 75.0 and Tidle 1 is 100 ms.
void TemperatureWindowsTest::notANumberKeepsTheEntryTyped() {
    Rig bench;
    ScopedScriptedDialogs dialogs;
    auto* w = bench.open<TfrmPCT2075>();
    enter(w, "edtThyst", "7x");
    QCOMPARE(dialogs.lastText(), QStringLiteral("'7x' is not a valid floating point value"));
    QVERIFY(w->ThystTyped);
    QCOMPARE(w->ThystCount, 150);
    QCOMPARE(bench.sent(), QStringList{});
    enter(w, "edtTidle", "ab");
    QCOMPARE(dialogs.lastText(), QStringLiteral("'ab' is not a valid integer value"));
    QCOMPARE(w->TidleCount, 1);
    QCOMPARE(bench.sent(), QStringList{});
}

// NackingChip refuses the listed register. The chain sends frames up to and including the refused
// one, then stops with DataNack. The PCT2075 reads Temp, Conf, Thyst, TOS in that order, so
// refusing 0x02 stops after 3 frames. Its Write All goes Conf, Thyst, TOS, so refusing 0x03 also
// gives 3.
void TemperatureWindowsTest::chainsStopAtARefusedRegister() {
    const struct {
        const char* name;
        std::function<TemperatureSensorPanel*(Rig&)> open;
        const char* button;
        std::uint8_t refused;
        int frames;
    } cases[] = {
        {"LM75 Read All at Conf", opens<TfrmLM75A>(), "btnReadAll", 0x01, 2},
        {"LM75 Write All at Thyst", opens<TfrmLM75A>(), "btnWriteAll", 0x02, 2},
        {"PCT2075 Read All at Temp", opens<TfrmPCT2075>(), "btnReadAll", 0x00, 1},
        {"PCT2075 Read All at Thyst", opens<TfrmPCT2075>(), "btnReadAll", 0x02, 3},
        {"PCT2075 Write All at Conf", opens<TfrmPCT2075>(), "btnWriteAll", 0x01, 1},
        {"PCT2075 Write All at TOS", opens<TfrmPCT2075>(), "btnWriteAll", 0x03, 3},
        {"PCT2202 Read All at Temp", opens<TfrmPCT2022>(), "btnReadAll", 0x00, 1},
        {"PCT2202 Read All at TOS", opens<TfrmPCT2022>(), "btnReadAll", 0x03, 4},
        {"PCT2202 Write All at Thyst", opens<TfrmPCT2022>(), "btnWriteAll", 0x02, 2},
        {"PCT2202 Write All at Conf", opens<TfrmPCT2022>(), "btnWriteAll", 0x01, 1},
    };
    for (const auto& c : cases) {
        Rig bench;
        // Both wrappers get the list, because the LM75 and PCT2202 windows both start at the
        // PCT2202's address.
        bench.pct2075->refused = {c.refused};
        bench.pct2202->refused = {c.refused};
        TemperatureSensorPanel* w = c.open(bench);
        const QString before = text(w, "txtTempHex");
        click(w, c.button);
        QCOMPARE(bench.count(), c.frames);
        QCOMPARE(bench.status(), statusText(Status::DataNack));
        if (c.refused == 0x00)
            QCOMPARE(text(w, "txtTempHex"), before); // a failed read shows nothing
    }
}

// All writable registers are refused, so every Auto Write action sends one frame and gets
// DataNack. The checkbox must still be ticked and read "Auto Write On" afterwards.
void TemperatureWindowsTest::autoWriteNeverSwitchedOff() {
    const struct {
        const char* name;
        std::function<TemperatureSensorPanel*(Rig&)> open;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"PCT2075 step", opens<TfrmPCT2075>(), [](QWidget* w) { stepUp(w, "spnThyst"); }},
        {"PCT2075 typed", opens<TfrmPCT2075>(), [](QWidget* w) { enter(w, "edtTOS", "50"); }},
        {"PCT2075 list", opens<TfrmPCT2075>(), [](QWidget* w) { choose(w, "cmbOSMode", 1); }},
        {"PCT2075 Tidle", opens<TfrmPCT2075>(), [](QWidget* w) { stepUp(w, "spnTidle"); }},
        {"PCT2202 list", opens<TfrmPCT2022>(), [](QWidget* w) { choose(w, "cmbTMMode", 1); }},
        {"PCT2202 typed", opens<TfrmPCT2022>(), [](QWidget* w) { enter(w, "edtThyst", "1"); }},
    };
    for (const auto& c : cases) {
        Rig bench;
        bench.pct2075->refused = {0x01, 0x02, 0x03, 0x04};
        bench.pct2202->refused = {0x01, 0x02, 0x03};
        TemperatureSensorPanel* w = c.open(bench);
        c.act(w);
        QCOMPARE(bench.count(), 1);
        QCOMPARE(bench.status(), statusText(Status::DataNack));
        QVERIFY(ticked(w, "chbAutoWrite"));
        QCOMPARE(text(w, "chbAutoWrite"), QStringLiteral("Auto Write On"));
    }
}

// tick() runs one poll read by hand, which keeps the test on the rig's virtual clock. Clicking
// Poll sends nothing by itself; the four frames checked below are three ticks and one TOS write.
// -4 eighths shifted left by 5 is -128, shown as 0xFF80.
void TemperatureWindowsTest::pollingOnTheVirtualClock() {
    Rig bench;
    bench.pct2075Chip().setTemperatureEighths(200);
    auto* w = bench.open<TfrmPCT2075>();
    QCOMPARE(w->poll()->intervalMs(), 0); // no delay between reads
    click(w, "btnPoll");
    QCOMPARE(text(w, "btnPoll"), QStringLiteral("Stop Poll"));
    QVERIFY(w->Polling && w->poll()->running());
    w->poll()->tick();
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("25.000°C"));
    // The chip converts every 100 ms (Tidle 1): the poll shows each new conversion.
    bench.clock.sleepUs(150000);
    bench.pct2075Chip().setTemperatureEighths(-4);
    w->poll()->tick();
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("-0.500°C"));
    QCOMPARE(text(w, "txtTempHex"), QStringLiteral("0xFF80"));
    // Between two reads the window's other controls work.
    stepUp(w, "spnTOS");
    w->poll()->tick();
    QCOMPARE(bench.sent(), QStringList({"01 40 00 01 00 02 50 51 00", "01 40 00 01 00 02 50 51 00",
                                        "01 00 00 03 50 03 50 80", "01 40 00 01 00 02 50 51 00"}));
    // The event loop runs the poll by itself.
    QCoreApplication::processEvents();
    QVERIFY(!bench.sent().isEmpty());
    click(w, "btnPoll");
    QCOMPARE(text(w, "btnPoll"), QStringLiteral("Poll"));
    QVERIFY(!w->Polling && !w->poll()->running() && !ticked(w, "btnPoll"));
    // A tick on a stopped poll does nothing, and so does the event loop.
    w->poll()->tick();
    QCoreApplication::processEvents();
    QCOMPARE(bench.sent(), QStringList{});
}

// Refused registers and adapter faults both stop polling. The status shows the failure, the
// temperature text keeps the last good value, and exactly two frames go out: the first tick's read
// and the failing one. Once polling has stopped, the window closes.
void TemperatureWindowsTest::pollingStopsOnAFailedRead() {
    const struct {
        const char* name;
        std::function<TemperatureSensorPanel*(Rig&)> open;
        std::function<void(Rig&)> fail;
        TAdapterStatus status;
    } cases[] = {
        {"PCT2075 refused", opens<TfrmPCT2075>(), [](Rig& b) { b.pct2075->refused = {0x00}; },
         Status::DataNack},
        {"PCT2202 refused", opens<TfrmPCT2022>(), [](Rig& b) { b.pct2202->refused = {0x00}; },
         Status::DataNack},
        {"PCT2075 no reply byte", opens<TfrmPCT2075>(), [](Rig& b) { b.fault(Fault::EmptyIn); },
         Status::NoHardwareConnected},
        {"PCT2202 short reply", opens<TfrmPCT2022>(), [](Rig& b) { b.fault(Fault::ShortIn); },
         Status::NoHardwareConnected},
    };
    for (const auto& c : cases) {
        Rig bench;
        TemperatureSensorPanel* w = c.open(bench);
        click(w, "btnPoll");
        w->poll()->tick();
        const QString shown = text(w, "txtTemp");
        c.fail(bench);
        w->poll()->tick();
        QCOMPARE(bench.status(), statusText(c.status));
        QCOMPARE(text(w, "btnPoll"), QStringLiteral("Poll"));
        QVERIFY(!ticked(w, "btnPoll") && !w->Polling && !w->poll()->running());
        QCOMPARE(text(w, "txtTemp"), shown);
        QCOMPARE(bench.count(), 2);
        // It closes now.
        QVERIFY(w->closeWindow());
    }
}

// The NoAnswer fault makes the read fail and open its message box. ReentrantDialogs runs `during`
// while that box is open. The poll reports busy there, so the nested tick starts no second read.
void TemperatureWindowsTest::pollingNeverNests() {
    Rig bench;
    ScopedReentrantDialogs dialogs;
    auto* w = bench.open<TfrmPCT2075>();
    click(w, "btnPoll");
    int ticksDuringTheBox = 0;
    dialogs.during = [&] {
        ++ticksDuringTheBox;
        w->poll()->tick(); // a tick while the box of the running read is open
        QVERIFY(w->poll()->busy());
    };
    bench.fault(Fault::NoAnswer);
    w->poll()->tick();
    QVERIFY(ticksDuringTheBox > 0);
    // One read went out: the tick inside its message box started none.
    QCOMPARE(bench.sent(), QStringList{"01 40 00 01 00 02 50 51 00"});
    QVERIFY(!w->Polling && !w->poll()->busy());
}

// Closing is refused both through the window and through the main frame. After processEvents, the
// QPointer shows the window still exists. Once polling stops, closeWindow succeeds, and the window
// is deleted only when the deferred-delete events are delivered.
void TemperatureWindowsTest::closingRefusedWhilePolling() {
    for (bool mainWindow : {false, true}) {
        Rig bench;
        ScopedScriptedDialogs dialogs;
        QPointer<TemperatureSensorPanel> w = bench.open<TfrmPCT2022>();
        click(w, "btnPoll");
        if (mainWindow)
            QVERIFY(!bench.frame->close());
        else
            QVERIFY(!w->closeWindow());
        QCoreApplication::processEvents();
        QVERIFY(w);
        QCOMPARE(
            dialogs.lastText(),
            QStringLiteral("Please stop PCT20xx temperature polling, then try closing again."));
        click(w, "btnPoll");
        QVERIFY(w->closeWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }
}

// WriteWord is a bare write, so the window's configuration copy stays in normal mode. The
// extended-mode word 0x0C80 is then read with the normal shift: 200 sixteenths, which is 12.5°C.
// After Read Config, the copy knows the mode, and 0x0C80 >> 3 gives 400, which is 25°C.
void TemperatureWindowsTest::pct2202TemperatureFollowsTheCopysFormat() {
    Rig bench;
    bench.pct2202Chip().setTemperatureSixteenths(400); // 25 degC
    auto* w = bench.open<TfrmPCT2022>();
    click(w, "btnReadTemp");
    QCOMPARE(text(w, "txtTempHex"), QStringLiteral("0x1900"));
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("25.0000°C"));
    // The chip goes to extended mode; the window's copy does not know it yet.
    QCOMPARE(w->WriteWord(0x01, 0x60, 0xB0), Status::Success);
    click(w, "btnReadTemp");
    QCOMPARE(text(w, "txtTempHex"), QStringLiteral("0x0C80"));
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("12.5000°C"));
    click(w, "btnReadConfig");
    click(w, "btnReadTemp");
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("25.0000°C"));
    bench.pct2202Chip().setTemperatureSixteenths(-1);
    click(w, "btnReadTemp");
    QCOMPARE(text(w, "txtTempHex"), QStringLiteral("0xFFF8"));
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("-0.0625°C"));
}

// The read sets every list from 0x6420, and AL reads 1. AL is display only: clicking it neither
// changes its tick nor sends anything, even with Auto Write off.
void TemperatureWindowsTest::pct2202ConfigurationReadAndAlertBox() {
    Rig bench;
    auto* w = bench.open<TfrmPCT2022>();
    click(w, "chbAutoWrite"); // off: the read must not write, whatever it shows
    // Active-high alert and a temperature above TOS: AL reads 1.
    w->WriteWord(0x01, 0x04, 0x00);
    bench.pct2202Chip().setTemperatureSixteenths(100 * 16);
    // This drains the bare write's frame, so sent() shows only the read.
    bench.frames();
    click(w, "btnReadConfig");
    QCOMPARE(bench.sent(), QStringList{"01 40 00 01 00 02 90 91 01"});
    QCOMPARE(text(w, "txtConfig"), QStringLiteral("0x6420"));
    const struct {
        const char* list;
        const char* item;
    } shown[] = {{"cmbOS", "-"},
                 {"cmbOSFault", "1 Fault"},
                 {"cmbPolarity", "Alert Active High"},
                 {"cmbTMMode", "Comparator"},
                 {"cmbShutdown", "Normal"},
                 {"cmbConversion", "0.25 Hz"},
                 {"cmbResolution", "12 bits"}};
    for (const auto& s : shown)
        QCOMPARE(control<QComboBox>(w, s.list)->currentText(), QString::fromUtf8(s.item));
    QVERIFY(ticked(w, "chbAL"));
    click(w, "chbAL");
    QVERIFY(ticked(w, "chbAL"));
    QCOMPARE(bench.sent(), QStringList{});
    // The read's value is the copy the next choice starts from.
    click(w, "chbAutoWrite");
    choose(w, "cmbShutdown", 1);
    // Shutdown adds 0x0100 to the copy that was read, so the write is 0x6520 rather than one built
    // from the 0x60A0 start value.
    QCOMPARE(bench.sent(), QStringList{"01 00 00 03 90 01 65 20"});
}

// Stepping stops at 0 and 31 without sending anything. Typing 3100 gives 31. A read is not
// clamped: the bare 0xFF comes back as 255 steps, shown as 25500 ms.
void TemperatureWindowsTest::tidleStepsAndReads() {
    Rig bench;
    auto* w = bench.open<TfrmPCT2075>();
    stepDown(w, "spnTidle");
    QCOMPARE(text(w, "edtTidle"), QStringLiteral("0"));
    stepDown(w, "spnTidle"); // at 0: nothing
    QCOMPARE(bench.sent(), QStringList{"01 00 00 02 50 04 00"});
    enter(w, "edtTidle", "3100");
    bench.frames();
    stepUp(w, "spnTidle"); // at 31: nothing
    QCOMPARE(bench.sent(), QStringList{});
    QCOMPARE(bench.pct2075Chip().tidle(), 31);
    // A read takes the byte whole.
    w->WriteByte(0x04, 0xFF);
    click(w, "AdvGlowButton2");
    QCOMPARE(text(w, "txtTidleHex"), QStringLiteral("0xFF"));
    QCOMPARE(text(w, "edtTidle"), QStringLiteral("25500"));
    // Typing takes at most four characters.
    type(w, "edtTidle", "123456");
    QCOMPARE(text(w, "edtTidle"), QStringLiteral("1234"));
}

// The window's copies are views of a device over the chip's map: it opens at the map's power-on
// values, holds what each read brought and each write sent (whatever the write's status), and a
// failed read changes nothing.
void TemperatureWindowsTest::registersHoldWhatMoved() {
    // Held puts the four 16-bit registers side by side, so one comparison checks them all.
    struct Held {
        std::uint16_t temp, conf, thyst, tos;
        bool operator==(const Held&) const = default;
    };
    // conf is written one or two bytes wide, depending on the design. tosWrite is the frame Write
    // TOS must send, holding 0x5580.
    const struct {
        const char* name;
        std::function<TemperatureSensorPanel*(Rig&)> open;
        std::function<NackingChip*(Rig&)> wrapper;
        std::function<Held(Rig&)> chip;
        std::uint16_t conf;
        const char* tosWrite;
    } cases[] = {
        {"PCT2075", opens<TfrmPCT2075>(), [](Rig& bench) { return bench.pct2075; },
         [](Rig& bench) {
             Lm75Chip& c = bench.pct2075Chip();
             return Held{c.tempRegister(), c.conf(), c.thyst(), c.tos()};
         },
         0x18, "01 00 00 03 50 03 55 80"},
        {"PCT2202", opens<TfrmPCT2022>(), [](Rig& bench) { return bench.pct2202; },
         [](Rig& bench) {
             Pct2202Chip& c = bench.pct2202Chip();
             return Held{c.tempRegister(), c.config(), c.thyst(), c.tos()};
         },
         0x6090, "01 00 00 03 90 03 55 80"},
    };
    for (const auto& c : cases) {
        Rig bench;
        TemperatureSensorPanel* w = c.open(bench);
        const RegisterDevice& device = w->device();
        // At open, every register in the window's map holds its reset value.
        for (const RegisterDef& row : w->registerMap())
            QCOMPARE(device.value(row.address), row.reset);
        const auto held = [&device] {
            return Held{std::uint16_t(device.value(0x00)), std::uint16_t(device.value(0x01)),
                        std::uint16_t(device.value(0x02)), std::uint16_t(device.value(0x03))};
        };
        // The chip's registers set by bare writes, which hold nothing; Read All holds them.
        if (w->design().configBytes == 1)
            w->WriteByte(0x01, static_cast<std::uint8_t>(c.conf));
        else
            w->WriteWord(0x01, static_cast<std::uint8_t>(c.conf >> 8),
                         static_cast<std::uint8_t>(c.conf));
        w->WriteWord(0x02, 0x4A, 0x80);
        w->WriteWord(0x03, 0x55, 0x00);
        bench.pct2075Chip().setTempRegister(0x1960);
        bench.pct2202Chip().setTemperatureSixteenths(401);
        // Read All copies the chip's registers into the device. 0x4A80 >> 7 is 149 and 0x5500 >> 7
        // is 170, giving the threshold counts.
        click(w, "btnReadAll");
        QCOMPARE(held(), c.chip(bench));
        QCOMPARE(w->ConfigRegister, held().conf);
        QCOMPARE(w->ThystCount, 149);
        QCOMPARE(w->TOSCount, 170);
        // Only designs with a Tidle register run this part.
        if (w->design().tidle) {
            w->WriteByte(0x04, 0x07);
            click(w, "AdvGlowButton2");
            QCOMPARE(device.value(0x04), 7u);
            QCOMPARE(w->TidleCount, 7);
        }
        // A failed read changes nothing.
        const Held before = held();
        // The bare write changes the chip but not the device. The refused read must then leave
        // both the device and ThystCount unchanged.
        w->WriteWord(0x02, 0x3C, 0x00);
        c.wrapper(bench)->refused = {0x02};
        click(w, "btnReadThyst");
        QCOMPARE(bench.status(), statusText(Status::DataNack));
        QCOMPARE(held(), before);
        QCOMPARE(w->ThystCount, 149);
        // A write holds what it sent, whatever its status (Auto Write is on).
        c.wrapper(bench)->refused = {0x03};
        // The refused step still holds count 171, that is 0x5580, in the device, while the chip
        // keeps 0x5500. The unrefused Write TOS then sends that held value.
        stepUp(w, "spnTOS");
        QCOMPARE(bench.status(), statusText(Status::DataNack));
        QCOMPARE(device.value(0x03), 0x5580u);
        QCOMPARE(c.chip(bench).tos, 0x5500);
        c.wrapper(bench)->refused = {};
        bench.frames();
        click(w, "btnWriteTOS");
        QCOMPARE(bench.sent(), QStringList{QString::fromLatin1(c.tosWrite)});
        QCOMPARE(c.chip(bench).tos, 0x5580);
        QCOMPARE(held().conf, before.conf);
    }
}

// Opening the three windows sends nothing, as the last check confirms. The PCT2075 has 27
// addresses from 0x50 to 0xEE and an editable Tidle. The PCT2202 has 4 addresses, starts from
// config 0x60A0 and has no Tidle edit. The LM75 starts with Auto Write off and shows thresholds as
// text, with no edits and no Poll.
void TemperatureWindowsTest::startStates() {
    Rig bench;
    auto* pct2075 = bench.open<TfrmPCT2075>();
    QCOMPARE(pct2075->windowTitle(),
             QStringLiteral("PCT2075 Fm+ Temperature Sensor with 1°C accuracy "));
    auto* addresses = control<QComboBox>(pct2075, "cmbAddress");
    QCOMPARE(addresses->count(), 27);
    QCOMPARE(addresses->currentText(), QStringLiteral("0x50"));
    QCOMPARE(addresses->itemText(26), QStringLiteral("0xEE"));
    QCOMPARE(pct2075->DeviceAddress, 0x50);
    QCOMPARE(text(pct2075, "chbAutoWrite"), QStringLiteral("Auto Write On"));
    QCOMPARE(text(pct2075, "edtThyst"), QStringLiteral("75.0"));
    QCOMPARE(text(pct2075, "edtTOS"), QStringLiteral("80.0"));
    QCOMPARE(text(pct2075, "edtTidle"), QStringLiteral("100"));
    QCOMPARE(text(pct2075, "txtTidleHex"), QStringLiteral("0x01"));
    QCOMPARE(text(pct2075, "txtConfig"), QStringLiteral("0x00"));
    QCOMPARE(text(pct2075, "btnReadTemp"), QStringLiteral("Read Once"));
    QCOMPARE(text(pct2075, "btnPoll"), QStringLiteral("Poll"));

    auto* pct2202 = bench.open<TfrmPCT2022>();
    QCOMPARE(pct2202->windowTitle(),
             QStringLiteral("PCT2202 Fm+ Temperature Sensor with 1°C accuracy "));
    QCOMPARE(control<QComboBox>(pct2202, "cmbAddress")->count(), 4);
    QCOMPARE(pct2202->DeviceAddress, 0x90);
    QCOMPARE(text(pct2202, "txtConfig"), QStringLiteral("0x60A0"));
    QCOMPARE(control<QComboBox>(pct2202, "cmbConversion")->currentText(),
             QStringLiteral("4.00 Hz"));
    QCOMPARE(control<QComboBox>(pct2202, "cmbOS")->currentText(), QStringLiteral("-"));
    QVERIFY(ticked(pct2202, "chbAL"));
    QVERIFY(!pct2202->findChild<QWidget*>(QStringLiteral("edtTidle")));

    auto* lm75 = bench.open<TfrmLM75A>();
    QCOMPARE(text(lm75, "chbAutoWrite"), QStringLiteral("Auto Write Off"));
    QCOMPARE(text(lm75, "txtThyst"), QStringLiteral("75.0°C"));
    QVERIFY(!lm75->findChild<QWidget*>(QStringLiteral("btnPoll")));
    QVERIFY(!lm75->findChild<QWidget*>(QStringLiteral("edtThyst")));
    QCOMPARE(bench.sent(), QStringList{});
}

// Each menu action is listed under Thermal Management and opens its window once. A second trigger
// reuses the window held in the global QPointer. After closeAll, both globals are null.
void TemperatureWindowsTest::launchers() {
    const struct {
        const char* item;
        const char* caption;
        const char* window;
        QPointer<TemperatureSensorPanel> (*variable)();
    } items[] = {
        {"mnuPCT2022", "PCT2202 Ultra Low Power 1°C Digital Temperature Sensor", "frmPCT2022",
         [] { return QPointer<TemperatureSensorPanel>(frmPCT2022.data()); }},
        {"mnuPCT2075", "PCT2075 1°C Digital Temperature Sensor", "frmPCT2075",
         [] { return QPointer<TemperatureSensorPanel>(frmPCT2075.data()); }},
    };
    LauncherRig rig;
    for (const auto& it : items) {
        QAction* action = rig.item(it.item);
        QCOMPARE(action->text(), QString::fromUtf8(it.caption));
        QCOMPARE(rig.frame->mnuThermalManagement->actions().contains(action), true);
        rig.trigger(it.item);
        QWidget* first = it.variable();
        QVERIFY(first);
        QCOMPARE(first->objectName(), QString::fromUtf8(it.window));
        rig.trigger(it.item);
        QCOMPARE(it.variable().data(), first); // once
    }
    QCOMPARE(rig.frame->deviceWindowCount(), 2);
    // The default bench serves each window at an address of its list.
    QVERIFY(catalog::chooseAdapter(*rig.frame, 4));
    // With the chosen adapter, Read All on the PCT2075 window at its start address must succeed.
    rig.trigger("mnuPCT2075");
    click(frmPCT2075, "btnReadAll");
    QCOMPARE(rig.status(), statusText(Status::Success));
    rig.closeAll();
    QVERIFY(!frmPCT2075 && !frmPCT2022);
}

QTEST_MAIN(TemperatureWindowsTest)
#include "temperature_windows_qtest.moc"
