/*
 * Runs the libusb kit against a UsbMockBed built on a SimulatedKit, and counts the attach and
 * detach callbacks it delivers so that sync() can wait for them. The constructor installs sync()
 * as the simulated kit's sync hook, and the destructor removes it. init() wraps the user's
 * callbacks so that they keep attached_, and sync() mirrors the bed and then waits until that
 * count equals the bed's matching adapter devices.
 */
#include "usbmock/LibusbPath.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

KitStatus BedLibusbKit::transferBulk(DeviceHandle device, std::uint32_t pipe, bool read,
                                     std::uint8_t* buffer, std::uint32_t length,
                                     std::uint32_t& moved, std::uint32_t timeoutMs) {
    bed_.setTransferTimeout(timeoutMs);
    // The bed resolves on the virtual clock with the full timeoutMs, while libusb waits a
    // twentieth in real time: for example, 1000 ms gives 50 ms, and 200 ms gives 10, raised to 25.
    return LibusbKit::transferBulk(device, pipe, read, buffer, length, moved,
                                   std::max(RealTimeoutMs, timeoutMs / 20));
}

// The base is handed the bed before it is made: it uses it only in transfers.
LibusbPath::LibusbPath(SimulatedKit& sim) : BedLibusbKit(bed_), sim_(sim), bed_(sim) {
    sim_.setSyncHook([this] { sync(); });
}

LibusbPath::~LibusbPath() {
    // Cleared first, so a later sync of the simulated kit no longer reaches this object.
    sim_.setSyncHook({});
    LibusbKit::uninit();
}

void LibusbPath::sync() {
    bed_.mirror();
    std::unique_lock lock(mutex_);
    // Before init, or after it fails or uninit runs, no callbacks are expected, so there is
    // nothing to wait for.
    if (!registered_)
        return;
    const int adapters = bed_.adapterDevices(matches_);
    // udev's events reach libusb's event thread within milliseconds; ten seconds is a failure.
    if (!changed_.wait_for(lock, std::chrono::seconds(10), [&] { return attached_ == adapters; }))
        throw std::runtime_error("the libusb kit did not report the plugged adapters");
}

KitStatus LibusbPath::init(const std::vector<UsbMatch>& matches, Events events) {
    bed_.mirror();
    Events counted = events;
    counted.attach = [this, attach = events.attach](DeviceHandle device,
                                                    const UsbDeviceInfo& info) {
        // A missing user attach counts as accepted, and only accepted arrivals raise the count.
        const bool accepted = !attach || attach(device, info);
        std::lock_guard lock(mutex_);
        attached_ += accepted ? 1 : 0;
        changed_.notify_all();
        return accepted;
    };
    counted.detach = [this, detach = events.detach](DeviceHandle device) {
        if (detach)
            detach(device);
        std::lock_guard lock(mutex_);
        --attached_;
        changed_.notify_all();
    };
    {
        std::lock_guard lock(mutex_);
        registered_ = true;
        matches_ = matches;
        // Reset before the base init, so the callbacks it delivers count from zero.
        attached_ = 0;
    }
    const KitStatus status = LibusbKit::init(matches, std::move(counted));
    if (status != KitSuccess) {
        std::lock_guard lock(mutex_);
        registered_ = false;
    }
    return status;
}

void LibusbPath::uninit() {
    LibusbKit::uninit();
    std::lock_guard lock(mutex_);
    registered_ = false;
}
