#pragma once
// What the loop checks of both programs share: a window's loops found from its controls, the
// clock moving on for them, and a loop started, worked on and stopped as a user would.

#include "emulator/SimulatedKit.h"
#include "support/ReentrantDialogs.h"
#include "ui/blocks/CyclicRead.h"
#include "ui/blocks/SendLoop.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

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
    const QString control = loop->control()->objectName();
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

// Starts `loop`, then clicks `held`, whose reply from `adapter` is lost: while the link's message
// box about it is open, the clock moves on (every timer loop of the window ticks), and no bus
// transfer may go out until the box is answered. A timer loop goes on afterwards, unless the
// window's own rule ends it after a failure. `dialogs` is
// the seam the test had installed.
inline void checkNoStepWhileHeld(QWidget& window, BusLoop* loop, SimulatedKit& kit, int adapter,
                                 QAbstractButton* held, ScriptedDialogs& dialogs) {
    const QString control = loop->control()->objectName();
    ReentrantDialogs late;
    int duringTheBox = -1;
    int afterTheBox = 1;
    drive(window, loop, [&] {
        late.during = [&] {
            if (duringTheBox >= 0)
                return; // the box of the first transaction only
            kit.frameLog().clear();
            advance(window);
            duringTheBox = busTransfers(kit);
        };
        setDialogSeam(&late);
        kit.injectFault(adapter, Fault::NoAnswer);
        held->click();
        setDialogSeam(&dialogs);
        kit.frameLog().clear();
        if (auto* timed = qobject_cast<CyclicRead*>(loop); timed && timed->running()) {
            timed->tick();
            // The window's own rule may end the loop after its failure (nothing is sent then).
            afterTheBox = timed->running() ? busTransfers(kit) : 1;
        }
    });
    QVERIFY2(duringTheBox == 0,
             qPrintable(QStringLiteral("%1 sent %2 transfers while %3's box was open")
                            .arg(control)
                            .arg(duringTheBox)
                            .arg(held->objectName())));
    QVERIFY2(afterTheBox > 0, qPrintable(control + " did not go on after the box"));
}

} // namespace conformance
