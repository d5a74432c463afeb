// The Device menu's items of the constant-current drivers and the display driver: where each
// stands and its caption, the window it opens (once, or anew on every click), that it sets
// nothing in the window, and the frame's dialogs the display driver window uses.

#include "panels/led/PCA9955.h"
#include "panels/led/PCA9955A.h"
#include "panels/led/PCA9956A.h"
#include "panels/led/Saa1064.h"
#include "support/Controls.h"
#include "support/LauncherRig.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/HexByteEdit.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kelmora;

namespace {
// Drives the Device menu's constant-current and display driver items through a LauncherRig and
// checks what they open. The entries table gives, for each item, its object name, its sub-menu
// under "LED Blinkers and Dimmers", its caption, a getter for the form variable the launcher
// fills, the window title, and whether every click makes a new window. Each test builds its own
// rig, triggers items by name, then reads the form variables and their controls. Reads therefore
// come only after the trigger that set the variable. The tests expect a closed window's form
// variable to read empty once deletes are flushed.
struct Entry {
    const char* item;
    const char* menu;
    const char* caption;
    std::function<DeviceWindow*()> form;
    const char* title;
    bool perClick;
};

// The form getter is a lambda so that it reads the variable when the check runs, after the latest
// click has set it. perClick is true only for the PCA9955A. Its two clicks must add two windows,
// and each other entry's clicks must add one.
const Entry entries[] = {
    {"mnuPCA9955", "16-bit Devices", "PCA9955 16-channel  Constant Current LED Driver",
     [] { return frmPCA9955.data(); }, "PCA9955 Sixteen-bit Constant Current LED drivers", false},
    {"mnuPCA9955A", "16-bit Devices", "PCA9955A 16-channel  Constant Current LED Driver",
     [] { return frmPCA9955A.data(); },
     "PCA9955A  16-channel Fm+ I2C-bus 57 mA/20 V constant current LED driver", true},
    {"mnuPCA9956A", "24-bit Devices", "PCA9956A  57 mA/20 V constant current LED driver",
     [] { return frmPCA9956A.data(); }, "PCA9956A  24-bit 57 mA/20 V constant current LED driver",
     false},
    {"mnuSAA1064", "LED Driver", "SAA1064 LED Driver", [] { return frmSAA1064.data(); },
     "SAA1064 LED Driver", false},
};
} // namespace

class ConstantCurrentLaunchersTest : public QObject {
    Q_OBJECT
private slots:
    void itemsOpenTheirWindows();
    void launchersSetNothing();
    void eachPca9955aClickOpensAnIndependentWindow();
    void displayDriverUsesTheFrameDialogs();
    void pagesFitTheFrameAtItsDefaultSize();
};

// Each entry is clicked twice. The first click must leave a maximised, active window with the
// entry's title and enable mnuClose. After the second click, the form variable still equals the
// first window only for once-windows. Example: with before = 3, the PCA9955A ends at 5 and the
// others at 4.
void ConstantCurrentLaunchersTest::itemsOpenTheirWindows() {
    LauncherRig rig;
    for (const Entry& entry : entries) {
        QMenu* menu = rig.frame->deviceMenu(
            {QStringLiteral("LED Blinkers and Dimmers"), QString::fromUtf8(entry.menu)});
        QVERIFY2(menu, entry.menu);
        QAction* item = rig.item(entry.item);
        QVERIFY2(menu->actions().contains(item), entry.item);
        QCOMPARE(item->text(), QString::fromUtf8(entry.caption));
        const int before = rig.frame->deviceWindowCount();
        rig.trigger(entry.item);
        DeviceWindow* window = entry.form();
        QVERIFY2(window, entry.item);
        QCOMPARE(window->windowTitle(), QString::fromUtf8(entry.title));
        QCOMPARE(rig.frame->activeDeviceWindow(), window);
        QVERIFY(window->subWindow()->isMaximized());
        QVERIFY(rig.frame->mnuClose->isEnabled());
        rig.trigger(entry.item);
        QCOMPARE(rig.frame->deviceWindowCount(), before + (entry.perClick ? 2 : 1));
        QCOMPARE(entry.form() == window, !entry.perClick);
        QCOMPARE(rig.frame->activeDeviceWindow(), entry.form());
    }
    // Closing a once-window empties its form variable; the next click makes a fresh one.
    frmPCA9956A->closeWindow();
    // The form variable is checked only after flushDeletes has run, and the next click must then
    // create a new window.
    flushDeletes();
    QVERIFY(!frmPCA9956A);
    rig.trigger("mnuPCA9956A");
    QVERIFY(frmPCA9956A);
}

// Values set before the second round of clicks must survive it, so reopening an existing
// once-window resets none of them. Combo index 4 on the PCA9956A is expected to give DeviceAddress
// 0x0A. Index 2 on the SAA1064 is expected to give 0x74.
void ConstantCurrentLaunchersTest::launchersSetNothing() {
    LauncherRig rig;
    rig.trigger("mnuPCA9955");
    type(frmPCA9955, "edtAddress", "B0");
    rig.trigger("mnuPCA9956A");
    choose(frmPCA9956A, "cmbAddress", 4);
    rig.trigger("mnuSAA1064");
    choose(frmSAA1064, "cmbAddress", 2);
    rig.trigger("mnuPCA9955");
    rig.trigger("mnuPCA9956A");
    rig.trigger("mnuSAA1064");
    QCOMPARE(text(frmPCA9955, "edtAddress"), QStringLiteral("B0"));
    QCOMPARE(frmPCA9956A->DeviceAddress(), 0x0A);
    QCOMPARE(control<QComboBox>(frmPCA9956A, "cmbAddress")->currentIndex(), 4);
    QCOMPARE(Saa1064::DeviceAddress, 0x74);
}

