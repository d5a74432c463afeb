/*
 * Repeats a read on a QTimer while keeping to its adapter; tick() skips nested, stopped and
 * frame-busy runs before calling the read through runStep().
 */
#include "ui/blocks/CyclicRead.h"

#include <QTimer>

CyclicRead::CyclicRead(MainFrame* frame, const QString& timerName, int intervalMs,
                       std::function<bool()> read, QObject* parent)
    : BusLoop(frame, parent), timer_(new QTimer(this)), read_(std::move(read)) {
    timer_->setObjectName(timerName);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &CyclicRead::tick);
}

void CyclicRead::start() {
    takeAdapter();
    timer_->start();
}

void CyclicRead::stop() {
    timer_->stop();
}

bool CyclicRead::running() const {
    return timer_->isActive();
}

int CyclicRead::intervalMs() const {
    return timer_->interval();
}

void CyclicRead::tick() {
    if (busy_ || !timer_->isActive())
        return;
    // A changed adapter stops the repetition instead of skipping one tick.
    if (!onItsAdapter()) {
        adapterGone();
        return;
    }
    if (frameBusy())
        return;
    // busy_ stays set across the whole read, so a tick delivered from inside it (while a transfer
    // or a message box runs events) returns at once.
    busy_ = true;
    const bool goOn = runStep(read_);
    busy_ = false;
    // The read may have stopped the repetition itself (a button released while it ran).
    if (!goOn && timer_->isActive()) {
        timer_->stop();
        emit stopped();
    }
}

void CyclicRead::adapterGone() {
    timer_->stop();
    showAdapterGone();
    emit stopped();
}
