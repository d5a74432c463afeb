#pragma once
// Serial SPI memories: EEPROMs with one, two or three address bytes and flash memories, as their
// data sheets describe them for the commands the SPI program sends:
//   0x06 WREN, 0x04 WRDI        set / clear the write-enable latch (WEL)
//   0x05 RDSR                   status register: bit 0 WIP (write in progress), bit 1 WEL,
//                               bits 2-3 BP0/BP1, bit 7 WPEN / SRWD; repeated while clocked
//   0x01 WRSR                   writes bits 7, 3, 2; only with WEL, then a write cycle
//   0x03 READ                   address, then data from there on, rolling over at the end
//   0x02 WRITE / PAGE PROGRAM   with WEL: address, data; the address wraps inside its page;
//                               written when chip select goes high, then busy for the write time
//   0xC7 bulk (chip) erase      with WEL, on the types that have it; busy for the erase time
//   0xD8 sector erase           with WEL, flash only (64 KB sectors)
// One-address-byte chips of 512 bytes take address bit 8 from bit 3 of the opcode (READ 0x0B,
// WRITE 0x0A). A flash page program only clears bits (erased bytes are 0xFF). While a write or
// an erase runs only RDSR is answered: every other command is ignored and MISO stays 0xFF.
// A write or erase asked for without WEL does nothing. Every write, WRSR and erase clears WEL.
// Busy time runs on the clock the memory was made with.
// A memory holds no bytes of its own until the first write (or the first look at contents()):
// until then every byte reads erased, so a bench of large flashes costs nothing at start; a
// bulk erase gives the bytes back.

#include "emulator/SpiBus.h"
#include "link/Clock.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SpiMemoryType {
    std::string_view name;
    std::uint32_t size = 0;          // bytes
    std::uint8_t addressBytes = 2;   // 1, 2 or 3
    std::uint16_t pageSize = 16;     // a write wraps inside its page
    std::uint32_t writeUs = 5000;    // busy time of a write (and of WRSR)
    std::uint32_t eraseUs = 0;       // busy time of a bulk erase; 0: the chip has none
    std::uint32_t sectorEraseUs = 0; // flash: busy time of a sector erase
    bool flash = false;              // programming only clears bits
};

// The memories bench files can name.
std::span<const SpiMemoryType> spiMemoryTypes();
const SpiMemoryType* findSpiMemoryType(std::string_view name);

class SpiMemory : public SpiDevice {
public:
    static constexpr std::uint8_t WRSR = 0x01, WRITE = 0x02, READ = 0x03, WRDI = 0x04, RDSR = 0x05,
                                  WREN = 0x06, SE = 0xD8, BE = 0xC7;
    static constexpr std::uint8_t WIP = 0x01, WEL = 0x02;

    // Starts erased (0xFF).
    SpiMemory(const SpiMemoryType& type, Clock& clock);

    const SpiMemoryType& type() const { return type_; }
    // Every byte of the memory (its bytes are made here when it has none yet).
    std::vector<std::uint8_t>& contents() { return bytes(); }
    const std::vector<std::uint8_t>& contents() const { return bytes(); }
    // Whether the memory holds bytes of its own (false: all erased, nothing allocated).
    bool holdsBytes() const { return !data_.empty(); }
    bool busy() const;
    std::uint8_t status() const;

    void select() override;
    std::uint8_t transfer(std::uint8_t mosi) override;
    void deselect() override;

private:
    std::uint32_t addressMask() const { return type_.size - 1; }
    // A write, WRSR or erase taken on: busy for `us` on the memory's clock, WEL cleared.
    void startCycle(std::uint32_t us);
    std::vector<std::uint8_t>& bytes() const;
    std::uint8_t byteAt(std::uint32_t address) const {
        return data_.empty() ? 0xFF : data_[address];
    }

    SpiMemoryType type_;
    Clock& clock_;
    mutable std::vector<std::uint8_t> data_; // empty: every byte erased
    std::uint8_t statusBits_ = 0;            // BP0, BP1, WPEN as written
    bool wel_ = false;
    std::uint64_t busyUntilUs_ = 0;

    // The command being shifted in.
    std::size_t index_ = 0;
    std::uint8_t opcode_ = 0;
    bool ignored_ = false; // busy, or an opcode this chip does not know
    std::uint32_t address_ = 0;
    std::uint8_t newStatus_ = 0;
    bool statusWritten_ = false;
    std::vector<std::uint8_t> page_; // bytes of a write, in the order they came
    std::uint32_t pageStart_ = 0;
};
