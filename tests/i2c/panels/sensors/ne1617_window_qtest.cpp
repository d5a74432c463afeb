// The NE1617 window on the simulated adapter: exact frames (the one-shot's six bytes among them),
// read displays and write controls kept apart, its texts, Auto Write switched off by a failed
// write, Read All and Write All stopped by refused registers with Auto Write given back, and the
// launcher.

#include "support/LauncherRig.h"
#include "support/NackingChip.h"
#include "support/SensorRig.h"

#include "devices/RegisterDevice.h"
#include "emulator/chips/sensorSa56004.h"
#include "launchers/Catalog.h"
#include "panels/sensors/ne1617.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <vector>

using namespace kelmora;

namespace {
// Test rig: the NE1617 model from makeSensorChip, wrapped in a NackingChip and placed at 0x18.
// That is the 7-bit form of the window's default 0x30, the byte seen in every frame. Tests make
// the chip refuse chosen registers through chip->refused. The window is opened last, so the chip
// is already on the bus.
struct Rig : SensorRig {
    NackingChip* chip = nullptr;
    TfrmNE1617* w = nullptr;

    Rig() {
        auto inner = std::make_unique<NackingChip>(makeSensorChip("NE1617", clock));
        chip = &dynamic_cast<NackingChip&>(bus().add(0x18, std::move(inner)));
        w = open<TfrmNE1617>();
    }
    // Returns the wrapped model as an Sa56004Chip. A dynamic_cast to a reference throws
    // std::bad_cast if the inner chip has any other type.
    Sa56004Chip& sensor() { return dynamic_cast<Sa56004Chip&>(chip->inner()); }
    // frames() hands over the frames sent since its previous call. The bare rig.frames() calls in
    // the tests throw earlier frames away this way, so sent() and count() also consume what they
    // report.
    QStringList sent() { return hexFrames(frames()); }
    // Consumes the frames like sent(), so calling it twice in a row gives 0 the second time.
    int count() { return static_cast<int>(frames().size()); }
};

void setSpin(QWidget* w, const char* name, int value) {
    control<QSpinBox>(w, name)->setValue(value);
}

QString title(QWidget* w, const char* group) {
    return control<QGroupBox>(w, group)->title();
}

// A click toggles the box. This turns Auto Write on only from the start state, where it is off.
void autoWriteOn(QWidget* w) {
    click(w, "chbAutoWrite");
}
} // namespace

class Ne1617WindowTest : public QObject {
    Q_OBJECT
private slots:
    // The C locale fixes the number formats the window writes, such as "0.2500 Hz", whatever the
    // machine's locale is.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void exactFrames();
    void readsNeverChangeWriteControls();
    void textsAsWritten();
    void autoWritePolicy();
    void chainsStopAtARefusedRegister();
    void startState();
    void launcher();
    void deviceHoldsWhatMoved();
};

