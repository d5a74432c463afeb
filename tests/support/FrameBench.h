#pragma once
// A program's frame window on simulated adapters, on virtual time, with every dialog answered
// through the dialog seam: what Kelmora's and Pardune's frame tests share.

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "support/RigKit.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

// Points QSettings at a fresh folder; call from initTestCase.
inline void isolateSettings(QTemporaryDir& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The exact text of a status panel.
inline QString html(const char* colour, const char* text) {
    return QString::fromStdString(panelHtml(colour, text));
}

template <class Frame> struct FrameBench {
    VirtualClock clock;
    SimulatedKit kit{clock};
    RigKit rigKit{kit};
    ScopedScriptedDialogs dialogs;
    QPointer<Frame> frame;

    FrameBench() { setProgramClock(&clock); }
    ~FrameBench() {
        delete frame.data();
        flushDeletes();
        setProgramClock(nullptr);
    }

    int plugAdapter(const std::string& serial, std::uint16_t productId, std::uint8_t revision,
                    bool plugged = true) {
        AdapterConfig config;
        config.productId = productId;
        config.serial = serial;
        config.revision = revision;
        return kit.addAdapter(config, plugged);
    }
    // From now on every question lets queued work run while it is open, as a real box does:
    // the adapters' comings and goings are delivered there too.
    void letBoxesRunQueuedWork() {
        dialogs.letQueuedWorkRun([this] { kit.sync(); });
    }
    // Shows the frame, lets its start run (it waits for the frame's first paint) and then the
    // hand-over.
    void showFrame() {
        if (!frame->showAndStart())
            qFatal("the frame window was shown, but its start did not run");
        settle();
    }
    // Delivers the kit's callbacks and the window work they posted.
    void settle() {
        kit.sync();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QString panel(int index) const { return frame->pnlStatusBar->panelText(index); }
};
