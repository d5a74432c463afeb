// The check over every entry of Kelmora's chip catalogs: its item stands in its sub-menu with its
// caption, it opens a window of its class (once, or anew on every click), the default bench made
// from the catalogs holds its chip at its place, the window opens at that chip's address and reads
// it with "Transmission successful", and it names its picture; a chip added to a family as one
// entry and one register table passes the same check. Then what holds over the whole bench: no two
// entries put different chips at one address, every adapter is in use, and the adapters tell
// themselves apart in the Options menu.

#include "emulator/chips/expanders.h"
#include "launchers/Catalog.h"
#include "panels/expanders/Pca9554.h"
#include "shell/Main.h"
#include "support/DefaultBench.h"
#include "support/ExpertReadPage.h"
#include "support/LauncherRig.h"
#include "tools/Universal_III.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>
#include <tuple>

using namespace kelmora;
using catalog::Entry;

namespace {
// The chips of the default bench by adapter and 7-bit address.
std::map<std::pair<int, int>, std::string> benchChips() {
    const DefaultBench bench(defaultBenchText());
    if (!bench.parsed())
        qFatal("default bench: %s", bench.error.c_str());
    std::map<std::pair<int, int>, std::string> chips;
    for (std::size_t adapter = 0; adapter < bench.bench->adapters.size(); ++adapter)
        for (const BenchChip& chip : bench.bench->adapters[adapter].i2c)
            chips[{int(adapter), chip.address}] = chip.model;
    return chips;
}

// The captions a user clicks from `from` down to `menu`, joined by " > "; empty when `menu` is
// not below `from`.
QString menuPath(const QMenu* from, const QMenu* menu) {
    const QList<QAction*> actions = from->actions();
    for (const QAction* action : actions) {
        const QMenu* sub = action->menu();
        if (sub == nullptr)
            continue;
        const QString title = sub->title().remove(QLatin1Char('&'));
        if (sub == menu)
            return title;
        if (const QString below = menuPath(sub, menu); !below.isEmpty())
            return title + QStringLiteral(" > ") + below;
    }
    return {};
}

// The write address an I2C frame goes to: after the count of a write or read, after both
// counts of a write with repeated START; 0 for the adapter's other commands.
int addressOf(const std::vector<std::uint8_t>& frame) {
    if (frame.size() < 2)
        return 0;
    const std::uint8_t command = frame[1];
    const bool plain = command == 0x00 || command == 0x01 || command == 0x20 || command == 0x21;
    const std::size_t at = plain ? 4 : command == 0x40 ? 6 : 0;
    return at && frame.size() > at ? frame[at] & 0xFE : 0;
}

const QString success = QString::fromStdString(i2cStatusTable().panelText(Status::Success));

// The steps every entry passes on `rig`: its item stands in its sub-menu with its caption, opens
// a window of its class once or per click, the window takes the chip's address and reads it with
// "Transmission successful" in frames to that address, and the entry names its picture.
void checkEntry(LauncherRig& rig, const Entry& entry, bool opensAtItsChip = true) {
    QMenu* menu = (*rig.frame).*entry.menu;
    QVERIFY(menu);
    QAction* item = rig.item(entry.item);
    QVERIFY(menu->actions().contains(item));
    QCOMPARE(item->text(), QString::fromUtf8(entry.caption));

    QVERIFY(catalog::chooseAdapter(*rig.frame, entry.chip.adapter));
    rig.trigger(entry.item);
    DeviceWindow* window = rig.frame->activeDeviceWindow();
    QVERIFY(window);
    QCOMPARE(QByteArray(window->metaObject()->className()),
             QByteArray("kelmora::") + entry.windowClass);
    rig.trigger(entry.item);
    QCOMPARE(rig.frame->deviceWindowCount(), entry.creation == catalog::Creation::Once ? 1 : 2);
    window = rig.frame->activeDeviceWindow();

    QVERIFY(rig.kit.adapter(entry.chip.adapter).i2c().deviceAt(entry.chip.address >> 1));
    // The window opens at an address its chip answers (a memory answers at each of its blocks).
    if (const auto shown = catalog::shownAddress(*window, entry); shown && opensAtItsChip)
        QCOMPARE(rig.kit.adapter(entry.chip.adapter).i2c().deviceAt(*shown >> 1),
                 rig.kit.adapter(entry.chip.adapter).i2c().deviceAt(entry.chip.address >> 1));
    QVERIFY2(catalog::pointAt(*window, entry), "the window offers no such address");
    rig.frame->pnlStatusBar->setPanelText(0, {});
    rig.kit.frameLog().clear();
    if (entry.read.empty()) {
        // The expert window: a message that reads the chip.
        QTemporaryDir folder;
        openExpertReadPage(rig.dialogs, folder, entry.chip.address);
        frmMessage->btnSendAll->click();
        frmMessage->ExpertModified = false;
    } else {
        catalog::readChip(*window, entry);
    }
    QCOMPARE(rig.status(), success);
    bool reached = false;
    for (const auto& frame : rig.kit.frameLog().outFrames())
        reached = reached || addressOf(frame) == entry.chip.address;
    QVERIFY(reached);

    QVERIFY(*entry.picture.name);
}

const Entry& entryNamed(const char* item) {
    for (const Entry* entry : catalog::everyEntry())
        if (QByteArray(entry->item) == item)
            return *entry;
    qFatal("no entry %s", item);
}
} // namespace

class CatalogCheckTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void everyEntryIsComplete_data();
    void everyEntryIsComplete();
    void newChipOfAFamily();
    void benchHoldsOneChipPerAddress();
    void picturesShowOneWindowEach();
    void readmeListsTheBench();
    void readmeListsThePictureOfEveryEntry();

private:
    QTemporaryDir settings_;
};

void CatalogCheckTest::everyEntryIsComplete_data() {
    QTest::addColumn<int>("index");
    const auto entries = catalog::everyEntry();
    for (std::size_t i = 0; i < entries.size(); ++i)
        QTest::newRow(entries[i]->item) << int(i);
}

void CatalogCheckTest::everyEntryIsComplete() {
    QFETCH(int, index);
    const Entry& entry = *catalog::everyEntry()[std::size_t(index)];
    // Its chip on the default bench made from the catalogs.
    QVERIFY(entry.chip.model);
    QVERIFY2(catalog::knowsWindowClass(entry.windowClass), entry.windowClass);
    const auto chips = benchChips();
    const auto place = chips.find({entry.chip.adapter, entry.chip.address >> 1});
    QVERIFY(place != chips.end());
    QCOMPARE(place->second, std::string(entry.chip.model));
    LauncherRig rig;
    checkEntry(rig, entry);
}

void CatalogCheckTest::newChipOfAFamily() {
    // The TCA9554, a PCA9554 of another maker, added as the family's tables would take it: one
    // row of register table (as in the simulator's expanders.cpp) and one catalog entry (as in
    // ExpanderLaunchers.cpp) that shares the PCA9554 window.
    static constexpr FourRegisterExpanderType tca9554Registers{.name = "TCA9554"};
    const Entry& pca9554 = entryNamed("mnuPCA9554");
    const Entry tca9554{.menu = &TfrmMain::mnu8bitIOExpanders,
                        .item = "mnuTCA9554",
                        .caption = "TCA9554",
                        .windowClass = "TfrmPCA9554",
                        .creation = catalog::Creation::Once,
                        .variant = catalog::AddressItem{.index = 0, .address = 0x40},
                        .chip = {.model = "TCA9554", .address = 0x78},
                        .picture = "pca9554",
                        .read = pca9554.read};

    LauncherRig rig;
    FourRegisterExpander& chip = rig.kit.adapter(0).i2c().add(
        tca9554.chip.address >> 1, std::make_unique<FourRegisterExpander>(tca9554Registers));
    chip.setPin("IO3", false);
    catalog::install(*rig.frame, tca9554);
    checkEntry(rig, tca9554, false); // its chip at an address the window offers, not its first
    if (QTest::currentTestFailed())
        return;
    // The window shows that chip's pins.
    QCOMPARE(frmPCA9554->findChild<QLineEdit*>(QStringLiteral("edtRead"))->text(),
             QStringLiteral("F7"));
}