void Ne1617WindowTest::exactFrames() {
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        QStringList frames;
    } cases[] = {
        {"one-shot: the code alone",
         [](QWidget* w) { click(w, "btnOneShot"); },
         {"01 00 00 01 30 0F"}},
        {"WILL -128, 127, -55",
         [](QWidget* w) {
             // Auto Write is needed, otherwise spin changes send nothing (see the "without Auto
             // Write nothing" case).
             autoWriteOn(w);
             // Each value goes out as its two's-complement byte to code 0x0C: -128 as 0x80, 127 as
             // 0x7F, and -55 as 0xC9 (256 − 55 = 201).
             setSpin(w, "spnWILL", -128);
             setSpin(w, "spnWILL", 127);
             setSpin(w, "spnWILL", -55);
         },
         {"01 00 00 02 30 0C 80", "01 00 00 02 30 0C 7F", "01 00 00 02 30 0C C9"}},
        {"configuration boxes",
         [](QWidget* w) {
             autoWriteOn(w);
             // Each box click sends the whole configuration byte. WCM alone gives 0x80, and adding
             // WCRS gives 0xC0 in the second frame.
             click(w, "chbWCM");
             click(w, "chbWCRS");
         },
         {"01 00 00 02 30 09 80", "01 00 00 02 30 09 C0"}},
        {"rate",
         [](QWidget* w) {
             autoWriteOn(w);
             // The list index itself is sent: item 6 goes out as 0x06 to code 0x0A.
             choose(w, "cmbWCR", 6);
         },
         {"01 00 00 02 30 0A 06"}},
        {"without Auto Write nothing",
         [](QWidget* w) {
             // With Auto Write off (its start state), these changes only move the controls, so the
             // expected frame list is empty.
             setSpin(w, "spnWEHL", 50);
             click(w, "chbWCM");
             choose(w, "cmbWCR", 1);
         },
         {}},
        {"Read All",
         [](QWidget* w) { click(w, "btnReadAll"); },
         {"01 40 00 01 00 01 30 31 00", "01 40 00 01 00 01 30 31 01", "01 40 00 01 00 01 30 31 02",
          "01 40 00 01 00 01 30 31 03", "01 40 00 01 00 01 30 31 04", "01 40 00 01 00 01 30 31 05",
          "01 40 00 01 00 01 30 31 06", "01 40 00 01 00 01 30 31 07",
          "01 40 00 01 00 01 30 31 08"}},
        {"Write All with Auto Write off",
         [](QWidget* w) { click(w, "btnWriteAll"); },
         {"01 00 00 02 30 09 00", "01 00 00 02 30 0A 02", "01 00 00 02 30 0B 7F",
          "01 00 00 02 30 0C C9", "01 00 00 02 30 0D 7F", "01 00 00 02 30 0E C9"}},
        {"address 0x9C",
         [](QWidget* w) {
             // Item 8 of the list is 0x9C. A read frame carries the address and the address plus
             // one, here 9C 9D, followed by the register 04.
             choose(w, "cmbAddress", 8);
             click(w, "btnRCR");
         },
         {"01 40 00 01 00 01 9C 9D 04"}},
    };
    // Read All reads registers 00 to 08 one frame each. Write All sends codes 09 to 0E with the
    // controls' start values, for example rate item 2 as 02 and -55 as C9.
    for (const auto& c : cases) {
        // Each case gets a fresh rig, so the Auto Write state and the frames of one case cannot
        // affect another.
        Rig rig;
        c.act(rig.w);
        QCOMPARE(rig.sent(), c.frames);
    }
}

void Ne1617WindowTest::readsNeverChangeWriteControls() {
    Rig rig;
    autoWriteOn(rig.w);
    // Temperatures are set in eighths of a degree, so -128 * 8 reads back as -128°C (byte 0x80).
    rig.sensor().setLocalEighths(-128 * 8);
    rig.w->WriteByte(0x09, 0xC0); // standby: the temperature stays
    // Rate 7 at code 0x0A is read back below as "Conversion rate=8 Hz".
    rig.w->WriteByte(0x0A, 0x07);
    // 0x10 at code 0x0B is the 16°C internal high limit shown after the read.
    rig.w->WriteByte(0x0B, 0x10);
    // Discards the three setup writes, so the count below covers only Read All's nine reads.
    rig.frames();
    click(rig.w, "btnReadAll");
    // Nine frames means Read All sent no write, even though Auto Write is on and the read changes
    // displays.
    QCOMPARE(rig.count(), 9);
    // The write controls keep what they had.
    QCOMPARE(control<QSpinBox>(rig.w, "spnWIHL")->value(), 127);
    QVERIFY(!ticked(rig.w, "chbWCM") && !ticked(rig.w, "chbWCRS"));
    // The rate list stays on its start item 2 while the chip reports rate 7.
    QCOMPARE(control<QComboBox>(rig.w, "cmbWCR")->currentIndex(), 2);
    // The write caption still shows 0x00, not the 0xC0 just read.
    QCOMPARE(title(rig.w, "grbWC"), QStringLiteral(" WC Register (0x09)=0x00"));
    // The read displays show the chip.
    QCOMPARE(text(rig.w, "lblTempRIT"), QStringLiteral("Internal Temp=-128°C"));
    // -128°C shows as 0x80 in the caption.
    QCOMPARE(title(rig.w, "grbRIT"), QStringLiteral("RIT Register(0x00)=0x80"));
    QCOMPARE(text(rig.w, "lblRIHL"), QStringLiteral("Int High Temp Limit=16°C"));
    // The byte written under code 0x09 comes back from read register 0x03; NE1617 read addresses
    // and write codes differ.
    QCOMPARE(title(rig.w, "grbRC"), QStringLiteral("RC Register (0x03)=0xC0"));
    QVERIFY(ticked(rig.w, "chbMask") && ticked(rig.w, "chbRunStop"));
    QCOMPARE(text(rig.w, "chbRunStop"), QStringLiteral("Standby mode"));
    QCOMPARE(text(rig.w, "lblRCR"), QStringLiteral("Conversion rate=8 Hz"));
    // The chip's untouched low limit: -55°C, byte 0xC9.
    QCOMPARE(text(rig.w, "lblRILL"), QStringLiteral("Int Low Temp Limit=-55°C"));
    QCOMPARE(title(rig.w, "grbRILL"), QStringLiteral("RILL Register(0x06)=0xC9"));
}

