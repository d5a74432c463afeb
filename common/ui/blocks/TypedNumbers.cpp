/*
 * Wraps the hex and decimal parsers so that a failed parse shows the matching conversion-error
 * dialog, parented to the given widget, before the empty result is returned unchanged.
 */
#include "ui/blocks/TypedNumbers.h"

#include "ui/core/HexText.h"
#include "ui/core/SequenceText.h"
#include "ui/frame/DialogSeam.h"

std::optional<std::uint32_t> parseHexOrComplain(const QString& text, QWidget* parent) {
    const auto value = parseHex(text);
    if (!value)
        dialogs().error(parent, conversionErrorText(text));
    return value;
}

namespace SequenceText {
std::optional<int> parseDecimalOrComplain(const QString& text, QWidget* parent) {
    const auto value = parseDecimal(text);
    if (!value)
        dialogs().error(parent, decimalErrorText(text));
    return value;
}
} // namespace SequenceText
