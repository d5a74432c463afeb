#pragma once
// A frame window on the simulated adapter with memories on its bus, virtual time and scripted
// dialogs, for the memory window tests.

#include "emulator/SerialMemory.h"
#include "support/KelmoraLaunch.h"
#include "support/SimFrame.h"
#include "tools/MemoryWindow.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"

#include <QMdiArea>
#include <QProgressBar>
#include <QTest>

#include <memory>
#include <vector>

namespace kelmora {

struct MemRig : OneAdapter {
    MainFrame frame{rigKit.get(), i2cStatusTable(), i2cPanels()};

    MemRig() {
        setProgramClock(&clock);
        frame.resize(1200, 800);
        frame.startLink();
        frame.link().chooseActive(1);
        firstExchange(frame.link());
        kit.frameLog().clear();
    }
    ~MemRig() {
        // Windows a test kept open go without their questions.
        for (auto* window : frame.deviceWindows())
            if (auto* memory = qobject_cast<MemoryWindow*>(window))
                memory->MemoryModified = false;
        frame.closeAllDeviceWindows();
        // The frame's destructor closes a shown frame; its MDI area must not call back then.
        frame.hide();
        QObject::disconnect(frame.mdiArea(), nullptr, &frame, nullptr);
        frame.stopLink();
        setProgramClock(nullptr);
    }

    // A memory of `model` at the 7-bit address.
    SerialMemory& add(std::uint8_t address, const char* model) {
        return bus().add(address, std::make_unique<SerialMemory>(*findMemoryType(model), clock));
    }
    MemoryWindow* open(int size, bool eeprom) { return launchMemoryWindow(frame, size, eeprom); }
    std::vector<Bytes> outFrames() { return kit.frameLog().outFrames(); }
    void clearLog() { kit.frameLog().clear(); }
    // After a failed transfer the link brings the adapter in step with an exchange of its own
    // before the next command; made here (its frames not logged), a fault injected next befalls
    // the window's own transfers.
    void bringInStep() {
        firstExchange(frame.link());
        kit.frameLog().clear();
    }
    QString message() const { return frame.pnlStatusBar->panelText(0); }
};

inline QString statusText(const char* colour, const char* text) {
    return QStringLiteral("<P align=\"center\"><FONT color=\"%1\">%2</FONT>")
        .arg(QString::fromLatin1(colour), QString::fromUtf8(text));
}

inline Bytes pattern(std::size_t n, unsigned seed) {
    Bytes bytes(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

} // namespace kelmora
