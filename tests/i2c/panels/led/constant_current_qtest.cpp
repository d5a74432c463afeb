// The constant-current driver windows PCA9955, PCA9956A and PCA9955A on the simulated adapter:
// exact frames of Write All, Read All and the single-register handlers, the Auto Write policy of
// each window by failed writes, the read-outs, reads that apply only on status 0 and never write
// back, the MODE2 read, CLRERR, the error flags, the gradation controls and the address controls.

#include "emulator/chips/ledConstantCurrent.h"
#include "panels/led/PCA9955.h"
#include "panels/led/PCA9955A.h"
#include "panels/led/PCA9956A.h"
#include "support/Controls.h"
#include "support/FullDisk.h"
#include "support/SimFrame.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/HtmlCheckBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

using namespace kelmora;

namespace {
// Selects which of the three driver windows a Rig opens and which model string its emulated chip
// gets; test data rows carry it, so it is registered as a metatype below.
enum class Chip { PCA9955, PCA9956A, PCA9955A };

// Every value a window shows, by objectName: what a read that fails must leave alone.
QStringList everyControl(const QWidget* window) {
    // The entries follow findChildren order, so two snapshots of one window whose widget tree is
    // unchanged line up entry by entry, and any changed value shows as a mismatch.
    QStringList values;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // Unnamed widgets and Qt's own internal children (objectName starting with "qt_") hold no
        // control value of the window and are skipped.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // Each widget lands in the first branch its type matches, and a widget of none of these
        // types adds nothing. A check box entry holds both its state and its caption, so a read
        // that only rewords or recolours a caption still counts as a change. A table adds one
        // entry per row, taken from column 1.
        if (auto* slider = qobject_cast<const QSlider*>(widget))
            values << name + '=' + QString::number(slider->value());
        else if (auto* spin = qobject_cast<const QSpinBox*>(widget))
            values << name + '=' + QString::number(spin->value());
        else if (auto* list = qobject_cast<const QComboBox*>(widget))
            values << name + '=' + QString::number(list->currentIndex());
        else if (auto* box = qobject_cast<const HtmlCheckBox*>(widget))
            values << name + '=' + QString::number(box->isChecked()) + box->caption();
        else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            values << name + '=' + edit->text();
        else if (auto* label = qobject_cast<const QLabel*>(widget))
            values << name + '=' + label->text();
        else if (auto* group = qobject_cast<const QGroupBox*>(widget))
            values << name + '=' + group->title();
        else if (auto* table = qobject_cast<const QTableWidget*>(widget))
            for (int row = 0; row < table->rowCount(); ++row)
                values << name + '=' + table->item(row, 1)->text();
    }
    return values;
}

// Opens one window of the chosen type in a simulated frame and, unless withChip is false, places
// an emulated chip where the window starts addressing. With no chip, every transfer ends in an
// address NACK, which the failure tests rely on.
struct Rig {
    // The window is parented to this frame, and Rig itself never deletes it.
    SimFrame sim;
    // Held through the common base type, so RegisterImage, DeviceAddress and mnuExportClick are
    // called the same way for all three windows.
    ConstantCurrentWindow* window = nullptr;
    // Stays null when the Rig is built with withChip false; only tests that use the default
    // argument dereference it.
    CcDriverChip* chip = nullptr;

    explicit Rig(Chip type, bool withChip = true) {
        // The model defaults to "PCA9955" and is overwritten only in the two other cases.
        const char* model = "PCA9955";
        switch (type) {
        case Chip::PCA9955:
            window = new TfrmPCA9955(sim.frame.get());
            break;
        case Chip::PCA9956A:
            window = new TfrmPCA9956A(sim.frame.get());
            model = "PCA9956A";
            break;
        case Chip::PCA9955A:
            window = new TfrmPCA9955A(sim.frame.get());
            model = "PCA9955A";
            break;
        }
        // The emulated chip takes a 7-bit address that the window shows shifted left by one: 0x60
        // << 1 is the PCA9955 edit's "C0", and 0x01 << 1 is the lists' "0x02".
        // twoPca9955aWindowsAreIndependent confirms the same shift through DeviceAddress.
        window->showInFrame();
        // At the address the window starts with: "C0" in the edit, or the list's "0x02".
        if (withChip)
            chip = &sim.add<CcDriverChip>(type == Chip::PCA9955 ? 0x60 : 0x01, model);
        // Drops whatever the window sent while opening, so each test's frame log starts empty.
        sim.frames();
    }
    // Both overloads pass the window and name to the shared control helper; the QString one serves
    // names built at run time, such as "trbDC%1".
    template <class T = QWidget> T* get(const char* name) { return control<T>(window, name); }
    template <class T = QWidget> T* get(const QString& name) { return control<T>(window, name); }
    // Text of a label or edit, read through the shared text helper by objectName.
    QString shows(const char* name) { return text(window, name); }
    // Only for group boxes, whose titles carry the register value, as in "Mode 1 = 0x89".
    QString title(const char* name) { return get<QGroupBox>(name)->title(); }
    HtmlCheckBox* box(const char* name) { return get<HtmlCheckBox>(name); }
    // The Auto Write check box. Its checked state and its text ("Auto Write On"/"Auto Write Off")
    // show whether single-register handlers still send.
    AutoWriteBox* autoWrite() { return get<AutoWriteBox>("chbAutoWrite"); }
    // QSlider::setValue emits a change only when the value differs, so setting the current value
    // sends no frame; the same holds for spin below.
    void slide(const char* name, int value) { get<QSlider>(name)->setValue(value); }
    void spin(const char* name, int value) { get<QSpinBox>(name)->setValue(value); }
    // Converts the frames logged since the last call to hex strings. The call empties the log, so
    // a bare frames() call serves to discard earlier traffic.
    QStringList frames() { return hexFrames(sim.frames()); }
    // Row is the LED's index within that list; on the PCA9956A, for example, row 1 of
    // lstLEDerrors1 is LED 13.
    QString error(const char* list, int row) {
        return get<QTableWidget>(list)->item(row, 1)->text();
    }
};

// Builds a frame tail: the given bytes, then a run of "00", then the tail bytes, all as upper-case
// two-digit hex joined by spaces. For example, bytes({0x89, 0x05}, 2, {0xE0}) gives "89 05 00 00
// E0".
QString bytes(std::initializer_list<int> values, int zeros = 0,
              std::initializer_list<int> tail = {}) {
    QStringList out;
    for (int v : values)
        out << QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    for (int n = 0; n < zeros; ++n)
        out << QStringLiteral("00");
    for (int v : tail)
        out << QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    return out.join(' ');
}
} // namespace

// Needed so that QTest::addColumn<Chip> and QFETCH(Chip, ...) can store the enum in the test data.
Q_DECLARE_METATYPE(Chip)

class ConstantCurrentTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. The C locale fixes any formatting that goes through the
    // default QLocale to the dot decimals the expected texts use, such as "50.00%".
    void init() { QLocale::setDefault(QLocale::c()); }
    void writeAllAndReadAllFrames();
    void failedFirstChunkSendsNoSecond();
    void writeAllSendsWhatAutoWriteLeftOut();
    void autoWritePolicy_data();
    void autoWritePolicy();
    void readOuts_data();
    void readOuts();
    void singleRegisterHandlers();
    void readAllAppliesWithoutWritingBack();
    void failedReadsChangeNoControl_data();
    void failedReadsChangeNoControl();
    void mode2Read();
    void clearErrorsAndErrorFlags();
    void gradationControls();
    void everyChannelControlWrites_data();
    void everyChannelControlWrites();
    void everyGradationControlWrites();
    void addressControls();
    void nonHexAddressEndsTheHandler();
    void otherPageColumns_data();
    void otherPageColumns();
    void twoPca9955aWindowsAreIndependent();
    void exportOfThePca9956a();
    void fileMenus();
};

