// The Device menu's sensor, clock and switch items: captions and places, the window each opens
// (at most one per class, maximised), what the switch launcher selects on every click, and the
// window items of the frame.

#include "shell/Main.h"
#include "support/LauncherRig.h"

#include "panels/sensors/LM75.h"
#include "panels/sensors/PCA9543.h"
#include "panels/sensors/PCF8563.h"
#include "panels/sensors/Pca9544.h"
#include "ui/blocks/AddressSelector.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

using namespace kelmora;

namespace {
// One row per Device-menu item under test: the submenu path it must sit in, the objectName of its
// action, the exact caption, and the objectName of the window a click must bring up. Several rows
// share a window; for example mnuPCA9540, mnuPCA9542, mnuPCA9544 and mnuPCA9547 all open
// frmPCA954x.
struct Item {
    const char* submenu;
    const char* name;
    const char* caption;
    const char* window; // objectName of the window it opens
};

// Captions are compared character for character, so the double spaces after most part numbers and
// the single space in the PCA9547, PCA9548 and PCA9549 rows are part of what is checked.
const Item items[] = {
    {"Multiplexers/Switches", "mnuPCA9540", "PCA9540B  2-Channel Multiplexer", "frmPCA954x"},
    {"Multiplexers/Switches", "mnuPCA9542", "PCA9542A  2-Channel Multiplexer with Interrupt Logic",
     "frmPCA954x"},
    {"Multiplexers/Switches", "mnuPCA9543", "PCA9543A  2-Channel Switch with Interrupt Logic",
     "frmPCA9543"},
    {"Multiplexers/Switches", "mnuPCA9544", "PCA9544A  4-Channel Multiplexer with Interrupt Logic",
     "frmPCA954x"},
    {"Multiplexers/Switches", "mnuPCA9545", "PCA9545A  4-Channel Switch with Interrupt Logic",
     "frmPCA9543"},
    {"Multiplexers/Switches", "mnuPCA9546", "PCA9546A  4-Channel Switch", "frmPCA9543"},
    {"Multiplexers/Switches", "mnuPCA9547", "PCA9547 8-Channel Multiplexer", "frmPCA954x"},
    {"Multiplexers/Switches", "mnuPCA9548", "PCA9548A 8-Channel Switch", "frmPCA9543"},
    {"Multiplexers/Switches", "mnuPCA9549", "PCA9549 Octal Bus Switch", "frmPCA9543"},
    {"Real Time Clocks", "mnuPCF8563", "PCF8563", "frmPCF8563"},
    {"Thermal Management", "mnuLM75A", "LM75A  Digital Temperature Sensor", "frmLM75A"},
    {"Thermal Management", "mnuLM75B", "LM75B  Digital Temperature Sensor", "frmLM75A"},
};

// Looks up the combo box named `list` anywhere under `window` and returns its shown text. The
// result is used without a null check, so the list must exist.
QString selected(QWidget* window, const char* list) {
    return window->findChild<QComboBox*>(QString::fromLatin1(list))->currentText();
}
} // namespace

// Each slot builds its own LauncherRig, so no window or form variable carries over from one slot
// to the next.
class SensorLaunchersTest : public QObject {
    Q_OBJECT
private slots:
    void itemsOpenTheirWindowOnce();
    void switchLauncherSelectsAddressesOnEveryClick();
    void formVariablesEmptyWhenClosed();
};

// For every row, this checks where the item sits and what it says, then opens its window and
// checks its name and its maximised state. It then clicks every item that shares that window and
// checks that the count stays at one. The cascade item has to be disabled before the first click
// and again after everything is closed.
void SensorLaunchersTest::itemsOpenTheirWindowOnce() {
    LauncherRig rig(false);
    for (const Item& item : items) {
        // The whole submenu string, slashes included, is passed as a single path element.
        QMenu* menu = rig.frame->deviceMenu({QString::fromUtf8(item.submenu)});
        QVERIFY2(menu, item.submenu);
        auto* action = rig.frame->findChild<QAction*>(QString::fromLatin1(item.name));
        // Finding the action is not enough: it must also be a direct action of that submenu and
        // not one placed elsewhere in the frame.
        QVERIFY2(action && menu->actions().contains(action), item.name);
        QCOMPARE(action->text(), QString::fromUtf8(item.caption));

        // With no device window open, the Window menu's cascade item has to be disabled; the first
        // window turns it on.
        QVERIFY(!rig.frame->WindowCascadeItem->isEnabled());
        rig.trigger(item.name);
        QCOMPARE(rig.frame->deviceWindowCount(), 1);
        DeviceWindow* window = rig.frame->activeDeviceWindow();
        QVERIFY2(window, item.name);
        QCOMPARE(window->objectName(), QString::fromLatin1(item.window));
        QVERIFY(window->subWindow()->isMaximized());
        QVERIFY(rig.frame->WindowCascadeItem->isEnabled());
        // A second click of any item of the same window brings that window back.
        for (const Item& other : items)
            if (QByteArray(other.window) == item.window)
                rig.trigger(other.name);
        // For mnuPCA9540 the inner loop triggers all four frmPCA954x items, its own included; the
        // count of one shows that each later click reuses the open window.
        QCOMPARE(rig.frame->deviceWindowCount(), 1);
        // Compares pointers, so the window raised again must be the same object and not an equal
        // new one.
        QCOMPARE(rig.frame->activeDeviceWindow(), window);
        // Closing everything keeps the count at zero for the next row.
        rig.closeAll();
        QVERIFY(!rig.frame->WindowCascadeItem->isEnabled());
    }
}

