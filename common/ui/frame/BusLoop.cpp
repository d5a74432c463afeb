/*
 * Holds a loop's adapter and frame. takeAdapter records the active adapter, the frame's
 * activeAdapterChanged calls adapterGone while the loop runs, and runStep pins each step's
 * transfers to the recorded adapter.
 */
#include "ui/frame/BusLoop.h"

#include "link/StatusTexts.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QAbstractButton>

BusLoop::BusLoop(MainFrame* frame, QObject* parent) : QObject(parent), frame_(frame) {
    if (frame)
        connect(frame, &MainFrame::activeAdapterChanged, this, [this] {
            if (running())
                adapterGone();
        });
}

QAbstractButton* BusLoop::control() const {
    return control_;
}

void BusLoop::setControl(QAbstractButton* control) {
    control_ = control;
}

bool BusLoop::frameBusy() const {
    return frameBusy(frame_);
}

bool BusLoop::frameBusy(MainFrame* frame) {
    return questionOpen() || (frame && frame->link().transferring());
}

void BusLoop::takeAdapter() {
    // Adapter 0 stands for none, so with no frame the loop keeps no adapter and its steps run
    // unpinned.
    adapter_ = frame_ ? frame_->link().activeDevice() : 0;
}

bool BusLoop::onItsAdapter() const {
    return !frame_ || frame_->link().activeDevice() == adapter_;
}

bool BusLoop::runStep(const std::function<bool()>& step) {
    if (!frame_ || !adapter_)
        return step(); // no adapter to keep: the link reports "No Hardware connected" itself
    // The pin lives until `step` returns, so every transfer made inside the step is tied to
    // adapter_.
    const AdapterLink::Pin pin(frame_->link(), adapter_);
    return step();
}

void BusLoop::showAdapterGone() {
    if (frame_)
        frame_->ErrorMessage(Status::HardwareNotDetected);
}