void ConstantCurrentTest::writeAllAndReadAllFrames() {
    {
        Rig rig(Chip::PCA9956A);
        QCOMPARE(rig.window->windowTitle(),
                 QStringLiteral("PCA9956A  24-bit 57 mA/20 V constant current LED driver"));
        // With the window's start values and a chip at its address, Write All is expected to send
        // exactly two chunks.
        click(rig.window, "btnWriteAll");
        // After "01 00 00" comes a length byte, then the 8-bit address, the start register with
        // bit 7 set, and the data. The length counts the start byte plus the data: 0x23 = 1 + 9 +
        // 25 covers registers 0x00 to 0x21 from start 0x80, and 0x1E = 1 + 24 + 5 covers 0x22 to
        // 0x3E from start 0xA2.
        QCOMPARE(
            rig.frames(),
            (QStringList{"01 00 00 23 02 80 " +
                             bytes({0x89, 0x05, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFF}, 25),
                         "01 00 00 1E 02 A2 " + bytes({}, 24, {0x08, 0xEE, 0xEE, 0xEE, 0xE0})}));
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        // The second chunk's last byte, E0, should land at 0x22 + 28 = 0x3E, which confirms where
        // the chunks split.
        QCOMPARE(rig.chip->reg(0x3E), 0xE0);
        click(rig.window, "btnReadAll");
        // A read frame holds the byte count, then the write and read addresses (02 and 03, bit 0
        // set for the read) and the start register. The counts 0x22 from 0x80 and 0x1D from 0xA2
        // mirror the two write chunks.
        QStringList reads{"01 40 00 01 00 22 02 03 80", "01 40 00 01 00 1D 02 03 A2"};
        // Then one single-byte read per flag register, 0x41 to 0x46: six bytes of four LEDs each,
        // for 24 channels. With no fill character, arg pads with spaces, which never shows here
        // because every register has two hex digits.
        for (int k = 0; k < 6; ++k)
            reads << QStringLiteral("01 40 00 01 00 01 02 03 %1").arg(0x41 + k, 2, 16).toUpper();
        QCOMPARE(rig.frames(), reads);
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
    }
    {
        Rig rig(Chip::PCA9955A);
        QCOMPARE(rig.window->windowTitle(),
                 QStringLiteral(
                     "PCA9955A  16-channel Fm+ I2C-bus 57 mA/20 V constant current LED driver"));
        click(rig.window, "btnWriteAll");
        // For this chip the split falls elsewhere: 0x29 = 1 + 8 + 32 covers registers 0x00 to
        // 0x27, and 0x1D = 1 + 16 + 12 covers 0x28 to 0x43 from start 0xA8.
        QCOMPARE(
            rig.frames(),
            (QStringList{
                "01 00 00 29 02 80 " + bytes({0x89, 0x01, 0xAA, 0xAA, 0xAA, 0xAA, 0xFF, 0x00}, 32),
                "01 00 00 1D 02 A8 " +
                    bytes({}, 16, {0, 0, 0, 0x55, 0xAA, 0xFF, 0, 0x08, 0xEC, 0xEC, 0xEC, 0xE0})}));
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        click(rig.window, "btnReadAll");
        QStringList reads{"01 40 00 01 00 28 02 03 80", "01 40 00 01 00 1C 02 03 A8"};
        // Four flag reads, 0x46 to 0x49, for 16 channels.
        for (int k = 0; k < 4; ++k)
            reads << QStringLiteral("01 40 00 01 00 01 02 03 %1").arg(0x46 + k, 2, 16).toUpper();
        QCOMPARE(rig.frames(), reads);
    }
}

void ConstantCurrentTest::failedFirstChunkSendsNoSecond() {
    for (Chip type : {Chip::PCA9956A, Chip::PCA9955A}) {
        // No chip, so the first chunk is NACKed.
        Rig rig(type, false);
        click(rig.window, "btnWriteAll");
        const QStringList sent = rig.frames();
        // A single frame: after the NACKed first chunk, the second chunk is never attempted.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].startsWith("01 00 00 "));
        QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
        // A frame that is not sent whole: 255, and no second chunk either.
        rig.sim.fault(Fault::ShortOut);
        click(rig.window, "btnWriteAll");
        const QStringList cut = rig.frames();
        QCOMPARE(cut.size(), 1); // half of chunk 1
        // With nothing changed in between, the cut frame must be a leading part of the full first
        // chunk sent before.
        QVERIFY(sent[0].startsWith(cut[0]));
        QCOMPARE(rig.sim.status(), statusText(Status::HardwareNotDetected));
        // Neither failed Write All turns Auto Write off.
        QVERIFY(rig.autoWrite()->isChecked());
    }
}

void ConstantCurrentTest::writeAllSendsWhatAutoWriteLeftOut() {
    Rig rig(Chip::PCA9956A);
    // Auto Write starts checked, so this click turns it off and the two changes below are held
    // back.
    rig.autoWrite()->click();
    rig.slide("trbDC5", 128);
    rig.spin("spnIREF23", 0x40);
    QVERIFY(rig.frames().isEmpty());
    click(rig.window, "btnWriteAll");
    const QStringList sent = rig.frames();
    // Data starts at field 6 with register 0x00 (start 0x80). PWM5 is register 0x0A + 5 = 0x0F, so
    // its byte sits at field 6 + 0x0F.
    QCOMPARE(sent[0].split(' ').at(6 + 0x0F), QStringLiteral("80"));
    // The second chunk starts at register 0x22, so IREF23 (0x22 + 23 = 0x39) sits 0x39 − 0x22
    // fields into its data.
    QCOMPARE(sent[1].split(' ').at(6 + 0x39 - 0x22), QStringLiteral("40"));
    QCOMPARE(rig.chip->reg(0x0F), 0x80);
    QCOMPARE(rig.chip->reg(0x39), 0x40);
}

// A failed single-register write (no chip answers): which controls give up Auto Write.
void ConstantCurrentTest::autoWritePolicy_data() {
    using Act = std::function<void(Rig&)>;
    // Each row gives a window with no chip, one user action, the single frame it must try, and
    // whether Auto Write is still on afterwards.
    QTest::addColumn<Chip>("chip");
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("staysOn");
    // Actions with the same control name on every window are shared by the rows of all three
    // chips; the PWMALL slider differs in name and gets its own lambdas.
    const Act pwm = [](Rig& r) { r.slide("trbDC3", 7); };
    const Act iref = [](Rig& r) { r.spin("spnIREF2", 1); };
    const Act grppwm = [](Rig& r) { r.slide("trbGRPPWM", 1); };
    const Act grpfreq = [](Rig& r) { r.slide("trbGRPFREQ", 1); };
    const Act offset = [](Rig& r) { r.spin("spnOffset", 3); };
    const Act irefAll = [](Rig& r) { r.spin("spnIREFALL", 2); };
    const Act sleep = [](Rig& r) { r.box("chbSleep")->click(); };
    const Act och = [](Rig& r) { r.box("chbOCH")->click(); };
    const Act ledout = [](Rig& r) { choose(r.window, "cmbLED4", 1); };
    const Act subadr = [](Rig& r) { type(r.window, "edtSUBADR1", "E2"); };
    const Act clrerr = [](Rig& r) { click(r.window, "btnCLRERR"); };
    struct Row {
        const char* name;
        Chip chip;
        Act act;
        const char* frame;
        bool staysOn;
    };
    // Registers follow each chip's layout. PWM3 is the first PWM register + 3 (0x0A + 3 = 0x0D, or
    // 0x08 + 3 = 0x0B on the PCA9955A). An LEDOUT choice of 1 for LED4 gives 0x01 from the
    // PCA9955's 0x00 start, or (0xAA & ~3) | 1 = 0xA9 from the others' 0xAA. On the PCA9956A every
    // handler but CLRERR turns Auto Write off.
    const Row rows[] = {
        {"9955 PWM3", Chip::PCA9955, pwm, "01 00 00 02 C0 0D 07", false},
        {"9955 IREF2", Chip::PCA9955, iref, "01 00 00 02 C0 24 01", false},
        {"9955 GRPPWM", Chip::PCA9955, grppwm, "01 00 00 02 C0 08 01", false},
        {"9955 GRPFREQ", Chip::PCA9955, grpfreq, "01 00 00 02 C0 09 01", false},
        {"9955 PWMALL", Chip::PCA9955, [](Rig& r) { r.slide("trbPWM_All", 9); },
         "01 00 00 02 C0 42 09", false},
        {"9955 IREFALL", Chip::PCA9955, irefAll, "01 00 00 02 C0 43 02", false},
        {"9955 OFFSET", Chip::PCA9955, offset, "01 00 00 02 C0 3A 03", false},
        {"9955 MODE1", Chip::PCA9955, sleep, "01 00 00 02 C0 00 99", true},
        {"9955 MODE2", Chip::PCA9955, och, "01 00 00 02 C0 01 0D", true},
        {"9955 fault test", Chip::PCA9955, [](Rig& r) { r.box("chbFault")->click(); },
         "01 00 00 02 C0 01 45", true},
        {"9955 LEDOUT", Chip::PCA9955, ledout, "01 00 00 02 C0 03 01", true},
        {"9955 SUBADR1", Chip::PCA9955, subadr, "01 00 00 02 C0 3B E2", true},
        {"9956A PWM3", Chip::PCA9956A, pwm, "01 00 00 02 02 0D 07", false},
        {"9956A IREF2", Chip::PCA9956A, iref, "01 00 00 02 02 24 01", false},
        {"9956A GRPPWM", Chip::PCA9956A, grppwm, "01 00 00 02 02 08 01", false},
        {"9956A GRPFREQ", Chip::PCA9956A, grpfreq, "01 00 00 02 02 09 01", false},
        {"9956A PWMALL", Chip::PCA9956A, [](Rig& r) { r.slide("trbPWMALL", 9); },
         "01 00 00 02 02 3F 09", false},
        {"9956A IREFALL", Chip::PCA9956A, irefAll, "01 00 00 02 02 40 02", false},
        {"9956A OFFSET", Chip::PCA9956A, offset, "01 00 00 02 02 3A 03", false},
        {"9956A MODE1", Chip::PCA9956A, sleep, "01 00 00 02 02 00 99", false},
        {"9956A MODE2", Chip::PCA9956A, och, "01 00 00 02 02 01 0D", false},
        {"9956A LEDOUT", Chip::PCA9956A, ledout, "01 00 00 02 02 03 A9", false},
        {"9956A SUBADR1", Chip::PCA9956A, subadr, "01 00 00 02 02 3B E2", false},
        {"9956A CLRERR", Chip::PCA9956A, clrerr, "01 00 00 02 02 01 15", true},
        {"9955A PWM3", Chip::PCA9955A, pwm, "01 00 00 02 02 0B 07", false},
        {"9955A IREF2", Chip::PCA9955A, iref, "01 00 00 02 02 1A 01", false},
        {"9955A GRPPWM", Chip::PCA9955A, grppwm, "01 00 00 02 02 06 01", false},
        {"9955A GRPFREQ", Chip::PCA9955A, grpfreq, "01 00 00 02 02 07 01", false},
        {"9955A PWMALL", Chip::PCA9955A, [](Rig& r) { r.slide("trbPWM_All", 9); },
         "01 00 00 02 02 44 09", false},
        {"9955A IREFALL", Chip::PCA9955A, irefAll, "01 00 00 02 02 45 02", false},
        {"9955A OFFSET", Chip::PCA9955A, offset, "01 00 00 02 02 3F 03", false},
        {"9955A MODE1", Chip::PCA9955A, sleep, "01 00 00 02 02 00 99", true},
        {"9955A MODE2", Chip::PCA9955A, och, "01 00 00 02 02 01 09", true},
        {"9955A EXP_EN", Chip::PCA9955A, [](Rig& r) { r.box("chbEXP_EN")->click(); },
         "01 00 00 02 02 01 05", true},
        {"9955A LEDOUT", Chip::PCA9955A, ledout, "01 00 00 02 02 03 A9", true},
        {"9955A SUBADR1", Chip::PCA9955A, subadr, "01 00 00 02 02 40 E2", true},
        {"9955A ramp rate", Chip::PCA9955A, [](Rig& r) { r.spin("spnReg2C_RampRate", 5); },
         "01 00 00 02 02 2C 05", true},
        {"9955A GRAD_CNTL", Chip::PCA9955A, [](Rig& r) { r.box("chbGRAD_CNTL_SS1")->click(); },
         "01 00 00 02 02 3E 04", true},
        {"9955A CLRERR", Chip::PCA9955A, clrerr, "01 00 00 02 02 01 11", true},
    };
    // Each row name becomes the data tag that QtTest reports.
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.chip << row.act << QString::fromLatin1(row.frame)
                                << row.staysOn;
}

