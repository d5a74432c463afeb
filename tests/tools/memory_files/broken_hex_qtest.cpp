// A broken .hex file gets one message in every memory window of both programs, taken from the
// catalogs: one box that names the file and the fault, and the window's own status text where it
// has one (its "Invalid Hex File" texts). A refused file changes nothing in the window; a damaged
// one (cut at a line end) loads as far as its records go. The windows that have no .hex reader
// (Pardune's three-byte-address window and flash programmer) refuse a .hex file by its name,
// before reading it.

#include "images/ImageDialogs.h"
#include "support/CatalogWindows.h"
#include "ui/memory/MemoryWindowView.h"

#include <QAction>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// The status text a refused file leaves in a window that has its own.
enum class Shown { None, InvalidFile, InvalidAddress };

struct BrokenFile {
    const char* name;
    std::string text;
    bool loads;      // damaged but loaded
    const char* box; // the box of a window that reads .hex files
    Shown status;
};

const std::string kRow0 = ":10000000000102030405060708090A0B0C0D0E0F78\r\n";

std::vector<BrokenFile> brokenFiles() {
    return {
        {"cut.hex", kRow0, true,
         "cut.hex is damaged: it ends without an end record after line 1, as if cut short; only "
         "what it holds was loaded",
         Shown::None},
        {"binary.hex",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\r\n",
                     12),
         false,
         R"(binary.hex was not opened: Invalid Hex File: a line does not start with ':' (line 1): )"
         R"("\x7FELF\x02\x01\x01\x00\x00\x00")",
         Shown::InvalidFile},
        {"cutline.hex", kRow0 + ":10001000101112131415\r\n", false,
         R"(cutline.hex was not opened: Invalid Hex File: the line is shorter than its record )"
         R"((line 2): ":10001000101112131415")",
         Shown::InvalidFile},
        {"far.hex", ":020000040010EA\r\n" + kRow0 + ":00000001FF\r\n", false,
         R"(far.hex was not opened: Invalid Hex File Address: a record lies beyond the device )"
         R"((line 2): "0000")",
         Shown::InvalidAddress},
        {"notHex.hex", ":1000XY00000102030405060708090A0B0C0D0E0F78\r\n", false,
         R"(notHex.hex was not opened: not a hex byte (line 1): "00XY")", Shown::None},
    };
}

// What each kind of memory window says of a broken .hex file: its status texts (none where it
// shows none), or, for a window without a .hex reader, the files it reads.
struct WindowTexts {
    const char* program;
    const char* windowClass;
    const char* invalidFile;
    const char* invalidAddress;
    const char* reads; // a window without a .hex reader: the files it takes
};

constexpr WindowTexts windowTexts[] = {
    {"Kelmora", "TfrmSmallEE", "", "", nullptr},
    {"Kelmora", "TfrmEEPROM", R"(<P align="center"><FONT color="clRed"> Invalid Hex File</FONT>)",
     R"(<P align="center"><FONT color="clRed">Invalid Hex File Address</FONT>)", nullptr},
    {"Kelmora", "TfrmSmallRAM", R"(<P align="center"><FONT color="clRed">Invalid Hex File</FONT>)",
     R"(<P align="center"><FONT color="clRed">Invalid Hex File Address</FONT>)", nullptr},
    {"Kelmora", "TfrmLargeRAM", R"(<P align="center"><FONT color="clRed">Invalid Hex File</FONT>)",
     R"(<P align="center"><FONT color="clRed">Invalid Hex File Address</FONT>)", nullptr},
    {"Pardune", "TfrmSmallEE", "", "", nullptr},
    {"Pardune", "TfrmEEPROM",
     R"(<P align="center"><BODY bgcolor="clRed"><FONT color="clWhite"> Invalid Hex File</FONT>)",
     R"(<P align="center"><BODY bgcolor="clRed"><FONT color="clWhite"> Invalid Hex File )"
     R"(Address</FONT>)",
     nullptr},
    {"Pardune", "Tfrm3saEEPROM", "", "", ".bin and .csv files"},
    {"Pardune", "TfrmLargeFlash", "", "", ".bin files"},
};

// The catalog's window class without its namespace.
std::string className(const CatalogWindow& entry) {
    const QString name = entry.windowClass.section(QStringLiteral("::"), -1);
    return name.toStdString();
}

