// The Device menu's I/O expander items: the window each opens (once or on every click), its
// caption, address list, selected address, hidden groups and unit address; a second item of an
// open window; and windows of one class created per click keeping their own chips. (The default
// bench serving every window is the catalog check's.)

#include "shell/Main.h"
#include "support/LauncherRig.h"

#include "panels/expanders/PCA9670.h"
#include "panels/expanders/PCA9671.h"
#include "panels/expanders/Pca9536.h"
#include "panels/expanders/Pca9554.h"
#include "panels/expanders/Pca9555.h"
#include "panels/expanders/Pca9556.h"
#include "ui/blocks/AddressSelector.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace kelmora;

namespace {
// Collects every entry text of a combo box in order, so a whole address list can be compared with
// an Item's expected list in one QCOMPARE; an empty box gives an empty list.
QStringList items(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// Builds the even addresses from first to last inclusive, stepping by 2, in the 0xNN form the
// lists show: 0x4E is formatted as "4e", uppercased to "0X4E", and the prefix is put back to "0x",
// giving "0x4E". range(0x40, 0x4E) yields eight entries, and a last below first yields none.
QStringList range(int first, int last) {
    QStringList out;
    for (int a = first; a <= last; a += 2)
        out << QStringLiteral("0x%1")
                   .arg(a, 2, 16, QLatin1Char('0'))
                   .toUpper()
                   .replace(QLatin1String("0X"), QLatin1String("0x"));
    return out;
}

// One row per menu item. perClick says whether each click makes a new window; selected is the
// expected index in the address list; hidden is the expected state of the device ID and software
// reset groups; unitAddress and unitValue give the shared address the launcher should set and its
// value.
struct Item {
    const char* menu;
    const char* name;
    const char* caption; // the item's
    const char* form;
    bool perClick;
    const char* windowCaption;
    QStringList addresses; // empty: lblAddress
    int selected;
    // Checked against lblAddress only when addresses is empty; rows with a list leave it null.
    const char* fixedAddress;
    bool hidden;
    // Null when the launcher sets no shared address, and both checks on it are then skipped.
    std::uint8_t* unitAddress;
    int unitValue;
};

// The rows are built once, on the first call, as a function-local static. Selected indexes count
// through the joined lists: in pca9554 the eight entries 0x40–0x4E take 0–7, so index 8 is 0x70
// and 16 is 0xE0, the unit values of PCA9534 and PCA9538.
const std::vector<Item>& table() {
    const QStringList pca9554 = range(0x40, 0x4E) + range(0x70, 0x7E) + range(0xE0, 0xE6);
    const QStringList pca9555 = range(0x40, 0x4E) + range(0xE8, 0xEE);
    const QStringList pca9670 = range(0x20, 0x5E) + range(0xA0, 0xCE) + range(0xE0, 0xEE);
    const QStringList pca9672 =
        range(0x20, 0x26) + range(0x30, 0x36) + range(0x40, 0x46) + range(0x50, 0x56);
    const QStringList pca9673 = QStringList{"0x20"} + range(0x2A, 0x2E) + range(0x38, 0x3E) +
                                range(0x48, 0x4E) + range(0x58, 0x5E);
    const QStringList pca9674a = range(0x02, 0x1E) + range(0x60, 0x9E) + range(0xD0, 0xDE) +
                                 range(0xF0, 0xF6) + range(0xFA, 0xFE);
    const QStringList pcf8574 = range(0x40, 0x4E);
    const QStringList pcf8574a = range(0x70, 0x7E);
    const char* four = "4-bit I/O Expanders";
    const char* eight = "8-bit I/O Expanders";
    const char* sixteen = "16-bit I/O Expanders";
    // Pointers to the class-wide DeviceAddress members, so a test can zero them before a click and
    // read them after it.
    std::uint8_t* a54 = &Pca9554::DeviceAddress;
    std::uint8_t* a55 = &Pca9555::DeviceAddress;
    const char* c54 = "PCA9534/PCA9538/PCA9554/PCA9554A I/O Expanders";
    const char* c55 = "PCA9535/PCA9555/PCA9539 16-bit I/O Expander";
    const char* c56 = "PCA9556 / PCA9557 I/O Expanders";
    const char* c36 = "PCA9536 / PCA9537 I/O Expanders";
    static const std::vector<Item> rows{
        {four,
         "mnuPCA9536",
         "PCA9536",
         "TfrmPCA9536",
         false,
         c36,
         {},
         -1,
         "0x82",
         false,
         nullptr,
         0},
        {four,
         "mnuPCA9537",
         "PCA9537",
         "TfrmPCA9536",
         false,
         c36,
         {},
         -1,
         "0x92",
         false,
         nullptr,
         0},
        {eight, "mnuPCA8574", "PCA8574", "TfrmPCA9670", true, "PCA8574 8-bit IO Expander", pcf8574,
         0, nullptr, true, nullptr, 0},
        {eight, "mnuPCA8574A", "PCA8574A", "TfrmPCA9670", true, "PCA8574A 8-bit IO Expander",
         pcf8574a, 0, nullptr, true, nullptr, 0},
        {eight, "mnuPCA9534", "PCA9534", "TfrmPCA9554", false, c54, pca9554, 8, nullptr, false, a54,
         0x70},
        {eight, "mnuPCA9538", "PCA9538", "TfrmPCA9554", false, c54, pca9554, 16, nullptr, false,
         a54, 0xE0},
        {eight, "mnuPCA9554", "PCA9554", "TfrmPCA9554", false, c54, pca9554, 0, nullptr, false, a54,
         0x40},
        {eight, "mnuPCA9554A", "PCA9554A", "TfrmPCA9554", false, c54, pca9554, 8, nullptr, false,
         a54, 0x70},
        {eight, "mnuPCA9556", "PCA9556", "TfrmPCA9556", false, c56, range(0x30, 0x3E), 0, nullptr,
         false, &Pca9556::DeviceAddress, 0x30},
        {eight, "mnuPCA9557", "PCA9557", "TfrmPCA9556", false, c56, range(0x30, 0x3E), 0, nullptr,
         false, &Pca9556::DeviceAddress, 0x30},
        {eight, "mnuPCA9670", "PCA9670", "TfrmPCA9670", true, "PCA9670 8-bit IO Expander", pca9670,
         0, nullptr, false, nullptr, 0},
        {eight, "mnuPCA9672", "PCA9672", "TfrmPCA9670", true, "PCA9672 8-bit I/O Expander", pca9672,
         0, nullptr, false, nullptr, 0},
        {eight, "mnuPCA9674", "PCA9674", "TfrmPCA9670", true, "PCA9674 8-bit I/O Expander", pca9670,
         0, nullptr, false, nullptr, 0},
        {eight, "mnuPCA9674A", "PCA9674A", "TfrmPCA9670", true, "PCA9674A 8-bit I/O Expander",
         pca9674a, 0, nullptr, false, nullptr, 0},
        {eight, "mnuPCF8574", "PCF8574", "TfrmPCA9670", true, "PCF8574 8-bit I/O Expander", pcf8574,
         0, nullptr, true, nullptr, 0},
        {eight, "mnuPCF8574A", "PCF8574A", "TfrmPCA9670", true, "PCF8574A 8-bit I/O Expander",
         pcf8574a, 0, nullptr, true, nullptr, 0},
        {sixteen, "mnuPCA8575", "PCA8575", "TfrmPCA9671", true, "PCA8575 16-bit I/O Expander",
         pcf8574, 0, nullptr, true, nullptr, 0},
        {sixteen, "mnuPCA9535", "PCA9535", "TfrmPCA9555", false, c55, pca9555, 0, nullptr, false,
         a55, 0x40},
        {sixteen, "mnuPCA9539", "PCA9539", "TfrmPCA9555", false, c55, pca9555, 8, nullptr, false,
         a55, 0xE8},
        {sixteen, "mnuPCA9555", "PCA9555", "TfrmPCA9555", false, c55, pca9555, 0, nullptr, false,
         a55, 0x40},
        {sixteen, "mnuPCA9671", "PCA9671", "TfrmPCA9671", true, "PCA9671 16-bit I/O Expander",
         pca9670, 0, nullptr, false, nullptr, 0},
        {sixteen, "mnuPCA9673", "PCA9673", "TfrmPCA9671", true, "PCA9673 16-bit I/O Expander",
         pca9673, 0, nullptr, false, nullptr, 0},
        {sixteen, "mnuPCA9675", "PCA9675", "TfrmPCA9671", true, "PCA9675 16-bit I/O Expander",
         pca9670, 0, nullptr, false, nullptr, 0},
        {sixteen, "mnuPCF8575", "PCF8575", "TfrmPCA9671", true, "PCF8575 16-bit I/O Expander",
         pcf8574, 0, nullptr, true, nullptr, 0},
    };
    return rows;
}
} // namespace

class ExpanderLaunchersTest : public QObject {
    Q_OBJECT
private slots:
    // Hands the temporary directory to isolateSettings before any test runs; as a member it lives
    // as long as the test object.
    void initTestCase() { isolateSettings(settings_); }
    void launchers_data();
    void launchers();
    void secondItemOfAnOpenWindow();
    void windowsPerClickKeepTheirOwnChips();

private:
    QTemporaryDir settings_;
};

// One data row per table entry, named after its menu item and carrying only the index; launchers()
// looks the row up again in table().
void ExpanderLaunchersTest::launchers_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < table().size(); ++i)
        QTest::newRow(table()[i].name) << int(i);
}

