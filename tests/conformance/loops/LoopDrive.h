#pragma once
// What the loop checks of both programs share: a window's loops found from its controls, the
// clock moving on for them, and a loop started, worked on and stopped as a user would.

#include "emulator/SimulatedKit.h"
#include "link/Clock.h"
#include "support/CatalogWindows.h"
#include "support/QtClock.h"
#include "support/ReentrantDialogs.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/blocks/SendLoop.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace conformance {

// The bus transfers the kit saw since the log was cleared (the adapters' serial strings, read
// over the control pipe when the adapter items are rebuilt, are not bus work).
inline int busTransfers(SimulatedKit& kit) {
    int count = 0;
    for (const FrameRecord& record : kit.frameLog().records())
        count += record.direction != TransferDirection::Control ? 1 : 0;
    return count;
}

inline QList<BusLoop*> loopsOf(QWidget& window) {
    QList<BusLoop*> loops;
    for (BusLoop* loop : window.findChildren<BusLoop*>())
        if (loop->control())
            loops << loop;
    return loops;
}

// The clock moving on: every timer-driven loop of the window gets its ticks, and the window's
// events run.
inline void advance(QWidget& window) {
    for (int i = 0; i < 3; ++i) {
        for (CyclicRead* loop : window.findChildren<CyclicRead*>())
            if (loop->running())
                loop->tick();
        QCoreApplication::processEvents();
    }
}

// Every loop of the window that runs stopped as the user stops it: its control clicked.
inline void stopLoops(QWidget& window, CatalogWindows& rig) {
    for (BusLoop* loop : window.findChildren<BusLoop*>())
        if (loop->running() && loop->control())
            loop->control()->click();
    rig.settle();
}

// The world going on for `seconds` with nobody at the window: Qt's timers and the adapters' clock
// move on together a tenth of a second at a time, the kit's callbacks and the window's events
// running after each step. Returns the bus transfers that went out meanwhile.
inline int idleTransfers(CatalogWindows& rig, int seconds) {
    using namespace std::chrono_literals;
    rig.kit().frameLog().clear();
    for (int step = 0; step < seconds * 10; ++step) {
        qtclock::advance(100ms);
        programClock().sleepUs(100'000);
        rig.settle();
    }
    return busTransfers(rig.kit());
}

// Starts `loop`, runs `during` once the loop has done its first step, and stops the loop if it
// still runs. A timer loop is ticked by the test; a send loop runs on the stack of its click and
// runs `during` between its passes.
inline void drive(QWidget& window, BusLoop* loop, const std::function<void()>& during) {
    QAbstractButton* control = loop->control();
    if (auto* timed = qobject_cast<CyclicRead*>(loop)) {
        control->click();
        QVERIFY(timed->running());
        timed->tick();
        during();
        advance(window);
        if (timed->running())
            control->click();
        return;
    }
    QTimer::singleShot(0, &window, [&window, loop, control, during] {
        during();
        advance(window);
        QTimer::singleShot(0, &window, [loop, control] {
            if (loop->running())
                control->click(); // the user stops a loop that went on
        });
    });
    control->click();
    QCoreApplication::processEvents();
}

// Starts `loop`, makes the adapter `change` once the loop has done a step, and checks the rule:
// no bus transfer after the change, to any adapter; the loop has stopped; the status bar shows
// `failure` (its text from `status`).
inline void checkEndsWithTheAdapter(QWidget& window, BusLoop* loop, SimulatedKit& kit,
                                    const std::function<void()>& change,
                                    const std::function<QString()>& status,
                                    const QString& failure) {
    const QString control = QString::fromUtf8(where(&window, loop->control()));
    kit.frameLog().clear();
    int before = 0;
    int after = -1;
    drive(window, loop, [&] {
        before = busTransfers(kit);
        change();
        kit.frameLog().clear();
        advance(window);
        after = busTransfers(kit);
    });
    QVERIFY2(before > 0, qPrintable(control + " sent nothing before the change"));
    QVERIFY2(after == 0, qPrintable(control + " sent after the change"));
    QVERIFY2(!loop->running(), qPrintable(control + " still runs"));
    QVERIFY2(status() == failure, qPrintable(control + " left the status " + status()));
}

// Clicks `held`, whose reply from `adapter` is lost: while the link's message box about it is
// open, the loop gets its chance (a timer loop started before is ticked, a send loop is started by
// its button and stopped again once its events ran), and no bus transfer may go out until the
// box is answered. The loop works afterwards: a timer loop goes on (unless the window's own rule
// ends it after a failure), a send loop sends when started again. `dialogs` is the seam the test
// had installed.
inline void checkNoStepWhileHeld(QWidget& window, BusLoop* loop, SimulatedKit& kit, int adapter,
                                 QAbstractButton* held, ScriptedDialogs& dialogs) {
    const QByteArray control = where(&window, loop->control());
    auto* timed = qobject_cast<CyclicRead*>(loop);
    ReentrantDialogs late;
    bool inside = false;
    int duringTheBox = -1;
    int afterTheBox = 1;
    late.during = [&] {
        if (inside || duringTheBox >= 0)
            return; // the box of the first transaction only
        inside = true;
        kit.frameLog().clear();
        if (timed) {
            advance(window);
        } else {
            stopSendLoopsSoon(window);
            loop->control()->click();
        }
        duringTheBox = busTransfers(kit);
        inside = false;
    };
    auto hold = [&] {
        setDialogSeam(&late);
        kit.injectFault(adapter, Fault::NoAnswer);
        held->click();
        setDialogSeam(&dialogs);
        kit.frameLog().clear();
    };
    if (timed) {
        drive(window, loop, [&] {
            hold();
            if (timed->running()) {
                timed->tick();
                // The window's own rule may end the loop after its failure (nothing is sent then).
                afterTheBox = timed->running() ? busTransfers(kit) : 1;
            }
        });
    } else {
        hold();
        drive(window, loop, [] {});
        afterTheBox = busTransfers(kit);
    }
    QVERIFY2(duringTheBox == 0,
             (control + " sent " + QByteArray::number(duringTheBox) + " transfers while " +
              held->objectName().toUtf8() + "'s box was open")
                 .constData());
    QVERIFY2(afterTheBox > 0, (control + " did not go on after the box").constData());
}

} // namespace conformance
