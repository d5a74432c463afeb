/*
 * Builds the host-to-adapter frames: the packet-count byte, the command, 16-bit counts high byte
 * first, then addresses and data. Variable-length frames start with 0 in byte 0 and fill it from
 * the final length once every byte is in. The short fixed frames write 1 directly, since none
 * reaches 64 bytes.
 */
#include "link/Frames.h"

namespace {
// Keeps only the low 16 bits of `count`: 300 becomes 0x01 0x2C, and 65536 becomes 0x00 0x00.
void putCount(TAdapterFrame& frame, std::size_t count) {
    frame.push_back(static_cast<std::uint8_t>(count >> 8));
    frame.push_back(static_cast<std::uint8_t>(count));
}
void setPacketCount(TAdapterFrame& frame) {
    // Must run after every byte is appended; a 65-byte frame gives 2.
    frame[0] = packetCount(frame.size());
}
} // namespace

namespace Frame {

TAdapterFrame i2cWrite(std::uint8_t address, std::span<const std::uint8_t> bytes, bool stop) {
    TAdapterFrame frame{0, stop ? Cmd::I2CWrite : Cmd::I2CWriteNoStop};
    // The packet byte, command, two count bytes and address come before the data.
    frame.reserve(5 + bytes.size());
    putCount(frame, bytes.size());
    frame.push_back(address);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    setPacketCount(frame);
    return frame;
}

TAdapterFrame i2cRead(std::uint8_t address, std::uint16_t count, bool stop) {
    // The frame is five bytes whatever the count, so byte 0 is 1. The count is the bytes asked of
    // the adapter, not bytes carried.
    TAdapterFrame frame{1, stop ? Cmd::I2CRead : Cmd::I2CReadNoStop};
    putCount(frame, count);
    frame.push_back(address);
    return frame;
}

TAdapterFrame i2cWriteRead(std::uint8_t writeAddr, std::uint8_t readAddr,
                           std::span<const std::uint8_t> subaddress, std::uint16_t readCount) {
    // The layout is packet count, command, write count, read count, write address, read address,
    // then the sub-address bytes: 8 bytes plus the sub-address.
    TAdapterFrame frame{0, Cmd::I2CWriteRead};
    putCount(frame, subaddress.size());
    putCount(frame, readCount);
    frame.push_back(writeAddr);
    frame.push_back(readAddr);
    frame.insert(frame.end(), subaddress.begin(), subaddress.end());
    setPacketCount(frame);
    return frame;
}

TAdapterFrame command(std::uint8_t cmd) {
    return {1, cmd};
}
TAdapterFrame setIgnoreAck(bool on) {
    return {1, Cmd::SetIgnoreAck, std::uint8_t(on ? 1 : 0)};
}
TAdapterFrame supply3V3(bool on) {
    return command(on ? Cmd::Supply3V3On : Cmd::Supply3V3Off);
}
TAdapterFrame supply5V(bool on) {
    return command(on ? Cmd::Supply5VOn : Cmd::Supply5VOff);
}
TAdapterFrame triggerOutput(bool high) {
    return command(high ? Cmd::TriggerOutputHigh : Cmd::TriggerOutputLow);
}
TAdapterFrame setBitRate(std::uint8_t i2sclh, std::uint8_t i2scll) {
    return {1, Cmd::SetBitRate, i2sclh, i2scll};
}

TAdapterFrame spiWrite(std::span<const std::uint8_t> bytes) {
    TAdapterFrame frame{0, Cmd::SpiWrite};
    putCount(frame, bytes.size());
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    setPacketCount(frame);
    return frame;
}

TAdapterFrame spiExchange(std::uint16_t count, std::span<const std::uint8_t> mosi) {
    TAdapterFrame frame{0, Cmd::SpiExchange};
    // `count` may exceed the length of `mosi`; only `mosi` is carried in the frame.
    putCount(frame, count);
    frame.insert(frame.end(), mosi.begin(), mosi.end());
    setPacketCount(frame);
    return frame;
}

TAdapterFrame spiWriteRead(std::uint16_t writeCount, std::uint16_t readCount,
                           std::span<const std::uint8_t> bytes) {
    // The count field is `writeCount` as given, not bytes.size(), and `bytes` are appended whole.
    TAdapterFrame frame{0, Cmd::SpiWriteRead};
    putCount(frame, writeCount);
    putCount(frame, readCount);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    setPacketCount(frame);
    return frame;
}

TAdapterFrame spiWriteAfterOpcode(std::uint8_t opcode, std::span<const std::uint8_t> bytes) {
    TAdapterFrame frame{0, Cmd::SpiWriteAfterOpcode};
    // The count field covers the data only; the opcode follows it as a separate byte.
    putCount(frame, bytes.size());
    frame.push_back(opcode);
    frame.insert(frame.end(), bytes.begin(), bytes.end());
    setPacketCount(frame);
    return frame;
}

TAdapterFrame spiSetClock(std::uint8_t code) {
    return {1, Cmd::SpiSetClock, code};
}

TAdapterFrame spiSetMode(std::uint8_t mode) {
    // Only the low two bits of `mode` are kept: mode 2 gives 0xD8, and mode 5 gives the same as
    // mode 1, 0xD4.
    return {1, Cmd::SpiSetMode, static_cast<std::uint8_t>(0xD0 | ((mode & 3) << 2))};
}

} // namespace Frame
