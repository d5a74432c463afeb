// The memory windows' bus operations against the simulated memories: exact frames, Write All
// then Verify for every size and page size, failures at the exact address or block, progress.

#include "support/MemRig.h"

#include "link/Transaction.h"
#include "ui/core/HexText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

using namespace kelmora;

namespace {

// Puts the device address into the address box's edit text, so a test can use values outside the
// list, such as the refused "F2" or an empty text.
void setAddress(MemoryWindow* w, const char* text) {
    w->cmbAddress->setEditText(text);
}
// Selects the page size by its decimal text in the page-size list, so the page must be one of that
// list's entries for the selection to change.
void setPage(MemoryWindow* w, int page) {
    w->cmbPageSize->setCurrentText(QString::number(page));
}

} // namespace

// Qt Test class whose private slots each run as one test case. Each case builds its own MemRig, so
// no bus, chip or window state carries from one case to the next.
class MemoryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void frameTable();
    void writeAllThenVerify();
    void writeByteThenAtOnce();
    void verifyFailsAtTheAddress();
    void loopsStopAtTheFailingBlock();
    void incompleteRepliesNeverPass();
    void busyStateAndProgress();
    void splitOption();
    void refusedAddresses();
    void completeRepliesWhateverTheStatus();
};

// Table-driven check of the exact frames each button sends for a given window size, memory kind
// and chip. Frames are checked by count, by a common length, and by a prefix at chosen indexes.
void MemoryWindowTest::frameTable() {
    struct Expect {
        std::size_t index;
        // Compared as a prefix: only as many bytes as the hex text holds are checked against the
        // frame.
        const char* hex; // the frame's first bytes
    };
    const struct {
        const char* name;
        int size;
        bool eeprom;
        // "24LC04@52" puts the chip at 0x52, which the window addresses as A4 because 0x52 shifted
        // left by one is 0xA4.
        const char* chip; // at 0x50, or at the 7-bit address after "@"
        std::function<void(MemoryWindow*)> setup;
        void (MemoryWindow::*action)();
        // Ignored for Verify, whose expected count is size / 256 at the check below.
        std::size_t frames;
        std::size_t frameLength; // of every frame; 0: not checked
        std::vector<Expect> expect;
    } cases[] = {
        {"512 B Read Byte 0x1FF at A4",
         512,
         true,
         "24LC04@52",
         [](MemoryWindow* w) {
             // Word address 0x1FF on a one-byte-addressed chip: the high bit 1 moves into the
             // device address, so A4 becomes A6 (write) and A7 (read), and FF is the word byte.
             setAddress(w, "A4");
             // The word address is read from this label's hex text, not from a grid selection.
             w->lblWordAddress->setText("1FF");
         },
         &MemoryWindow::btnReadOneClick,
         1,
         9,
         {{0, "01 40 00 01 00 01 A6 A7 FF"}}},
        {"16 B Read All",
         16,
         true,
         "24LC00",
         nullptr,
         &MemoryWindow::btnReadClick,
         1,
         10,
         {{0, "01 40 00 01 00 10 A0 A1 00 00"}}},
        {"2 KB Read All",
         2048,
         true,
         "24LC16",
         nullptr,
         &MemoryWindow::btnReadClick,
         8,
         10,
         {{0, "01 40 00 01 01 00 A0 A1 00 00"}, {7, "01 40 00 01 01 00 AE AF 00 00"}}},
        {"256 B EEPROM Write All, pages of 16",
         256,
         true,
         "24LC02",
         [](MemoryWindow* w) { setPage(w, 16); },
         &MemoryWindow::btnWriteClick,
         16,
         22,
         {{0, "01 00 00 11 A0 00 FF"}, {1, "01 00 00 11 A0 10 FF"}, {15, "01 00 00 11 A0 F0"}}},
        {"2 KB EEPROM Write All, pages of 8",
         2048,
         true,
         "24LC16",
         nullptr,
         &MemoryWindow::btnWriteClick,
         256,
         14,
         {{31, "01 00 00 09 A0 F8"}, {32, "01 00 00 09 A2 00"}, {255, "01 00 00 09 AE F8"}}},
        {"16 B EEPROM Write All as it opens: one byte a frame",
         16,
         true,
         "24LC00",
         nullptr,
         &MemoryWindow::btnWriteClick,
         16,
         7,
         {{0, "01 00 00 02 A0 00 FF"}, {1, "01 00 00 02 A0 01 FF"}, {15, "01 00 00 02 A0 0F FF"}}},
        {"16 B EEPROM Write All, page 64 larger than the chip",
         16,
         true,
         "24LC00",
         [](MemoryWindow* w) { setPage(w, 64); },
         &MemoryWindow::btnWriteClick,
         1,
         22,
         {{0, "01 00 00 11 A0 00"}}},
        {"small EEPROM Write Byte",
         512,
         true,
         "24LC04",
         [](MemoryWindow* w) {
             // The grid byte is what Write Byte sends. 0x123 splits into block bit A2 and word
             // byte 23, as the expected frame shows.
             w->image()->setByte(0x123, 0x5A);
             w->lblWordAddress->setText("123");
         },
         &MemoryWindow::btnWriteOneClick,
         1,
         7,
         {{0, "01 00 00 02 A2 23 5A"}}},
        {"small RAM Write Byte",
         1024,
         false,
         "RAM1K",
         [](MemoryWindow* w) {
             // A RAM window with a one-byte word address also moves the high bits into the device
             // address: 0x3FF gives A0 + 3*2 = A6 and word byte FF.
             setAddress(w, "A0");
             w->image()->setByte(0x3FF, 0x11);
             w->lblWordAddress->setText("3FF");
         },
         &MemoryWindow::btnWriteOneClick,
         1,
         7,
         {{0, "01 00 00 02 A6 FF 11"}}},
        {"small RAM Write All",
         512,
         false,
         "RAM512",
         [](MemoryWindow* w) { setAddress(w, "A0"); },
         &MemoryWindow::btnWriteClick,
         2,
         262,
         {{0, "05 00 01 01 A0 00 FF"}, {1, "05 00 01 01 A2 00 FF"}}},
        {"small RAM Read All",
         128,
         false,
         "RAM128",
         [](MemoryWindow* w) { setAddress(w, "A0"); },
         &MemoryWindow::btnReadClick,
         1,
         10,
         {{0, "01 40 00 01 00 80 A0 A1 00 00"}}},
        {"large Read Byte",
         8192,
         true,
         "24LC64",
         [](MemoryWindow* w) { w->lblWordAddress->setText("1ABC"); },
         &MemoryWindow::btnReadOneClick,
         1,
         10,
         {{0, "01 40 00 02 00 01 A0 A1 1A BC"}}},
        {"large Write Byte",
         8192,
         false,
         "RAM8K",
         [](MemoryWindow* w) {
             // An 8 KB window uses a two-byte word address, so the device address stays A0 and
             // 0x1ABC goes as 1A BC; the frame is one byte longer (8) than the small Write Byte
             // (7).
             w->image()->setByte(0x1ABC, 0x42);
             w->lblWordAddress->setText("1ABC");
         },
         &MemoryWindow::btnWriteOneClick,
         1,
         8,
         {{0, "01 00 00 03 A0 1A BC 42"}}},
        {"large Read All",
         4096,
         false,
         "RAM4K",
         nullptr,
         &MemoryWindow::btnReadClick,
         16,
         10,
         {{0, "01 40 00 02 01 00 A0 A1 00 00"}, {15, "01 40 00 02 01 00 A0 A1 0F 00"}}},
        {"4 KB RAM Write All: 263-byte blocks",
         4096,
         false,
         "RAM4K",
         nullptr,
         &MemoryWindow::btnWriteClick,
         16,
         263,
         {{0, "05 00 01 02 A0 00 00 FF"}, {15, "05 00 01 02 A0 0F 00 FF"}}},
        {"4 KB EEPROM Write All, pages of 64",
         4096,
         true,
         "24LC128",
         [](MemoryWindow* w) { setPage(w, 64); },
         &MemoryWindow::btnWriteClick,
         64,
         71,
         {{0, "02 00 00 42 A0 00 00 FF"}, {63, "02 00 00 42 A0 0F C0"}}},
        {"4 KB EEPROM Write All, pages of 1",
         4096,
         true,
         "24LC32",
         [](MemoryWindow* w) { setPage(w, 1); },
         &MemoryWindow::btnWriteClick,
         4096,
         8,
         {{0, "01 00 00 03 A0 00 00 FF"}, {4095, "01 00 00 03 A0 0F FF FF"}}},
        {"large Verify",
         4096,
         true,
         "24LC32",
         nullptr,
         &MemoryWindow::btnVerifyClick,
         1,
         10,
         {{0, "01 40 00 02 01 00 A0 A1 00 00"}}}, // an erased chip matches the new grid
    };
    // Each case opens a fresh rig, so the frame log and the chip contents start clean.
    for (const auto& c : cases) {
        MemRig rig;
        const std::string chip = c.chip;
        const auto at = chip.find('@');
        // No "@" means the chip sits at 0x50; otherwise the text after "@" is parsed as hex, and
        // the text before it names the chip.
        rig.add(at == std::string::npos ? 0x50 : std::stoi(chip.substr(at + 1), nullptr, 16),
                chip.substr(0, at).c_str());
        // The window opens with an erased (0xFF) grid, which is why Write All frames carry FF data
        // and why the Verify row matches an erased chip.
        MemoryWindow* w = rig.open(c.size, c.eeprom);
        if (c.setup)
            c.setup(w);
        // Clears the log after setup, so only the action's frames are counted.
        rig.clearLog();
        (w->*c.action)();
        const auto frames = rig.outFrames();
        const std::size_t expectedFrames =
            c.action == &MemoryWindow::btnVerifyClick ? c.size / 256 : c.frames;
        QVERIFY2(frames.size() == expectedFrames, c.name);
        for (const auto& f : frames)
            QVERIFY2(c.frameLength == 0 || f.size() == c.frameLength, c.name);
        for (const auto& e : c.expect) {
            const Bytes want = hexBytes(e.hex);
            const Bytes& got = frames.at(e.index);
            // Checks only the first want.size() bytes of the frame, so the hex text may stop
            // before the data bytes.
            QVERIFY2(std::equal(want.begin(), want.end(), got.begin()), c.name);
        }
        // Any red status, such as a refused address, fails the case even when the frames matched.
        QVERIFY2(!rig.message().contains("clRed"), qPrintable(QString(c.name) + rig.message()));
    }
}

