#pragma once
// The repeated read of a device window: polling (a read as soon as the previous one has ended)
// and cyclic reads at a fixed interval. One read at a time: a tick that comes while the previous
// read is still running (its transfer, or a message box that read raised) is dropped, so reads
// never nest. A read that reports failure stops the repetition; `stopped` then tells the window,
// which shows its button in the idle state.
//
// The timer is a child QTimer with the given objectName, so a test finds it; tests drive ticks
// themselves through tick().

#include <QObject>

#include <functional>

class QTimer;

class CyclicRead : public QObject {
    Q_OBJECT
public:
    // `intervalMs` 0 polls: the next read follows as soon as the window's events have run.
    // `read` returns false when the repetition must stop.
    CyclicRead(const QString& timerName, int intervalMs, std::function<bool()> read,
               QObject* parent);

    void start();
    // Stops the repetition; a read that is running ends first (nothing interrupts it).
    void stop();
    bool running() const;
    // True while a read runs.
    bool busy() const { return busy_; }
    int intervalMs() const;

public slots:
    // One tick of the timer: runs the read unless one is running or the repetition stopped.
    void tick();

signals:
    // The repetition stopped because a read failed.
    void stopped();

private:
    QTimer* timer_;
    std::function<bool()> read_;
    bool busy_ = false;
};
