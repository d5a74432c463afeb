#pragma once
// A number the user typed, read as the windows read it (see ui/core/HexText.h and
// ui/core/SequenceText.h); a text that is no number shows the conversion error through the
// dialog seam and gives nothing.

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

std::optional<std::uint32_t> parseHexOrComplain(const QString& text, QWidget* parent);

namespace SequenceText {
std::optional<int> parseDecimalOrComplain(const QString& text, QWidget* parent);
} // namespace SequenceText
