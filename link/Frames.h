#pragma once
// TAdapterFrame: one host-to-adapter message, sent as one bulk OUT transfer. Byte 0 is the
// number of 64-byte USB packets the frame spans, byte 1 the command, then the command's fields;
// 16-bit counts travel high byte first.

#include <cstdint>
#include <span>
#include <vector>

using TAdapterFrame = std::vector<std::uint8_t>;

namespace Cmd {
constexpr std::uint8_t I2CWrite = 0x00;
constexpr std::uint8_t I2CWriteNoStop = 0x01;
constexpr std::uint8_t I2CRead = 0x20;
constexpr std::uint8_t I2CReadNoStop = 0x21;
constexpr std::uint8_t I2CWriteRead = 0x40;
constexpr std::uint8_t SetIgnoreAck = 0x43;
constexpr std::uint8_t GetIgnoreAck = 0x44;
constexpr std::uint8_t Supply3V3Off = 0x70;
constexpr std::uint8_t Supply3V3On = 0x71;
constexpr std::uint8_t Supply5VOff = 0x74;
constexpr std::uint8_t Supply5VOn = 0x75;
constexpr std::uint8_t ReadTriggerInput = 0x83;
constexpr std::uint8_t TriggerOutputLow = 0x86;
constexpr std::uint8_t TriggerOutputHigh = 0x87;
constexpr std::uint8_t SetBitRate = 0x90;
constexpr std::uint8_t FirmwareRevision = 0xF0;
constexpr std::uint8_t AdapterStatus = 0xF7;
} // namespace Cmd

constexpr std::size_t UsbPacketSize = 64;

// Packets a frame of `frameLength` bytes spans: the length divided by 64, rounded up.
constexpr std::uint8_t packetCount(std::size_t frameLength) {
    return static_cast<std::uint8_t>((frameLength + UsbPacketSize - 1) / UsbPacketSize);
}

constexpr std::uint8_t writeAddress(std::uint8_t address) {
    return address & 0xFE;
}
constexpr std::uint8_t readAddress(std::uint8_t address) {
    return address | 0x01;
}

namespace Frame {
// 0x00 / 0x01: write `bytes` (sub-address bytes and data) to `address` as given.
TAdapterFrame i2cWrite(std::uint8_t address, std::span<const std::uint8_t> bytes, bool stop = true);
// 0x20 / 0x21: read `count` bytes from `address` as given (the read address).
TAdapterFrame i2cRead(std::uint8_t address, std::uint16_t count, bool stop = true);
// 0x40: write the sub-address bytes, repeated START, read `readCount` bytes.
TAdapterFrame i2cWriteRead(std::uint8_t writeAddr, std::uint8_t readAddr,
                           std::span<const std::uint8_t> subaddress, std::uint16_t readCount);
// Adapter commands without fields or with one or two bytes.
TAdapterFrame command(std::uint8_t cmd);
TAdapterFrame setIgnoreAck(bool on);
TAdapterFrame supply3V3(bool on);
TAdapterFrame supply5V(bool on);
TAdapterFrame triggerOutput(bool high);
TAdapterFrame setBitRate(std::uint8_t i2sclh, std::uint8_t i2scll);
} // namespace Frame
