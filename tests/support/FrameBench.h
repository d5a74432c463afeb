#pragma once
// A program's frame window on simulated adapters, on virtual time, with every dialog answered
// through the dialog seam: what Kelmora's and Pardune's frame tests share.

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "support/RigKit.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Points QSettings at a fresh folder; call from initTestCase.
inline void isolateSettings(QTemporaryDir& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The exact text of a status panel.
inline QString html(const char* colour, const char* text) {
    return QString::fromStdString(panelHtml(colour, text));
}

// Counts the flushes of the program frame's window (objectName "frmMain") to the screen while it
// lives, from Qt's widget-painting log, as bench/first_paint.sh reads it.
class FrameFlushes {
public:
    FrameFlushes() {
        current_ = this;
        previous_ = qInstallMessageHandler(&FrameFlushes::message);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.widgets.painting=true"));
    }
    ~FrameFlushes() {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    FrameFlushes(const FrameFlushes&) = delete;
    FrameFlushes& operator=(const FrameFlushes&) = delete;
    int count() const { return count_; }

private:
    static void message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (qstrcmp(context.category, "qt.widgets.painting") != 0) {
            previous_(type, context, text);
            return;
        }
        if (text.startsWith(QLatin1String("Flushing QRegion")) &&
            text.contains(QLatin1String("name=\"frmMain\")")))
            ++current_->count_;
    }
    static inline FrameFlushes* current_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    int count_ = 0;
};

// The text each text panel of a status bar showed at its last paint.
class PaintedPanels : public QObject {
public:
    explicit PaintedPanels(StatusPanels& bar) : bar_(bar), texts_(bar.panelCount()) {
        for (int i = 0; i < bar.panelCount(); ++i)
            bar.panel(i)->installEventFilter(this);
    }
    // Null while the panel has not been painted since this began.
    QString last(int index) const { return texts_.value(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (int i = 0; i < bar_.panelCount(); ++i)
                if (bar_.panel(i) == watched)
                    texts_[i] = bar_.panelText(i);
        return false;
    }

private:
    StatusPanels& bar_;
    QStringList texts_;
};

template <class Frame> struct FrameBench {
    VirtualClock clock;
    SimulatedKit kit{clock};
    RigKit rigKit{kit};
    ScopedScriptedDialogs dialogs;
    QPointer<Frame> frame;

    FrameBench() { setProgramClock(&clock); }
    ~FrameBench() {
        delete frame.data();
        flushDeletes();
        setProgramClock(nullptr);
    }

    int plugAdapter(const std::string& serial, std::uint16_t productId, std::uint8_t revision,
                    bool plugged = true) {
        AdapterConfig config;
        config.productId = productId;
        config.serial = serial;
        config.revision = revision;
        return kit.addAdapter(config, plugged);
    }
    // From now on every question lets queued work run while it is open, as a real box does:
    // the adapters' comings and goings are delivered there too.
    void letBoxesRunQueuedWork() {
        dialogs.letQueuedWorkRun([this] { kit.sync(); });
    }
    // Shows the frame, lets its start run (it waits for the frame's first paint) and then the
    // hand-over.
    void showFrame() {
        if (!frame->showAndStart())
            qFatal("the frame window was shown, but its start did not run");
        settle();
    }
    // Delivers the kit's callbacks and the window work they posted.
    void settle() {
        kit.sync();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QString panel(int index) const { return frame->pnlStatusBar->panelText(index); }
    QStringList adapterCaptions() const {
        QStringList captions;
        const QList<QAction*> items = frame->adapterItems();
        for (QAction* item : items)
            if (!item->isSeparator())
                captions << item->text();
        return captions;
    }

    // The frame window goes off the screen and comes back, as the user makes it: hidden and
    // shown again, or minimised and restored by a window manager (which takes the window off the
    // screen and exposes it again when it is restored).
    void hideAndShowAgain() {
        frame->hide();
        settle();
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.data()))
            qFatal("the frame window shown again was not exposed");
        settle();
    }
    void minimiseAndRestore() {
        frame->showMinimized();
        exposeFrame(QRegion());
        settle();
        frame->showNormal();
        exposeFrame(QRect(QPoint(), frame->windowHandle()->size()));
        settle();
    }
    // The window manager's expose of the frame window (empty: off the screen).
    void exposeFrame(const QRegion& region) {
        QExposeEvent expose(region);
        QCoreApplication::sendEvent(frame->windowHandle(), &expose);
    }
};

// Keeps the platform's exposes from a frame window while it is minimised, as a window manager
// keeps a window shown minimised off the screen until the user restores it.
class MinimisedOffScreen : public QObject {
public:
    explicit MinimisedOffScreen(QWidget& frame) : frame_(frame) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Expose && frame_.windowHandle() == watched &&
               frame_.isMinimized();
    }

private:
    QWidget& frame_;
};

// The checks of a program frame's start that both programs share; `Bench` is the program's
// bench (create() makes its frame as the program entry does, start() shows and starts it). Each
// failure names the program and what broke.

