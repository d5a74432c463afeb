// Readers: the windows' reader rules, refusals and partial loads, as one table
// (every reader of both programs, the edge cases included).

#include "images/MemImage.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace MemImage;
using ImageTest::bytesOf;
using ImageTest::counting;
using ImageTest::filled;
using ImageTest::putLe16;

namespace {

// Every grid starts filled with this value. A byte the reader writes shows as a change, and a byte
// it leaves stays 0x5A, so a case's patches list exactly the changes.
constexpr std::uint8_t kBefore = 0x5A; // the grid's bytes before the read

// An Intel HEX record with its checksum, without line end.
std::string rec(unsigned count, unsigned address, unsigned type, const Bytes& data) {
    // Upper-case digits, so rec writes records the way the table spells them by hand.
    static const char* digits = "0123456789ABCDEF";
    std::string s = ":";
    // sum adds every byte put: count, both address bytes, type and data. The final put adds the
    // two's complement of its low byte, so all bytes of the record sum to 0 modulo 256. For the
    // end record 00 0000 01 the sum is 1 and the checksum is 0x100 - 1 = FF, which gives kEnd.
    unsigned sum = 0;
    auto put = [&](unsigned b) {
        s += digits[(b >> 4) & 15];
        s += digits[b & 15];
        sum += b;
    };
    // count goes first, then the address high byte before the low, then the type. count is not
    // taken from data.size(), so a caller may pass any value.
    put(count);
    put(address >> 8);
    put(address & 0xFF);
    put(type);
    for (const auto b : data) {
        put(b);
    }
    // The & 0xFF turns a sum whose low byte is 0 into checksum 00 instead of 0x100.
    put((0x100 - (sum & 0xFF)) & 0xFF);
    return s;
}
// A 16-byte type-00 record whose bytes run first, first+1 and so on; the uint8_t cast wraps after
// 0xFF. data16(0x70, 0x70) holds 70..7F, matching countingAt(0x70, 16, 0x70).
std::string data16(unsigned address, std::uint8_t first = 0) {
    Bytes d(16);
    for (unsigned i = 0; i < 16; ++i) {
        d[i] = static_cast<std::uint8_t>(first + i);
    }
    return rec(16, address, 0, d);
}
// The end record, type 01 at address 0 with no data; its checksum FF follows from rec's rule.
const std::string kEnd = ":00000001FF";
// The record with its type characters replaced by `type`.
std::string withType(std::string record, const char* type) {
    // Characters 7 and 8 are the type: ':' is at 0, the count at 1-2 and the address at 3-6. The
    // record is taken by value, so the caller's string is left alone.
    return record.replace(7, 2, type);
}

// A small .mem: the leading text is cut or padded with zeros to a 24-byte header. Byte 18 is 0xA6,
// byte 19 is 32, 12 is put at 20 and sizeField at 22, then dataBytes counting bytes follow.
// SmallMemRead reads these back as device address, page size, write time and size field. sizeField
// and the data length are given apart so cases can make them disagree.
Bytes smallMem(unsigned sizeField, std::size_t dataBytes) {
    Bytes f = bytesOf("OstrevanSmallEE256");
    f.resize(24);
    f[18] = 0xA6;
    f[19] = 32;
    putLe16(f, 20, 12);
    putLe16(f, 22, sizeField);
    // counting(n) gives the same bytes as countingAt(0, n), which the patches rely on.
    const Bytes d = counting(dataBytes);
    f.insert(f.end(), d.begin(), d.end());
    return f;
}

// A large .mem: a 26-byte header of zeros except 0xA4 at byte 18, 7 at 20, sizeField at 22 and 64
// at 24. LargeMemRead reads these back as device address, write time, size field and page size.
// The data starts at byte 26, the 26 of "26 + N" in the Pardune cases.
Bytes largeMem(unsigned sizeField, std::size_t dataBytes) {
    Bytes f(26, 0);
    f[18] = 0xA4;
    putLe16(f, 20, 7);
    putLe16(f, 22, sizeField);
    putLe16(f, 24, 64);
    const Bytes d = counting(dataBytes);
    f.insert(f.end(), d.begin(), d.end());
    return f;
}

// fields two-digit upper-case hex values counting up from first and joined by sep, with no line
// end. fields and sep let cases make short, long, ';' and tab rows.
std::string csvRow(std::uint8_t first, int fields = 16, const char* sep = ",") {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < fields; ++i) {
        if (i != 0) {
            s += sep;
        }
        // The uint8_t cast wraps a row that runs past 0xFF back to 00.
        const auto v = static_cast<std::uint8_t>(first + i);
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}
// Row r starts at r * 16 and ends with CR LF, so csvRows(16) spells out the bytes 0..255, the same
// as counting(256).
std::string csvRows(int rows) {
    std::string s;
    for (int r = 0; r < rows; ++r) {
        s += csvRow(static_cast<std::uint8_t>(r * 16)) + "\r\n";
    }
    return s;
}

// Bytes expected at offset at once the read is done. Patches are laid on in order, so a later one
// wins where two overlap.
struct Patch {
    std::size_t at;
    Bytes bytes;
};

// One row of the table: the input, what the read must report and what it must change in the grid.
struct Case {
    std::string name;
    Format format;
    MemVariant variant;
    // n is both the grid size and the device size the reader is given.
    std::size_t n;
    Bytes file;
    ReadError error;
    // partial and truncated are checked only when error is None. In the cases, partial marks a
    // file that left some of the grid unloaded, such as 100 bytes in a 256 window. truncated marks
    // one that held more than the grid, such as 300 bytes in it. largemem_k_bigger_size_short_file
    // is both.
    bool partial;
    bool truncated;
    std::vector<Patch> patches; // what the read changes in the grid (filled with kBefore)
    std::size_t line = 0;       // expected line/record of a refusal
    // Compared only when not 0; the line is always compared for a refusal.
    std::size_t field = 0;
    std::string text = "-"; // expected offending text ("-": not checked)
};

// gtest calls this to print a parameter in its messages; printing the name keeps the file bytes
// out of them.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A .hex read sets the whole grid to FF before storing records, so every successful hex case
// starts its patches with ffs(0, n) and lays its records over it.
Patch ffs(std::size_t at, std::size_t count) {
    return {at, filled(count, 0xFF)};
}
// count bytes from first upward, wrapping after 0xFF, placed at offset at.
Patch countingAt(std::size_t at, std::size_t count, std::uint8_t first = 0) {
    Bytes b(count);
    for (std::size_t i = 0; i < count; ++i) {
        b[i] = static_cast<std::uint8_t>(first + i);
    }
    return {at, b};
}
// A short name for bytesOf, which keeps the table entries narrow.
Bytes text(const std::string& s) {
    return bytesOf(s);
}
// The UTF-8 byte order mark, which the CSV reader passes over at the start of a file.
const std::string kBom = "\xEF\xBB\xBF";

std::vector<Case> cases() {
    // One-letter names keep the table's positional entries short: S for the small layout, K and P
    // for the two large readers.
    const auto S = MemVariant::Small;
    const auto K = MemVariant::LargeKelmora;
    const auto P = MemVariant::LargePardune;
    const auto None = ReadError::None;
    // Fields are positional in Case order: name, format, variant, n, file, error, partial,
    // truncated and patches, then line, field and text for refusals. Names become test names, so
    // each must be unique and use only letters, digits and '_'. Patches apply in list order, so
    // ffs(0, n) must come before the records laid on it.
    std::vector<Case> c = {
        // ---- BinImage
        {"bin_empty_file_changes_nothing", Format::Bin, S, 256, {}, None, true, false, {}},
        {"bin_100_bytes_in_256_window",
         Format::Bin,
         S,
         256,
         counting(100),
         None,
         true,
         false,
         {countingAt(0, 100)}},
        {"bin_exact_size",
         Format::Bin,
         S,
         256,
         counting(256),
         None,
         false,
         false,
         {countingAt(0, 256)}},
        {"bin_longer_than_device_reads_first_n",
         Format::Bin,
         S,
         256,
         counting(300),
         None,
         false,
         true,
         {countingAt(0, 256)}},

        // ---- HexImage
        {"hex_end_record_only_gives_all_ff",
         Format::Hex,
         S,
         256,
         text(kEnd + "\r\n"),
         None,
         false,
         false,
         {ffs(0, 256)}},
        {"hex_empty_file_gives_all_ff", Format::Hex, S, 256, {}, None, true, false, {ffs(0, 256)}},
        {"hex_one_row",
         Format::Hex,
         S,
         256,
         text(data16(0x10) + "\r\n" + kEnd + "\r\n"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x10, 16)}},
        {"hex_128_window_file_in_256_window",
         Format::Hex,
         S,
         256,
         text(data16(0x00) + "\r\n" + data16(0x70, 0x70) + "\r\n" + kEnd + "\r\n"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16), countingAt(0x70, 16, 0x70)}},
        {"hex_address_0100_in_256_window_refused",
         Format::Hex,
         S,
         256,
         text(data16(0x00) + "\r\n" + data16(0x100) + "\r\n" + kEnd + "\r\n"),
         ReadError::InvalidHexAddress,
         false,
         false,
         {},
         2,
         0,
         "0100"},
        {"hex_record_at_00F8_stores_first_8_bytes",
         Format::Hex,
         S,
         256,
         text(data16(0xF8) + "\r\n" + kEnd),
         None,
         false,
         true,
         {ffs(0, 256), countingAt(0xF8, 8)}},
        {"hex_line_without_colon_refused",
         Format::Hex,
         S,
         256,
         text(data16(0).substr(1) + "\r\n" + kEnd),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         1},
        {"hex_bad_second_line_leaves_grid_unchanged",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\nhello\r\n" + kEnd),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         2,
         0,
         "hello"},
        {"hex_leading_blank_is_no_colon",
         Format::Hex,
         S,
         256,
         text(" " + data16(0)),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         1},
        {"hex_lower_case_digits",
         Format::Hex,
         S,
         256,
         text(":10000000000102030405060708090a0b0c0d0e0f78\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_lf_line_ends",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\n" + kEnd + "\n"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_cr_line_ends",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r" + data16(0x20) + "\r" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16), countingAt(0x20, 16)}},
        {"hex_empty_lines_and_trailing_blanks_skipped",
         Format::Hex,
         S,
         256,
         text("\r\n" + data16(0) + "  \t\r\n\r\n" + kEnd + "\r\n\r\n"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_lines_of_blanks_skipped_anywhere",
         Format::Hex,
         S,
         256,
         text(" \t \r\n" + data16(0) + "\r\n   \r\n" + data16(0x20) + "\r\n" + kEnd + "\r\n \t"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16), countingAt(0x20, 16)}},
        // Only blanks are passed over: any other line without ':' refuses the file.
        {"hex_comment_line_is_no_record",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n; written by hand\r\n" + kEnd),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         2,
         0,
         "; written by hand"},
        {"hex_end_of_file_character_after_end_record_not_read",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n" + kEnd + "\r\n\x1A"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_form_feed_line_is_no_record",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n\f\r\n" + kEnd),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         2},
        {"hex_lines_after_end_record_are_not_read",
         Format::Hex,
         S,
         256,
         text(kEnd + "\r\n" + data16(0x30) + "\r\n"),
         None,
         false,
         false,
         {ffs(0, 256)}},
        {"hex_record_of_32_bytes",
         Format::Hex,
         S,
         256,
         text(rec(32, 0x40, 0, counting(32)) + "\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x40, 32)}},
        {"hex_empty_data_record_beyond_device_refused",
         Format::Hex,
         S,
         256,
         text(rec(0, 0x100, 0, {})),
         ReadError::InvalidHexAddress,
         false,
         false,
         {},
         1},
        // A checksum that does not match, is no hex number or is missing: the data is read, the
        // file reported as damaged.
        {"hex_bad_checksum_read",
         Format::Hex,
         S,
         256,
         text(":10000000000102030405060708090A0B0C0D0E0F79\r\n" + kEnd),
         None,
         true,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_checksum_no_hex_number_read",
         Format::Hex,
         S,
         256,
         text(":10000000000102030405060708090A0B0C0D0E0FZZ\r\n"),
         None,
         true,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_lines_without_checksum_read",
         Format::Hex,
         S,
         256,
         text(":10000000000102030405060708090A0B0C0D0E0F\r\n:00000001\r\n"),
         None,
         true,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_line_longer_than_count_reads_count_bytes",
         Format::Hex,
         S,
         256,
         text(":0F000000000102030405060708090A0B0C0D0E88 comment\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 15)}},
        {"hex_data_shorter_than_count_refused",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n:10001000000102030405060708090A0B0C0D0E\r\n" + kEnd),
         ReadError::BadRecordLength,
         false,
         false,
         {},
         2},
        // Without a checksum the line's last pair is its last data byte.
        {"hex_line_one_byte_short_reads_its_checksum_as_data",
         Format::Hex,
         S,
         256,
         text(":10000000000102030405060708090A0B0C0D0E78"),
         None,
         true,
         false,
         {ffs(0, 256), countingAt(0, 15), {15, {0x78}}}},
        {"hex_line_without_type_refused",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n:0000000"),
         ReadError::BadRecordLength,
         false,
         false,
         {},
         2,
         0,
         ":0000000"},
        {"hex_line_without_address_refused",
         Format::Hex,
         S,
         256,
         text(":1000"),
         ReadError::BadRecordLength,
         false,
         false,
         {},
         1},
        {"hex_colon_alone_refused",
         Format::Hex,
         S,
         256,
         text(":"),
         ReadError::BadRecordLength,
         false,
         false,
         {},
         1},
        {"hex_count_no_hex_number_refused",
         Format::Hex,
         S,
         256,
         text(":1G000000000102030405060708090A0B0C0D0E0F78"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         0,
         "1G"},
        {"hex_address_no_hex_number_refused",
         Format::Hex,
         S,
         256,
         text(":10XY0000000102030405060708090A0B0C0D0E0F78"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         0,
         "XY00"},
        {"hex_data_no_hex_number_refused",
         Format::Hex,
         S,
         256,
         text(":10000000000102030405060708090A0B0C0D0EZZ78"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         0,
         "ZZ"},
        // Line ends: CR LF is one, LF CR two; blanks and text after the data are not read,
        // however long the line.
        {"hex_cr_lf_is_one_line_end_lf_cr_two",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n" + data16(0x10) + "\n\r" + "X"),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         4,
         0,
         "X"},
        {"hex_cr_alone_ends_a_line",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r" + data16(0x10) + "\r" + kEnd + "\r"),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16), countingAt(0x10, 16)}},
        {"hex_long_line_of_blanks_after_the_record",
         Format::Hex,
         S,
         256,
         text(data16(0x20) + std::string(700, ' ') + "\t\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x20, 16)}},
        {"hex_long_line_of_text_after_the_record",
         Format::Hex,
         S,
         256,
         text(data16(0x20) + std::string(700, ' ') + "x\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x20, 16)}},
        {"hex_long_short_record_refused_with_its_start",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n:FF000000" + std::string(500, '1') + std::string(300, ' ')),
         ReadError::BadRecordLength,
         false,
         false,
         {},
         2,
         0,
         ":FF000000111111111111111..."},
        {"hex_long_record_with_blanks_in_its_data_refused",
         Format::Hex,
         S,
         256,
         text(":FF000000" + std::string(500, '1') + std::string(300, ' ') + "x"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         0,
         "  "},
        {"hex_long_line_without_colon_refused",
         Format::Hex,
         S,
         256,
         text(std::string(900, '0') + "\r\n"),
         ReadError::InvalidHexLine,
         false,
         false,
         {},
         1,
         0,
         "000000000000000000000000..."},
        // Types other than 02-05 are read as data records: stored at their address, checked.
        {"hex_unknown_type_06_stores_its_data",
         Format::Hex,
         S,
         256,
         text(rec(16, 0x20, 6, counting(16)) + "\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x20, 16)}},
        {"hex_type_no_hex_number_stores_its_data",
         Format::Hex,
         S,
         256,
         text(withType(data16(0x20), "0G") + "\r\n" + kEnd),
         None,
         true,
         false,
         {ffs(0, 256), countingAt(0x20, 16)}},
        {"hex_end_record_with_data_stores_it",
         Format::Hex,
         S,
         256,
         text(rec(2, 0x10, 1, {0x12, 0x34})),
         None,
         false,
         false,
         {ffs(0, 256), {0x10, {0x12, 0x34}}}},
        {"hex_end_record_beyond_device_refused",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n" + rec(0, 0x100, 1, {})),
         ReadError::InvalidHexAddress,
         false,
         false,
         {},
         2,
         0,
         "0100"},
        {"hex_unknown_type_beyond_device_refused",
         Format::Hex,
         S,
         256,
         text(rec(16, 0x100, 0xFF, counting(16))),
         ReadError::InvalidHexAddress,
         false,
         false,
         {},
         1},
        // Extended addresses (types 02 and 04) move the records after them.
        {"hex_extended_linear_zero_stores_no_payload",
         Format::Hex,
         S,
         256,
         text(":020000040000FA\r\n" + data16(0x10) + "\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x10, 16)}},
        {"hex_extended_segment_zero_changes_nothing",
         Format::Hex,
         S,
         256,
         text(":020000020000FC\r\n" + data16(0x10) + "\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x10, 16)}},
        {"hex_extended_linear_beyond_device_refused",
         Format::Hex,
         S,
         65536,
         text(rec(2, 0, 4, {0x00, 0x01}) + "\r\n" + data16(0)),
         ReadError::InvalidHexAddress,
         false,
         false,
         {},
         2},
        {"hex_extended_segment_beyond_device_refused",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n" + rec(2, 0, 2, {0x00, 0x10}) + "\r\n" + data16(0xF0)),
         ReadError::InvalidHexAddress,
         false,
         false,
         {},
         3,
         0,
         "00F0"},
        {"hex_extended_segment_drops_bytes_beyond_device",
         Format::Hex,
         S,
         4096,
         text(rec(2, 0, 2, {0x00, 0xFF}) + "\r\n" + data16(0x08) + "\r\n" + kEnd),
         None,
         false,
         true,
         {ffs(0, 4096), countingAt(0xFF8, 8)}},
        {"hex_extended_linear_back_to_zero",
         Format::Hex,
         S,
         256,
         text(rec(2, 0, 4, {0x00, 0x01}) + "\r\n" + rec(2, 0, 4, {0x00, 0x00}) + "\r\n" +
              data16(0x10) + "\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0x10, 16)}},
        // The end record carries no data: a base beyond the device does not put it there.
        {"hex_end_record_after_a_base_beyond_device_reads",
         Format::Hex,
         S,
         256,
         text(data16(0) + "\r\n" + rec(2, 0, 4, {0x00, 0x01}) + "\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_extended_segment_moves_records",
         Format::Hex,
         S,
         4096,
         text(rec(2, 0, 2, {0x00, 0x10}) + "\r\n" + data16(0x20) + "\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 4096), countingAt(0x120, 16)}},
        {"hex_extended_record_needs_two_bytes",
         Format::Hex,
         S,
         256,
         text(rec(1, 0, 4, {0x00})),
         ReadError::BadExtendedAddress,
         false,
         false,
         {},
         1},
        {"hex_extended_record_of_three_bytes_refused",
         Format::Hex,
         S,
         256,
         text(rec(3, 0, 2, {0x00, 0x00, 0x00})),
         ReadError::BadExtendedAddress,
         false,
         false,
         {},
         1},
        {"hex_extended_address_no_hex_number_refused",
         Format::Hex,
         S,
         256,
         text(":02000004XY00FA"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         0,
         "XY"},
        {"hex_extended_record_without_its_data_refused",
         Format::Hex,
         S,
         256,
         text(":0200000400"),
         ReadError::BadRecordLength,
         false,
         false,
         {},
         1},
        // Start addresses (types 03 and 05) are skipped, wherever their address points.
        {"hex_start_address_records_skipped",
         Format::Hex,
         S,
         256,
         text(":0400000300000100F8\r\n:0400000500001234B1\r\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256)}},
        {"hex_start_address_record_at_0_keeps_the_data_there",
         Format::Hex,
         S,
         16,
         text(data16(0) + "\r\n:0400000512345678E3\r\n" + kEnd + "\r\n"),
         None,
         false,
         false,
         {countingAt(0, 16)}},
        {"hex_start_address_records_beyond_device_skipped",
         Format::Hex,
         S,
         256,
         text(rec(4, 0xFFF0, 3, {1, 2, 3, 4}) + "\n" + rec(4, 0xFFF0, 5, {1, 2, 3, 4}) + "\n" +
              data16(0) + "\n" + kEnd),
         None,
         false,
         false,
         {ffs(0, 256), countingAt(0, 16)}},
        {"hex_start_address_no_hex_number_refused",
         Format::Hex,
         S,
         256,
         text(":04000005XY001234"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         0,
         "XY"},

        // ---- SmallMemImage (both programs' small windows)
        {"smallmem_shorter_than_header_refused",
         Format::Mem,
         S,
         256,
         Bytes(23, 0),
         ReadError::ShortHeader,
         false,
         false,
         {}},
        {"smallmem_header_only", Format::Mem, S, 256, smallMem(256, 0), None, true, false, {}},
        {"smallmem_size_128_in_256_window",
         Format::Mem,
         S,
         256,
         smallMem(128, 128),
         None,
         true,
         false,
         {countingAt(0, 128)}},
        {"smallmem_size_field_caps_rows",
         Format::Mem,
         S,
         256,
         smallMem(128, 256),
         None,
         true,
         false,
         {countingAt(0, 128)}},
        {"smallmem_file_shorter_than_size_loads_whole_rows",
         Format::Mem,
         S,
         256,
         smallMem(256, 100),
         None,
         true,
         false,
         {countingAt(0, 96)}},
        {"smallmem_size_not_multiple_of_16_loads_whole_rows",
         Format::Mem,
         S,
         256,
         smallMem(40, 40),
         None,
         true,
         false,
         {countingAt(0, 32)}},
        {"smallmem_bigger_file_fills_the_device",
         Format::Mem,
         S,
         256,
         smallMem(512, 512),
         None,
         false,
         true,
         {countingAt(0, 256)}},
        {"smallmem_exact",
         Format::Mem,
         S,
         256,
         smallMem(256, 256),
         None,
         false,
         false,
         {countingAt(0, 256)}},

        // ---- LargeMemImage, Kelmora
        {"largemem_k_shorter_than_header_refused",
         Format::Mem,
         K,
         4096,
         Bytes(25, 0),
         ReadError::ShortHeader,
         false,
         false,
         {}},
        {"largemem_k_exact",
         Format::Mem,
         K,
         4096,
         largeMem(4096, 4096),
         None,
         false,
         false,
         {countingAt(0, 4096)}},
        {"largemem_k_64kb_file_in_4kb_window",
         Format::Mem,
         K,
         4096,
         largeMem(0xFFFF, 65536),
         None,
         false,
         true,
         {countingAt(0, 4096)}},
        {"largemem_k_2kb_file_in_4kb_window",
         Format::Mem,
         K,
         4096,
         largeMem(2048, 2048),
         None,
         true,
         false,
         {countingAt(0, 2048)}},
        {"largemem_k_file_shorter_than_size",
         Format::Mem,
         K,
         4096,
         largeMem(4096, 1000),
         None,
         true,
         false,
         {countingAt(0, 992)}},
        {"largemem_k_bigger_size_short_file",
         Format::Mem,
         K,
         4096,
         largeMem(8192, 100),
         None,
         true,
         true,
         {countingAt(0, 96)}},

        // ---- LargeMemImage, Pardune (the SPI EEPROM window's reader)
        {"largemem_p_shorter_than_26_plus_n_refused",
         Format::Mem,
         P,
         4096,
         largeMem(4096, 4095),
         ReadError::ShortFile,
         false,
         false,
         {}},
        {"largemem_p_4kb_file_in_8kb_window_refused",
         Format::Mem,
         P,
         8192,
         largeMem(4096, 4096),
         ReadError::ShortFile,
         false,
         false,
         {}},
        {"largemem_p_4kb_file_in_2kb_window",
         Format::Mem,
         P,
         2048,
         largeMem(4096, 4096),
         None,
         false,
         true,
         {countingAt(0, 2048)}},
        {"largemem_p_loads_n_bytes_whatever_the_size_field",
         Format::Mem,
         P,
         4096,
         largeMem(2048, 4096),
         None,
         false,
         false,
         {countingAt(0, 4096)}},
        {"largemem_p_64kb_reads_back_without_message",
         Format::Mem,
         P,
         65536,
         largeMem(0xFFFF, 65536),
         None,
         false,
         false,
         {countingAt(0, 65536)}},

        // ---- CsvImage
        {"csv_bom_and_all_rows",
         Format::Csv,
         S,
         256,
         text(kBom + csvRows(16)),
         None,
         false,
         false,
         {countingAt(0, 256)}},
        {"csv_without_bom",
         Format::Csv,
         S,
         256,
         text(csvRows(16)),
         None,
         false,
         false,
         {countingAt(0, 256)}},
        {"csv_lf_and_no_final_line_end",
         Format::Csv,
         S,
         32,
         text(csvRow(0) + "\n" + csvRow(16)),
         None,
         false,
         false,
         {countingAt(0, 32)}},
        {"csv_fewer_rows_keep_the_rest",
         Format::Csv,
         S,
         256,
         text(kBom + csvRows(2)),
         None,
         true,
         false,
         {countingAt(0, 32)}},
        {"csv_short_row_keeps_its_other_cells",
         Format::Csv,
         S,
         32,
         text(csvRow(0, 8) + "\r\n" + csvRow(16) + "\r\n"),
         None,
         true,
         false,
         {countingAt(0, 8), countingAt(16, 16, 16)}},
        {"csv_seventeen_fields_truncated",
         Format::Csv,
         S,
         16,
         text(csvRow(0, 17) + "\r\n"),
         None,
         false,
         true,
         {countingAt(0, 16)}},
        {"csv_trailing_delimiter_is_no_data",
         Format::Csv,
         S,
         16,
         text(csvRow(0) + ",\r\n"),
         None,
         false,
         false,
         {countingAt(0, 16)}},
        {"csv_more_rows_than_device_truncated",
         Format::Csv,
         S,
         32,
         text(csvRows(3)),
         None,
         false,
         true,
         {countingAt(0, 32)}},
        {"csv_trailing_empty_lines_ignored",
         Format::Csv,
         S,
         32,
         text(csvRows(2) + "\r\n\r\n"),
         None,
         false,
         false,
         {countingAt(0, 32)}},
        {"csv_semicolon_delimiter_detected",
         Format::Csv,
         S,
         16,
         text(csvRow(0, 16, ";") + "\r\n"),
         None,
         false,
         false,
         {countingAt(0, 16)}},
        {"csv_tab_delimiter_detected",
         Format::Csv,
         S,
         16,
         text(csvRow(0, 16, "\t") + "\r\n"),
         None,
         false,
         false,
         {countingAt(0, 16)}},
        {"csv_quoted_and_blank_padded_fields",
         Format::Csv,
         S,
         16,
         text("\"00\", 01 ,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,\"0F\"\r\n"),
         None,
         false,
         false,
         {countingAt(0, 16)}},
        {"csv_single_digit_and_lower_case",
         Format::Csv,
         S,
         16,
         text("0,1,2,3,4,5,6,7,8,9,a,b,c,d,e,f\r\n"),
         None,
         false,
         false,
         {countingAt(0, 16)}},
        {"csv_field_XY_refused",
         Format::Csv,
         S,
         16,
         text("00,XY,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F\r\n"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         2,
         "XY"},
        {"csv_empty_field_refused",
         Format::Csv,
         S,
         16,
         text("00,,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F\r\n"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         2,
         ""},
        {"csv_value_above_ff_refused",
         Format::Csv,
         S,
         16,
         text("100,01\r\n"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         1,
         1,
         "100"},
        {"csv_empty_line_in_the_middle_refused",
         Format::Csv,
         S,
         48,
         text(csvRow(0) + "\r\n\r\n" + csvRow(32)),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         2,
         1,
         ""},
        {"csv_bad_field_in_second_row_leaves_grid_unchanged",
         Format::Csv,
         S,
         32,
         text(csvRow(0) + "\r\n" + "10,11,12,13,14,15,16,17,18,19,1A,1B,1C,1D,1E,G\r\n"),
         ReadError::NotHexNumber,
         false,
         false,
         {},
         2,
         16,
         "G"},
        {"csv_bad_field_beyond_device_is_not_read",
         Format::Csv,
         S,
         16,
         text(csvRow(0) + "\r\nXY\r\n"),
         None,
         false,
         true,
         {countingAt(0, 16)}},
    };
    return c;
}

// Each Case runs through both tests below.
class ReaderTable : public ::testing::TestWithParam<Case> {};

// Goes through the generic read with the case's format and variant, so each case also checks that
// the right reader is chosen.
TEST_P(ReaderTable, Reads) {
    const Case& c = GetParam();
    // The grid starts at kBefore, so bytes the reader leaves alone can be told from bytes it
    // writes.
    Bytes image = filled(c.n, kBefore);
    const ReadResult r = read(c.format, c.variant, c.file, image);
    // On a mismatch the message shows the error's name and describe()'s text for what was read.
    EXPECT_EQ(r.error, c.error) << name(r.error) << ": " << describe(r);
    // A success is checked by its flags, a refusal by where it stopped and the text it quotes.
    if (c.error == ReadError::None) {
        EXPECT_EQ(r.partial, c.partial);
        EXPECT_EQ(r.truncated, c.truncated);
    } else {
        EXPECT_EQ(c.line, r.line);
        if (c.field != 0) {
            EXPECT_EQ(c.field, r.field);
        }
        if (c.text != "-") {
            EXPECT_EQ(c.text, r.text);
        }
    }
    // The expected grid is kBefore with the patches laid on. A refusal lists no patches, so its
    // grid must be wholly unchanged. hex_bad_second_line and csv_bad_field_in_second_row hold a
    // reader to that even after good earlier rows.
    Bytes expected = filled(c.n, kBefore);
    for (const Patch& p : c.patches) {
        // Each patch must fit inside the n bytes from its offset.
        std::copy(p.bytes.begin(), p.bytes.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(p.at));
    }
    // Compared with EXPECT_TRUE, so a failure prints the note and not two grids of up to 64 KiB.
    EXPECT_TRUE(image == expected) << "image differs from the expected grid";
}

// The .hex reader given its file in pieces, cut anywhere (inside a line end, a record, a long
// line), reads it exactly as given whole: same result, same line and text, same image.
TEST_P(ReaderTable, HexInPiecesReadsAsWhole) {
    const Case& c = GetParam();
    // Cases of other formats pass here without checks.
    if (c.format != Format::Hex) {
        return;
    }
    // The reference starts at zero and the pieces at kBefore. That does not affect the image
    // check, because each successful hex case sets every byte: the FF fill, then its records.
    Bytes whole(c.n);
    HexImage::Reader reference(whole);
    reference.feed(c.file);
    // finish ends the read and gives its result.
    const ReadResult want = reference.finish();
    // The whole-file Reader must also give the error the table expects.
    EXPECT_EQ(want.error, c.error);
    // Feeds the file in the slices between successive cuts, then whatever is left. It compares
    // error, line, quoted text and truncation with the reference, and on success the image too.
    // Cuts must ascend and stay within the file.
    auto check = [&](const std::vector<std::size_t>& cuts, const std::string& how) {
        Bytes image(c.n, kBefore);
        HexImage::Reader reader(image);
        std::size_t at = 0;
        for (const std::size_t cut : cuts) {
            // A cut equal to the last one feeds an empty slice. Cut 0 starts with one, and a cut
            // at the file's size ends with one.
            reader.feed(ConstBytes(c.file).subspan(at, cut - at));
            at = cut;
        }
        reader.feed(ConstBytes(c.file).subspan(at));
        const ReadResult got = reader.finish();
        EXPECT_EQ(got.error, want.error) << how;
        EXPECT_EQ(got.line, want.line) << how;
        EXPECT_EQ(got.text, want.text) << how;
        EXPECT_EQ(got.truncated, want.truncated) << how;
        // The image is compared only when the whole read succeeded.
        if (want.ok()) {
            EXPECT_TRUE(image == whole) << how;
        }
    };
    // Every single cut from 0 to the file's size: a 45-byte file gives 46 runs, one at each gap
    // between bytes. Some of them land between CR and LF and some inside a record's digits.
    for (std::size_t cut = 0; cut <= c.file.size(); ++cut) {
        check({cut}, "cut at " + std::to_string(cut));
    }
    // Then fixed pieces. Size 1 feeds byte by byte; size 7 on a 45-byte file cuts at 7, 14 and so
    // on up to 42, and the last 3 bytes follow after the loop.
    for (const std::size_t size : {1, 2, 3, 7}) {
        std::vector<std::size_t> cuts;
        for (std::size_t at = size; at < c.file.size(); at += size) {
            cuts.push_back(at);
        }
        check(cuts, "pieces of " + std::to_string(size));
    }
}

// Case::name becomes each test's name.
INSTANTIATE_TEST_SUITE_P(Images, ReaderTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

} // namespace

// A 20-byte grid is refused by all four formats, even with an empty file.
TEST(ReaderRefusal, BadDeviceSize) {
    Bytes image(20, 0);
    for (const Format f : {Format::Bin, Format::Hex, Format::Mem, Format::Csv}) {
        EXPECT_EQ(read(f, MemVariant::Small, Bytes{}, image).error, ReadError::BadDeviceSize);
    }
    // An empty grid is refused by the large Kelmora reader given 40 zero bytes.
    Bytes none;
    EXPECT_EQ(read(Format::Mem, MemVariant::LargeKelmora, Bytes(40, 0), none).error,
              ReadError::BadDeviceSize);
}

// SmallMemImage::read, called on the small layout directly, reports the header it found next to
// the image: the settings, the raw size field and the image size that follows from it.
TEST(SmallMemRead, HeaderFieldsComeBackAsStored) {
    Bytes image = filled(256, 0);
    const ReadResult r = SmallMemImage::read(smallMem(256, 256), image);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.header.has_value());
    EXPECT_EQ(r.header->settings,
              (MemSettings{.deviceAddress = 0xA6, .pageSize = 32, .writeTimeMs = 12}));
    EXPECT_EQ(r.header->sizeField, 256);
    EXPECT_EQ(r.header->imageSize, 256u);
}

// A 16-bit size field cannot hold 65536, so 0xFFFF stands for it. With a 65536-byte grid and 65536
// data bytes, the read is neither partial nor truncated.
TEST(LargeMemRead, SizeFFFFMeans65536) {
    Bytes image = filled(65536, 0);
    const ReadResult r = LargeMemImage::read(largeMem(0xFFFF, 65536), image, Program::Kelmora);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.header->sizeField, 0xFFFF);
    EXPECT_EQ(r.header->imageSize, 65536u);
    EXPECT_EQ(r.header->settings,
              (MemSettings{.deviceAddress = 0xA4, .pageSize = 64, .writeTimeMs = 7}));
    EXPECT_FALSE(r.truncated);
    EXPECT_FALSE(r.partial);
}

// For the addresses tested, addressItem gives (address - 0xA0) / 2, so 0xA2 gives 1 and 0xAE gives
// 7. The odd 0xA1, as well as 0xB0 and 0x00, give none. i2cPageSizeItem places 1, 8, 16, 32 and 64
// at 0 to 4, and gives none for 0 and 128.
TEST(WindowHelpers, AddressAndPageSizeItems) {
    EXPECT_EQ(addressItem(0xA0), 0);
    EXPECT_EQ(addressItem(0xA2), 1);
    EXPECT_EQ(addressItem(0xAE), 7);
    EXPECT_EQ(addressItem(0xA1), std::nullopt);
    EXPECT_EQ(addressItem(0xB0), std::nullopt);
    EXPECT_EQ(addressItem(0x00), std::nullopt);
    EXPECT_EQ(i2cPageSizeItem(1), 0);
    EXPECT_EQ(i2cPageSizeItem(8), 1);
    EXPECT_EQ(i2cPageSizeItem(16), 2);
    EXPECT_EQ(i2cPageSizeItem(32), 3);
    EXPECT_EQ(i2cPageSizeItem(64), 4);
    EXPECT_EQ(i2cPageSizeItem(0), std::nullopt);
    EXPECT_EQ(i2cPageSizeItem(128), std::nullopt);
    // The small windows of both programs count a stored 0 as 8.
    EXPECT_EQ(i2cPageSizeItem(SmallMemImage::effectivePageSize(0)), 1);
    // A stored 16 stays 16.
    EXPECT_EQ(SmallMemImage::effectivePageSize(16), 16);
}

// The same refusal in two wordings. conversionErrorText gives the framework's message for a failed
// integer conversion, with '$' before the text. describe gives the tool's own wording, counting
// record and field from 1.
TEST(ConversionError, TextAsTheFrameworkShowsIt) {
    Bytes image = filled(16, 0);
    const ReadResult r = CsvImage::read(bytesOf("XY\r\n"), image);
    ASSERT_EQ(r.error, ReadError::NotHexNumber);
    EXPECT_EQ(conversionErrorText(r), "'$XY' is not a valid integer value");
    EXPECT_EQ(describe(r), "not a hex byte (record 1, field 1): \"XY\"");
}

TEST(ReadResultText, OffendingTextIsShortAndPrintable) {
    Bytes image = filled(16, 0);
    // The line starts with the bytes 01 and 02, so it has no ':' and is refused as InvalidHexLine.
    const std::string line = std::string("\x01\x02") + std::string(40, 'x');
    const ReadResult r = HexImage::read(bytesOf(line), image);
    ASSERT_EQ(r.error, ReadError::InvalidHexLine);
    // Control bytes are shown as \xNN escapes, and 24 source bytes are kept before "...": 2
    // control bytes and 22 x's. The long-line cases of the table keep the same 24.
    EXPECT_EQ(r.text, "\\x01\\x02xxxxxxxxxxxxxxxxxxxxxx...");
}