void ConstantCurrentTest::autoWritePolicy() {
    using Act = std::function<void(Rig&)>;
    QFETCH(Chip, chip);
    QFETCH(Act, act);
    QFETCH(QString, frame);
    QFETCH(bool, staysOn);
    // No chip, so the single write is NACKed.
    Rig rig(chip, false);
    act(rig);
    // value(0) returns an empty string when nothing was sent, so the comparison fails cleanly
    // instead of indexing past the end.
    QCOMPARE(rig.frames().value(0), frame);
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QCOMPARE(rig.autoWrite()->isChecked(), staysOn);
    QCOMPARE(rig.autoWrite()->text(),
             staysOn ? QStringLiteral("Auto Write On") : QStringLiteral("Auto Write Off"));
    // The value stays in the copy, for the next Write All.
    const int reg = frame.split(' ').at(5).toInt(nullptr, 16);
    const int value = frame.split(' ').at(6).toInt(nullptr, 16);
    // The CLRERR rows send MODE2 with bit 4 set (0x05 | 0x10 = 0x15, 0x01 | 0x10 = 0x11), yet the
    // copy must keep that bit clear.
    if (frame.contains(QLatin1String(" 01 15")) || frame.contains(QLatin1String(" 01 11")))
        QCOMPARE(rig.window->RegisterImage()[1] & 0x10, 0); // CLRERR is a pulse
    else if (reg != 0x42 && reg != 0x43 && reg != 0x3F && reg != 0x40 && reg != 0x44 && reg != 0x45)
        QCOMPARE(int(rig.window->RegisterImage()[static_cast<std::size_t>(reg)]), value);
    // Once off, the next change sends nothing.
    if (!staysOn) {
        // Repeating a slider or spin action sets the same value again, which emits no change, so
        // the PWMALL slide to 33 guarantees at least one real change that must still send nothing.
        act(rig);
        rig.slide(chip == Chip::PCA9956A ? "trbPWMALL" : "trbPWM_All", 33);
        QVERIFY(rig.frames().isEmpty());
    }
}

void ConstantCurrentTest::readOuts_data() {
    QTest::addColumn<Chip>("chip");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("readOut");
    QTest::addColumn<QString>("text");
    // Expected texts by worked value: PWM n/256 as a percentage (128 → 50.00%, 255 → 99.61%, 254 →
    // 99.22%), and GRPFREQ (n + 1)/24 seconds on the PCA9955 (0 → 0.04, 23 → 1.00, 255 → 10.67) or
    // (n + 1)/15.26 on the others (255 → 16.78, 14 → 0.98). OFFSET is n × 0.125 (15 → 1.875, 11 →
    // 1.375). The PCA9955A shows 255 as "100 %".
    const struct {
        const char* name;
        Chip chip;
        const char* control;
        int value;
        const char* readOut;
        const char* text;
    } rows[] = {
        {"9955 PWM5 128", Chip::PCA9955, "trbDC5", 128, "stcDC5", "50.00%"},
        {"9955 PWM5 hex", Chip::PCA9955, "trbDC5", 128, "lblPWM5", "0x80"},
        {"9955 PWM15 255", Chip::PCA9955, "trbDC15", 255, "stcDC15", "99.61%"},
        {"9955 GRPPWM 255", Chip::PCA9955, "trbGRPPWM", 128, "edtGRPPWM", "50.00 %"},
        {"9955 GRPFREQ 0 /24", Chip::PCA9955, "trbGRPFREQ", 0, "edtGRPFREQ", "0.04 sec"},
        {"9955 GRPFREQ 23 /24", Chip::PCA9955, "trbGRPFREQ", 23, "edtGRPFREQ", "1.00 sec"},
        {"9955 GRPFREQ 255 /24", Chip::PCA9955, "trbGRPFREQ", 255, "edtGRPFREQ", "10.67 sec"},
        {"9955 PWMALL", Chip::PCA9955, "trbPWM_All", 64, "lblPWM_All", "25.00%"},
        {"9955 PWMALL hex", Chip::PCA9955, "trbPWM_All", 64, "lblPWM", "0x40"},
        {"9955 OFFSET 15", Chip::PCA9955, "spnOffset", 15, "lblOffset", "1.875 nSeconds"},
        {"9956A PWM23 255", Chip::PCA9956A, "trbDC23", 255, "stcDC23", "99.61%"},
        {"9956A PWM0 254", Chip::PCA9956A, "trbDC0", 254, "stcDC0", "99.22%"},
        {"9956A GRPPWM", Chip::PCA9956A, "trbGRPPWM", 1, "edtGRPPWM", "0.39 %"},
        {"9956A GRPFREQ 255 /15.26", Chip::PCA9956A, "trbGRPFREQ", 255, "edtGRPFREQ", "16.78 sec"},
        {"9956A GRPFREQ 14 /15.26", Chip::PCA9956A, "trbGRPFREQ", 14, "edtGRPFREQ", "0.98 sec"},
        {"9956A PWMALL", Chip::PCA9956A, "trbPWMALL", 128, "stcDCPWMALL", "50.00%"},
        {"9956A OFFSET 0", Chip::PCA9956A, "spnOffset", 0, "lblOffset", "0.000 \u00b5seconds"},
        {"9956A OFFSET 11", Chip::PCA9956A, "spnOffset", 11, "lblOffset", "1.375 \u00b5seconds"},
        {"9955A PWM15 255", Chip::PCA9955A, "trbDC15", 255, "stcDC15", "100 %"},
        {"9955A PWM0 254", Chip::PCA9955A, "trbDC0", 254, "stcDC0", "99.22%"},
        {"9955A GRPPWM 255", Chip::PCA9955A, "trbGRPPWM", 254, "edtGRPPWM", "99.22 %"},
        {"9955A GRPFREQ 255", Chip::PCA9955A, "trbGRPFREQ", 255, "edtGRPFREQ", "16.78 sec"},
        {"9955A OFFSET 15", Chip::PCA9955A, "spnOffset", 15, "lblOffset", "1.875 \u00b5seconds"},
    };
    // Texts go through fromUtf8 because some hold the micro sign.
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.chip << QString::fromLatin1(row.control) << row.value
                                << QString::fromLatin1(row.readOut) << QString::fromUtf8(row.text);
}

