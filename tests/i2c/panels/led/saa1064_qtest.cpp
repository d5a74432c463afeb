// The SAA1064 window on the simulated adapter: exact frames of the single-register writes, Write
// All and Read Status, the status LED, the Auto Write stop rule, and the data file through the
// frame's dialogs: exact bytes, what Open applies (and sends), the texts of bad files, failures
// that keep the old file and Auto Write, and the question on close.

#include "emulator/chips/ledConstantCurrent.h"
#include "panels/led/Saa1064.h"
#include "support/Controls.h"
#include "support/FullDisk.h"
#include "support/SimFrame.h"
#include "ui/blocks/AutoWriteBox.h"
#include "ui/blocks/DigitDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelmora;

namespace {
// Drives TfrmSAA1064 inside a simulated frame whose adapter logs every frame sent and answers file
// and message dialogs from queued answers; the frame can also hold an Saa1064Chip that the
// window's writes reach. Rig builds this setup for one test. The slots click the window's
// checkboxes, slider, combo and buttons, then compare the hex frames, the status text, the chip's
// registers and the shown values. recordBytes builds the record files, which are read back byte
// for byte. Saa1064::DataModified, DeviceAddress and SelectedRegister are static, so they are
// shared across windows and tests.
const QString invalidFile = "<FONT color=\"clBlack\"> Invalid Data File</FONT>";
// The status text set when an opened file names an address that the address list does not hold.
const QString invalidAddress = "<FONT color=\"clBlack\"> Invalid address in datafile</FONT>";

// A record is the 15-byte signature followed by the address, the control byte and four digit
// bytes, 21 bytes in all; the bad-file rows cut it to 17 to 20 bytes.
QByteArray recordBytes(std::uint8_t address, std::uint8_t control,
                       std::array<std::uint8_t, 4> digits) {
    QByteArray bytes("SAA1064datafile");
    bytes.append(char(address)).append(char(control));
    for (std::uint8_t digit : digits)
        bytes.append(char(digit));
    return bytes;
}

// The frame window's save dialog as it starts.
FileDialogSpec frameSaveDialog() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save ");
    spec.filter = QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*");
    spec.defaultExt = QStringLiteral("mem");
    spec.overwritePrompt = true;
    return spec;
}

// Owns one test's setup. sim is built first, so the frame exists when the window is built on it;
// open and save are the dialog specs the window fills in and reads back.
struct Rig {
    SimFrame sim;
    FileDialogSpec open;
    FileDialogSpec save = frameSaveDialog();
    TfrmSAA1064* window = nullptr;
    Saa1064Chip* chip = nullptr;
    QTemporaryDir dir;

    // Without a chip nothing answers, which the failure tests rely on; the chip at 0x38 is the one
    // reached by frames to the default address 0x70.
    explicit Rig(bool withChip = true) {
        if (withChip)
            chip = &sim.add<Saa1064Chip>(0x38, "SAA1064");
        window = new TfrmSAA1064(sim.frame.get(), open, save);
        window->showInFrame();
        // frames() hands back and clears the frames logged so far, so this drops any the window
        // sent while opening and each test starts from an empty log.
        sim.frames();
    }
    template <class T = QWidget> T* get(const char* name) { return control<T>(window, name); }
    QString shows(const char* name) { return text(window, name); }
    AutoWriteBox* autoWrite() { return get<AutoWriteBox>("chbEnabled"); }
    void tick(const char* box) { get<QCheckBox>(box)->click(); }
    QString path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
    void writeFile(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const char* name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Queues the path as the open dialog's answer before the menu command runs; with nothing
    // queued, the dialog counts as cancelled.
    void openFile(const char* name) {
        sim.dialogs.files.push_back({path(name)});
        window->mnuOpenExecute();
    }
    // Returns the window's own result, which is false when the dialog was cancelled or the write
    // failed.
    bool saveAs(const char* name) {
        sim.dialogs.files.push_back({path(name)});
        return window->mnuSaveAsClick();
    }
    // Every register value the window shows.
    QStringList shown() {
        // The order is control, digits 1 to 4, address text, then brightness position, matching
        // the seven-entry lists the tests compare.
        QStringList values{shows("edtControl")};
        for (const char* digit : {"edtDigit1", "edtDigit2", "edtDigit3", "edtDigit4"})
            values << shows(digit);
        values << get<QComboBox>("cmbAddress")->currentText()
               << QString::number(get<QSlider>("trbBright")->value());
        return values;
    }
};
} // namespace

