#pragma once
// Serial SPI memories (EEPROMs of 16 bytes to 1 MB, flash memories to 16 MB) as a MemoryDevice.
//
// Addressing by the number of address bytes:
//   1: byte a goes out as a mod 256; from 256 on (the 512-byte parts) the read and write
//      opcodes carry address bit 8 as their bit 3 (opcode OR 0x08).
//   2: a div 256, a mod 256.
//   3: bits 23-16, 15-8 and 7-0 of a.
// A read moves at most one block (the whole chip up to 256 bytes, else 256 bytes) with the SPI
// read routines of the link (0x61 for one address byte, 0x62 for two and three); a page write is
// the write-enable opcode alone followed by the write opcode, the address bytes and the data
// (0x63), which the adapter answers with two bytes. SPI chips have no device address and give no
// status: a read counts as success when its frame went whole and every byte came, a page write
// when its frame went whole and both answer bytes came; anything else is 255.

#include "devices/MemoryDevice.h"

class AdapterLink;

struct SpiOpcodes {
    std::uint8_t read = 0x03;
    std::uint8_t write = 0x02;
    std::uint8_t writeEnable = 0x06;
};

class SpiMemoryDevice : public MemoryDevice {
public:
    // The geometry of the SPI memory windows' chips of `size` bytes: one address byte up to 512
    // bytes, two up to 64 KB, three above.
    static MemoryGeometry geometryFor(std::size_t size);

    SpiMemoryDevice(AdapterLink& link, const MemoryGeometry& geometry, SpiOpcodes opcodes = {});

    const MemoryGeometry& geometry() const override { return geometry_; }
    void setDeviceAddress(std::uint8_t) override {}
    void setSplit(bool) override {}
    std::string reachProblem(std::size_t, std::size_t) const override { return {}; }
    ReadResult read(std::size_t address, std::span<std::uint8_t> into) override;
    TAdapterStatus writePage(std::size_t address, std::span<const std::uint8_t> bytes) override;
    void waitWriteTime(std::uint32_t ms) override;

    const SpiOpcodes& opcodes() const { return opcodes_; }

    // The opcode that reaches `address` (the ninth address bit of one-address-byte chips) and
    // the address bytes sent after it.
    std::uint8_t opcodeFor(std::uint8_t opcode, std::size_t address) const;
    std::vector<std::uint8_t> addressBytes(std::size_t address) const;

private:
    AdapterLink& link_;
    MemoryGeometry geometry_;
    SpiOpcodes opcodes_;
};
