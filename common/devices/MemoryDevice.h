#pragma once
// What a memory window asks of its chip, whatever the bus: the geometry as data, reading a
// block, writing a page, waiting the write time, and where the chip answers. The window keeps
// the image, the loops and the status display; a MemoryDevice only moves bytes.
//
// Addresses are memory addresses from 0 to size - 1. How one reaches the chip (device address
// and block select on I2C, command and address bytes on SPI) is the implementation's business.

#include "link/StatusTexts.h"
#include "link/Transaction.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// What an operation does with the chip: reads only, or writes (and so needs what a write sends).
enum class MemoryAccess : std::uint8_t { Read, Write };

struct MemoryGeometry {
    std::size_t size = 0;        // bytes
    std::size_t blockSize = 256; // bytes one read moves; blocks start at multiples of it
    unsigned addressBytes = 1;   // memory address bytes sent before the data
    // I2C: the 256-byte block of an address goes into the device address (A + 2 x block).
    bool blockSelect = false;
    // The 24LC515 option is offered: the upper half answers under another device address.
    bool splitHalves = false;

    std::size_t blocks() const { return blockSize ? size / blockSize : 0; }
};

class MemoryDevice {
public:
    virtual ~MemoryDevice() = default;

    virtual const MemoryGeometry& geometry() const = 0;

    // Where the chip answers: its 8-bit device address (bit 0 is ignored) and whether the
    // 24LC515 split is on. Buses without device addresses ignore both.
    virtual void setDeviceAddress(std::uint8_t address) = 0;
    virtual void setSplit(bool on) = 0;
    // Why memory addresses `first` to `last` cannot be reached with these settings (a device
    // address past 0xFE); empty when they can.
    virtual std::string reachProblem(std::size_t first, std::size_t last) const = 0;

    // Reads `into.size()` bytes from `address` on; the bytes must lie within one block.
    // `complete` says that every byte came, whatever the status; `into` is zeroed otherwise.
    virtual ReadResult read(std::size_t address, std::span<std::uint8_t> into) = 0;
    // Writes `bytes` from `address` on (one page, one block or one byte) and returns the status
    // of the write.
    virtual TAdapterStatus writePage(std::size_t address, std::span<const std::uint8_t> bytes) = 0;
    // Waits for the write cycle after a page, `ms` milliseconds as the user set it.
    virtual void waitWriteTime(std::uint32_t ms) = 0;
};