class Saa1064Test : public QObject {
    Q_OBJECT
private slots:
    // DataModified is static, so a flag left set by an earlier slot would leak into this one.
    void init() { Saa1064::DataModified = false; }
    void startState();
    void singleRegisterWrites();
    void brightnessClearsBit7();
    void dynamicModeShowsDigits3And4();
    void writeAllAndReadStatus();
    void failedTransfers();
    void registersHoldWhatWasSent();
    void addressList();
    void saveAsWritesTheRecord();
    void saveAsReplacesALongerFile();
    void saveAsOnAFullDiskKeepsTheOldFile();
    void openAppliesAndSendsUnderAutoWrite();
    void openWithAutoWriteOffSendsNothing();
    void openOfBadFiles_data();
    void openOfBadFiles();
    void openWithABadAddress();
    void cancelledDialogs();
    void dataModifiedAndTheCloseQuestion();
    void fileMenu();
};

void Saa1064Test::startState() {
    Rig rig;
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("SAA1064 LED Driver"));
    QCOMPARE(rig.shown(), (QStringList{"00", "00", "00", "00", "00", "0x70", "0"}));
    QVERIFY(rig.autoWrite()->isChecked());
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write On"));
    // Digits 3 and 4 stay hidden until dynamic mode, bit 0 of the control byte, is ticked.
    QVERIFY(!rig.get<QGroupBox>("grbDigit3")->isVisibleTo(rig.window));
    QVERIFY(!rig.get<QGroupBox>("grbDigit4")->isVisibleTo(rig.window));
    QCOMPARE(rig.get<QCheckBox>("chbControl0")->text(), QStringLiteral("Dynamic mode"));
    QCOMPARE(rig.get<QCheckBox>("chbDigit27")->text(), QStringLiteral("Bit 7"));
    QCOMPARE(rig.shows("lblCurrent"), QStringLiteral("Current (mA)"));
    QVERIFY(!rig.get("ledStatus")->property("Lit").toBool());
    QCOMPARE(Saa1064::DeviceAddress, 0x70);
}

void Saa1064Test::singleRegisterWrites() {
    Rig rig;
    // Each bit box writes its whole register at once: chbDigit20 sets bit 0 of digit 2 to give 01,
    // chbDigit27 adds bit 7 to give 81, and each tick sends one frame ending in address, register
    // and value.
    rig.tick("chbDigit20");
    rig.tick("chbDigit27");
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 00 00 02 70 02 01", "01 00 00 02 70 02 81"}));
    QCOMPARE(rig.shows("edtDigit2"), QStringLiteral("81"));
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    QCOMPARE(rig.chip->reg(2), 0x81);
    // Control bits add up the same way: bit 1 gives 02, bit 3 then gives 0A, and unticking bit 3
    // goes back to 02.
    rig.tick("chbControl1");
    rig.tick("chbControl3");
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 00 00 02 70 00 02", "01 00 00 02 70 00 0A"}));
    QCOMPARE(rig.shows("edtControl"), QStringLiteral("0A"));
    rig.tick("chbControl3");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 70 00 02"});
    // Control writes leave the selected register at 0; the digit 4 write below moves it to 4.
    QCOMPARE(Saa1064::SelectedRegister, 0);
    rig.tick("chbControl0");
    rig.tick("chbDigit41");
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 00 00 02 70 00 03", "01 00 00 02 70 04 02"}));
    QCOMPARE(Saa1064::SelectedRegister, 4);
    QCOMPARE(rig.chip->reg(4), 0x02);
    rig.tick("chbDigit12");
    rig.tick("chbDigit35");
    QCOMPARE(hexFrames(rig.sim.frames()),
             (QStringList{"01 00 00 02 70 01 04", "01 00 00 02 70 03 20"}));
}

