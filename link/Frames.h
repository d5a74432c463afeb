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
// SPI commands: the replies carry no status byte, only what came in on MISO (or nothing).
constexpr std::uint8_t SpiWrite = 0x60;            // write Count bytes, MISO ignored
constexpr std::uint8_t SpiExchange = 0x61;         // Count bytes full duplex
constexpr std::uint8_t SpiWriteRead = 0x62;        // write, then read, one transaction
constexpr std::uint8_t SpiWriteAfterOpcode = 0x63; // OpCode alone, then Count bytes
constexpr std::uint8_t SpiSetClock = 0x64;
constexpr std::uint8_t SpiSetMode = 0x65;
constexpr std::uint8_t SpiGetConfig = 0x66;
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

// SPI frames. Counts are not checked against the frame buffer here: the routines that send
// them do that (SpiFrameBuffer).
// 0x60: `bytes` on MOSI as one transaction.
TAdapterFrame spiWrite(std::span<const std::uint8_t> bytes);
// 0x61: a full-duplex transaction of `count` bytes whose first MOSI bytes are `mosi`; the adapter
// clocks the rest itself.
TAdapterFrame spiExchange(std::uint16_t count, std::span<const std::uint8_t> mosi);
// 0x62: write `bytes`, then read `readCount` bytes. The count field is `writeCount`, which callers
// of the memory routines give as the bytes written (opcode and address).
TAdapterFrame spiWriteRead(std::uint16_t writeCount, std::uint16_t readCount,
                           std::span<const std::uint8_t> bytes);
// 0x63: `opcode` alone, then `bytes` (their count does not include the opcode).
TAdapterFrame spiWriteAfterOpcode(std::uint8_t opcode, std::span<const std::uint8_t> bytes);
// 0x64: clock code (0 = 4 MHz, 1 = 1 MHz, 2 = 250 kHz, 3 = 125 kHz, 4 = 6 MHz).
TAdapterFrame spiSetClock(std::uint8_t code);
// 0x65: mode 0 to 3 as 0xD0 OR (mode * 4).
TAdapterFrame spiSetMode(std::uint8_t mode);
} // namespace Frame

// The frame buffer of the SPI routines: no SPI frame is longer.
constexpr std::size_t SpiFrameBuffer = 501;
