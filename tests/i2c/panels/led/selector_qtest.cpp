// The LED selector windows (PCA9530 ... PCA9553) on the simulated adapter: exact frames of every
// action, what reads apply and that they never write back, Auto Write, the read-outs and the
// state a window opens in.

#include "support/LedRig.h"

#include "emulator/chips/ledSelectors.h"
#include "panels/led/PCA9530.h"
#include "panels/led/PCA9531.h"
#include "panels/led/PCA9532.h"
#include "panels/led/PCA9533.h"
#include "panels/led/PCA9550.h"
#include "panels/led/PCA9551.h"
#include "panels/led/PCA9552.h"
#include "panels/led/PCA9553.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"

#include <QGroupBox>
#include <QLocale>
#include <QSlider>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

using namespace kelmora;

namespace {
// Opens the window of `chip` in the rig's frame.
using Opener = std::function<LedSelectorWindow*(MainFrame*)>;

// Each opener builds the concrete window with the rig's frame as parent, shows it there and hands
// it back through the common selector base, so one table can open all eight windows.
template <class Window> Opener opener() {
    return [](MainFrame* frame) -> LedSelectorWindow* {
        auto* window = new Window(frame);
        window->showInFrame();
        return window;
    };
}

struct Member {
    const char* name;
    Opener open;
};

// Rows are looked up by name, not by position, so their order carries no meaning; data rows in the
// tests must use these exact names as their tags.
const Member members[] = {
    {"PCA9530", opener<TfrmPCA9530>()}, {"PCA9533", opener<TfrmPCA9533>()},
    {"PCA9531", opener<TfrmPCA9531>()}, {"PCA9532", opener<TfrmPCA9532>()},
    {"PCA9550", opener<TfrmPCA9550>()}, {"PCA9553", opener<TfrmPCA9553>()},
    {"PCA9551", opener<TfrmPCA9551>()}, {"PCA9552", opener<TfrmPCA9552>()},
};

// An unknown name stops the whole run through qFatal rather than failing one test, so a mistyped
// row tag cannot pass unnoticed.
const Member& member(const char* name) {
    for (const Member& m : members)
        if (QByteArray(m.name) == name)
            return m;
    qFatal("no member %s", name);
}

// A window with its chip on the bus at the window's address.
struct Rig {
    SimFrame sim;
    LedSelectorWindow* window = nullptr;
    // Stays null when the rig is built without a chip, which the failure tests check before
    // touching registers.
    LedSelectorChip* chip = nullptr;

    explicit Rig(const char* name, bool withChip = true) {
        window = member(name).open(sim.frame.get());
        // A window whose table has no default item leaves the address list unselected, so the rig
        // picks item 0 and address 0xC0 itself before a chip is placed there.
        if (window->chip().defaultItem < 0) { // the launcher's part
            window->addressList()->select(0);
            window->unit().DeviceAddress = 0xC0;
        }
        // The bus takes the 7-bit address, so the window's 8-bit address is shifted: 0xC2 puts the
        // chip at 0x61.
        if (withChip)
            chip = &sim.bus().add(
                window->unit().DeviceAddress >> 1,
                std::make_unique<LedSelectorChip>(*findLedSelectorType(name), sim.clock));
        // Each call of frames() hands back only the frames since the previous call, as every
        // comparison below relies on; this one drops whatever opening the window sent.
        sim.frames();
    }
    QSlider* slider(const QString& name) { return control<QSlider>(window, name); }
    QString text(const QString& name) { return ::text(window, name); }
    AutoWriteBox* autoWrite() {
        return control<AutoWriteBox>(window, QStringLiteral("btnAutoWrite"));
    }
    void click(const char* button) {
        control<QAbstractButton>(window, QString::fromLatin1(button))->click();
    }
    // One text per register edit, input register first, in the chip's register order, so sublists
    // like mid(1) address registers by number.
    QStringList registers() {
        QStringList texts;
        for (int reg = 0; reg < window->chip().registerCount(); ++reg)
            texts << text(QStringLiteral("edtReg%1").arg(reg));
        return texts;
    }
    // Four channel sliders (period and duty of PWM0, then of PWM1) followed by one switch per LED;
    // comparing these lists shows whether a read moved any control.
    QList<int> positions() {
        QList<int> values;
        for (const char* name : {"trbPeriod0", "trbDC0", "trbPeriod1", "trbDC1"})
            values << slider(QString::fromLatin1(name))->value();
        for (int led = 0; led < window->chip().leds; ++led)
            values << slider(QStringLiteral("vswLED%1").arg(led))->value();
        return values;
    }
    // setCurrentIndex does not emit activated in Qt, and the window reacts to activated, so the
    // signal is emitted by hand as a user's choice would.
    void pick(int index) {
        AddressSelector* list = window->addressList();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};
} // namespace

class LedSelectorTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so the German locale set in readOutsOfTheChannels never
    // leaks into the next test.
    void init() { QLocale::setDefault(QLocale::c()); }
    void framesOfEveryAction_data();
    void framesOfEveryAction();
    void readAllAppliesWithoutWritingBack();
    void readsThatFailChangeNothing_data();
    void readsThatFailChangeNothing();
    void switchesAndSlidersWriteTheirRegister();
    void failedWriteSwitchesAutoWriteOff();
    void readOutsOfTheChannels_data();
    void readOutsOfTheChannels();
    void windowAsOpened_data();
    void windowAsOpened();
    void addressList();
};