void Saa1064Test::brightnessClearsBit7() {
    Rig rig;
    // The control copy at 8F, as a file may bring it.
    rig.writeFile("bright.mem", recordBytes(0x70, 0x8F, {}));
    // Auto Write is off while the file opens so nothing is sent; only the slider's later moves
    // write.
    rig.autoWrite()->setOn(false);
    rig.openFile("bright.mem");
    rig.autoWrite()->setOn(true);
    QCOMPARE(rig.shows("edtControl"), QStringLiteral("8F"));
    // The slider reads bits 4 to 6, which are 0 in 8F.
    QCOMPARE(rig.get<QSlider>("trbBright")->value(), 0);
    rig.sim.frames();
    // Moving to 7 writes 7 into bits 4 to 6 and keeps the low four bits, giving 7F, so the file's
    // bit 7 is dropped; the current reads 3 per step, here 21.
    rig.get<QSlider>("trbBright")->setValue(7);
    QCOMPARE(rig.shows("edtControl"), QStringLiteral("7F"));
    QCOMPARE(rig.get<DigitDisplay>("ledCurrent")->value(), 21);
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 70 00 7F"});
    // Position 2 gives 2F and a current of 6.
    rig.get<QSlider>("trbBright")->setValue(2);
    QCOMPARE(rig.get<DigitDisplay>("ledCurrent")->value(), 6);
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 70 00 2F"});
}

void Saa1064Test::dynamicModeShowsDigits3And4() {
    Rig rig;
    rig.tick("chbControl0");
    QVERIFY(rig.get<QGroupBox>("grbDigit3")->isVisibleTo(rig.window));
    QVERIFY(rig.get<QGroupBox>("grbDigit4")->isVisibleTo(rig.window));
    rig.tick("chbDigit30");
    rig.tick("chbDigit47");
    // Leaving dynamic mode hides the groups again but keeps digit 3 at 01 and digit 4 at 80.
    rig.tick("chbControl0");
    QVERIFY(!rig.get<QGroupBox>("grbDigit3")->isVisibleTo(rig.window));
    QVERIFY(!rig.get<QGroupBox>("grbDigit4")->isVisibleTo(rig.window));
    rig.sim.frames();
    // Hidden digits keep their bytes, and Write All still sends them.
    rig.get<QPushButton>("btnWrite")->click();
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 06 70 00 00 00 00 01 80"});
}

void Saa1064Test::writeAllAndReadStatus() {
    Rig rig;
    // Digit 1 bit 0 and control bit 2 give 01 and 04, which Write All sends from register 0 onward
    // with the other digits at 00.
    rig.tick("chbDigit10");
    rig.tick("chbControl2");
    rig.sim.frames();
    click(rig.window, "btnWrite");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 06 70 00 04 01 00 00 00"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    QCOMPARE(rig.chip->reg(0), 0x04);
    QCOMPARE(rig.chip->reg(1), 0x01);
    QVERIFY(rig.autoWrite()->isChecked());

    // The power-reset flag reads 80 once after power-on: the LED lights, then goes dark.
    click(rig.window, "btnRead");
    // Read Status sends one frame that names 71 where the writes name 70.
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 20 00 01 71"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    QVERIFY(rig.get("ledStatus")->property("Lit").toBool());
    click(rig.window, "btnRead");
    QVERIFY(!rig.get("ledStatus")->property("Lit").toBool());
    // powerOn raises the flag again, so the next read lights the LED once more.
    rig.chip->powerOn();
    click(rig.window, "btnRead");
    QVERIFY(rig.get("ledStatus")->property("Lit").toBool());
}

