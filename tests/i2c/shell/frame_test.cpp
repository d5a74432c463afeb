// Kelmora's frame window: start-up, menus, status bar, settings, window items, the device-window
// contract, the File and Help items.

#include "support/KelmoraBench.h"

#include "emulator/ChipModels.h"
#include "shell/Bitrate.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStyle>
#include <QTest>
#include <QUrl>

using namespace kelmora;

namespace {
// Qt Test cases that start the frame window through a KelmoraBench and check it through its named
// actions and menus, its status panels, the frames sent to emulated adapters and the dialogs the
// bench records. Each test builds its own bench, so the frame, the adapters and the dialog record
// live only for that test. Settings go to a temporary folder once in initTestCase and are cleared
// before each test by init, so stored ShowSplash and ShowWarning values never carry over between
// cases. Menus are flattened by captions() into lists with "-" for separators, and ItemRow tables
// list the expected object name, caption and enabled state of each action. FirstPaint filters
// every application event to take a snapshot of the bench at the frame's first paint.
struct ItemRow {
    // Object name looked up with findChild on the frame, so it must match exactly.
    const char* name;
    const char* caption;
    // Expected isEnabled() right after start, before any device window is open.
    bool enabled;
};

// What the frame window's first paint met: how many frames had gone to the adapters by then,
// whether the link had registered with the kit, and the hardware panel's text.
class FirstPaint : public QObject {
public:
    // Filtering on qApp rather than the frame sees paint events for every child widget, and the
    // filter can already be in place before start() creates the frame.
    explicit FirstPaint(KelmoraBench& bench) : bench_(bench) { qApp->installEventFilter(this); }
    // Latched on the first matching paint, so the remaining fields keep what that paint saw and
    // later paints change nothing.
    bool seen = false;
    std::size_t framesSent = 0;
    bool linkRegistered = false;
    QString hardwarePanel;

protected:
    // A paint of any widget whose top-level window is the frame counts. bench_.frame is tested
    // first because the filter runs before start() has created the frame.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!seen && event->type() == QEvent::Paint && widget && bench_.frame &&
            widget->window() == bench_.frame.data()) {
            seen = true;
            framesSent = bench_.outFrames().size();
            linkRegistered = bench_.frame->link().isRegistered();
            // Panel 2 is the hardware panel, as statusBarPanelsStartTexts shows.
            hardwarePanel = bench_.panel(2);
        }
        // Returning false lets every event, paints included, go on to its widget unchanged.
        return false;
    }

private:
    KelmoraBench& bench_;
};

// Separators become "-" so tests can check how items are grouped, and texts keep their '&'
// mnemonics as they are.
QStringList captions(const QMenu* menu) {
    QStringList result;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

} // namespace

class FrameTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        // Runs once before any test, so every frame built later reads and writes settings in the
        // temporary folder.
        isolateSettings(settingsFolder);
        prepareKelmoraApplication(*qApp);
    }
    // Runs before each test, so each one starts as a first start with no stored settings.
    void init() { clearKelmoraSettings(); }

    void startsWithStyleTitleAndCaption() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        QCOMPARE(qApp->property("windowStyle").toString(), QStringLiteral("Slate Classico"));
        QCOMPARE(qApp->property("baseStyle").toString(), QStringLiteral("fusion"));
        QVERIFY(qApp->styleSheet().startsWith(QStringLiteral("/* Slate Classico */")));
        QCOMPARE(applicationTitle(), QStringLiteral("Kelmora Caldrin"));
        // The program's own icon, not the toolkit's logo.
        const QImage own = QIcon(QStringLiteral(":/icons/kelmora.png")).pixmap(32).toImage();
        QVERIFY(!own.isNull());
        QCOMPARE(frame.windowIcon().pixmap(32).toImage(), own);
        QCOMPARE(frame.objectName(), QStringLiteral("frmMain"));
        // The global frmMain pointer must point at the frame that start() returned.
        QCOMPARE(frmMain.data(), &frame);
        QCOMPARE(frame.windowTitle(), QStringLiteral("Kelmora (64-bit)"));
        QVERIFY(qobject_cast<QMdiArea*>(frame.centralWidget()));
        QCOMPARE(frame.I2CFrequency, 100);
        QCOMPARE(frame.I2SCLH, 40);
        QCOMPARE(frame.I2SCLL, 40);
    }

    void linkStartsOnceTheFrameIsOnTheScreen() {
        // Bringing every adapter in step takes a while: the user sees the frame window, its menus
        // and the status bar with its start texts before the link starts.
        KelmoraBench bench;
        bench.addAdapter("QV2000123456");
        bench.addAdapter("QV2100000001");
        // Built before start() so its filter already sees the first paint that start() causes.
        const FirstPaint paint(bench);
        TfrmMain& frame = bench.start();
        QVERIFY2(paint.seen, "the frame window was never painted");
        QVERIFY2(paint.framesSent == 0,
                 qPrintable(QStringLiteral("%1 frames went to the adapters before the frame "
                                           "window was first painted")
                                .arg(paint.framesSent)));
        QVERIFY2(!paint.linkRegistered,
                 "the link registered with the kit before the frame window was first painted");
        // At first paint the hardware panel still shows the start text even though two adapters
        // are attached.
        QCOMPARE(paint.hardwarePanel, html("clRed", "Hardware Not Detected"));
        // The start ran once the frame was painted.
        QVERIFY(frame.link().isRegistered());
        QVERIFY(!bench.outFrames().empty());
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    }

    void startPaintsItsWindowOnceNotPerStatusText() {
        KelmoraBench bench;
        // Shared with other suites; the bench is built here and the check lives in the support
        // code.
        checkStartPaintsItsWindowOnce(bench);
    }

    void statusOfAWindowsOwnWorkShowsAtOnce() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        bench.kit.adapter(id).i2c().add(0x21, makeChip("registers256", bench.clock));
        TfrmMain& frame = bench.start();
        // Builds one closure per address so the list below can hold the same write twice. The chip
        // sits at 0x21, and 0x42 shifted right by one gives 0x21, so writes to 0x42 reach it while
        // 0x40 (0x20) finds nobody.
        const auto write = [&frame](std::uint8_t address) {
            return [&frame, address] { frame.I2CWriteByte(address, 0x05, 0x07); };
        };
        // The success after the failure shows that each status replaces the last one in panel 0
        // rather than sticking.
        checkEachStatusShowsAtOnce(bench,
                                   {{write(0x42), html("clGreen", "Transmission successful")},
                                    {write(0x40), html("clRed", "Address not acknowledged")},
                                    {write(0x42), html("clGreen", "Transmission successful")}});
    }

    // Adds the minimise column that the test below fetches.
    void aFrameShownAgainDoesNotStartAgain_data() { shownAgainRows(); }
    void aFrameShownAgainDoesNotStartAgain() {
        QFETCH(bool, minimise);
        KelmoraBench bench;
        // Checks that showing the frame again, after hiding or minimising it, does not run the
        // start a second time.
        checkShownAgainDoesNotStartAgain(bench, minimise);
    }

    void aFrameShownMinimisedStartsWhenRestored() {
        KelmoraBench bench;
        // A frame first shown minimised runs its start only once it is restored.
        checkShownMinimisedStartsWhenRestored(bench);
    }

    void menusHaveTheirCaptionsStatesAndGroups() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        QStringList top;
        const QList<QAction*> bar = frame.menuBar()->actions();
        for (QAction* action : bar)
            top << action->text();
        // Top-level captions in bar order; Options and Help have no '&' mnemonic.
        QCOMPARE(top, (QStringList{"&File", "&Device", "Options", "&Window", "Help"}));

        // The main Options item "I²C Frequency " has a trailing space and the pop-up's
        // ICFrequency1 has none, so the two captions are told apart exactly.
        const ItemRow items[] = {
            {"mnuClose", "Close", false},
            {"mnuCloseAll", "Close All", false},
            {"mnuExit", "Exit", true},
            {"BitRate", "I\u00b2C Frequency ", true},
            {"mnu3VPower", "Enable 3.3V Output Power", true},
            {"mnu5VPower", "Enable 5V Output Power", true},
            {"mnuIgnoreAck", "Ignore Acknowledge", false},
            {"WindowCascadeItem", "Cascade", false},
            {"WindowTileItem", "Tile", false},
            {"WindowMinimizeItem", "Minimize All", false},
            {"mnuUpdate", "Update Kelmora", true},
            {"mnuUsersGuide", "Open Software User's Guide", true},
            {"mnuOpenHardwareManual", "Hardware User's Guide", true},
            {"mnuQuickStartGuide", "Getting Started Guide", true},
            {"mnuDLLUsersManual", "DLL User's Manual", true},
            {"AboutItem", "&About", true},
            {"ICFrequency1", "I\u00b2C Frequency", true},
            {"Enable33VOutputPower1", "Enable 3.3V Output Power", true},
            {"Enable5VOutputPower1", "Enable 5V Output Power", true},
        };
        for (const ItemRow& row : items) {
            auto* item = frame.findChild<QAction*>(QLatin1String(row.name));
            QVERIFY2(item, row.name);
            QCOMPARE(item->text(), QString::fromUtf8(row.caption));
            QCOMPARE(item->isEnabled(), row.enabled);
            // Disabled items must still be visible, so Close and the Window items show greyed out
            // rather than hidden.
            QVERIFY2(item->isVisible(), row.name);
        }
        QCOMPARE(captions(frame.File1), (QStringList{"Close", "Close All", "-", "Exit"}));
        QCOMPARE(captions(frame.Help1),
                 (QStringList{"Update Kelmora", "-", "Open Software User's Guide",
                              "Hardware User's Guide", "Getting Started Guide", "DLL User's Manual",
                              "-", "&About"}));
        QCOMPARE(captions(frame.mnuPopUpOptions),
                 (QStringList{"I\u00b2C Frequency", "-", "Enable 3.3V Output Power",
                              "Enable 5V Output Power"}));
        QCOMPARE(captions(frame.Device),
                 (QStringList{"EEPROM", "I/O Expanders", "LED Blinkers and Dimmers",
                              "Master Selector (2-to-1 demux)", "Multiplexers/Switches",
                              "Non-volatile Registers", "RAM / FRAM", "Real Time Clocks",
                              "Thermal Management", "Universal Modes"}));
        QCOMPARE(captions(frame.mnuIOExpanders),
                 (QStringList{"4-bit I/O Expanders", "8-bit I/O Expanders", "16-bit I/O Expanders",
                              "24-bit I/O Expanders", "40-bit I/O Expanders"}));
        QCOMPARE(captions(frame.mnuLEDBlinkers),
                 (QStringList{"2-bit Devices", "4-bit Devices", "8-bit Devices", "16-bit Devices",
                              "24-bit Devices", "LED Driver"}));
        // deviceMenu follows captions from the Device menu down, so a path names a submenu at any
        // depth.
        QCOMPARE(frame.deviceMenu({"I/O Expanders", "8-bit I/O Expanders"}),
                 frame.mnu8bitIOExpanders);
        QCOMPARE(frame.deviceMenu({"Universal Modes"}), frame.mnuUniversalModes);
        // An unknown caption gives nullptr rather than a fallback menu.
        QCOMPARE(frame.deviceMenu({"No such menu"}), nullptr);

        // The file dialogs the LED display driver window uses.
        QVERIFY(frame.opnDialog.fileMustExist);
        // The title keeps its trailing space, and the filter is pipe-separated pairs of label and
        // pattern.
        QCOMPARE(frame.SavMemory.title, QStringLiteral("Save "));
        QCOMPARE(frame.SavMemory.filter,
                 QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*"));
        QCOMPARE(frame.SavMemory.defaultExt, QStringLiteral("mem"));
        QVERIFY(frame.SavMemory.overwritePrompt);
    }

    void optionsMenuBeforeAnyAdapter() {
        KelmoraBench bench; // no adapter
        TfrmMain& frame = bench.start();
        // With no adapter the list of connected devices shows a single disabled "No device
        // connected" entry between separators.
        QCOMPARE(captions(frame.mnuOptions),
                 (QStringList{"I\u00b2C Frequency ", "-", "Enable 3.3V Output Power",
                              "Enable 5V Output Power", "-", "Ignore Acknowledge", "-",
                              "No device connected", "-"}));
        QVERIFY(frame.mnuDevice1);
        QVERIFY(!frame.mnuDevice1->isEnabled());
        QVERIFY(frame.mnuDevice1->isCheckable());
        // Device entries carry their number in data(), starting at 1.
        QCOMPARE(frame.mnuDevice1->data().toInt(), 1);
        // Counting the list above from 0: frequency 0, separator 1, 3.3V 2, 5V 3, separator 4,
        // Ignore Acknowledge 5, separator 6, so the device entry sits at index 7.
        QCOMPARE(frame.mnuOptions->actions().indexOf(frame.mnuDevice1.data()), 7);
    }

    void statusBarPanelsStartTexts() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        StatusPanels* bar = frame.pnlStatusBar;
        QCOMPARE(bar->objectName(), QStringLiteral("pnlStatusBar"));
        // Six panels, checked by index below, so the order matters as well as the count.
        QCOMPARE(bar->panelCount(), 6);
        const struct {
            const char* name;
            int width;
            QString text;
        } panels[] = {
            {"MessagePanel", 250, QString()},
            {"ProgressPanel", 0, QString()},
            {"HardwarePanel", 180, html("clRed", "Hardware Not Detected")},
            {"Supply3V3Panel", 60, html("clGray", "3.3V Off")},
            {"Supply5VPanel", 60, html("clGray", "5.0V Off")},
            {"ClockPanel", -1, html("clGray", "100 kHz")},
        };
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(bar->panel(i)->objectName(), QLatin1String(panels[i].name));
            QCOMPARE(bar->panelWidth(i), panels[i].width);
            QCOMPARE(bar->panelText(i), panels[i].text);
        }
        QCOMPARE(bar->progressBar()->minimum(), 0);
        QCOMPARE(bar->progressBar()->maximum(), 100);
        QCOMPARE(bar->progressBar()->value(), 0);
        // Lines in the tooltip are separated by "\r\n".
        QCOMPARE(bar->toolTip(), QStringLiteral("Double-click 3.3V to turn on/off 3.3V power\r\n"
                                                "Double-click 5V to turn on/off 5V power\r\n"
                                                "Double-click the frequency panel to change "
                                                "frequency"));
        // CustomContextMenu makes the bar emit customContextMenuRequested, which
        // contextMenuShowsTheSupplyChecks uses to open the options pop-up.
        QCOMPARE(bar->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void settingsReadAtCreateAndWrittenAtDestroy_data() {
        QTest::addColumn<QVariant>("storedSplash");
        QTest::addColumn<QVariant>("storedWarning");
        QTest::addColumn<bool>("splash");
        QTest::addColumn<bool>("warning");
        // An invalid QVariant means the key is not written at all, so "first start" checks that
        // both flags default to true.
        QTest::newRow("first start") << QVariant() << QVariant() << true << true;
        QTest::newRow("warning false") << QVariant(true) << QVariant(false) << true << false;
        QTest::newRow("splash false") << QVariant(false) << QVariant() << false << true;
    }
    void settingsReadAtCreateAndWrittenAtDestroy() {
        QFETCH(QVariant, storedSplash);
        QFETCH(QVariant, storedWarning);
        QFETCH(bool, splash);
        QFETCH(bool, warning);
        {
            QSettings settings(TfrmMain::Organisation, TfrmMain::Application);
            if (storedSplash.isValid())
                settings.setValue("ShowSplash", storedSplash);
            if (storedWarning.isValid())
                settings.setValue("ShowWarning", storedWarning);
        }
        {
            KelmoraBench bench;
            TfrmMain& frame = bench.start();
            QCOMPARE(frame.ShowSplash, splash);
            QCOMPARE(frame.ShowWarning, warning);
        } // FormDestroy
        QSettings settings(TfrmMain::Organisation, TfrmMain::Application);
        QCOMPARE(settings.value("ShowSplash").toBool(), splash);
        QCOMPARE(settings.value("ShowWarning").toBool(), warning);
        // contains() is needed because a missing key also reads as false, which alone could not
        // confirm that a false flag was written.
        QVERIFY(settings.contains("ShowSplash"));
        QVERIFY(settings.contains("ShowWarning"));
    }

    void firstDeviceWindowEnablesFiveItemsLastDisablesThem() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        // These five items follow whether any device window is open.
        const QList<QAction*> five{frame.mnuClose, frame.mnuCloseAll, frame.WindowCascadeItem,
                                   frame.WindowTileItem, frame.WindowMinimizeItem};
        auto allEnabled = [&](bool on) {
            for (QAction* item : five)
                if (item->isEnabled() != on)
                    return false;
            return true;
        };
        QVERIFY(allEnabled(false));
        TestWindow* first = openTestWindow(frame, 0);
        QVERIFY(allEnabled(true));
        TestWindow* second = openTestWindow(frame, 1);
        // close() returns true only when the window accepted the close.
        QVERIFY(second->subWindow()->close());
        // Processes deferred deletions so the frame sees the sub-window destroyed before the item
        // states are checked.
        flushDeletes();
        QVERIFY(allEnabled(true)); // one window is still open
        QCOMPARE(frame.deviceWindowCount(), 1);
        QVERIFY(first->subWindow()->close());
        flushDeletes();
        QVERIFY(allEnabled(false));
        QCOMPARE(frame.deviceWindowCount(), 0);
    }

    void deviceWindowContract() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        QPointer<TestWindow> window = openTestWindow(frame, 0);
        // The expert window keeps panel 0 on activation and does not filter keys.
        QPointer<TestWindow> expert = openTestWindow(
            frame, 1, nullptr,
            {.resetOnActivate = false, .hexKeyFilter = false, .disableMenusWhenLast = true});
        // Activating a window clears panel 0 (unless it keeps it, as the expert mode does).
        frame.setMessage(html("clRed", "Address not acknowledged"));
        frame.mdiArea()->setActiveSubWindow(window->subWindow());
        // Activating the plain window cleared the red message and called its activation hook.
        QCOMPARE(bench.panel(0), QString());
        QVERIFY(window->activations > 0);
        frame.setMessage(html("clGreen", "Transmission successful"));
        frame.mdiArea()->setActiveSubWindow(expert->subWindow());
        // The expert window left the green message in place.
        QCOMPARE(bench.panel(0), html("clGreen", "Transmission successful"));
        QCOMPARE(frame.activeDeviceWindow(), expert.data());

        // Destroying a window clears panel 0 and its form variable.
        expert->subWindow()->close();
        flushDeletes();
        QVERIFY(expert.isNull());
        // Destroying the window removed it entirely (the QPointer became null) and cleared panel 0
        // despite its settings.
        QCOMPARE(bench.panel(0), QString());

        // Long operations swap the widths of panels 0 and 1.
        frame.beginProgress();
        QCOMPARE(frame.pnlStatusBar->panelWidth(0), 0);
        QCOMPARE(frame.pnlStatusBar->panelWidth(1), 250);
        frame.setProgress(60);
        QCOMPARE(frame.pnlStatusBar->progressBar()->value(), 60);
        frame.endProgress();
        QCOMPARE(frame.pnlStatusBar->panelWidth(0), 250);
        QCOMPARE(frame.pnlStatusBar->panelWidth(1), 0);
    }

    void hexKeyFilterLetsOnlyHexKeysThrough() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        TestWindow* window = openTestWindow(frame, 0, nullptr, {.hexKeyFilter = true});
        auto* edit = new QLineEdit(window);
        // Of "1aG-f9 Z\tB" only 1, a, f, 9 and B are hex digits; G, '-', space, Z and the tab are
        // dropped, and letter case is kept.
        QTest::keyClicks(edit, QStringLiteral("1aG-f9 Z\tB"));
        QCOMPARE(edit->text(), QStringLiteral("1af9B"));
        // Backspace is not a hex key but still passes, so editing keeps working.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("1af9"));
        TestWindow* plain = openTestWindow(frame, 1);
        auto* free = new QLineEdit(plain);
        // A window opened without the filter accepts any text.
        QTest::keyClicks(free, QStringLiteral("xyz"));
        QCOMPARE(free->text(), QStringLiteral("xyz"));
    }

    void activeWindowsMenuTakesThePlaceOfTheFramesByGroup() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        TestWindow* window = openTestWindow(frame, 0);
        auto* ownFile = new QMenu(QStringLiteral("&File"), window);
        auto* ownTools = new QMenu(QStringLiteral("&Tools"), window);
        // The numbers are menu groups: group 0 replaces the frame's File menu, and group 3 is a
        // group the frame does not have, so it is inserted.
        window->addMergedMenu(0, ownFile);
        window->addMergedMenu(3, ownTools);
        TestWindow* other = openTestWindow(frame, 1);
        frame.mdiArea()->setActiveSubWindow(window->subWindow());
        const QList<QAction*> merged = frame.menuBar()->actions();
        // Six entries: the window's File, Device, Options, the window's Tools, Window and Help.
        QCOMPARE(merged.size(), 6);
        QCOMPARE(merged[0]->menu(), ownFile);
        QCOMPARE(merged[2]->menu(), frame.mnuOptions);
        QCOMPARE(merged[3]->menu(), ownTools); // group 3 sits between Options and Window
        QCOMPARE(merged[4]->menu(), frame.Window1);
        frame.mdiArea()->setActiveSubWindow(other->subWindow());
        // Activating a window without its own menus brings back the frame's five menus and its own
        // File menu.
        QCOMPARE(frame.menuBar()->actions().size(), 5);
        QCOMPARE(frame.menuBar()->actions()[0]->menu(), frame.File1);
    }

    void doubleClicksOnPanels_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("dialog"); // the dialog that opens, empty: none
        QTest::newRow("message") << 0 << QString();
        QTest::newRow("progress") << 1 << QString();
        QTest::newRow("hardware") << 2 << QString();
        QTest::newRow("3.3 V") << 3 << QStringLiteral("dlgWarning");
        QTest::newRow("5 V") << 4 << QStringLiteral("dlgWarning");
        QTest::newRow("clock") << 5 << QStringLiteral("frmBitrate");
    }
    void doubleClicksOnPanels() {
        QFETCH(int, panel);
        QFETCH(QString, dialog);
        KelmoraBench bench;
        bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        // Clears the frame log so only frames caused by the double-click are counted.
        bench.kit.frameLog().clear();
        QTest::mouseDClick(frame.pnlStatusBar->panel(panel), Qt::LeftButton);
        const bool warned = !bench.dialogs.dialogsShown.empty();
        // Only the supply panels (3 and 4) raise the warning dialog; panels 0 to 2 do nothing.
        QCOMPARE(warned, dialog == QLatin1String("dlgWarning"));
        if (warned)
            QCOMPARE(bench.dialogs.dialogsShown.front(), dialog);
        QCOMPARE(!frmBitrate.isNull(), dialog == QLatin1String("frmBitrate"));
        // No frame went out, so the cancelled warning left the supply unchanged.
        QVERIFY(bench.outFrames().empty()); // the warning was cancelled
        QVERIFY(bench.dialogs.messages.empty());
        // Frees the bitrate form so it does not outlive the bench; deleting a null pointer does
        // nothing in the other rows.
        delete frmBitrate.data();
    }

    void contextMenuShowsTheSupplyChecks_data() {
        QTest::addColumn<bool>("on3V3");
        QTest::addColumn<bool>("on5V");
        QTest::newRow("3.3 V on") << true << false;
        QTest::newRow("5 V on") << false << true;
        QTest::newRow("both off") << false << false;
    }
    void contextMenuShowsTheSupplyChecks() {
        QFETCH(bool, on3V3);
        QFETCH(bool, on5V);
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        frame.mnu3VPower->setChecked(on3V3);
        frame.mnu5VPower->setChecked(on5V);
        // The pop-up items start opposite to the main ones, so matching values afterwards prove
        // the request copied them over.
        frame.Enable33VOutputPower1->setChecked(!on3V3);
        frame.Enable5VOutputPower1->setChecked(!on5V);
        emit frame.pnlStatusBar->customContextMenuRequested(QPoint(10, 5));
        QVERIFY(frame.mnuPopUpOptions->isVisible());
        QCOMPARE(frame.Enable33VOutputPower1->isChecked(), on3V3);
        QCOMPARE(frame.Enable5VOutputPower1->isChecked(), on5V);
        // Hidden so the open pop-up does not remain after the test.
        frame.mnuPopUpOptions->hide();
    }

    void exitClosesDeviceWindowsFromTheHighestIndexDown() {
        std::vector<int> closed;
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        // Turning the warning off here lets the check at the end show that the frame wrote this
        // value when it freed itself.
        frame.ShowWarning = false;
        for (int i = 0; i < 3; ++i)
            openTestWindow(frame, i, &closed);
        frame.mnuExit->trigger();
        // Exit asks each device window to close in turn, from index 2 down to 0.
        QCOMPARE(closed, (std::vector<int>{2, 1, 0}));
        QVERIFY(!frame.isVisible());
        flushDeletes();
        QVERIFY(frmMain.isNull()); // the frame freed itself and wrote its settings
        // The default true in value() makes a missing key fail the check, so false proves the
        // setting was written.
        QCOMPARE(QSettings(TfrmMain::Organisation, TfrmMain::Application)
                     .value("ShowWarning", true)
                     .toBool(),
                 false);
    }

    void aWindowThatRefusesStopsCloseAllAndExit() {
        std::vector<int> closed;
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        QList<QPointer<TestWindow>> windows;
        for (int i = 0; i < 3; ++i)
            windows << openTestWindow(frame, i, &closed);
        windows[1]->refuse = true;
        // Close All works from the highest index down and stops at the first window that refuses:
        // 2 closes, 1 refuses, and 0 is never asked.
        frame.mnuCloseAll->trigger();
        flushDeletes();
        QCOMPARE(closed, (std::vector<int>{2}));
        QVERIFY(windows[2].isNull());
        QVERIFY(!windows[1].isNull() && !windows[0].isNull());
        QVERIFY(frame.mnuCloseAll->isEnabled());
        // Exit stops on the same refusal, so the frame stays visible and is not freed.
        frame.mnuExit->trigger();
        flushDeletes();
        QVERIFY(!frmMain.isNull());
        QVERIFY(frame.isVisible());
        windows[1]->refuse = false;
        frame.mnuCloseAll->trigger();
        flushDeletes();
        // Once window 1 no longer refuses, Close All closes 1 and then 0, and the window items
        // turn off.
        QCOMPARE(closed, (std::vector<int>{2, 1, 0}));
        QVERIFY(!frame.mnuCloseAll->isEnabled());
        QVERIFY(!frame.WindowTileItem->isEnabled());
    }

    void closeClosesTheActiveWindow() {
        std::vector<int> closed;
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        // Forced on so that Close with no window open can be exercised at all.
        frame.mnuClose->setEnabled(true);
        frame.mnuClose->trigger(); // nothing open: nothing happens
        openTestWindow(frame, 0, &closed);
        TestWindow* second = openTestWindow(frame, 1, &closed);
        frame.mdiArea()->setActiveSubWindow(second->subWindow());
        frame.mnuClose->trigger();
        // Only the active window, index 1, closes, and Close stays on because window 0 is still
        // open.
        QCOMPARE(closed, (std::vector<int>{1}));
        QVERIFY(frame.mnuClose->isEnabled());
        frame.mnuClose->trigger();
        QCOMPARE(closed, (std::vector<int>{1, 0}));
        // Closing the last window turns Close and the window items off.
        QVERIFY(!frame.mnuClose->isEnabled());
        QVERIFY(!frame.WindowCascadeItem->isEnabled());
    }

    void windowItemsArrangeAndListTheWindows() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        TestWindow* a = openTestWindow(frame, 0);
        TestWindow* b = openTestWindow(frame, 1);
        frame.WindowMinimizeItem->trigger();
        QVERIFY(a->subWindow()->isMinimized() && b->subWindow()->isMinimized());
        frame.WindowCascadeItem->trigger();
        frame.WindowTileItem->trigger();
        // The Window menu is rebuilt on aboutToShow, so the test emits that signal itself.
        emit frame.Window1->aboutToShow();
        const QStringList listed = captions(frame.Window1);
        // After the three arrange items come a separator and one numbered entry per window, with
        // '&' mnemonics from 1.
        QCOMPARE(listed.mid(3), (QStringList{"-", "&1 Test 0", "&2 Test 1"}));
        emit frame.Window1->aboutToShow(); // rebuilt, not doubled
        // A second rebuild gives the same 3 + 1 + 2 = 6 entries rather than adding the window list
        // again.
        QCOMPARE(captions(frame.Window1).size(), 6);
    }

    void documentationItemsOpenTheirFiles() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        UrlRecorder recorder;
        // File URLs go to the recorder's open slot instead of a viewer; the handler is removed
        // before the paths are compared.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        frame.mnuUsersGuide->trigger();
        frame.mnuOpenHardwareManual->trigger();
        frame.mnuQuickStartGuide->trigger();
        frame.mnuDLLUsersManual->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // The guides are opened from a Documentation folder under the current directory.
        const QString folder =
            QDir::currentPath() + QDir::separator() + "Documentation" + QDir::separator();
        QCOMPARE(
            recorder.urls,
            (QList<QUrl>{QUrl::fromLocalFile(folder + "Kelmora Software User's Manual.pdf"),
                         QUrl::fromLocalFile(folder + "Kelmora Hardware User's Manual.pdf"),
                         QUrl::fromLocalFile(folder + "Kelmora Caldrin - Getting Started.pdf"),
                         QUrl::fromLocalFile(folder + "Kelmora Caldrin DLL User's Manual.pdf")}));
    }

    void updateMovesToTheProgramFolderAndNeedsAnAddress() {
        const QString before = QDir::currentPath();
        // Starting from the temp folder proves Update changes the current directory rather than
        // finding it already right.
        QDir::setCurrent(QDir::tempPath());
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        frame.mnuUpdate->trigger();
        QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
        // Exactly one message: without an update server address the item only reports that.
        QCOMPARE(bench.dialogs.messages.size(), std::size_t{1});
        QVERIFY(bench.dialogs.lastText().startsWith(
            QStringLiteral("No update server is set up for Kelmora.")));
        // Restores the directory so later tests resolve paths as before.
        QDir::setCurrent(before);
    }

    void routinesShowTheirStatus() {
        {
            KelmoraBench bench;
            TfrmMain& frame = bench.start(); // no adapter
            std::vector<std::uint8_t> reply;
            // With no adapter the routine fails with HardwareNotDetected, shows a message box and
            // puts the status in panel 0.
            QCOMPARE(frame.I2CReadByte(0x41, 0x05, reply), Status::HardwareNotDetected);
            QCOMPARE(bench.dialogs.lastText(), QStringLiteral("No Hardware connected"));
            QCOMPARE(bench.panel(0), html("clRed", "Hardware Not Detected"));
        }
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        // Clears the start-up frames so the frame below is the only one sent.
        bench.kit.frameLog().clear();
        QCOMPARE(frame.I2CWriteByte(0x41, 0x05, 0x07), Status::AddressNack); // nobody at 0x20
        // The last three bytes are the address, register and value; the address 0x41 goes out as
        // 0x40.
        QCOMPARE(bench.outFrames(),
                 (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x02, 0x40, 0x05, 0x07}}));
        QCOMPARE(bench.panel(0), html("clRed", "Address not acknowledged"));
        // ResetWarning empties panel 0.
        frame.ResetWarning();
        QCOMPARE(bench.panel(0), QString());

        // A write answered by its status byte alone succeeds; a read hands on its values and
        // whether every one came.
        bench.kit.adapter(id).i2c().add(0x21, makeChip("registers256", bench.clock));
        QCOMPARE(frame.I2CWriteByte(0x42, 0x05, 0x07), Status::Success);
        QCOMPARE(bench.panel(0), html("clGreen", "Transmission successful"));
        std::vector<std::uint8_t> reply;
        ReadResult read = frame.I2CReadArray(0x43, 0x04, 2, reply);
        QCOMPARE(read.status, Status::Success);
        QVERIFY(read.complete);
        // The reply holds one byte more than the count of 2; the 0x07 written to register 5 comes
        // back as the last byte when reading from register 4.
        QCOMPARE(reply, (Bytes{0x00, 0x00, 0x07}));
        // After the fault the read fails and complete is false, while the reply still receives
        // bytes.
        bench.kit.injectFault(id, Fault::ShortIn);
        read = frame.I2CReadByte(0x42, 0x05, reply);
        QCOMPARE(read.status, Status::HardwareNotDetected);
        QVERIFY(!read.complete);
        QCOMPARE(reply, (Bytes{0xFF, 0x00}));
        QCOMPARE(bench.panel(0), html("clRed", "Hardware Not Detected"));
        std::array<std::uint8_t, 16> page{};
        // Asked for 17 bytes from a 16-byte page, the routine returns 22, the same size as the
        // frame it sent.
        QCOMPARE(frame.I2CWriteArray(0x42, 0x00, 17, page), std::uint16_t{22});
        QCOMPARE(bench.outFrames().back().size(), std::size_t{22});
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot of FrameTest as a test, with
// each _data slot feeding its rows.
QTEST_MAIN(FrameTest)
#include "frame_test.moc"