// Round trip for every listed chip size and page size. Write All must report success and leave the
// chip's contents equal to the grid. Verify must then pass with no message box, and Read All must
// rebuild the image into a cleared grid.
void MemoryWindowTest::writeAllThenVerify() {
    const struct {
        int size;
        bool eeprom;
        const char* chip;
        // EEPROM rows try several page sizes; RAM rows have only 0, as page size is not set for
        // them here.
        std::vector<int> pages; // 0: the page size the window opens with
    } cases[] = {
        {16, true, "24LC00", {0, 1}},
        {128, true, "24LC01", {0, 1, 8}},
        {256, true, "24LC02", {0, 1, 8}},
        {512, true, "24LC04", {0, 8, 16}},
        {1024, true, "24LC08", {0, 8, 16}},
        {2048, true, "24LC16", {0, 1, 8, 16}},
        {4096, true, "24LC32", {0, 1, 8, 16, 32}},
        {8192, true, "24LC64", {0, 32}},
        {16384, true, "24LC128", {0, 16, 64}},
        {32768, true, "24LC256", {0, 64}},
        {65536, true, "24LC512", {0, 8, 64}},
        {16, false, "RAM16", {0}},
        {128, false, "RAM128", {0}},
        {256, false, "PCF8570", {0}},
        {512, false, "FM24CL04", {0}},
        {1024, false, "RAM1K", {0}},
        {2048, false, "FM24CL16", {0}},
        {4096, false, "RAM4K", {0}},
        {8192, false, "FM24CL64", {0}},
        {16384, false, "FM24V01", {0}},
        {32768, false, "FM24W256", {0}},
        {65536, false, "FM24V05", {0}},
    };
    for (const auto& c : cases) {
        for (const int page : c.pages) {
            MemRig rig;
            SerialMemory& chip = rig.add(0x50, c.chip);
            MemoryWindow* w = rig.open(c.size, c.eeprom);
            setAddress(w, "A0");
            if (page)
                setPage(w, page);
            // Seeding the pattern with size + page gives each run different data, so a stale match
            // from a previous run cannot pass.
            const Bytes data = pattern(static_cast<std::size_t>(c.size), c.size + page);
            w->image()->assign(data);
            w->btnWriteClick();
            const QString where = QStringLiteral("%1 %2 page %3").arg(c.chip).arg(c.size).arg(page);
            QVERIFY2(rig.message() == statusText("clGreen", "Transmission successful"),
                     qPrintable(where + rig.message()));
            QVERIFY2(chip.contents() == data, qPrintable(where));
            // Lets the simulated clock run past the chip's last write cycle before Verify reads;
            // verifyFailsAtTheAddress shows a busy chip does not acknowledge.
            rig.clock.sleepMs(10);
            w->btnVerifyClick();
            QVERIFY2(rig.message() == statusText("clGreen", "Verification Successful"),
                     qPrintable(where + rig.message()));
            QVERIFY2(rig.dialogs.messages.empty(), qPrintable(where));
            // Read All into a cleared grid gives the same image.
            w->image()->fill(0, data.size() - 1, 0xFF);
            w->btnReadClick();
            QVERIFY2(std::equal(data.begin(), data.end(), w->image()->bytes().begin()),
                     qPrintable(where));
        }
    }
}

