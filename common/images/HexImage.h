#pragma once
// HexImage (.hex): the Intel HEX subset the memory windows write and read; Kelmora's I2C windows
// and Pardune's SPI EEPROM window use the same writer and reader.

#include "MemImageTypes.h"

#include <string_view>

namespace HexImage {

// Addresses are written with 4 hex digits and no extended-address records.
inline constexpr std::size_t kMaxImageSize = 65536;
inline constexpr std::string_view kEndRecord = ":00000001FF\r\n";

// One data line ":10AAAA00<32 digits><checksum>" per 16-byte row that is not all 0xFF, in row
// order, then the end record; upper case, CR LF after every line. Refuses images above 64 KB.
MemImage::WriteResult write(MemImage::ConstBytes image);

// Fills an N-byte buffer with 0xFF, stores every data record's bytes at its address (bytes beyond
// N - 1 are dropped and reported as truncated), and at the end of the file writes the whole
// buffer into the image. Lines end with CR LF, LF or CR; empty lines are skipped; lines after the
// end record are read as well.
//
// Refusals leave the image unchanged:
//   InvalidHexLine     a line that does not start with ':'              ("Invalid Hex File")
//   InvalidHexAddress  a data record whose address is above N - 1       ("Invalid Hex File
//   Address") NotHexNumber       a count, address, type, data or checksum that is no hex number
//   BadRecordLength    a line whose length does not match its byte count
//   BadChecksum        a record whose checksum does not add up
//   BadRecordType      a type above 05, or an extended-address record without 2 data bytes
// Where the windows' reader leaves the record type and checksum unexamined, this one examines them,
// so that files of other tools never put their address records' payload into the image: type 00 is
// data, 01 the end, 02 and 04 set the base address (segment * 16, linear * 65536) of the data
// records that follow, 03 and 05 (start addresses) are skipped.
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image);

} // namespace HexImage
