// Device > "Universal Modes" > "User Definable Device" in Kelmora's frame window on the default
// bench: one window, brought forward by a second click, its menus in the frame's menu bar, a
// fresh one after it was closed, and the bench's 256-register chip read through it.

#include "emulator/RegisterChip.h"
#include "support/LauncherRig.h"
#include "tools/Longi2c.h"
#include "ui/blocks/HexByteEdit.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace kelmora;

namespace {
QString statusText(TAdapterStatus status) {
    return QString::fromStdString(i2cStatusTable().panelText(status));
}
} // namespace

class DeviceLauncherTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void oneWindowBroughtForward();

private:
    QTemporaryDir settings_;
};

void DeviceLauncherTest::oneWindowBroughtForward() {
    LauncherRig rig;
    QAction* item = rig.item("UserDefinableDevice");
    QCOMPARE(item->text(), QString("User Definable Device"));
    QVERIFY(rig.frame->mnuUniversalModes->actions().contains(item));
    QVERIFY(!rig.frame->mnuClose->isEnabled());
    rig.trigger("UserDefinableDevice");
    QPointer<TfrmLongI2C> first = frmLongI2C;
    QVERIFY(first);
    QVERIFY(rig.frame->mnuClose->isEnabled());
    QVERIFY(first->subWindow()->isMaximized());
    QCOMPARE(first->windowTitle(), QString("User Definable Device"));
    QVERIFY(rig.frame->menuBar()->actions().contains(first->mnuFile->menuAction()));
    QVERIFY(rig.frame->menuBar()->actions().contains(first->mnuEdit->menuAction()));
    rig.trigger("UserDefinableDevice");
    QCOMPARE(frmLongI2C.data(), first.data());
    QCOMPARE(rig.frame->deviceWindowCount(), 1);

    // The bench's chip at 60 with auto-increment: a block write and read come back whole.
    auto& chip = dynamic_cast<RegisterChip&>(*rig.kit.adapter(0).i2c().deviceAt(0x30));
    first->edtAddress->setText("60");
    for (int reg = 0; reg < 256; ++reg)
        first->setCellOf(reg,
                         QStringLiteral("%1").arg(reg ^ 0x5A, 2, 16, QLatin1Char('0')).toUpper());
    first->btnWrite->click();
    QCOMPARE(rig.status(), statusText(Status::Success));
    QCOMPARE(chip.reg(0xFF), 0xFF ^ 0x5A);
    chip.setReg(0x80, 0x11);
    first->btnRead->click();
    QCOMPARE(rig.status(), statusText(Status::Success));
    QCOMPARE(first->cellOf(0x80), QString("11"));
    QCOMPARE(first->cellOf(0x81), QString("DB"));

    // Closed, the item opens a fresh window.
    first->DeviceModified = false;
    first->mnuCloseClick();
    QTest::qWait(0);
    flushDeletes();
    QVERIFY(!first);
    QVERIFY(!rig.frame->mnuClose->isEnabled());
    rig.trigger("UserDefinableDevice");
    QVERIFY(frmLongI2C);
    QCOMPARE(frmLongI2C->cellOf(0x80), QString("FF"));
}

QTEST_MAIN(DeviceLauncherTest)
#include "device_launcher_test.moc"
