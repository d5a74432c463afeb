/*
 * A device window is a parentless widget that the frame wraps in an MDI sub-window the first time
 * it is shown, and it deletes itself once a close is accepted. Its destructor clears the status
 * text, takes the window off the frame's list and disables the window menu items when no open
 * window is left. Closing runs FormCloseQuery and then the save question, which is asked with the
 * window brought to the front. A key filter sits on every widget below the window, added as each
 * one arrives, and it drops printable non-hex characters typed into text-taking controls while
 * hexKeyFilter is on.
 */
#include "ui/frame/DeviceWindow.h"

#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// The controls the key filter serves: those that take typed text (fields, editable lists and
// spin boxes, the grids and their cell editors). Check boxes, buttons and drop-down lists keep
// their own keys (space toggles, presses, opens).
bool takesTypedText(const QObject* control) {
    // Only an editable combo box takes typed text; a drop-down-only one is left to its own keys.
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->isEditable();
    return qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QAbstractItemView*>(control) ||
           qobject_cast<const QTextEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control);
}
} // namespace

DeviceWindow::DeviceWindow(MainFrame* frame, Options options)
    : QWidget(nullptr), frame_(frame), options_(options) {
    // An accepted close deletes the window, and the destructor below is where the frame hears of
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
}

DeviceWindow::~DeviceWindow() {
    // The frame pointer empties itself if the frame went first, and then there is nobody to tell.
    if (!frame_)
        return;
    if (options_.resetOnDestroy)
        frame_->ResetWarning();
    // This window is off the frame's list before the count below, so the count is of the windows
    // that remain; windows already accepted as closing are left out of it as well.
    frame_->deviceWindowDestroyed(this);
    if (options_.disableMenusWhenLast && frame_->deviceWindowCount() == 0)
        frame_->DisableMenus();
}

QMdiSubWindow* DeviceWindow::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void DeviceWindow::showInFrame() {
    // Only the first call adds the window to the MDI area; after that its parent widget is the
    // QMdiSubWindow. Without a frame, the window shows as a top-level widget.
    if (!subWindow() && frame_)
        frame_->addDeviceWindow(this);
    if (QMdiSubWindow* sub = subWindow()) {
        sub->show();
        sub->raise();
        frame_->mdiArea()->setActiveSubWindow(sub);
    }
    show();
}

void DeviceWindow::showMaximizedInFrame() {
    showInFrame();
    if (QMdiSubWindow* sub = subWindow())
        sub->showMaximized();
}

void DeviceWindow::addMergedMenu(int group, QMenu* menu) {
    menus_.emplace_back(group, menu);
}

void DeviceWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
    if (QMdiSubWindow* sub = subWindow())
        sub->setWindowTitle(caption);
}

void DeviceWindow::activated() {
    if (options_.resetOnActivate && frame_)
        frame_->ResetWarning();
    FormActivate();
}

bool DeviceWindow::closeWindow() {
    // Without a frame, close() runs closeEvent below directly.
    return frame_ ? frame_->fileClose(this) : close();
}

void DeviceWindow::closeEvent(QCloseEvent* event) {
    // FormCloseQuery goes first, so a window that refuses to close is never asked about saving.
    // Ignoring the event keeps both the window and its MDI frame.
    if (!FormCloseQuery() || !settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // From here deviceWindows() leaves this window out, even though its deletion is still pending.
    closing_ = true;
    event->accept();
}

bool DeviceWindow::settleUnsavedChanges(QMessageBox::StandardButtons buttons) {
    if (!hasUnsavedChanges())
        return true;
    // Any answer other than Yes or No, such as Cancel or Escape, keeps the window open.
    switch (askInFront(QStringLiteral("Save changes?"), buttons)) {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        return saveChanges();
    default:
        return false;
    }
}

QMessageBox::StandardButton DeviceWindow::askInFront(const QString& text,
                                                     QMessageBox::StandardButtons buttons) {
    // Close All, Exit and the end of the desktop session ask window after window, whichever one
    // was in front: the one asked about is the one in view while the question is open.
    bringToFront();
    return dialogs().ask(this, text, buttons);
}

void DeviceWindow::bringToFront() {
    QMdiSubWindow* sub = subWindow();
    if (!sub || !frame_) {
        raise();
        activateWindow();
        return;
    }
    // A minimised window is restored so that the question is asked over a window the user can see.
    if (sub->isMinimized())
        sub->showNormal();
    sub->raise();
    frame_->mdiArea()->setActiveSubWindow(sub);
}

void DeviceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // maximizedOnce_ is set only when a sub-window exists, so a first show before the window is in
    // the frame does not use up the maximise.
    if (options_.openMaximized && !maximizedOnce_) {
        if (QMdiSubWindow* sub = subWindow()) {
            maximizedOnce_ = true;
            sub->showMaximized();
        }
    }
}

void DeviceWindow::childEvent(QChildEvent* event) {
    // Direct children are caught here, and the filter's ChildAdded branch below extends the watch
    // to their own children at any depth.
    if (event->type() == QEvent::ChildAdded)
        watchChildren(event->child());
    QWidget::childEvent(event);
}

void DeviceWindow::watchChildren(QObject* object) {
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        watchChildren(static_cast<QChildEvent*>(event)->child());
    } else if (options_.hexKeyFilter && event->type() == QEvent::KeyPress &&
               takesTypedText(watched)) {
        // Returning true swallows the key. For example, "g" typed into a line edit is dropped,
        // while Ctrl+G, arrow keys and anything isHexKey accepts pass through.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only typed characters are filtered; navigation keys and shortcuts pass.
        if (text.size() == 1 && text[0].isPrint() && !isHexKey(text[0]) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