void ExpanderLaunchersTest::launchers() {
    QFETCH(int, index);
    const Item& item = table()[static_cast<std::size_t>(index)];
    // Each row gets its own rig, so every check starts with no device window open.
    LauncherRig rig;
    QMenu* menu =
        rig.frame->deviceMenu({QStringLiteral("I/O Expanders"), QString::fromUtf8(item.menu)});
    QVERIFY(menu);
    auto* action = menu->findChild<QAction*>(QString::fromUtf8(item.name));
    QVERIFY(action && menu->actions().contains(action));
    QCOMPARE(action->text(), QString::fromUtf8(item.caption));
    // Cascade is off while no device window exists; the same item is checked on again once the
    // click has opened one.
    QVERIFY(!rig.frame->WindowCascadeItem->isEnabled());
    // Zeroing the shared address first means the later comparison with unitValue shows the
    // launcher wrote it.
    if (item.unitAddress)
        *item.unitAddress = 0;
    rig.trigger(item.name);
    // Exactly one window after the first click, whether or not the item opens one per click.
    QCOMPARE(rig.frame->deviceWindowCount(), 1);
    DeviceWindow* window = rig.newest();
    // className includes the namespace, so the expected name is "kelmora::" followed by the form's
    // class name.
    QCOMPARE(window->metaObject()->className(), QByteArray("kelmora::") + item.form);
    QCOMPARE(window->windowTitle(), QString::fromUtf8(item.windowCaption));
    QCOMPARE(window->subWindow()->windowTitle(), QString::fromUtf8(item.windowCaption));
    QVERIFY(rig.frame->WindowCascadeItem->isEnabled() && rig.frame->mnuCloseAll->isEnabled());
    // Windows with a single address show it in lblAddress; the others list their choices in
    // cmbAddress.
    if (item.addresses.isEmpty()) {
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblAddress"))->text(),
                 QString::fromUtf8(item.fixedAddress));
    } else {
        auto* list = window->findChild<AddressSelector*>(QStringLiteral("cmbAddress"));
        QCOMPARE(items(list), item.addresses);
        QCOMPARE(list->currentIndex(), item.selected);
    }
    // A group the window lacks is skipped; where present, it must be hidden exactly when the row's
    // hidden flag is set.
    for (const char* group : {"grbDeviceID", "grbSoftwareReset"})
        if (auto* box = window->findChild<QGroupBox*>(QString::fromUtf8(group)))
            QCOMPARE(box->isHidden(), item.hidden);
    if (item.unitAddress)
        QCOMPARE(int(*item.unitAddress), item.unitValue);
    // A second click of the same item adds a window only for per-click items; the others keep
    // their one window.
    rig.trigger(item.name);
    QCOMPARE(rig.frame->deviceWindowCount(), item.perClick ? 2 : 1);
}

