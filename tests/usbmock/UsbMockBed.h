#pragma once
// The simulated adapters as USB devices for libusb: a umockdev test bed gives each plugged adapter
// of a SimulatedKit its sysfs entry (ids, bus and device numbers, descriptors) and its
// /dev/bus/usb node, sends udev events when it arrives and leaves, and answers the usbfs requests
// libusb makes on the node. Each bulk OUT URB goes to the adapter's firmware through the kit and
// each bulk IN URB takes its reply, each control URB the kit's descriptor answer: the firmware,
// buses and chips stay the simulator's, and its frame log records every transfer.
//
// The endpoints behave as a device's do, and the bed as a host controller, on the simulator's
// clock: a bulk URB is resolved when it is submitted, with the time-out setTransferTimeout names
// (that of the transfer libusb runs for it). The simulated adapter decides on its clock whether it
// takes an OUT's packets within that time (into its spare buffers, if it has any, while its
// firmware is busy), and which packets an IN URB gets within it: its replies, each sent when its
// frame has run on the bus, in order, until the URB's buffer is full or a short packet ends it (a
// zero-length packet, where the adapter sends them). A URB that ends completes; one that does not
// (nothing came, or a reply of whole packets left room in its buffer) waits until libusb discards
// it at libusb's own (real) time-out, with the bytes it took. What does not fit an URB stays in the
// endpoint for the next IN URB. A packet longer than the room left in an URB's buffer ends it with
// -EOVERFLOW. A bulk endpoint that stalls (-EPIPE, from the kit or failNextUrb) fails every URB
// with -EPIPE until a CLEAR_HALT names it. An OUT the kit reports as a transaction error (the
// adapter took it, the host saw no handshake) ends with -EPROTO, as a bus error does.
//
// A CLEAR_HALT reaches the adapter as the host's clear-halt of a bulk endpoint does: the kit's
// clearHalt starts the endpoint's data toggles again. The host here is libusb, so the bed tells
// the kit not to clear halts itself. A CLEAR_HALT of an endpoint the device does not have fails
// with ENOENT, as usbfs fails it.
//
//   VirtualClock clock;
//   SimulatedKit sim(clock);
//   sim.addAdapter({.productId = 0x2003, .serial = "QV2030000001"});
//   UsbMockBed bed(sim);             // the plugged adapters are USB devices now
//   LibusbKit kit;                   // finds them through libusb
//   AdapterLink link(kit, host);  link.Initialize();
//   sim.unplug(0);  bed.mirror();    // the device leaves (udev removal, URBs fail)
//
// The process must run with umockdev's preload library (umockdev-wrapper, or LD_PRELOAD as the
// tests' CTest environment sets it); `preloaded()` tells whether it does. The bed must outlive
// every libusb context that saw its devices.

#include "emulator/SimulatedKit.h"
#include "link/UsbKit.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UsbMockBed {
public:
    explicit UsbMockBed(SimulatedKit& kit);
    ~UsbMockBed();
    UsbMockBed(const UsbMockBed&) = delete;
    UsbMockBed& operator=(const UsbMockBed&) = delete;

    // Whether umockdev's preload library is in this process.
    static bool preloaded();

    // Brings the devices in line with the kit: a device for every plugged adapter that has none
    // (a fresh device number each time, as a real bus gives), a removal for every device whose
    // adapter was unplugged (its pending URBs end with "no device").
    void mirror();

    // A device of other ids, not an adapter: its URBs fail. Returns its device node.
    std::string addForeignDevice(std::uint16_t vendorId, std::uint16_t productId);

    // Faults at the usbfs level for the adapter's next URB (bulk or control), or its next URB on
    // `endpoint` (an endpoint address): it ends with the URB status `status` (a negative errno:
    // -EPIPE a stall, -EPROTO a bus error) without reaching the firmware.
    static constexpr int AnyEndpoint = -1;
    void failNextUrb(int adapterId, int status, int endpoint = AnyEndpoint);
    // Opening the adapter's device node fails with `error` (EACCES: no permission) until cleared
    // with 0. Applies to the node of its next plugging too.
    void refuseOpen(int adapterId, int error);
    // The time-out, on the simulator's clock, of the bulk URBs submitted from now on (0 until
    // set: an URB the adapter cannot answer at once waits for libusb's time-out).
    void setTransferTimeout(std::uint32_t timeoutMs);
    // The wMaxPacketSize of the IN and the OUT endpoint in the descriptors of the devices made
    // from now on (64 both until set). Only the descriptors change: the simulated adapter still
    // moves 64-byte packets.
    void setPacketSizes(std::uint16_t inSize, std::uint16_t outSize);
    // The CLEAR_HALT requests that reached the adapter's devices (every plugging) for `endpoint`
    // (an endpoint address).
    int clearHalts(int adapterId, unsigned endpoint) const;

    // The adapters that are devices now, open to this user and named by `matches` (vendor and
    // product id): those a libusb kit registered with `matches` reports.
    int adapterDevices(const std::vector<UsbMatch>& matches) const;
    // The device node of the adapter while it is a device, else "".
    std::string deviceNode(int adapterId) const;
    // The descriptors of the adapter's sysfs entry: device, then configuration with its
    // interface and endpoints.
    static std::vector<std::uint8_t> descriptors(const AdapterConfig& config, std::uint8_t inPipe,
                                                 std::uint8_t outPipe,
                                                 std::uint16_t inPacketSize = 64,
                                                 std::uint16_t outPacketSize = 64);

    struct Device;
    struct State;

private:
    void add(int adapterId);
    std::string addDevice(int adapterId, DeviceHandle handle, const AdapterConfig& config,
                          std::uint8_t inPipe, std::uint8_t outPipe);
    void remove(Device& device);

    SimulatedKit& kit_;
    std::unique_ptr<State> state_;
};
