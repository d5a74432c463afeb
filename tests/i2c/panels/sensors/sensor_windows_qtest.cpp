// The LM75A/B, real-time clock, bus switch and multiplexer windows on the simulated adapter:
// the exact frames of their actions, reads that never write back, what reads apply, short and
// failed replies, and the state each window starts in.

#include "support/SensorRig.h"

#include "panels/sensors/LM75.h"
#include "panels/sensors/PCA9543.h"
#include "panels/sensors/PCF8563.h"
#include "panels/sensors/Pca9544.h"
#include "ui/blocks/AutoWriteBox.h"

#include <QCheckBox>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace kelmora;

namespace {
// The computer's clock as the RTC window reads it: Sunday 2 June 2024, 13:45:07.
QDateTime fixedNow() {
    // The RTC window reads the computer's time through TfrmPCF8563::localTime. Fixing it keeps the
    // frame of "RTC Write All after opening" the same on every run.
    return QDateTime(QDate(2024, 6, 2), QTime(13, 45, 7));
}

// The control bytes the chips answer with differ from what the windows start with, so that a
// read that wrote back would show as an extra frame.
struct Bench : SensorRig {
    // The clock hook must be set before any window opens. frames() is called and its result
    // dropped, as the tests do before an action, so checks see only frames sent after
    // construction.
    Bench() {
        TfrmPCF8563::localTime = fixedNow;
        Lm75Chip& sensor = lm75();
        // 200 eighths of a degree is 25.000°C.
        sensor.setTemperatureEighths(200);
        rtc().setReg(0x0F, 0x42);
        place(0x71, "PCA9543");  // E2, the PCA9543A group's address
        place(0x70, "PCA9548A"); // E0, the other switch groups' and the multiplexers' address
        place(0x72, "PCA9544A"); // E4
        frames();
    }
};

// One scenario: its name, how it opens its window, what it does there, and the exact frames
// expected in hex, in order. An empty list means the window sends nothing.
struct FrameCase {
    const char* name;
    std::function<QWidget*(Bench&)> open;
    std::function<void(QWidget*)> act;
    QStringList frames;
};

// Wraps bench.open<Window>() in a function, so a table row can name the window type to open.
template <class Window> std::function<QWidget*(Bench&)> opens() {
    return [](Bench& bench) -> QWidget* { return bench.open<Window>(); };
}

// The register bytes "RTC Write All after opening" expects after the frame's leading bytes. They
// are tied to fixedNow and to the registers Bench sets.
const QString RtcImage = QStringLiteral("00 00 07 45 13 02 01 06 24 80 80 82 81 80 03 FF");
} // namespace

class SensorWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots. With the C locale every expected temperature text uses a
    // decimal point.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void exactFrames();
    void readsNeverWriteBack();
    void lm75ReadOuts();
    void lm75StepLimitsSendNothing();
    void lm75ChainsStopAtTheFirstFailure();
    void lm75ShortRepliesUpdateNothing();
    void lm75StartState();
    void switchReadAppliesAndKeepsInterruptBits();
    void switchControlStartsAtZeroInEveryWindow();
    void switchFailedReadChangesNothing();
    void switchAutoWriteOffOnlyShows();
    void muxGroupsAndReads();
    void muxKeepsNoCopy();
};

