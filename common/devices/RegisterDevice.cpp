/*
 * Keeps a chip's register values as raw bytes in bus order and moves them to and from the chip
 * through the bound RegisterIo. Lookups go from a register address to a map row through indexOf,
 * and from a row and byte number to bytes_ through offsets_, which the constructor fixes once from
 * the map. Multi-register transfers are grouped into Blocks, one frame each, and run through
 * runChain under the map's rule, while single-register transfers send one Block directly.
 */
#include "devices/RegisterDevice.h"

#include <algorithm>

namespace {
// Width 2 gives 0xFFFF; widths of 4 or more give all bits, since shifting a 32-bit value by 32 is
// undefined.
std::uint32_t widthMask(std::uint8_t width) {
    return width >= 4 ? 0xFFFFFFFFu : (std::uint32_t{1} << (8 * width)) - 1;
}
} // namespace

RegisterDevice::RegisterDevice(RegisterIo io, RegisterMap map) : RegisterDevice(map) {
    bind(std::move(io));
}

RegisterDevice::RegisterDevice(RegisterMap map) : map_(map) {
    // Byte addressing places each register at its address; pointer addressing gives each row
    // its own bytes, one row after another.
    const bool pointer = map.addressing == RegisterMap::Addressing::Pointer;
    // end becomes one past the highest byte any row uses. Example: Consecutive rows at 0x00 (width
    // 1) and 0x05 (width 2) give offsets 0 and 5 and 7 bytes; Pointer rows of widths 2 and 1 give
    // offsets 0 and 2 and 3 bytes.
    std::size_t end = 0;
    for (const RegisterDef& row : map.registers) {
        offsets_.push_back(pointer ? end : row.address);
        end = pointer ? end + row.width : std::max(end, std::size_t(row.address) + row.width);
    }
    bytes_.assign(end, 0);
    // bytes_ must be sized before reset, since store writes into it.
    reset();
}

std::uint32_t RegisterDevice::valueAt(std::size_t index) const {
    const RegisterDef& row = map_.registers[index];
    std::uint32_t value = 0;
    for (int b = 0; b < row.width; ++b) {
        const std::uint32_t byte = bytes_[at(index, b)];
        // Bytes 0x12 then 0x34 give 0x1234 MsbFirst and 0x3412 LsbFirst; store splits a value back
        // the same way.
        value = map_.order == RegisterMap::ByteOrder::MsbFirst ? value << 8 | byte
                                                               : value | byte << (8 * b);
    }
    return value;
}

void RegisterDevice::store(std::size_t index, std::uint32_t value) {
    const RegisterDef& row = map_.registers[index];
    for (int b = 0; b < row.width; ++b) {
        const int shift =
            map_.order == RegisterMap::ByteOrder::MsbFirst ? 8 * (row.width - 1 - b) : 8 * b;
        bytes_[at(index, b)] = static_cast<std::uint8_t>(value >> shift);
    }
}

std::size_t RegisterDevice::indexOf(std::uint8_t address) const {
    // Linear search; with duplicate addresses the first row wins.
    for (std::size_t i = 0; i < map_.registers.size(); ++i)
        if (map_.registers[i].address == address)
            return i;
    return map_.registers.size();
}

const RegisterDef* RegisterDevice::find(std::uint8_t address) const {
    const std::size_t index = indexOf(address);
    return index < map_.registers.size() ? &map_.registers[index] : nullptr;
}

std::uint32_t RegisterDevice::value(std::uint8_t address) const {
    const std::size_t index = indexOf(address);
    return index < map_.registers.size() ? valueAt(index) : 0;
}

void RegisterDevice::setValue(std::uint8_t address, std::uint32_t value) {
    const std::size_t index = indexOf(address);
    if (index < map_.registers.size())
        store(index, value & widthMask(map_.registers[index].width));
}

void RegisterDevice::holdRun(std::uint8_t first, std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The uint8_t cast wraps the address: a run from 0xFE covers 0xFE, 0xFF, then 0x00.
        const std::size_t index = indexOf(static_cast<std::uint8_t>(first + i));
        if (index < map_.registers.size() && map_.registers[index].width == 1)
            store(index, bytes[i]);
    }
}

void RegisterDevice::holdWritten(std::uint8_t code, std::uint32_t value) {
    const int index = writtenRegisterIndex(map_.registers, code);
    // Only a non-negative index names a row; otherwise nothing is held.
    if (index >= 0) {
        const auto i = static_cast<std::size_t>(index);
        store(i, value & widthMask(map_.registers[i].width));
    }
}

void RegisterDevice::reset() {
    for (std::size_t i = 0; i < map_.registers.size(); ++i)
        store(i, map_.registers[i].reset & widthMask(map_.registers[i].width));
}

TAdapterStatus RegisterDevice::write(std::uint8_t address) {
    return writeHeld(address, substitute());
}

