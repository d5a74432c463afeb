#pragma once
// The memory image files of Kelmora and Pardune: one entry point that
// chooses the writer or reader by file type, and the umbrella include of the format units.
//
//   #include "MemImage.h"
//   MemImage::WriteResult w = MemImage::write(MemImage::Format::Hex, variant, image, settings);
//   MemImage::ReadResult r = MemImage::read(MemImage::Format::Mem, variant, fileBytes, image);
//
// The windows' file dialogs (titles, filters, default extensions, message texts) are in
// ImageDialogs.h; reading and saving files on disk is in ImageFile.h.

#include "images/BinImage.h"
#include "images/CsvImage.h"
#include "images/HexImage.h"
#include "images/LargeMemImage.h"
#include "images/MemImageTypes.h"
#include "images/SmallMemImage.h"

#include <optional>
#include <string_view>

namespace MemImage {

// "bin", "hex", "mem", "csv".
std::string_view extension(Format format);

// The format of a file name or extension by its last suffix, case-insensitive
// ("image.HEX", ".csv", "mem"); nullopt for any other.
std::optional<Format> formatFromFileName(std::string_view fileName);

// The .mem variant of a window of `program` with a device of n bytes: the small windows go up to
// 2 KB in Kelmora and 512 bytes in Pardune, whose EEPROM window writes LargeMemImage from 1 KB.
MemVariant memVariantFor(Program program, std::size_t n);

// The writer of `format` (`variant` and `settings` are used by Format::Mem only).
WriteResult write(Format format, MemVariant variant, ConstBytes image,
                  const MemSettings& settings = {});

// The reader of `format` (`variant` is used by Format::Mem only).
ReadResult read(Format format, MemVariant variant, ConstBytes file, ImageBytes image);

// How many bytes of a file the reader can use for a device of n bytes: binary formats need at
// most their header, N bytes and one more (to tell that the file is longer); text formats are
// read whole up to a generous bound, beyond which the file is refused as FileTooLarge.
std::size_t readLimit(Format format, MemVariant variant, std::size_t n);

} // namespace MemImage
