/*
 * Formats numbers and byte lists as upper-case hex and parses them back by strict rules. parseHex
 * takes ASCII hex digits only, and the list functions walk fixed three-character slots, using
 * parseHex for each slot. conversionErrorText and isHexKey serve the typing side.
 */
#include "ui/core/HexText.h"

#include <QStringList>

QString hexByte(std::uint32_t value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

std::optional<std::uint32_t> parseHex(const QString& text) {
    // Nine or more digits could overflow 32 bits, so they are refused; "FFFFFFFF" is the largest
    // text accepted.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : text) {
        // Only ASCII digits count, because isDigit alone also accepts digits of other scripts.
        // Letters are upper-cased first, so "a" and "A" both give 10.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (c.toUpper() >= 'A' && c.toUpper() <= 'F')
                              ? c.toUpper().unicode() - 'A' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

QString conversionErrorText(const QString& text) {
    return QStringLiteral("'$%1' is not a valid integer value").arg(text);
}

bool isHexKey(QChar c) {
    const char16_t u = c.unicode();
    return u == 8 || u == 9 || u == 13 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') ||
           (u >= 'a' && u <= 'f');
}

QString hexList(std::span<const std::uint8_t> bytes) {
    QStringList parts;
    for (const std::uint8_t byte : bytes)
        parts << hexByte(byte);
    return parts.join(QLatin1Char(','));
}

int hexListCount(const QString& text) {
    // "03,00,10" is 8 characters long and gives (8 + 1) / 3 = 3. A trailing partial "03,0" gives 5
    // / 3 = 1.
    return static_cast<int>((text.size() + 1) / 3);
}

std::optional<std::vector<std::uint8_t>> parseHexList(const QString& text, QString* bad) {
    const int count = hexListCount(text);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        // With the count above, every slot lies wholly inside the text, so digits always has two
        // characters. The character between slots is never checked.
        const QString digits = text.mid(3 * j, 2);
        const auto value = parseHex(digits);
        if (!value || *value > 0xFF) {
            if (bad)
                *bad = digits;
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*value));
    }
    return bytes;
}
