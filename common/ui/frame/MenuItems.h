#pragma once
// Menu items as the frame windows use them: items whose handler decides the check mark itself,
// and the on and off icons of the supply items.

#include <QIcon>

#include <functional>

class QAction;
class QObject;

// Runs `handler` when `item` is triggered. A checkable item keeps the check it had: the handler
// sets it (Qt would otherwise toggle it before the handler runs).
void connectClick(QAction* item, QObject* context, std::function<void()> handler);

// Small round lamps for items that switch something on and off.
QIcon onIcon();
QIcon offIcon();