// Each case gets a fresh Bench and compares every frame sent, in order. A failure names the case
// and lists the frames actually seen, joined by " | ".
void SensorWindowsTest::exactFrames() {
    const FrameCase cases[] = {
        // LM75: word and byte frames at the chosen address.
        {"LM75 Thyst step down",
         opens<TfrmLM75A>(),
         [](QWidget* w) {
             // Auto Write starts off (see lm75StartState), so this click turns it on and the step
             // that follows is sent at once.
             click(w, "chbAutoWrite");
             // Thyst starts at 75.0°C, count 150. Stepping down half a degree gives 149, whose
             // word 0x4A80 ends the frame.
             stepDown(w, "spnThyst");
         },
         {"01 00 00 03 90 02 4A 80"}},
        {"LM75 TOS step up",
         opens<TfrmLM75A>(),
         [](QWidget* w) {
             click(w, "chbAutoWrite");
             // TOS starts at 0x5000, count 160. Stepping up gives 161, and 161 × 128 = 0x5080,
             // which ends the frame.
             stepUp(w, "spnTOS");
         },
         {"01 00 00 03 90 03 50 80"}},
        {"LM75 Shut-down chosen",
         opens<TfrmLM75A>(),
         [](QWidget* w) {
             click(w, "chbAutoWrite");
             choose(w, "cmbShutdown", 1);
         },
         {"01 00 00 02 90 01 01"}},
        {"LM75 fault queue chosen without Auto Write",
         opens<TfrmLM75A>(),
         [](QWidget* w) { choose(w, "cmbOSFault", 3); },
         {}},
        {"LM75 Write Config after a change",
         opens<TfrmLM75A>(),
         [](QWidget* w) {
             // With Auto Write off, the field changes only build the configuration byte. Fault
             // item 3 (0x18) plus polarity item 1 (0x04) gives the 0x1C that Write Config sends.
             choose(w, "cmbOSFault", 3);
             choose(w, "cmbPolarity", 1);
             click(w, "btnWriteConfig");
         },
         {"01 00 00 02 90 01 1C"}},
        {"LM75 Read All",
         opens<TfrmLM75A>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 02 90 91 00", "01 40 00 01 00 01 90 91 01", "01 40 00 01 00 02 90 91 02",
          "01 40 00 01 00 02 90 91 03"}},
        {"LM75 Write All",
         opens<TfrmLM75A>(),
         [](QWidget* w) { click(w, "btnWriteAll"); },
         {"01 00 00 02 90 01 00", "01 00 00 03 90 02 4B 00", "01 00 00 03 90 03 50 00"}},
        {"LM75 address item 7",
         opens<TfrmLM75A>(),
         [](QWidget* w) {
             // Address items step by 2 from 0x90, so item 7 is 0x9E. Both the read and the write
             // that follow go there, and TOS is still its start value of 0x5000.
             choose(w, "cmbAddress", 7);
             click(w, "btnReadTemp");
             click(w, "btnWriteTOS");
         },
         {"01 40 00 01 00 02 9E 9F 00", "01 00 00 03 9E 03 50 00"}},
        // RTC: the whole image, the time and the date, single registers, a cyclic tick.
        {"RTC Read All",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 10 A2 A3 00"}},
        {"RTC Write All after opening",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnWriteAll"); },
         {"01 00 00 11 A2 00 " + RtcImage}},
        {"RTC Read Time",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnReadTime"); },
         {"01 40 00 01 00 03 A2 A3 02"}},
        {"RTC Read Date",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnReadDate"); },
         {"01 40 00 01 00 04 A2 A3 05"}},
        {"RTC Read and Write Register",
         opens<TfrmPCF8563>(),
         [](QWidget* w) {
             // Read Register uses the current row, which is row 0 right after opening. Selecting
             // row 14 then makes Write Register send register 0x0E with the value the table holds.
             click(w, "btnReadRegister");
             control<QTableWidget>(w, "stgRegisters")->setCurrentCell(14, 2);
             click(w, "btnWriteRegister");
         },
         {"01 40 00 01 00 01 A2 A3 00", "01 00 00 02 A2 0E 03"}},
        {"RTC cyclic tick",
         opens<TfrmPCF8563>(),
         [](QWidget* w) {
             // Calling TimerTimer directly stands in for one timer tick without waiting. The tick
             // reads the time registers, just as Read Time does.
             click(w, "btnCyclic");
             static_cast<TfrmPCF8563*>(w)->TimerTimer();
         },
         {"01 40 00 01 00 03 A2 A3 02"}},
        {"RTC steps without Auto Write",
         opens<TfrmPCF8563>(),
         [](QWidget* w) {
             // With Auto Write off, these steps and the STOP box change only the window, so no
             // frame is expected.
             stepUp(w, "spnHours");
             stepUp(w, "spnYear");
             click(w, "chbSTOP");
         },
         {}},
        // Switches: the control byte alone, to the group's address.
        {"switch PCA9548A channels 2 and 7",
         opens<TfrmPCA9543>(),
         [](QWidget* w) {
             // Each box sends the whole control byte. ch2 gives 0x04, then adding ch7 keeps bit 2
             // and gives 0x84.
             click(w, "chb9548ch2");
             click(w, "chb9548ch7");
         },
         {"01 00 00 01 E0 04", "01 00 00 01 E0 84"}},
        {"switch PCA9543A Write and Read",
         opens<TfrmPCA9543>(),
         [](QWidget* w) {
             // Write sends the starting control byte 00 to E2. Read goes to E3, the write address
             // with its low bit set.
             click(w, "btnPCA9543Write");
             click(w, "btnPCA9543Read");
         },
         {"01 00 00 01 E2 00", "01 20 00 01 E3"}},
        {"switch PCA9546A at another address",
         opens<TfrmPCA9543>(),
         [](QWidget* w) {
             // Item 7 of this list is 0xE0 + 2 × 7 = 0xEE, so the write goes to EE and the read to
             // EF.
             choose(w, "cmbPCA9546Address", 7);
             click(w, "chb9546ch3");
             click(w, "btnPCA9546Read");
         },
         {"01 00 00 01 EE 08", "01 20 00 01 EF"}},
        // Multiplexers: enable bit and channel.
        {"mux PCA9540B Channel 1",
         opens<TfrmPCA954x>(),
         [](QWidget* w) {
             // The PCA9540B frame still goes to E0, although cmbPCA9542Address was moved to item
             // 2. Radio item 2 gives controlCode(2, 0x04) = 0x05.
             choose(w, "cmbPCA9542Address", 2);
             control<RadioGroup>(w, "rdg9540ChannelSelect")->item(2)->click();
         },
         {"01 00 00 01 E0 05"}},
        {"mux PCA9547 Channel 7",
         opens<TfrmPCA954x>(),
         [](QWidget* w) { control<RadioGroup>(w, "rdgPCA9547")->item(8)->click(); },
         {"01 00 00 01 E0 0F"}},
        {"mux PCA9544A at E4",
         opens<TfrmPCA954x>(),
         [](QWidget* w) {
             // Item 2 is 0xE4. Radio item 4 gives 0x07, which is sent once by the click (Auto
             // Write is on) and again by Write, before the read at E5.
             choose(w, "cmbPCA9544Address", 2);
             control<RadioGroup>(w, "rdg9544ChannelSelect")->item(4)->click();
             click(w, "btnPCA9544Write");
             click(w, "btnPCA9544Read");
         },
         {"01 00 00 01 E4 07", "01 00 00 01 E4 07", "01 20 00 01 E5"}},
        {"mux PCA9542A Read",
         opens<TfrmPCA954x>(),
         [](QWidget* w) { click(w, "btnPCA9542Read"); },
         {"01 20 00 01 E1"}},
    };
    for (const FrameCase& c : cases) {
        Bench bench;
        QWidget* window = c.open(bench);
        c.act(window);
        const QStringList got = hexFrames(bench.frames());
        QVERIFY2(got == c.frames,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name),
                                                         got.join(QStringLiteral(" | ")))));
    }
}