void ConstantCurrentTest::readOuts() {
    QFETCH(Chip, chip);
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, readOut);
    QFETCH(QString, text);
    Rig rig(chip);
    // The QString overload of get, since the control name comes from the test data.
    QWidget* widget = rig.get(control);
    // From another value, so that the change handling runs.
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        slider->setValue(value ? 0 : 1);
        slider->setValue(value);
    } else {
        qobject_cast<QSpinBox*>(widget)->setValue(value ? 0 : 1);
        qobject_cast<QSpinBox*>(widget)->setValue(value);
    }
    // The QFETCH above declares a local QString named text, which hides the free helper, so the
    // helper is reached with ::.
    QCOMPARE(::text(rig.window, readOut), text);
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
}

void ConstantCurrentTest::singleRegisterHandlers() {
    {
        Rig rig(Chip::PCA9955);
        QCOMPARE(rig.title("grbMode1"), QStringLiteral("Mode 1 = 0x89"));
        QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode 2 = 0x05"));
        QCOMPARE(rig.shows("edtGRPFREQ"), QStringLiteral("0.04 sec"));
        QCOMPARE(rig.shows("lblOffset"), QStringLiteral("1.000 nSeconds"));
        // PWM5 is register 0x0A + 5 = 0x0F, and each handler sends exactly one frame.
        rig.slide("trbDC5", 128);
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 C0 0F 80"});
        rig.spin("spnOffset", 15);
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 C0 3A 0F"});
        // LED6 lives in LEDOUT register 0x02 + 6/4 = 0x03, bits 4–5: index 2 from a 0x00 start
        // gives 2 << 4 = 0x20.
        choose(rig.window, "cmbLED6", 2);
        QCOMPARE(rig.get<QComboBox>("cmbLED6")->currentText(), QStringLiteral("LED6: PWM6"));
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 C0 03 20"});
        type(rig.window, "edtSUBADR2", "E8");
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 C0 3C E8"});
        // A single hex digit is not yet a full byte, so nothing is sent.
        type(rig.window, "edtSUBADR3", "7");
        QVERIFY(rig.frames().isEmpty());
        // The three clicks below are logged together: sleep sets 0x10 on MODE1's 0x89 (0x99), SUB1
        // clears 0x08 (0x91), and the fault test sets 0x40 on MODE2's 0x05 (0x45).
        rig.box("chbSleep")->click();
        QCOMPARE(rig.box("chbSleep")->caption(), QStringLiteral("Low power mode. Oscillator off."));
        QCOMPARE(rig.title("grbMode1"), QStringLiteral("Mode 1 = 0x99"));
        rig.box("chbSUB1")->click();
        QCOMPARE(rig.box("chbSUB1")->caption(), QStringLiteral("Does not respond to subaddress 1"));
        rig.box("chbFault")->click();
        QCOMPARE(rig.box("chbFault")->caption(), QStringLiteral("Start fault test"));
        QCOMPARE(rig.frames(), (QStringList{"01 00 00 02 C0 00 99", "01 00 00 02 C0 00 91",
                                            "01 00 00 02 C0 01 45"}));
        QCOMPARE(rig.chip->reg(0x3C), 0xE8);
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        // IREF15 is register 0x22 + 15 = 0x31; the spin box shows its value in hex with a 0x
        // prefix.
        rig.spin("spnIREF15", 0x20);
        QCOMPARE(rig.get<QSpinBox>("spnIREF15")->text(), QStringLiteral("0x20"));
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 C0 31 20"});
        // The emulated chip's IREF0 register (0x22) takes the IREFALL value.
        rig.spin("spnIREFALL", 0x11);
        QCOMPARE(rig.chip->reg(0x22), 0x11); // IREFALL sets every IREF
    }
    {
        Rig rig(Chip::PCA9956A);
        // On this window the sleep caption is HTML that changes colour with the state.
        QCOMPARE(rig.box("chbSleep")->caption(),
                 QStringLiteral("<FONT color=\"#008000\">Normal mode. Oscillator on.</FONT>"));
        rig.box("chbSleep")->click();
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 00 99"});
        QCOMPARE(rig.title("grbMode1"), QStringLiteral("Mode 1 = 0x99"));
        QCOMPARE(rig.box("chbSleep")->caption(),
                 QStringLiteral("<FONT color=\"#FF0000\">Sleep enabled (oscillator off).</FONT>"));
        rig.box("chbOCH")->click();
        // Group control sets 0x20 on top of the 0x0D the OCH click left, giving 0x2D.
        rig.box("chbGroupControl")->click();
        QCOMPARE(rig.frames(), (QStringList{"01 00 00 02 02 01 0D", "01 00 00 02 02 01 2D"}));
        QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode 2 = 0x2D"));
        QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs change on ACK"));
        // LED1 takes bits 2–3 of register 0x02. From 0xAA: (0xAA & ~0x0C) | 0x04 = 0xA6.
        choose(rig.window, "cmbLED1", 1);
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 02 A6"});
        type(rig.window, "edtSUBADR2", "E");
        QVERIFY(rig.frames().isEmpty());
        // Appending a second digit to the "E" completes the byte "E4", and only then is the frame
        // sent.
        QTest::keyClicks(rig.get<QLineEdit>("edtSUBADR2"), QStringLiteral("4"));
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 3C E4"});
        QCOMPARE(rig.get<QComboBox>("cmbLED23")->currentText(), QStringLiteral("LED23: PWM23"));
        // The two windows open on different tabs: LEDOUT here, PWM0 on the PCA9955A.
        QCOMPARE(rig.get<QTabWidget>("pagRegisters")->currentWidget()->objectName(),
                 QStringLiteral("tabLEDOUT"));
    }
    {
        Rig rig(Chip::PCA9955A);
        rig.box("chbSleep")->click();
        rig.box("chbEXP_EN")->click();
        QCOMPARE(rig.frames(), (QStringList{"01 00 00 02 02 00 99", "01 00 00 02 02 01 05"}));
        QCOMPARE(rig.box("chbEXP_EN")->caption(),
                 QStringLiteral("Exponential gradation adjustment"));
        // Two clicks restore the state, and the caption follows.
        rig.box("chbOCH")->click();
        rig.box("chbOCH")->click();
        QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs change on STOP"));
        QCOMPARE(rig.get<QTabWidget>("pagRegisters")->currentWidget()->objectName(),
                 QStringLiteral("tabPWM0"));
    }
}

