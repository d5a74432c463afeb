#pragma once
// A LinkHost for tests: records the link's messages, keeps what the kit's threads post and runs
// it when the test asks, doing the main window's adapter work (status query and the rebuild of
// the adapter items) without a GUI.

#include "link/AdapterLink.h"
#include "link/Frames.h"
#include "link/Transaction.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class TestLinkHost : public LinkHost {
public:
    struct Posted {
        enum class Kind { Attached, Detached, Message } kind = Kind::Attached;
        bool wasActive = false;
        std::uint32_t deviceCount = 0;
        std::string text;
    };

    // Modal messages shown so far (GUI thread).
    std::vector<std::string> messages;

    void linkMessage(const std::string& text) override { messages.push_back(text); }
    void postAttached(std::uint32_t deviceCount) override {
        post({Posted::Kind::Attached, false, deviceCount, {}});
    }
    void postDetached(bool wasActive, std::uint32_t deviceCount) override {
        post({Posted::Kind::Detached, wasActive, deviceCount, {}});
    }
    void postLinkMessage(const std::string& text) override {
        post({Posted::Kind::Message, false, 0, text});
    }

    std::vector<Posted> takePosted() {
        std::lock_guard lock(mutex_);
        return std::exchange(posted_, {});
    }

private:
    void post(Posted event) {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(event));
    }
    std::mutex mutex_;
    std::vector<Posted> posted_;
};

// The main window's part of the adapter handling: adapter items "SN " + four serial characters,
// the chosen item kept by caption, the status query when an adapter becomes active.
class TestWindow {
public:
    TestWindow(AdapterLink& link, TestLinkHost& host) : link_(link), host_(host) {}

    std::vector<std::string> items; // captions of the adapter items, in list order
    int checked = 0;                // 1-based, 0 = none
    std::string selectedDevice;
    bool hardwareDetected = false;
    int controlsReset = 0;
    std::vector<std::uint8_t> statusReply; // the last reply of the status query

    // Initialize as the window's start does.
    void start() {
        if (!link_.Initialize() || link_.deviceCount() == 0)
            return;
        link_.activateHeadIfNone();
        chooseActiveDevice(1);
        checked = 1;
    }

    // Runs the work the kit's threads posted, in order.
    void runPosted() {
        for (const TestLinkHost::Posted& event : host_.takePosted()) {
            switch (event.kind) {
            case TestLinkHost::Posted::Kind::Attached:
                deviceAttachMessage(true);
                updateMenu(static_cast<int>(event.deviceCount));
                break;
            case TestLinkHost::Posted::Kind::Detached:
                if (event.wasActive)
                    deviceAttachMessage(false);
                updateMenu(static_cast<int>(event.deviceCount));
                if (event.deviceCount == 0)
                    ++controlsReset;
                break;
            case TestLinkHost::Posted::Kind::Message:
                host_.linkMessage(event.text);
                break;
            }
        }
    }

    // A click on the n-th adapter item.
    void clickItem(int n) {
        checked = n;
        chooseActiveDevice(n);
        selectedDevice = items.at(static_cast<std::size_t>(n) - 1);
    }

private:
    void deviceAttachMessage(bool attached) {
        hardwareDetected = attached;
        if (attached && link_.activeDevice() != 0)
            query(link_, Frame::command(Cmd::AdapterStatus), 5, statusReply);
    }

    void chooseActiveDevice(int n) {
        switch (link_.chooseActive(n)) {
        case AdapterLink::Choice::NoDevices:
            return;
        case AdapterLink::Choice::Found:
            deviceAttachMessage(true);
            return;
        case AdapterLink::Choice::NotFound:
            deviceAttachMessage(false);
            return;
        }
    }

    std::string serialCaption() {
        std::uint8_t descriptor[10] = {};
        const std::uint32_t got = link_.ReadSerialDescriptor(descriptor);
        std::string caption = "SN ";
        for (std::uint32_t i = 2; i <= 8; i += 2)
            caption += i < got ? static_cast<char>(descriptor[i]) : '?';
        return caption;
    }

    void updateMenu(int count) {
        items.clear();
        checked = 0;
        int matched = 0;
        for (int i = 1; i <= count; ++i) {
            chooseActiveDevice(i);
            items.push_back(serialCaption());
            if (items.back() == selectedDevice)
                matched = i;
        }
        if (count <= 0) {
            link_.clearActiveDevice();
        } else if (matched > 0) {
            checked = matched;
            chooseActiveDevice(matched);
        } else {
            chooseActiveDevice(1);
            checked = 1;
            selectedDevice = items.front();
        }
    }

    AdapterLink& link_;
    TestLinkHost& host_;
};
