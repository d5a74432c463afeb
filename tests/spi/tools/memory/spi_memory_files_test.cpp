// Pardune's memory windows' image files: the exact .mem bytes of the small and the large
// variant, the readers' rules across window sizes and programs, the .hex texts of each window,
// the three-byte window's .bin and .csv, and a save that fails part-way.

#include "SpiMemRig.h"

#include "support/FullDisk.h"

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace pardune;

namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a mismatch in the
// comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Lets image bytes be compared directly with file contents read by readAll.
QByteArray bytesOf(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Copies the image as it is at the call, so later changes to the window leave the result
// unchanged.
Bytes imageOf(SpiMemoryWindow* w) {
    return Bytes(w->image()->bytes().begin(), w->image()->bytes().end());
}

} // namespace

class SpiMemoryFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;
    // One folder serves the whole test object, so a file written earlier in a slot can be read
    // later in it.
    QTemporaryDir folder;

    QString path(const char* name) { return folder.filePath(QString::fromLatin1(name)); }
    // The queued entry answers the Save As dialog; its index picks the filter and so the format,
    // which in these tests is 1 for .bin, 2 for .hex or .csv, and 3 for .mem.
    void save(SpiMemRig& rig, SpiMemoryWindow* w, const QString& file, int index) {
        rig.dialogs.files.push_back({file, index});
        w->saveAs();
    }
    void load(SpiMemRig& rig, SpiMemoryWindow* w, const QString& file, int index) {
        rig.dialogs.files.push_back({file, index});
        w->mnuOpenClick();
    }

private slots:
    // Settings are isolated before the application is prepared, so that preparation already uses
    // the test's folder.
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void memBytes();
    void memReadersAcrossSizes();
    void hexTextsPerWindow();
    void threeByteWindowOffersBinAndCsv();
    void dialogsStartWithHex();
    void failedSaveKeepsTheOldFile();
};

// File lengths are header plus image: the small variant's head is 24 bytes (18 text bytes and 6
// more), giving 24 + 16 = 40 and 24 + 512 = 536; the large variant's head is 26 bytes, giving 1050
// = 26 + 1024 and 65562 = 26 + 65536.
void SpiMemoryFilesTest::memBytes() {
    const struct {
        const char* launcher;
        const char* page;
        int writeTime;
        qsizetype length;
        QByteArray head;
    } cases[] = {
        {"mnu16Byte", "8", 10, 40,
         QByteArray("OstrevanSmallEE016") + QByteArray::fromHex("00080A001000")},
        {"mnu4K", "16", 10, 536,
         QByteArray("OstrevanSmallEE512") + QByteArray::fromHex("00100A000002")},
        {"mnu8K", "64", 5, 1050,
         QByteArray(18, '\0') + QByteArray::fromHex("000005000004"
                                                    "4000")},
        {"mnu64Kx8", "256", 7, 65562,
         QByteArray(18, '\0') + QByteArray::fromHex("00000700FFFF"
                                                    "0001")},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(nullptr);
        auto* w = rig.open(c.launcher);
        auto* combo = SpiMemRig::child<QComboBox>(w, "cmbPageSize");
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(c.page)));
        SpiMemRig::child<QSpinBox>(w, "spnCycleTime")->setValue(c.writeTime);
        const Bytes data = pattern(w->image()->size(), 3);
        w->image()->assign(data);
        const QString file = path("image.mem");
        save(rig, w, file, 3);
        const QByteArray bytes = readAll(file);
        QVERIFY2(bytes.size() == c.length, c.launcher);
        // On failure the message shows the first 26 bytes, the longest head, as spaced hex.
        QVERIFY2(bytes.startsWith(c.head), qPrintable(bytes.left(26).toHex(' ')));
        // The image follows the header, so the file must end with exactly the data.
        QVERIFY2(bytes.right(data.size()) == bytesOf(data), c.launcher);
        // Read back in a fresh window of the same size: the same image, page and time.
        auto* again = rig.open(c.launcher);
        load(rig, again, file, 3);
        QVERIFY2(imageOf(again) == data, c.launcher);
        QVERIFY2(again->cmbPageSize->currentText() == QLatin1String(c.page), c.launcher);
        QVERIFY2(again->spnWriteCycle->value() == c.writeTime, c.launcher);
        QVERIFY2(rig.dialogs.messages.empty(), c.launcher);
        // After a successful load the title is the file's full path.
        QVERIFY2(again->windowTitle() == file, c.launcher);
    }
}

