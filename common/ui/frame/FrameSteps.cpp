/*
 * Small helpers shared by the frame windows: menu items and menus get object names so they can be
 * found by name later, windows are centred on the available area of their own screen, status text
 * is converted to the panel's HTML, and the current directory is set before an update runs.
 */
#include "ui/frame/FrameSteps.h"

#include "link/StatusTexts.h"
#include "ui/frame/WebUpdate.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        // The frame geometry includes the title bar, so it is the whole window that gets centred.
        QRect area = window->frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        window->move(area.topLeft());
    }
}

void runWebUpdate(WebUpdate& update, QWidget* parent) {
    // The current directory stays changed for the rest of the program, not just for the update.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    update.run(parent);
}

QAction* namedItem(QMenu* menu, const char* name, const QString& caption, bool enabled) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    return action;
}

QMenu* namedMenu(QWidget* parent, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QString panelText(const char* colour, const QString& text) {
    return QString::fromStdString(panelHtml(colour, text.toStdString()));
}
