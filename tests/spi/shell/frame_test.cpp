// Pardune's frame window: start-up with its wait and quick-start window, menus, status bar,
// the selection sequence and attach texts, window items, Exit, the panel double clicks, the
// supply items and the SPI routines' status display.

#include "ParduneBench.h"

#include "support/FrameHex.h"

#include "link/Frames.h"
#include "shell/SPI_Config.h"
#include "shell/Splash.h"
#include "shell/Warning.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/SupplyItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>

using namespace pardune;

namespace {
// Exercises the program's frame window on simulated adapters and virtual time. It covers start-up
// with its two-second wait for an adapter and the quick-start window, the menus and status panels,
// and the frames sent when an adapter is attached or chosen, including how short or empty replies
// are handled. It also covers the window items and Exit, panel double clicks, switching the
// supplies behind a warning, and the status the SPI routines show. Each test makes a bench, adds
// adapters before start(), reads and clears the OUT frames with frames(), and compares panel texts
// against html(). Two helpers support them: ChildWindow is a device window whose closing can be
// refused and counted, and DuringTheWait watches the frame while its start waits.
QStringList captions(const QMenu* menu) {
    QStringList result;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// A window as the memory windows will be: a device window that may refuse to close.
class ChildWindow : public DeviceWindow {
public:
    explicit ChildWindow(MainFrame& frame) : DeviceWindow(&frame) { resize(200, 100); }
    // refuse makes FormCloseQuery deny the close, and asked counts the queries, which shows the
    // order in which Exit consults the windows.
    bool refuse = false;
    int asked = 0;

protected:
    // Consulted on each close request; returning false keeps the window open.
    bool FormCloseQuery() override {
        ++asked;
        return !refuse;
    }
};

// What happens to the frame window while its start waits for adapters: once the wait has begun,
// the platform is asked to make the window smaller, and the resize and the paints of the window
// that follow are noted while the wait goes on.
class DuringTheWait : public QObject {
public:
    // Filters every event of the application and polls on a zero-interval timer, so the resize can
    // be asked from inside the wait only if the wait lets the event loop run.
    explicit DuringTheWait(TfrmMain& frame) : frame_(frame) {
        qApp->installEventFilter(this);
        connect(&poll_, &QTimer::timeout, this, [this] {
            // The resize is asked once, and only while the wait is running.
            if (resizeAsked_ || !waiting())
                return;
            resizeAsked_ = true;
            // The amount is arbitrary; only the Resize and Paint events that follow matter.
            frame_.resize(frame_.width() - 100, frame_.height() - 60);
        });
        // Interval 0 makes the timer fire on each pass of the event loop.
        poll_.start(0);
    }
    bool resizeAsked() const { return resizeAsked_; }
    bool resized = false;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events before the resize request or after the wait are ignored, so only what the wait
        // itself lets through counts.
        if (!resizeAsked_ || !waiting())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (watched == &frame_ && event->type() == QEvent::Resize)
            resized = true;
        // A paint of any widget inside the frame window counts, status bar and children included.
        if (event->type() == QEvent::Paint && widget && widget->window() == &frame_)
            painted = true;
        // Never consumes an event; the filter only observes.
        return false;
    }

private:
    // The wait is taken as running while the link is registered and the frame's start is still
    // pending.
    bool waiting() const { return frame_.link().isRegistered() && frame_.startPending(); }
    TfrmMain& frame_;
    QTimer poll_;
    bool resizeAsked_ = false;
};

void setShowSplash(bool on) {
    QSettings(TfrmMain::Organisation, TfrmMain::Application).setValue("ShowSplash", on);
}
} // namespace

class ParduneFrameTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void init() {
        clearParduneSettings();
        setShowSplash(false);
    }

    // With no adapter the frame starts with the named window style, title and registry names, and
    // seven status panels of fixed widths and gray start texts. Nothing is sent.
    void startsWithStyleTitleCaptionAndPanels() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        QCOMPARE(qApp->property("windowStyle").toString(), QStringLiteral("Slate Classico"));
        // The title is the program's own; the platform appends no " — Pardune" to captions.
        QCOMPARE(applicationTitle(), QStringLiteral("Pardune"));
        QVERIFY(QGuiApplication::applicationDisplayName() != QStringLiteral("Pardune"));
        QCOMPARE(frame.objectName(), QStringLiteral("frmMain"));
        QCOMPARE(frmMain.data(), &frame);
        QCOMPARE(frame.windowTitle(), QStringLiteral("Pardune for Win64"));
        QCOMPARE(frame.registryOrganisation(), QStringLiteral("Quorvel"));
        QCOMPARE(frame.registryApplication(), QStringLiteral("Pardune"));
        // ProgressPanel has width 0 and a null text, so its text is not compared.
        const struct {
            const char* name;
            int width;
            const char* text;
        } panels[] = {
            {"MessagePanel", 250, ""},
            {"ProgressPanel", 0, nullptr},
            {"HardwarePanel", 180,
             "<P align=\"center\"><FONT color=\"clGray\">Hardware Not Detected</FONT>"},
            {"Supply3V3Panel", 60, "<P align=\"center\"><FONT color=\"clGray\">3.3V Off</FONT>"},
            {"Supply5VPanel", 60, "<P align=\"center\"><FONT color=\"clGray\">5.0V Off</FONT>"},
            {"ClockPanel", 76, "<P align=\"center\"><FONT color=\"clGray\">100 kHz</FONT>"},
            {"ModePanel", 146, "<P align=\"center\"><FONT color=\"clGray\">MODE 0</FONT>"},
        };
        QCOMPARE(frame.pnlStatusBar->panelCount(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(frame.pnlStatusBar->panel(i)->objectName(), QLatin1String(panels[i].name));
            QCOMPARE(frame.pnlStatusBar->panelWidth(i), panels[i].width);
            // A null text skips the comparison for that panel.
            if (panels[i].text)
                QCOMPARE(bench.panel(i), QString::fromUtf8(panels[i].text));
        }
        // No adapter: nothing was sent and the status bar kept its start texts.
        QVERIFY(bench.frames().empty());
    }

    // Checks the menu bar's titles, each menu's captions in order and each item's enabled state
    // right after start with no adapter.
    void menusHaveTheirNamesCaptionsAndStates() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        QStringList top;
        const QList<QAction*> bar = frame.menuBar()->actions();
        for (QAction* action : bar)
            top << action->text();
        QCOMPARE(top, (QStringList{"&File", "&Device", "Options", "&Window", "About"}));
        QCOMPARE(captions(frame.File1), QStringList{"E&xit"});
        QCOMPARE(captions(frame.Device), (QStringList{"EEPROM / Flash", "Universal Modes"}));
        QCOMPARE(frame.PCA8581C->objectName(), QStringLiteral("PCA8581C"));
        QCOMPARE(captions(frame.mnuUniversal), QStringList{"Expert"});
        QCOMPARE(captions(frame.mnuOptions),
                 (QStringList{"SPI Configuration", "-", "Enable 3.3V Output Power",
                              "Enable 5V Output Power", "-", "Update Pardune", "-",
                              "No device connected"}));
        QCOMPARE(captions(frame.Window1), (QStringList{"&Cascade", "&Tile", "&Minimize All"}));
        QCOMPARE(captions(frame.Help1), QStringList{"&About"});
        // The device item and the three window items start disabled; the window test below shows
        // the window items follow whether children are open.
        const struct {
            const char* name;
            bool enabled;
        } items[] = {{"Exit", true},
                     {"mnuExpert", true},
                     {"mnuConfig", true},
                     {"mnu3VPower", true},
                     {"mnu5VPower", true},
                     {"mnuUpdate", true},
                     {"mnuDevice1", false},
                     {"WindowCascadeItem", false},
                     {"WindowTileItem", false},
                     {"WindowMinimizeItem", false},
                     {"AboutItem", true}};
        for (const auto& row : items) {
            auto* item = frame.findChild<QAction*>(QLatin1String(row.name));
            QVERIFY2(item, row.name);
            QCOMPARE(item->isEnabled(), row.enabled);
        }
        // Neither a Close nor a Close All item exists.
        QVERIFY(!frame.findChild<QAction*>(QStringLiteral("mnuClose")));
        QVERIFY(!frame.findChild<QAction*>(QStringLiteral("mnuCloseAll")));
        // The device item carries GroupIndex 2 and sits at index 7 of Options, after the last
        // separator.
        QCOMPARE(frame.mnuDevice1->property("GroupIndex").toInt(), 2);
        QCOMPARE(frame.mnuOptions->actions().indexOf(frame.mnuDevice1), 7);
    }

    // The frames of a choice: DeviceAttachMessage sends F7, F0, 66, then GetHardwareStatus F0
    // and, from revision 19 on, F7. The first exchange with the adapter after it appeared is
    // preceded by the link's own F0, which brings it in step.
    void selectionSequenceByRevision_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QStringList>("frames");
        const QStringList full{"01 F7", "01 F0", "01 66", "01 F0", "01 F7"};
        // Revision 18 is the only row without the final F7; from 19 on the full sequence is sent.
        QTest::newRow("18") << 18 << QStringList{"01 F7", "01 F0", "01 66", "01 F0"};
        QTest::newRow("19") << 19 << full;
        QTest::newRow("80") << 80 << full;
        QTest::newRow("81") << 81 << full;
    }
    // The start sends the link's F0 and then a full sequence. A later click on the adapter item
    // sends the sequence alone, as the adapter is already in step.
    void selectionSequenceByRevision() {
        QFETCH(int, revision);
        QFETCH(QStringList, frames);
        ParduneBench bench;
        bench.addAdapter(static_cast<std::uint8_t>(revision));
        TfrmMain& frame = bench.start();
        // Start-up chooses the adapter, then the attach's rebuild of the adapter items chooses
        // it again: one sequence per choice, each with the serial read between them.
        const std::vector<Bytes> all = bench.frames();
        // Only this prefix is compared, since the rebuild's second choice and the serial read
        // follow it in the log.
        const QStringList first = QStringList{"01 F0"} + frames;
        QVERIFY(all.size() >= static_cast<std::size_t>(first.size()));
        QCOMPARE(hexFrames({all.begin(), all.begin() + first.size()}), first);
        // FirmwareRevision holds the revision byte the adapter reported.
        QCOMPARE(frame.FirmwareRevision, revision);
        // A click on the adapter item: the same sequence.
        frame.mnuDeviceClick(frame.adapterItems().first());
        // Same sequence again, without the link's leading F0.
        QCOMPARE(hexFrames(bench.frames()), frames);
        // The rebuilt adapter item keeps the GroupIndex of the device item.
        QCOMPARE(frame.adapterItems().first()->property("GroupIndex").toInt(), 2);
    }

    // Rows give the revision, the configuration byte and the expected clock and mode texts. An
    // empty clock is compared as blue html around an empty text.
    void attachTextsByRevisionAndConfiguration_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<int>("configuration");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("mode");
        QTest::newRow("81, 0x14") << 0x51 << 0x14 << "6 MHz"
                                  << "MODE 1";
        QTest::newRow("81, 0x1C") << 0x51 << 0x1C << "6 MHz"
                                  << "MODE 3";
        QTest::newRow("81, 0x02") << 0x51 << 0x02 << "250 kHz"
                                  << "MODE 0";
        QTest::newRow("81, 0x0B") << 0x51 << 0x0B << "125 kHz"
                                  << "MODE 2";
        // 0x11 has no clock in the table, so the clock text is blank and the mode is 0.
        QTest::newRow("81, outside the table") << 0x51 << 0x11 << ""
                                               << "MODE 0";
        // Revision 0x50 gets no clock text even for 0x06, which its configuration dialog lists as
        // "250 kHz".
        QTest::newRow("80, 0x06: no clock text") << 0x50 << 0x06 << ""
                                                 << "MODE 1";
        QTest::newRow("25, 0x01") << 0x19 << 0x01 << ""
                                  << "MODE 0";
    }
    void attachTextsByRevisionAndConfiguration() {
        QFETCH(int, revision);
        QFETCH(int, configuration);
        QFETCH(QString, clock);
        QFETCH(QString, mode);
        ParduneBench bench;
        bench.addAdapter(static_cast<std::uint8_t>(revision));
        bench.firmware().overrideSpiConfiguration(static_cast<std::uint8_t>(configuration));
        bench.start();
        // Once attached, the hardware panel turns green and the supply panels that are off turn
        // red instead of gray.
        QCOMPARE(bench.panel(TfrmMain::HardwarePanel), html("clGreen", "Hardware Detected"));
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clBlue", clock.toUtf8().constData()));
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clBlue", mode.toUtf8().constData()));
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), html("clRed", "3.3V Off"));
        QCOMPARE(bench.panel(TfrmMain::Supply5VPanel), html("clRed", "5.0V Off"));
    }

    // Unplugging the only adapter sets the panels to their not-attached texts. The clock returns
    // to "1 MHz", not the "100 kHz" it shows at start.
    void detachShowsTheNotAttachedTexts() {
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        TfrmMain& frame = bench.start();
        // A message set before the detach must be cleared by it.
        frame.setMessage(QStringLiteral("something"));
        bench.kit.unplug(id);
        // settle() lets the detach notification reach the frame before the panels are read.
        bench.settle();
        QCOMPARE(bench.panel(TfrmMain::HardwarePanel), html("clRed", "Hardware Not Detected"));
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clGray", "1 MHz"));
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clGray", "MODE 0"));
        // The last adapter gone: UpdateControls resets the supplies and panel 0.
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), html("clGray", "3.3V Off"));
        QCOMPARE(bench.panel(TfrmMain::Supply5VPanel), html("clGray", "5.0V Off"));
        QCOMPARE(bench.panel(TfrmMain::MessagePanel), QString());
        QVERIFY(!frame.mnu3VPower->isChecked());
    }

    // Losing an adapter that is not the active one keeps the clock and mode of the active one.
    void updateControlsLeavesClockAndMode() {
        ParduneBench bench;
        const int first = bench.addAdapter(0x51, 0x2000, "QV2000000001");
        bench.addAdapter(0x51, 0x2000, "QV2000000002");
        bench.firmware(first).overrideSpiConfiguration(0x1C);
        bench.firmware(1).overrideSpiConfiguration(0x1C);
        bench.start();
        bench.kit.unplug(1); // not the active one: clock and mode stay
        bench.settle();
        // The active first adapter's "6 MHz" and "MODE 3" remain.
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clBlue", "6 MHz"));
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clBlue", "MODE 3"));
    }

    // Replies without the bytes used end each step as a frame not sent: no panel takes a stale
    // byte. An adapter whose every reply comes empty is never in step with the link: no query
    // of the program goes out, only the link's own F0 before each.
    void emptyRepliesLeaveThePanels() {
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        bench.kit.injectFault(id, Fault::EmptyIn, true);
        TfrmMain& frame = bench.start();
        const std::vector<Bytes> frames = bench.frames();
        QVERIFY(!frames.empty());
        // Every frame sent is the link's F0. Their number depends on how many steps were tried, so
        // only their content is fixed.
        QCOMPARE(hexFrames(frames), QStringList(qsizetype(frames.size()), "01 F0"));
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), html("clGray", "3.3V Off"));
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clGray", "100 kHz"));
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clGray", "MODE 0"));
        // No revision was taken, so FirmwareRevision keeps 0.
        QCOMPARE(frame.FirmwareRevision, 0);
    }

    void shortStatusReplyIsNotTaken() {
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        TfrmMain& frame = bench.start();
        bench.frames();
        // A supply is shown on beforehand, so an unchanged panel proves the short reply was not
        // read.
        frame.supplies().showState(SupplyItems::Supply3V3, true); // a state shown before
        const QString before = bench.panel(TfrmMain::Supply3V3Panel);
        // GetHardwareStatus: an adapter that answers F0 with the revision byte alone, and that
        // one byte lost: the step ends there, no later frame is sent and no panel changes.
        bench.firmware(id).setValueAlone(true);
        bench.kit.injectFault(id, Fault::ShortIn); // the F0 reply: one byte less, none left
        frame.GetHardwareStatus();
        // Only the F0 of GetHardwareStatus goes out; no F7 follows it.
        QCOMPARE(hexFrames(bench.frames()), QStringList{"01 F0"});
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), before);
    }

    // An adapter that answers the status query with the four bytes used, without the spare
    // fifth: the attach and a later selection go on to the revision and the configuration, and
    // the status bar shows what it shows with all five.
    void statusReplyWithoutTheSpareByte_data() {
        QTest::addColumn<bool>("withoutSpare");
        QTest::newRow("five bytes") << false;
        QTest::newRow("four bytes") << true;
    }
    void statusReplyWithoutTheSpareByte() {
        QFETCH(bool, withoutSpare);
        ParduneBench bench;
        const int id = bench.addAdapter(0x51);
        Firmware& firmware = bench.firmware(id);
        // Set before start, so the attach itself meets the four-byte reply.
        firmware.setStatusWithoutSpare(withoutSpare);
        // The firmware receives these frames directly, before start, so the attach must read
        // states the program never set. Clock argument 2 shows below as "250 kHz".
        firmware.receive(Frame::supply3V3(true));
        firmware.receive(Frame::spiSetClock(2));
        firmware.receive(Frame::spiSetMode(3));
        TfrmMain& frame = bench.start();
        QCOMPARE(bench.panel(TfrmMain::HardwarePanel), html("clGreen", "Hardware Detected"));
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), html("clGreen", "3.3V On"));
        QCOMPARE(bench.panel(TfrmMain::Supply5VPanel), html("clRed", "5.0V Off"));
        QCOMPARE(bench.panel(TfrmMain::ClockPanel), html("clBlue", "250 kHz"));
        QCOMPARE(bench.panel(TfrmMain::ModePanel), html("clBlue", "MODE 3"));
        QVERIFY(frame.mnu3VPower->isChecked());
        QVERIFY(!frame.mnu5VPower->isChecked());
        // The revision is still taken after a four-byte status reply.
        QCOMPARE(frame.FirmwareRevision, 0x51);
        const QStringList sequence{"01 F7", "01 F0", "01 66", "01 F0", "01 F7"};
        const std::vector<Bytes> sent = bench.frames();
        // The first exchange after the adapter appeared: the link's F0 before it.
        QVERIFY(sent.size() >= 6);
        // Six frames: the link's F0 and then the five of the sequence.
        QCOMPARE(hexFrames({sent.begin(), sent.begin() + 6}), QStringList{"01 F0"} + sequence);

        // The 5 V supply switched on behind the program's back: the next selection reads it.
        firmware.receive(Frame::supply5V(true));
        // A click on the adapter item reruns the whole sequence, which reads the 5 V supply now
        // on.
        frame.mnuDeviceClick(frame.adapterItems().first());
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), html("clGreen", "3.3V On"));
        QCOMPARE(bench.panel(TfrmMain::Supply5VPanel), html("clGreen", "5.0V On"));
        QVERIFY(frame.mnu5VPower->isChecked());
        QCOMPARE(hexFrames(bench.frames()), sequence);
    }

    // Product 0x2006 is outside the SPI pipe table, so choosing it keeps the 0x83 and 0x03 pipes
    // set for 0x2003.
    void productIdOutsideTheTableKeepsThePipes() {
        ParduneBench bench;
        bench.addAdapter(0x19, 0x2003, "QV2003000001");
        bench.addAdapter(0x19, 0x2006, "QV2006000002");
        TfrmMain& frame = bench.start();
        frame.ChooseActiveDevice(1);
        QCOMPARE(frame.link().readPipe(), 0x83u);
        frame.ChooseActiveDevice(2);
        QCOMPARE(frame.link().readPipe(), 0x83u); // kept
        QCOMPARE(frame.link().writePipe(), 0x03u);
    }

    // With no adapter, start() waits on the virtual clock for at least 2 000 000 µs and less than
    // 2 100 000 µs, shows no message and leaves the hardware panel gray.
    void startupWaitsTwoSecondsWithoutAdapter() {
        ParduneBench bench;
        const std::uint64_t before = bench.clock.nowUs();
        bench.start();
        QVERIFY(bench.clock.nowUs() - before >= 2'000'000);
        QVERIFY(bench.clock.nowUs() - before < 2'100'000);
        QVERIFY(bench.dialogs.messages.empty());
        QCOMPARE(bench.panel(TfrmMain::HardwarePanel), html("clGray", "Hardware Not Detected"));
    }

    // With an adapter present the wait ends at once, well under a second of virtual time.
    void startupDoesNotWaitForAnAdapterPresent() {
        ParduneBench bench;
        bench.addAdapter();
        const std::uint64_t before = bench.clock.nowUs();
        bench.start();
        QVERIFY(bench.clock.nowUs() - before < 1'000'000);
    }

    // The start's wait must let events run: the helper asks for a resize during the wait and must
    // see both the resize and a repaint that follows it.
    void theWindowRepaintsDuringTheAttachWait() {
        ParduneBench bench; // no adapter: the start waits 2 s for one
        // Created by hand rather than through start(), so the helper is in place before
        // showFrame() begins the wait.
        bench.frame = createPardune(bench.rigKit.get());
        const DuringTheWait during(*bench.frame);
        bench.showFrame();
        QVERIFY2(during.resizeAsked(), "Pardune's start ran no event during its attach wait");
        QVERIFY2(during.resized,
                 "Pardune's frame window was not resized by the platform during its attach wait");
        QVERIFY2(during.painted,
                 "Pardune's frame window was not repainted when resized during its attach wait");
        QCOMPARE(bench.panel(TfrmMain::HardwarePanel), html("clGray", "Hardware Not Detected"));
        QVERIFY(bench.dialogs.messages.empty());
    }

    void startPaintsItsWindowOnceNotPerStatusText() {
        ParduneBench bench;
        // The shared check counts paints of the start, so status texts set one after another must
        // not each repaint the window.
        checkStartPaintsItsWindowOnce(bench);
    }

    // The shared check is given each action with the panel text it must show right after. Writes
    // either side of an error show that a text is shown again even when it repeats an earlier one.
    void statusOfAWindowsOwnWorkShowsAtOnce() {
        ParduneBench bench;
        bench.addAdapter();
        TfrmMain& frame = bench.start();
        Bytes buffer;
        const auto write = [&frame, &buffer] {
            frame.SPI_WriteByteOC(0x06, 0x02, 0x10, 0xAB, buffer);
        };
        checkEachStatusShowsAtOnce(bench, {{write, html("clGreen", "SPI Transmission Complete")},
                                           {[&frame] { frame.ErrorMessage(73); },
                                            html("clRed", "Verification not completed")},
                                           {write, html("clGreen", "SPI Transmission Complete")}});
    }

    // shownAgainRows supplies the minimise column shared with the other frame programs.
    void aFrameShownAgainDoesNotStartAgain_data() { shownAgainRows(); }
    void aFrameShownAgainDoesNotStartAgain() {
        QFETCH(bool, minimise);
        ParduneBench bench;
        checkShownAgainDoesNotStartAgain(bench, minimise);
    }

    void aFrameShownMinimisedStartsWhenRestored() {
        ParduneBench bench;
        checkShownMinimisedStartsWhenRestored(bench);
    }

    // attachWait is replaced by one returning a status that is neither success nor the timeout.
    // The start shows one message naming the event and the error, and chooses no adapter.
    void failedWaitShowsItsMessageAndChoosesNothing() {
        ParduneBench bench;
        bench.addAdapter();
        // Built directly, not through createPardune, so attachWait can be replaced before
        // showFrame() starts the wait.
        TfrmMain* frame = new TfrmMain(&bench.kit);
        bench.frame = frame;
        std::uint32_t asked = 0;
        frame->attachWait = [&asked](std::uint32_t ms) {
            asked = ms;
            return KitStatus{0x20000001};
        };
        bench.showFrame();
        // The frame asked for a 2000 ms wait.
        QCOMPARE(asked, 2000u);
        QCOMPARE(bench.dialogs.messages.size(), std::size_t{1});
        QVERIFY(bench.dialogs.lastText().startsWith(QStringLiteral("main: OsEventWait() failed "
                                                                   "on event 0x")));
        QVERIFY(bench.dialogs.lastText().contains(QStringLiteral(": error 0x20000001 ")));
        // No adapter chosen at start (the attach that followed may choose one later, the link's
        // F0 bringing it in step before the status query).
        const std::vector<Bytes> frames = bench.frames();
        // Either nothing was sent, or a later attach chose the adapter, starting with the link's
        // F0 and then F7.
        QVERIFY(frames.empty() || (frames.size() >= 2 && frames[0] == (Bytes{0x01, 0xF0}) &&
                                   frames[1] == (Bytes{0x01, 0xF7})));
    }

    // A timeout is not a failure: no message appears, and the adapter present is still attached
    // and shown as detected.
    void timeoutOfTheWaitGoesOn() {
        ParduneBench bench;
        bench.addAdapter();
        TfrmMain* frame = new TfrmMain(&bench.kit);
        bench.frame = frame;
        // Returns AdapterLink::WaitTimeout at once, without waiting.
        frame->attachWait = [](std::uint32_t) { return AdapterLink::WaitTimeout; };
        bench.showFrame();
        QVERIFY(bench.dialogs.messages.empty());
        QCOMPARE(bench.panel(TfrmMain::HardwarePanel), html("clGreen", "Hardware Detected"));
    }

    // Without a ShowSplash key the quick-start window opens with its box ticked. Unticking it
    // stores false, the next start opens no child, and setting the key true brings the window
    // back.
    void quickStartWindowAndItsCheckBoxAcrossRestarts() {
        clearParduneSettings(); // first start: no key
        {
            ParduneBench bench;
            TfrmMain& frame = bench.start();
            QVERIFY(frmSplash);
            QCOMPARE(frmSplash->windowTitle(), QStringLiteral("Pardune Quick Start"));
            QVERIFY(frmSplash->subWindow() && frmSplash->subWindow()->isVisible());
            QCOMPARE(frmSplash->memSplash->toPlainText(), splashLines().join('\n'));
            QVERIFY(frmSplash->memSplash->isReadOnly());
            QCOMPARE(frmSplash->chbShow->text(), QStringLiteral("Open each time Pardune starts"));
            QVERIFY(frmSplash->chbShow->isChecked());
            frmSplash->chbShow->click();
            // The click updates the frame's ShowSplash at once.
            QVERIFY(!frame.ShowSplash);
        }
        // Read after the first bench is gone, so the stored value is what that frame left.
        QCOMPARE(QSettings("Quorvel", "Pardune").value("ShowSplash").toBool(), false);
        {
            ParduneBench bench;
            bench.start();
            QVERIFY(!frmSplash);
            // Without the quick-start window the frame has no MDI child at all.
            QCOMPARE(bench.frame->mdiChildCount(), 0);
        }
        // Ticking it again brings it back.
        setShowSplash(true);
        ParduneBench bench;
        bench.start();
        QVERIFY(frmSplash);
    }

    // Every window shows the program's icon, the maximised child's system menu included, never
    // the toolkit's logo.
    void windowsShowTheProgramsIcon() {
        // The icon is compared as 32-pixel images, so a different icon of the same size still
        // fails.
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        const QImage own = QIcon(QStringLiteral(":/icons/pardune.png")).pixmap(32).toImage();
        QVERIFY(!own.isNull());
        QCOMPARE(frame.windowIcon().pixmap(32).toImage(), own);
        auto* child = new ChildWindow(frame);
        child->showInFrame();
        // Maximising is the case the comment above names for the child's system menu.
        child->subWindow()->showMaximized();
        bench.settle();
        QCOMPARE(child->subWindow()->windowIcon().pixmap(32).toImage(), own);
        // The style's standard title-bar menu icon is what the child must not show.
        const QImage logo =
            frame.style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(32).toImage();
        QVERIFY(child->subWindow()->windowIcon().pixmap(32).toImage() != logo);
    }

    // The quick-start window's title bar holds its close box and no other button; the box
    // closes it.
    void quickStartWindowHasItsCloseBox() {
        setShowSplash(true);
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        QVERIFY(frmSplash);
        QMdiSubWindow* sub = frmSplash->subWindow();
        const Qt::WindowFlags flags = sub->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint)); // the style draws the box only then
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QStyleOptionTitleBar option;
        option.initFrom(sub);
        // The title bar as the sub-window lays it out: inside its 4-pixel border.
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
        // The rect mirrors the sub-window's layout; a 300-pixel-wide sub-window gives width 292
        // starting at x 4.
        option.rect = QRect(4, 4, sub->width() - 8, height);
        option.titleBarFlags = flags;
        option.subControls = QStyle::SC_All;
        const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                       QStyle::SC_TitleBarCloseButton, sub);
        // A valid rect means the style lays out a close box, while the minimise and maximise
        // buttons must get none.
        QVERIFY(box.isValid());
        for (const auto control : {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarMaxButton})
            QVERIFY(!sub->style()
                         ->subControlRect(QStyle::CC_TitleBar, &option, control, sub)
                         .isValid());
        QTest::mouseMove(sub, box.center()); // the sub-window takes the control under the mouse
        QTest::mouseClick(sub, Qt::LeftButton, {}, box.center());
        bench.settle();
        flushDeletes();
        // The close box closes the window and deletes it.
        QVERIFY(!frmSplash);
        QCOMPARE(frame.mdiChildCount(), 0);
    }

    // Showing another child closes the quick-start window, leaving only the new child.
    void quickStartWindowClosesWhenAnotherChildBecomesActive() {
        setShowSplash(true);
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        QVERIFY(frmSplash);
        auto* child = new ChildWindow(frame);
        child->showInFrame();
        bench.settle();
        flushDeletes();
        QVERIFY(!frmSplash);
        QCOMPARE(frame.mdiChildCount(), 1);
    }

    void windowItemsFollowTheChildren() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        const auto items = {frame.WindowCascadeItem, frame.WindowTileItem,
                            frame.WindowMinimizeItem};
        auto enabled = [&items] {
            for (QAction* item : items)
                if (!item->isEnabled())
                    return false;
            return true;
        };
        auto disabled = [&items] {
            for (QAction* item : items)
                if (item->isEnabled())
                    return false;
            return true;
        };
        bench.settle();
        // With no children all three items are disabled.
        QVERIFY(disabled());
        auto* first = new ChildWindow(frame);
        first->showInFrame();
        auto* second = new ChildWindow(frame);
        second->showInFrame();
        bench.settle();
        // Two children enable all three items.
        QVERIFY(enabled());
        frame.WindowTileItem->trigger();
        frame.WindowCascadeItem->trigger();
        // Tile and cascade only have to run; minimise is the one whose result is checked.
        frame.WindowMinimizeItem->trigger();
        QVERIFY(first->subWindow()->isMinimized() && second->subWindow()->isMinimized());
        first->subWindow()->close();
        bench.settle();
        // The closed sub-window is deleted later, and the items update only after that deletion.
        // Settling before and after flushDeletes() lets both happen.
        flushDeletes();
        bench.settle();
        // One child left keeps the items enabled; closing the second disables them.
        QVERIFY(enabled());
        second->subWindow()->close();
        bench.settle();
        flushDeletes();
        bench.settle();
        QVERIFY(disabled());
    }

    // Exit closes the windows through their own close, the last first: one that refuses ends
    // the exit with the program running and the windows not yet asked open.
    void exitClosesEveryWindowThroughItsOwnClose() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        // QPointer reads null once a window is deleted, which shows which windows the exit closed.
        QPointer<ChildWindow> first = new ChildWindow(frame);
        first->showInFrame();
        QPointer<ChildWindow> last = new ChildWindow(frame);
        last->refuse = true;
        last->showInFrame();
        frame.Exit->trigger();
        flushDeletes();
        QVERIFY2(bench.frame, "the program ended though its last window refused to close");
        QVERIFY2(first && last, "a window was closed by an exit that did not happen");
        // Exit asked the last window first. It refused, so the first was never asked.
        QCOMPARE(last->asked, 1);
        QCOMPARE(first->asked, 0);
        last->refuse = false;
        frame.Exit->trigger();
        flushDeletes();
        // The second Exit closes both windows and deletes the frame, so every QPointer reads null.
        QVERIFY(!bench.frame);
        QVERIFY(!first && !last);
    }

    void panelDoubleClicks() {
        ParduneBench bench;
        bench.addAdapter();
        TfrmMain& frame = bench.start();
        bench.frames();
        // Panel 2 does nothing.
        emit frame.pnlStatusBar->panelDoubleClicked(TfrmMain::HardwarePanel);
        QVERIFY(bench.frames().empty());
        QVERIFY(bench.dialogs.dialogsShown.empty());
        // Panels 3 and 4: the supplies, after the warning.
        bench.dialogs.dialogHandlers.push_back([](QDialog*) { return QDialog::Accepted; });
        emit frame.pnlStatusBar->panelDoubleClicked(TfrmMain::Supply3V3Panel);
        bench.dialogs.dialogHandlers.push_back([](QDialog*) { return QDialog::Accepted; });
        emit frame.pnlStatusBar->panelDoubleClicked(TfrmMain::Supply5VPanel);
        // One frame per accepted double click, in click order.
        QCOMPARE(hexFrames(bench.frames()), (QStringList{"01 71", "01 75"}));
        QCOMPARE(bench.dialogs.dialogsShown, (std::vector<QString>{"dlgWarning", "dlgWarning"}));
        QCOMPARE(bench.panel(TfrmMain::Supply3V3Panel), html("clGreen", "3.3V On"));
        QCOMPARE(bench.panel(TfrmMain::Supply5VPanel), html("clGreen", "5.0V On"));
        // The firmware itself reports both supplies on, not only the panels.
        QVERIFY(bench.firmware().supply3V3On() && bench.firmware().supply5VOn());
        // Panels 5 and 6: the configuration dialog (one at a time).
        emit frame.pnlStatusBar->panelDoubleClicked(TfrmMain::ClockPanel);
        QVERIFY(frmConfig);
        QPointer<TfrmConfig> first = frmConfig;
        emit frame.pnlStatusBar->panelDoubleClicked(TfrmMain::ModePanel);
        // A second double click while the dialog is open reuses the same dialog.
        QCOMPARE(frmConfig.data(), first.data());
        frmConfig->btnCancel->click();
        flushDeletes();
        // Once the first is closed, a double click opens a new one.
        emit frame.pnlStatusBar->panelDoubleClicked(TfrmMain::ModePanel);
        QVERIFY(frmConfig);
        frmConfig->btnCancel->click();
        flushDeletes();
    }

    void supplyWarningAndItsCheckBox() {
        ParduneBench bench;
        bench.addAdapter();
        TfrmMain& frame = bench.start();
        bench.frames();
        // The close box: the supply stays off.
        bench.dialogs.dialogHandlers.push_back([](QDialog* dialog) {
            // The handler checks that this is the warning with a single close button, then rejects
            // it as the close box would.
            auto* warning = qobject_cast<TdlgWarning*>(dialog);
            if (!warning || warning->windowTitle() != QStringLiteral("Warning !") ||
                warning->cancelButton || warning->okButton->objectName() != "btnClose")
                return -1;
            return int{QDialog::Rejected};
        });
        frame.mnu3VPower->trigger();
        QVERIFY(bench.frames().empty());
        // A rejected warning sends nothing and leaves the item unchecked.
        QVERIFY(!frame.mnu3VPower->isChecked());
        // OK with the box cleared: on, and no warning any more.
        bench.dialogs.dialogHandlers.push_back([](QDialog* dialog) {
            auto* warning = qobject_cast<TdlgWarning*>(dialog);
            // Clearing the box before OK turns ShowWarning off.
            warning->chbShow->setChecked(false);
            warning->okButton->click();
            return warning->result();
        });
        frame.mnu3VPower->trigger();
        QCOMPARE(hexFrames(bench.frames()), QStringList{"01 71"});
        QVERIFY(!frame.ShowWarning);
        frame.mnu3VPower->trigger(); // off: no warning
        frame.mnu5VPower->trigger(); // on: no warning any more
        QCOMPARE(hexFrames(bench.frames()), (QStringList{"01 70", "01 75"}));
        // Only two warnings in total: the rejected one and the one accepted with the box cleared.
        QCOMPARE(bench.dialogs.dialogsShown.size(), std::size_t{2});
        QCOMPARE(bench.panel(TfrmMain::Supply5VPanel), html("clGreen", "5.0V On"));
        // The frame is deleted before the settings are read, so the stored ShowWarning can be
        // checked.
        delete bench.frame.data();
        QCOMPARE(QSettings("Quorvel", "Pardune").value("ShowWarning").toBool(), false);
    }

    // ErrorMessage reads the SPI table. Codes without a row leave panel 0 as it was: after 74,
    // each of 5, 9, 11, 80 and 254 keeps "SPI Transmission Complete".
    void errorMessageUsesTheSpiTable() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        frame.ErrorMessage(74);
        QCOMPARE(bench.panel(0), html("clGreen", "SPI Transmission Complete"));
        for (const int code : {5, 9, 11, 80, 254}) {
            frame.ErrorMessage(static_cast<TAdapterStatus>(code));
            QCOMPARE(bench.panel(0), html("clGreen", "SPI Transmission Complete"));
        }
        frame.ErrorMessage(73);
        QCOMPARE(bench.panel(0), html("clRed", "Verification not completed"));
        frame.ErrorMessage(128);
        // 128 shows the SPI table's "SCL stuck low", not the I2C table's "Unsupported Function".
        QCOMPARE(bench.panel(0), html("clRed", "SCL stuck low"));
        frame.ErrorMessage(64);
        // 64 is green here, while the I2C table shows it in white.
        QCOMPARE(bench.panel(0), html("clGreen", "Write and Verify Successful"));
    }

    void spiRoutinesShowTheirStatus() {
        ParduneBench bench;
        const int id = bench.addAdapter();
        TfrmMain& frame = bench.start();
        bench.frames();
        Bytes buffer;
        frame.SPI_WriteByteOC(0x06, 0x02, 0x10, 0xAB, buffer);
        // The write goes out as one 01 63 frame whose last four bytes are the four arguments in
        // order.
        QCOMPARE(hexFrames(bench.frames()), QStringList{"01 63 00 03 06 02 10 AB"});
        QCOMPARE(bench.panel(0), html("clGreen", "SPI Transmission Complete"));
        const Bytes data{1, 2, 3};
        // Each routine's return value is pinned as it stands for the simulated adapter.
        QCOMPARE(frame.SPI_WriteArrayOC(0x06, 0x02, 0x20, 3, data, buffer), 10);
        QCOMPARE(frame.SPI_ReadArray(0x03, 0x20, 3, buffer), 0);
        QCOMPARE(frame.SPI_ReadArrayDB(0x03, 0x00, 0x20, 2, 3, buffer), 9);
        QCOMPARE(frame.SPI_ReadArrayTB(0x03, 0x20, 3, 3, buffer), 0);
        QCOMPARE(frame.SPI_Write(1, Bytes{0x04}), 1);
        bench.kit.unplug(id);
        bench.settle();
        frame.SPI_WriteByteOC(0x06, 0x02, 0x10, 0xAB, buffer);
        // After the unplug the write shows "Hardware Not Detected" in red.
        QCOMPARE(bench.panel(0), html("clRed", "Hardware Not Detected"));
        // The read returns 170, the code the SPI table shows as "No Hardware Connected", and a "No
        // Hardware connected" message appears.
        QCOMPARE(frame.SPI_ReadArrayTB(0x03, 0x20, 3, 3, buffer), 170);
        QCOMPARE(bench.dialogs.lastText(), QStringLiteral("No Hardware connected"));
    }

    void updateItemAsksTheUpdateLayer() {
        ParduneBench bench;
        TfrmMain& frame = bench.start();
        // No update server is configured, so the item ends with one message naming the program.
        frame.mnuUpdate->trigger();
        // No update server is set: the update layer says so and stops.
        QCOMPARE(bench.dialogs.messages.size(), std::size_t{1});
        QVERIFY(bench.dialogs.lastText().contains(QStringLiteral("Pardune")));
    }
};

QTEST_MAIN(ParduneFrameTest)
#include "frame_test.moc"