void SpiMemoryFilesTest::memReadersAcrossSizes() {
    SpiMemRig rig(nullptr);
    // A small .mem whose size field says 128, in a 256-byte window: rows 1 to 8 change.
    auto* w128 = rig.open("mnu1K");
    const Bytes small = pattern(128, 1);
    w128->image()->assign(small);
    save(rig, w128, path("s128.mem"), 3);
    auto* w256 = rig.open("mnu2K");
    load(rig, w256, path("s128.mem"), 3);
    Bytes expected = small;
    // Bytes past the file's 128 stay 0xFF in the fresh window, so the expected image is padded
    // with 0xFF, not zeros.
    expected.resize(256, 0xFF);
    QCOMPARE(imageOf(w256), expected);
    // Kelmora's small .mem (a device address A4 and page size byte 0) reads the same way: the
    // address is not read, page size 0 counts as 8.
    QByteArray kelmora = QByteArray("OstrevanSmallEE256") + QByteArray::fromHex("A4001400"
                                                                                "0001");
    kelmora += bytesOf(pattern(256, 2));
    writeFile(path("k.mem"), kelmora);
    // Index 3 is chosen first, so the 8 checked below can only come from the file's page size byte
    // 0; the write time of 20 is the header's 0x14.
    SpiMemRig::child<QComboBox>(w256, "cmbPageSize")->setCurrentIndex(3);
    load(rig, w256, path("k.mem"), 3);
    QCOMPARE(imageOf(w256), pattern(256, 2));
    QCOMPARE(w256->cmbPageSize->currentText(), QStringLiteral("8"));
    QCOMPARE(w256->spnWriteCycle->value(), 20);

    // A large .mem of 4096 bytes: "Data file too large" and the first 2048 bytes in a 2048-byte
    // window; the read error and nothing changed in an 8192-byte window.
    auto* w4096 = rig.open("mnu4Kx8");
    const Bytes large = pattern(4096, 3);
    w4096->image()->assign(large);
    save(rig, w4096, path("l4096.mem"), 3);
    auto* w2048 = rig.open("mnu16K");
    // The 2048-byte window keeps the first 2048 bytes and also shows the too-large box.
    load(rig, w2048, path("l4096.mem"), 3);
    QCOMPARE(rig.dialogs.lastText(), QStringLiteral("Data file too large"));
    QCOMPARE(imageOf(w2048), Bytes(large.begin(), large.begin() + 2048));
    rig.dialogs.messages.clear();
    // The 8192-byte window takes nothing from this file: it shows one box, the image stays all
    // 0xFF, and the title keeps the window's own name instead of a path.
    auto* w8192 = rig.open("mnu8Kx8");
    load(rig, w8192, path("l4096.mem"), 3);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(imageOf(w8192), Bytes(8192, 0xFF));
    QCOMPARE(w8192->windowTitle(), QStringLiteral("8192 Byte (64K bit) EEPROM"));
}

