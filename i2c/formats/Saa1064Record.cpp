/*
 * Converts the display driver window's record to its 21 file bytes and back, and maps a chip
 * address to its position in the address list. toBytes writes the signature, the address, the
 * control byte and the four digits in file order. parse checks the same layout one step at a time
 * and reports the first check that fails.
 */
#include "formats/Saa1064Record.h"

#include <algorithm>

namespace kelmora::Saa1064File {

QByteArray toBytes(const TSAA1064FileRecord& record) {
    QByteArray bytes(SignatureText, SignatureSize);
    bytes.append(static_cast<char>(record.Address));
    bytes.append(static_cast<char>(record.Control));
    for (std::uint8_t digit : record.Digits)
        bytes.append(static_cast<char>(digit));
    return bytes;
}

Parsed parse(QByteArrayView head) {
    Parsed parsed;
    // With fewer than HeaderSize (18) bytes, the outcome keeps its default, ShortHeader.
    if (head.size() < HeaderSize)
        return parsed;
    if (head.first(SignatureSize) != QByteArrayView(SignatureText, SignatureSize)) {
        parsed.outcome = Outcome::BadSignature;
        return parsed;
    }
    // A correct signature with 18 to 20 bytes gives ShortRecord, and the record is left zeroed.
    if (head.size() < RecordSize) {
        parsed.outcome = Outcome::ShortRecord;
        return parsed;
    }
    const auto byte = [&head](int at) { return static_cast<std::uint8_t>(head[at]); };
    parsed.outcome = Outcome::Record;
    parsed.record.Address = byte(SignatureSize);
    parsed.record.Control = byte(SignatureSize + 1);
    for (int digit = 0; digit < 4; ++digit)
        parsed.record.Digits[static_cast<std::size_t>(digit)] = byte(SignatureSize + 2 + digit);
    return parsed;
}

int addressIndex(std::uint8_t address) {
    const auto* found = std::find(Addresses.begin(), Addresses.end(), address);
    // For example, 0x74 is found at position 2 and gives 2, while 0x71 is not in the list and
    // gives -1.
    return found == Addresses.end() ? -1 : static_cast<int>(found - Addresses.begin());
}

} // namespace kelmora::Saa1064File
