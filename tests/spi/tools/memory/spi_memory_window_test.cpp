// Pardune's memory windows on the simulated SPI memories: the exact frames of every operation,
// statuses and progress, Write All then Verify per size and page size, write time and page
// faults found by Verify at their address, the erase and the status register.

#include "SpiMemRig.h"

#include "ui/core/HexText.h"

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>

using namespace pardune;

namespace {

// Picks a page size by its text. findText returns -1 for an entry the combo lacks, and setting
// index -1 clears the combo, so the verify catches a size the window does not offer.
void selectPage(QWidget* window, const char* page) {
    auto* combo = SpiMemRig::child<QComboBox>(window, "cmbPageSize");
    combo->setCurrentIndex(combo->findText(QString::fromLatin1(page)));
    QVERIFY(combo->currentText() == QLatin1String(page));
}

// Frame `index` as hex begins with `prefix` and has `length` bytes.
struct FrameCheck {
    // -1 is the last frame and -2 the one before it.
    int index; // negative: from the end
    const char* prefix;
    // The length is counted in bytes, not in characters of the hex text.
    int length;
};

} // namespace

// Every case builds its own rig, so frames, progress and chip contents start fresh each time.
class SpiMemoryWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }

    void exactFrames();
    void writeAllThenVerifyPerSizeAndPage();
    void pageOrWriteTimeFaultsFoundAtTheirAddress();
    void eraseWaitWriteVerify();
    void writeDuringTheEraseIsLost();
    void statusRegisterWriteNeedsTheLatch();
    void readAllShowsEveryBlock();
    void wholePacketBlocksReadAndVerify_data();
    void wholePacketBlocksReadAndVerify();
    void flashWritesVerifiesAndFindsADifference();
};

