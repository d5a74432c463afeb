// The 19 launchers of "EEPROM / Flash": items, captions and separators, and what each sets on
// the window it opens (class, rows, caption, size label, page size, fill and copy defaults with
// their typing limits); every click opens a new window.

#include "SpiMemRig.h"

#include <QAction>
#include <QMdiSubWindow>

#include <cstring>

using namespace pardune;

namespace {

// One expected line edit: the text it shows once the window opens, and the typing limit that
// MemoryWindowView::typingLimit reports for it. `length` is compared with that limit, not with the
// size of the text.
struct EditWant {
    const char* name;
    const char* text;
    int length;
};

} // namespace

// Each slot builds its own SpiMemRig, so windows and frames from one test do not carry into the
// next. The settings folder lives as long as the test object does.
class SpiMemoryLaunchersTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        // Settings are isolated before the application is prepared, so the application is set up
        // against the temporary folder rather than against stored settings.
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void menuItemsAndSeparators();
    void everyLauncherSetsItsWindow();
    void eachClickOpensAnIndependentWindow();
    void theMegabyteWindowOpensWithAllItsRows();
};

void SpiMemoryLaunchersTest::menuItemsAndSeparators() {
    SpiMemRig rig(nullptr);
    QStringList items;
    // The menu's actions are walked in order. A separator is written as "-" and every other item
    // as objectName=text, so one comparison covers names, captions, order and where the three
    // separators sit.
    for (QAction* action : rig.frame->PCA8581C->actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->objectName() + "=" + action->text());
    QCOMPARE(items, QStringList({"mnu16Byte=16 x 8 (128 bit)",
                                 "mnu1K=128 x 8 (1 kb)",
                                 "mnu2K=256 x 8 (2 kb)",
                                 "mnu4K=512 x 8 (4 kb)",
                                 "-",
                                 "mnu8K=1k x 8 (8 kb)",
                                 "mnu16K=2k x 8 (16 kb)",
                                 "mnu4Kx8=4k x 8 (32 kb)",
                                 "mnu8Kx8=8k x 8 (64 kb)",
                                 "mnu16Kx8=16k x 8 (128 kb)",
                                 "mnu32Kx8=32k x 8 (256 kb)",
                                 "mnu64Kx8=64k x 8 (512 kb)",
                                 "-",
                                 "mnu128k=128k x 8 (1 Mb)",
                                 "mnu256k=256k x 8 (2 Mb)",
                                 "mnu512k=512k x 8 (4 Mb)",
                                 "mnu1M=1M x 8 (8 Mb)",
                                 "-",
                                 "mnu2M=2M x 8 (16 Mb)",
                                 "mnu4M=4M x 8 (32 Mb)",
                                 "N8Mx864Mb1=8M x 8 (64 Mb)",
                                 "N16Mx8128Mb1=16M x 8 (128 Mb)"}));
    // The four flash items share the handler mnuMClick and differ only in their Tag property. In
    // menu order the tags run 2, 4, 8, 16, the same numbers as the megabyte counts in their
    // captions.
    const int tags[] = {2, 4, 8, 16};
    const char* flash[] = {"mnu2M", "mnu4M", "N8Mx864Mb1", "N16Mx8128Mb1"};
    for (int i = 0; i < 4; ++i) {
        auto* action = rig.frame->PCA8581C->findChild<QAction*>(QString::fromLatin1(flash[i]));
        QVERIFY(action);
        QCOMPARE(action->property("Tag").toInt(), tags[i]);
        QCOMPARE(action->property("handler").toString(), QStringLiteral("mnuMClick"));
    }
}

