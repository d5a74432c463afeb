/*
 * Carries MemoryDevice reads and page writes to an SPI memory over the adapter link: geometryFor
 * picks how many address bytes a chip size needs, opcodeFor and addressBytes shape each frame, and
 * read or writePage hand it to the link's SPI routines. Any failed or short transfer becomes
 * HardwareNotDetected.
 */
#include "devices/SpiMemoryDevice.h"

#include "link/AdapterLink.h"
#include "link/Clock.h"
#include "link/SpiRoutines.h"

#include <algorithm>

namespace {
constexpr std::size_t Block = 256;
constexpr std::uint8_t NinthBit = 0x08;
} // namespace

MemoryGeometry SpiMemoryDevice::geometryFor(std::size_t size) {
    // Example: 512 bytes gives one address byte, 513 to 65536 give two, 65537 and above give
    // three.
    const unsigned bytes = size <= 512 ? 1u : size <= 65536 ? 2u : 3u;
    return {.size = size, .blockSize = std::min(size, Block), .addressBytes = bytes};
}

SpiMemoryDevice::SpiMemoryDevice(AdapterLink& link, const MemoryGeometry& geometry,
                                 SpiOpcodes opcodes)
    : link_(link), geometry_(geometry), opcodes_(opcodes) {}

std::uint8_t SpiMemoryDevice::opcodeFor(std::uint8_t opcode, std::size_t address) const {
    // Example: on a 512-byte part, address 0x1A0 with read opcode 0x03 goes out as opcode 0x0B
    // followed by address byte 0xA0.
    if (geometry_.addressBytes == 1 && address >= Block)
        return static_cast<std::uint8_t>(opcode | NinthBit);
    return opcode;
}

std::vector<std::uint8_t> SpiMemoryDevice::addressBytes(std::size_t address) const {
    std::vector<std::uint8_t> bytes;
    // Most significant byte first, with i counting down from addressBytes - 1 to 0: three address
    // bytes turn 0x012345 into 01 23 45.
    for (unsigned i = geometry_.addressBytes; i-- > 0;)
        bytes.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    return bytes;
}

ReadResult SpiMemoryDevice::read(std::size_t address, std::span<std::uint8_t> into) {
    const auto count = static_cast<std::uint16_t>(into.size());
    const std::uint8_t op = opcodeFor(opcodes_.read, address);
    std::vector<std::uint8_t> answer;
    bool ok = false;
    std::size_t dataStart = 0;
    switch (geometry_.addressBytes) {
    case 1:
        // The answer holds the bytes clocked in during the opcode and the address byte first.
        ok = SPI_ReadArray(link_, op, static_cast<std::uint8_t>(address), count, answer) ==
             Status::Success;
        dataStart = 2;
        break;
    case 2:
        ok = SPI_ReadArrayDB(link_, op, static_cast<std::uint8_t>(address >> 8),
                             static_cast<std::uint8_t>(address), 2, count, answer) != 0;
        break;
    default:
        ok = SPI_ReadArrayTB(link_, op, static_cast<std::int32_t>(address), 3, count, answer) ==
             Status::Success;
        break;
    }
    // A failed call, or an answer too short for the skipped prefix plus the requested bytes,
    // zeroes the whole buffer so no stale data reaches the caller.
    if (!ok || answer.size() < dataStart + into.size()) {
        std::fill(into.begin(), into.end(), 0);
        return {.status = Status::HardwareNotDetected, .complete = false};
    }
    std::copy_n(answer.begin() + static_cast<std::ptrdiff_t>(dataStart), into.size(), into.begin());
    return {.status = Status::Success, .complete = true, .sent = true};
}

TAdapterStatus SpiMemoryDevice::writePage(std::size_t address,
                                          std::span<const std::uint8_t> bytes) {
    // The first address byte travels as the routine's sub-address, the rest before the data.
    std::vector<std::uint8_t> addr = addressBytes(address);
    // Example: with two address bytes, 0x1234 sends 0x12 as the sub-address and 0x34 at the head
    // of the payload; with one address byte the payload is the data alone.
    std::vector<std::uint8_t> payload(addr.begin() + 1, addr.end());
    payload.insert(payload.end(), bytes.begin(), bytes.end());
    std::vector<std::uint8_t> answer;
    const SpiWriteResult result =
        SPI_WriteArrayOC(link_, opcodes_.writeEnable, opcodeFor(opcodes_.write, address),
                         addr.front(), static_cast<std::uint16_t>(payload.size()), payload, answer);
    // Only SpiTransmissionComplete counts as success; any other routine status maps to
    // HardwareNotDetected.
    return result.status == Status::SpiTransmissionComplete ? Status::Success
                                                            : Status::HardwareNotDetected;
}

void SpiMemoryDevice::waitWriteTime(std::uint32_t ms) {
    programClock().sleepMs(ms);
}
