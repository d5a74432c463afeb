#include "ui/blocks/FieldExit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QWidget>

namespace {
// Set while what leaving a field does runs: the focus may then already be in the next field,
// which is not to be completed by a suspension that the running completion causes.
bool completing = false;

// The window `widget` belongs to: the content of its MDI frame, or its top-level window.
const QWidget* ownWindow(const QWidget* widget) {
    const QWidget* w = widget;
    while (!w->isWindow()) {
        const QWidget* parent = w->parentWidget();
        if (!parent || qobject_cast<const QMdiSubWindow*>(parent))
            return w;
        w = parent;
    }
    return w;
}

// True when `field` is on a page of a tab widget whose tab bar has already turned to another
// page: the page is about to be hidden, and its focus is cleared before that.
bool onPageTurnedAway(const QWidget* field) {
    for (const QWidget* w = field; w && !w->isWindow(); w = w->parentWidget()) {
        const QWidget* stack = w->parentWidget();
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0 &&
            tabs->indexOf(const_cast<QWidget*>(w)) != tabs->currentIndex())
            return true;
    }
    return false;
}
} // namespace

bool leavesField(const QWidget* field, const QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason: // another window became the active one
    case Qt::PopupFocusReason:        // a menu or a list opened over the window
    case Qt::MenuBarFocusReason:      // the menu bar (Alt)
        return false;
    default:
        break;
    }
    const QWidget* window = ownWindow(field);
    // While it is delivered, the application already names the widget that takes the focus.
    if (const QWidget* now = QApplication::focusWidget()) {
        // Tab from the last control of a device window passes through its own MDI frame on the
        // way back to the first one: the focus moves on inside the window.
        const bool tab =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (tab && now == window->parentWidget() && qobject_cast<const QMdiSubWindow*>(now))
            return true;
        return now == window || window->isAncestorOf(now);
    }
    // The focus taken away with no new owner: the user moving on (Tab, a click, a shortcut)
    // leaves the field; the focus cleared by the program does not (the MDI area clears it in a
    // device window it deactivates, before the next window takes it; a window being hidden).
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return onPageTurnedAway(field);
    }
}

void completeFocusedField(const QWidget* within) {
    QWidget* focus = QApplication::focusWidget();
    const QWidget* window = ownWindow(within);
    if (completing || !focus || (focus != window && !window->isAncestorOf(focus)))
        return;
    const QScopedValueRollback<bool> running(completing, true);
    // The watcher has no meta-object of its own, so findChildren would take every child object
    // of the field (its validator, its typing filter) for one: pick the watchers by their type.
    QList<FieldExitWatcher*> watchers;
    for (QObject* child : focus->children())
        if (auto* watcher = dynamic_cast<FieldExitWatcher*>(child))
            watchers << watcher;
    for (auto it = watchers.rbegin(); it != watchers.rend(); ++it)
        (*it)->run();
}

FieldExitWatcher::FieldExitWatcher(QWidget* field, std::function<void()> handler)
    : QObject(field), field_(field), handler_(std::move(handler)) {
    field->installEventFilter(this);
}

bool FieldExitWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusOut &&
        leavesField(field_, static_cast<QFocusEvent*>(event))) {
        const QScopedValueRollback<bool> running(completing, true);
        handler_();
    }
    return false;
}