// The start chooses every adapter once per arrival, each choice writing the status texts: on six
// adapters that is some 250 texts, which the window shows at the end of the start's work rather
// than with one paint and flush each.
template <class Bench> void checkStartPaintsItsWindowOnce(Bench& bench) {
    for (int i = 0; i < 6; ++i)
        bench.plugAdapter("QV20" + std::to_string(10 + i) + "000000", 0x2000, 0x19);
    const FrameFlushes flushes;
    auto& frame = bench.create();
    const QString program = frame.registryApplication();
    const PaintedPanels painted(*frame.pnlStatusBar);
    bench.showFrame();
    QCOMPARE(bench.adapterCaptions().size(), 6);
    QVERIFY2(flushes.count() <= 50,
             qPrintable(QStringLiteral("%1's frame window was flushed to the screen %2 times "
                                       "during its start on six adapters (at most 50): the "
                                       "start's status texts are painted one by one")
                            .arg(program)
                            .arg(flushes.count())));
    // What the start left is on the screen.
    QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    for (int i = 0; i < frame.pnlStatusBar->panelCount(); ++i)
        QVERIFY2(painted.last(i).isNull() ? bench.panel(i).isEmpty()
                                          : painted.last(i) == bench.panel(i),
                 qPrintable(QStringLiteral("%1's status panel %2 shows \"%3\" but was last "
                                           "painted with \"%4\" after the start")
                                .arg(program)
                                .arg(i)
                                .arg(bench.panel(i), painted.last(i))));
}

// A window's long work (Read All, Write All, loops) runs its transfers one after the other
// without the event loop: each status is on the screen before the next step. `steps` run after
// the start, each with the text it leaves in the message panel.
template <class Bench>
void checkEachStatusShowsAtOnce(
    Bench& bench, const std::vector<std::pair<std::function<void()>, QString>>& steps) {
    const PaintedPanels painted(*bench.frame->pnlStatusBar);
    for (const auto& [step, shown] : steps) {
        step();
        QVERIFY2(painted.last(0) == shown,
                 qPrintable(QStringLiteral("%1's message panel was not painted with \"%2\" when "
                                           "its step ended (last painted: \"%3\")")
                                .arg(bench.frame->registryApplication(), shown, painted.last(0))));
    }
}

// The ways a frame goes off the screen and comes back, as the column "minimise" of a table.
inline void shownAgainRows() {
    QTest::addColumn<bool>("minimise");
    QTest::newRow("hidden and shown again") << false;
    QTest::newRow("minimised and restored") << true;
}

// A frame started on two adapters goes off the screen and comes back (`minimise`: minimised and
// restored, else hidden and shown again): its start does not run again.
template <class Bench> void checkShownAgainDoesNotStartAgain(Bench& bench, bool minimise) {
    bench.plugAdapter("QV2000123456", 0x2000, 0x19);
    bench.plugAdapter("QV2100000001", 0x2000, 0x19);
    auto& frame = bench.start();
    const QString program = frame.registryApplication();
    const QStringList items = bench.adapterCaptions();
    bench.kit.frameLog().clear();
    if (minimise)
        bench.minimiseAndRestore();
    else
        bench.hideAndShowAgain();
    QVERIFY2(bench.dialogs.messages.empty(),
             qPrintable(QStringLiteral("%1's frame shown again started again: %2")
                            .arg(program, bench.dialogs.lastText())));
    QVERIFY2(
        frame.link().deviceCount() == 2,
        qPrintable(program + QStringLiteral("'s frame shown again lost its adapters (its start ran "
                                            "again)")));
    QCOMPARE(bench.adapterCaptions(), items);
    QVERIFY2(
        bench.kit.frameLog().outFrames().empty(),
        qPrintable(program + QStringLiteral("'s frame shown again sent frames to its adapters (its "
                                            "start ran again)")));
}

// A frame shown minimised, which a window manager keeps off the screen, starts once restored.
template <class Bench> void checkShownMinimisedStartsWhenRestored(Bench& bench) {
    bench.plugAdapter("QV2000123456", 0x2000, 0x19);
    auto& frame = bench.create();
    const QString program = frame.registryApplication();
    const MinimisedOffScreen windowManager(frame);
    frame.showMinimized();
    QTest::qWait(50);
    QVERIFY2(!frame.link().isRegistered(),
             qPrintable(program + QStringLiteral("'s frame shown minimised started before it "
                                                 "was on the screen")));
    frame.showNormal();
    bench.exposeFrame(QRect(QPoint(), frame.windowHandle()->size()));
    QVERIFY2(QTest::qWaitFor([&frame] { return !frame.startPending(); }),
             qPrintable(program + QStringLiteral("'s frame shown minimised did not start once "
                                                 "it was restored")));
    bench.settle();
    QVERIFY(frame.link().isRegistered());
    QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    QVERIFY(bench.dialogs.messages.empty());
}
