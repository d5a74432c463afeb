#pragma once
// A frame window on the simulated adapter with the expert window open, on virtual time.
//   0x50 (A0): 256-byte RAM;  0x51 (A2): EEPROM with write protect high (data not acknowledged);
//   nothing at 0x30 (60).

#include "emulator/FrameLog.h"
#include "emulator/SerialMemory.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "link/StatusTexts.h"
#include "support/FirstExchange.h"
#include "support/KelmoraLaunch.h"
#include "support/RecordingClock.h"
#include "support/RigKit.h"
#include "tools/MessageGrid.h"
#include "tools/Universal_III.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace kelmora {

using Bytes = std::vector<std::uint8_t>;

struct ExpertBench {
    RecordingClock clock;
    SimulatedKit kit{clock};
    RigKit rigKit{kit};
    ScopedScriptedDialogs dialogs;
    int adapter = kit.addAdapter({});
    SerialMemory& ram = kit.adapter(adapter).i2c().add(
        0x50, std::make_unique<SerialMemory>(*findMemoryType("RAM256"), clock));
    SerialMemory& locked = kit.adapter(adapter).i2c().add(
        0x51, std::make_unique<SerialMemory>(*findMemoryType("24LC02"), clock));
    std::unique_ptr<MainFrame> frame;
    QPointer<TfrmMessage> window;

    ExpertBench() {
        setProgramClock(&clock.program());
        locked.setPin("WP", true);
        frame = std::make_unique<MainFrame>(rigKit.get(), i2cStatusTable(), i2cPanels());
        frame->resize(1200, 720);
        frame->show();
        frame->startLink();
        frame->link().chooseActive(1);
        firstExchange(frame->link());
        window = launchExpertMode(*frame);
        kit.frameLog().clear();
        clock.sleepsUs.clear();
    }
    ~ExpertBench() {
        if (window)
            window->ExpertModified = false;
        frame.reset();
        setProgramClock(nullptr);
    }

    // Puts the texts into `row` the way Paste does, which also builds its frame.
    void putRow(int row, const TGridRecord& texts) {
        window->setCurrentRow(row);
        window->CopyRow = texts;
        window->btnPasteClick();
    }
    QString cell(int column, int row) const { return window->grid().cell(column, row); }
    QString data(int row) const { return cell(MessageGridModel::ColData, row); }
    std::vector<Bytes> outFrames() { return kit.frameLog().outFrames(); }
    std::vector<Bytes> inReplies() {
        std::vector<Bytes> replies;
        for (const FrameRecord& record : kit.frameLog().records())
            if (record.direction == TransferDirection::In)
                replies.push_back(record.bytes);
        return replies;
    }
    QString panel0() const { return frame->pnlStatusBar->panelText(0); }
    static QString statusText(TAdapterStatus status) {
        return QString::fromStdString(i2cStatusTable().panelText(status));
    }
    // Runs what a closed window left queued (its deferred close and deletion).
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace kelmora
