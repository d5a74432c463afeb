#pragma once
// Kelmora's frame window with the Device menu's launchers installed, optionally on the default
// bench, for the launcher tests: items found by objectName and clicked, the windows they open.

#include "emulator/BenchFile.h"
#include "launchers/Launchers.h"
#include "support/KelmoraBench.h"

#include <QAction>

#include <string>

namespace kelmora {

struct LauncherRig : KelmoraBench {
    explicit LauncherRig(bool defaultBench = true) {
        if (defaultBench) {
            std::string error;
            const auto bench = parseBench(defaultBenchText(), error);
            if (!bench || !applyBench(*bench, kit, error))
                qFatal("bench: %s", error.c_str());
        }
        start();
        installLaunchers(*frame);
    }
    ~LauncherRig() {
        // The frame's own destructor does not survive maximised windows still open in it.
        closeAll();
    }

    QAction* item(const char* name) const {
        auto* action = frame->findChild<QAction*>(QString::fromUtf8(name));
        if (!action)
            qFatal("no item %s", name);
        return action;
    }
    // Clicks the item and lets the window work it posted run.
    void trigger(const char* name) {
        item(name)->trigger();
        QCoreApplication::processEvents();
    }
    void closeAll() {
        if (frame) // gone when the test ended the program
            frame->closeAllDeviceWindows();
        flushDeletes();
    }
    DeviceWindow* newest() const { return frame->deviceWindows().last(); }
    QString status() const { return panel(0); }
};

} // namespace kelmora
