#pragma once
// The SPI expert page: every message exists as the texts of its two grid rows (MOSI and MISO)
// and as a stored, ready-to-send full-duplex frame (command 0x61). The rules here turn a Data
// text into the frame, for Paste, the message editor and the page reader alike.

#include "link/Frames.h"
#include "ui/core/OneBased.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace pardune {

namespace SpiExpert {
constexpr int MaxMessages = 64;
constexpr int MaxDataBytes = 129;
constexpr int NewPageMessages = 8;
// Grid rows of a page of `messages` messages, the header row included.
constexpr int gridRows(int messages) {
    return 2 * messages + 1;
}
} // namespace SpiExpert

// One stored frame, 134 bytes: PacketCount, Command 0x61, Count (high byte always 0), then the
// MOSI bytes; Count 0 is an empty message, never sent.
struct TSPIMessage {
    std::uint8_t PacketCount = 0;
    std::uint8_t Command = 0;
    std::uint8_t CountHigh = 0;
    std::uint8_t Count = 0;
    std::array<std::uint8_t, SpiExpert::MaxDataBytes + 1> Data{}; // the last byte is spare

    static constexpr std::size_t HeaderSize = 4;

    std::span<const std::uint8_t> mosi() const { return std::span(Data).first(Count); }
    // The frame as sent: the first Count + 4 bytes of the record.
    TAdapterFrame frame() const;
    bool operator==(const TSPIMessage&) const = default;
};
static_assert(sizeof(TSPIMessage) == 134);

using TSPIMessageTable = OneBased<TSPIMessage, SpiExpert::MaxMessages>;

// The texts of the Data, Delay and Notes cells of one grid row (also the row clipboard).
struct TGridRecord {
    QString DataString;
    QString DelayTime;
    QString Comments;

    bool empty() const { return DataString.isEmpty() && DelayTime.isEmpty() && Comments.isEmpty(); }
    bool operator==(const TGridRecord&) const = default;
};

namespace SpiExpert {
// Packets of the frame of `count` MOSI bytes: 1 for 0-60, 2 for 61-124, 3 for 125-129.
std::uint8_t messagePacketCount(int count);
// The stored frame of `bytes` (at most 129).
TSPIMessage messageFromBytes(std::span<const std::uint8_t> bytes);
// The stored frame of a Data text: n = (length + 1) div 3 bytes, byte j the two hex digits from
// position 3j (an empty text gives Count 0). A text that is no hex, or more than 129 bytes, gives
// nothing and `error` the text to show.
std::optional<TSPIMessage> messageFromData(const QString& data, QString* error);
} // namespace SpiExpert

} // namespace pardune
