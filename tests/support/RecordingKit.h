#pragma once
// A kit with one present adapter that records every OUT transfer and answers IN transfers from
// a queue; enough to check frame bytes without the simulated adapter. The adapter answers 0xF0
// (its revision) ahead of the queue, as the link asks it when it brings the adapter in step.

#include "link/AdapterLink.h"
#include "link/UsbKit.h"
#include "support/FirstExchange.h"

#include <deque>
#include <string>
#include <vector>

class RecordingKit : public UsbKit {
public:
    std::vector<std::vector<std::uint8_t>> sent;
    std::deque<std::vector<std::uint8_t>> replies;
    std::uint16_t productId = 0x2000;
    std::uint8_t revision = 0x19;

    KitStatus init(const std::vector<UsbMatch>&, Events events) override {
        events_ = std::move(events);
        UsbDeviceInfo info{0x18E4, productId, 0, 0};
        events_.attach(1, info);
        return 0;
    }
    void uninit() override {}
    KitStatus getDeviceInfo(DeviceHandle, UsbDeviceInfo&) override { return 0; }
    void putDeviceInfo(DeviceHandle) override {}
    KitStatus transferBulk(DeviceHandle, std::uint32_t, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved, std::uint32_t) override {
        if (!read) {
            sent.emplace_back(buffer, buffer + length);
            moved = length;
            if (sent.back() == std::vector<std::uint8_t>{0x01, 0xF0})
                replies.push_front({revision, 0});
            return 0;
        }
        moved = 0;
        if (replies.empty())
            return 1;
        const auto reply = replies.front();
        replies.pop_front();
        for (; moved < length && moved < reply.size(); ++moved)
            buffer[moved] = reply[moved];
        return 0;
    }
    KitStatus transferDefaultPipe(DeviceHandle, bool, std::uint8_t*, std::uint32_t,
                                  std::uint32_t& moved, const std::array<std::uint8_t, 8>&,
                                  std::uint32_t) override {
        moved = 0;
        return 1;
    }
    bool timedOut(KitStatus status) const override { return status == 1; }
    std::string statusText(KitStatus status) const override {
        return status ? "TIMEOUT" : "SUCCESS";
    }

private:
    Events events_;
};

class SilentHost : public LinkHost {
public:
    std::vector<std::string> messages;
    void linkMessage(const std::string& text) override { messages.push_back(text); }
    void postAttached(std::uint32_t) override {}
    void postDetached(bool, std::uint32_t) override {}
    void postLinkMessage(const std::string& text) override { messages.push_back(text); }
};

// The first exchange with the adapter (FirstExchange.h); what it sent is forgotten.
inline void firstExchange(AdapterLink& link, RecordingKit& kit) {
    firstExchange(link);
    kit.sent.clear();
}

// A link with one adapter made active and in step, as the frame window would leave it, on a
// RecordingKit or a kit made from one.
template <class Kit> struct RecordingLinkOn {
    Kit kit;
    SilentHost host;
    AdapterLink link{kit, host};
    RecordingLinkOn() {
        link.Initialize();
        link.chooseActive(1);
        firstExchange(link, kit);
    }
};
using RecordingLink = RecordingLinkOn<RecordingKit>;
