#pragma once
// The steps every Device-menu launcher is made of: take the window from its form variable (or
// create it there), show it in the frame and call EnableMenus, and add the menu item that runs
// the launcher with the item's objectName.

#include "shell/Main.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace kelmora {

namespace launchers {

// A window kept in its form variable: created while the variable is empty, else the one there.
template <class Form> Form& once(QPointer<Form>& variable, TfrmMain& frame) {
    if (!variable)
        variable = new Form(&frame);
    return *variable;
}

// Shows the window in the frame's MDI area, then lets the frame enable its window menus.
void show(DeviceWindow& window, TfrmMain& frame);

// once() and show(): the window of a launcher that keeps a single window.
template <class Form> Form& showOnce(QPointer<Form>& variable, TfrmMain& frame) {
    Form& window = once(variable, frame);
    show(window, frame);
    return window;
}

// Adds an item with its objectName and caption to the menu; a click runs `launch` with the
// item's objectName (the launchers shared by several items tell them apart by it).
QAction* addItem(TfrmMain& frame, QMenu* menu, const char* name, const char* caption,
                 std::function<void(const QString& sender)> launch);

} // namespace launchers

} // namespace kelmora
