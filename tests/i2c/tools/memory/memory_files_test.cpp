// The memory windows' launchers, image files through Open and Save As, the unsaved-changes flag
// and the save question, and the go-to dialog opened from a window.

#include "support/LauncherRig.h"
#include "support/MemRig.h"

#include "tools/Eeprom.h"
#include "tools/LargeRAM.h"
#include "tools/MemoryLaunch.h"
#include "tools/SmallEE.h"
#include "tools/SmallRAM.h"
#include "ui/core/HexText.h"
#include "ui/memory/GotoByte.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace kelmora;

namespace {

// Returns the whole file as bytes, or an empty vector when it cannot be opened, so a missing
// output file makes the byte comparison fail instead of throwing.
Bytes readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

// Creates or truncates the file before writing, so each call leaves exactly the given bytes on
// disk; the tests rely on this to rewrite one path between opens.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Builds the answer the rig's file dialog hands back: the chosen path and the 1-based filter
// index, where 1 is bin, 2 hex, 3 mem and 4 csv, in the order of the Save As filter string checked
// in savedBytes.
FileDialogResult chosen(const QString& path, int filterIndex) {
    return {path, filterIndex};
}

// Collects the combo's item texts in order, so a whole address list can be compared as one
// "|"-joined string.
QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

} // namespace

// Each slot builds its own MemRig or LauncherRig, so windows, queued dialog answers and recorded
// messages never carry from one test to the next; the dialogs are answered from queues filled
// before the action that opens them.
class MemoryFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Points the application settings at the temporary folder before any window is made, so values
    // saved by one run cannot change the next run's defaults.
    void initTestCase() { isolateSettings(settings_); }
    void launcherTable();
    void menus();
    void savedBytes();
    void openReaders();
    void hexReaderRules();
    void programTextsAreNotCut();
    void memReopensAtItsAddress();
    void largeSaveAsReadsTheAddressForMemOnly();
    void savedNameFollowsTheType();
    void refusedOpenKeepsTheFlag();
    void unsavedChanges();
    void modifiedFlagPerWindow();
    void gotoFromWindow();

private:
    // Holds the settings folder for the whole run; QTemporaryDir deletes it when destroyed, so it
    // must live as long as the test object.
    QTemporaryDir settings_;
};