void Saa1064Test::failedTransfers() {
    // No chip is on the bus, so every transfer goes unacknowledged.
    Rig rig(false);
    // No chip: Read Status fails and leaves the LED; Write All leaves Auto Write.
    click(rig.window, "btnRead");
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QVERIFY(!rig.get("ledStatus")->property("Lit").toBool());
    click(rig.window, "btnWrite");
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QVERIFY(rig.autoWrite()->isChecked());
    // A frame that is not sent whole: 170 for Write All and Read Status.
    rig.sim.fault(Fault::ShortOut);
    click(rig.window, "btnWrite");
    QCOMPARE(rig.sim.status(), statusText(Status::NoHardwareConnected));
    rig.sim.fault(Fault::ShortOut);
    click(rig.window, "btnRead");
    QCOMPARE(rig.sim.status(), statusText(Status::NoHardwareConnected));
    // Failures of Write All and Read Status leave Auto Write on; only the failed single-register
    // write below turns it off.
    QVERIFY(rig.autoWrite()->isChecked());
    // A failed single-register write switches Auto Write off; the next change writes nothing.
    // Before it, the link's 0xF0 brings the adapter in step after the frames cut short.
    rig.sim.frames();
    rig.tick("chbDigit11");
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QVERIFY(!rig.autoWrite()->isChecked());
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write Off"));
    // With Auto Write off, this change only updates the shown byte: 02 from the first tick plus
    // bit 2 gives 06. The two frames compared next are the F0 and the failed write, both from the
    // first tick.
    rig.tick("chbDigit12");
    QCOMPARE(hexFrames(rig.sim.frames()), (QStringList{"01 F0", "01 00 00 02 70 01 02"}));
    QCOMPARE(rig.shows("edtDigit1"), QStringLiteral("06"));
}

// The window is built over the chip's map and opens at its power-on values; its registers hold
// every byte a write sent, whatever the write's status.
void Saa1064Test::registersHoldWhatWasSent() {
    Rig rig;
    // sameRegisters compares the window's map with the chip's, and each row's reset value must
    // match both the window's held value and the chip's register.
    QVERIFY(sameRegisters(rig.window->registerMap(), rig.chip->registerMap()));
    const RegisterDevice& held = rig.window->device();
    for (const RegisterDef& row : rig.window->registerMap()) {
        QCOMPARE(held.value(row.address), row.reset);
        QCOMPARE(std::uint32_t(rig.chip->reg(row.address)), row.reset);
    }
    rig.tick("chbDigit27");
    rig.tick("chbControl2");
    QCOMPARE(held.value(0x02), 0x80u);
    QCOMPARE(held.value(0x00), 0x04u);
    rig.sim.bus().remove(0x38); // no chip: the writes fail
    // Write All and the digit tick both fail here, yet digit 1 holds 08 and the earlier bytes stay
    // as written.
    click(rig.window, "btnWrite");
    rig.tick("chbDigit13");
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
    QCOMPARE(held.value(0x01), 0x08u);
    QCOMPARE(held.value(0x02), 0x80u);
    QCOMPARE(held.value(0x00), 0x04u);
}

void Saa1064Test::addressList() {
    Rig rig;
    // The list holds four addresses; the tests use index 0 for 70, 1 for 72, 2 for 74 and 3 for
    // 76.
    QCOMPARE(rig.get<QComboBox>("cmbAddress")->count(), 4);
    choose(rig.window, "cmbAddress", 3);
    QCOMPARE(Saa1064::DeviceAddress, 0x76);
    rig.tick("chbControl1");
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 02 76 00 02"});
    // The frame still goes out to 76, but only 70 answers, so the status reports no acknowledge.
    QCOMPARE(rig.sim.status(), statusText(Status::AddressNack));
}

void Saa1064Test::saveAsWritesTheRecord() {
    Rig rig;
    // A fresh window saves the power-on record: address 70, with the control byte and all digits
    // at 0.
    QVERIFY(rig.saveAs("fresh.mem"));
    QCOMPARE(rig.readFile("fresh.mem"), recordBytes(0x70, 0, {}));
    QCOMPARE(rig.sim.dialogs.fileDialogs.back().title, QStringLiteral("Save SAA1064 Data As"));
    // The window writes its title into the shared save spec, and the title stays there after the
    // dialog.
    QCOMPARE(rig.save.title, QStringLiteral("Save SAA1064 Data As")); // the dialog keeps it
    QVERIFY(rig.save.overwritePrompt);

    choose(rig.window, "cmbAddress", 2);
    rig.tick("chbControl0");
    rig.tick("chbDigit47");
    rig.tick("chbDigit20");
    QVERIFY(rig.saveAs("edited.mem"));
    // Index 2 gives address 74, dynamic mode gives control 01, digit 2 bit 0 gives 01, and digit 4
    // bit 7 gives 80.
    QCOMPARE(rig.readFile("edited.mem"), recordBytes(0x74, 0x01, {0x00, 0x01, 0x00, 0x80}));

    // Round trip through a fresh window.
    delete rig.window;
    rig.window = new TfrmSAA1064(rig.sim.frame.get(), rig.open, rig.save);
    rig.window->showInFrame();
    rig.autoWrite()->setOn(false);
    rig.openFile("edited.mem");
    QCOMPARE(rig.shown(), (QStringList{"01", "00", "01", "00", "80", "0x74", "0"}));
    QVERIFY(rig.get<QCheckBox>("chbDigit47")->isChecked());
    // Loading control 01 turns dynamic mode on, so digit 4's group is shown.
    QVERIFY(rig.get<QGroupBox>("grbDigit4")->isVisibleTo(rig.window));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("edited.mem"));
}

