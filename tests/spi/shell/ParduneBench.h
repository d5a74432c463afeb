#pragma once
// Pardune's frame window on simulated adapters, on virtual time, with every dialog answered
// through the dialog seam and the settings in a folder of the test's own.

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "shell/Main.h"
#include "support/FrameBench.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace pardune {

using Bytes = std::vector<std::uint8_t>;

inline void clearParduneSettings() {
    QSettings(TfrmMain::Organisation, TfrmMain::Application).clear();
}

struct ParduneBench : FrameBench<TfrmMain> {
    int addAdapter(std::uint8_t revision = 0x19, std::uint16_t productId = 0x2000,
                   const std::string& serial = "QV2000123456") {
        return plugAdapter(serial, productId, revision);
    }
    Firmware& firmware(int id = 0) { return kit.adapter(id).firmware(); }
    // Creates the frame window as the program entry does (with the quick-start window when
    // ShowSplash is true).
    TfrmMain& create() {
        frame = createPardune(rigKit.get());
        return *frame;
    }
    // Creates the frame window, shows it, lets it start the link and the hand-over run.
    TfrmMain& start() {
        create();
        showFrame();
        return *frame;
    }
    // The OUT frames since the last call.
    std::vector<Bytes> frames() {
        auto out = kit.frameLog().outFrames();
        kit.frameLog().clear();
        return out;
    }
};

} // namespace pardune