// In each write frame the fourth byte counts the bytes after the address byte: C2 then 11 00 80 00
// 80 F0 is 06. Read frames carry that count of registers and the address plus one (C2/C3). The
// 16-LED chips read two input registers, so their Read Input count is 02.
void LedSelectorTest::framesOfEveryAction_data() {
    QTest::addColumn<QString>("writeAll");
    QTest::addColumn<QString>("readAll");
    QTest::addColumn<QString>("readInput");
    QTest::addColumn<QString>("input"); // the input register display(s) after Read All
    QTest::newRow("PCA9530") << "01 00 00 06 C2 11 00 80 00 80 F0"
                             << "01 40 00 01 00 06 C2 C3 11"
                             << "01 40 00 01 00 01 C2 C3 00"
                             << "03";
    QTest::newRow("PCA9533") << "01 00 00 06 C4 11 00 80 00 80 00"
                             << "01 40 00 01 00 06 C4 C5 11"
                             << "01 40 00 01 00 01 C4 C5 00"
                             << "0F";
    QTest::newRow("PCA9531") << "01 00 00 07 C0 11 00 80 00 80 00 00"
                             << "01 40 00 01 00 07 C0 C1 11"
                             << "01 40 00 01 00 01 C0 C1 00"
                             << "FF";
    QTest::newRow("PCA9532") << "01 00 00 09 C0 12 00 80 00 80 00 00 00 00"
                             << "01 40 00 01 00 0A C0 C1 11"
                             << "01 40 00 01 00 02 C0 C1 10"
                             << "FF FF";
    QTest::newRow("PCA9550") << "01 00 00 06 C0 11 FF 80 FF 80 F5"
                             << "01 40 00 01 00 06 C0 C1 11"
                             << "01 40 00 01 00 01 C0 C1 00"
                             << "03";
    QTest::newRow("PCA9553") << "01 00 00 06 C4 11 FF 80 FF 80 55"
                             << "01 40 00 01 00 06 C4 C5 11"
                             << "01 40 00 01 00 01 C4 C5 00"
                             << "0F";
    QTest::newRow("PCA9551") << "01 00 00 07 C0 11 FF 80 FF 80 55 55"
                             << "01 40 00 01 00 07 C0 C1 11"
                             << "01 40 00 01 00 01 C0 C1 00"
                             << "FF";
    QTest::newRow("PCA9552") << "01 00 00 09 C0 12 FF 80 FF 80 55 55 55 55"
                             << "01 40 00 01 00 0A C0 C1 11"
                             << "01 40 00 01 00 02 C0 C1 10"
                             << "FF FF";
}

