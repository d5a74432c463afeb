#pragma once
// Leaving a field: the focus moving from the field to another control of the same window (Tab,
// a click on another control, a shortcut). Activating another window is not leaving it: another
// program's window, another device window of the frame, the frame's menus or a pop-up take the
// focus and the field keeps its text as typed; it is completed when the focus later moves on
// inside its own window.
//
// A device window in the frame's MDI area is a window of its own here: its MDI frame and the
// other device windows are outside it. Tab from the window's last control, which passes through
// its own MDI frame back to its first control, leaves the field.
//
// Another tab chosen is leaving a field on the page it hides. A field being left is completed
// before anything suspends the window's Auto Write or hides the field: the Auto Write box's
// suspension completes the field that has the focus in its window first.

#include <QObject>

#include <functional>

class QFocusEvent;
class QWidget;

// True when `event`, a FocusOut of `field`, leaves the field in the sense above. Run it from
// the field's focusOutEvent or an event filter, while the event is being delivered.
bool leavesField(const QWidget* field, const QFocusEvent* event);

// Runs what leaving does for the field that has the focus in the window of `within` (its exit
// watchers, latest first as for a FocusOut, a hex field's own completion among them); the field
// keeps the focus. What leaving does is the same when the field is then left: it completes once.
void completeFocusedField(const QWidget* within);

// Runs `handler` each time the focus leaves `field` in the sense above. Owned by the field.
class FieldExitWatcher : public QObject {
public:
    FieldExitWatcher(QWidget* field, std::function<void()> handler);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void run() const { handler_(); }

private:
    QWidget* field_;
    std::function<void()> handler_;
};
