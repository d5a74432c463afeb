#pragma once
// A frame window on the simulated adapter with the LED chips placed, for the LED window tests.

#include "support/SimFrame.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QStringList>

namespace kelmora {

template <class T> T* child(QWidget* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qWarning("no control %s", qPrintable(name));
    return widget;
}

inline QString labelText(QWidget* window, const QString& name) {
    QLabel* label = child<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

} // namespace kelmora