void SensorWindowsTest::readsNeverWriteBack() {
    // Every read with Auto Write on gives exactly its own frames, while the values read differ
    // from what the window showed.
    const FrameCase cases[] = {
        {"LM75 Read Config",
         opens<TfrmLM75A>(),
         [](QWidget* w) { click(w, "btnReadConfig"); },
         {"01 40 00 01 00 01 90 91 01"}},
        {"LM75 Read Thyst",
         opens<TfrmLM75A>(),
         [](QWidget* w) { click(w, "btnReadThyst"); },
         {"01 40 00 01 00 02 90 91 02"}},
        {"LM75 Read All",
         opens<TfrmLM75A>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 02 90 91 00", "01 40 00 01 00 01 90 91 01", "01 40 00 01 00 02 90 91 02",
          "01 40 00 01 00 02 90 91 03"}},
        {"RTC Read All",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 10 A2 A3 00"}},
        {"RTC Read Time",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnReadTime"); },
         {"01 40 00 01 00 03 A2 A3 02"}},
        {"RTC Read Date",
         opens<TfrmPCF8563>(),
         [](QWidget* w) { click(w, "btnReadDate"); },
         {"01 40 00 01 00 04 A2 A3 05"}},
        {"RTC Read Register 0F",
         opens<TfrmPCF8563>(),
         [](QWidget* w) {
             control<QTableWidget>(w, "stgRegisters")->setCurrentCell(15, 2);
             click(w, "btnReadRegister");
         },
         {"01 40 00 01 00 01 A2 A3 0F"}},
        {"switch Read",
         opens<TfrmPCA9543>(),
         [](QWidget* w) { click(w, "btnPCA9548Read"); },
         {"01 20 00 01 E1"}},
        {"mux Read",
         opens<TfrmPCA954x>(),
         [](QWidget* w) { click(w, "btnPCA9548Read"); },
         {"01 20 00 01 E1"}},
    };
    for (const FrameCase& c : cases) {
        Bench bench;
        // Values the reads bring that differ from the windows' own.
        bench.bus().remove(0x70);
        // Replaces the chip at 0x70 with a PCA9547 loaded with 0x0B. That differs from the
        // windows' starting control of zero, so a read that wrote back would send a frame
        // different from the expected ones.
        I2cDevice& mux = bench.bus().add(0x70, makeSensorChip("PCA9547", bench.clock));
        mux.start(0x70, false);
        mux.write(0x0B);
        mux.stop();
        QWidget* window = c.open(bench);
        // Turns on every Auto Write box the window has. findChild returns null for the names a
        // window lacks, and those are skipped.
        for (const char* box : {"chbAutoWrite", "chbPCA9548Auto", "chbPCA9547Auto"})
            if (QAbstractButton* b = window->findChild<QAbstractButton*>(box))
                if (!b->isChecked())
                    b->click();
        // 0x1234 differs from every temperature display, so the LM75 reads also bring a new value.
        dynamic_cast<Lm75Chip&>(*bench.bus().deviceAt(0x48)).setTempRegister(0x1234);
        // Discards the frames sent while the chips were set up.
        bench.frames();
        c.act(window);
        const QStringList got = hexFrames(bench.frames());
        QVERIFY2(got == c.frames,
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name),
                                                         got.join(QStringLiteral(" | ")))));
        // Beyond sending only its own frames, each read must also end with the success status.
        QCOMPARE(bench.status(), statusText(Status::Success));
    }
}

