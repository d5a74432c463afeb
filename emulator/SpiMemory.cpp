/*
 * Simulates SPI EEPROMs and flash chips from a fixed type table, driven byte by byte by the bus:
 * select starts a command, transfer decodes opcode, address and data bytes, and deselect commits
 * what the command asked. While a write or erase cycle runs, every command but RDSR is ignored
 * until its deselect. Writes, status writes and erases need the latch set by an earlier WREN, and
 * each clears it as its cycle starts.
 */
#include "emulator/SpiMemory.h"

#include <algorithm>
#include <array>

namespace {
constexpr std::uint32_t Ms = 1000;
constexpr std::uint32_t KB = 1024;
// Every size and page size here is a power of two, which the page wrap in deselect relies on.
constexpr std::array spiMemoryTable{
    // EEPROMs with one address byte (the 512-byte one takes address bit 8 from the opcode);
    // EE16 stands for the smallest memory the SPI program's windows offer
    SpiMemoryType{.name = "EE16", .size = 16, .addressBytes = 1, .pageSize = 16},
    SpiMemoryType{.name = "25LC010A", .size = 128, .addressBytes = 1, .pageSize = 16},
    SpiMemoryType{.name = "25LC020A", .size = 256, .addressBytes = 1, .pageSize = 16},
    SpiMemoryType{.name = "25LC040A", .size = 512, .addressBytes = 1, .pageSize = 16},
    // two address bytes
    SpiMemoryType{.name = "25LC080", .size = 1 * KB, .addressBytes = 2, .pageSize = 16},
    SpiMemoryType{.name = "25LC160", .size = 2 * KB, .addressBytes = 2, .pageSize = 16},
    SpiMemoryType{.name = "25LC320", .size = 4 * KB, .addressBytes = 2, .pageSize = 32},
    SpiMemoryType{.name = "25LC640", .size = 8 * KB, .addressBytes = 2, .pageSize = 32},
    SpiMemoryType{.name = "25LC128", .size = 16 * KB, .addressBytes = 2, .pageSize = 64},
    SpiMemoryType{.name = "25LC256", .size = 32 * KB, .addressBytes = 2, .pageSize = 64},
    SpiMemoryType{
        .name = "25LC512", .size = 64 * KB, .addressBytes = 2, .pageSize = 128, .eraseUs = 10 * Ms},
    // three address bytes
    SpiMemoryType{.name = "25LC1024",
                  .size = 128 * KB,
                  .addressBytes = 3,
                  .pageSize = 256,
                  .eraseUs = 10 * Ms},
    // EE256K to EE1M stand for the larger three-address-byte EEPROMs the windows offer
    SpiMemoryType{
        .name = "EE256K", .size = 256 * KB, .addressBytes = 3, .pageSize = 256, .eraseUs = 10 * Ms},
    SpiMemoryType{
        .name = "EE512K", .size = 512 * KB, .addressBytes = 3, .pageSize = 256, .eraseUs = 10 * Ms},
    SpiMemoryType{
        .name = "EE1M", .size = 1024 * KB, .addressBytes = 3, .pageSize = 256, .eraseUs = 10 * Ms},
    // flash
    SpiMemoryType{.name = "M25P80",
                  .size = 1024 * KB,
                  .addressBytes = 3,
                  .pageSize = 256,
                  .writeUs = 1400,
                  .eraseUs = 8000 * Ms,
                  .sectorEraseUs = 600 * Ms,
                  .flash = true},
    SpiMemoryType{.name = "M25P16",
                  .size = 2048 * KB,
                  .addressBytes = 3,
                  .pageSize = 256,
                  .writeUs = 1400,
                  .eraseUs = 13000 * Ms,
                  .sectorEraseUs = 600 * Ms,
                  .flash = true},
    SpiMemoryType{.name = "M25P32",
                  .size = 4096 * KB,
                  .addressBytes = 3,
                  .pageSize = 256,
                  .writeUs = 1400,
                  .eraseUs = 34000 * Ms,
                  .sectorEraseUs = 600 * Ms,
                  .flash = true},
    SpiMemoryType{.name = "M25P64",
                  .size = 8192 * KB,
                  .addressBytes = 3,
                  .pageSize = 256,
                  .writeUs = 1400,
                  .eraseUs = 68000 * Ms,
                  .sectorEraseUs = 1000 * Ms,
                  .flash = true},
    SpiMemoryType{.name = "M25P128",
                  .size = 16384 * KB,
                  .addressBytes = 3,
                  .pageSize = 256,
                  .writeUs = 1400,
                  .eraseUs = 160000 * Ms,
                  .sectorEraseUs = 2000 * Ms,
                  .flash = true},
};
// SE clears the sector its address falls in, aligned down: address 0x1234AB clears 0x120000 to
// 0x12FFFF.
constexpr std::uint32_t SectorSize = 64 * KB;
} // namespace

std::span<const SpiMemoryType> spiMemoryTypes() {
    return spiMemoryTable;
}

// Linear search by exact name; nullptr when no entry matches.
const SpiMemoryType* findSpiMemoryType(std::string_view name) {
    for (const SpiMemoryType& type : spiMemoryTable)
        if (type.name == name)
            return &type;
    return nullptr;
}

SpiMemory::SpiMemory(const SpiMemoryType& type, Clock& clock) : type_(type), clock_(clock) {}