void LedSelectorTest::framesOfEveryAction() {
    QFETCH(QString, writeAll);
    QFETCH(QString, readAll);
    QFETCH(QString, readInput);
    QFETCH(QString, input);
    // The row tag doubles as the member name, so each row must be named after a table entry.
    Rig rig(QTest::currentDataTag());
    const QStringList inputs = input.split(QLatin1Char(' '));

    // Write All sends the values the window opened with (as windowAsOpened lists them), so the
    // chip then holds exactly what the controls show.
    rig.click("btnWriteAll");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{writeAll});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));

    // The chip holds what the window shows: Read All changes no value and writes nothing back.
    const QList<int> before = rig.positions();
    rig.click("btnReadAll");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{readAll});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    QCOMPARE(rig.positions(), before);
    // One input bit is set per LED: two LEDs give 03, four give 0F, eight give FF and sixteen give
    // FF FF.
    QCOMPARE(rig.registers().mid(0, inputs.size()), inputs);
    QVERIFY(rig.autoWrite()->isChecked());

    // Blanking the input edits first proves that Read Input itself filled them again rather than
    // leaving Read All's text.
    for (int reg = 0; reg < inputs.size(); ++reg)
        control<QLabel>(rig.window, QStringLiteral("edtReg%1").arg(reg))->clear();
    rig.click("btnReadInput");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{readInput});
    QCOMPARE(rig.registers().mid(0, inputs.size()), inputs);
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
}

void LedSelectorTest::readAllAppliesWithoutWritingBack() {
    Rig rig("PCA9530");
    // Registers 1 to 5 get distinct values so each control can be matched to its register;
    // register 0 (input) is left to the chip.
    const std::uint8_t values[] = {0x05, 0x40, 0x0A, 0xC0, 0xF6};
    for (std::uint8_t i = 0; i < 5; ++i)
        rig.chip->setReg(i + 1, values[i]);
    rig.click("btnReadAll");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 40 00 01 00 06 C2 C3 11"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // F6 is 1111 0110 in binary. Its low two bits (10) put LED 0 at code 2 and the next two (01)
    // put LED 1 at code 1, after the four channel values 5, 0x40, 0x0A and 0xC0.
    QCOMPARE(rig.positions(), (QList<int>{0x05, 0x40, 0x0A, 0xC0, 2, 1}));
    QCOMPARE(rig.window->unit().LEDSelect[0], 0xF6);
    // LED 1 is lit (pin low); LED 0 blinks, so the input shows what the chip read.
    const QString input =
        QStringLiteral("%1").arg(rig.chip->reg(0), 2, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(rig.registers(), (QStringList{input, "05", "40", "0A", "C0", "F6"}));
    // Bit 1 is LED 1's input, which reads 0 because that LED is lit.
    QCOMPARE(rig.chip->reg(0) & 0x02, 0);
    // The handlers of the moved controls refreshed their read-outs.
    QCOMPARE(rig.text("stcPeriod0"), QStringLiteral("0.039 sec"));
    QCOMPARE(rig.text("stcFreq0"), QStringLiteral("25.333 Hz"));
    QCOMPARE(rig.text("stcDC0"), QStringLiteral("25.00 %"));
    QCOMPARE(rig.text("stcDC1"), QStringLiteral("75.00 %"));
    // Each LED's row style marks the code it is at: PWM0 for LED 0 and On for LED 1, while the
    // unused Off row keeps the other style.
    QVERIFY(control<QLabel>(rig.window, "lblPWM0Rate")->styleSheet().contains("#00FF00"));
    QVERIFY(control<QLabel>(rig.window, "lblOff")->styleSheet().contains("#FFFFFF"));
    QVERIFY(control<QLabel>(rig.window, "lblLED1On")->styleSheet().contains("#00FF00"));
    QVERIFY(rig.autoWrite()->isChecked());
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write On"));

    // Auto Write off stays off; values already shown run no handler (design texts stay).
    Rig fresh("PCA9530");
    fresh.autoWrite()->click();
    fresh.click("btnReadAll");
    QCOMPARE(hexFrames(fresh.sim.frames()), QStringList{"01 40 00 01 00 06 C2 C3 11"});
    // A fresh chip already holds the window's opening values, so no slider changes and the design
    // texts stay: two decimals here and no space before % below, unlike the handler-made "152.000
    // Hz" and "50.00 %".
    QCOMPARE(fresh.text("stcFreq0"), QStringLiteral("152.00 Hz"));
    QCOMPARE(fresh.text("stcDC1"), QStringLiteral("50.00%"));
    QVERIFY(!fresh.autoWrite()->isChecked());
    QCOMPARE(fresh.autoWrite()->text(), QStringLiteral("Auto Write Off"));
}

void LedSelectorTest::readsThatFailChangeNothing_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("fault"); // -1: no chip at the address
    QTest::addColumn<int>("readAllStatus");
    QTest::addColumn<int>("readInputStatus");
    // The status columns are adapter status codes that statusText turns into the text the frame
    // shows; one fault can give different codes for Read All and Read Input.
    QTest::newRow("no chip") << "PCA9550" << -1 << 1 << 1;
    QTest::newRow("short reply") << "PCA9550" << int(Fault::ShortIn) << 255 << 170;
    QTest::newRow("empty reply") << "PCA9552" << int(Fault::EmptyIn) << 170 << 170;
    QTest::newRow("frame cut") << "PCA9553" << int(Fault::ShortOut) << 255 << 170;
    QTest::newRow("no answer") << "PCA9531" << int(Fault::NoAnswer) << 170 << 170;
}

