#pragma once
// The USB kit on libusb. An event thread of the kit's own runs libusb's event handling and does
// all opening and closing: hotplug notifications (or, where the platform has no hotplug, an
// enumeration every poll interval) only queue work for it. Each accepted adapter keeps the
// interface of its first active alternate setting claimed until it leaves or the kit stops.

#include "link/LibusbDetail.h"
#include "link/UsbKit.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class LibusbKit : public UsbKit {
public:
    struct Options {
        // Enumerate every `pollInterval` even where libusb offers hotplug notifications.
        bool forcePolling = false;
        std::chrono::milliseconds pollInterval{500};
    };

    LibusbKit();
    explicit LibusbKit(Options options);
    ~LibusbKit() override;
    LibusbKit(const LibusbKit&) = delete;
    LibusbKit& operator=(const LibusbKit&) = delete;

    KitStatus init(const std::vector<UsbMatch>& matches, Events events) override;
    void uninit() override;

    KitStatus getDeviceInfo(DeviceHandle device, UsbDeviceInfo& info) override;
    void putDeviceInfo(DeviceHandle device) override;

    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override;
    KitStatus transferDefaultPipe(DeviceHandle device, bool read, std::uint8_t* buffer,
                                  std::uint32_t length, std::uint32_t& moved,
                                  const std::array<std::uint8_t, 8>& setup,
                                  std::uint32_t timeoutMs) override;

    std::string statusText(KitStatus status) const override;
    bool timedOut(KitStatus status) const override;
    std::uint32_t packetSize(DeviceHandle device, std::uint32_t pipe) const override;

    // Whether the running kit finds devices by periodic enumeration instead of hotplug.
    bool polling() const { return polling_; }

private:
    struct OpenDevice;
    struct Work {
        enum class Kind { Arrive, Depart, Barrier } kind = Kind::Barrier;
        libusb_device* device = nullptr; // Arrive: a reference the queue owns
        usbdetail::DeviceKey key;
    };

    static int LIBUSB_CALL hotplugCallback(libusb_context* context, libusb_device* device,
                                           libusb_hotplug_event event, void* self);
    // Stops the event thread, closes every device and ends the libusb context; lifecycle
    // mutex held.
    void teardown();
    bool wanted(libusb_device* device) const;
    void enqueue(Work work);
    void dropQueue();
    void eventLoop();
    void processQueue();
    void poll();
    void arrive(libusb_device* device, const usbdetail::DeviceKey& key);
    void depart(const usbdetail::DeviceKey& key);
    // The opened device with its interface claimed; null when it is not one of the match table's
    // or cannot be taken, and then `refusal` is libusb's error of the open or claim (else 0).
    std::shared_ptr<OpenDevice> openDevice(libusb_device* device, int& refusal) const;
    std::shared_ptr<OpenDevice> find(DeviceHandle device) const;
    void closeDevice(DeviceHandle device);

    const Options options_;
    std::mutex lifecycleMutex_; // serialises init and uninit

    // Set by init before any notification can come and cleared by uninit after the event
    // thread ended.
    libusb_context* context_ = nullptr;
    std::vector<UsbMatch> matches_;
    Events events_;
    bool polling_ = false;
    bool hotplugRegistered_ = false;
    libusb_hotplug_callback_handle hotplugHandle_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    // Event thread only (and init before the thread starts).
    usbdetail::DeviceTracker tracker_;

    std::mutex queueMutex_;
    std::condition_variable queueCondition_;
    std::deque<Work> queue_;   // guarded by queueMutex_
    bool initialDone_ = false; // guarded by queueMutex_

    mutable std::mutex devicesMutex_;
    std::map<DeviceHandle, std::shared_ptr<OpenDevice>> devices_; // guarded by devicesMutex_
};