// Checks, for each of the 11 sizes and both kinds, the caption, grid shape, edit texts, typing
// limits and address list a fresh window starts with.
void MemoryFilesTest::launcherTable() {
    const struct {
        int size;
        int rows;
        const char* caption;
        const char* lastRow;
        const char *fillFrom, *fillTo, *copyFrom, *copyTo, *target;
        const char* eeList; // address lists after the launch ("|" between items), EEPROM / RAM
        const char* eeText; // the address text
        const char* ramList;
        const char* ramText;
    } cases[] = {
        {16, 2, "16 Byte (128 bit)", "0", "0", "F", "0", "7", "8", "A0|A2|A4|A6|A8|AA|AC|AE", "A0",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A8"},
        {128, 9, "128 Byte (1024 bit)", "7", "00", "7F", "00", "3F", "40",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A8"},
        {256, 17, "256 Byte (2048 bit)", "F", "00", "FF", "00", "7F", "80",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A8"},
        {512, 33, "512 Byte (4096 bit)", "1F", "000", "1FF", "000", "0FF", "100", "A0|A4|A8|AC",
         "A0", "A0|A4|A8|AC", "A8"},
        {1024, 65, "1024 Byte (8192 bit)", "3F", "000", "3FF", "000", "1FF", "200", "A0|A8", "A0",
         "A0|A8", "A8"},
        {2048, 129, "2048 Byte (16384 bit)", "7F", "000", "7FF", "000", "3FF", "400", "A0", "A0",
         "A0", "A8"},
        {4096, 257, "4096 Byte (32768 bit)", "FF", "0000", "FFF", "000", "7FF", "800",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A0"},
        {8192, 513, "8192 Byte (64K bit)", "1FF", "0000", "1FFF", "0000", "FFF", "1000",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A0"},
        {16384, 1025, "16384 Byte (128K bit)", "3FF", "0000", "3FFF", "0000", "1FFF", "2000",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A0"},
        {32768, 2049, "32768 Byte (256K bit)", "7FF", "0000", "7FFF", "0000", "3FFF", "4000",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A0"},
        {65536, 4097, "65536 Byte (512K bit)", "FFF", "0000", "FFFF", "0000", "7FFF", "8000",
         "A0|A2|A4|A6|A8|AA|AC|AE", "A0", "A0|A2|A4|A6|A8|AA|AC|AE", "A0"},
    };
    // One rig for all 22 windows: each open adds a window, which the final count check at the end
    // relies on.
    MemRig rig;
    for (const auto& c : cases) {
        for (const bool eeprom : {true, false}) {
            MemoryWindow* w = rig.open(c.size, eeprom);
            const QString kind = eeprom ? "EEPROM" : "RAM / FRAM";
            QCOMPARE(w->windowTitle(), QString::fromLatin1(c.caption) + " " + kind);
            // Rows are size / 16 + 1, e.g. 128 bytes give 9; the models hold one row fewer, so the
            // extra row is not a data row.
            QCOMPARE(w->rowCount(), c.rows);
            QCOMPARE(w->stgMemory()->model()->rowCount() + 1, c.rows);
            QCOMPARE(w->stgText()->model()->rowCount() + 1, c.rows);
            // The header of the last data row (index rows - 2) is its row number in hex: 4096
            // bytes give 256 data rows, so the last header reads "FF".
            QCOMPARE(w->stgMemory()
                         ->model()
                         ->headerData(c.rows - 2, Qt::Vertical, Qt::DisplayRole)
                         .toString(),
                     QString::fromLatin1(c.lastRow));
            // Bytes start erased, so the last cell shows FF in the hex grid and a dot in the
            // character grid.
            QCOMPARE(w->editor()->hexModel()->index(c.rows - 2, 15).data().toString(),
                     QStringLiteral("FF"));
            QCOMPARE(w->editor()->textModel()->index(c.rows - 2, 15).data().toString(),
                     QStringLiteral("."));
            QCOMPARE(w->lblDeviceSize->text(), QString::number(c.size));
            QCOMPARE(w->fillFrom->text(), QString::fromLatin1(c.fillFrom));
            // The maximum lengths limit typing: the 4 KB windows' "0000" is no longer than 3
            // characters typed, but stays whole.
            const int fillLength = c.size == 4096 ? 3 : QString::fromLatin1(c.fillTo).size();
            // Both fill edits share one typing limit; for the 4096-byte windows it is 3 even
            // though the loaded text "0000" has 4 characters.
            QCOMPARE(MemoryWindow::typingLimit(w->fillFrom), fillLength);
            QCOMPARE(MemoryWindow::typingLimit(w->fillTo), fillLength);
            // The copy end limit follows the width of the target text, e.g. "1000" gives 4 for
            // 8192 bytes; the 4096-byte window is again the exception with 4.
            QCOMPARE(MemoryWindow::typingLimit(w->edtCopyEnd),
                     c.size == 4096 ? 4 : QString::fromLatin1(c.target).size());
            QCOMPARE(w->fillTo->text(), QString::fromLatin1(c.fillTo));
            QCOMPARE(w->edtCopyStart->text(), QString::fromLatin1(c.copyFrom));
            QCOMPARE(w->edtCopyEnd->text(), QString::fromLatin1(c.copyTo));
            QCOMPARE(w->edtTargetStart->text(), QString::fromLatin1(c.target));
            // The list shrinks as the chip grows in the small range: 512 bytes offer every fourth
            // address, 1024 every eighth, 2048 only A0; the RAM window starts on A8 for sizes up
            // to 2048 and on A0 above.
            QCOMPARE(items(w->cmbAddress).join('|'),
                     QString::fromLatin1(eeprom ? c.eeList : c.ramList));
            QCOMPARE(w->cmbAddress->currentText(),
                     QString::fromLatin1(eeprom ? c.eeText : c.ramText));
            // The 16-byte chips write single bytes only.
            if (w->cmbPageSize)
                QCOMPARE(w->cmbPageSize->currentText(),
                         QStringLiteral("%1").arg(c.size > 2048  ? 16
                                                  : c.size == 16 ? 1
                                                                 : 8));
            // The split box is shown only on the 64 KB EEPROM; a null pointer counts as hidden.
            QCOMPARE(w->chbSplit && !w->chbSplit->isHidden(), eeprom && c.size == 65536);
            QCOMPARE(w->lblWordAddress->text(),
                     QString::fromLatin1(c.size == 8192 ? "0000" : "000"));
            // Each launch opens its window maximized inside the frame's MDI area.
            QVERIFY(w->subWindow() && w->subWindow()->isMaximized());
            // The form variable names the newest window of its class.
            QObject* newest = c.size > 2048 ? (eeprom ? static_cast<QObject*>(frmEEPROM)
                                                      : static_cast<QObject*>(frmLargeRAM))
                                            : (eeprom ? static_cast<QObject*>(frmSmallEE)
                                                      : static_cast<QObject*>(frmSmallRAM));
            // The global form pointer chosen by size (above 2048 large, else small) and kind must
            // be the window just opened.
            QCOMPARE(newest, static_cast<QObject*>(w));
        }
    }
    // Every click opens one more window.
    const int before = rig.frame.deviceWindowCount();
    // Two launches of the same size and kind give two windows, not one reused.
    rig.open(16, true);
    rig.open(16, true);
    QCOMPARE(rig.frame.deviceWindowCount(), before + 2);
}

// The items of the frame's Device menu.
void MemoryFilesTest::menus() {
    // The Device menu has one item per size in each of its two submenus.
    LauncherRig rig(false);
    QMenu* eeprom = rig.frame->mnuEEPROM;
    QMenu* ram = rig.frame->mnuRAM;
    QCOMPARE(eeprom->actions().size(), 11);
    QCOMPARE(ram->actions().size(), 11);
    QCOMPARE(eeprom->actions().first()->text(), QStringLiteral("16 x 8 (128 bit)"));
    QCOMPARE(eeprom->actions().first()->objectName(), QStringLiteral("mnu16B"));
    QCOMPARE(ram->actions().last()->text(), QStringLiteral("64K x 8 (512K bit)"));
    QCOMPARE(ram->actions().last()->objectName(), QStringLiteral("mnuRAM_512K_bit"));
    // The fifth RAM item (index 4) is the 1024-byte launcher, so its window has 1024 / 16 + 1 = 65
    // rows.
    ram->actions()[4]->trigger();
    QVERIFY(frmSmallRAM);
    QCOMPARE(frmSmallRAM->windowTitle(), QStringLiteral("1024 Byte (8192 bit) RAM / FRAM"));
    QCOMPARE(frmSmallRAM->rowCount(), 65);

    // The window's own menus.
    MemoryWindow* w = frmSmallRAM;
    QStringList file, edit;
    for (QAction* a : w->fileMenu->actions())
        file << a->text();
    for (QAction* a : w->editMenu->actions())
        edit << a->text();
    QCOMPARE(file.join('|'), QStringLiteral("Open|Save As...|Close|Close All|E&xit"));
    QCOMPARE(edit.join('|'), QStringLiteral("Checkerboard|Inverted Checkerboard"));
    // The large windows' Edit menu adds Go To Byte and uses longer fill texts than the small
    // window's two items.
    MemoryWindow* large = launchMemoryWindow(*rig.frame, 4096, true);
    edit.clear();
    for (QAction* a : large->editMenu->actions())
        edit << a->objectName() + "=" + a->text();
    QCOMPARE(edit.join('|'),
             QStringLiteral("mnuGoto=Go To Byte ...|mnuCheckerboard=Fill with Checkerboard "
                            "Pattern|mnuInvCheckerboard=Fill with Inverted Checkerboard Pattern"));
}

// Saves each case through Save As and compares the whole file with the expected bytes, per format
// and size.
void MemoryFilesTest::savedBytes() {
    QTemporaryDir dir;
    const struct {
        const char* name;
        int size;
        bool eeprom;
        int filterIndex;
        std::function<void(MemoryWindow*)> setup;
        std::function<Bytes()> expected;
    } cases[] = {
        {"hex of an erased image", 256, true, 2, nullptr,
         [] { return Bytes{':', '0', '0', '0', '0', '0', '0', '0', '1', 'F', 'F', '\r', '\n'}; }},
        {"hex of 00..0F", 16, false, 2,
         [](MemoryWindow* w) {
             // Bytes 0..15 take their own index, so the one data record holds 00..0F; under Intel
             // HEX its checksum is 0x78 because the record bytes sum to 0x88.
             for (int i = 0; i < 16; ++i)
                 w->image()->setByte(i, static_cast<std::uint8_t>(i));
         },
         [] {
             const QByteArray text = ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                                     ":00000001FF\r\n";
             return Bytes(text.begin(), text.end());
         }},
        {"small mem of a 2 KB EEPROM at A4", 2048, true, 3,
         [](MemoryWindow* w) {
             // Selecting the first item and then typing A4 leaves the typed address as the one
             // saved; it reappears as the first byte after the header.
             w->cmbAddress->setCurrentIndex(0);
             w->cmbAddress->setEditText("A4");
             w->cmbPageSize->setCurrentText("16");
         },
         [] {
             // The expected small .mem is the 18-character header, six header bytes and the 2048
             // image bytes, all 0xFF: 18 + 6 + 2048 = 2072.
             const QByteArray head = "OstrevanSmallEE2KB";
             Bytes b(head.begin(), head.end());
             for (const std::uint8_t x : {0xA4, 0x10, 0x0A, 0x00, 0x00, 0x08})
                 b.push_back(x);
             b.resize(2072, 0xFF);
             return b;
         }},
        {"large mem of a 64 KB RAM at A0", 65536, false, 3, nullptr,
         [] {
             // The large .mem expectation starts with 18 zero bytes, then eight header bytes, then
             // the 64 KB image: 18 + 8 + 65536 = 65562.
             Bytes b(18, 0);
             for (const std::uint8_t x : {0xA0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00})
                 b.push_back(x);
             b.resize(65562, 0xFF);
             return b;
         }},
        {"bin", 256, false, 1, [](MemoryWindow* w) { w->image()->setByte(255, 0x12); },
         [] {
             // A .bin is the raw image with no header: 256 erased bytes and the one changed at
             // 255.
             Bytes b(256, 0xFF);
             b[255] = 0x12;
             return b;
         }},
        {"csv with a byte-order mark", 16, true, 4, nullptr,
         [] {
             // The CSV starts with the UTF-8 byte-order mark EF BB BF, then one row of 16
             // comma-separated bytes ended by CR LF.
             QByteArray text = "\xEF\xBB\xBF";
             text += "FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF,FF\r\n";
             return Bytes(text.begin(), text.end());
         }},
    };
    for (const auto& c : cases) {
        MemRig rig;
        MemoryWindow* w = rig.open(c.size, c.eeprom);
        if (c.setup)
            c.setup(w);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".out");
        // Prefills the target with 100000 bytes, longer than any expected file, so the whole-file
        // comparison proves the save truncates.
        writeFile(path, QByteArray(100000, 'x')); // replaced whole
        // Setting the flag first shows that a save clears it.
        w->MemoryModified = true;
        rig.dialogs.files.push_back(chosen(path, c.filterIndex));
        QVERIFY2(w->saveAs(), c.name);
        QVERIFY2(readFile(path) == c.expected(), c.name);
        QCOMPARE(w->windowTitle(), path);
        QVERIFY(!w->MemoryModified);
        // The last dialog request shows what the user was offered: title, overwrite prompt and the
        // four filters whose order fixes the filter indexes.
        const FileDialogSpec& request = rig.dialogs.fileDialogs.back();
        QCOMPARE(request.title, QStringLiteral("Save EEPROM Data As"));
        QVERIFY(request.overwritePrompt);
        QCOMPARE(request.filter, QStringLiteral("bin files (*.bin)|*.bin|hex files (*.hex)|*.hex|"
                                                "mem files (*.mem)|*.mem|csv files (*.csv)|*.csv"));
    }
    // A save that fails keeps the window unsaved and its caption.
    MemRig rig;
    MemoryWindow* w = rig.open(256, true);
    w->MemoryModified = true;
    const QString caption = w->windowTitle();
    // A folder that does not exist makes the write fail: saveAs returns false and exactly one
    // message is shown.
    rig.dialogs.files.push_back(chosen(dir.filePath("missing/folder/x.bin"), 1));
    QVERIFY(!w->saveAs());
    QVERIFY(w->MemoryModified);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
}

// Covers File > Open: dialog settings, partial and oversized images, the .mem header, and CSV
// refusals.
void MemoryFilesTest::openReaders() {
    QTemporaryDir dir;
    // The dialogs' titles and default extensions at start.
    const struct {
        int size;
        bool eeprom;
        const char* title;
        const char* ext;
    } dialogsAtStart[] = {{256, true, "Open EEPROM File", "hex"},
                          {256, false, "Open Data File", "mem"},
                          {4096, true, "Open EEPROM File", ""},
                          {4096, false, "Open Data File", ""}};
    for (const auto& d : dialogsAtStart) {
        MemRig rig;
        MemoryWindow* w = rig.open(d.size, d.eeprom);
        // No file is queued, so the dialog is cancelled; only its recorded request is checked.
        w->mnuOpenClick(); // cancelled
        QCOMPARE(rig.dialogs.fileDialogs.back().title, QString::fromLatin1(d.title));
        QCOMPARE(rig.dialogs.fileDialogs.back().defaultExt, QString::fromLatin1(d.ext));
        QVERIFY(rig.dialogs.fileDialogs.back().fileMustExist);
    }

    // .bin of 100 bytes into a 256-byte window: 0-99 change, the rest keep their cells.
    {
        MemRig rig;
        MemoryWindow* w = rig.open(256, true);
        // Filling with 0x33 first shows which cells the shorter file leaves alone.
        w->image()->fill(0, 255, 0x33);
        const QString path = dir.filePath("short.bin");
        writeFile(path, QByteArray(100, '\x01'));
        w->MemoryModified = true;
        // The window is marked modified, so Open asks "Save changes?" first; No lets the load go
        // on.
        rig.dialogs.answers.push_back(QMessageBox::No); // the changes may go
        rig.dialogs.files.push_back(chosen(path, 1));
        w->mnuOpenClick();
        QCOMPARE(w->image()->byte(99), std::uint8_t(1));
        QCOMPARE(w->image()->byte(100), std::uint8_t(0x33));
        QVERIFY(!w->MemoryModified);
        QCOMPARE(w->windowTitle(), path);
        QCOMPARE(rig.dialogs.texts(), QStringList{"Save changes?"});
    }
    // Large .mem of a 64 KB window in a 32 KB window: the box, then the first 32 KB; the header
    // sets the address, write time and page size.
    {
        MemRig rig;
        MemoryWindow* big = rig.open(65536, true);
        // The pattern plus a chosen address (index 3 of A0|A2|A4|A6|..., so A6), write cycle and
        // page size are saved in a .mem that the 32 KB window then opens.
        big->image()->assign(pattern(65536, 3));
        big->cmbAddress->setCurrentIndex(3);
        big->spnWriteCycle->setValue(7);
        big->cmbPageSize->setCurrentIndex(4);
        const QString path = dir.filePath("big.mem");
        rig.dialogs.files.push_back(chosen(path, 3));
        QVERIFY(big->saveAs());
        MemoryWindow* w = rig.open(32768, true);
        rig.dialogs.files.push_back(chosen(path, 3));
        w->mnuOpenClick();
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("Data file bigger than device."));
        QCOMPARE(rig.dialogs.messages.back().icon, QMessageBox::Information);
        // std::equal walks only the 32768 bytes of the smaller window, so it checks that the first
        // 32 KB of the big image were taken.
        QVERIFY(std::equal(w->image()->bytes().begin(), w->image()->bytes().end(),
                           big->image()->bytes().begin()));
        QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("A6"));
        QCOMPARE(w->spnWriteCycle->value(), 7);
        QCOMPARE(w->cmbPageSize->currentText(), QStringLiteral("64"));
    }
    // Small .mem: a file shorter than its header is refused and changes nothing; the RAM window
    // takes the address byte as text.
    {
        MemRig rig;
        MemoryWindow* w = rig.open(256, false);
        const QString path = dir.filePath("short.mem");
        // A file holding only the 18-character header is refused with one message; the image and
        // caption stay as they were.
        writeFile(path, QByteArray("OstrevanSmallEE256"));
        rig.dialogs.files.push_back(chosen(path, 3));
        w->mnuOpenClick();
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(w->image()->byte(0), std::uint8_t(0xFF));
        QVERIFY(w->windowTitle() != path);
        // The explicit length 24 keeps the embedded zero bytes that a C-string constructor would
        // stop at.
        QByteArray file("OstrevanSmallEE256\xB3\x00\x00\x00\x80\x00", 24);
        file += QByteArray(256, '\x05');
        writeFile(path, file);
        rig.dialogs.files.push_back(chosen(path, 3));
        w->mnuOpenClick();
        QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("B3"));
        // Although 256 bytes of 0x05 follow the header, only bytes 0x00..0x7F are loaded.
        QCOMPARE(w->image()->byte(0x7F), std::uint8_t(0x05));
        QCOMPARE(w->image()->byte(0x80), std::uint8_t(0xFF)); // L = 128
    }
    // CSV whose field is no hex number: the conversion error, the grid unchanged.
    {
        MemRig rig;
        MemoryWindow* w = rig.open(16, true);
        const QString path = dir.filePath("bad.csv");
        // The bad field in column 1 is reported with the conversion error, and byte 0 stays
        // erased, so nothing of the file is loaded.
        writeFile(path, "00,XY,00,00,00,00,00,00,00,00,00,00,00,00,00,00\r\n");
        rig.dialogs.files.push_back(chosen(path, 4));
        w->mnuOpenClick();
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("'$XY' is not a valid integer value"));
        QCOMPARE(w->image()->byte(0), std::uint8_t(0xFF));
        // More rows or more fields than the device: refused, nothing changes.
        const QByteArray row = "00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00";
        // Two rows, or one row of 17 fields, exceed a 16-byte device; each is refused with the
        // same text and nothing loads.
        for (const QByteArray& text : {row + "\r\n" + row + "\r\n", row + ",00\r\n"}) {
            writeFile(path, text);
            rig.dialogs.files.push_back(chosen(path, 4));
            // Messages are cleared each round so the size check counts only this open's box.
            rig.dialogs.messages.clear();
            w->mnuOpenClick();
            QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
            QCOMPARE(rig.dialogs.lastText(), QStringLiteral("The file holds more rows or fields "
                                                            "than this device of 16 bytes; nothing "
                                                            "was loaded."));
            QCOMPARE(w->image()->byte(0), std::uint8_t(0xFF));
        }
        // Exactly one row of 16 fields fits the 16-byte device and loads fully.
        writeFile(path, row + "\r\n");
        rig.dialogs.files.push_back(chosen(path, 4));
        w->mnuOpenClick();
        QCOMPARE(w->image()->byte(15), std::uint8_t(0x00));
        QCOMPARE(w->windowTitle(), path);
    }
}

// Runs each .hex text through File > Open and checks the named bytes and what is reported.
void MemoryFilesTest::hexReaderRules() {
    QTemporaryDir dir;
    // Files from other tools: what each rule asks of the .hex reader behind File > Open.
    struct Case {
        const char* rule;
        bool large;
        const char* text;
        std::vector<std::pair<std::size_t, std::uint8_t>> bytes; // expected after the load
        const char* message;                                     // MessagePanel text; "" none
    };
    // The message field has three cases: a text must match the message panel, "" means the panel
    // must be empty, and nullptr means the file is refused with one dialog message.
    const Case cases[] = {
        {"written by this program",
         false,
         ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n",
         {{0, 0}, {15, 15}, {16, 0xFF}},
         ""},
        {"lower-case digits",
         false,
         ":10001000a0a1a2a3a4a5a6a7a8a9aaabacadaeaf68\r\n:00000001ff\r\n",
         {{0x10, 0xA0}, {0x1F, 0xAF}},
         ""},
        {"start-address records (03, 05) are skipped",
         false,
         ":0400000300001234B3\r\n:0400000500001234B1\r\n:02000000ABCD86\r\n:00000001FF\r\n",
         {{0, 0xAB}, {1, 0xCD}, {2, 0xFF}, {3, 0xFF}},
         ""},
        {"a segment of 0 changes nothing",
         false,
         ":020000020000FC\r\n:02001000ABCD76\r\n:00000001FF\r\n",
         {{0x10, 0xAB}, {0x11, 0xCD}},
         ""},
        {"extended linear address past the device",
         true,
         ":020000040001F9\r\n:02000000ABCD86\r\n:00000001FF\r\n",
         {{0, 0xFF}},
         "<P align=\"center\"><FONT color=\"clRed\">Invalid Hex File Address</FONT>"},
        {"extended segment address inside the device",
         true,
         ":020000020010EC\r\n:02000000ABCD86\r\n:00000001FF\r\n",
         {{0x100, 0xAB}, {0x101, 0xCD}},
         ""},
        {"a wrong checksum: the data is loaded (and the file reported damaged)",
         false,
         ":02000000ABCD00\r\n:00000001FF\r\n",
         {{0, 0xAB}, {1, 0xCD}},
         ""},
        {"other record types keep their data as the lenient reader stored it",
         false,
         ":02000006ABCD80\r\n:00000001FF\r\n",
         {{0, 0xAB}, {1, 0xCD}},
         ""},
        {"characters after a record are not read",
         false,
         ":02000000ABCD86  ; comment\r\n:00000001FF\r\n",
         {{0, 0xAB}, {1, 0xCD}},
         ""},
        {"the end record ends the file",
         false,
         ":00000001FF\r\n:02000000ABCD86\r\n",
         {{0, 0xFF}},
         ""},
        {"a line shorter than its count is refused",
         false,
         ":10000000ABCD\r\n:00000001FF\r\n",
         {{0, 0xFF}},
         nullptr},
    };
    // Each case has its own rig and window, so bytes from one file never show in the next; large
    // cases use 4096 bytes so segment addresses above 0xFF fit.
    for (const auto& c : cases) {
        MemRig rig;
        MemoryWindow* w = rig.open(c.large ? 4096 : 256, false);
        const QString path = dir.filePath("in.hex");
        writeFile(path, c.text);
        rig.dialogs.files.push_back(chosen(path, 2));
        w->mnuOpenClick();
        // The failure text names the rule and prints the address and actual byte in hex.
        for (const auto& [address, value] : c.bytes)
            QVERIFY2(w->image()->byte(address) == value,
                     qPrintable(QStringLiteral("%1: byte %2 is %3")
                                    .arg(c.rule)
                                    .arg(address, 0, 16)
                                    .arg(w->image()->byte(address), 0, 16)));
        if (c.message)
            QVERIFY2(rig.message() == QString::fromLatin1(c.message), c.rule);
        else
            QVERIFY2(rig.dialogs.messages.size() == 1, c.rule); // refused with a message
    }
}

// Checks that leaving a copy edit widens its text instead of cutting it, and that Copy Block then
// moves the whole first half.
void MemoryFilesTest::programTextsAreNotCut() {
    // Leaving a copy edit rewrites it with 2 (small EEPROM) or 3 digits; Copy Block then copies
    // the whole block.
    const struct {
        int size;
        bool eeprom;
        const char *from, *to, *target; // typed
        const char *fromLeft, *toLeft, *targetLeft;
        std::size_t copied;
    } copies[] = {
        {16, true, "0", "7", "8", "00", "07", "08", 8},
        {16, false, "0", "7", "8", "000", "007", "008", 8},
        {128, true, "00", "3F", "40", "00", "3F", "40", 64},
        {128, false, "00", "3F", "40", "000", "03F", "040", 64},
        {256, false, "00", "7F", "80", "000", "07F", "080", 128},
        {4096, true, "0", "7FF", "800", "000", "7FF", "800", 2048},
    };
    // For each size the target equals the block length, e.g. 16 bytes copy 0..7 to 8, so byte
    // copied + i must equal the original byte i.
    for (const auto& c : copies) {
        MemRig rig;
        MemoryWindow* w = rig.open(c.size, c.eeprom);
        const Bytes data = pattern(std::size_t(c.size), 9);
        w->image()->assign(data);
        const struct {
            QLineEdit* edit;
            const char* typed;
            const char* left;
        } edits[] = {{w->edtCopyStart, c.from, c.fromLeft},
                     {w->edtCopyEnd, c.to, c.toLeft},
                     {w->edtTargetStart, c.target, c.targetLeft}};
        for (const auto& e : edits) {
            e.edit->setText(QString::fromLatin1(e.typed));
            // Leaving the edit rewrites it: the small EEPROM pads to 2 digits, the other windows
            // to 3, e.g. RAM "7" becomes "007".
            leave(e.edit);
            QCOMPARE(e.edit->text(), QString::fromLatin1(e.left));
        }
        // No message may appear, so all three widened texts must still parse as valid addresses.
        w->btnCopyClick();
        QVERIFY(rig.dialogs.messages.empty());
        for (std::size_t i = 0; i < c.copied; ++i)
            QCOMPARE(w->image()->byte(c.copied + i), data[i]);
    }
    // The fill "to" correction of the 128-byte windows keeps its 3 digits.
    for (const bool eeprom : {true, false}) {
        MemRig rig;
        MemoryWindow* w = rig.open(128, eeprom);
        // 0x80 is one past the last byte of a 128-byte window; Fill corrects it to "07F" with one
        // message.
        w->fillTo->setText("80");
        w->btnFillClick();
        QCOMPARE(w->fillTo->text(), QStringLiteral("07F"));
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        // The corrected value is in range, so a second Fill shows no new message.
        w->btnFillClick();
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
    }
    // Typing is still limited: a fourth digit does not go into the 2 KB window's fill edit.
    MemRig rig;
    // The frame is shown and made active so that focus and simulated keystrokes reach the edit as
    // in a running window.
    rig.frame.show();
    MemoryWindow* w = rig.open(2048, true);
    QApplication::setActiveWindow(&rig.frame);
    w->fillTo->setFocus();
    w->fillTo->selectAll();
    // The 2048-byte window limits the fill edit to 3 characters, so the fourth typed digit is
    // dropped.
    QTest::keyClicks(w->fillTo, "1234");
    QCOMPARE(w->fillTo->text(), QStringLiteral("123"));
}

// For every launcher, kind and address item, saves a .mem, selects another item, reopens the file
// and checks that the saved address returns and is used by the next read.
void MemoryFilesTest::memReopensAtItsAddress() {
    QTemporaryDir dir;
    for (const MemoryLauncher& launcher : memoryLaunchers()) {
        for (const bool eeprom : {true, false}) {
            MemRig rig;
            MemoryWindow* w = rig.open(launcher.size, eeprom);
            const QStringList list = items(w->cmbAddress);
            const QString path =
                dir.filePath(QStringLiteral("%1-%2.mem").arg(launcher.size).arg(eeprom));
            for (int i = 0; i < list.size(); ++i) {
                const QString where =
                    QStringLiteral("%1 %2 %3").arg(launcher.size).arg(eeprom).arg(list[i]);
                w->cmbAddress->setCurrentIndex(i);
                rig.dialogs.files.push_back(chosen(path, 3));
                QVERIFY2(w->saveAs(), qPrintable(where));
                // Another item (or none) is selected when the file is opened again.
                w->cmbAddress->setCurrentIndex(list.size() > 1 ? (i + 1) % list.size() : -1);
                rig.dialogs.files.push_back(chosen(path, 3));
                rig.frame.ResetWarning();
                w->mnuOpenClick();
                QVERIFY2(w->cmbAddress->currentText() == list[i], qPrintable(where));
                QVERIFY2(rig.message().isEmpty(), qPrintable(where + rig.message()));
                // And the next transfer goes to the chip at that address.
                rig.clearLog();
                // Reads from byte 0, and the single frame sent must carry the address at index 6.
                w->lblWordAddress->setText("000");
                w->btnReadOneClick();
                QVERIFY2(rig.outFrames().size() == 1 && rig.outFrames()[0][6] == *parseHex(list[i]),
                         qPrintable(where));
            }
        }
    }
    // A file whose address is not in the list: the address stays, and panel 0 says so.
    MemRig rig;
    // A 1024-byte EEPROM lists A0 and A8 only, so a file saved for A4 cannot select its address.
    MemoryWindow* w = rig.open(1024, true); // items A0, A8
    const QString path = dir.filePath("a4.mem");
    // The 24 bytes are the 18-character header plus six bytes; the length keeps the embedded
    // zeros.
    QByteArray file("OstrevanSmallEE1KB\xA4\x10\x0A\x00\x00\x04", 24);
    file += QByteArray(1024, '\x05');
    writeFile(path, file);
    w->cmbAddress->setCurrentIndex(1);
    rig.dialogs.files.push_back(chosen(path, 3));
    w->mnuOpenClick();
    // The window keeps A8 and the panel reports it in red, yet the image bytes are still loaded.
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("A8"));
    QCOMPARE(
        rig.message(),
        statusText("clRed", "Address A4 of the file is not in the list; the address stays A8"));
    QCOMPARE(w->image()->byte(0), std::uint8_t(0x05));
}

// With the address text empty, bin, hex and csv saves still succeed because they carry no address;
// .mem needs it and fails.
void MemoryFilesTest::largeSaveAsReadsTheAddressForMemOnly() {
    QTemporaryDir dir;
    for (const bool eeprom : {true, false}) {
        MemRig rig;
        MemoryWindow* w = rig.open(4096, eeprom);
        w->cmbAddress->setEditText("");
        // Filter 2 is given a .bin name; the file keeps that extension, since a typed name with
        // its own extension keeps it.
        for (const int filter : {1, 2, 4}) {
            const QString path = dir.filePath(QStringLiteral("x%1%2.%3")
                                                  .arg(filter)
                                                  .arg(eeprom)
                                                  .arg(filter == 4 ? "csv" : "bin"));
            rig.dialogs.files.push_back(chosen(path, filter));
            QVERIFY(w->saveAs());
            QVERIFY(QFile::exists(path));
        }
        QVERIFY(rig.dialogs.messages.empty());
        const QString mem = dir.filePath("x.mem");
        rig.dialogs.files.push_back(chosen(mem, 3));
        // The empty address fails to convert, the error is shown and no .mem file is created.
        QVERIFY(!w->saveAs());
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("'$' is not a valid integer value"));
        QVERIFY(!QFile::exists(mem));
    }
}