// Checks that a Write Byte is followed correctly by an immediate next operation, including the
// exact simulated time spent.
void MemoryWindowTest::writeByteThenAtOnce() {
    // Write Byte of 5A, then at once, with no time passing between the clicks, the next
    // operation on the same chip. An EEPROM window waits its Write Time (7 ms) after a byte the
    // chip took, so the next operation finds the write cycle over; a RAM window does not wait,
    // nor does a window whose byte was refused.
    enum class Then { ReadByte, WriteByte, Verify };
    const struct {
        const char* name;
        int size;
        bool eeprom;
        const char* chip; // at 0x50; nullptr: none
        const char* address;
        Then then;
        std::size_t frames;
        // Compared whole, unlike frameTable's prefixes.
        std::vector<const char*> first; // the first frames, whole
        const char* colour;
        const char* status;
        // Expected Write Time pauses in ms: 7 after one accepted EEPROM byte, 14 after two, 0 for
        // RAM or a refused byte.
        std::uint64_t waitedMs;
    } cases[] = {
        {"16 B, Read Byte",
         16,
         true,
         "24LC00",
         "00A",
         Then::ReadByte,
         2,
         {"01 00 00 02 A0 0A 5A", "01 40 00 01 00 01 A0 A1 0A"},
         "clGreen",
         "Transmission successful",
         7},
        {"512 B upper block, Write Byte of the next byte",
         512,
         true,
         "24LC04",
         "1F0",
         Then::WriteByte,
         2,
         {"01 00 00 02 A2 F0 5A", "01 00 00 02 A2 F1 A5"},
         "clGreen",
         "Transmission successful",
         14},
        {"2 KB, Verify",
         2048,
         true,
         "24LC16",
         "123",
         Then::Verify,
         9,
         {"01 00 00 02 A2 23 5A", "01 40 00 01 01 00 A0 A1 00 00"},
         "clGreen",
         "Verification Successful",
         7},
        {"8 KB, Read Byte",
         8192,
         true,
         "24LC64",
         "1ABC",
         Then::ReadByte,
         2,
         {"01 00 00 03 A0 1A BC 5A", "01 40 00 02 00 01 A0 A1 1A BC"},
         "clGreen",
         "Transmission successful",
         7},
        {"64 KB, Verify",
         65536,
         true,
         "24LC512",
         "FFFF",
         Then::Verify,
         257,
         {"01 00 00 03 A0 FF FF 5A", "01 40 00 02 01 00 A0 A1 00 00"},
         "clGreen",
         "Verification Successful",
         7},
        {"1 KB RAM, Read Byte",
         1024,
         false,
         "RAM1K",
         "3FF",
         Then::ReadByte,
         2,
         {"01 00 00 02 A6 FF 5A", "01 40 00 01 00 01 A6 A7 FF"},
         "clGreen",
         "Transmission successful",
         0},
        {"no chip, Read Byte",
         256,
         true,
         nullptr,
         "010",
         Then::ReadByte,
         2,
         {"01 00 00 02 A0 10 5A", "01 40 00 01 00 01 A0 A1 10"},
         "clRed",
         "Address not acknowledged",
         0},
    };
    for (const auto& c : cases) {
        MemRig rig;
        SerialMemory* chip = c.chip ? &rig.add(0x50, c.chip) : nullptr;
        MemoryWindow* w = rig.open(c.size, c.eeprom);
        setAddress(w, "A0");
        // A RAM window has no Write Cycle spin box, hence the null check. 7 ms here is the value
        // the waitedMs column counts in.
        if (w->spnWriteCycle)
            w->spnWriteCycle->setValue(7);
        // Parses the hex label text, e.g. "1F0" to 496, so the grid cell and the label name the
        // same byte.
        const std::size_t a = QString(c.address).toUInt(nullptr, 16);
        w->image()->setByte(a, 0x5A);
        w->lblWordAddress->setText(c.address);
        rig.clearLog();
        // Both the time and the bus bit count are sampled before the first click, so the check
        // below covers both operations.
        const std::uint64_t start = rig.clock.nowUs();
        const std::uint64_t bits = rig.bus().bitTimes();
        w->btnWriteOneClick();
        switch (c.then) {
        case Then::ReadByte:
            // The grid's byte goes stale; the chip's comes back.
            w->image()->setByte(a, 0x00);
            w->btnReadOneClick();
            break;
        case Then::WriteByte:
            w->image()->setByte(a + 1, 0xA5);
            // Next address as uppercase hex without prefix, e.g. 0x1F1 becomes "1F1", the same
            // form the label is given elsewhere.
            w->lblWordAddress->setText(QString::number(a + 1, 16).toUpper());
            w->btnWriteOneClick();
            break;
        case Then::Verify:
            w->btnVerifyClick();
            break;
        }
        const auto frames = rig.outFrames();
        QVERIFY2(frames.size() == c.frames, c.name);
        for (std::size_t i = 0; i < c.first.size(); ++i)
            QVERIFY2(frames[i] == hexBytes(c.first[i]), c.name);
        QVERIFY2(rig.message() == statusText(c.colour, c.status),
                 qPrintable(QString(c.name) + rig.message()));
        QVERIFY2(rig.dialogs.messages.empty(), c.name);
        // Besides the Write Time, each reply waits until its frame has run on the bus: 10 us a
        // bit time at 100 kHz.
        QVERIFY2(rig.clock.nowUs() - start ==
                     c.waitedMs * 1000 + (rig.bus().bitTimes() - bits) * 10,
                 c.name);
        // With no chip there are no contents to check; the frame, status and timing checks above
        // still ran.
        if (!chip)
            continue;
        QVERIFY2(chip->contents()[a] == 0x5A, c.name);
        if (c.then == Then::ReadByte)
            QVERIFY2(w->image()->byte(a) == 0x5A, c.name);
        if (c.then == Then::WriteByte)
            QVERIFY2(chip->contents()[a + 1] == 0xA5, c.name);
    }
}