const WindowTexts* textsOf(const CatalogWindow& entry) {
    for (const WindowTexts& row : windowTexts)
        if (entry.program == QLatin1String(row.program) && className(entry) == row.windowClass)
            return &row;
    return nullptr;
}

const MemImage::WindowFiles* filesOf(const CatalogWindow& entry) {
    return MemImage::findWindowFiles(entry.program == QLatin1String("Kelmora")
                                         ? MemImage::Program::Kelmora
                                         : MemImage::Program::Pardune,
                                     className(entry));
}

QStringList gridTexts(QWidget* window) {
    QStringList shown{window->windowTitle()};
    if (auto* view = qobject_cast<MemoryWindowView*>(window))
        for (std::size_t i = 0; i < std::min<std::size_t>(view->image()->size(), 64); ++i)
            shown << QString::number(view->image()->byte(i));
    return shown;
}

} // namespace

class BrokenHexTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void oneMessageInEveryWindow_data() {
        addCatalogRows({[](const CatalogWindow& entry) { return filesOf(entry) != nullptr; }});
    }
    void oneMessageInEveryWindow();

private:
    QTemporaryDir settings_;
};

void BrokenHexTest::oneMessageInEveryWindow() {
    OPEN_CATALOG_ROW(open);
    const MemImage::WindowFiles& files = *filesOf(open.entry);
    const WindowTexts* texts = textsOf(open.entry);
    QVERIFY2(texts, open.name() + ": no texts for " + open.entry.windowClass.toUtf8());
    QAction* command = open.window->findChild<QAction*>(QStringLiteral("mnuOpen"));
    QVERIFY2(command, open.name() + ": no mnuOpen");
    const int hexIndex = MemImage::filterIndexFor(files, MemImage::Format::Hex);
    QVERIFY2((hexIndex == 0) == (texts->reads != nullptr),
             open.name() + ": the file dialog offers .hex otherwise than the window reads it");
    auto* view = qobject_cast<MemoryWindowView*>(open.window.data());
    QTemporaryDir folder;
    for (const BrokenFile& broken : brokenFiles()) {
        const QByteArray row = open.name() + ' ' + broken.name;
        const QString path = folder.filePath(QString::fromLatin1(broken.name));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(broken.text.data(), qint64(broken.text.size()));
        }
        const QString expected =
            texts->reads ? QStringLiteral("%1 was not opened: it is an Intel HEX file; this window "
                                          "reads %2")
                               .arg(QLatin1String(broken.name), QLatin1String(texts->reads))
                         : QString::fromUtf8(broken.box);

        open.rig->frame().setMessage(QStringLiteral("before"));
        const QStringList before = gridTexts(open.window);
        open.forget();
        // Without a .hex reader: the file chosen with the window's last type (.csv in the
        // three-byte-address window, whose reader took the text for fields).
        const int last = int(std::count_if(files.formats.begin(), files.formats.end(),
                                           [](const auto& f) { return f.has_value(); }));
        open.rig->dialogs().files.push_back({path, hexIndex != 0 ? hexIndex : last});
        command->trigger();
        open.rig->settle();
        const QStringList boxes = open.boxes();
        QVERIFY2(boxes == QStringList{expected},
                 (row + ": " + boxes.join('|').toUtf8() + " instead of " + expected.toUtf8())
                     .constData());
        QVERIFY2(open.frames().empty(), (row + " sent a frame").constData());
        if (texts->reads || !broken.loads)
            QVERIFY2(gridTexts(open.window).mid(1) == before.mid(1),
                     (row + " changed the image").constData());
        if (texts->reads)
            continue;
        const char* own = broken.status == Shown::InvalidFile      ? texts->invalidFile
                          : broken.status == Shown::InvalidAddress ? texts->invalidAddress
                                                                   : "";
        if (*own)
            QVERIFY2(open.rig->status() == QString::fromUtf8(own),
                     (row + ": status " + open.rig->status().toUtf8() + " instead of " + own)
                         .constData());
        if (broken.loads) {
            QVERIFY2(view->image()->byte(0x0F) == 0x0F &&
                         (view->image()->size() == 16 || view->image()->byte(0x10) == 0xFF),
                     (row + ": not loaded").constData());
        }
    }
}

QTEST_MAIN(BrokenHexTest)
#include "broken_hex_qtest.moc"
