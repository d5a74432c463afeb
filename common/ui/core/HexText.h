#pragma once
// Hex text as the windows show and read it.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Two (or `digits`) upper-case hex digits.
QString hexByte(std::uint32_t value, int digits = 2);

// Reads `text` as a number the way the windows do, with "$" put in front: hex digits only
// (at most 8), no blanks, no sign. nullopt for anything else, the empty text included.
std::optional<std::uint32_t> parseHex(const QString& text);

// The error text shown when typed hex is no number: "'$G1' is not a valid integer value".
QString conversionErrorText(const QString& text);

// True for the keys the hex key filter lets through: backspace, tab, return, 0-9, A-F, a-f.
bool isHexKey(QChar c);

// Byte lists as the expert grids show them: two upper-case hex digits a byte joined by ","
// (03,00,10). A list text of n bytes is 3n - 1 characters long.
QString hexList(std::span<const std::uint8_t> bytes);
// Bytes a list text holds: (length + 1) div 3.
int hexListCount(const QString& text);
// Byte j (from 0) is the two characters from position 3j (0-based), read as hex. nullopt when one
// of them is no number; `bad` then gets the offending text.
std::optional<std::vector<std::uint8_t>> parseHexList(const QString& text, QString* bad);
