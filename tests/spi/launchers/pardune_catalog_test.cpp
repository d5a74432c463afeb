// The check over every entry of Pardune's catalog: its item stands in its sub-menu with its
// caption and handler, opens a window of its class (anew on every click, or once), and the
// adapter the entry names holds, wired to the chip select, a memory of the window's size and
// addressing kind that the window reads; the default bench allocates no memory bytes at start;
// the README names the adapter of every item.

#include "emulator/SpiMemory.h"
#include "launchers/Catalog.h"
#include "launchers/Launchers.h"
#include "support/DefaultBench.h"
#include "support/ParduneLauncherRig.h"
#include "ui/frame/DeviceWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <set>

using namespace pardune;
using catalog::Entry;
using catalog::MemoryWindow;
using catalog::MemoryWindowClass;

namespace {
using CatalogRig = ParduneLauncherRig;

// The addressing kind a window sends: address bytes and whether it programs a flash.
std::pair<int, bool> kindOf(MemoryWindowClass window) {
    switch (window) {
    case MemoryWindowClass::SmallEE:
        return {1, false};
    case MemoryWindowClass::EEPROM:
        return {2, false};
    case MemoryWindowClass::ThreeByte:
        return {3, false};
    case MemoryWindowClass::LargeFlash:
        break;
    }
    return {3, true};
}

const QString complete = html("clGreen", "SPI Transmission Complete");
const QString successful = html("clGreen", "Transmission successful");
} // namespace

class ParduneCatalogTest : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

private slots:
    void initTestCase() {
        isolateSettings(settings_);
        prepareParduneApplication(*qApp);
    }
    void everyEntryIsServed_data();
    void everyEntryIsServed();
    void benchHoldsNoBytesAtStart();
    void onlyTheBenchAdaptersAreChosen();
    void readmeNamesTheAdapterOfEveryItem();
    void readmeListsThePictureOfEveryEntry();
};

void ParduneCatalogTest::everyEntryIsServed_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < catalog::entries().size(); ++i)
        QTest::newRow(catalog::entries()[i].item) << int(i);
}

void ParduneCatalogTest::everyEntryIsServed() {
    QFETCH(int, index);
    const Entry& entry = catalog::entries()[std::size_t(index)];
    CatalogRig rig;
    QMenu* menu = (*rig.frame).*entry.menu;
    QAction* item = rig.frame->findChild<QAction*>(QString::fromLatin1(entry.item));
    QVERIFY(item && menu->actions().contains(item));
    QCOMPARE(item->text(), QString::fromUtf8(entry.caption));
    QCOMPARE(item->property("handler").toString(), QString::fromLatin1(entry.handler));
    QVERIFY(*entry.picture.name);

    // Its memory, wired to the chip select of its adapter.
    QVERIFY(catalog::chooseAdapter(*rig.frame, entry.chip.adapter));
    const auto* memory =
        dynamic_cast<SpiMemory*>(rig.kit.adapter(entry.chip.adapter).firmware().spi().device());
    QVERIFY(memory);
    QCOMPARE(std::string(memory->type().name), std::string(entry.chip.model));
    const MemoryWindow* window = std::get_if<MemoryWindow>(&entry.variant);
    if (window) {
        QCOMPARE(QString::number(memory->type().size), QString::fromLatin1(window->deviceSize));
        const auto [addressBytes, flash] = kindOf(window->window);
        QCOMPARE(int(memory->type().addressBytes), addressBytes);
        QCOMPARE(memory->type().flash, flash);
    }

    item->trigger();
    QCoreApplication::processEvents();
    DeviceWindow* opened = rig.frame->activeDeviceWindow();
    QVERIFY(opened);
    QCOMPARE(QByteArray(opened->metaObject()->className()),
             QByteArray("pardune::") + entry.windowClass);
    item->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(rig.frame->deviceWindowCount(), entry.creation == catalog::Creation::Once ? 1 : 2);

    // A grid window reads its memory whole (the three-address-byte windows end with
    // "Transmission successful", the others with "SPI Transmission Complete").
    if (auto* read = rig.frame->activeDeviceWindow()->findChild<QPushButton*>("btnRead");
        read && window) {
        rig.frame->pnlStatusBar->setPanelText(0, {});
        read->click();
        QVERIFY2(rig.panel(0) == complete || rig.panel(0) == successful, qPrintable(rig.panel(0)));
    }
}