void Saa1064Test::saveAsReplacesALongerFile() {
    Rig rig;
    rig.writeFile("long.mem", QByteArray(100, 'x'));
    // The 100-byte file must shrink to the 21-byte record, with no old bytes left after it.
    QVERIFY(rig.saveAs("long.mem"));
    QCOMPARE(rig.readFile("long.mem"), recordBytes(0x70, 0, {}));
}

void Saa1064Test::saveAsOnAFullDiskKeepsTheOldFile() {
    Rig rig;
    const QByteArray old = recordBytes(0x72, 0x11, {1, 2, 3, 4}) + "old";
    rig.writeFile("kept.mem", old);
    rig.tick("chbDigit10");
    {
        // A 10-byte limit is below the 21-byte record, so the write stops part-way while the limit
        // is in scope.
        FileSizeLimit limit(10);
        QVERIFY(limit.active());
        QVERIFY(!rig.saveAs("kept.mem"));
    }
    QCOMPARE(rig.readFile("kept.mem"), old);
    QVERIFY(rig.sim.dialogs.lastText().contains(QStringLiteral("kept.mem was not saved")));
    QVERIFY(Saa1064::DataModified); // the changes are still unsaved
}

void Saa1064Test::openAppliesAndSendsUnderAutoWrite() {
    Rig rig;
    rig.writeFile("show.mem", recordBytes(0x70, 0x57, {0x3F, 0x06, 0x5B, 0x4F}));
    // This change sets DataModified, which the open must clear.
    rig.tick("chbDigit10");
    rig.sim.frames();
    QVERIFY(Saa1064::DataModified);
    rig.openFile("show.mem");
    QVERIFY(!Saa1064::DataModified); // the window shows the file
    // The controls are set without writing; then Write All sends the file once.
    QCOMPARE(hexFrames(rig.sim.frames()), QStringList{"01 00 00 06 70 00 57 3F 06 5B 4F"});
    QCOMPARE(rig.sim.status(), statusText(Status::Success));
    // 0x57 gives slider position 5 from bits 4 to 6 and a current of 15; its bits 0 and 2 tick
    // dynamic mode and control bit 2, while bit 3 stays clear.
    QCOMPARE(rig.shown(), (QStringList{"57", "3F", "06", "5B", "4F", "0x70", "5"}));
    QCOMPARE(rig.get<DigitDisplay>("ledCurrent")->value(), 15);
    QVERIFY(rig.get<QCheckBox>("chbControl0")->isChecked());
    QVERIFY(rig.get<QCheckBox>("chbControl2")->isChecked());
    QVERIFY(!rig.get<QCheckBox>("chbControl3")->isChecked());
    // Digit 2's 06 sets only bits 1 and 2, and digit 4's 4F includes bit 6.
    QVERIFY(rig.get<QCheckBox>("chbDigit21")->isChecked());
    QVERIFY(rig.get<QCheckBox>("chbDigit22")->isChecked());
    QVERIFY(!rig.get<QCheckBox>("chbDigit20")->isChecked());
    QVERIFY(rig.get<QCheckBox>("chbDigit46")->isChecked());
    QVERIFY(rig.autoWrite()->isChecked());
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("show.mem"));
    QCOMPARE(rig.open.title, QStringLiteral("Open SAA1064 Data File"));
    QCOMPARE(rig.open.filter, QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*"));
    QCOMPARE(rig.open.defaultExt, QStringLiteral("mem"));
    // The open spec's file name is left empty after the open.
    QVERIFY(rig.open.fileName.isEmpty());
    QCOMPARE(rig.chip->reg(4), 0x4F);
}

