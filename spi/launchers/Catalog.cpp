/*
 * Holds the Device menu's catalog as one static table and turns it into three things: menu
 * actions, a lookup by item name, and the text of the default simulated bench. Each memory entry
 * carries the size, grid rows and edit texts its window is given, and the simulated chip and
 * adapter index behind it. It also lists the buttons the screenshot presses. install reads menu,
 * caption, handler and tag, and defaultBenchText reads chip. The entries' adapter indexes run
 * parallel to benchAdapters(), and chooseAdapter selects by the same index.
 */
#include "launchers/Catalog.h"

#include "launchers/Launchers.h"
#include "ui/frame/AdapterChoice.h"

#include <QAction>
#include <QMenu>

namespace pardune::catalog {

namespace {
using W = MemoryWindowClass;

// Button sequence used by the SmallEE and EEPROM entries. The ThreeByte and expert entries leave
// read empty, so nothing is pressed before their picture is taken.
constexpr const char* readAll[] = {"btnRead"};
// The bulk erase, then the status register while it runs.
constexpr const char* eraseAndStatus[] = {"btnWriteBE", "btnReadRDSR"};

// One launcher shared by every memory entry. The entry handed through is what tells the windows
// apart, since they differ only in their data.
QWidget* memoryWindow(TfrmMain& frame, const Entry& entry) {
    return launchMemoryWindow(frame, entry);
}

// Every memory window on an adapter of its own, with a memory of the window's size and addressing
// kind in its socket; the expert window on the 512-byte EEPROM's adapter.
const Entry list[] = {
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu16Byte",
     .caption = "16 x 8 (128 bit)",
     .handler = "mnu16BClick",
     .windowClass = "TfrmSmallEE",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::SmallEE,
                             .rows = 2,
                             .windowCaption = "16 Byte (128 bit) EEPROM",
                             .deviceSize = "16",
                             .pageItem = 0,
                             .fillFrom = {"0", 1},
                             .fillTo = {"F", 1},
                             .copyStart = {"0", 1},
                             .copyEnd = {"7", 1},
                             .copyTarget = {"8", 1}},
     .chip = {.model = "EE16", .adapter = 0},
     .picture = "memory-512",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu1K",
     .caption = "128 x 8 (1 kb)",
     .handler = "mnu1KClick",
     .windowClass = "TfrmSmallEE",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::SmallEE,
                             .rows = 9,
                             .windowCaption = "128 Byte (1024 bit) EEPROM",
                             .deviceSize = "128",
                             .pageItem = 1,
                             .fillFrom = {"00", 2},
                             .fillTo = {"7F", 2},
                             .copyStart = {"00", 2},
                             .copyEnd = {"3F", 2},
                             .copyTarget = {"40", 2}},
     .chip = {.model = "25LC010A", .adapter = 1},
     .picture = "memory-512",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu2K",
     .caption = "256 x 8 (2 kb)",
     .handler = "mnu2KClick",
     .windowClass = "TfrmSmallEE",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::SmallEE,
                             .rows = 17,
                             .windowCaption = "256 Byte (2048 bit) EEPROM",
                             .deviceSize = "256",
                             .pageItem = 0,
                             .fillFrom = {"00", 2},
                             .fillTo = {"FF", 2},
                             .copyStart = {"00", 2},
                             .copyEnd = {"7F", 2},
                             .copyTarget = {"80", 2}},
     .chip = {.model = "25LC020A", .adapter = 2},
     .picture = "memory-512",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu4K",
     .caption = "512 x 8 (4 kb)",
     .handler = "mnu4KClick",
     .windowClass = "TfrmSmallEE",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::SmallEE,
                             .rows = 33,
                             .windowCaption = "512 Byte (4096 bit) EEPROM",
                             .deviceSize = "512",
                             .pageItem = 1,
                             .fillFrom = {"000", 3},
                             .fillTo = {"1FF", 3},
                             .copyStart = {"000", 3},
                             .copyEnd = {"0FF", 3},
                             .copyTarget = {"100", 3}},
     .chip = {.model = "25LC040A", .adapter = 3},
     .picture = {"memory-512", CatalogPicture::Sample},
     .read = readAll,
     .separatorAfter = true},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu8K",
     .caption = "1k x 8 (8 kb)",
     .handler = "mnu8KClick",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 65,
                             .windowCaption = "1024 Byte (8192 bit) EEPROM",
                             .deviceSize = "1024",
                             .pageItem = 1,
                             .fillFrom = {"000", 3},
                             .fillTo = {"3FF", 3},
                             .copyStart = {"000", 3},
                             .copyEnd = {"1FF", 3},
                             .copyTarget = {"200", 3}},
     .chip = {.model = "25LC080", .adapter = 4},
     .picture = "memory-64k",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu16K",
     .caption = "2k x 8 (16 kb)",
     .handler = "mnu16KClick",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 129,
                             .windowCaption = "2048 Byte (16384 bit) EEPROM",
                             .deviceSize = "2048",
                             .pageItem = 2,
                             .fillFrom = {"000", 3},
                             .fillTo = {"7FF", 3},
                             .copyStart = {"000", 3},
                             .copyEnd = {"3FF", 3},
                             .copyTarget = {"400", 3}},
     .chip = {.model = "25LC160", .adapter = 5},
     .picture = "memory-64k",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu4Kx8",
     .caption = "4k x 8 (32 kb)",
     .handler = "mnu4Kx8Click",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 257,
                             .windowCaption = "4096 Byte (32768 bit) EEPROM",
                             .deviceSize = "4096",
                             .fillFrom = {nullptr, 3},
                             .fillTo = {"FFF", 3},
                             .copyStart = {"000", 3},
                             .copyEnd = {"7FF", 4},
                             .copyTarget = {"800", 3}},
     .chip = {.model = "25LC320", .adapter = 6},
     .picture = "memory-64k",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu8Kx8",
     .caption = "8k x 8 (64 kb)",
     .handler = "mnu8Kx8Click",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 513,
                             .windowCaption = "8192 Byte (64K bit) EEPROM",
                             .deviceSize = "8192",
                             .fillFrom = {nullptr, 4},
                             .fillTo = {"1FFF", 4},
                             .copyStart = {"0000", 4},
                             .copyEnd = {"FFF", 4},
                             .copyTarget = {"1000", 4},
                             .wordAddress = "0000"},
     .chip = {.model = "25LC640", .adapter = 7},
     .picture = "memory-64k",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu16Kx8",
     .caption = "16k x 8 (128 kb)",
     .handler = "mnu16Kx8Click",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 1025,
                             .windowCaption = "16384 Byte (128K bit) EEPROM",
                             .deviceSize = "16384",
                             .fillFrom = {nullptr, 4},
                             .fillTo = {"3FFF", 4},
                             .copyStart = {"0000", 4},
                             .copyEnd = {"1FFF", 4},
                             .copyTarget = {"2000", 4}},
     .chip = {.model = "25LC128", .adapter = 8},
     .picture = "memory-64k",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu32Kx8",
     .caption = "32k x 8 (256 kb)",
     .handler = "mnu32Kx8Click",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 2049,
                             .windowCaption = "32768 Byte (256K bit) EEPROM",
                             .deviceSize = "32768",
                             .fillFrom = {nullptr, 4},
                             .fillTo = {"7FFF", 4},
                             .copyStart = {"0000", 4},
                             .copyEnd = {"3FFF", 4},
                             .copyTarget = {"4000", 4}},
     .chip = {.model = "25LC256", .adapter = 9},
     .picture = "memory-64k",
     .read = readAll},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu64Kx8",
     .caption = "64k x 8 (512 kb)",
     .handler = "mnu64Kx8Click",
     .windowClass = "TfrmEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::EEPROM,
                             .rows = 4097,
                             .windowCaption = "65536 Byte (512K bit) EEPROM",
                             .deviceSize = "65536",
                             .fillFrom = {nullptr, 4},
                             .fillTo = {"FFFF", 4},
                             .copyStart = {"0000", 4},
                             .copyEnd = {"7FFF", 4},
                             .copyTarget = {"8000", 4}},
     .chip = {.model = "25LC512", .adapter = 10},
     .picture = {"memory-64k", CatalogPicture::Sample},
     .read = readAll,
     .separatorAfter = true},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu128k",
     .caption = "128k x 8 (1 Mb)",
     .handler = "mnu128kClick",
     .windowClass = "Tfrm3saEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::ThreeByte,
                             .rows = 8193,
                             .windowCaption = "128k Byte (1M bit)",
                             .deviceSize = "131072",
                             .fillFrom = {nullptr, 5},
                             .fillTo = {"1FFFF", 5}},
     .chip = {.model = "25LC1024", .adapter = 11},
     .picture = "memory-1m"},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu256k",
     .caption = "256k x 8 (2 Mb)",
     .handler = "mnu256kClick",
     .windowClass = "Tfrm3saEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::ThreeByte,
                             .rows = 16385,
                             .windowCaption = "256k Byte (2M bit)",
                             .deviceSize = "262144",
                             .fillFrom = {nullptr, 5},
                             .fillTo = {"3FFFF", 5}},
     .chip = {.model = "EE256K", .adapter = 12},
     .picture = "memory-1m"},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu512k",
     .caption = "512k x 8 (4 Mb)",
     .handler = "mnu512kClick",
     .windowClass = "Tfrm3saEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::ThreeByte,
                             .rows = 32769,
                             .windowCaption = "512k Byte (4M bit)",
                             .deviceSize = "524288",
                             .fillFrom = {nullptr, 5},
                             .fillTo = {"7FFFF", 5}},
     .chip = {.model = "EE512K", .adapter = 13},
     .picture = "memory-1m"},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu1M",
     .caption = "1M x 8 (8 Mb)",
     .handler = "mnu1MClick",
     .windowClass = "Tfrm3saEEPROM",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::ThreeByte,
                             .rows = 65537,
                             .windowCaption = "1M Byte (8M bit)",
                             .deviceSize = "1048576",
                             .fillFrom = {nullptr, 5},
                             .fillTo = {"FFFFF", 5}},
     .chip = {.model = "EE1M", .adapter = 14},
     .picture = {"memory-1m", CatalogPicture::Sample},
     .separatorAfter = true},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu2M",
     .caption = "2M x 8 (16 Mb)",
     .handler = "mnuMClick",
     .windowClass = "TfrmLargeFlash",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::LargeFlash, .deviceSize = "2097152", .tag = 2},
     .chip = {.model = "M25P16", .adapter = 15},
     .picture = {"flash", CatalogPicture::Sample},
     .read = eraseAndStatus},
    {.menu = &TfrmMain::PCA8581C,
     .item = "mnu4M",
     .caption = "4M x 8 (32 Mb)",
     .handler = "mnuMClick",
     .windowClass = "TfrmLargeFlash",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::LargeFlash, .deviceSize = "4194304", .tag = 4},
     .chip = {.model = "M25P32", .adapter = 16},
     .picture = "flash",
     .read = eraseAndStatus},
    {.menu = &TfrmMain::PCA8581C,
     .item = "N8Mx864Mb1",
     .caption = "8M x 8 (64 Mb)",
     .handler = "mnuMClick",
     .windowClass = "TfrmLargeFlash",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::LargeFlash, .deviceSize = "8388608", .tag = 8},
     .chip = {.model = "M25P64", .adapter = 17},
     .picture = "flash",
     .read = eraseAndStatus},
    {.menu = &TfrmMain::PCA8581C,
     .item = "N16Mx8128Mb1",
     .caption = "16M x 8 (128 Mb)",
     .handler = "mnuMClick",
     .windowClass = "TfrmLargeFlash",
     .creation = Creation::PerClick,
     .launch = memoryWindow,
     .variant = MemoryWindow{.window = W::LargeFlash, .deviceSize = "16777216", .tag = 16},
     .chip = {.model = "M25P128", .adapter = 18},
     .picture = "flash",
     .read = eraseAndStatus},
    {.menu = &TfrmMain::mnuUniversal,
     .item = "mnuExpert",
     .caption = "Expert",
     .handler = "mnuExpertClick",
     .windowClass = "TfrmMessage",
     .creation = Creation::Once,
     .launch = launchExpertMode,
     .chip = {.model = "25LC040A", .adapter = 3},
     .picture = "expert"},
};
} // namespace

