#pragma once
// Kelmora's frame window on simulated adapters, on virtual time, with every dialog answered
// through the dialog seam and the settings in a folder of the test's own.

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "shell/Main.h"
#include "support/FrameBench.h"
#include "support/UrlRecorder.h"
#include "ui/frame/DeviceWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

namespace kelmora {

using Bytes = std::vector<std::uint8_t>;

inline void clearKelmoraSettings() {
    QSettings(TfrmMain::Organisation, TfrmMain::Application).clear();
}

struct KelmoraBench : FrameBench<TfrmMain> {
    int addAdapter(const std::string& serial, std::uint16_t productId = 0x2000,
                   std::uint8_t revision = 0x19, bool plugged = true) {
        return plugAdapter(serial, productId, revision, plugged);
    }
    TfrmMain& create() {
        frame = new TfrmMain(rigKit.get());
        return *frame;
    }
    // Creates and shows the frame window, lets it start the link and the hand-over run.
    TfrmMain& start() {
        create();
        showFrame();
        return *frame;
    }
    void unplug(int id) {
        kit.unplug(id);
        settle();
    }
    void plug(int id) {
        kit.plug(id);
        settle();
    }

    std::vector<Bytes> outFrames() const {
        return const_cast<SimulatedKit&>(kit).frameLog().outFrames();
    }
    bool sent(const Bytes& frameBytes) const {
        const auto frames = outFrames();
        return std::find(frames.begin(), frames.end(), frameBytes) != frames.end();
    }
    QAction* adapterItem(const QString& caption) const {
        const QList<QAction*> items = frame->adapterItems();
        for (QAction* item : items)
            if (item->text() == caption)
                return item;
        return nullptr;
    }
};

// A device window as a launcher opens it, with a record of its close and a refusal on demand.
class TestWindow : public DeviceWindow {
public:
    TestWindow(MainFrame& frame, int number, std::vector<int>* closed, Options options = Options{})
        : DeviceWindow(&frame, options), number_(number), closed_(closed) {
        setObjectName(QStringLiteral("frmTest%1").arg(number));
        resize(200, 120);
    }
    bool refuse = false;
    int activations = 0;

protected:
    bool FormCloseQuery() override {
        if (refuse)
            return false;
        if (closed_)
            closed_->push_back(number_);
        return true;
    }
    void FormActivate() override { ++activations; }

private:
    int number_;
    std::vector<int>* closed_;
};

// Opens a test window the way a launcher does: show it in the frame, then EnableMenus.
inline TestWindow* openTestWindow(MainFrame& frame, int number, std::vector<int>* closed = nullptr,
                                  DeviceWindow::Options options = DeviceWindow::Options{}) {
    auto* window = new TestWindow(frame, number, closed, options);
    window->setCaption(QStringLiteral("Test %1").arg(number));
    window->showInFrame();
    frame.EnableMenus();
    return window;
}

} // namespace kelmora
