#include "ui/frame/FrameSteps.h"

#include "ui/frame/WebUpdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        QRect area = window->frameGeometry();
        area.moveCenter(screen->availableGeometry().center());
        window->move(area.topLeft());
    }
}

void runWebUpdate(WebUpdate& update, QWidget* parent) {
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    update.run(parent);
}
