#pragma once
// HexImage (.hex): the Intel HEX subset the memory windows write and read; Kelmora's I2C windows
// and Pardune's SPI EEPROM window use the same writer and reader.

#include "images/MemImageTypes.h"

#include <string>
#include <string_view>

namespace HexImage {

// Images of the memory windows (up to 64 KB) are written with 4-digit addresses and no
// extended-address records. Larger images (the converter tool's) get a type 04 record (extended
// linear address) before the first data line of each further 64 KB, up to 4 GB.
inline constexpr std::size_t kMaxWindowImageSize = 65536;
inline constexpr std::size_t kMaxImageSize = std::size_t{1} << 32;
inline constexpr std::uint8_t kExtendedLinearAddress = 0x04;
inline constexpr std::string_view kEndRecord = ":00000001FF\r\n";

// One data line ":10AAAA00<32 digits><checksum>" per 16-byte row that is not all 0xFF, in row
// order, then the end record; upper case, CR LF after every line. Above 64 KB, the row's
// address bits 16-31 go into a ":02000004HHHH<checksum>" line before the first row of their
// segment. writeTo() hands the text to the sink in blocks; write() gives it whole.
MemImage::WriteError writeTo(MemImage::ConstBytes image, const MemImage::Sink& sink);
MemImage::WriteResult write(MemImage::ConstBytes image);

// Fills an N-byte buffer with 0xFF, reads the file line by line up to its end record and then
// writes the whole buffer into the image. Lines end with CR LF, LF or CR; empty lines are skipped;
// hex digits may be of either case. Per line: count = characters 2-3, address = characters 4-7,
// type = characters 8-9, then count data bytes from character 10 and the checksum; what follows
// the checksum is not read.
//   - Types 02 and 04 (2 data bytes) set the base, segment * 16 or linear * 65536, that is added
//     to the addresses of the records after them. A segment or linear address of 0 changes
//     nothing.
//   - Types 03 and 05 (start addresses) are skipped: nothing is stored, their address is not
//     checked.
//   - Every other record (00 data, 01 end, an unknown type, a type that is no hex number) stores
//     its data bytes at base + address, base + address + 1, ...; bytes beyond N - 1 are dropped
//     and reported as truncated; an end record (count 0) stores nothing.
//   - The end record (type 01) ends the file: lines after it (comments other tools add, a second
//     image pasted behind it) are not read.
// Files this writer makes read back exactly. Files of other tools, which begin with an
// extended-address record or end with a start-address record at address 0, read to their bytes.
//
// A damaged file is loaded as far as its records go and reported (`partial`, `flaw`, `line`,
// `message`): no record at all (Empty), no end record (NoEndRecord: cut at a line end), a record
// that ends before its checksum (MissingChecksum: cut inside it), a checksum that does not match
// its record (BadChecksum). The first one found is reported.
//
// Refusals leave the image unchanged:
//   InvalidHexLine      a line that does not start with ':'                 ("Invalid Hex File")
//   InvalidHexAddress   a record other than types 02-05 whose base + address is above N - 1
//                                                                   ("Invalid Hex File Address")
//   BadRecordLength     a line shorter than its count, address and type fields and its data
//   BadExtendedAddress  a type 02 or 04 record with another count than 2
//   NotHexNumber        a count, address or data byte that is no hex number (conversion error)
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image);

// The same reader for a file that comes in pieces (cut anywhere, even inside a line end), read in
// one pass: it keeps only the line a piece ends in, never the file's text, and writes straight
// into its target. read() is this reader given the whole file at once.
class Reader {
public:
    // Fills `target` (N bytes) with 0xFF; the records then go into it. On a refusal the target
    // holds part of the file: a caller that must keep its image unchanged reads into a copy.
    explicit Reader(MemImage::ImageBytes target);

    // The next piece of the file; false once the file was refused or its end record read (later
    // pieces are not read).
    bool feed(MemImage::ConstBytes piece);
    // After the last piece: the result of read(), line numbers and texts included.
    MemImage::ReadResult finish();

private:
    // A line longer than this is kept only so far; every field and check lies within it.
    static constexpr std::size_t kKeptLine = 600;

    bool line(std::string_view text); // false after a refusal
    void checksum(std::string_view rest, std::string_view typeText, int type, unsigned sum);
    void flaw(MemImage::ReadFlaw kind, std::size_t where, std::string what);
    bool refuse(MemImage::ReadError error, std::string_view what);
    void keep(const char* begin, const char* end);

    MemImage::ImageBytes target_;
    MemImage::ReadResult result_;
    std::uint64_t base_ = 0;     // set by extended-address records
    std::size_t lineNo_ = 0;     // of the last line read
    std::size_t lastRecord_ = 0; // line of the last record; 0: none yet
    std::string part_;           // the start of a line that a piece ended in
    bool partLonger_ = false;    // that line goes on beyond kKeptLine with more than blanks
    bool skipLf_ = false;        // the last piece ended in a CR: an LF first ends no further line
    bool refused_ = false;
    bool ended_ = false; // the end record was read
};

} // namespace HexImage
