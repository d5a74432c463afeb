#include "ui/frame/DeviceWindow.h"

#include "ui/core/HexText.h"
#include "ui/frame/MainFrame.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

DeviceWindow::DeviceWindow(MainFrame* frame, Options options)
    : QWidget(nullptr), frame_(frame), options_(options) {
    setAttribute(Qt::WA_DeleteOnClose);
}

DeviceWindow::~DeviceWindow() {
    if (!frame_)
        return;
    frame_->ResetWarning();
    frame_->deviceWindowDestroyed(this);
    if (options_.disableMenusWhenLast && frame_->deviceWindowCount() == 0)
        frame_->DisableMenus();
}

QMdiSubWindow* DeviceWindow::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void DeviceWindow::showInFrame() {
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

void DeviceWindow::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
}

void DeviceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (options_.openMaximized && !maximizedOnce_) {
        if (QMdiSubWindow* sub = subWindow()) {
            maximizedOnce_ = true;
            sub->showMaximized();
        }
    }
}

void DeviceWindow::childEvent(QChildEvent* event) {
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
    } else if (options_.hexKeyFilter && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only typed characters are filtered; navigation keys and shortcuts pass.
        if (text.size() == 1 && text[0].isPrint() && !isHexKey(text[0]) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