void ParduneCatalogTest::benchHoldsNoBytesAtStart() {
    const DefaultBench bench(defaultBenchText());
    QVERIFY2(bench.parsed(), bench.error.c_str());
    BenchKit onKit(bench);
    QVERIFY2(onKit.applied, onKit.error.c_str());
    SimulatedKit& kit = onKit.kit;
    QCOMPARE(kit.adapterCount(), int(catalog::benchAdapters().size()));
    std::set<std::string> models;
    std::set<int> adaptersInUse;
    for (const Entry& entry : catalog::entries()) {
        adaptersInUse.insert(entry.chip.adapter);
        const auto* memory =
            dynamic_cast<SpiMemory*>(kit.adapter(entry.chip.adapter).firmware().spi().device());
        QVERIFY2(memory, entry.item);
        QVERIFY2(!memory->holdsBytes(), entry.item);
        // Every memory window has a memory of its own.
        if (std::holds_alternative<MemoryWindow>(entry.variant))
            QVERIFY2(models.insert(entry.chip.model).second, entry.item);
    }
    QCOMPARE(adaptersInUse.size(), catalog::benchAdapters().size());
    // "SN " and the serial's first four characters name each adapter in the Options menu.
    std::set<std::string> captions;
    for (const catalog::BenchAdapterSpec& adapter : catalog::benchAdapters())
        QVERIFY(captions.insert(std::string(adapter.serial).substr(0, 4)).second);
}

// An adapter index outside the bench chooses nothing: the adapter chosen before stays active.
void ParduneCatalogTest::onlyTheBenchAdaptersAreChosen() {
    CatalogRig rig;
    const auto checkedItem = [&rig] {
        for (QAction* item : rig.frame->adapterItems())
            if (item->isChecked())
                return item->text();
        return QString();
    };
    const auto caption = [](int adapter) {
        return QStringLiteral("SN ") +
               QString::fromLatin1(catalog::benchAdapters()[std::size_t(adapter)].serial).left(4);
    };
    const int last = int(catalog::benchAdapters().size()) - 1;
    QVERIFY(catalog::chooseAdapter(*rig.frame, 1));
    QCOMPARE(checkedItem(), caption(1));
    for (const int outside : {-1, last + 1}) {
        QVERIFY(!catalog::chooseAdapter(*rig.frame, outside));
        QCOMPARE(checkedItem(), caption(1));
    }
    QVERIFY(catalog::chooseAdapter(*rig.frame, last));
    QCOMPARE(checkedItem(), caption(last));
}

void ParduneCatalogTest::readmeNamesTheAdapterOfEveryItem() {
    const QString readme = readmePart(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../README.md"),
                                      QStringLiteral("\n## Pardune"), QStringLiteral("## "));
    QVERIFY(!readme.isNull());
    CatalogRig rig;
    QStringList menus;
    for (const Entry& entry : catalog::entries()) {
        const QString menu = ((*rig.frame).*entry.menu)->title();
        const QString serial =
            QString::fromLatin1(catalog::benchAdapters()[std::size_t(entry.chip.adapter)].serial);
        const QString row = QStringLiteral("| %1 > %2 | %3: %4 (SN %5) | %6 |")
                                .arg(menu, QString::fromUtf8(entry.caption))
                                .arg(entry.chip.adapter + 1)
                                .arg(serial, serial.left(4), QString::fromLatin1(entry.chip.model));
        QVERIFY2(readme.contains(row), qPrintable(row));
        if (!menus.contains(menu))
            menus << menu;
    }
    // And no row of an item the catalog has not.
    int rows = 0;
    for (const QString& menu : menus)
        rows += int(readme.count(QRegularExpression(
            QStringLiteral("^\\| ") + QRegularExpression::escape(menu) + QStringLiteral(" > "),
            QRegularExpression::MultilineOption)));
    QCOMPARE(rows, int(catalog::entries().size()));
}

void ParduneCatalogTest::readmeListsThePictureOfEveryEntry() {
    const QStringList pictures =
        readmeNames(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../../README.md"),
                    QStringLiteral("Pardune's pictures"));
    QVERIFY(!pictures.isEmpty());
    for (const Entry& entry : catalog::entries())
        QVERIFY2(pictures.contains(QString::fromUtf8(entry.picture.name)),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(entry.item),
                                                         QString::fromUtf8(entry.picture.name))));
}

QTEST_MAIN(ParduneCatalogTest)
#include "pardune_catalog_test.moc"
