/*
 * Maps each memory address of an I2C memory chip to the device address and address bytes that
 * reach it, and turns block reads and page writes into adapter frames over the link. The geometry
 * is fixed at construction, while setDeviceAddress and setSplit change the base and split that
 * target() reads on every call, so they take effect from the next transfer on. Both read and
 * writePage start from target(), then go through readTransaction or writeTransaction.
 */
#include "devices/I2cMemory.h"

#include "link/AdapterLink.h"
#include "link/Clock.h"
#include "link/Frames.h"

#include <algorithm>
#include <cstdio>

namespace {
// Block is the span one address byte covers; with split on, addresses from SplitAddress (32 KB) on
// belong to the upper half, which is reached SplitOffset above the base.
constexpr std::size_t Block = 256;
constexpr std::size_t SplitAddress = 0x8000;
constexpr unsigned SplitOffset = 0x08;

std::string hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}
} // namespace

// Example: size 2048 gives one address byte, block select and blockSize 256; size 16 gives
// blockSize 16; size 4096 gives two address bytes, no block select, and splitHalves only if asked.
MemoryGeometry I2cMemory::geometryFor(std::size_t size, bool splitHalves) {
    const bool large = size > 2048;
    return {.size = size,
            .blockSize = std::min(size, Block),
            .addressBytes = large ? 2u : 1u,
            .blockSelect = !large,
            .splitHalves = large && splitHalves};
}

I2cMemory::I2cMemory(AdapterLink& link, const MemoryGeometry& geometry, std::size_t blockWriteAsked)
    : link_(link), geometry_(geometry), blockWriteAsked_(blockWriteAsked) {}

I2cMemory::Target I2cMemory::target(std::size_t address) const {
    Target t{base_, {}, geometry_.addressBytes};
    if (geometry_.addressBytes == 1) {
        if (geometry_.blockSelect)
            t.device += 2 * static_cast<unsigned>(address / Block);
        t.bytes[0] = static_cast<std::uint8_t>(address);
        return t;
    }
    std::uint8_t high = static_cast<std::uint8_t>(address >> 8);
    // Example with split on: address 0x9234 goes to base + 8 with address bytes 0x12 0x34.
    if (split_ && address >= SplitAddress) {
        t.device += SplitOffset;
        high &= 0x7F;
    }
    t.bytes[0] = high;
    t.bytes[1] = static_cast<std::uint8_t>(address);
    return t;
}

std::string I2cMemory::reachProblem(std::size_t first, std::size_t last) const {
    if (last < first)
        return {};
    // The device address only grows with the memory address, so only the highest can pass 0xFE;
    // e.g. base 0xF2 on a 2 KB chip gives 0xF2 + 14 = 0x100 for address 0x7FF.
    const Target highest = target(std::max(first, last));
    if (highest.device <= 0xFE)
        return {};
    const std::size_t block = geometry_.blockSelect ? last / Block : 1;
    return "The device address 0x" + hex2(base_) + " is too high for this device: block " +
           std::to_string(block) + " would need the address 0x" + hex2(highest.device) + ".";
}

ReadResult I2cMemory::read(std::size_t address, std::span<std::uint8_t> into) {
    const Target t = target(address);
    const auto device = static_cast<std::uint8_t>(t.device);
    TAdapterFrame frame = Frame::i2cWriteRead(writeAddress(device), readAddress(device),
                                              std::span<const std::uint8_t>(t.bytes, t.count),
                                              static_cast<std::uint16_t>(into.size()));
    // A block read of a one-address-byte chip carries a pad byte after the address byte, which
    // the adapter does not send; a single byte's read has none.
    if (t.count == 1 && into.size() > 1)
        frame.push_back(0x00);
    std::vector<std::uint8_t> reply;
    const ReadResult result = readTransaction(link_, frame, into.size(), reply);
    // The first reply byte is the status; the data bytes follow it.
    std::copy(reply.begin() + 1, reply.end(), into.begin());
    return result;
}

TAdapterStatus I2cMemory::writePage(std::size_t address, std::span<const std::uint8_t> bytes) {
    const Target t = target(address);
    std::vector<std::uint8_t> payload(t.bytes, t.bytes + t.count);
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    // The address bytes lead the payload; only a write of exactly one whole block asks
    // blockWriteAsked_ answer bytes.
    return writeTransaction(link_, Frame::i2cWrite(static_cast<std::uint8_t>(t.device), payload),
                            Status::HardwareNotDetected,
                            bytes.size() == geometry_.blockSize ? blockWriteAsked_
                                                                : WriteAnswerAsked);
}

void I2cMemory::waitWriteTime(std::uint32_t ms) {
    programClock().sleepMs(ms);
}