void SpiMemoryWindowTest::exactFrames() {
    // The 1000-byte file is shared by the flash cases. The inner braces close the QFile so the
    // data is on disk before any window opens it.
    QTemporaryDir files;
    const QString file1000 = files.filePath("k.bin");
    {
        QFile f(file1000);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const Bytes data = pattern(1000, 9);
        f.write(reinterpret_cast<const char*>(data.data()), 1000);
    }
    // Queues the file for the stubbed file dialog, then opens it in the window. The cast needs w
    // to be a TfrmLargeFlash, which is true for the mnu2M cases that call this.
    auto chooseFile = [&](SpiMemRig& rig, QWidget* w) {
        rig.dialogs.files.push_back({file1000, 1});
        qobject_cast<TfrmLargeFlash*>(w)->mnuOpenClick();
    };
    const struct {
        const char* name;
        const char* model;
        const char* launcher;
        std::function<void(SpiMemRig&, QWidget*)> setup;
        const char* button;
        int frames;
        std::vector<FrameCheck> checks;
        QString message; // null: panel 0 as it was (empty)
        // Every value the progress bar took during the click; an empty list skips the check. For
        // 16 frames the values are whole percentages rounded down, for example 3 × 100 / 16 =
        // 18.75, which gives 18.
        std::vector<int> progress;
    } cases[] = {
        {"512-byte Read Byte at 1A5: opcode 0B, address A5",
         "25LC040A",
         "mnu4K",
         [](SpiMemRig&, QWidget* w) { qobject_cast<SpiMemoryWindow*>(w)->editor()->moveTo(0x1A5); },
         "btnReadOne",
         1,
         {{0, "01 61 00 03 0B A5", 6}},
         Complete,
         {}},
        {"512-byte Write Byte at 100: WREN 06, opcode 0A, address 00",
         "25LC040A",
         "mnu4K",
         [](SpiMemRig&, QWidget* w) {
             // The image byte is set and the cursor moved before the click, so Write Byte sends 5A
             // for address 0x100. In the 512-byte window that address goes out as opcode 0A with
             // address byte 00.
             auto* m = qobject_cast<SpiMemoryWindow*>(w);
             m->image()->setByte(0x100, 0x5A);
             m->editor()->moveTo(0x100);
         },
         "btnWriteOne",
         1,
         {{0, "01 63 00 03 06 0A 00 5A", 8}},
         Complete,
         {}},
        {"256 bytes, page 16: 16 frames, address 10 in the second",
         "25LC020A",
         "mnu2K",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "16"); },
         "btnWrite",
         16,
         {{0, "01 63 00 12 06 02 00", 23},
          {1, "01 63 00 12 06 02 10 FF FF", 23},
          {-1, "01 63 00 12 06 02 F0", 23}},
         Complete,
         {0, 6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93, 100}},
        {"512 bytes, page 64: four frames 02, four 0A",
         "25LC040A",
         "mnu4K",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "64"); },
         "btnWrite",
         8,
         {{0, "02 63 00 42 06 02 00", 71},
          {3, "02 63 00 42 06 02 C0", 71},
          {4, "02 63 00 42 06 0A 00", 71},
          {7, "02 63 00 42 06 0A C0", 71}},
         Complete,
         {0, 12, 25, 37, 50, 62, 75, 87, 100}},
        {"16 bytes, page 32: one page of the block's 16 bytes",
         "25LC010A",
         "mnu16Byte",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "32"); },
         "btnWrite",
         1,
         {{0, "01 63 00 12 06 02 00", 23}},
         Complete,
         {0, 100}},
        {"EEPROM Read Byte at 1234: no status text",
         "25LC640",
         "mnu8Kx8",
         [](SpiMemRig&, QWidget* w) {
             qobject_cast<SpiMemoryWindow*>(w)->editor()->moveTo(0x1234);
         },
         "btnReadOne",
         1,
         {{0, "01 62 00 03 00 01 03 12 34", 9}},
         QString(),
         {}},
        {"EEPROM Write Byte at 1234",
         "25LC640",
         "mnu8Kx8",
         [](SpiMemRig&, QWidget* w) {
             auto* m = qobject_cast<SpiMemoryWindow*>(w);
             m->image()->setByte(0x1234, 0xA5);
             m->editor()->moveTo(0x1234);
         },
         "btnWriteOne",
         1,
         {{0, "01 63 00 04 06 02 12 34 A5", 9}},
         Complete,
         {}},
        {"1 KB, page 16: 64 frames of 24 bytes",
         "25LC080",
         "mnu8K",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "16"); },
         "btnWrite",
         64,
         {{0, "01 63 00 13 06 02 00 00", 24},
          {1, "01 63 00 13 06 02 00 10", 24},
          {-1, "01 63 00 13 06 02 03 F0", 24}},
         Complete,
         {}},
        {"1 KB, page 64: PacketCount 2",
         "25LC080",
         "mnu8K",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "64"); },
         "btnWrite",
         16,
         {{0, "02 63 00 43 06 02 00 00", 72}},
         Complete,
         {}},
        {"1 KB, page 256: PacketCount 5, count 01 03",
         "25LC080",
         "mnu8K",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "256"); },
         "btnWrite",
         4,
         {{0, "05 63 01 03 06 02 00 00", 264}, {-1, "05 63 01 03 06 02 03 00", 264}},
         Complete,
         {0, 33, 66, 100}},
        {"128 KB Read Byte at 01A2B3 shows 0",
         "25LC1024",
         "mnu128k",
         [](SpiMemRig&, QWidget* w) {
             qobject_cast<SpiMemoryWindow*>(w)->editor()->moveTo(0x1A2B3);
         },
         "btnReadOne",
         1,
         {{0, "01 62 00 04 00 01 03 01 A2 B3", 10}},
         Successful,
         {}},
        {"128 KB Write Byte at 01A2B3",
         "25LC1024",
         "mnu128k",
         [](SpiMemRig&, QWidget* w) {
             auto* m = qobject_cast<SpiMemoryWindow*>(w);
             m->image()->setByte(0x1A2B3, 0x5A);
             m->editor()->moveTo(0x1A2B3);
         },
         "btnWriteOne",
         1,
         {{0, "01 63 00 05 06 02 01 A2 B3 5A", 10}},
         Complete,
         {}},
        {"128 KB, page 256: 512 frames of 265 bytes",
         "25LC1024",
         "mnu128k",
         [](SpiMemRig& r, QWidget* w) {
             selectPage(w, "256");
             // Along with the 256-byte page, a 6 ms cycle time is set. The case checks only the
             // frames: 131072 / 256 = 512 frames of 265 bytes each.
             r.child<QSpinBox>(w, "spnCycleTime")->setValue(6);
         },
         "btnWrite",
         512,
         {{0, "05 63 01 04 06 02 00 00 00", 265}, {-1, "05 63 01 04 06 02 01 FF 00", 265}},
         Complete,
         {}},
        {"128 KB, page 16: frames of 25 bytes",
         "25LC1024",
         "mnu128k",
         [](SpiMemRig&, QWidget* w) { selectPage(w, "16"); },
         "btnWrite",
         8192,
         {{0, "01 63 00 14 06 02 00 00 00", 25}},
         Complete,
         {}},
        {"Bulk Erase: two plain frames, no text",
         "25LC1024",
         "mnu128k",
         nullptr,
         "btnWriteBE",
         2,
         {{0, "01 60 00 01 06", 5}, {1, "01 60 00 01 C7", 5}},
         QString(),
         {}},
        {"RDSR: opcode and filler",
         "25LC640",
         "mnu8Kx8",
         nullptr,
         "btnReadRDSR",
         1,
         {{0, "01 61 00 02 05 FF", 6}},
         QString(),
         {}},
        {"WRSR: opcode and data, no WREN",
         "25LC640",
         "mnu8Kx8",
         nullptr,
         "btnWriteWRSR",
         1,
         {{0, "01 60 00 02 01 00", 6}},
         QString(),
         {}},
        {"flash, 1000 bytes, page 256: 4 frames",
         "M25P16",
         "mnu2M",
         [&](SpiMemRig& r, QWidget* w) {
             // The file is loaded before the page is chosen. 1000 bytes in 256-byte pages make
             // three full frames and a last one carrying 232 data bytes. That last frame is 241
             // bytes, because the full ones show 265 − 256 = 9 bytes around the data. With 64-byte
             // pages the next case gets 15 full frames and a 40-byte one of 49 bytes.
             chooseFile(r, w);
             selectPage(w, "256");
         },
         "btnWrite",
         4,
         {{0, "05 63 01 04 06 02 00 00 00", 265}, {-1, "04 63 00 EC 06 02 00 03 00", 241}},
         Complete,
         {0, 33, 66, 100}},
        {"flash, page 64: frames of 73 bytes",
         "M25P16",
         "mnu2M",
         [&](SpiMemRig& r, QWidget* w) { chooseFile(r, w); },
         "btnWrite",
         16,
         {{0, "02 63 00 44 06 02 00 00 00", 73}, {-1, "01 63 00 2C 06 02 00 03 C0", 49}},
         Complete,
         {}},
        {"flash Bulk Erase",
         "M25P16",
         "mnu2M",
         nullptr,
         "btnWriteBE",
         2,
         {{0, "01 60 00 01 06", 5}, {1, "01 60 00 01 C7", 5}},
         QString(),
         {}},
    };
    // For each case: open the window, run the optional setup, clear what setup left behind, click
    // once, then check the frame count, chosen frames, status text and progress.
    for (const auto& c : cases) {
        SpiMemRig rig(c.model);
        // Opened as a plain QWidget because the cases mix grid windows and the flash window.
        QWidget* window = rig.open<QWidget>(c.launcher);
        QVERIFY2(window, c.name);
        if (c.setup)
            c.setup(rig, window);
        // Draining the frames here drops any sent while opening or setting up, so the count covers
        // only the button's frames.
        rig.frames();
        rig.frame->pnlStatusBar->progressBar()->reset(); // so that a first 0 shows as well
        // Values recorded while opening are cleared, so only this click's progress is compared.
        rig.progress.clear();
        rig.frame->ResetWarning();
        SpiMemRig::click(window, c.button);
        // Each sent frame becomes hex pairs separated by single spaces.
        const QStringList frames = hexFrames(rig.frames());
        QVERIFY2(frames.size() == c.frames, c.name);
        for (const FrameCheck& check : c.checks) {
            // A negative index counts from the end; with 16 frames, -1 selects index 15.
            const QString& f =
                frames.at(check.index < 0 ? frames.size() + check.index : check.index);
            QVERIFY2(f.startsWith(QLatin1String(check.prefix)),
                     qPrintable(QString::fromLatin1(c.name) + ": " + f.left(40)));
            // n bytes print as n pairs plus n − 1 spaces, which is 3n − 1 characters, so (size +
            // 1) / 3 recovers n. For example, "01 61 00 03 0B A5" is 17 characters, and (17 + 1) /
            // 3 = 6.
            QVERIFY2((f.size() + 1) / 3 == check.length, c.name);
        }
        // With a null message, the expected text is whatever panel 0 holds after the click. The
        // next check then accepts only an empty text or one without "Transmission".
        const QString expected =
            c.message.isNull() ? rig.frame->pnlStatusBar->panelText(0) : c.message;
        QVERIFY2(rig.message() == expected,
                 qPrintable(QString::fromLatin1(c.name) + ": " + rig.message()));
        if (c.message.isNull())
            QVERIFY2(rig.message().isEmpty() || !rig.message().contains("Transmission"), c.name);
        // On a mismatch, the failure text lists the recorded values joined by commas.
        if (!c.progress.empty())
            QVERIFY2(rig.progress == c.progress,
                     qPrintable(QString::fromLatin1(c.name) + ": " + [&] {
                         QStringList l;
                         for (int v : rig.progress)
                             l << QString::number(v);
                         return l.join(",");
                     }()));
    }
}