void SpiMemoryLaunchersTest::everyLauncherSetsItsWindow() {
    // There is one row per launcher, in menu order. `rows` is one grid row per 16 bytes plus one;
    // for example, 512 bytes gives 512 / 16 + 1 = 33. `edits` lists only the line edits checked
    // for that window. The flash rows leave rows, caption and word address empty because those
    // fields are read only when the window casts to SpiMemoryWindow.
    const struct {
        const char* item;
        const char* className;
        int rows;
        const char* caption;
        const char* size;
        const char* page;
        std::vector<EditWant> edits;
        const char* wordAddress;
    } cases[] = {
        {"mnu16Byte",
         "TfrmSmallEE",
         2,
         "16 Byte (128 bit) EEPROM",
         "16",
         "8",
         {{"edtFrom", "0", 1},
          {"edtTo", "F", 1},
          {"edtCopyStart", "0", 1},
          {"edtCopyEnd", "7", 1},
          {"edtTargetStart", "8", 1}},
         "000"},
        {"mnu1K",
         "TfrmSmallEE",
         9,
         "128 Byte (1024 bit) EEPROM",
         "128",
         "16",
         {{"edtFrom", "00", 2},
          {"edtTo", "7F", 2},
          {"edtCopyStart", "00", 2},
          {"edtCopyEnd", "3F", 2},
          {"edtTargetStart", "40", 2}},
         "000"},
        {"mnu2K",
         "TfrmSmallEE",
         17,
         "256 Byte (2048 bit) EEPROM",
         "256",
         "8",
         {{"edtFrom", "00", 2},
          {"edtTo", "FF", 2},
          {"edtCopyEnd", "7F", 2},
          {"edtTargetStart", "80", 2}},
         "000"},
        {"mnu4K",
         "TfrmSmallEE",
         33,
         "512 Byte (4096 bit) EEPROM",
         "512",
         "16",
         {{"edtFrom", "000", 3},
          {"edtTo", "1FF", 3},
          {"edtCopyEnd", "0FF", 3},
          {"edtTargetStart", "100", 3}},
         "000"},
        {"mnu8K",
         "TfrmEEPROM",
         65,
         "1024 Byte (8192 bit) EEPROM",
         "1024",
         "16",
         {{"edtFrom", "000", 3},
          {"edtTo", "3FF", 3},
          {"edtCopyEnd", "1FF", 3},
          {"edtTargetStart", "200", 3}},
         "0000"},
        {"mnu16K",
         "TfrmEEPROM",
         129,
         "2048 Byte (16384 bit) EEPROM",
         "2048",
         "32",
         {{"edtTo", "7FF", 3}, {"edtCopyEnd", "3FF", 3}, {"edtTargetStart", "400", 3}},
         "0000"},
        {"mnu4Kx8",
         "TfrmEEPROM",
         257,
         "4096 Byte (32768 bit) EEPROM",
         "4096",
         "8",
         {{"edtFrom", "0", 3},
          {"edtTo", "FFF", 3},
          {"edtCopyStart", "000", 3},
          {"edtCopyEnd", "7FF", 4},
          {"edtTargetStart", "800", 3}},
         "0000"},
        {"mnu8Kx8",
         "TfrmEEPROM",
         513,
         "8192 Byte (64K bit) EEPROM",
         "8192",
         "8",
         {{"edtFrom", "0", 4},
          {"edtTo", "1FFF", 4},
          {"edtCopyStart", "0000", 4},
          {"edtCopyEnd", "FFF", 4},
          {"edtTargetStart", "1000", 4}},
         "0000"},
        {"mnu16Kx8",
         "TfrmEEPROM",
         1025,
         "16384 Byte (128K bit) EEPROM",
         "16384",
         "8",
         {{"edtTo", "3FFF", 4}, {"edtCopyEnd", "1FFF", 4}, {"edtTargetStart", "2000", 4}},
         "0000"},
        {"mnu32Kx8",
         "TfrmEEPROM",
         2049,
         "32768 Byte (256K bit) EEPROM",
         "32768",
         "8",
         {{"edtTo", "7FFF", 4}, {"edtCopyEnd", "3FFF", 4}, {"edtTargetStart", "4000", 4}},
         "0000"},
        {"mnu64Kx8",
         "TfrmEEPROM",
         4097,
         "65536 Byte (512K bit) EEPROM",
         "65536",
         "8",
         {{"edtTo", "FFFF", 4}, {"edtCopyEnd", "7FFF", 4}, {"edtTargetStart", "8000", 4}},
         "0000"},
        {"mnu128k",
         "Tfrm3saEEPROM",
         8193,
         "128k Byte (1M bit)",
         "131072",
         "16",
         {{"edtFrom", "0", 5}, {"edtTo", "1FFFF", 5}},
         "0000"},
        {"mnu256k",
         "Tfrm3saEEPROM",
         16385,
         "256k Byte (2M bit)",
         "262144",
         "16",
         {{"edtTo", "3FFFF", 5}},
         "0000"},
        {"mnu512k",
         "Tfrm3saEEPROM",
         32769,
         "512k Byte (4M bit)",
         "524288",
         "16",
         {{"edtTo", "7FFFF", 5}},
         "0000"},
        {"mnu1M",
         "Tfrm3saEEPROM",
         65537,
         "1M Byte (8M bit)",
         "1048576",
         "16",
         {{"edtTo", "FFFFF", 5}},
         "0000"},
        {"mnu2M", "TfrmLargeFlash", 0, nullptr, "2097152", "64", {}, nullptr},
        {"mnu4M", "TfrmLargeFlash", 0, nullptr, "4194304", "64", {}, nullptr},
        {"N8Mx864Mb1", "TfrmLargeFlash", 0, nullptr, "8388608", "64", {}, nullptr},
        {"N16Mx8128Mb1", "TfrmLargeFlash", 0, nullptr, "16777216", "64", {}, nullptr},
    };
    // A single rig opens all nineteen windows in turn and closes none, which the final count of 19
    // depends on.
    SpiMemRig rig(nullptr);
    for (const auto& c : cases) {
        auto* action = rig.frame->PCA8581C->findChild<QAction*>(QString::fromLatin1(c.item));
        QVERIFY2(action, c.item);
        action->trigger();
        // settle lets the trigger's work finish before the active device window is read, so the
        // window checked is the one this item opened.
        rig.settle();
        DeviceWindow* window = rig.frame->activeDeviceWindow();
        QVERIFY2(window, c.item);
        // endsWith is used so that a namespace prefix in the meta-object class name makes no
        // difference.
        QVERIFY2(
            QLatin1String(window->metaObject()->className()).endsWith(QLatin1String(c.className)),
            c.item);
        QVERIFY2(SpiMemRig::child<QLabel>(window, "lblDeviceSize")->text() == QLatin1String(c.size),
                 c.item);
        QVERIFY2(SpiMemRig::child<QComboBox>(window, "cmbPageSize")->currentText() ==
                     QLatin1String(c.page),
                 c.item);
        // Windows that do not cast to SpiMemoryWindow, which here are the flash rows, skip the
        // grid, caption, word-address and edit checks.
        if (auto* grid = qobject_cast<SpiMemoryWindow*>(window)) {
            QVERIFY2(grid->rowCount() == c.rows, c.item);
            QVERIFY2(grid->windowTitle() == QLatin1String(c.caption), c.item);
            QVERIFY2(grid->lblWordAddress->text() == QLatin1String(c.wordAddress), c.item);
            // The text grid exists only while rows are at most 4097, which is the 64 KB window
            // (65536 / 16 + 1). From the 128k Byte window on (8193 rows), stgText must be null.
            QVERIFY2((grid->stgText() != nullptr) == (c.rows <= 4097), c.item);
            for (const EditWant& e : c.edits) {
                auto* edit = SpiMemRig::child<QLineEdit>(window, e.name);
                QVERIFY2(edit->text() == QLatin1String(e.text),
                         qPrintable(QString::fromLatin1(c.item) + " " + e.name));
                QVERIFY2(MemoryWindowView::typingLimit(edit) == e.length,
                         qPrintable(QString::fromLatin1(c.item) + " " + e.name));
            }
        }
        // frmLargeFlash must point at the flash window opened most recently, so each flash row
        // replaces the one before it.
        if (auto* flash = qobject_cast<TfrmLargeFlash*>(window))
            QVERIFY2(frmLargeFlash.data() == flash, c.item);
    }
    // Every window kind has been opened at least once by now, so all four pointers must be set.
    QVERIFY(frmSmallEE && frmEEPROM && frm3saEEPROM && frmLargeFlash);
    // Nineteen triggers must leave nineteen windows, so no launcher may reuse a window that is
    // already open.
    QCOMPARE(rig.frame->deviceWindowCount(), 19);
}

