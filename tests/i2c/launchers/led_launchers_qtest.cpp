// The Device menu's LED items: where each stands and its caption, the window it opens once, what
// the launcher sets and a second click on an open window. (The default bench serving every window
// is the catalog check's.)

#include "shell/Main.h"
#include "support/LauncherRig.h"

#include "panels/led/PCA9530.h"
#include "panels/led/PCA9531.h"
#include "panels/led/PCA9532.h"
#include "panels/led/PCA9533.h"
#include "panels/led/PCA9550.h"
#include "panels/led/PCA9551.h"
#include "panels/led/PCA9552.h"
#include "panels/led/PCA9553.h"
#include "panels/led/PCA9626.h"
#include "panels/led/PCA9633.h"
#include "panels/led/PCA9634.h"
#include "panels/led/PCA9635.h"
#include "panels/led/PCA9685.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/HexByteEdit.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace kelmora;

namespace {
// The window a launcher opened, through its form variable.
using FormOf = std::function<DeviceWindow*()>;

// item is the action's object name. form reads the form variable when called, so after a click it
// returns whichever window that variable then holds; several entries share one form.
struct Entry {
    const char* item;
    const char* menu;    // sub-menu of "LED Blinkers and Dimmers"
    const char* caption; // the item's
    FormOf form;
    const char* title; // the window's
};

// Sixteen items; three pairs share a form (frmPCA9633, frmPCA9634, frmPCA9635), which is why
// thirteen windows remain after all have been clicked.
const Entry entries[] = {
    {"mnuPCA9530", "2-bit Devices", "PCA9530 LED Dimmer with 8-bit PWM",
     [] { return frmPCA9530.data(); }, "PCA9530 2-bit LED Dimmer"},
    {"mnuPCA9550", "2-bit Devices", "PCA9550 LED Blinker with 8-bit PWM",
     [] { return frmPCA9550.data(); }, "PCA9550 2-bit LED Driver / Blinker"},
    {"mnuPCA9533", "4-bit Devices", "PCA9533 LED Dimmer with 8-bit PWM",
     [] { return frmPCA9533.data(); }, "PCA9533 4-bit LED Dimmer"},
    {"mnuPCA9553", "4-bit Devices", "PCA9553 LED Blinker with 8-bit PWM",
     [] { return frmPCA9553.data(); }, "PCA9553 4-bit LED Driver / Blinker"},
    {"mnuPCA9632", "4-bit Devices", "PCA9632 Low-power LED Driver with 8-bit PWM",
     [] { return frmPCA9633.data(); }, "PCA9632 and PCA9633 Four-bit LED dimmer"},
    {"mnuPCA9633", "4-bit Devices", "PCA9633  LED Driver with 8-bit PWM",
     [] { return frmPCA9633.data(); }, "PCA9632 and PCA9633 Four-bit LED dimmer"},
    {"mnuPCA9531", "8-bit Devices", "PCA9531 8-bit LED Dimmer with 8-bit PWM",
     [] { return frmPCA9531.data(); }, "PCA9531 8-bit LED Driver / Blinker"},
    {"mnuPCA9551", "8-bit Devices", "PCA9551 8-bit LED Blinker with 8-bit PWM",
     [] { return frmPCA9551.data(); }, "PCA9551 8-bit LED Driver / Blinker"},
    {"mnuPCA9532", "16-bit Devices", "PCA9532  16-bit LED Dimmer with 8-bit PWM",
     [] { return frmPCA9532.data(); }, "PCA9532 16-bit LED Driver / Blinker"},
    {"mnuPCA9552", "16-bit Devices", "PCA9552 16-bit LED Blinker with 8-bit PWM",
     [] { return frmPCA9552.data(); }, "PCA9552 16-bit LED Driver / Blinker"},
    {"mnuPCA9624", "8-bit Devices", "PCA9624  8-bit 100mA 40V LED Driver with 8-bit PWM",
     [] { return frmPCA9634.data(); }, "PCA9624 8-bit FM+ LED Driver"},
    {"mnuPCA9634", "8-bit Devices", "PCA9634  8-bit LED Driver with 8-bit PWM",
     [] { return frmPCA9634.data(); }, "PCA9634 8-bit FM+ LED Driver"},
    {"mnuPCA9622", "16-bit Devices", "PCA9622  16-bit 100mA 40V LED Driver with 8-bit PWM",
     [] { return frmPCA9635.data(); }, "PCA9622 16-bit FM+ LED Driver"},
    {"mnuPCA9635", "16-bit Devices", "PCA9635  16-bit LED Driver with 8-bit PWM",
     [] { return frmPCA9635.data(); }, "PCA9635 16-bit FM+ LED Driver"},
    {"mnuPCA9685", "16-bit Devices", "PCA9685  16-channel LED Driver with 12-bit PWM",
     [] { return frmPCA9685.data(); }, "PCA9685 16-channel 12-bit LED driver"},
    {"mnuPCA9626", "24-bit Devices", "PCA9626  100mA 40V LED Driver with 8-bit PWM",
     [] { return frmPCA9626.data(); }, "PCA9626 24-bit LED driver"},
};

// The windows that open maximised.
bool opensMaximized(DeviceWindow* window) {
    // Compares with the form variables, so a window counts here only while its variable still
    // holds it.
    return window == frmPCA9633 || window == frmPCA9634 || window == frmPCA9635 ||
           window == frmPCA9626 || window == frmPCA9685;
}

// Points the window at `address` as the user would: the list's item, or the address edit.
void chooseAddress(DeviceWindow* window, std::uint8_t address) {
    // A selector window gets the list index from the chip's first address, two apart per entry:
    // 0xC8 with a first address of 0xC0 gives (0xC8 − 0xC0) / 2 = 4. activated is emitted by hand
    // because setCurrentIndex, unlike a user's pick, does not emit it.
    if (auto* selector = qobject_cast<LedSelectorWindow*>(window)) {
        const int index = (address - selector->chip().firstAddress) / 2;
        selector->addressList()->setCurrentIndex(index);
        emit selector->addressList()->activated(index);
        return;
    }
    // Other windows take two uppercase hex digits, 0xD2 becoming "D2", and a focus-out event then
    // makes the edit act on the text as when the user tabs away.
    auto* edit = window->findChild<HexByteEdit*>(QStringLiteral("edtAddress"));
    edit->setText(QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}
} // namespace

class LedLaunchersTest : public QObject {
    Q_OBJECT
private slots:
    void itemsOpenTheirWindowsOnce();
    void settingsOfASecondClick();
    void driverPairsShareAWindow_data();
    void driverPairsShareAWindow();
    void addressEditIsC0AfterEveryClick();
};

// One rig serves all items, so windows from earlier items stay open while later ones are checked.
void LedLaunchersTest::itemsOpenTheirWindowsOnce() {
    LauncherRig rig;
    QVERIFY(!rig.frame->mnuClose->isEnabled());
    for (const Entry& entry : entries) {
        QMenu* menu = rig.frame->deviceMenu(
            {QStringLiteral("LED Blinkers and Dimmers"), QString::fromUtf8(entry.menu)});
        QVERIFY2(menu, entry.menu);
        QAction* item = rig.item(entry.item);
        QVERIFY2(menu->actions().contains(item), entry.item);
        QCOMPARE(item->text(), QString::fromUtf8(entry.caption));

        item->trigger();
        DeviceWindow* window = entry.form();
        QVERIFY2(window, entry.item);
        QCOMPARE(window->windowTitle().toStdString(), std::string(entry.title));
        QCOMPARE(rig.frame->activeDeviceWindow(), window);
        // Only the five driver forms are checked for a maximised sub-window; the others are not
        // checked either way.
        if (opensMaximized(window))
            QVERIFY(window->subWindow()->isMaximized()); // the driver windows open maximised
        QVERIFY(rig.frame->mnuClose->isEnabled());
        const int open = rig.frame->deviceWindowCount();
        item->trigger(); // once: the same window comes to the front
        QCOMPARE(entry.form(), window);
        QCOMPARE(rig.frame->deviceWindowCount(), open);
    }
    // PCA9632 and PCA9633, PCA9624 and PCA9634, PCA9622 and PCA9635 share one window each.
    QCOMPARE(rig.frame->deviceWindowCount(), int(std::size(entries)) - 3);

    // Closing a window empties its form variable; the next click makes a fresh one.
    frmPCA9552->subWindow()->close();
    // Pending events are processed so the closed window is gone before its form variable is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!frmPCA9552);
    rig.item("mnuPCA9552")->trigger();
    QVERIFY(frmPCA9552);
}

void LedLaunchersTest::settingsOfASecondClick() {
    LauncherRig rig;
    // PCA9531: the first address, selected from code, and the unit's address with it.
    PCA9531::Unit.DeviceAddress = 0x00;
    rig.item("mnuPCA9531")->trigger();
    QCOMPARE(frmPCA9531->addressList()->currentText(), QStringLiteral("0xC0"));
    QCOMPARE(PCA9531::Unit.DeviceAddress, 0xC0);
    chooseAddress(frmPCA9531, 0xC8);
    QCOMPARE(PCA9531::Unit.DeviceAddress, 0xC8);
    auto* dc = frmPCA9531->findChild<QAbstractSlider*>(QStringLiteral("trbDC0"));
    dc->setValue(3);
    // A second click on the open window selects the first address again and resets the shared
    // address, while a slider moved by hand keeps its value.
    rig.item("mnuPCA9531")->trigger();
    QCOMPARE(frmPCA9531->addressList()->currentText(), QStringLiteral("0xC0"));
    QCOMPARE(PCA9531::Unit.DeviceAddress, 0xC0);
    QCOMPARE(dc->value(), 3); // nothing else changes

    // PCA9633: the unit's address on every click of either item; the edit keeps its text.
    rig.item("mnuPCA9633")->trigger();
    QCOMPARE(PCA9633::DeviceAddress, 0xC0);
    chooseAddress(frmPCA9633, 0xD0);
    QCOMPARE(PCA9633::DeviceAddress, 0xD0);
    // PCA9632 shares the window; its click resets the unit's address to 0xC0 but leaves the edit
    // showing D0.
    rig.item("mnuPCA9632")->trigger();
    QCOMPARE(PCA9633::DeviceAddress, 0xC0);
    QCOMPARE(frmPCA9633->findChild<HexByteEdit*>(QStringLiteral("edtAddress"))->text(),
             QStringLiteral("D0"));

    // The other launchers set nothing: the user's address stays.
    rig.item("mnuPCA9552")->trigger();
    chooseAddress(frmPCA9552, 0xCE);
    rig.item("mnuPCA9552")->trigger();
    QCOMPARE(PCA9552::Unit.DeviceAddress, 0xCE);
}

// Each row opens one item of a driver pair and then its sibling; the second item decides the
// caption and whether OUTNE and OUTDRV show. PCA9634 or PCA9635 second shows them; PCA9624 or
// PCA9622 second hides them.
void LedLaunchersTest::driverPairsShareAWindow_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("outputsShown");
    QTest::newRow("PCA9624 then PCA9634") << "mnuPCA9624"
                                          << "mnuPCA9634"
                                          << "PCA9634 8-bit FM+ LED Driver" << true;
    QTest::newRow("PCA9634 then PCA9624") << "mnuPCA9634"
                                          << "mnuPCA9624"
                                          << "PCA9624 8-bit FM+ LED Driver" << false;
    QTest::newRow("PCA9622 then PCA9635") << "mnuPCA9622"
                                          << "mnuPCA9635"
                                          << "PCA9635 16-bit FM+ LED Driver" << true;
    QTest::newRow("PCA9635 then PCA9622") << "mnuPCA9635"
                                          << "mnuPCA9622"
                                          << "PCA9622 16-bit FM+ LED Driver" << false;
}