void ExpanderLaunchersTest::secondItemOfAnOpenWindow() {
    LauncherRig rig;
    // PCA9538 opens the TfrmPCA9554 window at list entry 16, 0xE0, and writes that into the shared
    // address.
    rig.trigger("mnuPCA9538");
    auto* window = frmPCA9554.data();
    QCOMPARE(window->cmbAddress->currentText(), QStringLiteral("0xE0"));
    QCOMPARE(Pca9554::DeviceAddress, 0xE0);
    // The PCA9554 item brings back the same window but selects its own entry, 0x40, and updates
    // the shared address with it.
    rig.trigger("mnuPCA9554");
    QCOMPARE(frmPCA9554.data(), window);
    QCOMPARE(window->cmbAddress->currentText(), QStringLiteral("0x40"));
    QCOMPARE(Pca9554::DeviceAddress, 0x40);
    // PCA9537 and PCA9536 share TfrmPCA9536, so the two clicks add one window; the label shows the
    // address of the later click, 0x82.
    rig.trigger("mnuPCA9537");
    rig.trigger("mnuPCA9536");
    QCOMPARE(rig.frame->deviceWindowCount(), 2);
    QCOMPARE(frmPCA9536->lblAddress->text(), QStringLiteral("0x82"));
    // Closing a window empties its form variable; the next click opens a fresh one.
    window->subWindow()->close();
    // Pending deferred deletions are flushed so the closed window is destroyed and the QPointer
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frmPCA9554.isNull());
    // A fresh window opened from PCA9534 starts at that item's entry, 0x70.
    rig.trigger("mnuPCA9534");
    QVERIFY(frmPCA9554 && frmPCA9554.data() != nullptr);
    QCOMPARE(frmPCA9554->cmbAddress->currentText(), QStringLiteral("0x70"));
}