void ConstantCurrentTest::readAllAppliesWithoutWritingBack() {
    {
        Rig rig(Chip::PCA9956A);
        // The values are placed in the emulated chip only; the window learns them solely through
        // Read All.
        rig.chip->setReg(0x00, 0xB8); // the chip's auto-increment bits, SUB1, sleep
        rig.chip->setReg(0x01, 0x2D);
        rig.chip->setReg(0x02, 0x1B);
        rig.chip->setReg(0x10, 0x80);
        rig.chip->setReg(0x39, 0x7F);
        rig.chip->setReg(0x3A, 0x0B);
        rig.chip->setReg(0x3D, 0xE6);
        // Error code 2 for LED 13, which the window reports on lstLEDerrors1 as an open circuit.
        rig.chip->setLedError(13, 2);
        click(rig.window, "btnReadAll");
        const QStringList sent = rig.frames();
        // Two block reads plus six flag reads, and every frame a read ("01 40").
        QCOMPARE(sent.size(), 8);
        for (const QString& frame : sent)
            QVERIFY2(frame.startsWith(QLatin1String("01 40")), qPrintable(frame));
        QCOMPARE(rig.title("grbMode1"), QStringLiteral("Mode 1 = 0xB8"));
        QCOMPARE(rig.shows("lblAutoIncrement"),
                 QStringLiteral("Auto-Increment:  Brightness registers only"));
        QCOMPARE(rig.box("chbSleep")->caption(),
                 QStringLiteral("<FONT color=\"#FF0000\">Low power mode (oscillator off).</FONT>"));
        // The chip holds 0x2D but reports 0x6D: the extra 0x40 comes with the LED error, and
        // chbError is checked with it.
        QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode 2 = 0x6D"));
        QVERIFY(rig.box("chbError")->isChecked());
        QCOMPARE(rig.box("chbError")->caption(),
                 QStringLiteral("<FONT color=\"#FF0000\">Error at LED outputs</FONT>"));
        QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs changed on ACK"));
        // 0x1B packs LED0 = 3, LED1 = 2, LED2 = 1 and LED3 = 0, two bits each from bit 0.
        QCOMPARE(rig.get<QComboBox>("cmbLED0")->currentIndex(), 3);
        QCOMPARE(rig.get<QComboBox>("cmbLED2")->currentIndex(), 1);
        // Register 0x10 is PWM6 (0x0A + 6), and 0x80/256 gives 50.00%.
        QCOMPARE(rig.shows("stcDC6"), QStringLiteral("50.00%"));
        QCOMPARE(rig.get<QSpinBox>("spnIREF23")->value(), 0x7F);
        // The OFFSET of 0x0B = 11 gives 11 × 0.125 = 1.375.
        QCOMPARE(rig.shows("lblOffset"), QStringLiteral("1.375 \u00b5seconds"));
        QCOMPARE(rig.shows("edtSUBADR3"), QStringLiteral("E6"));
        QCOMPARE(rig.error("lstLEDerrors1", 1),
                 QStringLiteral("Detected LED open-circuit condition"));
        QCOMPARE(rig.error("lstLEDerrors1", 0), QStringLiteral("In normal operation and no error"));
        // Read All leaves Auto Write as it was.
        QVERIFY(rig.autoWrite()->isChecked());
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        QCOMPARE(int(rig.window->RegisterImage()[0x10]), 0x80);
        // The flag bytes are shown in the lists but never copied into the register image.
        QCOMPARE(int(rig.window->RegisterImage()[0x41]), 0); // the flags stay out of the copy
    }
    {
        Rig rig(Chip::PCA9955A);
        rig.chip->setReg(0x00, 0xF9);
        // 0x2E is group 1's hold register (0x28 + 4 + 2). Its bits 3–5 hold (0x28 >> 3) & 7 = 5,
        // the list entry "2.00".
        rig.chip->setReg(0x2E, 0x28);
        // 0x35 is group 3's step register (0x28 + 12 + 1): bit 6 selects "8 ms" and the low six
        // bits give 10.
        rig.chip->setReg(0x35, 0x4A);
        // 0x55 puts 01 in each two-bit field of group select 0, so LEDs 0 to 3 show "Group 1".
        rig.chip->setReg(0x3A, 0x55);
        // 0x21 sets bit 0 (SS0) and bit 5 (GS2); group g's SS bit is 2g and its GS bit is 2g + 1.
        rig.chip->setReg(0x3E, 0x21);
        rig.chip->setReg(0x3F, 0x0F);
        // 0x17 is PWM15 on this chip (0x08 + 15), shown as "100 %".
        rig.chip->setReg(0x17, 0xFF);
        click(rig.window, "btnReadAll");
        for (const QString& frame : rig.frames())
            QVERIFY2(frame.startsWith(QLatin1String("01 40")), qPrintable(frame));
        QCOMPARE(rig.shows("lblAutoIncrement"),
                 QStringLiteral("Auto-Increment:  Individual/global control registers only"));
        QCOMPARE(rig.get<QComboBox>("cmbHOLD_CNTL_GRP1_HOLD_ON")->currentText(),
                 QStringLiteral("2.00"));
        QCOMPARE(rig.get<QComboBox>("cmbSTEP_TIME_GRP3")->currentText(), QStringLiteral("8 ms"));
        QCOMPARE(rig.get<QSpinBox>("spnSTEP_TIME_GRP3")->value(), 10);
        for (int led = 0; led < 4; ++led)
            QCOMPARE(rig.get<QComboBox>(QStringLiteral("cmbGRAD_GRP_SEL0_LED%1").arg(led))
                         ->currentText(),
                     QStringLiteral("Group 1"));
        QVERIFY(rig.box("chbGRAD_CNTL_SS0")->isChecked());
        QCOMPARE(rig.box("chbGRAD_CNTL_SS0")->caption(),
                 QStringLiteral("Continuous operation for group 0"));
        QVERIFY(rig.box("chbGRAD_CNTL_GS2")->isChecked());
        QCOMPARE(rig.shows("stcDC15"), QStringLiteral("100 %"));
        QCOMPARE(rig.shows("lblOffset"), QStringLiteral("1.875 \u00b5seconds"));
        QCOMPARE(int(rig.window->RegisterImage()[0x35]), 0x4A);
        QCOMPARE(int(rig.window->RegisterImage()[0x2E]), 0x28);
    }
}

void ConstantCurrentTest::failedReadsChangeNoControl_data() {
    QTest::addColumn<Chip>("chip");
    QTest::addColumn<QString>("button");
    QTest::newRow("9955 MODE2") << Chip::PCA9955 << "btnReadMode2";
    QTest::newRow("9956A Read All") << Chip::PCA9956A << "btnReadAll";
    QTest::newRow("9956A MODE2") << Chip::PCA9956A << "btnReadMode2";
    QTest::newRow("9956A flags") << Chip::PCA9956A << "btnErrorFlags";
    QTest::newRow("9955A Read All") << Chip::PCA9955A << "btnReadAll";
    QTest::newRow("9955A MODE2") << Chip::PCA9955A << "btnReadMode2";
}

void ConstantCurrentTest::failedReadsChangeNoControl() {
    QFETCH(Chip, chip);
    QFETCH(QString, button);
    Rig rig(chip, false);
    // Snapshots of both the controls and the register image, taken before the failing read.
    const QStringList before = everyControl(rig.window);
    const std::vector<std::uint8_t> image(rig.window->RegisterImage().begin(),
                                          rig.window->RegisterImage().end());
    click(rig.window, qPrintable(button));
    QVERIFY(!rig.frames().isEmpty());
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QCOMPARE(everyControl(rig.window), before);
    // The image copy is compared byte by byte against the image after the read.
    QVERIFY(std::equal(image.begin(), image.end(), rig.window->RegisterImage().begin()));
    // A reply that stops short (the status byte alone) changes nothing either.
    Rig short_(chip);
    // 0xC5 differs from the window's start MODE2, so a reply that was wrongly applied would show
    // in the snapshot.
    short_.chip->setReg(0x01, 0xC5);
    const QStringList shortBefore = everyControl(short_.window);
    short_.sim.fault(Fault::ShortIn);
    click(short_.window, qPrintable(button));
    // Read All and the flag button make several reads, and only the first gets the short reply, so
    // only the single MODE2 read is checked.
    if (button == QLatin1String("btnReadMode2")) // the other buttons' later reads succeed
        QCOMPARE(everyControl(short_.window), shortBefore);
}

void ConstantCurrentTest::mode2Read() {
    {
        Rig rig(Chip::PCA9955);
        // The OCH click sets bit 3 in the window; the read below must override it. frames() then
        // drops the write.
        rig.box("chbOCH")->click();
        rig.frames();
        rig.chip->setReg(0x01, 0x45);
        rig.chip->setOverTemperature(true);
        click(rig.window, "btnReadMode2");
        // One byte from register 0x01, with write address C0 and read address C1.
        QCOMPARE(rig.frames(), QStringList{"01 40 00 01 00 01 C0 C1 01"});
        // The chip holds 0x45 but reports 0xC5 with the over-temperature flag. This window titles
        // it "Mode2 =", without the space of the write-side title.
        QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode2 = 0xC5"));
        QVERIFY(rig.box("chbOverTemp")->isChecked());
        QCOMPARE(rig.box("chbOverTemp")->caption(), QStringLiteral("Over Temperature"));
        QVERIFY(rig.box("chbFault")->isChecked());
        // Both boxes follow the read byte: 0x20 and 0x08 are clear in 0xC5, even though OCH was
        // clicked before.
        QVERIFY(!rig.box("chbGroupControl")->isChecked());
        QVERIFY(!rig.box("chbOCH")->isChecked());
        QCOMPARE(rig.box("chbOCH")->caption(), QStringLiteral("Outputs changed on STOP"));
        // The PCA9955 stores the read MODE2 in its copy; the PCA9955A below does not.
        QCOMPARE(int(rig.window->RegisterImage()[1]), 0xC5); // this window keeps what it read
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        rig.chip->setReg(0x01, 0x05);
        rig.chip->setOverTemperature(false);
        click(rig.window, "btnReadMode2");
        QCOMPARE(rig.box("chbFault")->caption(), QStringLiteral("Fault test complete."));
        QCOMPARE(rig.box("chbOverTemp")->caption(), QStringLiteral("Temperature O.K."));
    }
    {
        Rig rig(Chip::PCA9955A);
        rig.chip->setLedError(3, 1);
        rig.box("chbEXP_EN")->click();
        rig.frames();
        click(rig.window, "btnReadMode2");
        QCOMPARE(rig.frames(), QStringList{"01 40 00 01 00 01 02 03 01"});
        // The chip holds the 0x05 the EXP_EN click wrote and reports 0x45 with LED3's error.
        QCOMPARE(rig.title("grbMode2"), QStringLiteral("Mode2 = 0x45"));
        QCOMPARE(rig.box("chbError")->caption(),
                 QStringLiteral("<FONT color=\"#FF0000\">Error at LED outputs</FONT>"));
        QCOMPARE(rig.box("chbEXP_EN")->caption(),
                 QStringLiteral("Exponential gradation adjustment"));
        QCOMPARE(int(rig.window->RegisterImage()[1]), 0x05); // the copy stays as the boxes set it
    }
}