// Three ways Verify must report the first wrong byte: a page size larger than the chip's, a Write
// Time too short, and a byte changed in the chip directly.
void MemoryWindowTest::verifyFailsAtTheAddress() {
    // Page 32 on a chip whose pages are 16 bytes: the second half of each page wraps onto the
    // first; the first byte that differs is at the page's start.
    {
        MemRig rig;
        rig.add(0x50, "24LC16");
        MemoryWindow* w = rig.open(2048, true);
        setPage(w, 32);
        const Bytes data = pattern(2048, 1);
        w->image()->assign(data);
        w->btnWriteClick();
        rig.clock.sleepMs(10);
        w->btnVerifyClick();
        QCOMPARE(rig.message(), statusText("clRed", "Verification Error"));
        QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(rig.dialogs.messages[0].icon, QMessageBox::Critical);
        // With 32-byte pages on 16-byte chip pages, bytes 16 to 31 land on 0 to 15, so address 0
        // holds data[16] while the grid expects data[0]. The dialog separates its lines with \r.
        QCOMPARE(rig.dialogs.lastText(),
                 QStringLiteral("Device failed Verify at Address 0x00\rRead value=0x%1\r"
                                "Correct value=0x%2")
                     .arg(hexByte(data[16]), hexByte(data[0])));
    }
    // A write time shorter than the write cycle: the page after the first finds the chip busy,
    // Write All stops there, and Verify fails at that page's first byte.
    {
        MemRig rig;
        rig.add(0x50, "24LC256");
        MemoryWindow* w = rig.open(32768, true);
        setPage(w, 64);
        // 2 ms is shorter than the chip's write cycle, so the second page's address is not
        // acknowledged and Write All stops after the first 64 bytes.
        w->spnWriteCycle->setValue(2);
        Bytes data(32768, 0x00);
        w->image()->assign(data);
        w->btnWriteClick();
        QCOMPARE(rig.message(), statusText("clRed", "Address not acknowledged"));
        rig.clock.sleepMs(10);
        w->btnVerifyClick();
        QCOMPARE(rig.message(), statusText("clRed", "Verification Error"));
        // 0x40 = 64 is the start of the second page; that page was never written, so it reads the
        // erased 0xFF against the grid's 0x00.
        QVERIFY(rig.dialogs.lastText().startsWith("Device failed Verify at Address 0x40\r"));
        QVERIFY(rig.dialogs.lastText().endsWith("Read value=0xFF\rCorrect value=0x00"));
    }
    // A byte that differs at 0x123 in a small window.
    {
        MemRig rig;
        SerialMemory& chip = rig.add(0x50, "24LC04");
        MemoryWindow* w = rig.open(512, true);
        // Changed in the chip behind the window's back; the grid still holds the erased 0xFF.
        chip.contents()[0x123] = 0x12;
        w->btnVerifyClick();
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("Device failed Verify at Address 0x123\r"
                                                        "Read value=0x12\rCorrect value=0xFF"));
        QCOMPARE(rig.message(), statusText("clRed", "Verification Error"));
        // A 512 B window reads 2 blocks of 256, and 0x123 lies in the second, so both reads are
        // sent before the mismatch is reported.
        QCOMPARE(rig.outFrames().size(), std::size_t(2));
    }
}

