#include "launchers/LauncherKit.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace kelmora {

namespace launchers {

void show(DeviceWindow& window, TfrmMain& frame) {
    window.showInFrame();
    frame.EnableMenus();
}

QAction* addItem(TfrmMain& frame, QMenu* menu, const char* name, const char* caption,
                 std::function<void(const QString& sender)> launch) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    QObject::connect(item, &QAction::triggered, &frame,
                     [item, launch = std::move(launch)] { launch(item->objectName()); });
    return item;
}

QAction* addItem(TfrmMain& frame, QMenu* menu, const char* name, const char* caption,
                 Launcher launcher) {
    return addItem(frame, menu, name, caption,
                   [&frame, launcher](const QString& sender) { launcher(frame, sender); });
}

void addItems(TfrmMain& frame, QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items)
        addItem(frame, menu, item.name, item.caption,
                [&frame, launcher = item.launcher](const QString&) { launcher(frame); });
}

} // namespace launchers

} // namespace kelmora