// Checks that a name typed without an extension gets the one of the chosen filter, for a small and
// a large window.
void MemoryFilesTest::savedNameFollowsTheType() {
    QTemporaryDir dir;
    for (const int size : {16, 4096}) {
        MemRig rig;
        MemoryWindow* w = rig.open(size, true);
        w->image()->setByte(0, 0x00);
        // "hex files" chosen and "image" typed: image.hex holding HEX text.
        const QString typed = dir.filePath(QStringLiteral("image%1").arg(size));
        rig.dialogs.files.push_back(chosen(typed, 2));
        QVERIFY(w->saveAs());
        // The dialog request asks for the extension to follow the chosen type, so "image" with the
        // hex filter becomes image.hex.
        QVERIFY(rig.dialogs.fileDialogs.back().extensionFollowsType);
        QVERIFY(!QFile::exists(typed + ".mem"));
        const Bytes hex = readFile(typed + ".hex");
        QVERIFY(!hex.empty() && hex[0] == ':');
        QCOMPARE(w->windowTitle(), typed + ".hex");
        // A name with its own extension keeps it.
        rig.dialogs.files.push_back(chosen(typed + ".bin", 1));
        QVERIFY(w->saveAs());
        // Saved as .bin the file is the raw image, exactly size bytes long.
        QCOMPARE(readFile(typed + ".bin").size(), std::size_t(size));
    }
    // filterExtension takes the 1-based pair of description and pattern: index 2 gives "hex";
    // "*.*" gives no extension, and an index past the last pair gives an empty string.
    QCOMPARE(filterExtension("bin files (*.bin)|*.bin|hex files (*.hex)|*.hex", 2),
             QStringLiteral("hex"));
    QCOMPARE(filterExtension("all files (*.*)|*.*", 1), QString());
    QCOMPARE(filterExtension("bin files (*.bin)|*.bin", 2), QString());
}

