// The 8-, 16- and 24-channel PWM driver windows and the PCA9685 window on the simulated adapter:
// exact frames of every transfer kind, which failed writes switch Auto Write off (by a chip that
// does not answer), the read-outs, reads that fail or come with a failed status (nothing
// changes), Read All and the reset applied without writing back, the channels on their tabs, the
// register exports against their golden files, a cancelled and a failed export.

#include "support/FullDisk.h"
#include "support/LedRig.h"

#include "emulator/chips/expanders.h"
#include "emulator/chips/ledDrivers.h"
#include "emulator/chips/ledPca9685.h"
#include "link/Frames.h"
#include "panels/led/PCA9626.h"
#include "panels/led/PCA9634.h"
#include "panels/led/PCA9635.h"
#include "panels/led/PCA9685.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kelmora;

namespace {
// The four windows under test. The data rows store a Kind as an int and the tests cast it back, so
// the order of the enumerators is what each row's int means.
enum class Kind { PCA9634, PCA9635, PCA9626, PCA9685 };

// Gives the model name used to name rows and, for the three PCA963x kinds, to look up the chip
// type in Rig. The final empty return is reached only by a value outside the four enumerators.
const char* modelOf(Kind kind) {
    switch (kind) {
    case Kind::PCA9634:
        return "PCA9634";
    case Kind::PCA9635:
        return "PCA9635";
    case Kind::PCA9626:
        return "PCA9626";
    case Kind::PCA9685:
        return "PCA9685";
    }
    return "";
}

// One simulated frame with one open device window and at most one chip behind it. driver is set
// for the three PCA963x windows and pca9685 for the PCA9685. Both stay null when the Rig is built
// without a chip.
struct Rig {
    SimFrame sim;
    DeviceWindow* window = nullptr;
    Pca963xChip* driver = nullptr;
    Pca9685Chip* pca9685 = nullptr;

    // Opens the window before any chip sits on the bus. With withChip false nothing answers at
    // 0x60, so every write to C0 gets no acknowledge. The Auto Write, address and failed-read
    // tests depend on that.
    explicit Rig(Kind kind, bool withChip = true) {
        MainFrame* frame = sim.frame.get();
        switch (kind) {
        case Kind::PCA9634:
            window = new TfrmPCA9634(frame);
            break;
        case Kind::PCA9635:
            window = new TfrmPCA9635(frame);
            break;
        case Kind::PCA9626:
            window = new TfrmPCA9626(frame);
            break;
        case Kind::PCA9685:
            window = new TfrmPCA9685(frame);
            break;
        }
        window->showInFrame();
        addReservedAddressResponders(sim.bus());
        if (withChip) {
            if (kind == Kind::PCA9685)
                pca9685 = &sim.add<Pca9685Chip>(0x60, "PCA9685");
            else
                driver = &addPca963x(sim.bus(), 0x60, *findPca963xType(modelOf(kind)));
        } else if (kind != Kind::PCA9685) {
            addPca963x(sim.bus(), 0x70, *findPca963xType(modelOf(kind))); // the reset call
        }
        // Drains the frames the window sent while opening, so a test's first frames() call shows
        // only what its own actions sent.
        sim.frames();
    }
    // Looks up a control in the window by object name. T defaults to QWidget for callers that only
    // need the widget.
    template <class T = QWidget> T* get(const QString& name) { return control<T>(window, name); }
    QString text(const QString& name) { return ::text(window, name); }
    AutoWriteBox* autoWrite() { return get<AutoWriteBox>(QStringLiteral("chbAutoWrite")); }
    void press(const QString& name) { get<QAbstractButton>(name)->click(); }
    // QSlider::setValue emits valueChanged only when the value differs, so sliding to the current
    // position runs no handler and sends nothing.
    void slide(const QString& name, int position) { get<QSlider>(name)->setValue(position); }
    QStringList frames() { return hexFrames(sim.frames()); }

    // The user works control `name` once (a click, a new item, a new value, two typed digits).
    void work(const QString& name) {
        // Each kind of control gets a change sure to differ from its state. A slider goes to 50
        // (0x32, the byte in the expected frames), or to 51 if already at 50. A list goes to item
        // 1, or to 2 if on 1. A spin box rises by one and an edit becomes C6. HtmlCheckBox is
        // tried before QAbstractButton so its own click is used; any other widget ends the run
        // through qFatal.
        QWidget* widget = get(name);
        if (auto* slider = qobject_cast<QSlider*>(widget))
            slider->setValue(slider->value() == 50 ? 51 : 50);
        else if (auto* html = qobject_cast<HtmlCheckBox*>(widget))
            html->click();
        else if (auto* box = qobject_cast<QAbstractButton*>(widget))
            box->click();
        else if (auto* list = qobject_cast<QComboBox*>(widget))
            ::choose(window, name.toLatin1().constData(), list->currentIndex() == 1 ? 2 : 1);
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            spin->setValue(spin->value() + 1);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(QStringLiteral("C6"));
        else
            qFatal("cannot work %s", qPrintable(name));
    }

    // Every value the window's controls hold.
    QStringList shown() {
        // Snapshot of every named control as name=value, in findChildren order. Labels and group
        // titles are included, so a recaption counts as a change. Two calls on an unchanged window
        // give equal lists, which the before/after comparisons rely on.
        QStringList values;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue; // the parts of composite controls
            if (auto* slider = qobject_cast<QSlider*>(widget))
                values << name + '=' + QString::number(slider->value());
            else if (auto* html = qobject_cast<HtmlCheckBox*>(widget))
                values << name + '=' + QString::number(html->isChecked()) + html->caption();
            else if (auto* box = qobject_cast<QCheckBox*>(widget))
                values << name + '=' + QString::number(box->isChecked()) + box->text();
            else if (auto* list = qobject_cast<QComboBox*>(widget))
                values << name + '=' + QString::number(list->currentIndex());
            else if (auto* spin = qobject_cast<QSpinBox*>(widget))
                values << name + '=' + QString::number(spin->value());
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                values << name + '=' + edit->text();
            else if (auto* label = qobject_cast<QLabel*>(widget))
                values << name + '=' + label->text();
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                values << name + '=' + group->title();
        }
        return values;
    }
};

// Joins `times` copies with single spaces, e.g. repeat("00", 3) gives "00 00 00". Zero copies give
// an empty string, and callers put the spaces around the call themselves, as in "05 " +
// repeat(...) + " FF".
QString repeat(const char* bytes, int times) {
    QStringList all;
    for (int i = 0; i < times; ++i)
        all << QString::fromLatin1(bytes);
    return all.join(' ');
}

// An unreadable file yields the text <missing>, so a comparison with a golden file fails with a
// readable value instead of matching another empty read.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Golden files live in a golden directory beside the test source, found through
// QT_TESTCASE_SOURCEDIR, so the result does not depend on the working directory.
QByteArray golden(const char* name) {
    return fileBytes(QStringLiteral(QT_TESTCASE_SOURCEDIR "/golden/") + QString::fromLatin1(name));
}

// Queues the path as the answer to the next file dialog, then triggers the window's export action.
// Triggering the action with nothing queued acts as a cancelled dialog, as exportCancelledOrFailed
// shows.
void exportTo(Rig& rig, const QString& path) {
    rig.sim.dialogs.files.push_back({path});
    rig.window->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
}