void ExpanderLaunchersTest::windowsPerClickKeepTheirOwnChips() {
    LauncherRig rig;
    // Three clicks of a per-click item open three windows; frmPCA9670 follows the newest, so first
    // and second hold different windows.
    rig.trigger("mnuPCF8574");
    auto* first = frmPCA9670.data();
    rig.trigger("mnuPCF8574");
    rig.trigger("mnuPCF8574");
    auto* second = frmPCA9670.data();
    QVERIFY(first != second);
    QCOMPARE(rig.frame->deviceWindowCount(), 3);
    // Index 7 of the PCF8574 list is 0x4E, the last of 0x40–0x4E; the first window stays at index
    // 0, 0x40.
    second->cmbAddress->select(7); // the PCF8574 of the bench at 4E
    // Clearing the log leaves only the frames caused by the two typed values.
    rig.kit.frameLog().clear();
    auto* field = second->findChild<QLineEdit*>(QStringLiteral("edtWrite"));
    field->selectAll();
    // Typing replaces the selected text, so each field ends up holding exactly the two typed
    // digits.
    QTest::keyClicks(field, QStringLiteral("3C"));
    auto* other = first->findChild<QLineEdit*>(QStringLiteral("edtWrite"));
    other->selectAll();
    QTest::keyClicks(other, QStringLiteral("81"));
    const auto frames = rig.kit.frameLog().outFrames();
    // Four keystrokes give two frames, each ending with its window's address and byte: 0x4E with
    // 0x3C from the newest window, then 0x40 with 0x81 from the first, so each window writes to
    // its own chip.
    QCOMPARE(frames.size(), std::size_t(2));
    QCOMPARE(frames[0], (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x01, 0x4E, 0x3C}));
    QCOMPARE(frames[1], (std::vector<std::uint8_t>{0x01, 0x00, 0x00, 0x01, 0x40, 0x81}));
    QCOMPARE(other->text(), QStringLiteral("81"));
    QCOMPARE(field->text(), QStringLiteral("3C"));
    // The selection made in the newest window left the first window's list untouched.
    QCOMPARE(first->cmbAddress->currentText(), QStringLiteral("0x40"));
    // Closing an older window empties the form variable too.
    first->subWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frmPCA9670.isNull());
    // The two later windows stay open.
    QCOMPARE(rig.frame->deviceWindowCount(), 2);
}

QTEST_MAIN(ExpanderLaunchersTest)
#include "expander_launchers_test.moc"