// Each raw word is shown unchanged as hex, while the Celsius text ignores the low five bits, as
// 0x191F shows.
void SensorWindowsTest::lm75ReadOuts() {
    Bench bench;
    Lm75Chip& chip = dynamic_cast<Lm75Chip&>(*bench.bus().deviceAt(0x48));
    auto* w = bench.open<TfrmLM75A>();
    const struct {
        std::uint16_t word;
        const char* hex;
        const char* celsius;
    } temps[] = {{0x1900, "0x1900", "25.000°C"},   {0xE700, "0xE700", "-25.000°C"},
                 {0xFFE0, "0xFFE0", "-0.125°C"},   {0x7FE0, "0x7FE0", "127.875°C"},
                 {0x8000, "0x8000", "-128.000°C"}, {0x191F, "0x191F", "25.000°C"}};
    for (const auto& t : temps) {
        chip.setTempRegister(t.word);
        click(w, "btnReadTemp");
        QCOMPARE(text(w, "txtTempHex"), QString::fromLatin1(t.hex));
        QCOMPARE(text(w, "txtTemp"), QString::fromUtf8(t.celsius));
    }
    // Thresholds read with junk low bits; negative counts.
    bench.frames();
    auto* wire = bench.bus().deviceAt(0x48);
    // Writes straight into the chip model, so the window sends nothing and its displays change
    // only through the reads below.
    const auto writeWord = [wire](std::uint8_t reg, std::uint8_t hi, std::uint8_t lo) {
        wire->start(0x48, false);
        wire->write(reg);
        wire->write(hi);
        wire->write(lo);
        wire->stop();
    };
    writeWord(0x02, 0x4B, 0x7F); // the model keeps bit 7 only: 4B 00
    chip.setTempRegister(0x1900);
    click(w, "btnReadThyst");
    QCOMPARE(text(w, "txtThystHex"), QStringLiteral("0x4B00"));
    QCOMPARE(text(w, "txtThyst"), QStringLiteral("75.0°C"));
    writeWord(0x03, 0xFF, 0x80);
    click(w, "btnReadTOS");
    // 0xFF80 is -1 half degree.
    QCOMPARE(static_cast<TfrmLM75A*>(w)->TOSCount, -1);
    QCOMPARE(text(w, "txtTOS"), QStringLiteral("-0.5°C"));
    QCOMPARE(text(w, "txtTOSHex"), QStringLiteral("0xFF80"));
    // Configuration 1B: shut-down, interrupt, low polarity, queue of 6.
    wire->start(0x48, false);
    wire->write(0x01);
    wire->write(0x1B);
    wire->stop();
    click(w, "btnReadConfig");
    QCOMPARE(text(w, "txtConfig"), QStringLiteral("0x1B"));
    QCOMPARE(control<QComboBox>(w, "cmbShutdown")->currentIndex(), 1);
    QCOMPARE(control<QComboBox>(w, "cmbOSMode")->currentIndex(), 1);
    QCOMPARE(control<QComboBox>(w, "cmbPolarity")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(w, "cmbOSFault")->currentIndex(), 3);
    // A field change keeps the bits read elsewhere.
    choose(w, "cmbPolarity", 1);
    QCOMPARE(text(w, "txtConfig"), QStringLiteral("0x1F"));
}

