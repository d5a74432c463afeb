#pragma once
// Serial I2C memories (EEPROM, RAM, FRAM) of 16 bytes to 64 KB as a MemoryDevice.
//
// Small chips (up to 2 KB): one address byte; byte a lies in the 256-byte block a div 256,
// which answers under the device address A + 2 (a div 256). Large chips (4 KB to 64 KB): two
// address bytes, high first, one device address A; with the 24LC515 split the upper 32 KB answer
// under A + 8 with the high address byte's bit 7 cleared. Reads move at most one block
// (the whole chip up to 256 bytes, else 256 bytes); the frames are those of link/Frames.

#include "devices/MemoryDevice.h"

class AdapterLink;

class I2cMemory : public MemoryDevice {
public:
    // The geometry of the memory windows' chips of `size` bytes.
    static MemoryGeometry geometryFor(std::size_t size, bool splitHalves = false);

    // `blockWriteAsked`: the length the read of the answer to the write of a whole block asks
    // (the answer to every other write is read as two bytes). The answer is the status byte
    // alone either way.
    I2cMemory(AdapterLink& link, const MemoryGeometry& geometry,
              std::size_t blockWriteAsked = WriteAnswerAsked);

    const MemoryGeometry& geometry() const override { return geometry_; }
    void setDeviceAddress(std::uint8_t address) override { base_ = writeAddress(address); }
    void setSplit(bool on) override { split_ = on && geometry_.splitHalves; }
    std::string reachProblem(std::size_t first, std::size_t last) const override;
    ReadResult read(std::size_t address, std::span<std::uint8_t> into) override;
    TAdapterStatus writePage(std::size_t address, std::span<const std::uint8_t> bytes) override;
    void waitWriteTime(std::uint32_t ms) override;

    // The device address (write form, not above 0xFE when reachProblem is empty) and the memory
    // address bytes that reach `address`.
    struct Target {
        unsigned device;
        std::uint8_t bytes[2];
        unsigned count;
    };
    Target target(std::size_t address) const;

private:
    AdapterLink& link_;
    MemoryGeometry geometry_;
    std::uint8_t base_ = 0xA0;
    bool split_ = false;
    std::size_t blockWriteAsked_;
};