// One transfer kind of one window: what the user does and the frames it sends.
struct FrameCase {
    // Row name in the exactFrames data.
    const char* name;
    Kind kind;
    // Runs once on a fresh Rig whose chip answers at C0.
    std::function<void(Rig&)> act;
    // Every frame expected after the constructor drained the opening ones, in order, as hex byte
    // strings.
    QStringList frames;
};

// Twelve leading bytes, ending with sub-addresses E2 E4 E8 and all-call E0, then sixteen groups of
// 00 00 00 10, one per LED. In each group the ON and OFF counts are zero and the OFF high byte
// carries 10. The odd-address case repeats this frame with LED 1's ON count changed to 01.
const QString pca9685WriteAll =
    QStringLiteral("02 00 00 47 C0 00 31 04 E2 E4 E8 E0 ") + repeat("00 00 00 10", 16);

// Built once, on first use. exactFrames_data numbers its rows by position in this vector, so rows
// and cases stay aligned when the list is edited. In "PCA9685 odd address", C1 typed in the
// address edit still gives frames to C0. There trbDC2 writes register 6 + 2 × 2 = 0x0A with count
// 1, as low byte 01 and high byte 00.
const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases{
        {"PCA9634 Read All",
         Kind::PCA9634,
         [](Rig& r) { r.press("btnReadAll"); },
         {"01 40 00 01 00 12 C0 C1 80"}},
        {"PCA9634 Write All",
         Kind::PCA9634,
         [](Rig& r) { r.press("btnWriteAll"); },
         {"01 00 00 13 C0 80 91 05 " + repeat("00", 8) + " FF 00 00 00 E2 E4 E8 E0"}},
        {"PCA9634 reset",
         Kind::PCA9634,
         [](Rig& r) { r.press("AdvGlowButton1"); },
         {"01 00 00 02 06 A5 5A"}},
        {"PCA9634 sub-address",
         Kind::PCA9634,
         [](Rig& r) { type(r.window, "edtSUBADR2", "E6"); },
         {"01 00 00 02 C0 0F E6"}},
        {"PCA9635 Read All",
         Kind::PCA9635,
         [](Rig& r) { r.press("btnReadAll"); },
         {"01 40 00 01 00 1C C0 C1 80"}},
        {"PCA9635 Write All",
         Kind::PCA9635,
         [](Rig& r) { r.press("btnWriteAll"); },
         {"01 00 00 1D C0 80 91 05 " + repeat("00", 16) + " FF 00 00 00 00 00 E2 E4 E8 E0"}},
        {"PCA9635 reset",
         Kind::PCA9635,
         [](Rig& r) { r.press("AdvGlowButton2"); },
         {"01 00 00 02 06 A5 5A"}},
        {"PCA9635 channel 9",
         Kind::PCA9635,
         [](Rig& r) { r.slide("trbDC9", 0x4D); },
         {"01 00 00 02 C0 0B 4D"}},
        {"PCA9626 Read All",
         Kind::PCA9626,
         [](Rig& r) { r.press("btnReadAll"); },
         {"01 40 00 01 00 27 C0 C1 80"}},
        {"PCA9626 Write All",
         Kind::PCA9626,
         [](Rig& r) { r.press("btnWriteAll"); },
         {"01 00 00 28 C0 80 91 05 " + repeat("00", 24) + " FF 00 00 " + repeat("00", 6) +
          " E2 E4 E8 E0"}},
        {"PCA9626 reset",
         Kind::PCA9626,
         [](Rig& r) { r.press("btnReset"); },
         {"01 00 00 02 06 A5 5A"}},
        {"PCA9626 channel 17",
         Kind::PCA9626,
         [](Rig& r) { r.slide("trbDC17", 0x21); },
         {"01 00 00 02 C0 13 21"}},
        {"PCA9626 INVRT then Write All",
         Kind::PCA9626,
         [](Rig& r) {
             r.get<HtmlCheckBox>("chbINVRT")->click();
             r.press("btnWriteAll");
         },
         {"01 00 00 02 C0 01 15", "01 00 00 28 C0 80 91 15 " + repeat("00", 24) + " FF 00 00 " +
                                      repeat("00", 6) + " E2 E4 E8 E0"}},
        {"PCA9626 Send Chase without Auto Write",
         Kind::PCA9626,
         [](Rig& r) {
             r.autoWrite()->click();
             r.get<QSpinBox>("spnChase")->setValue(7);
             r.press("btnSendChase");
         },
         {"01 00 00 02 C0 1C 07"}},
        {"PCA9685 pair",
         Kind::PCA9685,
         [](Rig& r) { r.slide("trbDC0", 0x123); },
         {"01 00 00 03 C0 06 23 01"}},
        {"PCA9685 Full On of LED 3",
         Kind::PCA9685,
         [](Rig& r) {
             r.press("chbLEDOn3");
             r.press("chbLEDOn3");
         },
         {"01 00 00 03 C0 12 00 10", "01 00 00 03 C0 12 00 00"}},
        {"PCA9685 ALL_LED_OFF",
         Kind::PCA9685,
         [](Rig& r) { r.slide("trbAllOff", 0x800); },
         {"01 00 00 03 C0 FC 00 18"}},
        {"PCA9685 PRE_SCALE",
         Kind::PCA9685,
         [](Rig& r) { r.slide("trbPrescale", 3); },
         {"01 00 00 02 C0 FE 03"}},
        {"PCA9685 MODE1",
         Kind::PCA9685,
         [](Rig& r) { r.get<HtmlCheckBox>("chbEXTCLK")->click(); },
         {"01 00 00 02 C0 00 71"}},
        {"PCA9685 Write All",
         Kind::PCA9685,
         [](Rig& r) { r.press("btnWriteAll"); },
         {pca9685WriteAll}},
        {"PCA9685 Read All",
         Kind::PCA9685,
         [](Rig& r) { r.press("btnReadAll"); },
         {"01 00 00 02 C0 00 31", "01 40 00 01 00 46 C0 C1 00", "01 40 00 01 00 01 C0 C1 FE"}},
        {"PCA9685 reset",
         Kind::PCA9685,
         [](Rig& r) { r.press("AdvGlowButton2"); },
         {"01 00 00 01 00 06"}},
        {"PCA9685 odd address",
         Kind::PCA9685,
         [](Rig& r) {
             r.get<QLineEdit>("edtAddress")->setText(QStringLiteral("C1"));
             r.slide("trbDC2", 1);
             r.press("btnWriteAll");
             r.press("btnReadAll");
         },
         {"01 00 00 03 C0 0A 01 00",
          "02 00 00 47 C0 00 31 04 E2 E4 E8 E0 00 00 00 10 01 00 00 10 " +
              repeat("00 00 00 10", 14),
          "01 00 00 02 C0 00 31", "01 40 00 01 00 46 C0 C1 00", "01 40 00 01 00 01 C0 C1 FE"}},
    };
    // The PCA9685 Read All sends three frames: a MODE1 write of 31, then two reads. The PCA9626
    // chase case first clicks Auto Write off, so the spin box sends nothing and only the Send
    // Chase button's frame appears.
    return cases;
}
} // namespace