void SpiMemoryWindowTest::writeAllThenVerifyPerSizeAndPage() {
    const struct {
        const char* launcher;
        const char* model;
        const char* page;
    } cases[] = {
        {"mnu1K", "25LC010A", "8"},     {"mnu1K", "25LC010A", "16"},
        {"mnu2K", "25LC020A", "16"},    {"mnu4K", "25LC040A", "8"},
        {"mnu4K", "25LC040A", "16"},    {"mnu8K", "25LC080", "16"},
        {"mnu16K", "25LC160", "8"},     {"mnu4Kx8", "25LC320", "32"},
        {"mnu8Kx8", "25LC640", "32"},   {"mnu16Kx8", "25LC128", "64"},
        {"mnu32Kx8", "25LC256", "64"},  {"mnu64Kx8", "25LC512", "128"},
        {"mnu128k", "25LC1024", "256"}, {"mnu128k", "25LC1024", "64"},
        {"mnu1M", "M25P80", "256"},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(c.model);
        auto* window = rig.open(c.launcher);
        selectPage(window, c.page);
        // The pattern spans the chip type's whole size, so Write All must reach every address for
        // the chip to equal it.
        const Bytes data = pattern(rig.chip->type().size, 4);
        window->image()->assign(data);
        SpiMemRig::click(window, "btnWrite");
        QVERIFY2(rig.message() == Complete, c.launcher);
        QVERIFY2(rig.contents() == data, c.launcher);
        SpiMemRig::click(window, "btnVerify");
        QVERIFY2(rig.message() == Verified, c.launcher);
        QVERIFY2(rig.dialogs.messages.empty(), c.launcher);
        // After each Write and Verify run, panel 0 must be 220 wide.
        QCOMPARE(rig.frame->pnlStatusBar->panelWidth(0), 220);
    }
}