// Each whole-memory operation must stop at the first unacknowledged block, report it in red, and
// leave the status bar's panels at their resting widths.
void MemoryWindowTest::loopsStopAtTheFailingBlock() {
    const struct {
        const char* name;
        int size;
        bool eeprom;
        const char* chip;
        void (MemoryWindow::*action)();
        std::size_t frames;
    } cases[] = {
        // A 1 KB chip answers A0 to A6; the 2 KB window's block 4 (A8) is not acknowledged.
        {"small Read All", 2048, true, "24LC08", &MemoryWindow::btnReadClick, 5},
        {"small EEPROM Write All", 2048, true, "24LC08", &MemoryWindow::btnWriteClick, 129},
        {"small RAM Write All", 2048, false, "RAM1K", &MemoryWindow::btnWriteClick, 5},
        {"small Verify", 2048, true, "24LC08", &MemoryWindow::btnVerifyClick, 5},
        // No chip at all.
        {"large Read All", 65536, true, nullptr, &MemoryWindow::btnReadClick, 1},
        {"large EEPROM Write All", 4096, true, nullptr, &MemoryWindow::btnWriteClick, 1},
        {"large RAM Write All", 4096, false, nullptr, &MemoryWindow::btnWriteClick, 1},
    };
    for (const auto& c : cases) {
        MemRig rig;
        if (c.chip)
            rig.add(0x50, c.chip);
        MemoryWindow* w = rig.open(c.size, c.eeprom);
        setAddress(w, "A0");
        // Copies the grid before the action.
        const Bytes before(w->image()->bytes().begin(), w->image()->bytes().end());
        rig.clearLog();
        (w->*c.action)();
        QVERIFY2(rig.outFrames().size() == c.frames, c.name);
        QVERIFY2(rig.message() == statusText("clRed", "Address not acknowledged"),
                 qPrintable(QString(c.name) + rig.message()));
        // Panel 0 back at 250 and panel 1 at 0 is the resting layout; busyStateAndProgress shows
        // them swapped while a loop runs.
        QCOMPARE(rig.frame.pnlStatusBar->panelWidth(0), 250);
        QCOMPARE(rig.frame.pnlStatusBar->panelWidth(1), 0);
    }
    // A negative acknowledge on the second block of Read All keeps the first block's data.
    MemRig rig;
    SerialMemory& chip = rig.add(0x50, "24LC04");
    MemoryWindow* w = rig.open(2048, true);
    // The 512 B chip answers blocks A0 and A2 only. 0x1FF lies in the last answered block and
    // 0x200 in the first refused one, whose cells keep the grid's erased 0xFF.
    chip.contents().assign(512, 0x11);
    w->btnReadClick();
    QCOMPARE(w->image()->byte(0x1FF), std::uint8_t(0x11));
    QCOMPARE(w->image()->byte(0x200), std::uint8_t(0xFF));
}

