/*
 * Runs a blocking send loop inside the button's click handler and keeps window events flowing with
 * processEvents. The button caption is the run/stop switch. interrupt, adapterGone and deferClose
 * only set state that click() checks between passes.
 */
#include "ui/blocks/SendLoop.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

QString SendLoop::idleCaption() {
    return QStringLiteral("Send Continuously");
}

QString SendLoop::runningCaption() {
    return QStringLiteral("Stop Sequencing");
}

SendLoop::SendLoop(MainFrame* frame, QAbstractButton* button, std::function<void()> closeWindow)
    : BusLoop(frame, button), button_(button), closeWindow_(std::move(closeWindow)) {
    setControl(button);
}

void SendLoop::click(const std::function<bool()>& pass) {
    // A click while running arrives nested in the loop's processEvents; resetting the caption
    // makes the outer call stop at its next check.
    if (button_->text() != idleCaption()) {
        button_->setText(idleCaption());
        return;
    }
    button_->setText(runningCaption());
    // Paints the running caption now, before the first pass runs.
    button_->repaint();
    running_ = true;
    interrupted_ = false;
    takeAdapter();
    // Events processed below can delete this object; the guard detects that.
    const QPointer<SendLoop> self(this);
    for (;;) {
        if (!onItsAdapter())
            adapterGone();
        if (interrupted_)
            break;
        // A pass waits until no handler's work is unfinished; the events then run as after one.
        if (!frameBusy() && (!runStep(pass) || interrupted_))
            break;
        QCoreApplication::processEvents();
        if (!self)
            return; // the window went after all; nothing of it may be touched
        if (interrupted_ || button_->text() == idleCaption())
            break;
    }
    button_->setText(idleCaption());
    running_ = false;
    if (interrupted_) {
        interrupted_ = false;
        // exchange empties report_ before the call, so each report runs once.
        if (const std::function<void()> report = std::exchange(report_, {}))
            report();
    }
    if (closeAfter_) {
        closeAfter_ = false;
        // Queued so the close runs from the event loop after this click handler has returned.
        QMetaObject::invokeMethod(this, closeWindow_, Qt::QueuedConnection);
    }
}

void SendLoop::interrupt(std::function<void()> report) {
    if (!running_)
        return;
    interrupted_ = true;
    report_ = std::move(report);
}

void SendLoop::adapterGone() {
    interrupt([this] {
        showAdapterGone();
        emit stopped();
    });
}

bool SendLoop::deferClose() {
    if (!running_)
        return false;
    closeAfter_ = true;
    button_->setText(idleCaption());
    return true;
}