// The same 1 KB chip and window are used with one setting wrong at a time. Write still reports
// Complete; only Verify finds the fault, at the first address that differs.
void SpiMemoryWindowTest::pageOrWriteTimeFaultsFoundAtTheirAddress() {
    const struct {
        const char* name;
        const char* page;
        int writeTime;
        std::size_t address;
    } cases[] = {
        // The chip's pages are 16 bytes: a 32-byte page wraps onto its first half.
        {"page larger than the chip's", "32", 5, 0x00},
        // The chip is busy 5 ms after a page: the next page is ignored.
        {"write time shorter than the chip's", "16", 2, 0x10},
    };
    for (const auto& c : cases) {
        SpiMemRig rig("25LC080");
        auto* window = rig.open("mnu8K");
        selectPage(window, c.page);
        rig.child<QSpinBox>(window, "spnCycleTime")->setValue(c.writeTime);
        const Bytes data = pattern(1024, 5);
        window->image()->assign(data);
        SpiMemRig::click(window, "btnWrite");
        QCOMPARE(rig.message(), Complete);
        rig.clock.sleepMs(10); // the last page's write cycle ends
        SpiMemRig::click(window, "btnVerify");
        QCOMPARE(rig.message(), VerifyError);
        QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
        // arg in base 16 gives lowercase digits padded to two places. toUpper makes the digits
        // uppercase but also uppercases the wording, which the three replace calls restore; for
        // example, address 0x10 prints as "10". The read value is taken from the chip itself, so
        // the test need not predict what the fault left there.
        const QString expected =
            QStringLiteral("Device failed Verify at Address 0x%1\rRead "
                           "value=0x%2\rExpected value=0x%3")
                .arg(c.address, 2, 16, QLatin1Char('0'))
                .arg(rig.contents()[c.address], 2, 16, QLatin1Char('0'))
                .arg(data[c.address], 2, 16, QLatin1Char('0'))
                .toUpper()
                .replace(QStringLiteral("DEVICE FAILED VERIFY AT ADDRESS 0X"),
                         QStringLiteral("Device failed Verify at Address 0x"))
                .replace(QStringLiteral("READ VALUE=0X"), QStringLiteral("Read value=0x"))
                .replace(QStringLiteral("EXPECTED VALUE=0X"), QStringLiteral("Expected value=0x"));
        // The only dialog shown must carry exactly this text.
        QCOMPARE(rig.dialogs.lastText(), expected);
    }
}

