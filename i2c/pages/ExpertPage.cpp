/*
 * Builds the stored adapter frame of an expert message from its grid texts, and cuts a stored
 * message down to the bytes it sends.
 */
#include "pages/ExpertPage.h"

#include "ui/core/HexText.h"

#include <QStringList>

#include <algorithm>

namespace kelmora {

TAdapterFrame TI2CMessage::bytes(std::size_t length) const {
    // Clamped to the record's 134 bytes; resize also cuts the header when length is under 5.
    // Example: a write with Count 3 gives 8 bytes, the header and then Data[0..2].
    length = std::min(length, sizeof(TI2CMessage));
    TAdapterFrame frame{PacketCount, Command, CountHigh, Count, SlaveAddress};
    if (length > HeaderSize)
        frame.insert(frame.end(), Data.begin(),
                     Data.begin() + static_cast<std::ptrdiff_t>(length - HeaderSize));
    frame.resize(length);
    return frame;
}

namespace Expert {

std::uint8_t messagePacketCount(bool read, int count) {
    return read ? 1 : packetCount(static_cast<std::size_t>(count) + 5);
}

int dataCount(const QString& dataText) {
    return hexListCount(dataText);
}

QString dataText(std::span<const std::uint8_t> bytes) {
    return hexList(bytes);
}

std::optional<TI2CMessage> messageFromTexts(const TGridRecord& row, QString* error) {
    const int count = dataCount(row.DataString);
    // Counted from the text before any byte is parsed, so an overlong Data text is refused first.
    if (count > MaxDataBytes) {
        *error = QStringLiteral("A message holds at most %1 data bytes.").arg(MaxDataBytes);
        return std::nullopt;
    }
    const bool read = row.RW == QLatin1String("Read");
    TI2CMessage message;
    message.Command = read ? Cmd::I2CRead : Cmd::I2CWrite;
    // Only the exact text "No" drops the STOP; "Yes", an empty cell or any other text keeps it.
    if (row.Stop == QLatin1String("No"))
        message.Command += 1;
    // A read also takes Count from the Data text: its byte count is how many bytes to read.
    message.Count = static_cast<std::uint8_t>(count);
    message.PacketCount = messagePacketCount(read, count);
    const auto address = parseHex(row.Address);
    if (!address) {
        *error = conversionErrorText(row.Address);
        return std::nullopt;
    }
    if (*address > 0xFF) {
        *error = QStringLiteral("'%1' is not an 8-bit address").arg(row.Address);
        return std::nullopt;
    }
    message.SlaveAddress =
        static_cast<std::uint8_t>(read ? readAddress(std::uint8_t(*address)) : *address);
    QString bad;
    const auto bytes = parseHexList(row.DataString, &bad);
    if (!bytes) {
        *error = conversionErrorText(bad);
        return std::nullopt;
    }
    std::copy(bytes->begin(), bytes->end(), message.Data.begin());
    return message;
}

} // namespace Expert

} // namespace kelmora
