#pragma once
// LargeMemImage (.mem of the large windows): a 26-byte header, then the N bytes
// (Kelmora's large EEPROM and RAM windows; Pardune's SPI EEPROM window writes the same).
//
// | offset | size | field                                                           |
// | 0      | 18   | reserved: written as 18 zero bytes, no reader interprets them   |
// | 18     | 2    | device address with bit 0 cleared, then 0x00 (SPI: no meaning)  |
// | 20     | 2    | write time in milliseconds, little-endian (RAM windows: 0)      |
// | 22     | 2    | N, little-endian; 65536 stored as 0xFFFF                        |
// | 24     | 2    | page size in bytes, little-endian (RAM windows: 0)              |
// | 26     | N    | the image                                                       |

#include "images/MemImageTypes.h"

namespace LargeMemImage {

inline constexpr std::size_t kHeaderSize = 26;
inline constexpr std::size_t kMaxImageSize = 65536;

// Header and image. Refuses images above 64 KB.
MemImage::WriteResult write(MemImage::ConstBytes image, const MemImage::MemSettings& settings);

// Kelmora's reader: L = bytes 22-23 (0xFFFF meaning 65536); L > N is
// reported as truncated (the window shows "Data file bigger than device." and the load goes
// on); the stored bytes fill rows 1, 2, ... as long as the row's last byte lies within L and
// within the file and the image has the row; other rows keep their bytes (partial). A file
// shorter than the 26-byte header is refused (ShortHeader): its fields are missing.
//
// Pardune's reader (the SPI EEPROM window's): the file must hold at least 26 + N bytes, else it
// is refused (ShortFile) and nothing changes; L > N is reported as truncated (the window shows
// "Data file too large"); the N bytes from offset 26 fill the whole image, whatever L says.
//
// The result's header holds the stored fields for the window to apply.
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image,
                          MemImage::Program program);

} // namespace LargeMemImage