// QtTest runs the private slots as test functions in declaration order. Each *_data slot supplies
// the rows of its test, and init runs before every test function.
class PwmWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Sets the C locale as the default before every test function, so locale-aware number
    // formatting gives the decimal points the read-out texts are compared against.
    void init() { QLocale::setDefault(QLocale::c()); }
    void exactFrames_data();
    void exactFrames();
    void everyControlWritesItsRegister_data();
    void everyControlWritesItsRegister();
    void autoWritePolicy_data();
    void autoWritePolicy();
    void readOuts_data();
    void readOuts();
    void failedReadsChangeNothing_data();
    void failedReadsChangeNothing();
    void readAllAppliesWithoutWritingBack();
    void pca9685ReadAll();
    void resetRestoresStartValuesOnlyOnSuccess();
    void channelsOnTheirTabs();
    void addressEditDropsBitZero();
    void nonHexAddressEndsTheHandler_data();
    void nonHexAddressEndsTheHandler();
    void outneElevenIsShownAndKept_data();
    void outneElevenIsShownAndKept();
    void pca9626ModeClickRecaptionsEveryBox();
    void exportsMatchTheirGoldenFiles_data();
    void exportsMatchTheirGoldenFiles();
    void exportCancelledOrFailed();
    void fileMenu();
};

// One row per frame case, named after it and carrying only its index into frameCases.
void PwmWindowsTest::exactFrames_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < frameCases().size(); ++i)
        QTest::newRow(frameCases()[i].name) << int(i);
}

// A fresh Rig per row, so the frames compared are exactly those sent by the case's actions.
void PwmWindowsTest::exactFrames() {
    QFETCH(int, index);
    const FrameCase& c = frameCases()[std::size_t(index)];
    Rig rig(c.kind);
    c.act(rig);
    QCOMPARE(rig.frames(), c.frames);
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
}

// One row per window kind, named after its model.
void PwmWindowsTest::everyControlWritesItsRegister_data() {
    QTest::addColumn<int>("kind");
    for (const Kind kind : {Kind::PCA9634, Kind::PCA9635, Kind::PCA9626, Kind::PCA9685})
        QTest::newRow(modelOf(kind)) << int(kind);
}

void PwmWindowsTest::everyControlWritesItsRegister() {
    // Each control once, with Auto Write on: the register of its row and the value it makes,
    // and "Transmission successful".
    QFETCH(int, kind);
    Rig rig(static_cast<Kind>(kind));
    QStringList expected;
    QStringList sent;
    // Works the control once, records the frames it sent beside the frame expected, and checks the
    // status. Both lists are compared once, after all controls have run. A control that sent
    // nothing shows as an empty entry; one that sent two frames shows them joined by " | ".
    const auto expect = [&](const QString& control, const QString& frame) {
        rig.work(control);
        sent << control + ": " + rig.frames().join(" | ");
        expected << control + ": " + frame;
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
    };
    // Two-digit upper-case hex, e.g. 10 gives 0A and 255 gives FF.
    const auto hex = [](int value) {
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    };
    if (kind == int(Kind::PCA9685)) {
        for (int k = 0; k < PCA9685::Columns; ++k) {
            // Column k's low register is 6 + 2k, e.g. k = 3 gives 0x0C. Sliding to 50 sends that
            // byte with the high byte as it stands. Odd columns send 10, since their full bit
            // starts set (the 00 00 00 10 groups of Write All). Even columns send 00.
            const int low = 6 + 2 * k;
            const QString full = k % 2 ? QStringLiteral("10") : QStringLiteral("00");
            expect(QStringLiteral("trbDC%1").arg(k),
                   QStringLiteral("01 00 00 03 C0 %1 32 %2").arg(hex(low), full));
            // Then the column's Full box toggles 0x10 in that high byte, keeping the count at 32.
            // On an even (ON) column chbLEDOn sets it, giving 10. On an odd (OFF) column chbLEDOff
            // clears it, giving 00. k / 2 is the LED, so column 5 uses LED 2's Off box.
            expect(k % 2 ? QStringLiteral("chbLEDOff%1").arg(k / 2)
                         : QStringLiteral("chbLEDOn%1").arg(k / 2),
                   QStringLiteral("01 00 00 03 C0 %1 32 %2").arg(hex(low), k % 2 ? "00" : "10"));
        }
        // The controls run in this order, and each frame carries the register as left by all
        // earlier clicks. MODE1 goes 31 → 30 (All Call off) → 32 → 36 → 3E (sub-address boxes) →
        // 2E (Sleep clears 10) → 6E → EE. MODE2 goes 04 → 00 → 08 → 18 → 19. Reordering rows
        // changes the expected bytes.
        const std::pair<const char*, const char*> others[] = {
            {"chbAllCall", "01 00 00 02 C0 00 30"},
            {"chbSUB3", "01 00 00 02 C0 00 32"},
            {"chbSUB2", "01 00 00 02 C0 00 36"},
            {"chbSUB1", "01 00 00 02 C0 00 3E"},
            {"chbSleep", "01 00 00 02 C0 00 2E"},
            {"chbEXTCLK", "01 00 00 02 C0 00 6E"},
            {"chbRestart", "01 00 00 02 C0 00 EE"},
            {"chbOUTDRV", "01 00 00 02 C0 01 00"},
            {"chbOCH", "01 00 00 02 C0 01 08"},
            {"chbINVRT", "01 00 00 02 C0 01 18"},
            {"cmbOUTNE", "01 00 00 02 C0 01 19"},
            {"edtSUBADR1", "01 00 00 02 C0 02 C6"},
            {"edtSUBADR2", "01 00 00 02 C0 03 C6"},
            {"edtSUBADR3", "01 00 00 02 C0 04 C6"},
            {"edtAllCall", "01 00 00 02 C0 05 C6"},
            {"trbAllOn", "01 00 00 03 C0 FA 32 10"},
            {"chbAll_LED_On", "01 00 00 03 C0 FA 32 00"},
            {"trbAllOff", "01 00 00 03 C0 FC 32 10"},
            {"chbAll_LED_Off", "01 00 00 03 C0 FC 32 00"},
            {"trbPrescale", "01 00 00 02 C0 FE 32"}};
        for (const auto& [control, frame] : others)
            expect(QString::fromLatin1(control), QString::fromLatin1(frame));
    } else {
        // The PCA963x windows share PwmDriverWindow and take every register number from its
        // layout, so one loop covers 8, 16 or 24 channels.
        auto* driver = static_cast<PwmDriverWindow*>(rig.window);
        const PwmDriver::Layout& layout = driver->layout();
        // Channel n's PWM register is 2 + n, e.g. channel 9 of the PCA9635 is 0x0B, matching its
        // frame case.
        for (int n = 0; n < layout.channels; ++n)
            expect(QStringLiteral("trbDC%1").arg(n),
                   QStringLiteral("01 00 00 02 C0 %1 32").arg(hex(2 + n)));
        // The group PWM and group frequency registers also come from the layout, since they move
        // with the channel count.
        expect(QStringLiteral("trbGRPPWM"),
               QStringLiteral("01 00 00 02 C0 %1 32").arg(hex(layout.groupPwm())));
        expect(QStringLiteral("trbGRPFREQ"),
               QStringLiteral("01 00 00 02 C0 %1 32").arg(hex(layout.groupFreq())));
        // Each list sets its LED's two bits of its LEDOUT register to 01.
        for (int n = 0; n < layout.channels; ++n)
            expect(QStringLiteral("cmbLED%1").arg(n),
                   QStringLiteral("01 00 00 02 C0 %1 %2")
                       .arg(hex(layout.firstLedOut() + n / 4), hex(0x55 >> (2 * (3 - n % 4)))));
        // In the list loop above, each LEDOUT register builds up from 00: LED 0 gives 01, LED 1
        // adds its field for 05, LED 2 gives 15 and LED 3 gives 55. The next register then starts
        // again at 01. These four edits write C6 to consecutive registers from the layout's first
        // sub-address.
        const char* edits[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
        for (int n = 0; n < 4; ++n)
            expect(QString::fromLatin1(edits[n]),
                   QStringLiteral("01 00 00 02 C0 %1 C6").arg(hex(layout.firstSubAddress() + n)));
        // The mode boxes one after the other from 91 / 05 (the PCA9626 adds 80 and 05 itself).
        const bool wide = kind == int(Kind::PCA9626);
        // From 91/05 each box flips one bit, and the flips accumulate. Sleep clears 10, giving 81.
        // SUB1 to SUB3 set 08, 04 and 02, giving 89, 8D and 8F. All Call clears 01, giving 8E.
        // MODE2 then gains 20, 10 and 08, giving 25, 35 and 3D.
        const std::pair<const char*, const char*> modes[] = {
            {"chbSleep", "00 81"}, {"chbSUB1", "00 89"},    {"chbSUB2", "00 8D"},
            {"chbSUB3", "00 8F"},  {"chbAllCall", "00 8E"}, {"chbGroupControl", "01 25"},
            {"chbINVRT", "01 35"}, {"chbOCH", "01 3D"}};
        for (const auto& [control, frame] : modes)
            expect(QString::fromLatin1(control),
                   QStringLiteral("01 00 00 02 C0 ") + QString::fromLatin1(frame));
        // On the 8- and 16-channel windows OUTDRV clears 04 (3D becomes 39). The list sits on item
        // 1 because the low bits are 01, so it moves to item 2, giving 3A. The PCA9626 instead
        // raises the chase spin box from 0 to 1, and Send Chase resends that 01 to register 1C.
        if (!wide) {
            expect(QStringLiteral("chbOUTDRV"), QStringLiteral("01 00 00 02 C0 01 39"));
            expect(QStringLiteral("cmbOUTNE"), QStringLiteral("01 00 00 02 C0 01 3A"));
        } else {
            expect(QStringLiteral("spnChase"), QStringLiteral("01 00 00 02 C0 1C 01"));
            expect(QStringLiteral("btnSendChase"), QStringLiteral("01 00 00 02 C0 1C 01"));
        }
    }
    // One comparison covers every control of the window.
    QCOMPARE(sent, expected);
    // Auto Write's own caption follows its clicks.
    rig.autoWrite()->click();
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write Off"));
    rig.autoWrite()->click();
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write On"));
}

// Each row names a window and one control whose work sends a single write. switchesOff says
// whether that write failing leaves Auto Write unchecked.
void PwmWindowsTest::autoWritePolicy_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("switchesOff");
    const struct {
        Kind kind;
        std::vector<const char*> off;
        std::vector<const char*> on;
    } table[] = {
        {Kind::PCA9634,
         {"trbDC0", "trbDC7", "trbGRPPWM", "trbGRPFREQ"},
         {"chbSleep", "chbSUB2", "chbOCH", "chbOUTDRV", "cmbOUTNE", "cmbLED5", "edtSUBADR2"}},
        {Kind::PCA9635,
         {"trbDC0", "trbDC9", "trbDC15", "trbGRPPWM", "trbGRPFREQ"},
         {"chbAllCall", "chbINVRT", "chbOUTDRV", "cmbOUTNE", "cmbLED14", "edtAllCall"}},
        {Kind::PCA9626,
         {"chbSleep", "chbSUB1", "chbOCH", "chbGroupControl", "trbDC17", "trbDC23", "trbGRPPWM",
          "trbGRPFREQ", "spnChase", "cmbLED23", "edtSUBADR1"},
         {"btnSendChase"}},
        {Kind::PCA9685,
         {"trbDC0", "trbDC31"},
         {"chbLEDOn3", "chbLEDOff7", "chbAll_LED_On", "trbAllOn", "trbAllOff", "trbPrescale",
          "chbEXTCLK", "chbRestart", "chbINVRT", "cmbOUTNE", "edtSUBADR3"}},
    };
    // Row names join model and control, e.g. "PCA9685 trbDC31".
    for (const auto& row : table) {
        for (const char* control : row.off)
            QTest::addRow("%s %s", modelOf(row.kind), control)
                << int(row.kind) << QString::fromLatin1(control) << true;
        for (const char* control : row.on)
            QTest::addRow("%s %s", modelOf(row.kind), control)
                << int(row.kind) << QString::fromLatin1(control) << false;
    }
}

