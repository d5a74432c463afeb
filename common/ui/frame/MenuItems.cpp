/*
 * Builds menu items whose handler owns the check mark, plus the lamp icons of on/off items.
 * connectClick undoes the check that Qt has already toggled, and onIcon and offIcon draw the same
 * round lamp in two colours.
 */
#include "ui/frame/MenuItems.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

void connectClick(QAction* item, QObject* context, std::function<void()> handler) {
    QObject::connect(item, &QAction::triggered, context,
                     [item, handler = std::move(handler)](bool checked) {
                         // `checked` is the state Qt just toggled to. Setting its inverse restores
                         // the earlier check, so the handler sees the state before the click and
                         // sets the new one itself.
                         if (item->isCheckable())
                             item->setChecked(!checked);
                         handler();
                     });
}

namespace {
QIcon lamp(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(colour);
    // The half-pixel origin puts the 1 px outline on pixel centres, so antialiasing draws it
    // crisp.
    painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    return QIcon(pixmap);
}
} // namespace

QIcon onIcon() {
    return lamp(QColor(0x2E, 0xB8, 0x4A));
}

QIcon offIcon() {
    return lamp(QColor(0x9A, 0x9A, 0x9A));
}