// A reply that is short by one byte or empty must never count as a pass. Verify and Read All both
// report Hardware Not Detected for each fault and size.
void MemoryWindowTest::incompleteRepliesNeverPass() {
    const struct {
        const char* name;
        Fault fault;
    } faults[] = {{"one byte short", Fault::ShortIn}, {"empty", Fault::EmptyIn}};
    for (const auto& f : faults) {
        for (const int size : {256, 4096}) {
            MemRig rig;
            rig.add(0x50, size == 256 ? "24LC02" : "24LC32");
            MemoryWindow* w = rig.open(size, true);
            // The fault is armed before each operation and again before the second, so each click
            // meets it.
            rig.kit.injectFault(rig.id, f.fault);
            w->btnVerifyClick();
            QVERIFY2(rig.message() == statusText("clRed", "Hardware Not Detected"), f.name);
            // Read All keeps the grid for that block.
            rig.bringInStep();
            rig.kit.injectFault(rig.id, f.fault);
            w->btnReadClick();
            QVERIFY2(rig.message() == statusText("clRed", "Hardware Not Detected"), f.name);
        }
    }
    // Read Byte with the adapter gone.
    MemRig rig;
    MemoryWindow* w = rig.open(256, false);
    rig.kit.unplug(rig.id);
    // After the adapter is unplugged and the kit synced, a single-byte operation must report
    // Hardware Not Detected.
    rig.kit.sync();
    w->btnWriteOneClick();
    QCOMPARE(rig.message(), statusText("clRed", "Hardware Not Detected"));
}

// While a 64 KB Write All runs, the progress bar must rise monotonically to 100 while the buttons
// are detached and the grid is busy but enabled. Afterwards everything must return to rest.
// Disable must make a button click send nothing.
void MemoryWindowTest::busyStateAndProgress() {
    for (const bool eeprom : {true, false}) {
        MemRig rig;
        rig.add(0x50, eeprom ? "24LC512" : "FM24V05");
        MemoryWindow* w = rig.open(65536, eeprom);
        std::vector<int> positions;
        std::vector<std::pair<int, int>> widths;
        bool detachedMeanwhile = false;
        QObject::connect(
            rig.frame.pnlStatusBar->progressBar(), &QProgressBar::valueChanged, [&](int v) {
                positions.push_back(v);
                widths.emplace_back(rig.frame.pnlStatusBar->panelWidth(0),
                                    rig.frame.pnlStatusBar->panelWidth(1));
                detachedMeanwhile = w->isDetached(w->btnRead) && w->isDetached(w->btnWrite) &&
                                    w->stgMemory()->isBusy() && w->stgMemory()->isEnabled();
            });
        w->btnWriteClick();
        QVERIFY(!positions.empty());
        // The bar must end at 100, and never go backwards.
        QCOMPARE(positions.back(), 100);
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));
        // During the last update panel 0 is collapsed and panel 1 shows the progress bar at 250.
        QCOMPARE(widths.back(), std::make_pair(0, 250));
        QVERIFY(detachedMeanwhile);
        QCOMPARE(rig.frame.pnlStatusBar->panelWidth(0), 250);
        QCOMPARE(rig.frame.pnlStatusBar->panelWidth(1), 0);
        QVERIFY(!w->isDetached(w->btnRead) && !w->stgMemory()->isBusy());
        // The bar moved once per value: 100 steps for 4096 pages or 256 blocks.
        QCOMPARE(positions.size(), std::size_t(100));
        // A click on a detached button does nothing.
        w->Disable();
        rig.clearLog();
        QTest::mouseClick(w->btnRead, Qt::LeftButton);
        QVERIFY(rig.outFrames().empty());
        w->Enable();
        QTest::mouseClick(w->btnRead, Qt::LeftButton);
        // Enabled again, the click runs Read All: 65536 / 256 = 256 frames.
        QCOMPARE(rig.outFrames().size(), std::size_t(256));
    }
    // The small RAM window's Read All drives the progress; the small EEPROM window's does not.
    for (const bool eeprom : {true, false}) {
        MemRig rig;
        rig.add(0x50, "24LC16");
        MemoryWindow* w = rig.open(2048, eeprom);
        setAddress(w, "A0");
        int last = -1;
        QObject::connect(rig.frame.pnlStatusBar->progressBar(), &QProgressBar::valueChanged,
                         [&](int v) { last = v; });
        w->btnReadClick();
        // -1 means valueChanged never fired for the EEPROM window.
        QCOMPARE(last, eeprom ? -1 : 100);
    }
}

