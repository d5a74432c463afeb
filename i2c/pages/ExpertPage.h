#pragma once
// The I2C expert page: every message exists as the texts of its grid row and as a stored,
// ready-to-send adapter frame; the rules here turn the texts into the frame, for Paste, the
// message editor and the page reader alike.

#include "link/Frames.h"
#include "ui/core/OneBased.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kelmora {

namespace Expert {
constexpr int MaxMessages = 64;
constexpr int MaxDataBytes = 129;
constexpr int NewPageMessages = 8;
} // namespace Expert

// One stored frame (write command 0x00 or read command 0x20, +0x01 without STOP), 134 bytes.
struct TI2CMessage {
    std::uint8_t PacketCount = 0; // 0: empty slot, never sent by a sequence
    std::uint8_t Command = 0;
    std::uint8_t CountHigh = 0;
    std::uint8_t Count = 0;        // write: data bytes; read: bytes to read
    std::uint8_t SlaveAddress = 0; // 8-bit address; bit 0 set for a read
    std::array<std::uint8_t, Expert::MaxDataBytes> Data{};

    static constexpr std::size_t HeaderSize = 5;

    bool isRead() const { return (Command & Cmd::I2CRead) != 0; }
    // The first `length` bytes of the record (at most 134).
    TAdapterFrame bytes(std::size_t length) const;
    // The frame as sent: the first Count + 5 bytes for a write, the first 5 for a read.
    TAdapterFrame frame() const { return bytes(isRead() ? HeaderSize : HeaderSize + Count); }
    bool operator==(const TI2CMessage&) const = default;
};
static_assert(sizeof(TI2CMessage) == 134);

using TMessageTable = OneBased<TI2CMessage, Expert::MaxMessages>;

// The texts of grid columns 2 to 7 of one message (also the row clipboard).
struct TGridRecord {
    QString Address;
    QString RW;
    QString DataString;
    QString Stop;
    QString DelayTime;
    QString Comments;

    bool empty() const {
        return Address.isEmpty() && RW.isEmpty() && DataString.isEmpty() && Stop.isEmpty() &&
               DelayTime.isEmpty() && Comments.isEmpty();
    }
    bool operator==(const TGridRecord&) const = default;
};

namespace Expert {
// Packets of a stored message: a read 1; a write the packets of its Count + 5 byte frame.
std::uint8_t messagePacketCount(bool read, int count);
// Bytes a Data text holds: (length + 1) div 3.
int dataCount(const QString& dataText);
// Bytes as the Data cell shows them: two upper-case hex digits each, joined by ",".
QString dataText(std::span<const std::uint8_t> bytes);

// Builds the stored frame from a row's texts: n = dataCount(DataString) data bytes, byte j the
// two hex digits from position 3j - 2; "Read" makes a read (the read address is the address
// with bit 0 set), "No" in Stop leaves the STOP off. A text that is no number, an address
// beyond one byte or more than 129 bytes give nothing and `error` the text to show.
std::optional<TI2CMessage> messageFromTexts(const TGridRecord& row, QString* error);
} // namespace Expert

} // namespace kelmora
