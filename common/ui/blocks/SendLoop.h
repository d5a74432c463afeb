#pragma once
// Send Continuously of the expert modes, driven on the stack of its button's click by the loop
// block (BusLoop: it stays on its adapter, and no pass starts while any handler's work across the
// frame is unfinished). The button's caption is the loop's state: a click on "Send Continuously"
// runs passes over the sequence until a later click (which arrives while the loop processes the
// pending window events, once after each whole pass) sets the caption back, or until a pass
// fails.
//
// A loop that must not go on is interrupted: it ends before its next pass, and the report runs
// once it has ended. The active adapter changing interrupts it with the frame's failure status
// as the report (its next pass would reach another adapter's bus). A pass that sends several
// messages asks interrupted() between them.
//
// The window must not go while the loop runs on its stack: a close that arrives then asks the
// loop to end and is carried out, with the window's usual questions, once it has.

#include "ui/frame/BusLoop.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;

class SendLoop : public BusLoop {
    Q_OBJECT
public:
    static QString idleCaption();    // "Send Continuously"
    static QString runningCaption(); // "Stop Sequencing"

    // `button` shows the state; `closeWindow` closes the window (used for a deferred close).
    SendLoop(MainFrame* frame, QAbstractButton* button, std::function<void()> closeWindow);

    // The button's click. Idle: sets the running caption and runs `pass` until stopped; a pass
    // that returns false ends the loop at once. Running: sets the idle caption, so the loop
    // ends after its current pass.
    void click(const std::function<bool()>& pass);
    bool running() const override { return running_; }

    // Ends a running loop before its next pass and runs `report` once it has ended. Nothing
    // happens while no loop runs.
    void interrupt(std::function<void()> report);
    bool interrupted() const { return interrupted_; }

    // For the window's close: while the loop runs, asks it to end and closes the window once it
    // has, and returns true (the close must wait). False when no loop runs.
    bool deferClose();

protected:
    void adapterGone() override;

private:
    QPointer<QAbstractButton> button_;
    std::function<void()> closeWindow_;
    bool running_ = false;
    bool closeAfter_ = false;
    bool interrupted_ = false;
    std::function<void()> report_;
};
