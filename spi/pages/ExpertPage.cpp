/*
 * Builds the stored SPI exchange frames of the expert page from byte lists and from Data texts,
 * and turns a stored frame into the frame that is sent.
 */
#include "pages/ExpertPage.h"

#include "ui/core/HexText.h"

#include <algorithm>

namespace pardune {

TAdapterFrame TSPIMessage::frame() const {
    return Frame::spiExchange(Count, mosi());
}

namespace SpiExpert {

std::uint8_t messagePacketCount(int count) {
    // The packets count the whole frame with its four header bytes: 60 bytes plus 4 is 64, one
    // packet, while 61 plus 4 needs two.
    return packetCount(static_cast<std::size_t>(count) + TSPIMessage::HeaderSize);
}

TSPIMessage messageFromBytes(std::span<const std::uint8_t> bytes) {
    TSPIMessage message;
    // Bytes past 129 are dropped here, not refused; messageFromData refuses such texts before they
    // reach this point.
    const int count = static_cast<int>(std::min<std::size_t>(bytes.size(), MaxDataBytes));
    message.PacketCount = messagePacketCount(count);
    message.Command = Cmd::SpiExchange;
    message.CountHigh = 0;
    message.Count = static_cast<std::uint8_t>(count);
    std::copy_n(bytes.begin(), count, message.Data.begin());
    return message;
}

std::optional<TSPIMessage> messageFromData(const QString& data, QString* error) {
    if (hexListCount(data) > MaxDataBytes) {
        *error = QStringLiteral("A message holds at most %1 bytes.").arg(MaxDataBytes);
        return std::nullopt;
    }
    QString bad;
    const auto bytes = parseHexList(data, &bad);
    if (!bytes) {
        *error = conversionErrorText(bad);
        return std::nullopt;
    }
    return messageFromBytes(*bytes);
}

} // namespace SpiExpert

} // namespace pardune