void Ne1617WindowTest::textsAsWritten() {
    Rig rig;
    rig.sensor().setRemoteEighths(127 * 8);
    rig.sensor().setDiodeOpen(true);
    click(rig.w, "btnRET");
    // Texts keep the spacing each path gives them: "External Tempe = 127°C" here, against
    // "Internal Temp=-128°C" after Read All.
    QCOMPARE(text(rig.w, "lblTempRET"), QStringLiteral("External Tempe = 127°C"));
    QCOMPARE(title(rig.w, "grbRET"), QStringLiteral("RET Register(0x01) = 0x7F"));
    click(rig.w, "btnReadStatus");
    QVERIFY(ticked(rig.w, "chbOPEN"));
    QCOMPARE(text(rig.w, "chbOPEN"), QStringLiteral("<External diode open"));
    QCOMPARE(text(rig.w, "chbBUSY"), QStringLiteral("ADC not busy"));
    // A rate of 8 or more changes the caption only.
    rig.w->WriteByte(0x0A, 0x09);
    click(rig.w, "btnRCR");
    QCOMPARE(title(rig.w, "grbRCR"), QStringLiteral("RCR Register (0x04)=0x09"));
    QCOMPARE(text(rig.w, "lblRCR"), QStringLiteral("Conversion rate = 0.25 Hz"));
    // Write controls show their byte before any write.
    click(rig.w, "chbWCRS");
    QCOMPARE(text(rig.w, "chbWCRS"), QStringLiteral("Standby mode enabled"));
    QCOMPARE(title(rig.w, "grbWC"), QStringLiteral(" WC Register (0x09)=0x40"));
    // Item 5 puts 0x05 in the WCR caption even with Auto Write off.
    choose(rig.w, "cmbWCR", 5);
    QCOMPARE(title(rig.w, "grbWCR"), QStringLiteral(" WCR Register (0x0A)=0x05"));
}

void Ne1617WindowTest::autoWritePolicy() {
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        std::uint8_t refused;
    } cases[] = {
        {"limit", [](QWidget* w) { setSpin(w, "spnWEHL", 90); }, 0x0D},
        {"configuration", [](QWidget* w) { click(w, "chbWCM"); }, 0x09},
        {"rate", [](QWidget* w) { choose(w, "cmbWCR", 4); }, 0x0A},
    };
    for (const auto& c : cases) {
        Rig rig;
        autoWriteOn(rig.w);
        QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Auto Write On"));
        // Each case refuses the write code the action targets (0x0D, 0x09 or 0x0A), so that write
        // is answered with DataNack.
        rig.chip->refused = {c.refused};
        c.act(rig.w);
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        // The failed write alone turns Auto Write off, and the box text follows.
        QVERIFY(!ticked(rig.w, "chbAutoWrite"));
        QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Auto Write Off"));
        // The control keeps the user's value; the next change sends nothing.
        rig.frames();
        setSpin(rig.w, "spnWIHL", 3);
        QCOMPARE(rig.count(), 0);
    }
    // A failing one-shot changes neither LastStatus nor Auto Write.
    Rig rig;
    autoWriteOn(rig.w);
    // 0x0F is the one-shot code, the only byte of that frame.
    rig.chip->refused = {0x0F};
    click(rig.w, "btnOneShot");
    QCOMPARE(rig.status(), statusText(Status::DataNack));
    // LastStatus keeps 0 although the status bar shows DataNack.
    QCOMPARE(rig.w->LastStatus, 0);
    QVERIFY(ticked(rig.w, "chbAutoWrite"));
}