void LedSelectorTest::readsThatFailChangeNothing() {
    QFETCH(QString, member);
    QFETCH(int, fault);
    QFETCH(int, readAllStatus);
    QFETCH(int, readInputStatus);
    // Fault -1 builds the rig without a chip, so nothing answers at the window's address.
    Rig rig(member.toLatin1().constData(), fault >= 0);
    // Register 0 is the input register and is skipped. Giving every other register 0x33 makes any
    // value that leaked from a failed read show up as a difference.
    if (rig.chip)
        for (std::uint8_t reg = 1; reg < rig.window->chip().registerCount(); ++reg)
            rig.chip->setReg(reg, 0x33);
    const QStringList registers = rig.registers();
    const QList<int> positions = rig.positions();
    // The span views the window's live selector bytes, so they are copied into a vector to keep
    // the values from before the reads.
    const std::span<const std::uint8_t> held = rig.window->unit().LEDSelect;
    const std::vector<std::uint8_t> select(held.begin(), held.end());

    for (const auto& [button, status] :
         {std::pair{"btnReadAll", readAllStatus}, std::pair{"btnReadInput", readInputStatus}}) {
        rig.sim.bringInStep();
        if (fault >= 0)
            rig.sim.fault(static_cast<Fault>(fault));
        rig.click(button);
        // A failed read still sends exactly one frame; there is no retry and no follow-up write.
        QCOMPARE(rig.sim.frames().size(), std::size_t(1));
        QCOMPARE(rig.sim.status(), statusText(static_cast<TAdapterStatus>(status)));
        QCOMPARE(rig.registers(), registers);
        QCOMPARE(rig.positions(), positions);
        QVERIFY(std::ranges::equal(rig.window->unit().LEDSelect, select));
        // Failed reads leave Auto Write on, unlike a failed write below.
        QVERIFY(rig.autoWrite()->isChecked());
    }
}

void LedSelectorTest::switchesAndSlidersWriteTheirRegister() {
    Rig rig("PCA9551");
    // On the PCA9551, LEDs 4 to 7 share register 6 at two bits each. LED 5 holds bits 2 and 3, so
    // code 2 turns 0x55 (01 01 01 01) into 0x59 (01 01 10 01), and only that register is sent.
    rig.slider("vswLED5")->setValue(2);
    QCOMPARE(rig.window->unit().LEDSelect[1], 0x59);
    QCOMPARE(rig.text("edtReg6"), QStringLiteral("59"));
    QCOMPARE(rig.text("lblLED5"), QStringLiteral("PWM0"));
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 06 59"});
    QCOMPARE(rig.chip->reg(6), 0x59);
    // LED 0 holds the low two bits of register 5, and code 0 clears them: 0x55 becomes 0x54.
    rig.slider("vswLED0")->setValue(0);
    QCOMPARE(rig.text("lblLED0"), QStringLiteral("ON"));
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 C0 05 54"});

    // Each channel slider writes only its own register, 1 to 4 in order period 0, duty 0, period
    // 1, duty 1, as one frame per change.
    rig.slider("trbPeriod0")->setValue(0x12);
    rig.slider("trbDC0")->setValue(0x34);
    rig.slider("trbPeriod1")->setValue(0x56);
    rig.slider("trbDC1")->setValue(0x78);
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 00 00 02 C0 01 12", "01 00 00 02 C0 02 34", "01 00 00 02 C0 03 56",
                          "01 00 00 02 C0 04 78"}));
    QCOMPARE(rig.registers().mid(1), (QStringList{"12", "34", "56", "78", "54", "59"}));
    QCOMPARE(rig.sim.status(), statusText(Status::Success));

    // Auto Write off: the window alone changes; Write All then sends everything in one frame.
    rig.autoWrite()->click();
    rig.slider("trbDC1")->setValue(0x79);
    rig.slider("vswLED7")->setValue(3);
    QVERIFY(rig.sim.frames().empty());
    rig.click("btnWriteAll");
    // LED 7 at code 3 sets the top two bits of 0x59, giving 0xD9. Write All sends registers 1 to 6
    // behind one register byte, with 07 bytes after the address.
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 07 C0 11 12 34 56 79 54 D9"});
    QCOMPARE(rig.chip->reg(6), 0xD9);

    // The 16-LED chips keep their selectors from register 6 on.
    Rig wide("PCA9532");
    // LED 13 is the second LED of register 9 (LEDs 12 to 15), so code 1 sets bit 2: 0x04.
    wide.slider("vswLED13")->setValue(1);
    QCOMPARE(hexFrames(wide.sim.frames()), QStringList{"01 00 00 02 C0 09 04"});
    // Two input registers shift the channels up by one, so duty 1 lands in register 5 instead of
    // 4.
    wide.slider("trbDC1")->setValue(1);
    QCOMPARE(hexFrames(wide.sim.frames()), QStringList{"01 00 00 02 C0 05 01"});
}

