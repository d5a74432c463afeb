#pragma once
// The memory windows' editing commands on the image: Fill, Copy Block and the two checkerboard
// patterns, with the warnings they show, and the completion rules of their edits. None of them
// talks to the chip; each change they make is the user's (MemoryImage::UserEdit).

#include <QString>

#include <cstdint>
#include <optional>

class MemoryImage;
class QWidget;

namespace MemoryCommands {

struct FillOutcome {
    bool filled = false;
    // The text the to-address edit takes after a to-address beyond the image was refused.
    std::optional<QString> correctedTo;
};

// Sets every byte from the address `fromText` to `toText` (hex) to `valueText` (hex). A to-address
// beyond the image or below the from-address is refused with its warning; a text that is no hex
// number with the conversion error.
FillOutcome fill(MemoryImage& image, QWidget* parent, const QString& fromText,
                 const QString& toText, const QString& valueText);

// Copies the bytes `startText` to `endText` to `targetText` on (hex). The whole source is read
// before anything is written, so overlapping blocks copy correctly either way. Refused with a
// warning when the end lies below the start, when the source or the target reaches past the
// image; false then, and no byte changes.
bool copy(MemoryImage& image, QWidget* parent, const QString& startText, const QString& endText,
          const QString& targetText);

// Rows 1, 3, 5 ... get 0x55 and rows 2, 4, 6 ... 0xAA (inverted: the other way round), in pairs
// of rows: an odd last row keeps its bytes.
void checkerboard(MemoryImage& image, bool inverted);

// The fill value edit left: empty becomes "FF", one character c "0" + c.
QString completedByteText(const QString& text);

// A copy edit left: its hex value with at least `digits` digits; nullopt (after the conversion
// error) when the text is no hex number.
std::optional<QString> normalisedAddressText(const QString& text, int digits, QWidget* parent);

} // namespace MemoryCommands