void Saa1064Test::openWithAutoWriteOffSendsNothing() {
    Rig rig;
    rig.writeFile("quiet.mem", recordBytes(0x72, 0x01, {1, 2, 3, 4}));
    // A click turns Auto Write off through the box itself, so its text changes as well.
    rig.autoWrite()->click();
    QCOMPARE(rig.autoWrite()->text(), QStringLiteral("Auto Write Off"));
    rig.openFile("quiet.mem");
    QVERIFY(rig.sim.frames().empty());
    // The file's address is applied even though nothing is sent.
    QCOMPARE(Saa1064::DeviceAddress, 0x72);
    QVERIFY(!rig.autoWrite()->isChecked());
}

void Saa1064Test::openOfBadFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("errorBox");
    // Rows: a changed first signature byte is reported in the status with no error box; 17 bytes
    // stops before the first digit; 18 to 20 bytes stop among the digits after the title has
    // already become the file name.
    const QByteArray good = recordBytes(0x74, 0x7F, {1, 2, 3, 4});
    QByteArray signature = good;
    signature[0] = 's';
    QTest::newRow("bad signature") << signature << "SAA1064 LED Driver" << invalidFile << false;
    QTest::newRow("17 bytes") << good.left(17) << "SAA1064 LED Driver" << QString() << true;
    for (int size : {18, 19, 20})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(size)))
            << good.left(size) << "bad.mem" << QString() << true;
}

void Saa1064Test::openOfBadFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, caption);
    QFETCH(QString, panel);
    QFETCH(bool, errorBox);
    Rig rig;
    rig.writeFile("bad.mem", bytes);
    // Auto Write is off for this tick, so it changes the shown bytes and sets DataModified without
    // sending a frame.
    rig.autoWrite()->setOn(false);
    rig.tick("chbDigit10"); // a change of the user's, not yet saved
    rig.autoWrite()->setOn(true);
    const QStringList before = rig.shown();
    rig.openFile("bad.mem");
    QCOMPARE(rig.shown(), before);
    QVERIFY(rig.sim.frames().empty());
    // A file that was not applied keeps the change unsaved: closing still asks.
    QVERIFY(Saa1064::DataModified);
    // Cancel answers the close question, and that message is popped afterwards so the checks below
    // see only what the open left.
    rig.sim.dialogs.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!rig.window->closeWindow());
    QCOMPARE(rig.sim.dialogs.lastText(), QStringLiteral("Save changes?"));
    rig.sim.dialogs.messages.pop_back();
    QCOMPARE(rig.window->windowTitle(), caption);
    QCOMPARE(rig.sim.status(), panel);
    QCOMPARE(!rig.sim.dialogs.messages.empty(), errorBox);
    if (errorBox)
        QCOMPARE(rig.sim.dialogs.lastText(), QStringLiteral("Read beyond end of file"));
    // Auto Write comes back whatever failed.
    QVERIFY(rig.autoWrite()->isChecked());
    QCOMPARE(Saa1064::DeviceAddress, 0x70);
}

void Saa1064Test::openWithABadAddress() {
    Rig rig;
    // Index 1 selects 72, which stays because the file's 71 is not in the list.
    choose(rig.window, "cmbAddress", 1);
    rig.writeFile("address.mem", recordBytes(0x71, 0x06, {0xFF, 0, 0, 0}));
    rig.autoWrite()->setOn(false);
    rig.openFile("address.mem");
    QCOMPARE(rig.sim.status(), invalidAddress);
    QCOMPARE(Saa1064::DeviceAddress, 0x72);
    // The other bytes still load: control 06 and digit 1 FF; the slider stays at 0 because bits 4
    // to 6 of 06 are 0.
    QCOMPARE(rig.shown(), (QStringList{"06", "FF", "00", "00", "00", "0x72", "0"}));
}

void Saa1064Test::cancelledDialogs() {
    Rig rig;
    rig.tick("chbDigit10");
    rig.sim.frames();
    // No file name is queued, so the dialog returns cancelled and Auto Write comes back on.
    rig.window->mnuOpenExecute(); // no answer: cancelled
    QVERIFY(rig.autoWrite()->isChecked());
    QVERIFY(rig.sim.frames().empty());
    // A cancelled save returns false and keeps the flag.
    QVERIFY(!rig.window->mnuSaveAsClick());
    QVERIFY(Saa1064::DataModified);
    // A file that cannot be opened: its message, and Auto Write back.
    rig.openFile("missing.mem");
    QVERIFY(rig.sim.dialogs.lastText().contains(QStringLiteral("missing.mem")));
    QVERIFY(rig.autoWrite()->isChecked());
    QVERIFY(Saa1064::DataModified);
}

