// The launchers of the further sensor and selector windows as one table (sub-menu, caption,
// window, once or per click), and every button of those windows pressed on the default bench
// with its chip present: each transaction it starts succeeds and says so in the status bar.

#include "support/LauncherRig.h"
#include "support/SensorRig.h"

#include "launchers/Catalog.h"
#include "ui/frame/DeviceWindow.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace kelmora;

namespace {
// Describes one window for everyButtonSucceeds: the launcher's menu item, the adapter index passed
// to catalog::chooseAdapter, the cmbAddress item to pick, and the object names of the buttons to
// click, in click order.
struct Window {
    const char* item;
    int adapter;
    int addressIndex; // the bench chip's item of cmbAddress
    QStringList buttons;
};

// Each button in these lists must add at least one outgoing frame and leave the success status.
// Only the mnuSA56004 entry picks an address item other than 0.
const Window windows[] = {
    {"mnuPCT2075",
     4,
     0,
     {"btnReadTemp", "btnReadConfig", "btnWriteConfig", "btnReadThyst", "btnWriteThyst",
      "btnReadTOS", "btnWriteTOS", "AdvGlowButton1", "AdvGlowButton2", "btnReadAll",
      "btnWriteAll"}},
    {"mnuPCT2022",
     4,
     0,
     {"btnReadTemp", "btnReadConfig", "btnWriteConfig", "btnReadThyst", "btnWriteThyst",
      "btnReadTOS", "btnWriteTOS", "btnReadAll", "btnWriteAll"}},
    {"mnuNE1617A",
     3,
     0,
     {"btnReadReg0", "btnRET", "btnReadStatus", "btnReadRC", "btnRCR", "btnRIHL", "btnRILL",
      "btnREHL", "btnRELL", "btnOneShot", "btnReadAll", "btnWriteAll"}},
    {"mnuSA56004",
     4,
     4,
     {"btnLocalTemp",
      "btnReadRemoteTemp",
      "btnReadStatus",
      "btnReadCON",
      "btnWriteCON",
      "btnReadCR",
      "btnWriteCR",
      "btnReadLocalLimits",
      "btnWriteLocalLimits",
      "btnReadRemoteTempLimits",
      "btnWriteRemoteTempLimits",
      "btnReadRTO",
      "btnWriteRTO",
      "btnReadRemoteT_CRIT",
      "btnWriteRemoteTCRIT",
      "btnReadT_CRIT",
      "btnWriteLocalTCRIT",
      "btnReadTH",
      "btnWriteTH",
      "btnReadID",
      "btnOneShot",
      "btnWriteAll"}},
    {"SE97DDRMemoryModuleTemperatureSensorwithSPD1",
     4,
     0,
     {"btnCapability", "btnReadCON", "btnWriteCON", "btnReadUBT", "btnWriteUBT", "btnReadLBT",
      "btnWriteLBT", "btnReadCAT", "btnWriteCT", "btnLocalTemp", "btnReadID", "btnDeviceID",
      "btnReadSMBus", "btnWriteSMBus", "btnReadAll", "btnWriteAll"}},
    {"mnuSE98",
     2,
     0,
     {"btnCapability", "btnReadCON", "btnWriteCON", "btnReadUBT", "btnWriteUBT", "btnReadLBT",
      "btnWriteLBT", "btnReadCAT", "btnWriteCT", "btnLocalTemp", "btnReadID", "btnDeviceID",
      "btnReadSMBus", "btnWriteSMBus", "btnReadAll", "btnWriteAll"}},
    {"mnuPCA9541",
     4,
     0,
     {"btnReadReg0", "btnWriteReg0", "btnReadReg1", "btnWriteReg1", "btnReadReg2"}},
};
} // namespace

// A Qt Test class: QTEST_MAIN at the end runs each private slot as a test function, in declaration
// order.
class SensorButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void launchersTable();
    void everyButtonSucceeds();
};