// Counts are pinned at lm75::MaxCount and lm75::MinCount, 255 and -256. Steps past those limits
// send nothing and leave the counts as they are.
void SensorWindowsTest::lm75StepLimitsSendNothing() {
    Bench bench;
    auto* w = bench.open<TfrmLM75A>();
    auto* window = static_cast<TfrmLM75A*>(w);
    click(w, "chbAutoWrite");
    window->ThystCount = lm75::MaxCount;
    stepUp(w, "spnThyst");
    window->TOSCount = lm75::MinCount;
    stepDown(w, "spnTOS");
    QCOMPARE(hexFrames(bench.frames()), QStringList());
    QCOMPARE(window->ThystCount, 255);
    QCOMPARE(window->TOSCount, -256);
    // Stepping back inside the range sends again. 254 gives 127.0°C, word 0x7F00; -255 gives
    // -127.5°C, whose 16-bit word is 0x8080.
    stepDown(w, "spnThyst");
    QCOMPARE(text(w, "txtThyst"), QStringLiteral("127.0°C"));
    QCOMPARE(text(w, "txtThystHex"), QStringLiteral("0x7F00"));
    stepUp(w, "spnTOS");
    QCOMPARE(text(w, "txtTOS"), QStringLiteral("-127.5°C"));
    QCOMPARE(text(w, "txtTOSHex"), QStringLiteral("0x8080"));
    QCOMPARE(hexFrames(bench.frames()),
             QStringList({"01 00 00 03 90 02 7F 00", "01 00 00 03 90 03 80 80"}));
}

// Item 1 is 0x92, where no chip answers. Read All stops after its first read, and Write All stops
// after its first write.
void SensorWindowsTest::lm75ChainsStopAtTheFirstFailure() {
    Bench bench;
    auto* w = bench.open<TfrmLM75A>();
    choose(w, "cmbAddress", 1); // 0x92: nobody there
    click(w, "btnReadAll");
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 40 00 01 00 02 92 93 00"}));
    QCOMPARE(bench.status(), statusText(Status::AddressNack));
    // The failed read leaves the temperature display at its starting text.
    QCOMPARE(text(w, "txtTempHex"), QStringLiteral("0xXXXX"));
    click(w, "btnWriteAll");
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 00 00 02 92 01 00"}));
    QCOMPARE(bench.status(), statusText(Status::AddressNack));
    // The failures leave Auto Write off, as it started.
    QVERIFY(!ticked(w, "chbAutoWrite"));
}