void SpiMemoryWindowTest::eraseWaitWriteVerify() {
    SpiMemRig rig("25LC1024");
    auto* window = rig.open("mnu128k");
    // The chip is filled with a pattern, not 0xFF, so the erase has a visible effect.
    rig.chip->contents() = pattern(131072, 1);
    SpiMemRig::click(window, "btnWriteBE");
    SpiMemRig::click(window, "btnReadRDSR");
    QCOMPARE(window->instructions->edtRDSR_Data->text(), QStringLiteral("01")); // WIP
    // RDSR is polled in 1 ms clock steps for as long as the simulated chip is busy; once it is
    // done, the register reads 00.
    while (rig.chip->busy()) {
        rig.clock.sleepMs(1);
        SpiMemRig::click(window, "btnReadRDSR");
    }
    QCOMPARE(window->instructions->edtRDSR_Data->text(), QStringLiteral("00"));
    // After the erase, every one of the 131072 bytes reads 0xFF.
    QCOMPARE(rig.contents(), Bytes(131072, 0xFF));
    const Bytes data = pattern(131072, 2);
    window->image()->assign(data);
    selectPage(window, "256");
    SpiMemRig::click(window, "btnWrite");
    SpiMemRig::click(window, "btnVerify");
    QCOMPARE(rig.message(), Verified);
    QCOMPARE(rig.contents(), data);
}

void SpiMemoryWindowTest::writeDuringTheEraseIsLost() {
    SpiMemRig rig("25LC1024");
    auto* window = rig.open("mnu128k");
    // Write All follows the erase with no clock wait.
    SpiMemRig::click(window, "btnWriteBE");
    const Bytes data = pattern(131072, 3);
    window->image()->assign(data);
    selectPage(window, "256");
    // The erase takes 10 ms: the first pages find the chip busy and are lost; the window does
    // not know it (no frame answers with a status).
    SpiMemRig::click(window, "btnWrite");
    QCOMPARE(rig.message(), Complete);
    SpiMemRig::click(window, "btnVerify");
    QCOMPARE(rig.message(), VerifyError);
    // Address 0x00 was in the first page, which was sent while the erase was still running, so it
    // still reads the erased 0xFF.
    QVERIFY(rig.dialogs.lastText().startsWith(
        QStringLiteral("Device failed Verify at Address 0x00\rRead value=0xFF")));
}