void Saa1064Test::dataModifiedAndTheCloseQuestion() {
    Rig rig;
    QVERIFY(!Saa1064::DataModified);
    // An unchanged window closes without asking.
    QVERIFY(rig.window->closeWindow());
    QVERIFY(rig.sim.dialogs.messages.empty());

    // The closed window is not used again; a new one takes its place here.
    rig.window = new TfrmSAA1064(rig.sim.frame.get(), rig.open, rig.save);
    rig.window->showInFrame();
    // Any control change sets the flag, here a move of the slider.
    rig.get<QSlider>("trbBright")->setValue(1);
    QVERIFY(Saa1064::DataModified);
    QVERIFY(rig.saveAs("saved.mem"));
    QVERIFY(!Saa1064::DataModified);
    choose(rig.window, "cmbAddress", 0); // the address is one of the data bytes
    QVERIFY(Saa1064::DataModified);
    QVERIFY(rig.saveAs("saved.mem"));
    rig.tick("chbDigit13");
    QVERIFY(Saa1064::DataModified);
    // Cancel keeps the window; No closes it without saving.
    rig.sim.dialogs.answers.push_back(QMessageBox::Cancel);
    QVERIFY(!rig.window->closeWindow());
    QCOMPARE(rig.sim.dialogs.lastText(), QStringLiteral("Save changes?"));
    // Yes with the save dialog cancelled keeps the window and its changes.
    rig.sim.dialogs.answers.push_back(QMessageBox::Yes);
    QVERIFY(!rig.window->closeWindow());
    QVERIFY(Saa1064::DataModified);
    // Yes saves, then closes.
    rig.sim.dialogs.answers.push_back(QMessageBox::Yes);
    rig.sim.dialogs.files.push_back({rig.path("on-close.mem")});
    QPointer<TfrmSAA1064> window = rig.window;
    QVERIFY(rig.window->closeWindow());
    // The record carries the changes: address 70 from index 0, slider 1 as control 10, and digit 1
    // bit 3 as 08.
    QCOMPARE(rig.readFile("on-close.mem"), recordBytes(0x70, 0x10, {0x08, 0, 0, 0}));
    // Opening a file clears the flag.
    rig.window = new TfrmSAA1064(rig.sim.frame.get(), rig.open, rig.save);
    rig.window->showInFrame();
    rig.tick("chbDigit13");
    rig.autoWrite()->setOn(false);
    rig.openFile("saved.mem");
    QVERIFY(!Saa1064::DataModified);
    // The flag is clear, so no question is asked and the queued No stays unused, which the
    // unchanged message count shows.
    rig.sim.dialogs.answers.push_back(QMessageBox::No);
    const auto asked = rig.sim.dialogs.messages.size();
    QVERIFY(rig.window->closeWindow());
    QCOMPARE(rig.sim.dialogs.messages.size(), asked);
}

void Saa1064Test::fileMenu() {
    Rig rig;
    auto* menu = rig.window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QVERIFY(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Separators are listed as a dash.
    QCOMPARE(items, (QStringList{"Open", "-", "Save As..", "Close", "Close All", "Exit"}));
    // Close All closes every device window and empties panel 0.
    auto* other = new TfrmSAA1064(rig.sim.frame.get(), rig.open, rig.save);
    other->showInFrame();
    // Read Status sets a status text that Close All clears.
    click(rig.window, "btnRead");
    QPointer<TfrmSAA1064> first = rig.window;
    QPointer<TfrmSAA1064> second = other;
    rig.window->findChild<QAction*>(QStringLiteral("mnuCloseAll"))->trigger();
    // The windows are deleted later, so the posted deferred deletes run before the QPointers are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first && !second);
    QCOMPARE(rig.sim.status(), QString());
}

QTEST_MAIN(Saa1064Test)
#include "saa1064_qtest.moc"
