#pragma once
// The kit a window rig hands its frame: the rig's simulated kit, or, where the window tests are
// built to run on the libusb path (WINDOW_TESTS_ON_LIBUSB, see tests/usbmock), the libusb kit
// finding the same simulated adapters as USB devices of a umockdev test bed. Either way the
// simulated kit's sync() settles the adapters' plugging.

#include "emulator/SimulatedKit.h"

#ifdef WINDOW_TESTS_ON_LIBUSB
#include "usbmock/LibusbPath.h"

class RigKit {
public:
    explicit RigKit(SimulatedKit& sim) : path_(sim) {}
    UsbKit* get() { return &path_; }

private:
    LibusbPath path_;
};
#else
class RigKit {
public:
    explicit RigKit(SimulatedKit& sim) : sim_(sim) {}
    UsbKit* get() { return &sim_; }

private:
    SimulatedKit& sim_;
};
#endif
