#pragma once
// A frame window on the simulated adapter for window tests: one plugged adapter made active,
// chips placed by the test, dialogs answered by script, the frame log and panel 0 at hand.

#include "emulator/ChipModels.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "support/FirstExchange.h"
#include "support/FrameHex.h"
#include "support/RigKit.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

// One plugged simulated adapter on virtual time, with every dialog answered by script.
struct OneAdapter {
    VirtualClock clock;
    SimulatedKit kit{clock};
    int id = kit.addAdapter({});
    RigKit rigKit{kit};
    ScopedScriptedDialogs dialogs;

    I2cBus& bus() { return kit.adapter(id).i2c(); }
};

struct SimFrame : OneAdapter {
    std::unique_ptr<MainFrame> frame;

    SimFrame() {
        frame = std::make_unique<MainFrame>(rigKit.get(), i2cStatusTable(), i2cPanels());
        frame->resize(1400, 900);
        frame->startLink();
        kit.sync();
        QCoreApplication::processEvents();
        frame->link().chooseActive(1);
        firstExchange(frame->link());
        kit.frameLog().clear();
    }
    ~SimFrame() {
        frame.reset();
        kit.sync();
    }

    template <class Chip = I2cDevice> Chip& add(std::uint8_t address7, std::string_view model) {
        return dynamic_cast<Chip&>(bus().add(address7, makeChip(model, clock)));
    }
    // The OUT frames since the last call.
    std::vector<Bytes> frames() {
        auto out = kit.frameLog().outFrames();
        kit.frameLog().clear();
        return out;
    }
    QString status() const { return frame->pnlStatusBar->panelText(0); }
    void fault(Fault f, bool persistent = false) { kit.injectFault(id, f, persistent); }
    // After a failed transfer the link brings the adapter in step with an exchange of its own
    // before the next command; made here (its frames not logged), a fault injected next befalls
    // the window's own transfers.
    void bringInStep() {
        firstExchange(frame->link());
        kit.frameLog().clear();
    }
};

// The panel 0 text of a status.
inline QString statusText(TAdapterStatus status) {
    return QString::fromStdString(i2cStatusTable().panelText(status));
}

// The focus leaving `widget` for another control.
inline void leave(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &out);
}
