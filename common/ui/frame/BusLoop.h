#pragma once
// The one block that repeated bus work of both programs runs on: polling, cyclic reads and send
// loops (CyclicRead and SendLoop drive it, by a timer or on the stack of their button's click).
// It carries the two rules of repeated work, so that no window has to:
// - A loop works on the adapter that was active when it started. When the active adapter changes
//   or leaves, the loop ends before its next step and the frame shows "Hardware Not Detected"
//   (its `stopped` tells the window); a transfer of a step still running then is refused by the
//   link, so nothing reaches the other adapter's bus.
// - One transaction at a time across the frame: a step never starts while any handler's work is
//   unfinished (a transfer runs, or a question of the dialog seam is open); such a step is
//   dropped, and the loop goes on with the next one.

#include "link/UsbKit.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MainFrame;
class QAbstractButton;

class BusLoop : public QObject {
    Q_OBJECT
public:
    // The button that starts and stops the loop (null when the window starts it otherwise).
    QAbstractButton* control() const;
    void setControl(QAbstractButton* control);
    virtual bool running() const = 0;

    // True while any handler's work is unfinished across the frame: a transfer of the frame's
    // link runs, or a question asked through the dialog seam is open.
    static bool frameBusy(MainFrame* frame);

signals:
    // The loop ended by itself: a step failed, or its adapter is no longer the active one.
    void stopped();

protected:
    // `frame` may be null (a window without a frame): the loop then keeps no adapter.
    BusLoop(MainFrame* frame, QObject* parent);

    // The adapter active now is the loop's from here on.
    void takeAdapter();
    // Its adapter is still the active one.
    bool onItsAdapter() const;
    bool frameBusy() const;
    // Runs one step, its transfers pinned to the loop's adapter; returns the step's result.
    bool runStep(const std::function<bool()>& step);
    // The frame's failure status for an adapter that went.
    void showAdapterGone();
    // The active adapter changed while the loop runs: the driver ends the loop before its next
    // step, shows the failure status (showAdapterGone) and signals `stopped`.
    virtual void adapterGone() = 0;

private:
    QPointer<MainFrame> frame_;
    QPointer<QAbstractButton> control_;
    DeviceHandle adapter_ = 0;
};