// Only an open that loads the file clears the modified flag; a cancel, a refused file or a missing
// one leaves it set.
void MemoryFilesTest::refusedOpenKeepsTheFlag() {
    QTemporaryDir dir;
    const QString badHex = dir.filePath("bad.hex");
    writeFile(badHex, "not a record\r\n");
    const QString badCsv = dir.filePath("bad.csv");
    writeFile(badCsv, "00,XY\r\n");
    const QString good = dir.filePath("good.bin");
    writeFile(good, QByteArray(16, '\x01'));
    const struct {
        const char* name;
        QString path;
        int filter;
        bool modifiedAfter;
    } cases[] = {
        {"cancelled", QString(), 1, true},
        {"hex reader stops", badHex, 2, true},
        {"csv field no hex number", badCsv, 4, true},
        {"file missing", dir.filePath("none.bin"), 1, true},
        {"loaded", good, 1, false},
    };
    for (const auto& c : cases) {
        MemRig rig;
        MemoryWindow* w = rig.open(16, false);
        w->MemoryModified = true;
        // Each window is modified, so the save question comes first; No lets the open go on to the
        // file dialog.
        rig.dialogs.answers.push_back(QMessageBox::No); // the changes may go
        // The cancelled case queues no file, so the dialog returns nothing.
        if (!c.path.isEmpty())
            rig.dialogs.files.push_back(chosen(c.path, c.filter));
        w->mnuOpenClick();
        QVERIFY2(w->MemoryModified == c.modifiedAfter, c.name);
    }
}

