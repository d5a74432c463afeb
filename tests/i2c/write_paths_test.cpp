// One write of every window of Kelmora on the default simulated bench: the window opened from
// its Device menu item, one write control driven, the exact frame that went out and the green
// "Transmission successful" in panel 0. A write is answered by its status byte alone, so no
// window may take that answer for a short reply.

#include "support/FrameHex.h"
#include "support/LauncherRig.h"
#include "support/SimFrame.h"

#include "tools/Universal_III.h"

#include <QAbstractButton>
#include <QSlider>
#include <QTest>

using namespace kelmora;

namespace {

enum class Drive {
    Click,  // the control is a button: clicked
    Slide,  // the control is a slider under Auto Write: moved to 0x5A
    Expert, // the expert page gets a write row first, then the control is clicked
};

struct WritePath {
    const char* item;    // the Device menu item that opens the window
    const char* control; // the objectName of the write control
    Drive drive;
    const char* frame; // the frame that goes out, in hex
};

const WritePath writePaths[] = {
    // Expanders.
    {"mnuPCA9536", "btnReg1Write", Drive::Click, "01 00 00 02 82 01 FF"},
    {"mnuPCA9537", "btnReg3Write", Drive::Click, "01 00 00 02 92 03 FF"},
    {"mnuPCA9554A", "btnReg1Write", Drive::Click, "01 00 00 02 70 01 FF"},
    {"mnuPCA9557", "btnReg2Write", Drive::Click, "01 00 00 02 30 02 F0"},
    {"mnuPCA9555", "btnWrite2", Drive::Click, "01 00 00 02 40 02 FF"},
    {"mnuPCA9539", "btnWrite45", Drive::Click, "01 00 00 03 E8 04 00 00"},
    {"mnuPCA9674A", "btnWrite", Drive::Click, "01 00 00 01 02 FF"},
    {"mnuPCA9671", "btnWritePorts", Drive::Click, "01 00 00 02 20 FF FF"},
    // LED selectors and the PWM driver: one register under Auto Write.
    {"mnuPCA9550", "trbDC0", Drive::Slide, "01 00 00 02 C0 02 5A"},
    {"mnuPCA9530", "trbDC0", Drive::Slide, "01 00 00 02 C2 02 5A"},
    {"mnuPCA9533", "trbDC0", Drive::Slide, "01 00 00 02 C4 02 5A"},
    {"mnuPCA9553", "trbDC0", Drive::Slide, "01 00 00 02 C4 02 5A"},
    {"mnuPCA9531", "trbDC0", Drive::Slide, "01 00 00 02 C0 02 5A"},
    {"mnuPCA9551", "trbDC0", Drive::Slide, "01 00 00 02 C0 02 5A"},
    {"mnuPCA9532", "trbDC0", Drive::Slide, "01 00 00 02 C0 03 5A"},
    {"mnuPCA9552", "trbDC0", Drive::Slide, "01 00 00 02 C0 03 5A"},
    {"mnuPCA9633", "trbDC0", Drive::Slide, "01 00 00 02 C0 02 5A"},
    // Sensor, clock, switches and multiplexers.
    {"mnuLM75A", "btnWriteConfig", Drive::Click, "01 00 00 02 90 01 00"},
    {"mnuPCF8563", "btnWriteRegister", Drive::Click, "01 00 00 02 A2 00 00"},
    {"mnuPCA9543", "btnPCA9543Write", Drive::Click, "01 00 00 01 E2 00"},
    {"mnuPCA9544", "btnPCA9544Write", Drive::Click, "01 00 00 01 E0 00"},
    // Memory windows: Write Byte of byte 0.
    {"mnu2K", "btnWriteOne", Drive::Click, "01 00 00 02 A0 00 FF"},
    {"mnu16K", "btnWriteOne", Drive::Click, "01 00 00 02 A0 00 FF"},
    {"mnu32Kx8", "btnWriteOne", Drive::Click, "01 00 00 03 A0 00 00 FF"},
    {"mnuRAM_2K_bit", "btnWriteOne", Drive::Click, "01 00 00 02 A8 00 FF"},
    {"mnuRAM_256K_bit", "btnWriteOne", Drive::Click, "01 00 00 03 A0 00 00 FF"},
    // Expert mode: Send Message of a write row.
    {"mnuExpert", "btnSendOne", Drive::Expert, "01 00 00 02 A0 00 5A"},
};

} // namespace

class WritePathsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() { isolateSettings(settingsFolder); }
    void init() { clearKelmoraSettings(); }
    void everyWindowWritesWithSuccess_data();
    void everyWindowWritesWithSuccess();
};

void WritePathsTest::everyWindowWritesWithSuccess_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(writePaths)); ++row) {
        const WritePath& path = writePaths[row];
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2").arg(QLatin1String(path.item), QLatin1String(path.control))))
            << row;
    }
}

void WritePathsTest::everyWindowWritesWithSuccess() {
    QFETCH(int, row);
    const WritePath& path = writePaths[row];
    LauncherRig rig;
    rig.trigger(path.item);
    DeviceWindow* window = rig.frame->activeDeviceWindow();
    QVERIFY(window);
    const QString control = QString::fromLatin1(path.control);
    switch (path.drive) {
    case Drive::Expert: {
        auto* expert = qobject_cast<TfrmMessage*>(window);
        QVERIFY(expert);
        expert->setCurrentRow(1);
        expert->CopyRow = {"A0", "Write", "00,5A", "Yes", "0", {}};
        expert->btnPasteClick();
        [[fallthrough]];
    }
    case Drive::Click: {
        auto* button = window->findChild<QAbstractButton*>(control);
        QVERIFY2(button, path.control);
        rig.kit.frameLog().clear();
        button->click();
        break;
    }
    case Drive::Slide: {
        auto* slider = window->findChild<QSlider*>(control);
        QVERIFY2(slider, path.control);
        rig.kit.frameLog().clear();
        slider->setValue(0x5A);
        break;
    }
    }
    QCoreApplication::processEvents();
    QCOMPARE(hexFrames(rig.outFrames()), QStringList{QString::fromLatin1(path.frame)});
    QCOMPARE(rig.status(), statusText(Status::Success));
}

QTEST_MAIN(WritePathsTest)
#include "write_paths_test.moc"