void SpiMemoryWindowTest::statusRegisterWriteNeedsTheLatch() {
    SpiMemRig rig("25LC640");
    auto* window = rig.open("mnu8Kx8");
    InstructionSet* set = window->instructions;
    set->edtWRSRdata->setText(QStringLiteral("8C"));
    // WRSR is sent without a WREN first, so RDSR still reads 00 afterwards.
    SpiMemRig::click(window, "btnWriteWRSR");
    SpiMemRig::click(window, "btnReadRDSR");
    QCOMPARE(set->edtRDSR_Data->text(), QStringLiteral("00"));
    SpiMemRig::click(window, "btnWriteWREN");
    SpiMemRig::click(window, "btnReadRDSR");
    // WREN alone makes RDSR read 02.
    QCOMPARE(set->edtRDSR_Data->text(), QStringLiteral("02"));
    SpiMemRig::click(window, "btnWriteWRSR");
    // 10 ms of clock lets the status write finish before the register is read.
    rig.clock.sleepMs(10);
    SpiMemRig::click(window, "btnReadRDSR");
    QCOMPARE(set->edtRDSR_Data->text(), QStringLiteral("8C"));
    SpiMemRig::click(window, "btnWriteWREN");
    SpiMemRig::click(window, "btnWriteWRDI");
    SpiMemRig::click(window, "btnReadRDSR");
    // After WREN and then WRDI, the register reads only the 8C written earlier, without the 02
    // seen after WREN alone.
    QCOMPARE(set->edtRDSR_Data->text(), QStringLiteral("8C"));
    QVERIFY(rig.message().isEmpty()); // none of them shows a status
}

// Read All on three window kinds must fill the image with the chip's whole contents. The 128k
// window reports Successful where the others report Complete.
void SpiMemoryWindowTest::readAllShowsEveryBlock() {
    const struct {
        const char* launcher;
        const char* model;
        QString status;
        std::vector<int> progress;
    } cases[] = {
        {"mnu4K", "25LC040A", Complete, {}},
        {"mnu64Kx8", "25LC512", Complete, {}},
        {"mnu128k", "25LC1024", Successful, {}},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(c.model);
        auto* window = rig.open(c.launcher);
        const Bytes data = pattern(rig.chip->type().size, 6);
        rig.chip->contents() = data;
        SpiMemRig::click(window, "btnRead");
        QCOMPARE(rig.message(), c.status);
        QVERIFY(Bytes(window->image()->bytes().begin(), window->image()->bytes().end()) == data);
    }
    // The three-byte window's Read All moves the progress from 0 to 100 in block steps.
    SpiMemRig rig("25LC1024");
    auto* window = rig.open("mnu128k");
    // The progress bar is reset so that the first 0 is recorded too.
    rig.frame->pnlStatusBar->progressBar()->reset();
    SpiMemRig::click(window, "btnRead");
    QCOMPARE(rig.progress.front(), 0);
    QCOMPARE(rig.progress.back(), 100);
    // After Read All, panel 1 has width 0 and panel 0 is back to 220.
    QCOMPARE(rig.frame->pnlStatusBar->panelWidth(1), 0);
    QCOMPARE(rig.frame->pnlStatusBar->panelWidth(0), 220);
}

// A block of 256 bytes comes back as four whole packets and nothing after them: Read All and
// Verify of whole chips read every block and end with the chip's bytes, the 64 KB EEPROM and a
// 1 MB flash in the flash programmer with a file of its size.
void SpiMemoryWindowTest::wholePacketBlocksReadAndVerify_data() {
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    const struct {
        const char* name;
        const char* launcher;
        const char* model;
        const char* button;
        // status refers to the shared Complete and Verified strings, which outlive the rows.
        const QString& status;
    } rows[] = {
        {"64 KB EEPROM, Read All", "mnu64Kx8", "25LC512", "btnRead", Complete},
        {"64 KB EEPROM, Verify", "mnu64Kx8", "25LC512", "btnVerify", Verified},
        {"1 MB flash, Verify", "mnu2M", "M25P80", "btnVerify", Verified},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.launcher) << QString::fromLatin1(r.model)
                              << QString::fromLatin1(r.button) << r.status;
}