void ConstantCurrentTest::clearErrorsAndErrorFlags() {
    Rig rig(Chip::PCA9956A);
    // Flag byte E4 for LEDs 4 to 7.
    rig.chip->setLedError(5, 1);
    rig.chip->setLedError(6, 2);
    rig.chip->setLedError(7, 3);
    click(rig.window, "btnErrorFlags");
    // Six single-byte flag reads for 24 LEDs.
    QCOMPARE(rig.frames().size(), 6);
    // The codes by their texts: 0 is normal, 1 a short, 2 an open circuit and 3 a condition that
    // does not exist.
    QCOMPARE(rig.error("lstLEDerrors0", 4), QStringLiteral("In normal operation and no error"));
    QCOMPARE(rig.error("lstLEDerrors0", 5), QStringLiteral("Detected LED short-circuit condition"));
    QCOMPARE(rig.error("lstLEDerrors0", 6), QStringLiteral("Detected LED open-circuit condition"));
    QCOMPARE(rig.error("lstLEDerrors0", 7), QStringLiteral("This condition does not exist"));
    QCOMPARE(rig.error("lstLEDerrors1", 11), QStringLiteral("In normal operation and no error"));
    // CLRERR: a pulse of bit 4 on the copy's MODE2.
    click(rig.window, "btnCLRERR");
    // MODE2 goes out with bit 4 set (0x05 | 0x10), but the copy keeps 0x05.
    QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 01 15"});
    QCOMPARE(int(rig.window->RegisterImage()[1]), 0x05);
    // The emulated chip clears its errors on that write, so the next flag read shows LED6 as
    // normal.
    QVERIFY(!rig.chip->errorReported());
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    click(rig.window, "btnErrorFlags");
    QCOMPARE(rig.error("lstLEDerrors0", 6), QStringLiteral("In normal operation and no error"));
    rig.frames();
    // Auto Write goes off; after that CLRERR sends nothing and leaves the copy untouched.
    rig.autoWrite()->click();
    click(rig.window, "btnCLRERR");
    QVERIFY(rig.frames().isEmpty());
    QCOMPARE(int(rig.window->RegisterImage()[1]), 0x05);

    Rig a(Chip::PCA9955A);
    a.chip->setLedError(15, 1);
    click(a.window, "btnErrorFlags");
    // Four flag reads for 16 LEDs, all shown in a single list.
    QCOMPARE(a.frames().size(), 4);
    QCOMPARE(a.error("lstLEDerrors", 15), QStringLiteral("Detected LED short-circuit condition"));
    QCOMPARE(a.error("lstLEDerrors", 14), QStringLiteral("In normal operation and no error"));
}

void ConstantCurrentTest::gradationControls() {
    Rig rig(Chip::PCA9955A);
    // Index 5 becomes HOLD_ON bits 3–5 of group 1's hold register 0x2E: 5 << 3 = 0x28.
    choose(rig.window, "cmbHOLD_CNTL_GRP1_HOLD_ON", 5);
    QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 2E 28"});
    // The list sets bit 6 (0x40), and then the spin box fills the low six bits, giving 0x40 | 10 =
    // 0x4A.
    choose(rig.window, "cmbSTEP_TIME_GRP3", 1);
    rig.spin("spnSTEP_TIME_GRP3", 10);
    QCOMPARE(rig.frames(), (QStringList{"01 00 00 02 02 35 40", "01 00 00 02 02 35 4A"}));
    QCOMPARE(rig.chip->reg(0x35), 0x4A);
    // LED9 is the second LED of group select 2 (register 0x3C, bits 2–3). From 0xAA: (0xAA &
    // ~0x0C) | 0 = 0xA2.
    choose(rig.window, "cmbGRAD_GRP_SEL2_LED9", 0);
    QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 3C A2"});
    rig.box("chbGRAD_CNTL_GS2")->click();
    QCOMPARE(rig.frames(), QStringList{"01 00 00 02 02 3E 20"});
    QCOMPARE(rig.box("chbGRAD_CNTL_GS2")->caption(), QStringLiteral("Gradation start for group 2"));
    // Group 2's ramp register is 0x28 + 8 = 0x30: bit 7 enables ramp-up, and rate 63 fills the low
    // six bits (0x80 | 0x3F = 0xBF).
    rig.box("chbReg30_bit7")->click();
    QCOMPARE(rig.box("chbReg30_bit7")->caption(), QStringLiteral("Ramp-up enable"));
    rig.spin("spnReg30_RampRate", 63);
    QCOMPARE(rig.frames(), (QStringList{"01 00 00 02 02 30 80", "01 00 00 02 02 30 BF"}));
    // Group 0's hold register 0x2A: bit 6 gives 0x40, HOLD_OFF 7 fills bits 0–2 (0x47), and
    // IREF_GRP3 is 0x28 + 12 + 3 = 0x37.
    rig.box("chbHOLD_CNTL_GRP0_bit6")->click();
    choose(rig.window, "cmbHOLD_CNTL_GRP0_HOLD_OFF", 7);
    rig.spin("spnIREF_GRP3", 0xC8);
    rig.spin("spnGRAD_MODE_SEL1", 0x81);
    QCOMPARE(rig.frames(), (QStringList{"01 00 00 02 02 2A 40", "01 00 00 02 02 2A 47",
                                        "01 00 00 02 02 37 C8", "01 00 00 02 02 39 81"}));
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // LED12 falls in register 0x3D, whose start value 0xFF reads as 3 in every field.
    QCOMPARE(rig.get<QComboBox>("cmbGRAD_GRP_SEL3_LED12")->currentText(),
             QStringLiteral("Group 3"));
    QCOMPARE(rig.box("chbReg28_bit6")->caption(), QStringLiteral("Ramp-down disabled"));
    // A Read All brings the same values back without writing.
    click(rig.window, "btnWriteAll");
    rig.frames();
    click(rig.window, "btnReadAll");
    QCOMPARE(rig.get<QComboBox>("cmbHOLD_CNTL_GRP1_HOLD_ON")->currentText(),
             QStringLiteral("2.00"));
    for (const QString& frame : rig.frames())
        QVERIFY(frame.startsWith(QLatin1String("01 40")));
}

void ConstantCurrentTest::everyChannelControlWrites_data() {
    QTest::addColumn<Chip>("chip");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("firstPwm");
    QTest::addColumn<int>("firstIref");
    QTest::addColumn<int>("ledOutStart");
    QTest::addColumn<QString>("address");
    // Columns: channel count, first PWM and IREF registers, the LEDOUT start byte, and the address
    // field of the frames.
    QTest::newRow("PCA9955") << Chip::PCA9955 << 16 << 0x0A << 0x22 << 0x00 << "C0";
    QTest::newRow("PCA9956A") << Chip::PCA9956A << 24 << 0x0A << 0x22 << 0xAA << "02";
    QTest::newRow("PCA9955A") << Chip::PCA9955A << 16 << 0x08 << 0x18 << 0xAA << "02";
}