void SensorWindowsTest::lm75ShortRepliesUpdateNothing() {
    // A reply shorter than asked updates nothing; one without data takes the routine's own
    // status (170 for words, 255 for bytes).
    const struct {
        Fault fault;
        const char* button;
        TAdapterStatus status;
    } cases[] = {
        {Fault::ShortIn, "btnReadTemp", Status::NoHardwareConnected},
        {Fault::EmptyIn, "btnReadTemp", Status::NoHardwareConnected},
        {Fault::ShortOut, "btnReadThyst", Status::NoHardwareConnected},
        {Fault::ShortIn, "btnReadConfig", Status::HardwareNotDetected},
        {Fault::ShortOut, "btnWriteConfig", Status::HardwareNotDetected},
        {Fault::EmptyIn, "btnWriteTOS", Status::NoHardwareConnected},
    };
    for (const auto& c : cases) {
        Bench bench;
        // -25.000°C differs from every starting display, so any read that was wrongly applied
        // would show in the checks below.
        dynamic_cast<Lm75Chip&>(*bench.bus().deviceAt(0x48)).setTemperatureEighths(-200);
        auto* w = bench.open<TfrmLM75A>();
        bench.fault(c.fault);
        click(w, c.button);
        QCOMPARE(bench.status(), statusText(c.status));
        QCOMPARE(text(w, "txtTempHex"), QStringLiteral("0xXXXX"));
        QCOMPARE(text(w, "txtThystHex"), QStringLiteral("0x4B00"));
        QCOMPARE(text(w, "txtConfig"), QStringLiteral("0x00"));
    }
}

void SensorWindowsTest::lm75StartState() {
    Bench bench;
    auto* w = bench.open<TfrmLM75A>();
    QCOMPARE(w->windowTitle(),
             QStringLiteral("LM75A/LM75B Digital Temperature and Thermal Watchdog"));
    QVERIFY(!ticked(w, "chbAutoWrite"));
    QCOMPARE(control<QAbstractButton>(w, "chbAutoWrite")->text(), QStringLiteral("Auto Write Off"));
    click(w, "chbAutoWrite");
    QCOMPARE(control<QAbstractButton>(w, "chbAutoWrite")->text(), QStringLiteral("Auto Write On"));
    QCOMPARE(control<QComboBox>(w, "cmbAddress")->currentText(), QStringLiteral("0x90"));
    for (const char* list : {"cmbShutdown", "cmbOSMode", "cmbPolarity", "cmbOSFault"})
        QCOMPARE(control<QComboBox>(w, list)->currentIndex(), 0);
    QCOMPARE(text(w, "txtTemp"), QStringLiteral("XX °C"));
    QCOMPARE(text(w, "txtThyst"), QStringLiteral("75.0°C"));
    QCOMPARE(text(w, "txtTOSHex"), QStringLiteral("0x5000"));
    QCOMPARE(text(w, "txtTOS"), QStringLiteral("80.0°C"));
}

// The chip at 0x73 is loaded with 0x05 and its INT0 and INT1 pins are raised. Item 3 of
// cmbPCA9545Address is 0xE6, matching the frame below.
void SensorWindowsTest::switchReadAppliesAndKeepsInterruptBits() {
    Bench bench;
    I2cDevice& chip = bench.place(0x73, "PCA9545A");
    chip.setPin("INT0", true);
    chip.setPin("INT1", true);
    chip.start(0x73, false);
    chip.write(0x05);
    chip.stop();
    auto* w = bench.open<TfrmPCA9543>();
    choose(w, "cmbPCA9545Address", 3);
    click(w, "btnPCA9545Read");
    // 0x35 is the channel bits of 0x05 together with the two interrupt bits, 0x30.
    QCOMPARE(text(w, "edtPCA9545Control"), QStringLiteral("35"));
    const bool channels[] = {true, false, true, false};
    const bool flags[] = {true, true, false, false};
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(ticked(w, qPrintable(QStringLiteral("chb9545ch%1").arg(n))), channels[n]);
        QCOMPARE(ticked(w, qPrintable(QStringLiteral("chb9545Int%1").arg(n))), flags[n]);
        // The interrupt boxes only show the flags; they cannot be clicked.
        QVERIFY(
            !control<QWidget>(w, qPrintable(QStringLiteral("chb9545Int%1").arg(n)))->isEnabled());
    }
    bench.frames();
    click(w, "chb9545ch1");
    // Ticking ch1 adds 0x02 to the 0x35 just read, so 0x37 is sent with the interrupt bits kept.
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 00 00 01 E6 37"}));
    QCOMPARE(text(w, "edtPCA9545Control"), QStringLiteral("37"));
}