void Ne1617WindowTest::chainsStopAtARefusedRegister() {
    const struct {
        const char* button;
        std::uint8_t refused;
        bool autoWrite;
        int frames;
    } cases[] = {
        {"btnReadAll", 0x00, false, 1}, {"btnReadAll", 0x04, false, 5},
        {"btnReadAll", 0x08, true, 9},  {"btnWriteAll", 0x09, false, 1},
        {"btnWriteAll", 0x0B, true, 3}, {"btnWriteAll", 0x0E, false, 6},
    };
    for (const auto& c : cases) {
        Rig rig;
        if (c.autoWrite)
            autoWriteOn(rig.w);
        rig.chip->refused = {c.refused};
        click(rig.w, c.button);
        QCOMPARE(rig.count(), c.frames);
        QCOMPARE(rig.status(), statusText(Status::DataNack));
        // Write All gives Auto Write back on every path.
        QCOMPARE(ticked(rig.w, "chbAutoWrite"), c.autoWrite);
        QCOMPARE(text(rig.w, "chbAutoWrite"),
                 c.autoWrite ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    }
    // Read All after a failure starts anew.
    Rig rig;
    // Refusing 0x01 ends Read All after two frames. After clearing, the next Read All sends all
    // nine again from 0x00, so it does not resume where it stopped.
    rig.chip->refused = {0x01};
    click(rig.w, "btnReadAll");
    QCOMPARE(rig.count(), 2);
    rig.chip->refused.clear();
    click(rig.w, "btnReadAll");
    QCOMPARE(rig.count(), 9);
}

void Ne1617WindowTest::startState() {
    Rig rig;
    QCOMPARE(rig.w->windowTitle(), QStringLiteral("NE1617(A) Temperature Monitor"));
    auto* addresses = control<QComboBox>(rig.w, "cmbAddress");
    // Nine addresses; item 0 is 0x30, which DeviceAddress also holds, and item 3 is 0x52.
    QCOMPARE(addresses->count(), 9);
    QCOMPARE(addresses->currentText(), QStringLiteral("0x30"));
    QCOMPARE(addresses->itemText(3), QStringLiteral("0x52"));
    QCOMPARE(rig.w->DeviceAddress, 0x30);
    QCOMPARE(text(rig.w, "chbAutoWrite"), QStringLiteral("Auto Write Off"));
    // The rate list starts on item 2, "0.2500 Hz".
    QCOMPARE(control<QComboBox>(rig.w, "cmbWCR")->currentText(), QStringLiteral("0.2500 Hz"));
    QCOMPARE(title(rig.w, "grbWCR"), QStringLiteral(" WCR Register (0x0A)"));
    QCOMPARE(text(rig.w, "lblTempRIT"), QStringLiteral("Internal Temp = 127°C"));
    QCOMPARE(text(rig.w, "lblRELL"), QStringLiteral("Ext Low Temp Limit = -55°C"));
    QCOMPARE(control<QSpinBox>(rig.w, "spnWELL")->value(), -55);
    // Opening the window sends nothing.
    QCOMPARE(rig.count(), 0);
}

void Ne1617WindowTest::launcher() {
    LauncherRig rig;
    QCOMPARE(rig.item("mnuNE1617A")->text(), QStringLiteral("NE1617(A)  Temperature monitor"));
    rig.trigger("mnuNE1617A");
    // frmNE1617 is a guarded pointer to the single window; it turns null once the window is gone
    // (see the last check).
    QWidget* first = frmNE1617;
    // A second trigger reuses the open window rather than creating another.
    rig.trigger("mnuNE1617A");
    QCOMPARE(frmNE1617.data(), first);
    // The adapter is changed after the window is open, and Read All still reaches the chip there
    // (31°C).
    QVERIFY(catalog::chooseAdapter(*rig.frame, 3));
    click(frmNE1617, "btnReadAll");
    QCOMPARE(rig.status(), statusText(Status::Success));
    QCOMPARE(text(frmNE1617, "lblTempRIT"), QStringLiteral("Internal Temp=31°C"));
    rig.closeAll();
    QVERIFY(!frmNE1617);
}

// The window's device holds what its frames moved, by each register's read address: every write
// (at the register its write code names, whatever the status) and every read with status 0; a
// failed read changes nothing.
void Ne1617WindowTest::deviceHoldsWhatMoved() {
    Rig rig;
    Sa56004Chip& chip = rig.sensor();
    const RegisterDevice& device = rig.w->device();

    autoWriteOn(rig.w);
    // Each control change below writes one byte under its write code. The table after them lists
    // where the device and the chip hold that byte.
    click(rig.w, "chbWCM");         // CON under 09
    choose(rig.w, "cmbWCR", 6);     // CR under 0A
    setSpin(rig.w, "spnWIHL", 50);  // LHS under 0B
    setSpin(rig.w, "spnWELL", -10); // RLSHB under 0E
    const struct {
        std::uint8_t address;
        std::uint32_t value;
    } written[] = {{0x03, 0x80}, {0x04, 0x06}, {0x05, 0x32}, {0x08, 0xF6}};
    for (const auto& w : written) {
        QCOMPARE(device.value(w.address), w.value);
        // The chip holds the same bytes, so device and chip agree after a successful write.
        QCOMPARE(std::uint32_t{chip.reg(w.address)}, w.value);
    }
    // A write code names no register of its own.
    for (const std::uint8_t code : {0x09, 0x0A, 0x0B, 0x0E})
        QCOMPARE(device.bytes()[code], std::uint8_t{0});

    // Read All: the device holds each readable register as the chip gave it.
    chip.setLocalEighths(25 * 8);
    chip.setRemoteEighths(40 * 8);
    click(rig.w, "btnReadAll");
    // Every readable row of the window's register map must match the chip after Read All.
    for (const RegisterDef& row : rig.w->registerMap())
        if (row.readable())
            QVERIFY2(device.value(row.address) == chip.reg(row.address), row.name.data());
    // 25 * 8 and 40 * 8 eighths read back as whole degrees at 0x00 and 0x01.
    QCOMPARE(device.value(0x00), 25u);
    QCOMPARE(device.value(0x01), 40u);

    // A refused write is held all the same; the chip keeps its value.
    rig.chip->refused = {0x0C};
    setSpin(rig.w, "spnWILL", -20);
    QCOMPARE(device.value(0x06), 0xECu);
    QCOMPARE(chip.reg(0x06), std::uint8_t{0xC9});

    // Refused reads change nothing.
    chip.setLocalEighths(60 * 8);
    rig.chip->refused = {0x00, 0x06};
    rig.frames();
    // Snapshot of every device byte, compared whole after the two refused reads.
    const std::vector<std::uint8_t> before(device.bytes().begin(), device.bytes().end());
    click(rig.w, "btnReadReg0");
    click(rig.w, "btnRILL");
    // Both reads were sent and both refused; the device bytes stay as they were.
    QCOMPARE(rig.count(), 2);
    QCOMPARE(std::vector<std::uint8_t>(device.bytes().begin(), device.bytes().end()), before);
}

QTEST_MAIN(Ne1617WindowTest)
#include "ne1617_window_qtest.moc"