// The contents are created on first use, all 0xFF as an erased chip reads; const readers can
// trigger this too.
std::vector<std::uint8_t>& SpiMemory::bytes() const {
    if (data_.empty())
        data_.assign(type_.size, 0xFF);
    return data_;
}

bool SpiMemory::busy() const {
    return clock_.nowUs() < busyUntilUs_;
}

std::uint8_t SpiMemory::status() const {
    // WIP is computed from the clock, so it drops by itself once the cycle's time has passed.
    return static_cast<std::uint8_t>(statusBits_ | (wel_ ? WEL : 0) | (busy() ? WIP : 0));
}

// address_ restarts at 0 so the address bytes shift in from scratch.
void SpiMemory::select() {
    index_ = 0;
    ignored_ = false;
    address_ = 0;
    statusWritten_ = false;
    page_.clear();
}

std::uint8_t SpiMemory::transfer(std::uint8_t mosi) {
    // index counts bytes since select: byte 0 is the opcode, bytes 1 to addressBytes the address,
    // the rest data.
    const std::size_t index = index_++;
    if (index == 0) {
        opcode_ = mosi;
        // A 512-byte chip with one address byte: address bit 8 rides in opcode bit 3.
        const bool ninthBit = type_.addressBytes == 1 && type_.size > 256;
        // Bit 3 of a READ or WRITE opcode is preloaded into address_, so the single address byte
        // shifts in below it.
        if (ninthBit && ((mosi & ~0x08) == READ || (mosi & ~0x08) == WRITE)) {
            opcode_ = static_cast<std::uint8_t>(mosi & ~0x08);
            address_ = (mosi & 0x08) ? 1 : 0;
        }
        // Only RDSR gets through during a cycle, so the host can poll WIP.
        ignored_ = busy() && opcode_ != RDSR;
        return 0xFF;
    }
    if (ignored_)
        return 0xFF;
    const bool addressing = index <= type_.addressBytes;
    switch (opcode_) {
    // Each byte after the opcode reads the live status, so repeated reads see WIP clear.
    case RDSR:
        return status();
    case WRSR:
        if (index == 1) {
            newStatus_ = mosi;
            statusWritten_ = true;
        }
        return 0xFF;
    case READ:
    case WRITE:
    case SE:
        if (addressing) {
            // Address bytes arrive most significant first; pageStart_ keeps the full address for a
            // write's page or an erase's sector.
            address_ = (address_ << 8 | mosi) & addressMask();
            if (index == type_.addressBytes)
                pageStart_ = address_;
            return 0xFF;
        }
        // A read streams on past its start, the address wrapping at the mask.
        if (opcode_ == READ) {
            const std::uint8_t value = byteAt(address_);
            address_ = (address_ + 1) & addressMask();
            return value;
        }
        // Write data is only buffered here; memory changes at deselect, so a write that is never
        // deselected changes nothing.
        if (opcode_ == WRITE)
            page_.push_back(mosi);
        return 0xFF;
    default:
        return 0xFF;
    }
}

void SpiMemory::startCycle(std::uint32_t us) {
    busyUntilUs_ = clock_.nowUs() + us;
    wel_ = false;
}

void SpiMemory::deselect() {
    const std::size_t shifted = index_;
    index_ = 0;
    if (shifted == 0 || ignored_)
        return;
    // True once the whole address has arrived.
    const bool addressed = shifted > type_.addressBytes;
    switch (opcode_) {
    case WREN:
        wel_ = true;
        return;
    case WRDI:
        wel_ = false;
        return;
    case WRSR:
        if (!wel_ || !statusWritten_)
            return;
        // Only the bits in 0x8C are stored; WEL and WIP are never stored but computed by status().
        statusBits_ = newStatus_ & 0x8C;
        startCycle(type_.writeUs);
        return;
    case WRITE: {
        if (!wel_ || !addressed || page_.empty())
            return;
        // The address wraps inside its page; bytes past a page's length overwrite the first.
        const std::uint32_t pageSize = type_.pageSize;
        // Example: page 16, pageStart_ 0x1C, 6 bytes land at 0x1C to 0x1F, then 0x10 and 0x11; of
        // 20 bytes only the last 16 are written.
        const std::uint32_t base = pageStart_ & ~(pageSize - 1);
        const std::size_t first = page_.size() > pageSize ? page_.size() - pageSize : 0;
        std::vector<std::uint8_t>& data = bytes();
        for (std::size_t i = first; i < page_.size(); ++i) {
            const std::uint32_t at =
                base + static_cast<std::uint32_t>((pageStart_ - base + i) % pageSize);
            // Flash programming can only clear bits (old AND new); an EEPROM overwrites.
            data[at] = type_.flash ? static_cast<std::uint8_t>(data[at] & page_[i]) : page_[i];
        }
        startCycle(type_.writeUs);
        return;
    }
    case SE:
        if (!wel_ || !type_.flash || !addressed)
            return;
        // When holdsBytes() is false nothing is filled, yet the erase cycle still runs.
        if (holdsBytes())
            std::fill_n(data_.begin() + (pageStart_ & ~(SectorSize - 1)),
                        std::min<std::uint32_t>(SectorSize, type_.size), 0xFF);
        startCycle(type_.sectorEraseUs);
        return;
    case BE:
        // BE acts only on types with an erase time.
        if (!wel_ || type_.eraseUs == 0)
            return;
        // Dropping data_ lets the next bytes() recreate it all 0xFF, so this costs no fill.
        data_ = {}; // erased: the bytes go
        startCycle(type_.eraseUs);
        return;
    default:
        return;
    }
}