// With the split option on a 64 KB chip, addresses at 0x8000 and above go to a second device
// address, 8 above the first. The address list shrinks to the 4 addresses that leave room for
// that.
void MemoryWindowTest::splitOption() {
    MemRig rig;
    SerialMemory& chip = rig.add(0x50, "24LC515");
    MemoryWindow* w = rig.open(65536, true);
    QVERIFY(!w->chbSplit->isHidden());
    // The address list: ticking keeps items 0 to 3, else selects "A0"; clearing keeps the index.
    w->cmbAddress->setCurrentIndex(4);
    // Ticking with index 4 selected: index 4 is not among the 4 items kept, so the box falls back
    // to "A0".
    w->chbSplit->click();
    QCOMPARE(w->cmbAddress->count(), 4);
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("A0"));
    w->chbSplit->click();
    QCOMPARE(w->cmbAddress->count(), 8);
    w->cmbAddress->setCurrentIndex(2);
    w->chbSplit->click();
    // Item 2 is "A4", inside the kept range, so ticking and unticking both leave it selected.
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("A4"));
    w->chbSplit->click();
    QCOMPARE(w->cmbAddress->currentText(), QStringLiteral("A4"));
    w->cmbAddress->setCurrentIndex(0);
    w->chbSplit->click();
    QVERIFY(w->chbSplit->isChecked());

    // 0x7FFF and 0x8000.
    w->image()->setByte(0x7FFF, 0x77);
    w->image()->setByte(0x8000, 0x88);
    const struct {
        const char* address;
        void (MemoryWindow::*action)();
        const char* frame;
    } bytes[] = {
        {"7FFF", &MemoryWindow::btnWriteOneClick, "01 00 00 03 A0 7F FF 77"},
        {"8000", &MemoryWindow::btnWriteOneClick, "01 00 00 03 A8 00 00 88"},
        {"7FFF", &MemoryWindow::btnReadOneClick, "01 40 00 02 00 01 A0 A1 7F FF"},
        {"8000", &MemoryWindow::btnReadOneClick, "01 40 00 02 00 01 A8 A9 00 00"},
    };
    for (const auto& b : bytes) {
        rig.clearLog();
        // Gives the previous write's cycle time to end before the next frame.
        rig.clock.sleepMs(10);
        w->lblWordAddress->setText(b.address);
        (w->*b.action)();
        QCOMPARE(rig.outFrames().size(), std::size_t(1));
        QCOMPARE(rig.outFrames()[0], hexBytes(b.frame));
        QCOMPARE(rig.message(), statusText("clGreen", "Transmission successful"));
    }
    QCOMPARE(chip.contents()[0x7FFF], std::uint8_t(0x77));
    QCOMPARE(chip.contents()[0x8000], std::uint8_t(0x88));
    // The frame of the example: address "A2", Read Byte of 0x8001.
    w->cmbAddress->setCurrentIndex(1);
    w->lblWordAddress->setText("8001");
    rig.clearLog();
    w->btnReadOneClick();
    QCOMPARE(rig.outFrames().at(0), hexBytes("01 40 00 02 00 01 AA AB 00 01"));
    w->cmbAddress->setCurrentIndex(0);

    // Whole-chip operations in halves.
    const Bytes data = pattern(65536, 515);
    w->image()->assign(data);
    rig.clearLog();
    w->btnWriteClick();
    auto frames = rig.outFrames();
    QCOMPARE(frames.size(), std::size_t(4096));
    // Write All uses pages of 16 (0x12 = 18 is 16 data bytes plus 2 address bytes). Page 2047
    // starts at 2047*16 = 0x7FF0 on A0, and page 2048 starts the upper half at A8 0000.
    QCOMPARE(Bytes(frames[2047].begin(), frames[2047].begin() + 7),
             hexBytes("01 00 00 12 A0 7F F0"));
    QCOMPARE(Bytes(frames[2048].begin(), frames[2048].begin() + 7),
             hexBytes("01 00 00 12 A8 00 00"));
    QCOMPARE(chip.contents(), data);
    rig.clock.sleepMs(10);
    rig.clearLog();
    w->btnVerifyClick();
    QCOMPARE(rig.message(), statusText("clGreen", "Verification Successful"));
    frames = rig.outFrames();
    // Verify reads 128 blocks of 256 from each half: block 127 is A0 7F00 and block 128 restarts
    // at A8 0000.
    QCOMPARE(frames[127], hexBytes("01 40 00 02 01 00 A0 A1 7F 00"));
    QCOMPARE(frames[128], hexBytes("01 40 00 02 01 00 A8 A9 00 00"));
    w->image()->fill(0, 65535, 0);
    rig.clearLog();
    w->btnReadClick();
    frames = rig.outFrames();
    QCOMPARE(frames[128], hexBytes("01 40 00 02 01 00 A8 A9 00 00"));
    QVERIFY(std::equal(data.begin(), data.end(), w->image()->bytes().begin()));
}

