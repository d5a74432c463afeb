/*
 * Emulates an I2C serial memory chip: a table of known memory types with their sizes, page sizes
 * and write-cycle times, and a device that turns bus calls into accesses to a byte array. start
 * resets the per-transaction state and picks the block or half from the device address. write
 * first gathers address bytes into the address counter, then either stores data at once (no page)
 * or collects it into a page buffer. stop commits that page and sets a busy deadline from the
 * shared Clock, and read and advance walk the counter with rollover. The calls must come in bus
 * order: start, then writes or reads, then stop.
 */
#include "emulator/SerialMemory.h"

#include <algorithm>
#include <array>

namespace {
// Converts milliseconds to the microsecond unit of writeCycleUs, so 5 * Ms is a 5000 µs write
// cycle.
constexpr std::uint32_t Ms = 1000;
// Entries that leave pageSize and writeCycleUs out get 0 for both, so they store each byte at once
// and are never busy; only the 24LC515 entry sets splitHalves.
constexpr std::array memoryTable{
    // EEPROMs
    MemoryType{.name = "24LC00", .size = 16, .pageSize = 1, .writeCycleUs = 4 * Ms},
    MemoryType{.name = "24LC01", .size = 128, .pageSize = 8, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC02", .size = 256, .pageSize = 8, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC04", .size = 512, .pageSize = 16, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC08", .size = 1024, .pageSize = 16, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC16", .size = 2048, .pageSize = 16, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC32", .size = 4096, .pageSize = 32, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC64", .size = 8192, .pageSize = 32, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC128", .size = 16384, .pageSize = 64, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC256", .size = 32768, .pageSize = 64, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC512", .size = 65536, .pageSize = 128, .writeCycleUs = 5 * Ms},
    MemoryType{.name = "24LC515",
               .size = 65536,
               .pageSize = 64,
               .writeCycleUs = 5 * Ms,
               .splitHalves = true},
    // FRAMs
    MemoryType{.name = "FM24CL04", .size = 512},
    MemoryType{.name = "FM24CL16", .size = 2048},
    MemoryType{.name = "FM24CL64", .size = 8192},
    MemoryType{.name = "FM24V01", .size = 16384},
    MemoryType{.name = "FM24W256", .size = 32768},
    MemoryType{.name = "FM24V05", .size = 65536},
    // RAMs of every size the memory windows offer
    MemoryType{.name = "RAM16", .size = 16},
    MemoryType{.name = "RAM128", .size = 128},
    MemoryType{.name = "PCF8570", .size = 256},
    MemoryType{.name = "RAM256", .size = 256},
    MemoryType{.name = "RAM512", .size = 512},
    MemoryType{.name = "RAM1K", .size = 1024},
    MemoryType{.name = "RAM2K", .size = 2048},
    MemoryType{.name = "RAM4K", .size = 4096},
    MemoryType{.name = "RAM8K", .size = 8192},
    MemoryType{.name = "RAM16K", .size = 16384},
    MemoryType{.name = "RAM32K", .size = 32768},
    MemoryType{.name = "RAM64K", .size = 65536},
};
} // namespace

std::span<const MemoryType> memoryTypes() {
    return memoryTable;
}

// Linear search by exact, case-sensitive name; the pointer refers into the static table and lives
// as long as the program, and nullptr means no entry matched.
const MemoryType* findMemoryType(std::string_view name) {
    for (const MemoryType& type : memoryTable)
        if (type.name == name)
            return &type;
    return nullptr;
}

// page_ and pageSet_ are sized to pageSize, so they stay empty for RAM and FRAM types, which never
// touch them.
SerialMemory::SerialMemory(const MemoryType& type, Clock& clock)
    : type_(type), clock_(clock), data_(type.size, type.pageSize ? 0xFF : 0x00),
      page_(type.pageSize), pageSet_(type.pageSize) {}

bool SerialMemory::startDemonstration(std::string_view banner) {
    // Example: a 20-character banner on a 256-byte chip copies 20 bytes, rows = 32, bytes 20 to 31
    // become spaces, and bytes 32 to 255 hold their own address; on a 16-byte chip text = rows =
    // 16, so nothing else is written.
    const std::size_t text = std::min(banner.size(), data_.size());
    std::copy_n(banner.begin(), text, data_.begin());
    const std::size_t rows = (text + 15) / 16 * 16;
    std::fill(data_.begin() + std::ptrdiff_t(text),
              data_.begin() + std::ptrdiff_t(std::min(rows, data_.size())), std::uint8_t(' '));
    for (std::size_t address = rows; address < data_.size(); ++address)
        data_[address] = static_cast<std::uint8_t>(address);
    return true;
}

// The bits of the device address that pick a 256-byte block: 512 bytes gives (511 >> 8) = 1, 1 KB
// gives 3, 2 KB gives 7, and 256 bytes or 4 KB and up give 0.
std::uint8_t SerialMemory::blockBits() const {
    if (type_.splitHalves)
        return 0x04;
    return type_.size > 256 && type_.size <= 2048 ? static_cast<std::uint8_t>((type_.size - 1) >> 8)
                                                  : 0;
}

std::uint32_t SerialMemory::regionSize() const {
    return type_.splitHalves ? type_.size / 2 : type_.size;
}

std::uint32_t SerialMemory::addressSpan() const {
    // Used as a mask (span - 1), which relies on power-of-two sizes; a 16-byte chip spans 16, a 2
    // KB chip 256 (the block bits reach the rest), and a 24LC515 half 32768.
    return addressBytes() == 1 ? std::min<std::uint32_t>(256, type_.size) : regionSize();
}

void SerialMemory::advance() {
    // Sequential reads and RAM writes roll over at the end of the chip, or of the half.
    const std::uint32_t region = type_.splitHalves ? base_ : 0;
    // Example: in the upper half of a 24LC515, base_ = 32768 and pointer_ = 65535 gives 32768 +
    // (32767 + 1) % 32768 = 32768; other chips roll over at the end of the whole array.
    pointer_ = region + (pointer_ - region + 1) % regionSize();
}

std::uint32_t SerialMemory::regionBase(std::uint8_t address) const {
    if (type_.splitHalves)
        return (address & 0x04) ? type_.size / 2 : 0;
    // Example: a 24LC16 at device address 0x53 masks to 3, so the block starts at 768.
    return static_cast<std::uint32_t>(address & blockBits()) * 256;
}

bool SerialMemory::busy() const {
    // Only stop moves busyUntilUs_; with a writeCycleUs of 0 the deadline is the STOP time itself,
    // so the chip is never busy.
    return clock_.nowUs() < busyUntilUs_;
}

bool SerialMemory::start(std::uint8_t address, bool read) {
    // Returning false leaves the device address unacknowledged while a write cycle runs.
    if (busy())
        return false;
    // A repeated START ends a write without its write cycle: the page is dropped.
    pagePending_ = false;
    writing_ = !read;
    addressLeft_ = read ? 0 : addressBytes();
    newPointer_ = 0;
    base_ = regionBase(address);
    // A read goes on from the address counter, in the block or half this address selects.
    if (read)
        pointer_ = base_ | (pointer_ & (addressSpan() - 1));
    return true;
}

bool SerialMemory::write(std::uint8_t byte) {
    if (addressLeft_ > 0) {
        // Address bytes shift in high byte first; they are acknowledged even while WP is high,
        // because that check comes only after them.
        newPointer_ = (newPointer_ << 8) | byte;
        if (--addressLeft_ == 0) {
            // Example: a 24LC256 sent 0x81 then 0x23 gives 0x8123, masked by a span of 32768 to
            // 0x0123.
            pointer_ = base_ | (newPointer_ & (addressSpan() - 1));
        }
        return true;
    }
    // Data bytes after a read START, or while WP is high, are not acknowledged.
    if (!writing_ || writeProtect_)
        return false;
    if (type_.pageSize == 0) {
        data_[pointer_] = byte;
        advance();
        return true;
    }
    // EEPROM: collect the page; the address counter wraps inside the page.
    const std::uint32_t pageSize = type_.pageSize;
    // Page alignment relies on a power-of-two pageSize: with 16-byte pages, pointer 0x25 gives
    // page base 0x20 and offset 5.
    const std::uint32_t base = pointer_ & ~(pageSize - 1);
    if (!pagePending_ || base != pageBase_) {
        std::fill(pageSet_.begin(), pageSet_.end(), false);
        pageBase_ = base;
        pagePending_ = true;
    }
    const std::uint32_t offset = pointer_ & (pageSize - 1);
    page_[offset] = byte;
    pageSet_[offset] = true;
    // Offset 15 wraps to 0, so a 17th byte into a 16-byte page replaces the first byte sent.
    pointer_ = base | ((offset + 1) & (pageSize - 1));
    return true;
}

std::uint8_t SerialMemory::read() {
    const std::uint8_t value = data_[pointer_];
    advance();
    return value;
}

void SerialMemory::stop() {
    // Only the page bytes the master sent are copied, so the rest of the page keeps its old
    // contents.
    if (writing_ && pagePending_) {
        for (std::uint32_t i = 0; i < type_.pageSize; ++i)
            if (pageSet_[i])
                data_[pageBase_ + i] = page_[i];
        busyUntilUs_ = clock_.nowUs() + type_.writeCycleUs;
    }
    // Clearing the state makes a second STOP, or a STOP after a read, commit nothing.
    pagePending_ = false;
    writing_ = false;
    addressLeft_ = 0;
}

bool SerialMemory::setPin(std::string_view name, bool level) {
    // WP is the only pin; any other name is refused here and gives nullopt in pin().
    if (name != "WP")
        return false;
    writeProtect_ = level;
    return true;
}

std::optional<bool> SerialMemory::pin(std::string_view name) const {
    if (name != "WP")
        return std::nullopt;
    return writeProtect_;
}
