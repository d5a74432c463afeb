// How Kelmora's launcher shows the windows of the memories and the tools: when a window is first
// shown (the 64 KB EEPROM window before it is set up, every other one after), and how a click on
// the item of an open window brings it back (the expert window as the user left it, the
// user-definable device maximised again, the memories a new maximised window each time).

#include "launchers/Catalog.h"
#include "support/LauncherRig.h"
#include "tools/MemoryWindow.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QTest>

#include <map>

using namespace kelmora;

namespace {
// The caption every device window has at the moment it is first shown.
class CaptionAtShow : public QObject {
public:
    CaptionAtShow() { qApp->installEventFilter(this); }
    ~CaptionAtShow() override { qApp->removeEventFilter(this); }
    std::map<const QObject*, QString> captions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<DeviceWindow*>(watched))
                captions.emplace(window, window->windowTitle());
        return false;
    }
};
} // namespace

class WindowShowingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void memoriesShownAfterTheyAreSetUp();
    void itemOfAnOpenWindow_data();
    void itemOfAnOpenWindow();

private:
    QTemporaryDir settings_;
};

void WindowShowingTest::memoriesShownAfterTheyAreSetUp() {
    LauncherRig rig(false);
    CaptionAtShow shown;
    for (const catalog::Entry& entry : catalog::memoryCatalog()) {
        shown.captions.clear(); // a new window may take a closed one's address
        rig.trigger(entry.item);
        auto* window = qobject_cast<MemoryWindow*>(rig.frame->activeDeviceWindow());
        QVERIFY2(window, entry.item);
        QVERIFY2(window->subWindow()->isMaximized(), entry.item);
        const auto& size = std::get<catalog::MemoryWindowSize>(entry.variant);
        const bool shownFirst = size.eeprom && size.size == 65536;
        QVERIFY2(shown.captions.count(window), entry.item);
        QVERIFY2((shown.captions[window] == window->windowTitle()) != shownFirst,
                 qPrintable(QStringLiteral("%1 shown as \"%2\"")
                                .arg(window->windowTitle(), shown.captions[window])));
        rig.closeAll();
    }
}

void WindowShowingTest::itemOfAnOpenWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("sameWindow");
    QTest::addColumn<bool>("maximised"); // after the user restored the first window
    QTest::newRow("expert mode") << "mnuExpert" << true << false;
    QTest::newRow("user-definable device") << "UserDefinableDevice" << true << true;
    QTest::newRow("small EEPROM") << "mnu16B" << false << true;
    QTest::newRow("64 KB EEPROM") << "mnu64Kx8" << false << true;
    QTest::newRow("large RAM") << "mnuRAM_512K_bit" << false << true;
}

void WindowShowingTest::itemOfAnOpenWindow() {
    QFETCH(QString, item);
    QFETCH(bool, sameWindow);
    QFETCH(bool, maximised);
    LauncherRig rig(false);
    rig.trigger(qPrintable(item));
    QPointer<DeviceWindow> first = rig.frame->activeDeviceWindow();
    QVERIFY(first && first->subWindow()->isMaximized());
    first->subWindow()->showNormal();
    QVERIFY(!first->subWindow()->isMaximized());

    rig.trigger(qPrintable(item));
    DeviceWindow* second = rig.frame->activeDeviceWindow();
    QCOMPARE(second == first.data(), sameWindow);
    QCOMPARE(rig.frame->deviceWindowCount(), sameWindow ? 1 : 2);
    QCOMPARE(second->subWindow()->isMaximized(), maximised);
    if (auto* memory = qobject_cast<MemoryWindow*>(first.data()))
        memory->MemoryModified = false;
}

QTEST_MAIN(WindowShowingTest)
#include "window_showing_test.moc"