void LedSelectorTest::failedWriteSwitchesAutoWriteOff() {
    struct Case {
        const char* member;
        int fault; // -1: no chip
        TAdapterStatus status;
    };
    // The status is the code the failed single write reports for each case: no chip, a cut frame
    // or an empty reply.
    const Case cases[] = {{"PCA9533", -1, 1},
                          {"PCA9551", int(Fault::ShortOut), 255},
                          {"PCA9552", int(Fault::EmptyIn), 170}};
    for (const Case& c : cases) {
        Rig rig(c.member, c.fault >= 0);
        if (c.fault >= 0)
            rig.sim.fault(static_cast<Fault>(c.fault));
        // The first write fails; it is still sent as one frame, and the failure turns Auto Write
        // off and relabels the button.
        rig.slider("trbPeriod0")->setValue(7);
        QCOMPARE(rig.sim.frames().size(), std::size_t(1));
        QCOMPARE(rig.sim.status(), statusText(c.status));
        QVERIFY(!rig.autoWrite()->isChecked());
        QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write Off"));
        // The slider keeps its value, the following positions are not written.
        QCOMPARE(rig.text(QStringLiteral("edtReg%1").arg(rig.window->chip().prescalerRegister(0))),
                 QStringLiteral("07"));
        // With Auto Write now off, a further change only updates the window.
        rig.slider("trbPeriod0")->setValue(8);
        QVERIFY(rig.sim.frames().empty());
        // Write All leaves Auto Write as it is, whatever its status.
        rig.autoWrite()->click();
        // Removing the chip's address makes Write All fail with an address NACK. Write All never
        // touches the Auto Write box, so it stays checked even after failing.
        rig.sim.bus().remove(rig.window->unit().DeviceAddress >> 1);
        rig.click("btnWriteAll");
        QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
        QVERIFY(rig.autoWrite()->isChecked());
        rig.sim.fault(Fault::ShortOut);
        rig.click("btnWriteAll");
        // A cut Write All frame reports the value each chip's table keeps in sentinels.writeAll,
        // not a common code.
        QCOMPARE(rig.sim.status(), statusText(rig.window->chip().sentinels.writeAll));
        QVERIFY(rig.autoWrite()->isChecked());
    }
}

