// Every button of the further sensor and selector windows, pressed on the default bench with its
// chip present: each transaction it starts succeeds and says so in the status bar.

#include "support/LauncherRig.h"
#include "support/SensorRig.h"

#include "launchers/Catalog.h"
#include "ui/frame/DeviceWindow.h"

#include <QPushButton>
#include <QtTest>

using namespace kelmora;

namespace {
// One window under test: the launcher menu item that opens it, the adapter index handed to
// catalog::chooseAdapter, the cmbAddress item to select, and the object names of the buttons to
// press in order.
struct Window {
    const char* item;
    int adapter;
    int addressIndex; // the bench chip's item of cmbAddress
    QStringList buttons;
};

// Each entry pairs a window with the adapter and address item where its chip answers. Most use
// address item 0, but SA56004 needs item 4 and SE98 item 1. The button lists are clicked in the
// order given.
const Window windows[] = {
    {"mnuPCT2075",
     2,
     0,
     {"btnReadTemp", "btnReadConfig", "btnWriteConfig", "btnReadThyst", "btnWriteThyst",
      "btnReadTOS", "btnWriteTOS", "AdvGlowButton1", "AdvGlowButton2", "btnReadAll",
      "btnWriteAll"}},
    {"mnuPCT2022",
     2,
     0,
     {"btnReadTemp", "btnReadConfig", "btnWriteConfig", "btnReadThyst", "btnWriteThyst",
      "btnReadTOS", "btnWriteTOS", "btnReadAll", "btnWriteAll"}},
    {"mnuNE1617A",
     3,
     0,
     {"btnReadReg0", "btnRET", "btnReadStatus", "btnReadRC", "btnRCR", "btnRIHL", "btnRILL",
      "btnREHL", "btnRELL", "btnOneShot", "btnReadAll", "btnWriteAll"}},
    {"mnuSA56004",
     2,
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
     2,
     0,
     {"btnCapability", "btnReadCON", "btnWriteCON", "btnReadUBT", "btnWriteUBT", "btnReadLBT",
      "btnWriteLBT", "btnReadCAT", "btnWriteCT", "btnLocalTemp", "btnReadID", "btnDeviceID",
      "btnReadSMBus", "btnWriteSMBus", "btnReadAll", "btnWriteAll"}},
    {"mnuSE98",
     2,
     1,
     {"btnCapability", "btnReadCON", "btnWriteCON", "btnReadUBT", "btnWriteUBT", "btnReadLBT",
      "btnWriteLBT", "btnReadCAT", "btnWriteCT", "btnLocalTemp", "btnReadID", "btnDeviceID",
      "btnReadSMBus", "btnWriteSMBus", "btnReadAll", "btnWriteAll"}},
    {"mnuPCA9541",
     2,
     0,
     {"btnReadReg0", "btnWriteReg0", "btnReadReg1", "btnWriteReg1", "btnReadReg2"}},
};
} // namespace

class SensorButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void everyButtonSucceeds();
};

// Every window gets its own LauncherRig, so nothing opened, chosen or sent for one window carries
// over to the next.
void SensorButtonsTest::everyButtonSucceeds() {
    const QString success = statusText(Status::Success);
    for (const Window& window : windows) {
        LauncherRig rig;
        // QVERIFY stops the test at once if the adapter index cannot be chosen.
        QVERIFY(catalog::chooseAdapter(*rig.frame, window.adapter));
        rig.trigger(window.item);
        // newest() is taken as the window the trigger just opened; the address choice and all
        // clicks below act on it.
        DeviceWindow* w = rig.newest();
        // The address is chosen before any click, so every button talks to the bench chip at that
        // list item.
        choose(w, "cmbAddress", window.addressIndex);
        for (const QString& name : window.buttons) {
            // The warning is cleared before each click, so the status compared below can only come
            // from this button.
            rig.frame->ResetWarning();
            // The frame count is taken before the click, so the next check proves this button sent
            // at least one frame.
            const auto before = rig.outFrames().size();
            control<QPushButton>(w, name)->click();
            // The failure message names the window and the button, for example "mnuPCT2075
            // btnReadTemp".
            QVERIFY2(rig.outFrames().size() > before, qPrintable(window.item + (" " + name)));
            QVERIFY2(rig.status() == success, qPrintable(window.item + (" " + name)));
        }
        // Everything is closed before the loop builds the rig for the next window.
        rig.closeAll();
    }
}

QTEST_MAIN(SensorButtonsTest)
#include "sensor_buttons_qtest.moc"