void CatalogCheckTest::benchHoldsOneChipPerAddress() {
    std::map<std::pair<int, int>, std::string> places;
    std::set<int> adaptersInUse;
    for (const Entry* entry : catalog::everyEntry()) {
        const auto [place, added] = places.emplace(
            std::pair{entry->chip.adapter, int(entry->chip.address)}, entry->chip.model);
        QVERIFY2(added || place->second == entry->chip.model, entry->item);
        QVERIFY2(entry->chip.address % 2 == 0, entry->item); // a write address
        adaptersInUse.insert(entry->chip.adapter);
    }
    QCOMPARE(adaptersInUse.size(), catalog::benchAdapters().size());
    // The bench takes every chip: no model unknown, no address taken twice (a memory of 512
    // bytes to 2 KB answers at 2 to 8 addresses).
    const DefaultBench bench(defaultBenchText());
    QVERIFY2(bench.parsed(), bench.error.c_str());
    BenchKit onKit(bench);
    QVERIFY2(onKit.applied, onKit.error.c_str());
    QCOMPARE(onKit.kit.adapterCount(), int(catalog::benchAdapters().size()));
    // "SN " and the serial's first four characters name each adapter in the Options menu.
    LauncherRig rig;
    QStringList captions = rig.adapterCaptions();
    QCOMPARE(captions.size(), int(catalog::benchAdapters().size()));
    captions.removeDuplicates();
    QCOMPARE(captions.size(), int(catalog::benchAdapters().size()));
}

void CatalogCheckTest::picturesShowOneWindowEach() {
    // The entries of one picture open one window class, and a picture has one sample at most.
    std::map<std::string, std::string> classOf;
    std::map<std::string, int> samples;
    for (const Entry* entry : catalog::everyEntry()) {
        const auto [known, added] = classOf.emplace(entry->picture.name, entry->windowClass);
        QVERIFY2(added || known->second == entry->windowClass, entry->item);
        samples[entry->picture.name] += entry->picture.sample ? 1 : 0;
    }
    for (const auto& [picture, count] : samples)
        QVERIFY2(count <= 1, picture.c_str());
}

void CatalogCheckTest::readmeListsTheBench() {
    // The README's bench table: for every item, the path a user clicks in the Device menu, the
    // adapter to choose, its chip and the address its window opens with; and no row of an item
    // the catalogs have not.
    const QString readme =
        readmePart(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../README.md"),
                   QStringLiteral("### The default simulated bench"), QStringLiteral("### "));
    QVERIFY(!readme.isNull());
    const DefaultBench bench(defaultBenchText());
    QVERIFY2(bench.parsed(), bench.error.c_str());
    LauncherRig rig;
    for (const Entry* entry : catalog::everyEntry()) {
        const QString serial =
            QString::fromLatin1(catalog::benchAdapters()[std::size_t(entry->chip.adapter)].serial);
        const int address = entry->chip.address >> 1;
        bool demo = false;
        for (const BenchChip& chip : bench.bench->adapters[std::size_t(entry->chip.adapter)].i2c)
            demo =
                demo || (chip.address == address && chip.model == entry->chip.model && chip.demo);
        const QString row =
            QStringLiteral("| %1 > %2 | %3: %4 (SN %5) | %6 | 0x%7 | 0x%8 | %9 |")
                .arg(menuPath(rig.frame->Device, (*rig.frame).*entry->menu),
                     QString::fromUtf8(entry->caption))
                .arg(entry->chip.adapter + 1)
                .arg(serial, serial.left(4), QString::fromUtf8(entry->chip.model),
                     QString::number(address, 16).toUpper().rightJustified(2, '0'),
                     QString::number(entry->chip.address, 16).toUpper().rightJustified(2, '0'),
                     demo ? QStringLiteral("yes") : QString());
        QVERIFY2(readme.contains(row), qPrintable(row));
    }
    QCOMPARE(readme.count(QRegularExpression(QStringLiteral("^\\| .+ > .+ \\| \\d+: QV"),
                                             QRegularExpression::MultilineOption)),
             qsizetype(catalog::everyEntry().size()));
}

void CatalogCheckTest::readmeListsThePictureOfEveryEntry() {
    const QStringList pictures =
        readmeNames(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../README.md"),
                    QStringLiteral("Kelmora's pictures"));
    QVERIFY(!pictures.isEmpty());
    for (const Entry* entry : catalog::everyEntry())
        QVERIFY2(pictures.contains(QString::fromUtf8(entry->picture.name)),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(entry->item),
                                                         QString::fromUtf8(entry->picture.name))));
}

QTEST_MAIN(CatalogCheckTest)
#include "catalog_check_test.moc"