void SpiMemoryLaunchersTest::eachClickOpensAnIndependentWindow() {
    // Two windows of the same 512-byte kind work against one chip. After the second click,
    // frmSmallEE names the second window.
    SpiMemRig rig("25LC040A");
    auto* first = rig.open("mnu4K");
    auto* second = rig.open("mnu4K");
    QVERIFY(first != second);
    QCOMPARE(frmSmallEE.data(), second);
    rig.chip->contents() = pattern(512, 8);
    // Only the second window's size label is changed to 256, to show that each window reads with
    // its own size rather than a shared one.
    second->lblDeviceSize->setText(QStringLiteral("256"));
    SpiMemRig::click(first, "btnRead");
    // 512 bytes in blocks of 256 gives two frames. The second window, now sized 256, reads one.
    QCOMPARE(hexFrames(rig.frames()).size(), 2); // its own size: both blocks
    SpiMemRig::click(second, "btnRead");
    QCOMPARE(hexFrames(rig.frames()).size(), 1);
    QCOMPARE(first->image()->byte(0x1FF), rig.chip->contents()[0x1FF]);
    // The second window read only 0x000 to 0x0FF, so its byte at 0x1FF is still the 0xFF the image
    // holds before a read.
    QCOMPARE(second->image()->byte(0x1FF), 0xFF);
}

void SpiMemoryLaunchersTest::theMegabyteWindowOpensWithAllItsRows() {
    // 1M Byte is 1048576 bytes. At 16 bytes per row that makes 65536 data rows, which is what the
    // grid model holds; its last vertical header is FFFF. rowCount counts one row more than the
    // model. The last address, 0xFFFFF, holds 0xFF before any read.
    SpiMemRig rig(nullptr);
    auto* window = rig.open("mnu1M");
    QCOMPARE(window->rowCount(), 65537);
    QCOMPARE(window->stgMemory()->model()->rowCount(), 65536);
    QCOMPARE(window->stgMemory()->model()->headerData(65535, Qt::Vertical).toString(),
             QStringLiteral("FFFF"));
    QCOMPARE(window->image()->byte(0xFFFFF), 0xFF);
}

QTEST_MAIN(SpiMemoryLaunchersTest)
#include "spi_memory_launchers_test.moc"
