// A broken .hex file gets one message in every memory window of both programs, taken from the
// catalogs: one box that names the file and the fault as the shared reader words it, and the
// window's own status text where it has one (its "Invalid Hex File" texts). A refused file
// changes nothing in the window; a damaged one (cut at a line end) loads as far as its records
// go. The windows that have no .hex reader (Pardune's three-byte-address window and flash
// programmer) refuse a .hex file by its name, before reading it.

#include "images/ImageDialogs.h"
#include "images/ImageFile.h"
#include "images/MemImage.h"
#include "images/SafeFile.h"
#include "support/CatalogWindows.h"
#include "ui/memory/MemoryWindowView.h"

#include <QAction>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

struct BrokenFile {
    const char* name;
    std::string text;
    bool loads; // damaged but loaded
};

const std::string kRow0 = ":10000000000102030405060708090A0B0C0D0E0F78\r\n";

std::vector<BrokenFile> brokenFiles() {
    return {
        {"cut.hex", kRow0, true},
        {"binary.hex",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\r\n",
                     12),
         false},
        {"cutline.hex", kRow0 + ":10001000101112131415\r\n", false},
        {"far.hex", ":020000040010EA\r\n" + kRow0 + ":00000001FF\r\n", false},
        {"notHex.hex", ":1000XY00000102030405060708090A0B0C0D0E0F78\r\n", false},
    };
}

// The catalog's window class without its namespace.
std::string className(const CatalogWindow& entry) {
    const QString name = entry.windowClass.section(QStringLiteral("::"), -1);
    return name.toStdString();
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
    QAction* command = open.window->findChild<QAction*>(QStringLiteral("mnuOpen"));
    QVERIFY2(command, open.name() + ": no mnuOpen");
    const int hexIndex = MemImage::filterIndexFor(files, MemImage::Format::Hex);
    QTemporaryDir folder;
    for (const BrokenFile& broken : brokenFiles()) {
        const QByteArray row = open.name() + ' ' + broken.name;
        const QString path = folder.filePath(QString::fromLatin1(broken.name));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(broken.text.data(), qint64(broken.text.size()));
        }
        // What the shared reader makes of the file in an image of the window's size.
        auto* view = qobject_cast<MemoryWindowView*>(open.window.data());
        MemImage::Bytes image(view ? view->image()->size() : 65536, 0xFF);
        const MemImage::ReadResult read = HexImage::read(
            MemImage::ConstBytes(reinterpret_cast<const std::uint8_t*>(broken.text.data()),
                                 broken.text.size()),
            image);
        const QString expected =
            hexIndex != 0
                ? MemImage::readMessage(path, read)
                : SafeFile::notOpenedText(
                      path, QString::fromStdString(MemImage::notReadHere(files, broken.name)));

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
        if (hexIndex == 0 || !broken.loads)
            QVERIFY2(gridTexts(open.window).mid(1) == before.mid(1),
                     (row + " changed the image").constData());
        if (hexIndex == 0)
            continue;
        const std::string_view own = MemImage::hexMessageText(files, read);
        if (!own.empty())
            QVERIFY2(open.rig->status() == QString::fromUtf8(own.data(), qsizetype(own.size())),
                     (row + ": status " + open.rig->status().toUtf8()).constData());
        if (broken.loads) {
            QVERIFY2(view->image()->byte(0x0F) == 0x0F &&
                         (view->image()->size() == 16 || view->image()->byte(0x10) == 0xFF),
                     (row + ": not loaded").constData());
        }
    }
}

QTEST_MAIN(BrokenHexTest)
#include "broken_hex_qtest.moc"