// Runs Close for each pair of flag and answer and checks whether the window is gone, whether it
// asked, and what got saved.
void MemoryFilesTest::unsavedChanges() {
    QTemporaryDir dir;
    enum class Save { None, Cancelled, Saved, Failed };
    const struct {
        bool modified;
        QMessageBox::StandardButton answer;
        Save save;
        bool closes;
        bool asked;
    } cases[] = {
        {false, QMessageBox::NoButton, Save::None, true, false},
        {true, QMessageBox::No, Save::None, true, true},
        {true, QMessageBox::Cancel, Save::None, false, true},
        {true, QMessageBox::Yes, Save::Saved, true, true},
        {true, QMessageBox::Yes, Save::Cancelled, false, true},
        {true, QMessageBox::Yes, Save::Failed, false, true},
    };
    // Numbers the paths so each case writes its own file and the existence check is not fooled by
    // an earlier case.
    int n = 0;
    for (const auto& c : cases) {
        MemRig rig;
        MemoryWindow* w = rig.open(256, true);
        w->image()->setByte(0, 0x42);
        w->MemoryModified = c.modified;
        // QPointer becomes null once the window is destroyed, which shows whether it closed.
        QPointer<MemoryWindow> alive = w;
        if (c.answer != QMessageBox::NoButton)
            rig.dialogs.answers.push_back(c.answer);
        const QString path = dir.filePath(QStringLiteral("close%1.bin").arg(++n));
        // Saved queues a writable path and Failed one in a missing folder; Cancelled queues none,
        // so the save dialog is cancelled.
        if (c.save == Save::Saved)
            rig.dialogs.files.push_back(chosen(path, 1));
        if (c.save == Save::Failed)
            rig.dialogs.files.push_back(chosen(dir.filePath("no/such/dir.bin"), 1));
        w->mnuCloseClick();
        // Deferred deletions are processed so a window closed through deleteLater is gone before
        // the pointer check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(alive.isNull(), c.closes);
        QCOMPARE(!rig.dialogs.messages.empty() && rig.dialogs.messages[0].text == "Save changes?",
                 c.asked);
        if (c.asked)
            QCOMPARE(rig.dialogs.messages[0].buttons,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A window that stays open keeps its image and stays marked modified.
        if (!c.closes) {
            QCOMPARE(alive->image()->byte(0), std::uint8_t(0x42));
            QVERIFY(alive->MemoryModified);
        }
        // Only the Saved case leaves a file, and its first byte is the 0x42 written before the
        // close.
        QCOMPARE(QFile::exists(path), c.save == Save::Saved);
        if (c.save == Save::Saved)
            QCOMPARE(readFile(path).at(0), std::uint8_t(0x42));
    }
}

// Shows that the modified flag belongs to each window and which actions set or leave it.
void MemoryFilesTest::modifiedFlagPerWindow() {
    MemRig rig;
    rig.frame.show();
    MemoryWindow* first = rig.open(256, true);
    // Typing into the hex grid sets it.
    QApplication::setActiveWindow(&rig.frame);
    first->stgMemory()->setFocus();
    // The hex grid needs focus and a current cell before the keystroke can edit byte 0.
    first->stgMemory()->setCurrentIndex(first->editor()->hexModel()->index(0, 0));
    QTest::keyClick(first->stgMemory(), '5');
    QVERIFY(first->MemoryModified);
    // A second window of the class leaves the first one's flag alone.
    MemoryWindow* second = rig.open(256, true);
    QVERIFY(first->MemoryModified);
    QVERIFY(!second->MemoryModified);
    // A read from the chip leaves it clear; typing into the character grid sets it, as every
    // change the user makes to the image does.
    rig.add(0x50, "24LC02");
    second->btnReadClick();
    QVERIFY(!second->MemoryModified);
    QApplication::setActiveWindow(&rig.frame);
    second->stgText()->setFocus();
    second->stgText()->setCurrentIndex(second->editor()->textModel()->index(0, 0));
    QTest::keyClick(second->stgText(), 'Z');
    // A character typed in the text grid becomes that character's byte in the image.
    QCOMPARE(second->image()->byte(0), std::uint8_t('Z'));
    QVERIFY(second->MemoryModified);
    // Each window asks about its own changes.
    rig.dialogs.answers.push_back(QMessageBox::No);
    second->mnuCloseClick();
    QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Save changes?")});
    rig.dialogs.answers.push_back(QMessageBox::Cancel);
    first->mnuCloseClick();
    QCOMPARE(rig.dialogs.texts(),
             (QStringList{QStringLiteral("Save changes?"), QStringLiteral("Save changes?")}));
}

// Opens Go To Byte from two windows and checks that the limit and the jump belong to the window
// that opened it last.
void MemoryFilesTest::gotoFromWindow() {
    MemRig rig;
    MemoryWindow* ram = rig.open(4096, false);
    MemoryWindow* eeprom = rig.open(16384, true);
    eeprom->mnuGoto->trigger();
    QVERIFY(frmGoTo);
    // The 16384-byte EEPROM sets the limit to 16383, shown in the note as 0x3FFF.
    QCOMPARE(GoToMaxAddress, 16383);
    QCOMPARE(frmGoTo->edtNote->text(), QStringLiteral("Note: maximum address = 0x3FFF"));
    // Opening from the 4096-byte RAM window lowers the limit to 4095, so the dialog follows its
    // latest caller.
    ram->mnuGotoClick();
    QCOMPARE(GoToMaxAddress, 4095);
    QTest::keyClicks(frmGoTo->edtHex, "123");
    frmGoTo->OKBtnClick();
    // The dialog closes asynchronously, so the check retries until the global pointer is null.
    QTRY_VERIFY(!frmGoTo);
    QCOMPARE(ram->lblWordAddress->text(), QStringLiteral("0123"));
    // 0x123 is 291; 291 / 16 is row 18, remainder 3, so the hex grid's current cell is (18, 3).
    QCOMPARE(ram->stgMemory()->currentIndex(), ram->editor()->hexModel()->index(18, 3));
    // The EEPROM window that opened the dialog first is left at its start address.
    QCOMPARE(eeprom->lblWordAddress->text(), QStringLiteral("000"));
}

// QTEST_MAIN makes the application the window tests need and runs every private slot in
// declaration order.
QTEST_MAIN(MemoryFilesTest)
#include "memory_files_test.moc"