// The chip-less Rig makes the single frame end in an address NACK. Both the box's checked state
// and its caption are then checked, so they must agree.
void PwmWindowsTest::autoWritePolicy() {
    QFETCH(int, kind);
    QFETCH(QString, control);
    QFETCH(bool, switchesOff);
    Rig rig(static_cast<Kind>(kind), false); // nobody answers at C0
    rig.work(control);
    QCOMPARE(rig.sim.frames().size(), std::size_t(1));
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QCOMPARE(rig.autoWrite()->isChecked(), !switchesOff);
    QCOMPARE(rig.autoWrite()->text(),
             switchesOff ? QStringLiteral("Auto Write Off") : QStringLiteral("Auto Write On"));
}

void PwmWindowsTest::readOuts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box"); // a Full box checked first, or empty
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("shown"); // name=text of the read-outs
    // Each row slides one control, optionally after pressing a Full box, and lists the read-outs
    // it must produce with their exact texts.
    const auto row = [](const char* name, Kind kind, const char* box, const char* slider,
                        int position, QStringList shown) {
        QTest::newRow(name) << int(kind) << QString::fromLatin1(box) << QString::fromLatin1(slider)
                            << position << shown;
    };
    // 128 of 256 steps reads 50.00. The PCA9634's channel read-out puts a space before the percent
    // sign, while the channel read-outs of the other three windows do not.
    row("PCA9634 channel", Kind::PCA9634, "", "trbDC7", 128, {"lblPWM7=0x80", "stcDC7=50.00 %"});
    row("PCA9634 GRPPWM", Kind::PCA9634, "", "trbGRPPWM", 128,
        {"lblGRPPWM=0x80", "edtGRPPWM=50.00 %"});
    // GRPFREQ reads (value + 1) / 24 seconds: 23 gives 24 / 24 = 1.00 sec, and 255 further down
    // gives 256 / 24 = 10.67 sec.
    row("PCA9634 GRPFREQ", Kind::PCA9634, "", "trbGRPFREQ", 23,
        {"lblGRPFREQ=0x17", "edtGRPFREQ=1.00 sec"});
    row("PCA9635 channel", Kind::PCA9635, "", "trbDC9", 128, {"lblPWM9=0x80", "stcDC9=50.00%"});
    row("PCA9635 GRPPWM", Kind::PCA9635, "", "trbGRPPWM", 128, {"edtGRPPWM=50.00 %"});
    // 255 of 256 gives 99.61%. The PCA9685's 12-bit counts use 4096 steps, so 2048 gives 50.00%
    // and 4095 gives 99.98%.
    row("PCA9626 channel", Kind::PCA9626, "", "trbDC17", 255, {"lblPWM17=0xFF", "stcDC17=99.61%"});
    row("PCA9626 GRPFREQ", Kind::PCA9626, "", "trbGRPFREQ", 255, {"edtGRPFREQ=10.67 sec"});
    row("PCA9685 half", Kind::PCA9685, "", "trbDC0", 2048, {"lblPWM0=0800", "stcDC0=50.00%"});
    row("PCA9685 4095", Kind::PCA9685, "", "trbDC4", 4095, {"lblPWM4=0FFF", "stcDC4=99.98%"});
    // LED 2's Full On box sets 0x1000 in column 4's value, so the hex read-out shows 1FFF while
    // the percentage still comes from the 0FFF count.
    row("PCA9685 4095 full", Kind::PCA9685, "chbLEDOn2", "trbDC4", 4095,
        {"lblPWM4=1FFF", "stcDC4=99.98%"});
    // Column 1 is LED 0's OFF count, whose full bit starts set, so position 0 reads 1000 yet
    // 0.00%. Likewise ALL_LED_ON at 2048 reads 1800.
    row("PCA9685 OFF column at 0", Kind::PCA9685, "", "trbDC1", 0,
        {"lblPWM1=1000", "stcDC1=0.00%"});
    row("PCA9685 ALL_LED_ON", Kind::PCA9685, "", "trbAllOn", 2048,
        {"lblAllOnValue=1800", "lblAllOnPercent=50.00%"});
    // The expected frequencies fit 25,000,000 / (4096 × (prescale + 1)), rounded to whole hertz.
    // So 3 gives 1525.9 → 1526, 255 gives 23.8 → 24, and 30 gives 196.9 → 197.
    row("PCA9685 prescale 3", Kind::PCA9685, "", "trbPrescale", 3,
        {"lblPrescale=0x03", "lblFrequency=1526 Hz"});
    row("PCA9685 prescale 255", Kind::PCA9685, "", "trbPrescale", 255,
        {"lblPrescale=0xFF", "lblFrequency=24 Hz"});
    row("PCA9685 prescale 30", Kind::PCA9685, "", "trbPrescale", 30,
        {"lblPrescale=0x1E", "lblFrequency=197 Hz"});
}

