#pragma once
// SmallMemImage (.mem of the small windows): a 24-byte header, then the N bytes
// (Kelmora's small EEPROM and RAM windows; Pardune's small SPI EEPROM window writes the same).
//
// | offset | size | field                                                        |
// | 0      | 18   | signature "OstrevanSmallEE" + size code ("016" ... "2KB")     |
// | 18     | 1    | device address (I2C: as typed; SPI: no meaning)              |
// | 19     | 1    | page size in bytes (RAM windows: 0)                          |
// | 20     | 2    | write time in milliseconds, little-endian (RAM windows: 0)   |
// | 22     | 2    | N, little-endian                                             |
// | 24     | N    | the image                                                    |

#include "images/MemImageTypes.h"

#include <optional>
#include <string_view>

namespace SmallMemImage {

inline constexpr std::size_t kHeaderSize = 24;

// The signature for N = 16, 128, 256, 512, 1024 or 2048; nullopt for other sizes.
std::optional<std::string_view> signature(std::size_t n);

// Byte 18 as the I2C windows write it: the address text parsed as hex, bit 0 left as typed;
// 0xA0 when the text is no hex number (or above FF).
std::uint8_t addressByteFromText(std::string_view text);

// The page size byte 19 as the windows take it: 0 counts as 8.
constexpr std::uint16_t effectivePageSize(std::uint16_t stored) {
    return stored == 0 ? 8 : stored;
}

// Header and image. Refuses sizes without a signature and page sizes above 255.
MemImage::WriteResult write(MemImage::ConstBytes image, const MemImage::MemSettings& settings);

// Reads the header (the signature is ignored) and fills the image from address 0, row by row,
// for the rows whose 16 bytes lie within the size field L, within the file and within N; the
// other rows keep their bytes (partial). A file shorter than the 24-byte header is refused
// (ShortHeader): its fields are missing. The result's header holds the stored fields for the
// window to apply (byte 18 and 19 raw).
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image);

} // namespace SmallMemImage