void SpiMemoryFilesTest::hexTextsPerWindow() {
    // The first record of bad.hex is well formed and its second line is not a record; far.hex's
    // record at 0xFFF0 lies beyond the size of both windows tried.
    writeFile(path("bad.hex"), ":10000000000102030405060708090A0B0C0D0E0F78\nnot a record\n");
    writeFile(path("far.hex"), ":10FFF000000102030405060708090A0B0C0D0E0F78\n:00000001FF\n");
    const struct {
        const char* launcher;
        const char* file;
        QString text; // null: panel 0 unchanged
    } cases[] = {
        {"mnu4K", "bad.hex", QString()},
        {"mnu4K", "far.hex", QString()},
        {"mnu8Kx8", "bad.hex",
         QStringLiteral("<P align=\"center\"><BODY bgcolor=\"clRed\"><FONT color=\"clWhite\"> "
                        "Invalid Hex File</FONT>")},
        {"mnu8Kx8", "far.hex",
         QStringLiteral("<P align=\"center\"><BODY bgcolor=\"clRed\"><FONT color=\"clWhite\"> "
                        "Invalid Hex File Address</FONT>")},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(nullptr);
        auto* w = rig.open(c.launcher);
        rig.frame->setMessage(QStringLiteral("before"));
        load(rig, w, path(c.file), 2);
        // mnu4K leaves panel 0 as it was for both files, while mnu8Kx8 sets a red status. In every
        // case the image stays all 0xFF, so the valid first record of bad.hex is not kept either.
        QVERIFY2(rig.message() == (c.text.isNull() ? QStringLiteral("before") : c.text), c.file);
        QVERIFY2(imageOf(w) == Bytes(w->image()->size(), 0xFF), c.file);
    }
    // A 512-byte image whose row at 100 holds 00 to 0F: one record, checksum 77.
    SpiMemRig rig(nullptr);
    auto* w = rig.open("mnu4K");
    for (int i = 0; i < 16; ++i)
        w->image()->setByte(0x100 + i, static_cast<std::uint8_t>(i));
    save(rig, w, path("row.hex"), 2);
    // The checksum is 10 + 01 + 00 + 00 + (0 + 1 + … + F = 78) = 89 hex, whose two's complement is
    // 77. The untouched 0xFF rows produce no records, so the file holds one data record and the
    // end record, each ended by CRLF.
    QCOMPARE(readAll(path("row.hex")),
             QByteArray(":10010000000102030405060708090A0B0C0D0E0F77\r\n:00000001FF\r\n"));
}

void SpiMemoryFilesTest::threeByteWindowOffersBinAndCsv() {
    SpiMemRig rig(nullptr);
    auto* w = rig.open("mnu128k");
    const Bytes data = pattern(131072, 5);
    w->image()->assign(data);
    save(rig, w, path("big.bin"), 1);
    QCOMPARE(readAll(path("big.bin")), bytesOf(data));
    save(rig, w, path("big.csv"), 2);
    // The filter offers exactly two entries, written as name|pattern pairs.
    QCOMPARE(rig.dialogs.fileDialogs.back().filter,
             QStringLiteral("bin files (*.bin)|*.bin|csv files (*.csv)|*.csv"));
    auto* again = rig.open("mnu128k");
    load(rig, again, path("big.csv"), 2);
    QCOMPARE(imageOf(again), data);
    QCOMPARE(again->stgText(), nullptr);
}

void SpiMemoryFilesTest::dialogsStartWithHex() {
    SpiMemRig rig(nullptr);
    for (const char* launcher : {"mnu4K", "mnu8Kx8", "mnu128k"}) {
        auto* w = rig.open(launcher);
        // Earlier records are cleared so that entries 0 and 1 are this window's Open and Save As.
        rig.dialogs.fileDialogs.clear();
        // With no file queued, Open is cancelled, but its dialog is still recorded.
        w->mnuOpenClick(); // cancelled
        w->saveAs();
        QVERIFY2(rig.dialogs.fileDialogs.size() == 2, launcher);
        QVERIFY2(rig.dialogs.fileDialogs[0].defaultExt == QLatin1String("hex"), launcher);
        QVERIFY2(rig.dialogs.fileDialogs[1].defaultExt == QLatin1String("hex"), launcher);
        QVERIFY2(rig.dialogs.fileDialogs[0].title == QLatin1String("Open EEPROM File"), launcher);
        QVERIFY2(rig.dialogs.fileDialogs[1].title == QLatin1String("Save EEPROM Data As"),
                 launcher);
    }
}

void SpiMemoryFilesTest::failedSaveKeepsTheOldFile() {
    SpiMemRig rig(nullptr);
    auto* w = rig.open("mnu64Kx8");
    const QString file = path("keep.mem");
    writeFile(file, QByteArray("old contents"));
    w->image()->assign(pattern(65536, 6));
    {
        // The 4096-byte limit is far below the 65536-byte image, so the save fails part-way;
        // active() proves the limit took hold, and the scope lifts it before the file is read
        // back.
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        save(rig, w, file, 3);
    }
    // The old contents are intact after the failed save, and one box reports the failure.
    QCOMPARE(readAll(file), QByteArray("old contents"));
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
}

QTEST_MAIN(SpiMemoryFilesTest)
#include "spi_memory_files_test.moc"