void LedSelectorTest::readOutsOfTheChannels_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("at255"); // period, frequency, duty
    QTest::addColumn<QStringList>("at0");
    // Two-LED and eight/sixteen-LED dimmers count the period as (p + 1) / 152 s and the duty as d
    // / 256. At 255 that is 256 / 152 = 1.684 s, 0.594 Hz and 99.61 %.
    QTest::newRow("PCA9530 0") << "PCA9530" << 0 << QStringList{"1.684 sec", "0.594 Hz", "99.61 %"}
                               << QStringList{"0.007 sec", "152.000 Hz", "0.00 %"};
    QTest::newRow("PCA9532 1") << "PCA9532" << 1 << QStringList{"1.684 sec", "0.594 Hz", "99.61 %"}
                               << QStringList{"0.007 sec", "152.000 Hz", "0.00 %"};
    // These chips use a period of (p + 1) / 40 s, so 255 gives 6.4 s and 40 / 256 = 0.15625 Hz.
    // Their duty is (256 - d) / 256, giving 0.39 % at 255 and 100 % at 0, while the PCA9552 row
    // keeps d / 256.
    QTest::newRow("PCA9550 0") << "PCA9550" << 0 << QStringList{"6.400 sec", "0.156 Hz", "0.39 %"}
                               << QStringList{"0.025 sec", "40.000 Hz", "100.00 %"};
    // The number of decimals in the frequency differs between windows and even between the two
    // channels of one window; the rows pin each one as shown.
    QTest::newRow("PCA9550 1") << "PCA9550" << 1 << QStringList{"6.400 sec", "0.15625 Hz", "0.39 %"}
                               << QStringList{"0.025 sec", "40.00000 Hz", "100.00 %"};
    QTest::newRow("PCA9553 0") << "PCA9553" << 0 << QStringList{"6.400 sec", "0.15625 Hz", "0.39 %"}
                               << QStringList{"0.025 sec", "40.00000 Hz", "100.00 %"};
    QTest::newRow("PCA9551 1") << "PCA9551" << 1 << QStringList{"6.400 sec", "0.156 Hz", "0.39 %"}
                               << QStringList{"0.025 sec", "40.000 Hz", "100.00 %"};
    QTest::newRow("PCA9552 0") << "PCA9552" << 0 << QStringList{"6.400 sec", "0.156 Hz", "99.61 %"}
                               << QStringList{"0.025 sec", "40.000 Hz", "0.00 %"};
}

void LedSelectorTest::readOutsOfTheChannels() {
    QFETCH(QString, member);
    QFETCH(int, channel);
    QFETCH(QStringList, at255);
    QFETCH(QStringList, at0);
    Rig rig(member.toLatin1().constData());
    const QString n = QString::number(channel);
    const auto readOuts = [&] {
        return QStringList{rig.text("stcPeriod" + n), rig.text("stcFreq" + n),
                           rig.text("stcDC" + n)};
    };
    // QSlider emits valueChanged only on a real change. Moving first to a neighbouring value
    // guarantees that setting p runs the handler even if the slider already stood at p.
    for (const int p : {255, 0}) {
        rig.slider("trbPeriod" + n)->setValue(p == 0 ? 1 : 254);
        rig.slider("trbDC" + n)->setValue(p == 0 ? 1 : 254);
        rig.slider("trbPeriod" + n)->setValue(p);
        rig.slider("trbDC" + n)->setValue(p);
        QCOMPARE(readOuts(), p ? at255 : at0);
    }
    // Decimals in the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 128 is half of 256 whether a chip shows d / 256 or (256 - d) / 256, so every row expects 50
    // %, here with the German decimal comma.
    rig.slider("trbDC" + n)->setValue(128);
    QCOMPARE(rig.text("stcDC" + n), QStringLiteral("50,00 %"));
}