// The second window sends 0x02 rather than 0x03, so the first window's ch0 does not carry over to
// a new window.
void SensorWindowsTest::switchControlStartsAtZeroInEveryWindow() {
    Bench bench;
    auto* first = bench.open<TfrmPCA9543>();
    click(first, "chb9543ch0");
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 00 00 01 E2 01"}));
    first->close();
    // Runs pending deferred deletions, so a first window scheduled for deletion is gone before the
    // second one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* second = bench.open<TfrmPCA9543>();
    click(second, "chb9543ch1");
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 00 00 01 E2 02"}));
    QCOMPARE(text(second, "edtPCA9543Control"), QStringLiteral("02"));
}

void SensorWindowsTest::switchFailedReadChangesNothing() {
    Bench bench;
    auto* w = bench.open<TfrmPCA9543>();
    click(w, "chb9546ch1");
    // Item 5 is 0xE0 + 2 × 5 = 0xEA.
    choose(w, "cmbPCA9546Address", 5); // EA: nobody there
    click(w, "btnPCA9546Read");
    QCOMPARE(bench.status(), statusText(Status::AddressNack));
    QCOMPARE(text(w, "edtPCA9546Control"), QStringLiteral("02"));
    QVERIFY(ticked(w, "chb9546ch1"));
    // Index 2 holds the PCA9546 group's control. It keeps the 0x02 written before the failed read.
    QCOMPARE(static_cast<TfrmPCA9543*>(w)->SwitchControl[2], 0x02);
    // A failed write is only reported.
    click(w, "chb9546ch0");
    QCOMPARE(bench.status(), statusText(Status::AddressNack));
    QCOMPARE(text(w, "edtPCA9546Control"), QStringLiteral("03"));
    QVERIFY(ticked(w, "chbPCA9546Auto"));
}

void SensorWindowsTest::switchAutoWriteOffOnlyShows() {
    Bench bench;
    auto* w = bench.open<TfrmPCA9543>();
    QCOMPARE(w->windowTitle(),
             QStringLiteral("PCA9543 / PCA9545 / PCA9546 / PCA9548 / PCA9549 Switches"));
    for (const char* box :
         {"chbPCA9543Auto", "chbPCA9545Auto", "chbPCA9546Auto", "chbPCA9548Auto"}) {
        QVERIFY(ticked(w, box));
        QCOMPARE(control<QAbstractButton>(w, box)->text(), QStringLiteral("Auto Write On"));
    }
    QCOMPARE(control<QComboBox>(w, "cmbPCA9543Address")->currentText(), QStringLiteral("0xE2"));
    // The PCA9548 list has eight addresses and the PCA9545 list has four.
    QCOMPARE(control<QComboBox>(w, "cmbPCA9548Address")->count(), 8);
    QCOMPARE(control<QComboBox>(w, "cmbPCA9545Address")->count(), 4);
    click(w, "chbPCA9548Auto");
    QCOMPARE(control<QAbstractButton>(w, "chbPCA9548Auto")->text(),
             QStringLiteral("Auto Write Off"));
    // With Auto Write off, ch0 and ch5 only build 0x21 in the display. Write then sends it as one
    // frame.
    click(w, "chb9548ch0");
    click(w, "chb9548ch5");
    QCOMPARE(hexFrames(bench.frames()), QStringList());
    QCOMPARE(text(w, "edtPCA9548Control"), QStringLiteral("21"));
    click(w, "btnPCA9548Write");
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 00 00 01 E0 21"}));
}

