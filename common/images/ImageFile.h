#pragma once
// Reading and saving image files on disk (Qt Core), through SafeFile: a file is opened, read or
// written and closed within one call; only regular files no larger than fileLimit() are read;
// a save replaces the file only when every byte of the new contents was written, and says
// truthfully, naming the file and the reason, when it was not.

#include "images/MemImage.h"
#include "images/SafeFile.h"

#include <QString>

#include <optional>

namespace MemImage {

enum class OpenRule : std::uint8_t {
    ReadOnly,        // every reader but the small .mem reader
    ReadWriteShared, // the small .mem reader of both programs:
                     // the file must open for reading and writing, else "Failed to open or
                     // create file"; it is neither created nor changed
};

using SaveResult = SafeFile::Outcome; // ok, or a message "<file> was not saved: <reason>"

// Writes `bytes` as the whole contents of the file (SafeFile::save).
SaveResult saveFileBytes(const QString& path, ConstBytes bytes);

// The open rule of a format's reader.
OpenRule openRuleFor(Format format, MemVariant variant);

// Reads the file with the reader of `format` into `image` (N bytes, changed in place), opening
// it by the reader's rule (openRuleFor) unless `rule` is given. A .hex file is read in pieces,
// never whole in memory. File errors come back as
// CannotOpen (message "Failed to open or create file" under the small .mem rule, else the
// system's text), NotRegularFile, FileTooLarge (beyond fileLimit()) or ReadFailed, with the
// reason in `message`; the image is then unchanged.
ReadResult loadImageFile(const QString& path, Format format, MemVariant variant, ImageBytes image,
                         std::optional<OpenRule> rule = std::nullopt);

// Reads the file into a new image of n bytes in which the bytes the file does not give are
// `fill`: the same as loadImageFile() on an image of n bytes of `fill`. A .bin file is read
// straight into the image, and a .hex file in one pass straight into it, with no copy of the
// file in memory (the converter's large images).
// On a refusal `image` is n bytes of `fill`.
ReadResult loadNewImage(const QString& path, Format format, MemVariant variant, std::size_t n,
                        std::uint8_t fill, QByteArray& image,
                        std::optional<OpenRule> rule = std::nullopt);

// The one message every window of both programs shows for a file that a reader refused or found
// damaged, naming the file and the fault: "<file> was not opened: <fault>" for a refusal,
// "<file> is damaged: <fault>; only what it holds was loaded" for a damaged .hex file that was
// loaded; empty for a file read without fault.
QString readMessage(const QString& path, const ReadResult& result);

// Writes the image with the writer of `format` straight into the file.
SaveResult saveImageFile(const QString& path, Format format, MemVariant variant, ConstBytes image,
                         const MemSettings& settings = {});

} // namespace MemImage