void SpiMemoryWindowTest::wholePacketBlocksReadAndVerify() {
    QFETCH(QString, launcher);
    QFETCH(QString, model);
    QFETCH(QString, button);
    QFETCH(QString, status);
    SpiMemRig rig(model.toLatin1().constData());
    const Bytes data = pattern(rig.chip->type().size, 12);
    rig.chip->contents() = data;
    QTemporaryDir files;
    // A file of the chip's size, holding the chip's bytes, is opened with the window, so the flash
    // window has an image to verify against.
    QWidget* window =
        rig.openWithFile(launcher.toLatin1().constData(), writeImage(files, "chip.bin", data));
    auto* memory = qobject_cast<SpiMemoryWindow*>(window);
    const bool readAll = button == QLatin1String("btnRead");
    // Grid windows get their image set directly: zeros for Read All, so only a full read can make
    // it equal the data, and the data itself for Verify. The flash window is not a SpiMemoryWindow
    // and uses the opened file instead.
    if (memory)
        memory->image()->assign(readAll ? Bytes(data.size(), 0) : data);
    SpiMemRig::click(window, button.toLatin1().constData());
    // All dialog texts are joined; an empty result means no dialog appeared, not even a Verify
    // mismatch.
    QCOMPARE(rig.dialogs.texts().join(QLatin1Char('|')), QString());
    QCOMPARE(rig.message(), status);
    if (readAll)
        QVERIFY(Bytes(memory->image()->bytes().begin(), memory->image()->bytes().end()) == data);
}

void SpiMemoryWindowTest::flashWritesVerifiesAndFindsADifference() {
    QTemporaryDir files;
    const QString path = files.filePath("flash.bin");
    const Bytes data = pattern(300, 10);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(data.data()), 300);
    }
    SpiMemRig rig("M25P16");
    auto* window = rig.open<TfrmLargeFlash>("mnu2M");
    rig.dialogs.files.push_back({path, 1});
    window->mnuOpenClick();
    // The name label shows the file name without its folder, the size label shows the byte count,
    // and the title shows the full path.
    QCOMPARE(window->lblFileName->text(), QStringLiteral("flash.bin"));
    QCOMPARE(window->lblFileSize->text(), QStringLiteral("300"));
    QCOMPARE(window->windowTitle(), path);
    // A click on the group box around the two buttons runs Write All.
    QTest::mouseClick(window->grpWrite, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(hexFrames(rig.frames()).size(), 5); // 64-byte pages: 4 whole, 44 bytes last
    QCOMPARE(rig.message(), Complete);
    // Only the file's 300 bytes are compared; the chip's bytes after them are not part of the
    // file.
    QVERIFY(std::equal(data.begin(), data.end(), rig.chip->contents().begin()));
    rig.clock.sleepMs(10);
    // Verify reads two blocks and compares 256, then 44 bytes; the chip's bytes from 300 on
    // are not compared.
    rig.chip->contents()[400] = 0x00;
    SpiMemRig::click(window, "btnVerify");
    // The two read frames differ only in the address, 00 00 00 and then 00 01 00, one per block of
    // 256.
    QCOMPARE(hexFrames(rig.frames()),
             QStringList({"01 62 00 04 01 00 03 00 00 00", "01 62 00 04 01 00 03 00 01 00"}));
    QCOMPARE(rig.message(), Verified);
    // 0x12B is 299, the last byte of the file. Flipping all of its bits guarantees a difference
    // inside the compared range.
    rig.chip->contents()[0x12B] ^= 0xFF;
    SpiMemRig::click(window, "btnVerify");
    QCOMPARE(rig.message(), VerifyError);
    // hexByte supplies the two-digit forms of the chip's byte and the file's byte at 0x12B.
    QCOMPARE(rig.dialogs.lastText(),
             QStringLiteral("Device failed Verify at Address 0x12B\rRead value=0x%1\rExpected "
                            "value=0x%2")
                 .arg(hexByte(rig.chip->contents()[0x12B]), hexByte(data[0x12B])));
}

QTEST_MAIN(SpiMemoryWindowTest)
#include "spi_memory_window_test.moc"