void PwmWindowsTest::readOuts() {
    QFETCH(int, kind);
    QFETCH(QString, box);
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(QStringList, shown);
    Rig rig(static_cast<Kind>(kind));
    if (!box.isEmpty())
        rig.press(box);
    rig.slide(slider, position == 100 ? 101 : 100); // away first, so the change runs
    rig.slide(slider, position);
    QStringList now;
    // Each expected entry names its read-out before the '='. Its live text is fetched and rebuilt
    // as name=text, so a mismatch shows which read-out differs.
    for (const QString& readOut : shown)
        now << readOut.section('=', 0, 0) + '=' + rig.text(readOut.section('=', 0, 0));
    QCOMPARE(now, shown);
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
}

void PwmWindowsTest::failedReadsChangeNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("way");
    // Three ways per kind, numbered 0 to 2 in the way column.
    for (const Kind kind : {Kind::PCA9634, Kind::PCA9635, Kind::PCA9626, Kind::PCA9685}) {
        QTest::addRow("%s nobody answers", modelOf(kind)) << int(kind) << 0;
        QTest::addRow("%s ignore-acknowledge", modelOf(kind)) << int(kind) << 1;
        QTest::addRow("%s short reply", modelOf(kind)) << int(kind) << 2;
    }
}

void PwmWindowsTest::failedReadsChangeNothing() {
    // The status byte alone, a whole reply with a failed status (the adapter's ignore-acknowledge
    // mode: status 11 and bytes of FF) and a reply one byte short: no control changes.
    QFETCH(int, kind);
    QFETCH(int, way);
    // Only way 2, the short reply, has a chip at C0. Ways 0 and 1 leave the address unanswered,
    // and way 1 also turns on the adapter's ignore-acknowledge mode.
    Rig rig(static_cast<Kind>(kind), way == 2);
    // Seeds register values that differ from the window's start values, so a partial reply that
    // got applied would show in the snapshot.
    if (rig.driver)
        rig.driver->setReg(2, 0x44);
    if (rig.pca9685)
        rig.pca9685->setReg(0xFE, 0x79);
    if (way == 1)
        rig.sim.kit.adapter(rig.sim.id).firmware().receive(Frame::setIgnoreAck(true));
    if (way == 2)
        rig.sim.fault(Fault::ShortIn, true);
    const QStringList before = rig.shown();
    rig.press("btnReadAll");
    QCOMPARE(rig.shown(), before);
    // Auto Write stays checked: a failed read is not among the failed writes that switch it off.
    QVERIFY(rig.autoWrite()->isChecked());
    QVERIFY(rig.sim.status() != statusText(Status::Success));
}