// Returns the static table, so spans and pointers into it stay valid for the whole run, and
// install's lambda relies on that. In the memory entries, rows is bytes/16 plus the header row:
// 512 bytes gives 32 + 1 = 33, and 65536 gives 4097. fillTo is the top address in hex, with its
// digit count as the typing limit (1FF, 3). The copy edits name the lower half as the source and
// the upper half's start as the target (000 to 0FF onto 100). Flash entries set no rows, caption
// or edits, so their windows keep their own.
std::span<const Entry> entries() {
    return list;
}

// Linear search that compares text, not pointers. The first entry whose item matches wins, and the
// result points into the static table.
const Entry* findEntry(std::string_view item) {
    for (const Entry& entry : entries())
        if (item == entry.item)
            return &entry;
    // nullptr for an unknown item, so callers check before use.
    return nullptr;
}

// Reaches the sub-menu through the member pointer, so entry.menu must name a QMenu* member that
// already holds a menu. Every entry in the table sets it.
QAction* install(TfrmMain& frame, const Entry& entry) {
    QMenu* menu = frame.*entry.menu;
    // The objectName is built as Latin-1, while the caption is read as UTF-8, so captions may hold
    // non-ASCII text.
    const QString name = QString::fromLatin1(entry.item);
    QAction* action = nullptr;
    // Reuses an action already in the sub-menu under that objectName, so items the frame built
    // itself are not duplicated. When several such actions exist, the loop keeps the last one. A
    // reused action keeps its own text, because caption is applied only to an action made here.
    for (QAction* present : menu->actions())
        if (present->objectName() == name)
            action = present;
    if (!action) {
        action = menu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(name);
    }
    // The handler name is stored as a property on reused and new actions alike. A click does not
    // go through it; it runs the entry's launch.
    action->setProperty("handler", QString::fromLatin1(entry.handler));
    // Only memory entries with a nonzero tag get the Tag property. These are the four flash items,
    // which share the handler mnuMClick and differ by Tag (2, 4, 8, 16).
    if (const auto* memory = std::get_if<MemoryWindow>(&entry.variant); memory && memory->tag)
        action->setProperty("Tag", memory->tag);
    // The lambda holds references to both the frame and the entry, so the entry must outlive the
    // action; entries from entries() do. Because the frame is the context object, Qt drops the
    // connection when the frame is destroyed.
    QObject::connect(action, &QAction::triggered, &frame,
                     [&frame, &entry] { entry.launch(frame, entry); });
    // addSeparator appends at the menu's end, so the separator follows this item only if it is
    // last at that moment. In the table, separators close the SmallEE, EEPROM and ThreeByte
    // groups.
    if (entry.separatorAfter)
        menu->addSeparator();
    return action;
}