TAdapterStatus RegisterDevice::write(std::uint8_t address, std::uint32_t value) {
    return write(address, value, substitute());
}

TAdapterStatus RegisterDevice::write(std::uint8_t address, std::uint32_t value,
                                     TAdapterStatus substitute) {
    // The value is held before sending, so it stays even when the write fails or is not sent.
    setValue(address, value);
    return writeHeld(address, substitute);
}

TAdapterStatus RegisterDevice::writeHeld(std::uint8_t address, TAdapterStatus substitute) {
    const std::size_t index = indexOf(address);
    // An absent or non-writable register sends nothing and returns the substitute unshown.
    if (index == map_.registers.size() || !map_.registers[index].writable())
        return substitute;
    return writeBlock({index, index + 1}, substitute);
}

TAdapterStatus RegisterDevice::read(std::uint8_t address) {
    return read(address, substitute());
}

TAdapterStatus RegisterDevice::read(std::uint8_t address, TAdapterStatus substitute) {
    const std::size_t index = indexOf(address);
    if (index == map_.registers.size() || !map_.registers[index].readable())
        return substitute;
    return readBlock({index, index + 1}, substitute);
}

TAdapterStatus RegisterDevice::readRange(std::uint8_t first, std::uint8_t last) {
    return runBlocks(blocks(true, first, last), true);
}

TAdapterStatus RegisterDevice::readAll() {
    return runBlocks(blocks(true), true);
}

TAdapterStatus RegisterDevice::writeAll() {
    return runBlocks(blocks(false), false);
}

std::vector<RegisterDevice::Block> RegisterDevice::blocks(bool reading, std::uint8_t first,
                                                          std::uint8_t last) const {
    std::vector<Block> list;
    for (std::size_t i = 0; i < map_.registers.size(); ++i) {
        const RegisterDef& row = map_.registers[i];
        const bool moves = reading ? row.readable() : row.writable();
        // Skipped rows break any run through them, because the next moving row then no longer
        // meets list.back().end == i.
        if (!moves || row.address < first || row.address > last)
            continue;
        // A register joins the block before it when it follows that block's last register
        // without a gap.
        // A write goes to each register's write code (its address unless the map gives one).
        if (map_.blocks == RegisterMap::Blocks::Runs &&
            map_.addressing == RegisterMap::Addressing::Consecutive && !list.empty() &&
            list.back().end == i) {
            const RegisterDef& previous = map_.registers[i - 1];
            const auto at = [reading](const RegisterDef& r) {
                return reading ? r.address : r.writeAddress();
            };
            if (at(previous) + previous.width == at(row)) {
                list.back().end = i + 1;
                continue;
            }
        }
        list.push_back({i, i + 1});
    }
    return list;
}

TAdapterStatus RegisterDevice::runBlocks(const std::vector<Block>& list, bool reading) {
    // With no frame to send, the map's substitute is returned.
    if (list.empty())
        return substitute();
    std::vector<TransferStep> steps;
    steps.reserve(list.size());
    for (const Block& block : list)
        steps.emplace_back([this, block, reading]() -> std::optional<TAdapterStatus> {
            return reading ? readBlock(block, substitute()) : writeBlock(block, substitute());
        });
    return runChain(map_.rule, steps).value_or(substitute());
}

int RegisterDevice::bytesOf(Block block) const {
    int bytes = 0;
    for (std::size_t i = block.begin; i < block.end; ++i)
        bytes += map_.registers[i].width;
    return bytes;
}

TAdapterStatus RegisterDevice::readBlock(Block block, TAdapterStatus substitute) {
    if (!io_)
        return substitute;
    const int count = bytesOf(block);
    std::vector<std::uint8_t> reply;
    const TAdapterStatus status =
        io_->read(map_.registers[block.begin].address, count, reply, substitute);
    // A failed or short reply returns before any byte is stored, so every held value stays as it
    // was; a whole reply is the status byte then count data bytes.
    if (status != Status::Success || reply.size() < static_cast<std::size_t>(count) + 1)
        return status;
    std::size_t next = 1;
    for (std::size_t i = block.begin; i < block.end; ++i)
        for (int b = 0; b < map_.registers[i].width; ++b)
            bytes_[at(i, b)] = reply[next++];
    // onRead runs only after the whole block is stored, so a handler sees every value of that
    // block.
    if (onRead)
        for (std::size_t i = block.begin; i < block.end; ++i)
            onRead(map_.registers[i]);
    return status;
}

TAdapterStatus RegisterDevice::writeBlock(Block block, TAdapterStatus substitute) {
    if (!io_)
        return substitute;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = block.begin; i < block.end; ++i)
        for (int b = 0; b < map_.registers[i].width; ++b)
            bytes.push_back(bytes_[at(i, b)]);
    // The bytes go row by row in bus order, under the first row's write address, which
    // RegisterIo::write puts before them.
    return io_->write(map_.registers[block.begin].writeAddress(), bytes, substitute);
}
