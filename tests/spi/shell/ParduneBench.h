#pragma once
// Pardune's frame window on simulated adapters, on virtual time, with every dialog answered
// through the dialog seam and the settings in a folder of the test's own.

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "shell/Main.h"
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

inline void isolateSettings(QTemporaryDir& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

inline void clearParduneSettings() {
    QSettings(TfrmMain::Organisation, TfrmMain::Application).clear();
}

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QString html(const char* colour, const char* text) {
    return QString::fromStdString(panelHtml(colour, text));
}

struct ParduneBench {
    VirtualClock clock;
    SimulatedKit kit{clock};
    ScopedScriptedDialogs dialogs;
    QPointer<TfrmMain> frame;

    ParduneBench() { setProgramClock(&clock); }
    ~ParduneBench() {
        delete frame.data();
        flushDeletes();
        setProgramClock(nullptr);
    }

    int addAdapter(std::uint8_t revision = 0x19, std::uint16_t productId = 0x2000,
                   const std::string& serial = "QV2000123456") {
        AdapterConfig config;
        config.productId = productId;
        config.serial = serial;
        config.revision = revision;
        return kit.addAdapter(config);
    }
    Firmware& firmware(int id = 0) { return kit.adapter(id).firmware(); }
    // Creates the frame window as the program entry does (with the quick-start window when
    // ShowSplash is true), shows it (which starts the link) and lets the hand-over run.
    TfrmMain& start() {
        frame = createPardune(&kit);
        frame->show();
        settle();
        return *frame;
    }
    void settle() {
        kit.sync();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QString panel(int index) const { return frame->pnlStatusBar->panelText(index); }
    // The OUT frames since the last call.
    std::vector<Bytes> frames() {
        auto out = kit.frameLog().outFrames();
        kit.frameLog().clear();
        return out;
    }
};

} // namespace pardune
