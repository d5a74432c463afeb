#pragma once
// The parts of the libusb kit that need no USB stack: the identity of a plugged-in device and
// the bookkeeping of its arrivals and departures, the match-table check, the sizing of IN
// buffers, the decoding of setup packets and the mapping of libusb error codes to kit statuses.

#include "link/UsbKit.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace usbdetail {

// libusb reports errors as negative codes; the kit status is their absolute value.
constexpr KitStatus statusFromLibusb(int code) {
    return code >= 0 ? KitSuccess : static_cast<KitStatus>(-static_cast<std::int64_t>(code));
}
constexpr int libusbFromStatus(KitStatus status) {
    return status > 0xFFFF ? LIBUSB_ERROR_OTHER : -static_cast<int>(status);
}
inline constexpr KitStatus NoDeviceStatus = statusFromLibusb(LIBUSB_ERROR_NO_DEVICE);
inline constexpr KitStatus InvalidParamStatus = statusFromLibusb(LIBUSB_ERROR_INVALID_PARAM);

// Where a device sits: its bus, the port path from the root hub and its address. It stays the
// same while the device is plugged in; a device plugged in again gets a new address.
struct DeviceKey {
    std::uint8_t bus = 0;
    std::uint8_t address = 0;
    std::uint8_t depth = 0;
    std::array<std::uint8_t, 7> ports{};
    auto operator<=>(const DeviceKey&) const = default;
};

// Turns the notifications of the USB stack, which may announce a device twice or report the
// departure of one it never announced, into what the kit reports. Handles are never reused.
class DeviceTracker {
public:
    // A fresh handle when `key` is new; 0 when the device is known already.
    DeviceHandle arrive(const DeviceKey& key) {
        if (!devices_.try_emplace(key, Entry{nextHandle_, false}).second)
            return 0;
        return nextHandle_++;
    }
    // The device was opened and taken: its departure is to be reported.
    void accept(const DeviceKey& key) {
        if (const auto it = devices_.find(key); it != devices_.end())
            it->second.accepted = true;
    }
    // Forgets `key`; the handle to report as departed, 0 when the device is unknown or was
    // never taken.
    DeviceHandle depart(const DeviceKey& key) {
        const auto it = devices_.find(key);
        if (it == devices_.end())
            return 0;
        const Entry entry = it->second;
        devices_.erase(it);
        return entry.accepted ? entry.handle : 0;
    }
    bool known(const DeviceKey& key) const { return devices_.contains(key); }
    // The known devices that an enumeration listing `present` no longer shows.
    std::vector<DeviceKey> missing(std::vector<DeviceKey> present) const {
        std::sort(present.begin(), present.end());
        std::vector<DeviceKey> gone;
        for (const auto& [key, entry] : devices_)
            if (!std::binary_search(present.begin(), present.end(), key))
                gone.push_back(key);
        return gone;
    }
    // Forgets every device; handles given out stay used.
    void forgetAll() { devices_.clear(); }

private:
    struct Entry {
        DeviceHandle handle;
        bool accepted;
    };
    std::map<DeviceKey, Entry> devices_;
    DeviceHandle nextHandle_ = 1;
};

// A device's own ids, in the form of a match-table entry.
using DeviceIds = UsbMatch;

inline bool fieldMatches(std::uint8_t wanted, std::uint8_t actual) {
    return wanted == 0 || wanted == actual;
}

inline bool deviceMatches(const UsbMatch& m, const DeviceIds& d) {
    return m.vendorId == d.vendorId && m.productId == d.productId &&
           fieldMatches(m.deviceClass, d.deviceClass) &&
           fieldMatches(m.deviceSubClass, d.deviceSubClass);
}

// Whether some entry names the device; the interface fields are not looked at.
inline bool matchesDevice(const std::vector<UsbMatch>& table, const DeviceIds& d) {
    return std::any_of(table.begin(), table.end(),
                       [&](const UsbMatch& m) { return deviceMatches(m, d); });
}

// Whether some entry names the device with the fields of its first interface.
inline bool matches(const std::vector<UsbMatch>& table, const DeviceIds& d) {
    return std::any_of(table.begin(), table.end(), [&](const UsbMatch& m) {
        return deviceMatches(m, d) && fieldMatches(m.interfaceClass, d.interfaceClass) &&
               fieldMatches(m.interfaceSubClass, d.interfaceSubClass) &&
               fieldMatches(m.interfaceProtocol, d.interfaceProtocol);
    });
}

constexpr std::uint32_t FullSpeedPacketSize = 64;

// The buffer an IN transfer of `asked` bytes hands to libusb: `asked` rounded up to whole
// packets, so that a device filling its last packet cannot overflow it. No more: a host
// controller ends an IN transfer only when its buffer is full or a short packet comes, and a
// device need send no zero-length packet after a reply of whole packets, so a larger buffer
// could wait for the time-out. Bytes beyond `asked` in the last packet show a reply
// longer than asked. A packet size of 0 (not known) counts as 64.
constexpr std::uint64_t inBufferLength(std::uint32_t asked, std::uint32_t packetSize) {
    const std::uint64_t packet = packetSize ? packetSize : FullSpeedPacketSize;
    return (std::uint64_t{asked} + packet - 1) / packet * packet;
}

inline constexpr KitStatus OverflowStatus = statusFromLibusb(LIBUSB_ERROR_OVERFLOW);

// Copies at most `asked` of the `received` bytes to `out` and sets `moved` to the count copied.
// More bytes than asked are another reply's: the result is then OverflowStatus, else `status`.
inline KitStatus copyBack(const std::uint8_t* received, std::uint32_t receivedLength,
                          std::uint8_t* out, std::uint32_t asked, std::uint32_t& moved,
                          KitStatus status = KitSuccess) {
    moved = std::min(receivedLength, asked);
    if (moved)
        std::memcpy(out, received, moved);
    return receivedLength > asked && status == KitSuccess ? OverflowStatus : status;
}

// An endpoint address suits a transfer when its direction bit agrees with the read flag.
constexpr bool pipeFits(std::uint32_t pipe, bool read) {
    return pipe <= 0xFF && ((pipe & LIBUSB_ENDPOINT_IN) != 0) == read;
}

struct ControlSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
};

// The 8-byte setup packet: request type, request, then value, index and length little-endian.
constexpr ControlSetup decodeSetup(const std::array<std::uint8_t, 8>& s) {
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint16_t>(s[at] | s[at + 1] << 8);
    };
    return {s[0], s[1], word(2), word(4), word(6)};
}

// A control transfer can run when the packet's direction agrees with the read flag and its
// data stage fits the caller's buffer.
constexpr KitStatus checkControl(const ControlSetup& setup, bool read, std::uint32_t bufferLength) {
    if (((setup.requestType & LIBUSB_ENDPOINT_IN) != 0) != read || setup.length > bufferLength)
        return InvalidParamStatus;
    return KitSuccess;
}

} // namespace usbdetail
