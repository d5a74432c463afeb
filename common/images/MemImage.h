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

// The writer of `format` (`variant` and `settings` are used by Format::Mem only): write() gives
// the file's bytes, writeTo() hands them to `sink` piece by piece (the image itself is handed
// on without a copy where the format holds it as it is).
WriteResult write(Format format, MemVariant variant, ConstBytes image,
                  const MemSettings& settings = {});
WriteError writeTo(Format format, MemVariant variant, ConstBytes image, const MemSettings& settings,
                   const Sink& sink);

// The reader of `format` (`variant` is used by Format::Mem only).
ReadResult read(Format format, MemVariant variant, ConstBytes file, ImageBytes image);

// The largest file of `format` that a window (or the converter) with a device of n bytes reads;
// larger files are refused unread (FileTooLarge). It allows for the file of the largest window
// of either program opened in a smaller one (which the binary readers load in part), and for
// text written by other tools:
//   .bin  M bytes;  .mem  its header + M bytes;
//   .hex  16 M + 64 KB (one-byte records with CR LF take 15 characters per byte);
//   .csv  8 M + 64 KB (quoted, blank-padded fields take up to 7 characters per byte);
// where M is n or the largest window image of the format, whichever is larger.
std::size_t fileLimit(Format format, MemVariant variant, std::size_t n);

} // namespace MemImage