void LedSelectorTest::windowAsOpened_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("registers");
    QTest::addColumn<QStringList>("texts"); // period, frequency, first LED read-out
    QTest::addColumn<QString>("address");   // selected item
    QTest::addColumn<QStringList>("hints"); // cmbAddress, btnAutoWrite, grbLEDSelect
    QTest::newRow("PCA9530") << "PCA9530 2-bit LED Dimmer"
                             << QStringList{"", "00", "80", "00", "80", "F0"}
                             << QStringList{"0.007 sec", "152.00 Hz", ""} << "0xC2"
                             << QStringList{"I²C Address Selection",
                                            "Send any changes immediately to device", ""};
    QTest::newRow("PCA9533") << "PCA9533 4-bit LED Dimmer"
                             << QStringList{"", "00", "80", "00", "80", "00"}
                             << QStringList{"0.007 sec", "152.00 Hz", ""} << "0xC4"
                             << QStringList{"I²C Address Selection",
                                            "Send any changes immediately to device", ""};
    QTest::newRow("PCA9531") << "PCA9531 8-bit LED Driver / Blinker"
                             << QStringList{"", "00", "80", "00", "80", "00", "00"}
                             << QStringList{"0.007 sec", "152.000 Hz", "OFF"} << ""
                             << QStringList{"I²C Address Selection",
                                            "Send any changes immediately to device",
                                            "LED Mode Selection"};
    QTest::newRow("PCA9532") << "PCA9532 16-bit LED Driver / Blinker"
                             << QStringList{"", "", "00", "80", "00", "80", "00", "00", "00", "00"}
                             << QStringList{"0.007 sec", "152.000 Hz", "OFF"} << "0xC0"
                             << QStringList{"I²C Address Selection",
                                            "Enable/disable auto write feature",
                                            "Select the LED operation mode"};
    QTest::newRow("PCA9550") << "PCA9550 2-bit LED Driver / Blinker"
                             << QStringList{"", "FF", "80", "FF", "80", "F5"}
                             << QStringList{"6.400 sec", "0.15625 Hz", "OFF"} << "0xC0"
                             << QStringList{"Select device address",
                                            "Enable/disable auto write feature", ""};
    QTest::newRow("PCA9553") << "PCA9553 4-bit LED Driver / Blinker"
                             << QStringList{"", "FF", "80", "FF", "80", "55"}
                             << QStringList{"6.400 sec", "0.15625 Hz", ""} << "0xC4"
                             << QStringList{"I²C Address Selection",
                                            "Enable/disable auto write feature", ""};
    QTest::newRow("PCA9551") << "PCA9551 8-bit LED Driver / Blinker"
                             << QStringList{"", "FF", "80", "FF", "80", "55", "55"}
                             << QStringList{"6.400 sec", "0.156 Hz", "OFF"} << "0xC0"
                             << QStringList{"I²C Address Selection",
                                            "Send any changes immediately to device", ""};
    QTest::newRow("PCA9552") << "PCA9552 16-bit LED Driver / Blinker"
                             << QStringList{"", "", "FF", "80", "FF", "80", "55", "55", "55", "55"}
                             << QStringList{"6.400 sec", "0.156 Hz", "OFF"} << "0xC0"
                             << QStringList{"I²C Address Selection",
                                            "Enable/disable auto write feature",
                                            "Select the LED operation mode"};
}