void LedLaunchersTest::driverPairsShareAWindow() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, caption);
    QFETCH(bool, outputsShown);
    LauncherRig rig;
    rig.item(first.toLatin1())->trigger();
    // The window is taken as the active one rather than through a form variable, since either item
    // of the pair may have opened it.
    DeviceWindow* window = rig.frame->activeDeviceWindow();
    auto* outne = window->findChild<QWidget*>(QStringLiteral("cmbOUTNE"));
    auto* outdrv = window->findChild<QWidget*>(QStringLiteral("chbOUTDRV"));
    QVERIFY(outne && outdrv);
    // Before the second click the controls are in the opposite state to the one expected after it.
    QCOMPARE(outne->isVisible(), !outputsShown);
    rig.item(second.toLatin1())->trigger();
    QCOMPARE(rig.frame->activeDeviceWindow(), window);
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->subWindow()->windowTitle(), caption);
    // A chip with an OE pin shows its OUTNE and OUTDRV controls again.
    QCOMPARE(outne->isVisible(), outputsShown);
    QCOMPARE(outdrv->isVisible(), outputsShown);
}

// For each driver window every click, including one on an already open window, sets the address
// edit back to C0, undoing the D2 chosen in between.
void LedLaunchersTest::addressEditIsC0AfterEveryClick() {
    LauncherRig rig;
    for (const char* item :
         {"mnuPCA9624", "mnuPCA9634", "mnuPCA9622", "mnuPCA9635", "mnuPCA9626", "mnuPCA9685"}) {
        rig.item(item)->trigger();
        DeviceWindow* window = rig.frame->activeDeviceWindow();
        auto* edit = window->findChild<HexByteEdit*>(QStringLiteral("edtAddress"));
        QCOMPARE(edit->text(), QStringLiteral("C0"));
        chooseAddress(window, 0xD2);
        QCOMPARE(edit->text(), QStringLiteral("D2"));
        rig.item(item)->trigger();
        QCOMPARE(edit->text(), QStringLiteral("C0"));
    }
    // The PCA9626 launcher sets no caption.
    QCOMPARE(frmPCA9626->windowTitle(), QStringLiteral("PCA9626 24-bit LED driver"));
}

QTEST_MAIN(LedLaunchersTest)
#include "led_launchers_qtest.moc"
