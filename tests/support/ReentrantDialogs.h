#pragma once
// A dialog seam that runs `during` inside every message box, as events of the frame would while
// the box is open (a timer tick, a click): the tests of reads that must never nest.

#include "ui/frame/DialogSeam.h"

#include <functional>

struct ReentrantDialogs : ScriptedDialogs {
    std::function<void()> during;
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        if (during)
            during();
        return ScriptedDialogs::message(parent, icon, title, text, buttons, defaultButton);
    }
};
