#pragma once
// The repeated read of a device window: polling (a read as soon as the previous one has ended)
// and cyclic reads at a fixed interval, driven by a timer on the loop block (BusLoop: it stays on
// its adapter, and no read starts while any handler's work across the frame is unfinished). One
// read at a time: a tick that comes while the previous read is still running (its transfer, or a
// message box that read raised) is dropped, so reads never nest. A read that reports failure, or
// the active adapter changing, stops the repetition; `stopped` then tells the window, which shows
// its button in the idle state.
//
// The timer is a child QTimer with the given objectName, so a test finds it; tests drive ticks
// themselves through tick().

#include "ui/frame/BusLoop.h"

#include <functional>

class QTimer;

class CyclicRead : public BusLoop {
    Q_OBJECT
public:
    // `intervalMs` 0 polls: the next read follows as soon as the window's events have run.
    // `read` returns false when the repetition must stop.
    CyclicRead(MainFrame* frame, const QString& timerName, int intervalMs,
               std::function<bool()> read, QObject* parent);

    void start();
    // Stops the repetition; a read that is running ends first (nothing interrupts it).
    void stop();
    bool running() const override;
    // True while a read runs.
    bool busy() const { return busy_; }
    int intervalMs() const;

public slots:
    // One tick of the timer: runs the read unless one is running, the repetition stopped or any
    // handler's work across the frame is unfinished.
    void tick();

protected:
    void adapterGone() override;

private:
    QTimer* timer_;
    std::function<bool()> read_;
    bool busy_ = false;
};