// Each row checks a launcher's caption and sub-menu, then the window that the first trigger opens
// (object name, title, maximized). A second trigger then tells a launcher that reuses its window
// from one that opens a new window per click.
void SensorButtonsTest::launchersTable() {
    const struct {
        // This is a pointer to a TfrmMain member. Applied to the frame with .*, it lets one table
        // name either of the two sub-menus.
        QMenu* TfrmMain::*menu;
        const char* item;
        const char* caption;
        const char* window;
        const char* title;
        // Only the SE97 row is true. For that row each trigger adds a window; for every other row
        // the second trigger brings back the first window.
        bool perClick;
    } items[] = {
        {&TfrmMain::mnuMasterSelector, "mnuPCA9541", "PCA9541", "frmPCA9541",
         "PCA9541 2-to-1 Master Selector", false},
        {&TfrmMain::mnuThermalManagement, "mnuNE1617A", "NE1617(A)  Temperature monitor",
         "frmNE1617", "NE1617(A) Temperature Monitor", false},
        {&TfrmMain::mnuThermalManagement, "mnuPCT2022",
         "PCT2202 Ultra Low Power 1°C Digital Temperature Sensor", "frmPCT2022",
         "PCT2202 Fm+ Temperature Sensor with 1°C accuracy ", false},
        {&TfrmMain::mnuThermalManagement, "mnuPCT2075", "PCT2075 1°C Digital Temperature Sensor",
         "frmPCT2075", "PCT2075 Fm+ Temperature Sensor with 1°C accuracy ", false},
        {&TfrmMain::mnuThermalManagement, "mnuSA56004", "SA56004 1°C Digital Temperature Sensor",
         "frmSA56004", "SA56004A Temperature Sensor", false},
        {&TfrmMain::mnuThermalManagement, "SE97DDRMemoryModuleTemperatureSensorwithSPD1",
         "SE97B DDR Memory Module Temperature Sensor with SPD", "frmSE97",
         "SE97B Temperature Sensor", true},
        {&TfrmMain::mnuThermalManagement, "mnuSE98", "SE98A SO-DIMM Temperature Sensor", "frmSE98",
         "SE98(A) Temperature Sensor", false},
    };
    // One rig serves every row, so windows from earlier rows stay open. That is why the count
    // below is taken per row.
    LauncherRig rig;
    for (const auto& it : items) {
        QAction* action = rig.item(it.item);
        QCOMPARE(action->text(), QString::fromUtf8(it.caption));
        QVERIFY2(((*rig.frame).*it.menu)->actions().contains(action), it.item);
        // The count is taken before the first trigger, so the expected growth of 1 or 2 is
        // relative to whatever earlier rows left open.
        const int before = rig.frame->deviceWindowCount();
        rig.trigger(it.item);
        DeviceWindow* first = rig.frame->activeDeviceWindow();
        QCOMPARE(first->objectName(), QString::fromUtf8(it.window));
        QCOMPARE(first->windowTitle(), QString::fromUtf8(it.title));
        QVERIFY(first->subWindow()->isMaximized());
        // A once-only launcher stays at before + 1 with the first window still active. A per-click
        // launcher reaches before + 2 and activates the new window.
        rig.trigger(it.item);
        QCOMPARE(rig.frame->deviceWindowCount(), before + (it.perClick ? 2 : 1));
        QCOMPARE(rig.frame->activeDeviceWindow() == first, !it.perClick);
    }
    // The Thermal Management items in the order of the menu.
    QStringList thermal;
    // This pins the order of all eight Thermal Management items, including mnuLM75A and mnuLM75B,
    // which the table above does not cover.
    for (QAction* action : rig.frame->mnuThermalManagement->actions())
        thermal << action->objectName();
    QCOMPARE(thermal, QStringList({"mnuLM75A", "mnuLM75B", "mnuNE1617A", "mnuPCT2022", "mnuPCT2075",
                                   "mnuSA56004", "SE97DDRMemoryModuleTemperatureSensorwithSPD1",
                                   "mnuSE98"}));
}

// Each table entry gets a fresh rig, so the adapter choice and any open windows never carry over
// from the previous entry.
void SensorButtonsTest::everyButtonSucceeds() {
    const QString success = statusText(Status::Success);
    for (const Window& window : windows) {
        LauncherRig rig;
        // The adapter has to be chosen before the trigger, so that the window opens on the bench
        // where its chip is present.
        QVERIFY(catalog::chooseAdapter(*rig.frame, window.adapter));
        rig.trigger(window.item);
        DeviceWindow* w = rig.newest();
        // Without the bench chip's address, transactions would go to an address where nothing
        // answers and the status check below would fail.
        choose(w, "cmbAddress", window.addressIndex);
        for (const QString& name : window.buttons) {
            rig.frame->ResetWarning();
            // The frame count is taken before the click; a button passes only if the log grows.
            const auto before = rig.outFrames().size();
            control<QPushButton>(w, name)->click();
            // The failure message joins the item and the button, e.g. "mnuPCT2075 btnReadTemp".
            QVERIFY2(rig.outFrames().size() > before, qPrintable(window.item + (" " + name)));
            QVERIFY2(rig.status() == success, qPrintable(window.item + (" " + name)));
        }
        rig.closeAll();
    }
}

// QTEST_MAIN supplies main(). The .moc include provides the Q_OBJECT meta-object code for a class
// declared in a .cpp file.
QTEST_MAIN(SensorButtonsTest)
#include "sensor_buttons_qtest.moc"
