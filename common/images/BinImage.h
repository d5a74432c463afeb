#pragma once
// BinImage (.bin): the N bytes in address order, nothing else.
// Kelmora's memory windows and Pardune's SPI windows use the same writer and reader.

#include "images/MemImageTypes.h"

namespace BinImage {

// The N bytes of the image. Refuses an image that is empty or no multiple of 16 bytes.
MemImage::WriteResult write(MemImage::ConstBytes image);

// Reads the file's bytes in order into the image from address 0 until the file or the image
// ends: bytes after the file's last byte keep their value (partial), bytes after the image's
// end are not read (truncated).
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image);

// What read() reports for a file of `fileSize` bytes and an image of n bytes (the first
// min(fileSize, n) bytes of the image are the file's): for readers that put the file's bytes
// straight into the image.
MemImage::ReadResult resultFor(std::size_t fileSize, std::size_t n);

} // namespace BinImage