// Device addresses the window refuses must stop every button before any frame is sent. Only one
// error box may appear, and the status panel and busy state must stay as they were.
void MemoryWindowTest::refusedAddresses() {
    const struct {
        int size;
        bool eeprom;
        const char* address;
        std::function<void(MemoryWindow*)> setup;
    } cases[] = {
        {2048, true, "F2", nullptr},
        {512, false, "FE", nullptr},
        {65536, true, "FA", [](MemoryWindow* w) { w->chbSplit->setChecked(true); }},
    };
    // Each refusal is its error box alone: nothing sent, panel 0 as it was.
    const QString before = statusText("clBlue", "before");
    const auto refusedAlone = [&](MemRig& rig, MemoryWindow* w, const char* startsWith) {
        for (auto action : {&MemoryWindow::btnReadClick, &MemoryWindow::btnWriteClick,
                            &MemoryWindow::btnVerifyClick, &MemoryWindow::btnReadOneClick,
                            &MemoryWindow::btnWriteOneClick}) {
            rig.dialogs.messages.clear();
            rig.clearLog();
            // A known blue message, so the check below can prove that the refusal did not write
            // the status panel.
            rig.frame.setMessage(before);
            (w->*action)();
            QVERIFY(rig.outFrames().empty());
            QCOMPARE(rig.dialogs.messages.size(), std::size_t(1));
            QVERIFY2(rig.dialogs.lastText().startsWith(startsWith),
                     qPrintable(rig.dialogs.lastText()));
            QCOMPARE(rig.message(), before);
            QVERIFY(!w->isDetached(w->btnRead));
            QVERIFY(!w->stgMemory()->isBusy());
        }
    };
    for (const auto& c : cases) {
        MemRig rig;
        MemoryWindow* w = rig.open(c.size, c.eeprom);
        if (c.setup)
            c.setup(w);
        setAddress(w, c.address);
        // The last byte of the window as the word address, e.g. 2047 gives "7FF", so only the
        // device address is out of range.
        w->lblWordAddress->setText(hexByte(static_cast<std::uint32_t>(c.size - 1)));
        refusedAlone(rig, w, "The device address 0x");
    }
    // A hex address that is no number: the conversion error alone.
    for (const int size : {256, 4096}) {
        MemRig rig;
        MemoryWindow* w = rig.open(size, true);
        setAddress(w, "");
        // An empty address text gives the integer conversion error as the only box, again with
        // nothing sent.
        refusedAlone(rig, w, "'$' is not a valid integer value");
    }
}

// With Ignore Acknowledge on, a chip that is not there still gives every data byte, under
// status 11. A complete reply is used whatever its status: Read Byte writes the byte, Read All
// shows the block and then stops, Verify compares every block. Only a reply that lacks bytes is
// refused.
void MemoryWindowTest::completeRepliesWhateverTheStatus() {
    const QString noAck = statusText("clRed", "Message sent with no Ack");
    for (const int size : {512, 65536}) {
        for (const bool eeprom : {true, false}) {
            const QString where = QStringLiteral("%1 %2").arg(size).arg(eeprom);
            MemRig rig;
            MemoryWindow* w = rig.open(size, eeprom);
            setAddress(w, "A0"); // no chip on the bus
            // Ignore Acknowledge is set through a link transaction that must report 1 before the
            // operations below run.
            QCOMPARE(writeTransaction(rig.frame.link(), Frame::setIgnoreAck(true)), 1);

            w->image()->fill(0, std::size_t(size) - 1, 0x00);
            w->lblWordAddress->setText("1FF");
            w->btnReadOneClick();
            QVERIFY2(rig.message() == noAck, qPrintable(where + rig.message()));
            // The reply's data byte is 0xFF and it lands only at 0x1FF; the neighbour at 0x1FE
            // keeps the 0x00 fill.
            QCOMPARE(w->image()->byte(0x1FF), std::uint8_t(0xFF));
            QCOMPARE(w->image()->byte(0x1FE), std::uint8_t(0x00));

            rig.clearLog();
            w->btnReadClick();
            QVERIFY2(rig.message() == noAck, qPrintable(where + rig.message()));
            QCOMPARE(rig.outFrames().size(), std::size_t(1));
            // Read All stops after the first block: 0xFF at 0xFF came from the reply, and 0x100
            // keeps the 0x00 fill.
            QCOMPARE(w->image()->byte(0xFF), std::uint8_t(0xFF));
            QCOMPARE(w->image()->byte(0x100), std::uint8_t(0x00));

            // Every block compared: an erased grid matches what nobody answered.
            w->image()->fill(0, std::size_t(size) - 1, 0xFF);
            rig.clearLog();
            w->btnVerifyClick();
            QVERIFY2(rig.message() == statusText("clGreen", "Verification Successful"),
                     qPrintable(where + rig.message()));
            // Every block is read despite the no-Ack status: 2 for 512 B, 256 for 64 KB.
            QCOMPARE(rig.outFrames().size(), std::size_t(size / 256));
            w->image()->setByte(std::size_t(size) - 1, 0x12);
            w->btnVerifyClick();
            // Changing only the grid's last byte proves the last block was compared: the failure
            // names size-1, e.g. 0x1FF or 0xFFFF.
            QVERIFY(rig.dialogs.lastText().startsWith(
                QStringLiteral("Device failed Verify at Address 0x%1\r")
                    .arg(hexByte(static_cast<std::uint32_t>(size - 1)))));
            QCOMPARE(rig.message(), statusText("clRed", "Verification Error"));

            // A reply one byte short is refused: the cell keeps its value.
            w->image()->setByte(0x1FF, 0x00);
            rig.kit.injectFault(rig.id, Fault::ShortIn);
            w->btnReadOneClick();
            // The one-byte-short reply changes nothing, so the 0x00 just written to the cell
            // stays.
            QCOMPARE(w->image()->byte(0x1FF), std::uint8_t(0x00));
        }
    }
}

QTEST_MAIN(MemoryWindowTest)
#include "memory_window_test.moc"
