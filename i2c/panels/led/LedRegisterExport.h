#pragma once
// The register export of the LED driver windows: a text file of the values a window's controls
// show, one line per register, for the user to keep (nothing reads it back).
//
//   <title>\r\n
//   Register[0x00] = 0x91\r\n
//   ...
//
// Register numbers and values are two upper-case hex digits; every line, the last one too, ends
// with CR LF. A writer gives its registers as blocks of consecutive registers in file order (the
// PCA9685 gives 0x00 to 0x45, then 0xFA to 0xFE). No widgets here: the windows run the save
// dialog (LedDriverFile.h) and hand the chosen name and their values to save().

#include "images/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace kelmora::LedRegisterExport {

// Registers first, first + 1, ... holding `values`.
struct Block {
    std::uint8_t first = 0;
    std::vector<std::uint8_t> values;
};

// The file's bytes.
QByteArray text(const QString& title, std::span<const Block> blocks);

// Writes the file through a temporary file: a write that fails part-way leaves the file that
// was there as it was, and the outcome's message names the file and the reason.
SafeFile::Outcome save(const QString& path, const QString& title, std::span<const Block> blocks);

} // namespace kelmora::LedRegisterExport
