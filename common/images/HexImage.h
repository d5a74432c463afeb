#pragma once
// HexImage (.hex): the Intel HEX subset the memory windows write and read; Kelmora's I2C windows
// and Pardune's SPI EEPROM window use the same writer and reader.

#include "images/MemImageTypes.h"

#include <string_view>

namespace HexImage {

// Addresses are written with 4 hex digits and no extended-address records.
inline constexpr std::size_t kMaxImageSize = 65536;
inline constexpr std::string_view kEndRecord = ":00000001FF\r\n";

// One data line ":10AAAA00<32 digits><checksum>" per 16-byte row that is not all 0xFF, in row
// order, then the end record; upper case, CR LF after every line. Refuses images above 64 KB.
MemImage::WriteResult write(MemImage::ConstBytes image);

// Fills an N-byte buffer with 0xFF, reads the file line by line and at its end writes the whole
// buffer into the image. Lines end with CR LF, LF or CR; empty lines are skipped; lines after the
// end record are read as well; hex digits may be of either case. Per line: count = characters
// 2-3, address = characters 4-7, type = characters 8-9, then count data bytes from character 10.
// The checksum is not examined (nor whether it is there), and what follows the data is not read.
//   - Types 02 and 04 (2 data bytes) set the base, segment * 16 or linear * 65536, that is added
//     to the addresses of the records after them. A segment or linear address of 0 changes
//     nothing.
//   - Types 03 and 05 (start addresses) are skipped: nothing is stored, their address is not
//     checked.
//   - Every other record (00 data, 01 end, an unknown type, a type that is no hex number) stores
//     its data bytes at base + address, base + address + 1, ...; bytes beyond N - 1 are dropped
//     and reported as truncated; an end record (count 0) stores nothing.
// Files this writer makes read back exactly. Files of other tools, which begin with an
// extended-address record or end with a start-address record at address 0, read to their bytes.
//
// Refusals leave the image unchanged:
//   InvalidHexLine      a line that does not start with ':'                 ("Invalid Hex File")
//   InvalidHexAddress   a record other than types 02-05 whose base + address is above N - 1
//                                                                   ("Invalid Hex File Address")
//   BadRecordLength     a line shorter than its count, address and type fields and its data
//   BadExtendedAddress  a type 02 or 04 record with another count than 2
//   NotHexNumber        a count, address or data byte that is no hex number (conversion error)
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image);

} // namespace HexImage
