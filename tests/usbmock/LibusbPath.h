#pragma once
// The libusb path for window tests: the libusb kit, finding a SimulatedKit's adapters as the
// USB devices of a UsbMockBed. The simulated kit's sync() brings the devices in line with the
// adapters' plugging and waits until this kit has told its user of every arrival and departure,
// so a rig's settling works on either kit.

#include "link/LibusbKit.h"
#include "usbmock/UsbMockBed.h"

#include <condition_variable>
#include <mutex>

// The libusb kit on a bed: the bed resolves each bulk transfer on the simulator's clock with the
// transfer's `timeoutMs`; libusb waits a twentieth of it (at least RealTimeoutMs) in real time for
// an URB the adapter leaves unanswered, so that a test of late replies takes seconds of virtual
// time, not of real time. The bed must outlive the kit.
class BedLibusbKit : public LibusbKit {
public:
    explicit BedLibusbKit(UsbMockBed& bed, Options options = {}) : LibusbKit(options), bed_(bed) {}
    KitStatus transferBulk(DeviceHandle device, std::uint32_t pipe, bool read, std::uint8_t* buffer,
                           std::uint32_t length, std::uint32_t& moved,
                           std::uint32_t timeoutMs) override;
    static constexpr std::uint32_t RealTimeoutMs = 25;

private:
    UsbMockBed& bed_;
};

class LibusbPath : public BedLibusbKit {
public:
    explicit LibusbPath(SimulatedKit& sim);
    ~LibusbPath() override;

    UsbMockBed& bed() { return bed_; }
    // The devices' plugging mirrored and every resulting callback delivered.
    void sync();

    KitStatus init(const std::vector<UsbMatch>& matches, Events events) override;
    void uninit() override;

private:
    SimulatedKit& sim_;
    UsbMockBed bed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool registered_ = false;       // guarded by mutex_
    std::vector<UsbMatch> matches_; // guarded by mutex_
    int attached_ = 0;              // accepted arrivals less departures; guarded by mutex_
};
