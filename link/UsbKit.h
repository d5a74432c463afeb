#pragma once
// The USB kit layer: what the adapter link needs of a USB stack. Two implementations exist:
// LibusbKit (real adapters) and the simulated adapter's kit (emulator/).

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using KitStatus = std::uint32_t;     // 0 = success; other values are the kit's own codes
using DeviceHandle = std::uintptr_t; // 0 = no device

constexpr KitStatus KitSuccess = 0;

// One entry of the match table handed to UsbKit::init; 0 in the class fields means "any".
struct UsbMatch {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint8_t deviceClass = 0;
    std::uint8_t deviceSubClass = 0;
    std::uint8_t interfaceClass = 0;
    std::uint8_t interfaceSubClass = 0;
    std::uint8_t interfaceProtocol = 0;
};

// What the kit tells of an attached device.
struct UsbDeviceInfo {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // Interface number of the active alternate setting of the first active interface.
    std::uint32_t interfaceNumber = 0;
    std::uint32_t altSetting = 0;
};

class UsbKit {
public:
    struct Events {
        // Runs on a kit thread for every matching device present at init and every one that
        // arrives later; returning false declines the device.
        std::function<bool(DeviceHandle, const UsbDeviceInfo&)> attach;
        // Runs on a kit thread when an accepted device leaves.
        std::function<void(DeviceHandle)> detach;
        // Runs on a kit thread when a matching device arrives but cannot be opened: the kit's
        // status, and whether the system refused access to the device (its permissions).
        std::function<void(const UsbDeviceInfo&, KitStatus, bool noPermission)> refused;
    };

    virtual ~UsbKit() = default;

    // Registers the match table and the callbacks. Devices already present are reported
    // through `attach` before init returns. Returns 0 on success.
    virtual KitStatus init(const std::vector<UsbMatch>& matches, Events events) = 0;
    // After uninit returns no callback runs any more.
    virtual void uninit() = 0;

    virtual KitStatus getDeviceInfo(DeviceHandle device, UsbDeviceInfo& info) = 0;
    virtual void putDeviceInfo(DeviceHandle device) = 0;

    // One bulk transfer on `pipe` (endpoint address); `moved` receives the bytes transferred.
    virtual KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read,
                                   std::uint8_t* buffer, std::uint32_t length, std::uint32_t& moved,
                                   std::uint32_t timeoutMs) = 0;
    // One control transfer on the default pipe with the given setup packet.
    virtual KitStatus transferDefaultPipe(DeviceHandle device, bool read, std::uint8_t* buffer,
                                          std::uint32_t length, std::uint32_t& moved,
                                          const std::array<std::uint8_t, 8>& setup,
                                          std::uint32_t timeoutMs) = 0;

    virtual std::string statusText(KitStatus status) const = 0;
    // Whether `status` is the end of a transfer's time-out (the bytes it moved before are
    // reported with it).
    virtual bool timedOut(KitStatus status) const = 0;
    // The largest packet of the endpoint `pipe` (64 bytes at full speed, 512 at high speed).
    virtual std::uint32_t packetSize(DeviceHandle, std::uint32_t) const { return 64; }
};

// An event that keeps its signalled state until a wait takes it.
class KitEvent {
public:
    void signal() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_one();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return signalled_; });
        signalled_ = false;
    }
    // Waits at most `timeout`; true when the event was signalled (the wait took it).
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, timeout, [this] { return signalled_; }))
            return false;
        signalled_ = false;
        return true;
    }
    bool isSignalled() const {
        std::lock_guard lock(mutex_);
        return signalled_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};
