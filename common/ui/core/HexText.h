#pragma once
// Hex text as the windows show and read it.

#include <QString>

#include <cstdint>
#include <optional>

// Two (or `digits`) upper-case hex digits.
QString hexByte(std::uint32_t value, int digits = 2);

// Reads `text` as a number the way the windows do, with "$" put in front: hex digits only
// (at most 8), no blanks, no sign. nullopt for anything else, the empty text included.
std::optional<std::uint32_t> parseHex(const QString& text);

// The error text shown when typed hex is no number: "'$G1' is not a valid integer value".
QString conversionErrorText(const QString& text);

// Parses `text`; on failure shows the conversion error through the dialog seam.
std::optional<std::uint32_t> parseHexOrComplain(const QString& text, class QWidget* parent);

// True for the keys the hex key filter lets through: backspace, tab, return, 0-9, A-F, a-f.
bool isHexKey(QChar c);
