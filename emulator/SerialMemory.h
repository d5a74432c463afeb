#pragma once
// Serial I2C memories: EEPROMs (page writes committed at STOP, busy during the write cycle) and
// RAM/FRAM (written at once, no page limit, never busy), 16 bytes to 64 KB.
//
// Addressing follows the size: up to 256 bytes one address byte; 512 bytes to 2 KB one address
// byte with the 256-byte block in the low bits of the device address (the chip answers 2, 4 or
// 8 consecutive addresses); from 4 KB two address bytes, high byte first. A split chip (the
// 24LC515) is two halves of size / 2 with two address bytes each, the half chosen by block-select
// bit B0 = bit 2 of the device address (0x50 and 0x54 for a chip at 0x50).

#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct MemoryType {
    std::string_view name;
    std::uint32_t size = 256;       // bytes, a power of two from 16 to 65536
    std::uint16_t pageSize = 0;     // bytes a page write reaches before it wraps; 0: no page (RAM)
    std::uint32_t writeCycleUs = 0; // busy time after a write; 0: never busy
    bool splitHalves = false;       // two halves chosen by bit 2 of the device address
};

// The memories bench files can name (EEPROMs 24LC00 to 24LC512 and 24LC515, FRAMs, RAMs).
std::span<const MemoryType> memoryTypes();
const MemoryType* findMemoryType(std::string_view name);

class SerialMemory : public I2cDevice {
public:
    // `clock` times the write cycle. EEPROMs start erased (0xFF), RAMs cleared (0x00).
    SerialMemory(const MemoryType& type, Clock& clock);

    const MemoryType& type() const { return type_; }
    unsigned addressBytes() const { return type_.size > 2048 ? 2 : 1; }
    std::uint8_t blockBits() const override;

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override;
    // "WP": write protect; while high, data bytes of a write are not acknowledged.
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

    // The demonstration contents: `banner` from address 0 (cut at the chip's size), then from the
    // next 16-byte row on a counting pattern, each byte the low byte of its address.
    bool startDemonstration(std::string_view banner) override;

    // The memory array, for tests to fill and inspect.
    std::vector<std::uint8_t>& contents() { return data_; }
    const std::vector<std::uint8_t>& contents() const { return data_; }
    // True while a write cycle runs (the chip then acknowledges no address).
    bool busy() const;
    // The internal address counter.
    std::uint32_t addressCounter() const { return pointer_; }

private:
    std::uint32_t regionSize() const; // the span one address reaches: a half, or the whole chip
    std::uint32_t regionBase(std::uint8_t address) const;
    std::uint32_t addressSpan() const; // what the address bytes reach inside a block or half
    void advance();

    MemoryType type_;
    Clock& clock_;
    std::vector<std::uint8_t> data_;
    std::uint32_t pointer_ = 0;
    std::uint32_t base_ = 0;   // start of the block or half the last address selected
    unsigned addressLeft_ = 0; // address bytes still expected in this write
    std::uint32_t newPointer_ = 0;
    bool writing_ = false;
    bool writeProtect_ = false;
    std::uint64_t busyUntilUs_ = 0;
    // The page being written (EEPROM): byte values and which of them the master sent.
    std::vector<std::uint8_t> page_;
    std::vector<bool> pageSet_;
    std::uint32_t pageBase_ = 0;
    bool pagePending_ = false;
};