// Each channel's slider, IREF spin edit and LED list writes its own register.
void ConstantCurrentTest::everyChannelControlWrites() {
    QFETCH(Chip, chip);
    QFETCH(int, channels);
    QFETCH(int, firstPwm);
    QFETCH(int, firstIref);
    QFETCH(int, ledOutStart);
    QFETCH(QString, address);
    Rig rig(chip);
    // Builds the expected single-register frame. toUpper turns the lower-case hex from arg into
    // the log's upper case.
    const auto frame = [&address](int reg, int value) {
        return QStringLiteral("01 00 00 02 %1 %2 %3")
            .arg(address)
            .arg(reg, 2, 16, QLatin1Char('0'))
            .arg(value, 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    // One LEDOUT byte per four channels, each starting at the window's start value.
    std::vector<int> ledOut(static_cast<std::size_t>(channels / 4), ledOutStart);
    for (int n = 0; n < channels; ++n) {
        rig.get<QSlider>(QStringLiteral("trbDC%1").arg(n))->setValue(n + 1);
        rig.get<QSpinBox>(QStringLiteral("spnIREF%1").arg(n))->setValue(0x40 + n);
        choose(rig.window, qPrintable(QStringLiteral("cmbLED%1").arg(n)), 1);
        int& packed = ledOut[static_cast<std::size_t>(n / 4)];
        // Puts 01 into channel n's two-bit field. For n = 5 from 0xAA, the field at bits 2–3 gives
        // (0xAA & ~0x0C) | 0x04 = 0xA6.
        packed = (packed & ~(3 << (2 * (n % 4)))) | (1 << (2 * (n % 4)));
        QCOMPARE(rig.frames(),
                 (QStringList{frame(firstPwm + n, n + 1), frame(firstIref + n, 0x40 + n),
                              frame(0x02 + n / 4, packed)}));
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        QCOMPARE(rig.chip->reg(static_cast<std::uint8_t>(firstPwm + n)), n + 1);
    }
    // Once all channels are set to 1, every LEDOUT register holds 01 01 01 01 = 0x55.
    for (int k = 0; k < channels / 4; ++k)
        QCOMPARE(rig.chip->reg(static_cast<std::uint8_t>(0x02 + k)), 0x55);
}

// Every control of the gradation page, group by group, writes its bits of its register.
void ConstantCurrentTest::everyGradationControlWrites() {
    Rig rig(Chip::PCA9955A);
    // Start values of the group-select registers. operator[] adds 0 for any other register the
    // lambda touches, which matches their zero start in the Write All frame.
    std::map<int, int> regs{{0x3A, 0x00}, {0x3B, 0x55}, {0x3C, 0xAA}, {0x3D, 0xFF}};
    // Applies the mask and bits to the expected value of reg, then checks that exactly one frame
    // went out carrying it and that the chip now holds it.
    const auto expect = [&rig, &regs](int reg, int mask, int bits) {
        regs[reg] = (regs[reg] & ~mask) | bits;
        QCOMPARE(rig.frames(), QStringList{QStringLiteral("01 00 00 02 02 %1 %2")
                                               .arg(reg, 2, 16, QLatin1Char('0'))
                                               .arg(regs[reg], 2, 16, QLatin1Char('0'))
                                               .toUpper()});
        QCOMPARE(rig.sim.status(), statusText(Status::Success));
        QCOMPARE(int(rig.chip->reg(static_cast<std::uint8_t>(reg))), regs[reg]);
    };
    for (int g = 0; g < 4; ++g) {
        // Group g's registers run from 0x28 + 4g: ramp, then step time, hold control and IREF
        // group.
        const int ramp = 0x28 + 4 * g;
        // The upper-case hex of ramp forms the control names, for example "chbReg2C_bit7" for
        // group 1.
        const QString reg = QStringLiteral("%1").arg(ramp, 2, 16).toUpper();
        rig.get<HtmlCheckBox>(QStringLiteral("chbReg%1_bit7").arg(reg))->click();
        expect(ramp, 0x80, 0x80);
        rig.get<HtmlCheckBox>(QStringLiteral("chbReg%1_bit6").arg(reg))->click();
        expect(ramp, 0x40, 0x40);
        QCOMPARE(rig.get<HtmlCheckBox>(QStringLiteral("chbReg%1_bit6").arg(reg))->caption(),
                 QStringLiteral("Ramp-down enable"));
        rig.get<QSpinBox>(QStringLiteral("spnReg%1_RampRate").arg(reg))->setValue(g + 1);
        expect(ramp, 0x3F, g + 1);
        rig.get<QSpinBox>(QStringLiteral("spnSTEP_TIME_GRP%1").arg(g))->setValue(63 - g);
        expect(ramp + 1, 0x3F, 63 - g);
        choose(rig.window, qPrintable(QStringLiteral("cmbSTEP_TIME_GRP%1").arg(g)), 1);
        expect(ramp + 1, 0x40, 0x40);
        choose(rig.window, qPrintable(QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_ON").arg(g)), g + 1);
        // The HOLD_ON index goes to bits 3–5: for g = 1, 2 << 3 = 0x10.
        expect(ramp + 2, 0x38, (g + 1) << 3);
        choose(rig.window, qPrintable(QStringLiteral("cmbHOLD_CNTL_GRP%1_HOLD_OFF").arg(g)), 7 - g);
        expect(ramp + 2, 0x07, 7 - g);
        rig.get<HtmlCheckBox>(QStringLiteral("chbHOLD_CNTL_GRP%1_bit7").arg(g))->click();
        expect(ramp + 2, 0x80, 0x80);
        rig.get<HtmlCheckBox>(QStringLiteral("chbHOLD_CNTL_GRP%1_bit6").arg(g))->click();
        expect(ramp + 2, 0x40, 0x40);
        QCOMPARE(rig.get<HtmlCheckBox>(QStringLiteral("chbHOLD_CNTL_GRP%1_bit6").arg(g))->caption(),
                 QStringLiteral("Hold OFF enable"));
        rig.get<QSpinBox>(QStringLiteral("spnIREF_GRP%1").arg(g))->setValue(0x10 * (g + 1));
        expect(ramp + 3, 0xFF, 0x10 * (g + 1));
        rig.get<HtmlCheckBox>(QStringLiteral("chbGRAD_CNTL_SS%1").arg(g))->click();
        // Group g's SS bit is bit 2g of register 0x3E.
        expect(0x3E, 1 << (2 * g), 1 << (2 * g));
        QCOMPARE(rig.get<HtmlCheckBox>(QStringLiteral("chbGRAD_CNTL_SS%1").arg(g))->caption(),
                 QStringLiteral("Continuous operation for group %1").arg(g));
        for (int n = 4 * g; n < 4 * g + 4; ++n) {
            const int shift = 2 * (n - 4 * g);
            choose(rig.window, qPrintable(QStringLiteral("cmbGRAD_GRP_SEL%1_LED%2").arg(g).arg(n)),
                   3 - g);
            // Each LED of group g gets 3 − g, which turns 0x00 into 0xFF, 0x55 into 0xAA, 0xAA
            // into 0x55 and 0xFF into 0x00 after four LEDs.
            expect(0x3A + g, 3 << shift, (3 - g) << shift);
        }
    }
    // The two mode-select registers, 0x38 and 0x39, take a whole byte each.
    for (int n = 0; n < 2; ++n) {
        rig.get<QSpinBox>(QStringLiteral("spnGRAD_MODE_SEL%1").arg(n))->setValue(0xA5 + n);
        expect(0x38 + n, 0xFF, 0xA5 + n);
    }
    QVERIFY(rig.autoWrite()->isChecked());
}

void ConstantCurrentTest::addressControls() {
    {
        Rig rig(Chip::PCA9955);
        auto* edit = rig.get<HexByteEdit>("edtAddress");
        QCOMPARE(edit->text(), QStringLiteral("C0"));
        // An odd address is not kept; leaving the edit brings back C0.
        type(rig.window, "edtAddress", "C1");
        leave(edit);
        QCOMPARE(edit->text(), QStringLiteral("C0"));
        type(rig.window, "edtAddress", "B3");
        // B3 is typed but the edit is not left. The write goes to B2, and the read below uses B2
        // and B3.
        rig.slide("trbDC0", 1); // bit 0 cleared in the frame, whatever is typed
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 B2 0A 01"});
        click(rig.window, "btnReadMode2");
        QCOMPARE(rig.frames(), QStringList{"01 40 00 01 00 01 B2 B3 01"});
        // The key filter lets only hex digits through.
        type(rig.window, "edtAddress", "G9");
        QCOMPARE(edit->text(), QStringLiteral("9"));
    }
    {
        Rig rig(Chip::PCA9956A);
        auto* list = rig.get<AddressSelector>("cmbAddress");
        // Even addresses from 0x02 to 0xFA: (0xFA − 0x02)/2 + 1 = 125 entries.
        QCOMPARE(list->count(), 125);
        QCOMPARE(list->itemText(0), QStringLiteral("0x02"));
        QCOMPARE(list->itemText(124), QStringLiteral("0xFA"));
        // Index 3 is 0x02 + 2 × 3 = 0x08. Picking it sends nothing, but the next write goes there.
        choose(rig.window, "cmbAddress", 3);
        QVERIFY(rig.frames().isEmpty());
        QCOMPARE(rig.window->DeviceAddress(), 0x08);
        rig.slide("trbDC0", 1);
        QCOMPARE(rig.frames(), QStringList{"01 00 00 02 08 0A 01"});
    }
    {
        Rig rig(Chip::PCA9955A);
        auto* list = rig.get<AddressSelector>("cmbAddress");
        // The same range without the eight addresses 0xD0 to 0xDE: 125 − 8 = 117, so 0xCE stays at
        // index 102 and 0xE0 moves up to index 103.
        QCOMPARE(list->count(), 117);
        QCOMPARE(list->findText(QStringLiteral("0xCE")), 102);
        QCOMPARE(list->itemText(103), QStringLiteral("0xE0"));
        // toUpper also turns the prefix into "0X", so replace restores the list's "0x" form.
        for (int value = 0xD0; value <= 0xDE; value += 2)
            QCOMPARE(list->findText(
                         QStringLiteral("0x%1").arg(value, 2, 16).toUpper().replace("0X", "0x")),
                     -1);
    }
}

void ConstantCurrentTest::nonHexAddressEndsTheHandler() {
    // Handlers whose failed write switches Auto Write off: an address that is no hex shows one
    // conversion error and ends them before anything is sent.
    for (const char* slider : {"trbDC3", "trbGRPPWM", "trbGRPFREQ", "trbPWM_All"}) {
        Rig rig(Chip::PCA9955);
        // setText bypasses the key filter that typing goes through.
        rig.get<QLineEdit>("edtAddress")->setText(QStringLiteral("XY")); // pasted
        const QString status = rig.sim.status();
        rig.slide(slider, 7);
        // Exactly one message is shown, and with no frame sent, neither the status nor Auto Write
        // changes.
        QCOMPARE(rig.sim.dialogs.messages.size(), std::size_t(1));
        QVERIFY(rig.frames().isEmpty());
        QCOMPARE(rig.sim.status(), status);
        QVERIFY2(rig.autoWrite()->isChecked(), slider);
    }
}

namespace {
// Collects slider names in layout order, descending into nested layouts. Sliders inside a child
// widget with a layout of its own are not reached.
void slidersIn(const QLayout* layout, QStringList& names) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (auto* slider = qobject_cast<QSlider*>(item->widget()))
            names << slider->objectName();
        else if (item->layout())
            slidersIn(item->layout(), names);
    }
}
} // namespace

void ConstantCurrentTest::otherPageColumns_data() {
    QTest::addColumn<Chip>("chip");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("PCA9955") << Chip::PCA9955
                             << QStringList{"trbGRPPWM", "trbGRPFREQ", "trbPWM_All"};
    QTest::newRow("PCA9955A") << Chip::PCA9955A
                              << QStringList{"trbGRPPWM", "trbGRPFREQ", "trbPWM_All"};
    QTest::newRow("PCA9956A") << Chip::PCA9956A
                              << QStringList{"trbPWMALL", "trbGRPPWM", "trbGRPFREQ"};
}

void ConstantCurrentTest::otherPageColumns() {
    QFETCH(Chip, chip);
    QFETCH(QStringList, columns);
    Rig rig(chip);
    auto* pages = rig.get<QTabWidget>("pagRegisters");
    QWidget* other = nullptr;
    // If several tabs were titled "Other", the last one would be taken.
    for (int n = 0; n < pages->count(); ++n)
        if (pages->tabText(n) == QStringLiteral("Other"))
            other = pages->widget(n);
    QVERIFY(other && other->layout());
    QStringList names;
    slidersIn(other->layout(), names);
    // The names must match in order, which checks the order of the page's slider columns.
    QCOMPARE(names, columns);
}

void ConstantCurrentTest::twoPca9955aWindowsAreIndependent() {
    SimFrame sim;
    // The chips sit at 7-bit addresses 0x01 and 0x02, which the windows show as 0x02 and 0x04.
    auto& first = sim.add<CcDriverChip>(0x01, "PCA9955A");
    auto& second = sim.add<CcDriverChip>(0x02, "PCA9955A");
    auto* one = new TfrmPCA9955A(sim.frame.get());
    one->showInFrame();
    auto* two = new TfrmPCA9955A(sim.frame.get());
    two->showInFrame();
    // Index 1 moves the second window to 0x04; the first stays on 0x02.
    choose(two, "cmbAddress", 1);
    // PWM4 is register 0x08 + 4 = 0x0C. With Auto Write on, the first window writes 100 straight
    // to the first chip.
    control<QSlider>(one, "trbDC4")->setValue(100);
    QCOMPARE(control<QSlider>(two, "trbDC4")->value(), 0);
    QCOMPARE(text(two, "stcDC4"), QStringLiteral("0.00%"));
    QCOMPARE(int(two->RegisterImage()[0x0C]), 0);
    // Turning Auto Write off in the second window must leave the first one's box checked.
    control<QAbstractButton>(two, "chbAutoWrite")->click();
    QVERIFY(control<QAbstractButton>(one, "chbAutoWrite")->isChecked());
    control<QSlider>(two, "trbDC4")->setValue(7);
    // The second window's Write All carries its held-back 7 to the second chip only.
    click(two, "btnWriteAll");
    QCOMPARE(first.reg(0x0C), 100);
    QCOMPARE(second.reg(0x0C), 7);
    QCOMPARE(one->DeviceAddress(), 0x02);
    QCOMPARE(two->DeviceAddress(), 0x04);
    // Closing one leaves the other as it was.
    QVERIFY(two->closeWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(control<QSlider>(one, "trbDC4")->value(), 100);
}

void ConstantCurrentTest::exportOfThePca9956a() {
    QFile golden(QFINDTESTDATA("golden/pca9956a-export.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fresh.txt"));
    Rig rig(Chip::PCA9956A);
    // No file is queued in the simulated dialog, so it is cancelled; its request is still recorded
    // with the extension and the overwrite prompt.
    rig.window->mnuExportClick(); // cancelled: nothing written
    QVERIFY(!QFile::exists(path));
    QCOMPARE(rig.sim.dialogs.fileDialogs.back().defaultExt, QStringLiteral("txt"));
    QVERIFY(rig.sim.dialogs.fileDialogs.back().overwritePrompt);
    rig.sim.dialogs.files.push_back({path});
    rig.window->mnuExportClick();
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected);
    // Exporting touches only the file, never the bus.
    QVERIFY(rig.frames().isEmpty());

    // The values the controls show, also those Auto Write did not send; a failing write keeps
    // the file that was there.
    rig.autoWrite()->click();
    rig.slide("trbDC0", 0x12);
    {
        // While this limit is active, the export fails. The file from the first export must
        // remain, and a message must say it was not saved.
        FileSizeLimit limit(100);
        QVERIFY(limit.active());
        rig.sim.dialogs.files.push_back({path});
        rig.window->mnuExportClick();
    }
    // The file is closed and reopened so that each readAll starts from the beginning.
    written.close();
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected);
    QVERIFY(rig.sim.dialogs.lastText().contains(QStringLiteral("was not saved")));
    rig.sim.dialogs.files.push_back({path});
    rig.window->mnuExportClick();
    written.close();
    QVERIFY(written.open(QIODevice::ReadOnly));
    // trbDC0 drives register 0x0A, and the line ends in CRLF.
    QVERIFY(written.readAll().contains("Register[0x0A] = 0x12\r\n"));
}

void ConstantCurrentTest::fileMenus() {
    const struct {
        Chip chip;
        QStringList items;
    } cases[] = {
        {Chip::PCA9955, {"mnuClose", "mnuCloseAll", "", "mnuExit"}},
        {Chip::PCA9956A, {"mnuExport", "mnuClose", "mnuCloseAll", "", "mnuExit"}},
        {Chip::PCA9955A, {"mnuClose", "mnuCloseAll", "", "mnuExit"}},
    };
    for (const auto& c : cases) {
        Rig rig(c.chip);
        auto* menu = rig.window->findChild<QMenu*>(QStringLiteral("mnuFile"));
        QVERIFY(menu);
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->objectName();
        QCOMPARE(items, c.items);
        // Exit must carry Ctrl+X on every window.
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("mnuExit"))
                QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
        // Close closes this window.
        QPointer<ConstantCurrentWindow> window = rig.window;
        // The QPointer above turns null once the window is deleted, which happens when the posted
        // deletion runs.
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("mnuClose"))
                action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }
}

// Creates the application object and runs every private slot in declaration order, with init
// before each one.
QTEST_MAIN(ConstantCurrentTest)
#include "constant_current_qtest.moc"
