#pragma once
// A frame window on the simulated adapter with the LED chips placed, for the LED window tests.

#include "SimFrame.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QStringList>

// Frames as "01 00 00 02 C0 06 59".
inline QStringList hexFrames(const std::vector<Bytes>& frames) {
    QStringList out;
    for (const Bytes& frame : frames) {
        QStringList bytes;
        for (const std::uint8_t b : frame)
            bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        out << bytes.join(QLatin1Char(' '));
    }
    return out;
}

template <class T>
T* child(QWidget* window, const QString& name) {
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qWarning("no control %s", qPrintable(name));
    return widget;
}

inline QString labelText(QWidget* window, const QString& name) {
    QLabel* label = child<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}
