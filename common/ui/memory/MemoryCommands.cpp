/*
 * Carries out the memory commands on a MemoryImage. fill and copy parse their hex texts with
 * parseHexOrComplain and stop at the first refused text or failed check, after showing its
 * message. Only when every check has passed do they open a MemoryImage::UserEdit around a single
 * write, so a refused command leaves the image untouched. checkerboard writes its whole pattern in
 * one call, and the two text helpers only reshape what an edit holds.
 */
#include "ui/memory/MemoryCommands.h"

#include "ui/blocks/TypedNumbers.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/memory/MemoryModel.h"

#include <vector>

namespace MemoryCommands {

namespace {

// A warning box with no title and only an OK button, which is also the default.
void warn(QWidget* parent, const QString& text) {
    dialogs().message(parent, QMessageBox::Warning, QString(), text, QMessageBox::Ok,
                      QMessageBox::Ok);
}

} // namespace

FillOutcome fill(MemoryImage& image, QWidget* parent, const QString& fromText,
                 const QString& toText, const QString& valueText) {
    FillOutcome outcome;
    const std::size_t n = image.size();
    // An empty image has no address to fill; the outcome reports nothing filled and no correction.
    if (n == 0)
        return outcome;
    const auto from = parseHexOrComplain(fromText, parent);
    if (!from)
        return outcome;
    const auto to = parseHexOrComplain(toText, parent);
    if (!to)
        return outcome;
    // Example: for a 1024-byte image the message names 1024 and 0x3FF, and correctedTo carries the
    // three-digit hex of 1023 for the to-address edit.
    if (*to > n - 1) {
        warn(parent, QStringLiteral("The \"To hex address\" must be less than\r%1  (0x%2)")
                         .arg(n)
                         .arg(hexByte(static_cast<std::uint32_t>(n - 1), 3)));
        outcome.correctedTo = hexByte(static_cast<std::uint32_t>(n - 1), 3);
        return outcome;
    }
    // With to at most n - 1 and from at most to, the from-address needs no range check of its own.
    if (*to < *from) {
        warn(parent, QStringLiteral("The \"From Address\"\rmust be less than\r\"To Address\""));
        return outcome;
    }
    // The value text is trimmed before parsing. Anything above 0xFF gets the conversion error
    // rather than a warning.
    const auto value = parseHexOrComplain(valueText.trimmed(), parent);
    if (!value)
        return outcome;
    if (*value > 0xFF) {
        dialogs().error(parent, conversionErrorText(valueText));
        return outcome;
    }
    // The UserEdit lives until the return, so the fill is recorded as the user's change. Example:
    // from 10 to 1F with AA sets 16 bytes.
    const MemoryImage::UserEdit edit(image);
    image.fill(*from, *to, static_cast<std::uint8_t>(*value));
    outcome.filled = true;
    return outcome;
}

bool copy(MemoryImage& image, QWidget* parent, const QString& startText, const QString& endText,
          const QString& targetText) {
    const std::size_t n = image.size();
    if (n == 0)
        return false;
    const auto start = parseHexOrComplain(startText, parent);
    if (!start)
        return false;
    const auto end = parseHexOrComplain(endText, parent);
    if (!end)
        return false;
    const auto target = parseHexOrComplain(targetText, parent);
    if (!target)
        return false;
    // The last address appears only in the messages, as three hex digits.
    const QString last = hexByte(static_cast<std::uint32_t>(n - 1), 3);
    if (*end < *start) {
        warn(parent, QStringLiteral("Copy From \"Starting Address\" must be less than Copy From "
                                    "\"Ending Address\""));
        return false;
    }
    // Computed in 64 bits so that a large target plus the block length cannot wrap. Example: with
    // n 0x400, start 0x100, end 0x1FF and target 0x380, the last target byte is 0x47F, past 0x3FF,
    // so nothing is copied.
    const std::uint64_t lastTarget = std::uint64_t{*target} + (*end - *start);
    if (lastTarget > n - 1) {
        warn(parent, QStringLiteral("Copied block extends beyond the maximum EEPROM address.\r"
                                    "Ending address must be less than 0x%1")
                         .arg(last));
        return false;
    }
    // This check runs only when the target fits. Since an end below the start was already refused,
    // it also keeps the start inside the image for the read below.
    if (*end > n - 1) {
        warn(parent, QStringLiteral("The block to copy extends beyond the maximum EEPROM "
                                    "address.\rCopy to must not be above 0x%1")
                         .arg(last));
        return false;
    }
    const auto bytes = image.bytes();
    // The second bound is end + 1 because the end address is included. Example: start 0x10 and end
    // 0x1F copy 16 bytes.
    const std::vector<std::uint8_t> source(bytes.begin() + *start, bytes.begin() + *end + 1);
    const MemoryImage::UserEdit edit(image);
    image.write(*target, source);
    return true;
}

void checkerboard(MemoryImage& image, bool inverted) {
    const std::uint8_t odd = inverted ? 0xAA : 0x55;
    const std::uint8_t even = inverted ? 0x55 : 0xAA;
    const int rows = image.rows();
    if (rows < 2)
        return;
    // A row holds sixteen bytes, so each pair of rows takes 32, and rows / 2 drops an odd last
    // row. Example: 5 rows give 64 bytes; rows 1 to 4 get the pattern and row 5 is left alone.
    std::vector<std::uint8_t> pattern(static_cast<std::size_t>(rows / 2) * 32);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = (i / 16) % 2 == 0 ? odd : even;
    const MemoryImage::UserEdit edit(image);
    image.write(0, pattern);
}

QString completedByteText(const QString& text) {
    const QString t = text.trimmed();
    // Example: "A" becomes "0A", and " 7 " becomes "07" after trimming.
    if (t.isEmpty())
        return QStringLiteral("FF");
    if (t.size() == 1)
        return QStringLiteral("0") + t;
    return t;
}

std::optional<QString> normalisedAddressText(const QString& text, int digits, QWidget* parent) {
    const auto value = parseHexOrComplain(text, parent);
    if (!value)
        return std::nullopt;
    // Example: "1f" with 3 digits comes back as hexByte's text for 0x1F in three digits.
    return hexByte(*value, digits);
}

} // namespace MemoryCommands
