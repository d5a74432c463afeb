#pragma once
// Pardune's frame window on the default bench made from its catalog, with the Device menu's
// launchers installed and without the quick-start window: the rig of the catalog checks.

#include "emulator/BenchFile.h"
#include "launchers/Launchers.h"
#include "spi/shell/ParduneBench.h"

#include <optional>
#include <string>

namespace pardune {

struct ParduneLauncherRig : ParduneBench {
    ParduneLauncherRig() {
        QSettings(TfrmMain::Organisation, TfrmMain::Application).setValue("ShowSplash", false);
        std::string error;
        const std::optional<Bench> bench = parseBench(defaultBenchText(), error);
        if (!bench || !applyBench(*bench, kit, error))
            qFatal("bench: %s", error.c_str());
        start();
        installLaunchers(*frame);
    }
    ~ParduneLauncherRig() {
        if (frame) // gone when the test ended the program
            frame->closeAllDeviceWindows();
        flushDeletes();
    }
};

} // namespace pardune
