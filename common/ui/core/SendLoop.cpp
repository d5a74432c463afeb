/*
 * Runs a send pass again and again inside the click handler, handling events between passes so
 * that the same button can stop it. The button's caption is the flag the loop checks. deferClose
 * lets a close request arrive during the loop and carries it out once the loop has ended.
 */
#include "ui/core/SendLoop.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMetaObject>

QString SendLoop::idleCaption() {
    return QStringLiteral("Send Continuously");
}

QString SendLoop::runningCaption() {
    return QStringLiteral("Stop Sequencing");
}

SendLoop::SendLoop(QAbstractButton* button, std::function<void()> closeWindow)
    : QObject(button), button_(button), closeWindow_(std::move(closeWindow)) {}

void SendLoop::click(const std::function<bool()>& pass) {
    // A click while the loop runs only resets the caption; the loop sees this after its current
    // pass.
    if (button_->text() != idleCaption()) {
        button_->setText(idleCaption());
        return;
    }
    button_->setText(runningCaption());
    // repaint shows the new caption at once, before the first pass keeps the event loop busy.
    button_->repaint();
    running_ = true;
    const QPointer<SendLoop> self(this);
    for (;;) {
        if (!pass())
            break;
        // Events, including the stop click and close requests, are handled only here, between
        // passes.
        QCoreApplication::processEvents();
        if (!self)
            return; // the window went after all; nothing of it may be touched
        if (button_->text() == idleCaption())
            break;
    }
    button_->setText(idleCaption());
    running_ = false;
    if (closeAfter_) {
        closeAfter_ = false;
        // Queued, so the window closes after click() has returned and nothing on the stack still
        // uses it.
        QMetaObject::invokeMethod(this, closeWindow_, Qt::QueuedConnection);
    }
}

bool SendLoop::deferClose() {
    if (!running_)
        return false;
    closeAfter_ = true;
    // Resetting the caption also ends the loop at its next check.
    button_->setText(idleCaption());
    return true;
}
