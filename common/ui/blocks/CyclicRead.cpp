#include "ui/blocks/CyclicRead.h"

#include <QTimer>

CyclicRead::CyclicRead(const QString& timerName, int intervalMs, std::function<bool()> read,
                       QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), read_(std::move(read)) {
    timer_->setObjectName(timerName);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &CyclicRead::tick);
}

void CyclicRead::start() {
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
    busy_ = true;
    const bool goOn = read_();
    busy_ = false;
    // The read may have stopped the repetition itself (a button released while it ran).
    if (!goOn && timer_->isActive()) {
        timer_->stop();
        emit stopped();
    }
}