void PwmWindowsTest::readAllAppliesWithoutWritingBack() {
    Rig rig(Kind::PCA9634);
    // PWM registers 2 to 9 get reg × 16. Channel 7 (register 9) therefore holds 0x90 = 144, which
    // reads 144 / 256 = 56.25 %.
    for (std::uint8_t reg = 2; reg < 10; ++reg)
        rig.driver->setReg(reg, static_cast<std::uint8_t>(reg * 16));
    rig.driver->setReg(0x0D, 0xE4); // LEDs 4 to 7: 0, 1, 2, 3
    // MODE2 0x1A has 08 set, which gives the OCH caption checked below. Register 0x0F, SUBADR2 in
    // this window's Write All order, gets EA.
    rig.driver->setReg(0x01, 0x1A);
    rig.driver->setReg(0x0F, 0xEA);
    rig.press("btnReadAll");
    // One read frame and nothing after it: the values are applied to the controls without any
    // write back.
    QCOMPARE(rig.frames(), QStringList{"01 40 00 01 00 12 C0 C1 80"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    QCOMPARE(rig.get<QSlider>("trbDC7")->value(), 0x90);
    QCOMPARE(rig.text("stcDC7"), QStringLiteral("56.25 %"));
    for (int n = 4; n < 8; ++n)
        QCOMPARE(rig.get<QComboBox>(QStringLiteral("cmbLED%1").arg(n))->currentIndex(), n - 4);
    // The window's static register image holds the values as read. The LEDOUT group keeps its
    // plain title, while Mode 2's title shows the hex value.
    QCOMPARE(PCA9634::LedOut1Register, 0xE4);
    QCOMPARE(PCA9634::Mode2Register, 0x1A);
    QCOMPARE(rig.get<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x1A"));
    QCOMPARE(rig.get<QGroupBox>("grbLEDOUT")->title(), QStringLiteral("LED Driver Outputs"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbOCH")->caption(), QStringLiteral("Outputs changed on ACK"));
    QCOMPARE(rig.text("edtSUBADR2"), QStringLiteral("EA"));
    QCOMPARE(rig.text("lblAutoIncrement"), QStringLiteral("Auto-Increment:  All registers"));
    QVERIFY(rig.autoWrite()->isChecked());

    // The PCA9635 words its Sleep box its own way after Read All.
    Rig sixteen(Kind::PCA9635);
    // On the PCA9635 the first Sleep click shows Normal mode and the second shows Sleep enabled.
    // After a Read All the same sleep state is worded Low power mode.
    sixteen.get<HtmlCheckBox>("chbSleep")->click();
    QCOMPARE(sixteen.get<HtmlCheckBox>("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>"));
    sixteen.get<HtmlCheckBox>("chbSleep")->click();
    QCOMPARE(sixteen.get<HtmlCheckBox>("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#FF0000\">Sleep enabled (oscillator off)</FONT>"));
    sixteen.get<HtmlCheckBox>("chbOUTDRV")->click();
    QCOMPARE(sixteen.get<HtmlCheckBox>("chbOUTDRV")->caption(),
             QStringLiteral("Outputs are open-drain"));
    // GRPFREQ (register 0x13 here) gets 0x17 = 23, shown as 1.00 sec after Read All. The frames()
    // call first drops the click frames, so the size check counts only the read.
    sixteen.driver->setReg(0x13, 0x17);
    sixteen.sim.frames();
    sixteen.press("btnReadAll");
    QCOMPARE(sixteen.frames().size(), qsizetype(1));
    QCOMPARE(sixteen.get<HtmlCheckBox>("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#FF0000\">Low power mode (oscillator off)</FONT>"));
    QCOMPARE(sixteen.text("edtGRPFREQ"), QStringLiteral("1.00 sec"));
    QCOMPARE(PCA9635::RegisterImage[0x13], 0x17);
    QCOMPARE(PCA9635::RegisterImage[0x01], 0x01); // OUTDRV was cleared by the click
}

void PwmWindowsTest::pca9685ReadAll() {
    Rig rig(Kind::PCA9685);
    Pca9685Chip& chip = *rig.pca9685;
    chip.setReg(0x12, 0xBC); // LED3 ON = 1ABC: count ABC, full on
    chip.setReg(0x13, 0x1A);
    chip.setReg(0x01, 0x1A);
    chip.setReg(0xFE, 0x79);
    // MODE1 as the window holds it reaches the chip first: EXTCLK, awake.
    rig.get<HtmlCheckBox>("chbEXTCLK")->click();
    // MODE1 goes 31 → 71 with EXTCLK, then 61 once awake. Read All writes this window value to the
    // chip before reading, so the 0x61 checked below comes from the window.
    rig.get<HtmlCheckBox>("chbSleep")->click();
    // Drops the click frames, so the count of 3 is the MODE1 write and the two reads.
    rig.sim.frames();
    rig.press("btnReadAll");
    QCOMPARE(rig.frames().size(), qsizetype(3));
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // Column 6 is LED 3's ON count (2 × 3) at register 6 + 2 × 6 = 0x12. Its count 0xABC = 2748
    // gives 2748 / 4096 = 67.09%. The 0x1000 bit checks LED 3's Full On box and shows in lblPWM6
    // as 1ABC.
    QCOMPARE(rig.get<QSlider>("trbDC6")->value(), 0xABC);
    QVERIFY(rig.get<QCheckBox>("chbLEDOn3")->isChecked());
    QCOMPARE(rig.text("lblPWM6"), QStringLiteral("1ABC"));
    QCOMPARE(rig.text("stcDC6"), QStringLiteral("67.09%"));
    // The image holds the pairs as read.
    QCOMPARE(PCA9685::RegisterImage[0x12], 0xBC);
    QCOMPARE(PCA9685::RegisterImage[0x13], 0x1A);
    QCOMPARE(PCA9685::RegisterImage[0x00], 0x61);
    QCOMPARE(rig.get<QGroupBox>("grbMode1")->title(), QStringLiteral("Mode 1 = 0x61"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbEXTCLK")->caption(), QStringLiteral("Use EXTCLK pin"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbSleep")->caption(),
             QStringLiteral("<FONT color=\"#008000\">Normal mode</FONT>"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbOCH")->caption(), QStringLiteral("Outputs changed on ACK"));
    // MODE2 0x1A: its 08 bit gives the OCH caption above, and its OUTNE bits 10 select item 2.
    QCOMPARE(rig.get<QComboBox>("cmbOUTNE")->currentIndex(), 2);
    QCOMPARE(rig.get<QSlider>("trbPrescale")->value(), 0x79);
    // PRE_SCALE 0x79 = 121: 25,000,000 / (4096 × 122) is about 50.03, shown as 50 Hz.
    QCOMPARE(rig.text("lblFrequency"), QStringLiteral("50 Hz"));
    QVERIFY(rig.autoWrite()->isChecked());
    QVERIFY(rig.frames().empty()); // nothing written back

    // A PRE_SCALE below 3 puts the slider at its minimum.
    chip.setReg(0xFE, 0x01);
    rig.press("btnReadAll");
    QCOMPARE(rig.get<QSlider>("trbPrescale")->value(), 3);
    QCOMPARE(rig.text("lblPrescale"), QStringLiteral("0x03"));
    // Drops the frames so far, so the reset's effect is seen on its own.
    rig.sim.frames();
    // The reset leaves every control as it is.
    const QStringList before = rig.shown();
    rig.press("AdvGlowButton2");
    QCOMPARE(rig.shown(), before);
    // The reset clears the chip, as register 0x13 going from 0x1A to 00 shows, while every control
    // of the window keeps its value.
    QCOMPARE(chip.reg(0x13), 0x00);
}

void PwmWindowsTest::resetRestoresStartValuesOnlyOnSuccess() {
    for (const Kind kind : {Kind::PCA9634, Kind::PCA9635, Kind::PCA9626}) {
        // A fresh window of the same kind gives the start values the reset must restore.
        Rig fresh(kind);
        QStringList start = fresh.shown();
        Rig rig(kind);
        const QString button = kind == Kind::PCA9634   ? QStringLiteral("AdvGlowButton1")
                               : kind == Kind::PCA9635 ? QStringLiteral("AdvGlowButton2")
                                                       : QStringLiteral("btnReset");
        // Changes a channel, a group slider, mode boxes, a list, an edit and, on the PCA9626, the
        // chase value, so the restore is checked on each control type.
        rig.slide(QStringLiteral("trbDC7"), 0x40);
        rig.slide(QStringLiteral("trbGRPFREQ"), 0x40);
        rig.get<HtmlCheckBox>("chbSleep")->click();
        rig.get<HtmlCheckBox>("chbOCH")->click();
        choose(rig.window, "cmbLED7", 3);
        rig.get<QLineEdit>("edtAllCall")->setText(QStringLiteral("EE"));
        if (kind == Kind::PCA9626)
            rig.get<QSpinBox>("spnChase")->setValue(9);
        // Auto Write sent the slider's value, so the chip's register 9 (channel 7) now holds 0x40.
        QCOMPARE(rig.driver->reg(9), 0x40);

        // A reset call nobody acknowledges changes nothing.
        rig.sim.bus().remove(LedResetCall::Address);
        QStringList before = rig.shown();
        rig.sim.frames();
        // The reset frame is sent but not acknowledged, and the window must keep every value.
        rig.press(button);
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 06 A5 5A"});
        QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
        QCOMPARE(rig.shown(), before);

        // With the responder back, the same frame succeeds. The chip's register 9 returns to 00,
        // and only the reset frame appears, so the restored values are not written to the chip.
        addLedResetCall(rig.sim.bus());
        rig.press(button);
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 06 A5 5A"}); // nothing written back
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        QCOMPARE(rig.driver->reg(9), 0x00);
        QStringList after = rig.shown();
        if (kind == Kind::PCA9626) { // the chase sequence keeps its value
            QVERIFY(after.contains(QStringLiteral("spnChase=9")));
            // With the chase value rewritten to its start value 0, the rest of the snapshot must
            // match the fresh window's.
            after.replaceInStrings(QStringLiteral("spnChase=9"), QStringLiteral("spnChase=0"));
        }
        // The slider moved back shows its read-out as its change handling words it.
        if (kind == Kind::PCA9634)
            start.replaceInStrings(QStringLiteral("stcDC7=0.00%"), QStringLiteral("stcDC7=0.00 %"));
        QCOMPARE(after, start);
        QVERIFY(rig.autoWrite()->isChecked());
    }
}

void PwmWindowsTest::channelsOnTheirTabs() {
    // Channels 9 and 17 sit second on their tabs and channel 23 last, as channel % 8 gives. The
    // PCA9635's first tab title carries surrounding spaces.
    const struct {
        Kind kind;
        int channel;
        const char* tab;
        const char* title;
    } cases[] = {{Kind::PCA9635, 9, "tabPWM8", "PWM 8 to 15"},
                 {Kind::PCA9635, 0, "tabPWM0", " PWM 0 to 7 "},
                 {Kind::PCA9626, 17, "tabPWM16", "PWM 16 to 23"},
                 {Kind::PCA9626, 23, "tabPWM16", "PWM 16 to 23"}};
    for (const auto& c : cases) {
        Rig rig(c.kind);
        auto* tabs = rig.get<QTabWidget>("pagRegisters");
        auto* page = rig.get(QString::fromLatin1(c.tab));
        QCOMPARE(tabs->tabText(tabs->indexOf(page)), QString::fromLatin1(c.title));
        auto* slider = rig.get<QSlider>(QStringLiteral("trbDC%1").arg(c.channel));
        QCOMPARE(slider->parentWidget(), page);
        // The Tag property carries the channel number.
        QCOMPARE(slider->property("Tag").toInt(), c.channel);
        // Its column among the eight of the tab, left to right.
        tabs->setCurrentWidget(page);
        page->layout()->activate();
        QCoreApplication::processEvents();
        // Counts the sliders left of this one: channel 17 gives 1 and channel 23 gives 7.
        int column = 0;
        for (QSlider* other : page->findChildren<QSlider*>())
            column += other->x() < slider->x() ? 1 : 0;
        QCOMPARE(column, c.channel % 8);
        QCOMPARE(rig.text(QStringLiteral("stPWM%1").arg(c.channel)),
                 QStringLiteral("PWM%1").arg(c.channel));
    }
    Rig rig(Kind::PCA9635);
    QCOMPARE(rig.get<QComboBox>("cmbLED14")->itemText(3), QStringLiteral("LED14: PWM14 & GRPPWM"));
    Rig eight(Kind::PCA9634);
    QCOMPARE(eight.get<QComboBox>("cmbLED7")->itemText(2),
             QStringLiteral("LED7 controlled by PWM7"));
    QCOMPARE(eight.get<QComboBox>("cmbOUTNE")->currentText(),
             QStringLiteral("When OE=1, LEDn=1 when OUTDRV=1"));
    Rig wide(Kind::PCA9626);
    // The PCA9626 window has neither the OUTNE list nor the OUTDRV box, so it has no OUTNE rows
    // elsewhere.
    QVERIFY(!wide.window->findChild<QWidget*>(QStringLiteral("cmbOUTNE")));
    QVERIFY(!wide.window->findChild<QWidget*>(QStringLiteral("chbOUTDRV")));
}

void PwmWindowsTest::addressEditDropsBitZero() {
    for (const Kind kind : {Kind::PCA9634, Kind::PCA9635, Kind::PCA9626, Kind::PCA9685}) {
        Rig rig(kind);
        auto* edit = rig.get<HexByteEdit>("edtAddress");
        const struct {
            const char* typed;
            const char* shown;
        } cases[] = {{"C3", "C2"}, {"", "C0"}, {"8", "08"}};
        for (const auto& c : cases) {
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            leave(edit);
            // The PCA9685 keeps an odd address as typed and clears bit 0 in its frames.
            const QString expected = kind == Kind::PCA9685 && QByteArray(c.typed) == "C3"
                                         ? QStringLiteral("C3")
                                         : QString::fromLatin1(c.shown);
            QCOMPARE(edit->text(), expected);
        }
        // Editing the address sends nothing.
        QVERIFY(rig.sim.frames().empty());
    }
}

void PwmWindowsTest::nonHexAddressEndsTheHandler_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("control");
    // Handlers that read the address edit: a slider whose failed write switches Auto Write off,
    // Write All and Read All (the PCA9685's of three transfers).
    const struct {
        Kind kind;
        std::vector<const char*> controls;
    } table[] = {
        {Kind::PCA9634, {"trbDC7", "trbGRPFREQ", "btnWriteAll", "btnReadAll"}},
        {Kind::PCA9635, {"trbDC9", "trbGRPPWM", "btnWriteAll", "btnReadAll"}},
        {Kind::PCA9626, {"trbDC17", "chbINVRT", "spnChase", "btnWriteAll", "btnReadAll"}},
        {Kind::PCA9685, {"trbDC0", "trbDC31", "btnWriteAll", "btnReadAll"}},
    };
    // Row names join model and control, e.g. "PCA9626 spnChase".
    for (const auto& row : table)
        for (const char* control : row.controls)
            QTest::addRow("%s %s", modelOf(row.kind), control)
                << int(row.kind) << QString::fromLatin1(control);
}

void PwmWindowsTest::nonHexAddressEndsTheHandler() {
    QFETCH(int, kind);
    QFETCH(QString, control);
    Rig rig(static_cast<Kind>(kind));
    rig.get<QLineEdit>(QStringLiteral("edtAddress"))->setText(QStringLiteral("XY")); // pasted
    // Status text before the work, to show the handler leaves it untouched.
    const QString status = rig.sim.status();
    // The controls include sliders whose failed write switches Auto Write off, yet here Auto Write
    // must stay on, because no transfer is made at all.
    rig.work(control);
    // One conversion error for the entry, nothing sent, no status, and Auto Write stays on.
    QCOMPARE(rig.sim.dialogs.messages.size(), std::size_t(1));
    QVERIFY(rig.sim.frames().empty());
    QCOMPARE(rig.sim.status(), status);
    QVERIFY(rig.autoWrite()->isChecked());
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write On"));
}

void PwmWindowsTest::outneElevenIsShownAndKept_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("item");
    // The PCA9626 has no row, since its window has no OUTNE list.
    QTest::newRow("PCA9634") << int(Kind::PCA9634) << "When OE=1, LEDn=high-impedance (11)";
    QTest::newRow("PCA9635") << int(Kind::PCA9635) << "When OE=1, LEDn=high-impedance (11)";
    QTest::newRow("PCA9685") << int(Kind::PCA9685) << "When OE=1, LEDn=high-impedance (11)";
}

void PwmWindowsTest::outneElevenIsShownAndKept() {
    QFETCH(int, kind);
    QFETCH(QString, item);
    Rig rig(static_cast<Kind>(kind));
    // MODE2 07: OUTDRV and OUTNE 11, a value the chips hold and act on as 10.
    if (rig.pca9685)
        rig.pca9685->setReg(0x01, 0x07);
    else
        rig.driver->setReg(0x01, 0x07);
    // Read All takes MODE2 from the chip.
    rig.press("btnReadAll");
    auto* outne = rig.get<QComboBox>("cmbOUTNE");
    // Item 3 is the entry for OUTNE bits 11.
    QCOMPARE(outne->currentIndex(), 3);
    QCOMPARE(outne->currentText(), item);
    QCOMPARE(rig.get<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x07"));
    // The export keeps the chip's value.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registers.txt"));
    exportTo(rig, path);
    QVERIFY(fileBytes(path).contains("Register[0x01] = 0x07\r\n"));
    // A click on a MODE2 box writes MODE2 with OUTNE as read.
    rig.sim.frames();
    rig.get<HtmlCheckBox>("chbINVRT")->click();
    // INVRT sets 10 on 07, giving 17, with OUTNE bits 11 kept as read.
    QCOMPARE(rig.frames(), QStringList{QStringLiteral("01 00 00 02 C0 01 17")});
    // The user can choose every value back.
    choose(rig.window, "cmbOUTNE", 2);
    QCOMPARE(rig.frames(), QStringList{QStringLiteral("01 00 00 02 C0 01 16")});
    choose(rig.window, "cmbOUTNE", 3);
    QCOMPARE(rig.frames(), QStringList{QStringLiteral("01 00 00 02 C0 01 17")});
}

void PwmWindowsTest::pca9626ModeClickRecaptionsEveryBox() {
    Rig rig(Kind::PCA9626);
    rig.driver->setReg(0x01, 0x0D); // OCH set
    rig.press("btnReadAll");
    // Drops the read frame, so only the click's write is compared at the end.
    rig.sim.frames();
    QCOMPARE(rig.get<HtmlCheckBox>("chbOCH")->caption(), QStringLiteral("Outputs changed on ACK"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbSUB1")->caption(),
             QStringLiteral("Does not respond to subaddress 1"));
    // A click on one box of a register gives every box of it the caption of its state.
    rig.get<HtmlCheckBox>("chbINVRT")->click();
    // After the click the OCH box words its set state as "change", where Read All worded it
    // "changed". MODE2 0x0D gains INVRT 10, becoming 0x1D, which is sent and shown in the group
    // title.
    QCOMPARE(rig.get<HtmlCheckBox>("chbOCH")->caption(), QStringLiteral("Outputs change on ACK"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbINVRT")->caption(), QStringLiteral("Outputs inverted"));
    QCOMPARE(rig.get<HtmlCheckBox>("chbGroupControl")->caption(),
             QStringLiteral("Group control = dimming"));
    QCOMPARE(rig.get<QGroupBox>("grbMode2")->title(), QStringLiteral("Mode 2 = 0x1D"));
    QCOMPARE(rig.frames(), QStringList{QStringLiteral("01 00 00 02 C0 01 1D")});
}

void PwmWindowsTest::exportsMatchTheirGoldenFiles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("golden");
    QTest::newRow("PCA9634") << int(Kind::PCA9634) << "pca9634.txt";
    QTest::newRow("PCA9635") << int(Kind::PCA9635) << "pca9635.txt";
    // The PCA9626 row sets MODE1 to A1 before exporting, so its golden file holds that register.
    QTest::newRow("PCA9626 after reading MODE1 A1") << int(Kind::PCA9626) << "pca9626.txt";
    QTest::newRow("PCA9685") << int(Kind::PCA9685) << "pca9685.txt";
}

void PwmWindowsTest::exportsMatchTheirGoldenFiles() {
    QFETCH(int, kind);
    QFETCH(QString, golden);
    Rig rig(static_cast<Kind>(kind));
    if (kind == int(Kind::PCA9626)) {
        auto* driver = static_cast<PwmDriverWindow*>(rig.window);
        // Start values from the layout with MODE1 set to A1, applied through UpdateControls. The
        // empty frame list checked later shows this sends nothing. A1 has bit 10 clear, so Sleep
        // shows unchecked.
        auto registers = PwmDriver::startValues(driver->layout());
        registers[0] = 0xA1;
        driver->UpdateControls(registers);
        QVERIFY(!rig.get<HtmlCheckBox>("chbSleep")->isChecked());
        QCOMPARE(rig.text("lblAutoIncrement"),
                 QStringLiteral("Auto-Increment:  Brightness registers only"));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registers.txt"));
    exportTo(rig, path);
    QCOMPARE(fileBytes(path), ::golden(golden.toLatin1().constData()));
    // The last file dialog's settings: a filter of description|pattern pairs, default extension
    // txt, and an overwrite prompt.
    const FileDialogSpec& dialog = rig.sim.dialogs.fileDialogs.back();
    QCOMPARE(dialog.filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    QCOMPARE(dialog.defaultExt, QStringLiteral("txt"));
    QVERIFY(dialog.overwritePrompt);
    QVERIFY(rig.sim.frames().empty()); // the export touches no bus
    QVERIFY(rig.sim.dialogs.messages.empty());
}

void PwmWindowsTest::exportCancelledOrFailed() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registers.txt"));
    const QByteArray old = "the file that was there\r\n";
    // Writes the old content. The QFile closes when the lambda returns, so the export later finds
    // the file complete.
    const auto putOld = [&] {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    };
    putOld();
    Rig rig(Kind::PCA9685);
    // Cancelled: nothing written.
    rig.window->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
    QCOMPARE(fileBytes(path), old);
    // A sub-address that is no hex stops the export before the file is touched.
    rig.get<QLineEdit>("edtSUBADR1")->setText(QStringLiteral("G"));
    exportTo(rig, path);
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(rig.sim.dialogs.lastText(), QStringLiteral("'$G' is not a valid integer value"));
    // Restores E2, so the last export equals the golden file.
    rig.get<QLineEdit>("edtSUBADR1")->setText(QStringLiteral("E2"));
    // A write that fails part-way leaves the old file and says why.
    {
        // While limit is in scope, writing more than 200 bytes fails with the File too large text
        // shown below. QVERIFY on active() fails the test if the cap could not be set, rather than
        // letting it pass without checking anything.
        const FileSizeLimit limit(200);
        QVERIFY(limit.active());
        exportTo(rig, path);
    }
    QCOMPARE(fileBytes(path), old);
    QCOMPARE(rig.sim.dialogs.lastText(),
             QStringLiteral("registers.txt was not saved: File too large"));
    // Only registers.txt remains in the directory, so the failed export left no other file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("registers.txt")});
    // Confirmed over the old file: replaced whole.
    exportTo(rig, path);
    QCOMPARE(fileBytes(path), golden("pca9685.txt"));
}

void PwmWindowsTest::fileMenu() {
    for (const Kind kind : {Kind::PCA9634, Kind::PCA9635, Kind::PCA9626, Kind::PCA9685}) {
        Rig rig(kind);
        auto* menu = rig.window->findChild<QMenu*>(QStringLiteral("mnuFile"));
        QVERIFY(menu);
        QStringList items;
        // Separators are listed as "-".
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(items, (QStringList{"Export Register Data", "Close", "Close All", "-", "Exit"}));
        QCOMPARE(rig.window->findChild<QAction*>(QStringLiteral("mnuExit"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_X));
        // Close closes this window, Close All every one.
        auto* second = new TfrmPCA9634(rig.sim.frame.get());
        second->showInFrame();
        QCOMPARE(rig.sim.frame->deviceWindowCount(), 2);
        rig.window->findChild<QAction*>(QStringLiteral("mnuClose"))->trigger();
        // Lets the close take effect before the windows are counted.
        QCoreApplication::processEvents();
        QCOMPARE(rig.sim.frame->deviceWindowCount(), 1);
        // After Close, the remaining window becomes the active one.
        QCOMPARE(rig.sim.frame->activeDeviceWindow(), second);
        auto* third = new TfrmPCA9685(rig.sim.frame.get());
        third->showInFrame();
        // Close All, triggered from the third window, closes both the second and the third.
        third->findChild<QAction*>(QStringLiteral("mnuCloseAll"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(rig.sim.frame->deviceWindowCount(), 0);
        // The status text stays empty, since no window sent anything.
        QCOMPARE(rig.sim.status(), QString());
    }
}

// Builds the application object and runs every test slot. The moc include supplies the Q_OBJECT
// code for the class defined in this .cpp.
QTEST_MAIN(PwmWindowsTest)
#include "pwm_windows_qtest.moc"
