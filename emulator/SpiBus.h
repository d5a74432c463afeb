#pragma once
// The simulated SPI bus: the adapter is the master with one chip select. Memories sit in
// sockets; the one in the selected socket is wired to the chip select (one at a time, as with a
// socket board), the others keep their contents untouched. A transaction is chip select low,
// the bytes shifted both ways, chip select high; with nobody in the socket MISO reads 0xFF.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// One chip on the SPI bus, called in the order of the wire.
class SpiDevice {
public:
    virtual ~SpiDevice() = default;
    // Chip select went low: a new command begins.
    virtual void select() = 0;
    // One byte shifted: `mosi` in, the returned byte out on MISO.
    virtual std::uint8_t transfer(std::uint8_t mosi) = 0;
    // Chip select went high: the command ends (writes and erases start here).
    virtual void deselect() = 0;
};

class SpiBus {
public:
    // The byte the adapter shifts out when it clocks bytes the frame did not carry.
    static constexpr std::uint8_t Filler = 0xFF;

    // Adds `device` in the next socket; the first one added is selected. Returns the device.
    SpiDevice& add(std::unique_ptr<SpiDevice> device);
    template <class T> T& add(std::unique_ptr<T> device) {
        T& chip = *device;
        add(std::unique_ptr<SpiDevice>(std::move(device)));
        return chip;
    }
    std::size_t socketCount() const { return devices_.size(); }
    // Wires socket `index` to the chip select (out of range: nobody).
    void selectSocket(std::size_t index) { socket_ = index; }
    std::size_t socket() const { return socket_; }
    // The device in the selected socket, nullptr when none.
    SpiDevice* device() const {
        return socket_ < devices_.size() ? devices_[socket_].get() : nullptr;
    }
    SpiDevice* deviceAt(std::size_t index) const {
        return index < devices_.size() ? devices_[index].get() : nullptr;
    }

    // One transaction of `count` bytes: the bytes of `mosi` first, then Filler. Returns the MISO
    // bytes, one per byte clocked.
    std::vector<std::uint8_t> transaction(std::span<const std::uint8_t> mosi, std::size_t count);
    // Bytes clocked so far (8 clocks each).
    std::uint64_t bytesClocked() const { return bytes_; }
    // Runs as each byte has been clocked, before the chip takes it.
    void setTimeHook(std::function<void()> hook) { timeHook_ = std::move(hook); }

private:
    std::vector<std::unique_ptr<SpiDevice>> devices_;
    std::size_t socket_ = 0;
    std::uint64_t bytes_ = 0;
    std::function<void()> timeHook_;
};