void SensorWindowsTest::muxGroupsAndReads() {
    Bench bench;
    auto* w = bench.open<TfrmPCA954x>();
    QCOMPARE(w->windowTitle(),
             QStringLiteral(" PCA9540B / PCA9542A / PCA9544A / PCA9547 I²C Multiplexers"));
    // Every group's address list starts at 0xE0.
    QCOMPARE(text(w, "txtAddress"), QStringLiteral("0xE0"));
    for (const char* list : {"cmbPCA9542Address", "cmbPCA9544Address", "cmbPCA9547ddress"})
        QCOMPARE(control<QComboBox>(w, list)->currentText(), QStringLiteral("0xE0"));
    // Reads select the channel without a write.
    bench.bus().remove(0x70);
    I2cDevice& mux = bench.bus().add(0x70, makeSensorChip("PCA9547", bench.clock));
    const auto load = [&mux](std::uint8_t value) {
        mux.start(0x70, false);
        mux.write(value);
        mux.stop();
    };
    // 0x0B with enable bit 0x08 gives item 4, and 0x03 without its enable bit gives item 0. 0x07
    // and 0x06 both point past their groups' last radio item and land on item 2.
    const struct {
        std::uint8_t value;
        const char* radio;
        const char* button;
        const char* display;
        int item;
    } reads[] = {
        {0x0B, "rdgPCA9547", "btnPCA9548Read", "edtPCA9547Control", 4},
        {0x03, "rdgPCA9547", "btnPCA9548Read", "edtPCA9547Control", 0},
        {0x07, "rdg9542ChannelSelect", "btnPCA9542Read", "edtPCA9542Control", 2},
        {0x06, "rdg9540ChannelSelect", "btnPCA9540Read", "edtPCA9540Control", 2},
    };
    for (const auto& r : reads) {
        load(r.value);
        click(w, r.button);
        QCOMPARE(control<RadioGroup>(w, r.radio)->itemIndex(), r.item);
        // The display shows the byte read as two upper-case hex digits, e.g. 0B.
        QCOMPARE(text(w, r.display),
                 QStringLiteral("%1").arg(r.value, 2, 16, QLatin1Char('0')).toUpper());
    }
    // Each of the four reads sends one frame to E1 and nothing else, so applying a read does not
    // write it back.
    QCOMPARE(hexFrames(bench.frames()),
             QStringList({"01 20 00 01 E1", "01 20 00 01 E1", "01 20 00 01 E1", "01 20 00 01 E1"}));
    // The PCA9544A's interrupt flags.
    I2cDevice& pca9544 = *bench.bus().deviceAt(0x72);
    // INT1 and INT3 set bits 5 and 7, which with the chip's control of 00 gives A0. No enable bit
    // is set, so radio item 0 is chosen.
    pca9544.setPin("INT1", true);
    pca9544.setPin("INT3", true);
    choose(w, "cmbPCA9544Address", 2);
    click(w, "btnPCA9544Read");
    QCOMPARE(text(w, "edtPCA9544Control"), QStringLiteral("A0"));
    QCOMPARE(control<RadioGroup>(w, "rdg9544ChannelSelect")->itemIndex(), 0);
    const bool flags[] = {false, true, false, true};
    for (int n = 0; n < 4; ++n)
        QCOMPARE(ticked(w, qPrintable(QStringLiteral("chbPCA9544Int%1").arg(n))), flags[n]);
    // A failed read leaves the group as it was.
    choose(w, "cmbPCA9542Address", 7);
    click(w, "btnPCA9542Read");
    QCOMPARE(bench.status(), statusText(Status::AddressNack));
    QCOMPARE(text(w, "edtPCA9542Control"), QStringLiteral("07"));
    QCOMPARE(control<RadioGroup>(w, "rdg9542ChannelSelect")->itemIndex(), 2);
}

void SensorWindowsTest::muxKeepsNoCopy() {
    Bench bench;
    auto* w = bench.open<TfrmPCA954x>();
    click(w, "chbPCA9544Auto");
    QCOMPARE(control<QAbstractButton>(w, "chbPCA9544Auto")->text(),
             QStringLiteral("Auto Write Off"));
    choose(w, "cmbPCA9544Address", 2);
    // With Auto Write off, radio item 3 gives controlCode(3, 0x04) = 0x06 in the display only.
    control<RadioGroup>(w, "rdg9544ChannelSelect")->item(3)->click();
    QCOMPARE(hexFrames(bench.frames()), QStringList());
    QCOMPARE(text(w, "edtPCA9544Control"), QStringLiteral("06"));
    click(w, "btnPCA9544Read"); // the chip holds 00: the display is the only record
    QCOMPARE(text(w, "edtPCA9544Control"), QStringLiteral("00"));
    QCOMPARE(control<RadioGroup>(w, "rdg9544ChannelSelect")->itemIndex(), 0);
    // Write sends the 00 that the read put in the display, so the earlier 06 is lost.
    click(w, "btnPCA9544Write");
    QCOMPARE(hexFrames(bench.frames()), QStringList({"01 20 00 01 E5", "01 00 00 01 E4 00"}));
}

// QTEST_MAIN supplies main(). The .moc include provides the Q_OBJECT meta-object code for the
// classes declared in this file.
QTEST_MAIN(SensorWindowsTest)
#include "sensor_windows_qtest.moc"