// Installs in table order, so added items and separators land in the order of the Device menu.
void installAll(TfrmMain& frame) {
    for (const Entry& entry : entries())
        install(frame, entry);
}

// Index i of this list is the adapter that entries with chip.adapter i sit on. The 19 serials
// cover indexes 0 to 18, which is exactly the range the table uses.
std::span<const BenchAdapterSpec> benchAdapters() {
    // "SN " and the first four characters of the serial tell the adapters apart in the Options
    // menu.
    static constexpr BenchAdapterSpec adapters[] = {
        {"QV2000123456"}, {"QV2100000001"}, {"QV2200000002"}, {"QV2300000003"}, {"QV2400000004"},
        {"QV2500000005"}, {"QV2600000006"}, {"QV2700000007"}, {"QV2800000008"}, {"QV2900000009"},
        {"QV3000000010"}, {"QV3100000011"}, {"QV3200000012"}, {"QV3300000013"}, {"QV3400000014"},
        {"QV3500000015"}, {"QV3600000016"}, {"QV3700000017"}, {"QV3800000018"},
    };
    // A function-local static array, so the returned span stays valid after the return.
    return adapters;
}

// adapter is an index into benchAdapters(), using the same numbering as Entry::chip.adapter.
bool chooseAdapter(TfrmMain& frame, int adapter) {
    return chooseBenchAdapter(frame, benchAdapters(), adapter);
}

} // namespace pardune::catalog