void LedSelectorTest::windowAsOpened() {
    QFETCH(QString, caption);
    QFETCH(QStringList, registers);
    QFETCH(QStringList, texts);
    QFETCH(QString, address);
    QFETCH(QStringList, hints);
    SimFrame sim;
    LedSelectorWindow* window = member(QTest::currentDataTag()).open(sim.frame.get());
    // Opening a window sends nothing to the bus.
    QVERIFY(sim.frames().empty());
    QCOMPARE(window->windowTitle(), caption);
    const LedSelectorTable& chip = window->chip();
    QStringList shown;
    // The input register edits start empty; only the writable registers show their values.
    for (int reg = 0; reg < chip.registerCount(); ++reg)
        shown << text(window, QStringLiteral("edtReg%1").arg(reg));
    QCOMPARE(shown, registers);
    QCOMPARE(text(window, "stcPeriod0"), texts[0]);
    QCOMPARE(text(window, "stcPeriod1"), texts[0]);
    QCOMPARE(text(window, "stcFreq0"), texts[1]);
    QCOMPARE(text(window, "stcFreq1"), texts[1]);
    QCOMPARE(text(window, "stcDC0"), QStringLiteral("50.00 %"));
    QCOMPARE(text(window, "stcDC1"), QStringLiteral("50.00%"));
    // Text read-out windows name the LED's mode in a label. The others highlight a row per LED:
    // the Off row starts highlighted, while the PWM1 row keeps the normal style.
    if (chip.readout == LedReadout::Text) {
        QCOMPARE(text(window, "lblLED0"), texts[2]);
    } else {
        const bool pca9530 = caption.startsWith("PCA9530");
        QLabel* off = control<QLabel>(window, pca9530 ? "lblOff" : "lblLED0Off");
        QVERIFY(off->styleSheet().contains(chip.rows.highlight));
        QVERIFY(control<QLabel>(window, pca9530 ? "lblPWM1Rate" : "lblLED0PWM1")
                    ->styleSheet()
                    .contains(chip.rows.normal));
        QCOMPARE(control<QLabel>(window, "lblLED1PWM0")->text(), QStringLiteral("PWM0 Rate"));
    }
    // Every switch at the "off" code.
    for (int led = 0; led < chip.leds; ++led)
        QCOMPARE(control<QSlider>(window, QStringLiteral("vswLED%1").arg(led))->value(),
                 chip.blinker ? 1 : 0);
    // Period 1 starts at 255 on blinker chips and at 0 otherwise, matching the FF or 00 shown in
    // its register.
    QCOMPARE(control<QSlider>(window, "trbPeriod1")->value(), chip.blinker ? 255 : 0);
    QCOMPARE(control<QSlider>(window, "trbDC0")->value(), 128);
    // The PCA9531 row expects no text because that window leaves its list unselected; the list
    // length comes from the chip's table.
    QCOMPARE(window->addressList()->currentText(), address);
    QCOMPARE(window->addressList()->count(), chip.addressCount);
    QCOMPARE(window->addressList()->toolTip(), hints[0]);
    QCOMPARE(control<QWidget>(window, "btnAutoWrite")->toolTip(), hints[1]);
    QCOMPARE(control<QWidget>(window, "grbLEDSelect")->toolTip(), hints[2]);
    QCOMPARE(control<QWidget>(window, "trbDC1")->toolTip(),
             QStringLiteral("Change the Duty Cyle of PWM1"));
    QCOMPARE(control<QAbstractButton>(window, "btnAutoWrite")->text(),
             QStringLiteral("Auto Write On"));
    // Captions of the register group and its labels.
    const bool twoLeds = chip.leds == 2;
    // Only the two-LED windows leave "(hex)" out of the group title; the PCA9532 labels carry a
    // leading space.
    QCOMPARE(control<QGroupBox>(window, "grbRegisters")->title(),
             twoLeds ? QStringLiteral("Registers") : QStringLiteral("Registers (hex)"));
    const QString prefix = caption.startsWith("PCA9532") ? QStringLiteral(" ") : QString();
    QCOMPARE(text(window, "lblPrescaler1"), prefix + "Frequency Prescaler 1");
    QCOMPARE(text(window, "lblLEDSelect03"),
             prefix + (twoLeds ? "LED Selector 0-1" : "LED Selector 0-3"));
    if (chip.leds == 16) {
        QCOMPARE(text(window, "Label1"), prefix + "Input Register");
        QCOMPARE(text(window, "lblLEDSelect1215"), prefix + "LED Selector 12-15");
        QCOMPARE(text(window, "stcLED9"), QStringLiteral("LED 9"));
        QCOMPARE(text(window, "stcLED10"), QStringLiteral("LED10"));
    }
}

void LedSelectorTest::addressList() {
    Rig rig("PCA9530", false);
    // The PCA9530 window opens at 0xC2, while item 0 of its list is 0xC0.
    QCOMPARE(rig.window->unit().DeviceAddress, 0xC2);
    QCOMPARE(rig.window->addressList()->itemText(0), QStringLiteral("0xC0"));
    rig.pick(0);
    QCOMPARE(rig.window->unit().DeviceAddress, 0xC0);
    // Choosing an address only changes where the next frames go; nothing is sent on selection.
    QVERIFY(rig.sim.frames().empty());
    // The read goes to the newly picked address (C0/C1) and is sent even though no chip is there.
    rig.click("btnReadInput");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 40 00 01 00 01 C0 C1 00"});

    Rig wide("PCA9552", false);
    wide.pick(7);
    // Items step by two addresses: item 7 is 0xC0 + 2 × 7 = 0xCE.
    QCOMPARE(wide.window->unit().DeviceAddress, 0xCE);
    QCOMPARE(wide.window->addressList()->itemText(7), QStringLiteral("0xCE"));

    // The PCA9531 window selects nothing itself; its launcher does.
    SimFrame sim;
    // The address is set on the window's static unit before the window is built, so the check
    // below shows the window neither selects an item nor overwrites that address.
    PCA9531::Unit.DeviceAddress = 0x42;
    auto* window = new TfrmPCA9531(sim.frame.get());
    window->showInFrame();
    QCOMPARE(window->addressList()->currentIndex(), -1);
    QCOMPARE(PCA9531::Unit.DeviceAddress, 0x42);
}

QTEST_MAIN(LedSelectorTest)
#include "selector_qtest.moc"
