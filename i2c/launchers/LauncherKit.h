#pragma once
// The steps of the Device-menu launcher: show the window in the frame and call EnableMenus, and
// add the menu item that runs the launcher with the item's objectName.

#include "shell/Main.h"
#include "ui/frame/DeviceWindow.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace kelmora {

namespace launchers {

// Shows the window in the frame's MDI area (maximised there, or as it was), then lets the frame
// enable its window menus.
void show(DeviceWindow& window, MainFrame& frame, bool maximised = false);

// Adds an item with its objectName and caption to the menu; a click runs `launch` with the
// item's objectName (the launchers shared by several items tell them apart by it).
QAction* addItem(TfrmMain& frame, QMenu* menu, const char* name, const char* caption,
                 std::function<void(const QString& sender)> launch);

} // namespace launchers

} // namespace kelmora
