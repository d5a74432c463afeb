#pragma once
// Reading and saving image files on disk (Qt Core). A file is opened, read or written and closed
// within one call; saving goes through QSaveFile, so a failed save leaves the file that was
// there as it was, and the result says truthfully whether the new contents are on disk.

#include "images/MemImage.h"

#include <QString>

#include <optional>

namespace MemImage {

enum class OpenRule : std::uint8_t {
    ReadOnly,        // every reader but the small .mem reader
    ReadWriteShared, // the small .mem reader of both programs:
                     // the file must open for reading and writing, else "Failed to open or
                     // create file"; it is neither created nor changed
};

struct FileBytes {
    ReadError error = ReadError::None; // None, CannotOpen, ReadFailed
    Bytes bytes;                       // at most `limit` bytes from the start of the file
    bool beyondLimit = false;          // the file is longer than `limit`
    std::string message;               // the system's text on error
    bool ok() const { return error == ReadError::None; }
};

// Reads at most `limit` bytes from the start of the file.
FileBytes readFileBytes(const QString& path, std::size_t limit, OpenRule rule = OpenRule::ReadOnly);

struct SaveResult {
    bool ok = false;
    QString message; // why the save failed (the previous file is unchanged)
};

// Writes `bytes` as the whole contents of the file, replacing an existing file only when the
// new contents were written completely.
SaveResult saveFileBytes(const QString& path, ConstBytes bytes);

// The open rule of a format's reader.
OpenRule openRuleFor(Format format, MemVariant variant);

// Reads the file with the reader of `format` into `image` (N bytes, changed in place), opening
// it by the reader's rule (openRuleFor) unless `rule` is given. File errors come back as
// CannotOpen (message "Failed to open or create file" under the small .mem rule, else the
// system's text), ReadFailed, or FileTooLarge for a text file beyond readLimit(); the image is
// then unchanged.
ReadResult loadImageFile(const QString& path, Format format, MemVariant variant, ImageBytes image,
                         std::optional<OpenRule> rule = std::nullopt);

// Writes the image with the writer of `format` and saves it with saveFileBytes().
SaveResult saveImageFile(const QString& path, Format format, MemVariant variant, ConstBytes image,
                         const MemSettings& settings = {});

} // namespace MemImage
