/*
 * Shows device windows in the frame and wires menu items to launchers, which get the clicked
 * item's objectName.
 */
#include "launchers/LauncherKit.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace kelmora {

namespace launchers {

void show(DeviceWindow& window, MainFrame& frame, bool maximised) {
    if (maximised)
        window.showMaximizedInFrame();
    else
        window.showInFrame();
    frame.EnableMenus();
}

QAction* addItem(TfrmMain& frame, QMenu* menu, const char* name, const char* caption,
                 std::function<void(const QString& sender)> launch) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    // The lambda reads objectName at click time rather than copying it now. The frame is the
    // connection's context, so clicks stop reaching launch once the frame is destroyed.
    QObject::connect(item, &QAction::triggered, &frame,
                     [item, launch = std::move(launch)] { launch(item->objectName()); });
    return item;
}

} // namespace launchers

} // namespace kelmora
