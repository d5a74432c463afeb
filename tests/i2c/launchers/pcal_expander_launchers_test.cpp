// The Device menu's Agile I/O expander items: the sub-menu and caption of each, the window it
// opens once, its fixed caption and its own address list; a sibling item brings the same window
// forward; closing the window empties its form variable.

#include "shell/Main.h"
#include "support/Controls.h"
#include "support/LauncherRig.h"

#include "panels/expanders/Pcal6524.h"
#include "panels/expanders/Pcal9538a.h"
#include "panels/expanders/Pcal9555a.h"
#include "ui/blocks/AddressSelector.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

using namespace kelmora;

namespace {
// menu is the sub-menu under I/O Expanders and form the expected window class; addresses is the
// full expected list, and unitAddress points at the shared address the launcher sets, never null
// here, with unitValue the list's first entry.
struct Item {
    const char* menu;
    const char* name;
    const char* caption;
    const char* form;
    const char* windowCaption;
    QStringList addresses;
    std::uint8_t* unitAddress;
    int unitValue;
};

// Items of one width share a class, caption, address list and shared address: three 8-bit, four
// 16-bit and one 24-bit. The rows are built once, on the first call.
const std::vector<Item>& table() {
    const char* c8 = "PCAL6408A/PCAL9538/PCAL9554 8-bit Low Voltage I/O Expander";
    const char* c16 = "PCAL6416A/PCAL9535A/PCAL9555A/PCAL9539A 16-bit Low Voltage I/O Expanders";
    const char* c24 = "PCAL6524 Ultra low-voltage translating 24-bit IO Expander";
    const QStringList a8{"0xE0", "0xE2", "0xE4", "0xE6"};
    const QStringList a16{"0x40", "0x42", "0x44", "0x46", "0x48", "0x4A",
                          "0x4C", "0x4E", "0xE8", "0xEA", "0xEC", "0xEE"};
    const QStringList a24{"0x40", "0x42", "0x44", "0x46"};
    std::uint8_t* u8 = &Pcal9538a::DeviceAddress;
    std::uint8_t* u16 = &Pcal9555a::DeviceAddress;
    std::uint8_t* u24 = &Pcal6524::DeviceAddress;
    static const std::vector<Item> rows{
        {"8-bit I/O Expanders", "mnuPCA6408A", "PCA6408A", "TfrmPCAL9538A", c8, a8, u8, 0xE0},
        {"8-bit I/O Expanders", "mnuPCAL9538", "PCAL9538", "TfrmPCAL9538A", c8, a8, u8, 0xE0},
        {"8-bit I/O Expanders", "mnuPCAL9554", "PCAL9554", "TfrmPCAL9538A", c8, a8, u8, 0xE0},
        {"16-bit I/O Expanders", "mnuPCAL6416A", "PCAL6416A", "TfrmPCAL9555A", c16, a16, u16, 0x40},
        {"16-bit I/O Expanders", "mnuPCAL9535A", "PCAL9535A", "TfrmPCAL9555A", c16, a16, u16, 0x40},
        {"16-bit I/O Expanders", "mnuPCAL9539A", "PCAL9539A", "TfrmPCAL9555A", c16, a16, u16, 0x40},
        {"16-bit I/O Expanders", "mnuPCAL9555A", "PCAL9555A", "TfrmPCAL9555A", c16, a16, u16, 0x40},
        {"24-bit I/O Expanders", "mnuPCAL6524", "PCAL6524", "TfrmPCAL6524", c24, a24, u24, 0x40},
    };
    return rows;
}

QStringList items(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}
} // namespace

class PcalExpanderLaunchersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void launchers_data();
    void launchers();
    void siblingItemBringsTheSameWindow();

private:
    QTemporaryDir settings_;
};

void PcalExpanderLaunchersTest::launchers_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < table().size(); ++i)
        QTest::newRow(table()[i].name) << int(i);
}

void PcalExpanderLaunchersTest::launchers() {
    QFETCH(int, index);
    const Item& item = table()[static_cast<std::size_t>(index)];
    LauncherRig rig;
    QMenu* menu =
        rig.frame->deviceMenu({QStringLiteral("I/O Expanders"), QString::fromUtf8(item.menu)});
    QVERIFY(menu);
    auto* action = menu->findChild<QAction*>(QString::fromUtf8(item.name));
    QVERIFY(action && menu->actions().contains(action));
    QCOMPARE(action->text(), QString::fromUtf8(item.caption));
    *item.unitAddress = 0;
    rig.trigger(item.name);
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
    DeviceWindow* window = rig.newest();
    QCOMPARE(window->metaObject()->className(), QByteArray("kelmora::") + item.form);
    QCOMPARE(window->windowTitle(), QString::fromUtf8(item.windowCaption));
    // Every Agile expander window opens maximised, and a fresh one starts at list index 0.
    QVERIFY(window->subWindow()->isMaximized());
    QVERIFY(rig.frame->WindowCascadeItem->isEnabled());
    auto* list = window->findChild<AddressSelector*>(QStringLiteral("cmbAddress"));
    QCOMPARE(items(list), item.addresses);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(int(*item.unitAddress), item.unitValue);
    // A second click of the same item keeps a single window.
    rig.trigger(item.name);
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
}

void PcalExpanderLaunchersTest::siblingItemBringsTheSameWindow() {
    LauncherRig rig;
    rig.trigger("mnuPCAL6416A");
    auto* window = frmPCAL9555A.data();
    QVERIFY(window);
    // Index 9 of the 16-bit list is 0xEA: the eight entries 0x40–0x4E take 0–7 and 0xE8 takes 8.
    choose(window, "cmbAddress", 9);
    QCOMPARE(int(Pcal9555a::DeviceAddress), 0xEA);
    rig.trigger("mnuPCAL9555A");
    QCOMPARE(frmPCAL9555A.data(), window);
    // The launcher sets nothing: the window keeps the address the user picked.
    QCOMPARE(window->cmbAddress->currentText(), QStringLiteral("0xEA"));
    QCOMPARE(int(Pcal9555a::DeviceAddress), 0xEA);
    rig.trigger("mnuPCAL9538");
    rig.trigger("mnuPCAL6524");
    // The 16-bit, 8-bit and 24-bit classes make three windows.
    QCOMPARE(rig.frame->deviceWindowCount(), 3);
    window->subWindow()->close();
    // flushDeletes runs the pending deletions, so the closed window's QPointer reads null while
    // the other two windows stay.
    flushDeletes();
    QVERIFY(frmPCAL9555A.isNull());
    QVERIFY(frmPCAL9538A && frmPCAL6524);
    rig.trigger("mnuPCAL9539A");
    QVERIFY(frmPCAL9555A);
    // The fresh window starts again at the first address, 0x40, not the 0xEA picked in the closed
    // one.
    QCOMPARE(frmPCAL9555A->cmbAddress->currentText(), QStringLiteral("0x40"));
}

QTEST_MAIN(PcalExpanderLaunchersTest)
#include "pcal_expander_launchers_test.moc"