// The switch launcher sets the four address lists to fixed values on every click, not only on the
// first one: 0xE2 for the PCA9543 list and 0xE0 for the other three. The user changes each list,
// and a second switch item must put back those same values. The multiplexer launcher, in contrast,
// leaves its list alone.
void SensorLaunchersTest::switchLauncherSelectsAddressesOnEveryClick() {
    LauncherRig rig(false);
    rig.trigger("mnuPCA9546");
    // frmPCA9543 is the form variable that the launch fills in; it converts to a plain widget
    // pointer here.
    QWidget* window = frmPCA9543;
    QVERIFY(window);
    const char* const lists[] = {"cmbPCA9543Address", "cmbPCA9545Address", "cmbPCA9546Address",
                                 "cmbPCA9548Address"};
    const char* const launched[] = {"0xE2", "0xE0", "0xE0", "0xE0"};
    for (int g = 0; g < 4; ++g)
        QCOMPARE(selected(window, lists[g]), QString::fromLatin1(launched[g]));
    for (const char* list : lists) {
        auto* combo = window->findChild<QComboBox*>(QString::fromLatin1(list));
        combo->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, so the test emits it itself to run the handlers
        // that a user's pick would run.
        emit combo->activated(3);
    }
    rig.trigger("mnuPCA9549");
    // The second switch item reuses the open window, so a changed value can only come from the
    // launcher resetting the lists.
    QCOMPARE(frmPCA9543.data(), window);
    for (int g = 0; g < 4; ++g)
        QCOMPARE(selected(window, lists[g]), QString::fromLatin1(launched[g]));
    // The multiplexer launcher sets nothing: the window keeps what the user chose.
    rig.trigger("mnuPCA9547");
    // mnuPCA9547 fills in frmPCA954x, a different form variable from the switch window's.
    QWidget* mux = frmPCA954x;
    auto* list = mux->findChild<QComboBox*>(QStringLiteral("cmbPCA9547ddress"));
    list->setCurrentIndex(5);
    emit list->activated(5);
    rig.trigger("mnuPCA9540");
    // Index 5 shows 0xEA; it must still show that after mnuPCA9540 is clicked, so this launcher
    // wrote nothing into the list.
    QCOMPARE(selected(mux, "cmbPCA9547ddress"), QStringLiteral("0xEA"));
}

// Opening four windows of four classes fills four form variables; closing them must clear every
// one of them to null. Reopening then has to build a fresh window with its default address.
void SensorLaunchersTest::formVariablesEmptyWhenClosed() {
    LauncherRig rig(false);
    rig.trigger("mnuLM75B");
    rig.trigger("mnuPCF8563");
    rig.trigger("mnuPCA9545");
    rig.trigger("mnuPCA9542");
    QVERIFY(frmLM75A && frmPCF8563 && frmPCA9543 && frmPCA954x);
    // mnuPCA9545 fills frmPCA9543 and mnuPCA9542 fills frmPCA954x, so four items give four
    // windows.
    QCOMPARE(rig.frame->deviceWindowCount(), 4);
    rig.closeAll();
    QVERIFY(!frmLM75A && !frmPCF8563 && !frmPCA9543 && !frmPCA954x);
    rig.trigger("mnuLM75A");
    QVERIFY(frmLM75A);
    // The LM75 window opened from mnuLM75A starts at 0x90, even though the earlier, now closed,
    // window was opened from mnuLM75B.
    QCOMPARE(frmLM75A->DeviceAddress, 0x90);
}

// Builds the application and runs the private slots in the order they are declared.
QTEST_MAIN(SensorLaunchersTest)
#include "sensor_launchers_qtest.moc"