namespace pardune {

// Builds one [adapter] section per bench adapter, in index order. Each section has a fixed product
// and revision, the serial from benchAdapters(), and an spi line naming the chip of the first
// entry placed on that adapter.
std::string defaultBenchText() {
    using namespace catalog;
    std::string text = "; Pardune's default simulated bench, made from its catalog.\n";
    // benchAdapters() is called again on each pass and returns a view of the same static array
    // each time.
    for (std::size_t adapter = 0; adapter < benchAdapters().size(); ++adapter) {
        // Example for adapter 0: [adapter], product = 0x2000, its serial, revision = 0x19, then
        // spi = EE16 from the 16-byte entry.
        text += "[adapter]\nproduct = 0x2000\nserial = ";
        text += benchAdapters()[adapter].serial;
        text += "\nrevision = 0x19\n";
        // The adapter's memory (the windows that share an adapter share its memory).
        for (const Entry& entry : entries())
            if (entry.chip.model && entry.chip.adapter == int(adapter)) {
                text += std::string("spi = ") + entry.chip.model + "\n";
                // The break keeps one spi line per adapter. Adapter 3 holds both the 512-byte
                // entry and the expert entry, and the first one's model, 25LC040A, is written. An
                // adapter that no entry names gets no spi line, and entries with a null model are
                // skipped.
                break;
            }
    }
    return text;
}

} // namespace pardune
