#pragma once
// Something to do in the middle of a long command: runs `action` once, when the frame's progress
// bar first reaches `percent` (an adapter unplugged half-way through a Write All, for one).

#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"

#include <QObject>
#include <QProgressBar>

#include <functional>
#include <memory>

inline void atProgress(MainFrame& frame, int percent, std::function<void()> action) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(frame.pnlStatusBar->progressBar(), &QProgressBar::valueChanged,
                                   [connection, percent, action = std::move(action)](int value) {
                                       if (value < percent)
                                           return;
                                       QObject::disconnect(*connection);
                                       action();
                                   });
}