// Two PCA9955A windows keep separate state. A slider moved in the first leaves the second at 0,
// and index 9 gives the second 0x14 while the first keeps 0x02. Once the newer window closes,
// frmPCA9955A reads empty although the first window lives on.
void ConstantCurrentLaunchersTest::eachPca9955aClickOpensAnIndependentWindow() {
    LauncherRig rig;
    rig.trigger("mnuPCA9955A");
    QPointer<TfrmPCA9955A> first = frmPCA9955A;
    rig.trigger("mnuPCA9955A");
    QPointer<TfrmPCA9955A> second = frmPCA9955A;
    QVERIFY(first && second && first != second);
    control<QSlider>(first, "trbDC1")->setValue(200);
    choose(second, "cmbAddress", 9);
    QCOMPARE(control<QSlider>(second, "trbDC1")->value(), 0);
    QCOMPARE(first->DeviceAddress(), 0x02);
    QCOMPARE(second->DeviceAddress(), 0x14);
    QCOMPARE(int(second->RegisterImage()[0x09]), 0);
    // Closing the newest leaves the older one working.
    second->closeWindow();
    flushDeletes();
    QVERIFY(!frmPCA9955A);
    QVERIFY(first);
    QCOMPARE(control<QSlider>(first, "trbDC1")->value(), 200);
}

// Each file dialog is answered from rig.dialogs.files, so one path is queued before each call.
// Saving must go through the frame's SavMemory with a Mem-file filter. Opening must go through
// opnDialog, whose fileName is then empty, and the window takes the file name as its title.
void ConstantCurrentLaunchersTest::displayDriverUsesTheFrameDialogs() {
    LauncherRig rig;
    QTemporaryDir dir;
    rig.trigger("mnuSAA1064");
    rig.dialogs.files.push_back({dir.filePath(QStringLiteral("one.mem"))});
    QVERIFY(frmSAA1064->mnuSaveAsClick());
    QCOMPARE(rig.frame->SavMemory.title, QStringLiteral("Save SAA1064 Data As"));
    QCOMPARE(rig.dialogs.fileDialogs.back().filter,
             QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*"));
    rig.dialogs.files.push_back({dir.filePath(QStringLiteral("one.mem"))});
    frmSAA1064->mnuOpenExecute();
    QCOMPARE(rig.frame->opnDialog.title, QStringLiteral("Open SAA1064 Data File"));
    QVERIFY(rig.frame->opnDialog.fileName.isEmpty());
    QCOMPARE(frmSAA1064->windowTitle(), QStringLiteral("one.mem"));
}

void ConstantCurrentLaunchersTest::pagesFitTheFrameAtItsDefaultSize() {
    // Every group of every page stands whole on its page, none scrolled out of sight, with the
    // window maximised in the frame at its default size.
    // In the program's own style, which sets the sizes of the controls.
    prepareKelmoraApplication(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    // The style is applied before the rig builds the frame, so the measured controls have the
    // program's sizes.
    LauncherRig rig;
    // 1024 x 720 is the default frame size that every page must fit.
    rig.frame->resize(1024, 720);
    // The SAA1064 is not in this list, so its window's pages are not measured.
    for (const char* item : {"mnuPCA9955", "mnuPCA9955A", "mnuPCA9956A"}) {
        rig.trigger(item);
        DeviceWindow* window = rig.newest();
        QVERIFY(window->subWindow()->isMaximized());
        auto* pages = control<QTabWidget>(window, "pagRegisters");
        for (int n = 0; n < pages->count(); ++n) {
            pages->setCurrentIndex(n);
            // Processing events lets the newly shown page lay out before its geometry is read.
            QCoreApplication::processEvents();
            QWidget* page = pages->widget(n);
            const QString where = QStringLiteral("%1 %2").arg(item, pages->tabText(n));
            // A scroll area on the page or inside it could hide overflowing groups, so none may
            // exist.
            QVERIFY2(!qobject_cast<QScrollArea*>(page) &&
                         page->findChildren<QScrollArea*>().isEmpty(),
                     qPrintable(where));
            // The window itself stands whole in the frame: the frame does not scroll it.
            QWidget* view = window->subWindow()->mdiArea()->viewport();
            QVERIFY2(
                view->rect().contains(QRect(window->mapTo(view, QPoint(0, 0)), window->size())),
                qPrintable(where + QStringLiteral(": the window needs %1 x %2")
                                       .arg(window->minimumSizeHint().width())
                                       .arg(window->minimumSizeHint().height())));
            // Each group must lie wholly within its page and be at least its minimum size hint in
            // both width and height.
            for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
                const QRect at(group->mapTo(page, QPoint(0, 0)), group->size());
                const QString what = where + QStringLiteral(": ") + group->title();
                QVERIFY2(page->rect().contains(at), qPrintable(what));
                QVERIFY2(group->height() >= group->minimumSizeHint().height(), qPrintable(what));
                QVERIFY2(group->width() >= group->minimumSizeHint().width(), qPrintable(what));
            }
        }
        // Every item is measured with only its own window open in the frame.
        rig.closeAll();
    }
}

// QTEST_MAIN creates the QApplication that prepareKelmoraApplication receives through the cast.
QTEST_MAIN(ConstantCurrentLaunchersTest)
#include "constant_current_launchers_qtest.moc"
