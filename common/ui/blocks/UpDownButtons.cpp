/*
 * Builds a small widget with two auto-repeating arrow buttons side by side. Their clicks are
 * passed on as upClicked and downClicked, and changing the value is left to whatever receives
 * them.
 */
#include "ui/blocks/UpDownButtons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
QToolButton* repeatingButton(const QString& name, Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(UpDownButtons::RepeatPauseMs);
    // The delay and the interval are both RepeatPauseMs, so a held button repeats at one steady
    // 150 ms pace from the first repeat onward.
    button->setAutoRepeatInterval(UpDownButtons::RepeatPauseMs);
    return button;
}
} // namespace

UpDownButtons::UpDownButtons(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    up_ = repeatingButton(QStringLiteral("up"), Qt::UpArrow, this);
    down_ = repeatingButton(QStringLiteral("down"), Qt::DownArrow, this);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDownButtons::upClicked);
    connect(down_, &QToolButton::clicked, this, &UpDownButtons::downClicked);
}
