#pragma once
// Types shared by the memory image writers and readers of both programs.
//
// The image is N bytes, N the window's device size, a multiple of 16; byte a at address a.
// A writer takes the image and the window's settings and gives the exact file bytes.
// A reader takes the file's bytes and the grid's image (a span of N bytes, changed in place)
// and writes into the image only what the file gives; every other byte keeps its value.
// A refused read changes no byte of the image.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MemImage {

using Bytes = std::vector<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;
using ImageBytes = std::span<std::uint8_t>;

inline constexpr std::size_t kRowBytes = 16;

// The largest image a memory window of either program holds: the .bin and .csv images of
// Pardune's three-byte-address window (1 MB), the .hex and .mem images of the 64 KB windows.
inline constexpr std::size_t kLargestBinOrCsvImage = std::size_t{1} << 20;
inline constexpr std::size_t kLargestHexOrMemImage = std::size_t{1} << 16;

// The four file types of the dialogs (filter index 1 .bin, 2 .hex, 3 .mem, 4 .csv).
enum class Format : std::uint8_t { Bin, Hex, Mem, Csv };

// The two programs; they differ in how the large .mem file is read (see LargeMemImage.h).
enum class Program : std::uint8_t { Kelmora, Pardune };

// Which .mem layout a window writes and reads.
enum class MemVariant : std::uint8_t {
    Small,        // SmallMemImage: both programs' small windows (one reading rule)
    LargeKelmora, // LargeMemImage, read as Kelmora's large windows read it
    LargePardune, // LargeMemImage, read as Pardune's SPI EEPROM window reads it
};

// What a .mem file stores besides the image. Writers take it; readers give it back as stored,
// and the window applies it (see the item helpers below and in SmallMemImage.h).
struct MemSettings {
    std::uint8_t deviceAddress = 0xA0; // 8-bit I2C address; SPI windows write 0 (no meaning)
    std::uint16_t pageSize = 0;        // bytes; RAM windows write 0
    std::uint16_t writeTimeMs = 0;     // milliseconds; RAM windows write 0
    bool operator==(const MemSettings&) const = default;
};

struct MemHeader {
    MemSettings settings; // as stored: small files' page size byte raw (0 not yet taken as 8)
    std::uint16_t sizeField = 0; // bytes 22-23 as stored
    std::uint32_t imageSize = 0; // L: the size field, 0xFFFF meaning 65536 in LargeMemImage
};

// Why a read was refused (the image is then unchanged). None: the file was loaded.
enum class ReadError : std::uint8_t {
    None,
    BadDeviceSize,      // the caller's image is empty or no multiple of 16 bytes
    CannotOpen,         // the file could not be opened (as the reader's open rule asks)
    ReadFailed,         // an I/O error while reading
    NotRegularFile,     // a folder, a pipe or a device: refused before reading
    FileTooLarge,       // larger than any file of the format a window could use (fileLimit)
    ShortHeader,        // a .mem file shorter than its header
    ShortFile,          // Pardune's large .mem reader: file shorter than 26 + N bytes
    InvalidHexLine,     // a .hex line that does not start with ':' ("Invalid Hex File")
    InvalidHexAddress,  // a .hex record's address, with the extended address added, above N - 1
                        // ("Invalid Hex File Address")
    BadRecordLength,    // a .hex line shorter than its count and address fields or its data bytes
    BadExtendedAddress, // a .hex extended-address record (type 02 or 04) without 2 data bytes
    NotHexNumber,       // a field that is no hex number or no byte (the conversion error)
};

// What is wrong with a .hex file that was read to its end (or its end record) but is damaged:
// cut short, or a record that its checksum does not confirm. Its records were loaded (error
// None, `partial` set); `line` says where, `message` what.
enum class ReadFlaw : std::uint8_t {
    None,
    Empty,           // no record at all
    NoEndRecord,     // the file ends without its end record (cut at a line end)
    MissingChecksum, // a record ends before its checksum (cut inside it)
    BadChecksum,     // a record's checksum is no hex number or does not match its bytes
};

struct ReadResult {
    ReadError error = ReadError::None;
    // Notes on a load (error None):
    bool partial = false; // some bytes of the image were not given by the file and kept theirs,
                          // or (.hex) the file is damaged: see `flaw`
    ReadFlaw flaw = ReadFlaw::None; // .hex: the first damage found
    bool truncated = false; // the file is for a larger device (size field or data beyond N);
                            // what lies beyond N was not read
    // Where a refusal (or a .hex file's flaw) was found:
    std::size_t line = 0;  // 1-based line (.hex) or record (.csv) of a refusal or a flaw; 0 when
                           // not line-based
    std::size_t field = 0; // 1-based field of a .csv record
    std::string text;      // the offending text, shortened and made printable
    std::string message;   // the system's text for CannotOpen and ReadFailed, why
                           // the file was refused for NotRegularFile and FileTooLarge,
                           // what is wrong with a damaged .hex file (flaw)
    std::optional<MemHeader> header; // .mem readers: the header as stored (when loaded)

    bool ok() const { return error == ReadError::None; }
};

enum class WriteError : std::uint8_t {
    None,
    BadImageSize,    // empty or no multiple of 16
    SizeNotInFormat, // the format cannot store an image of this size
    ValueOutOfRange, // a setting does not fit its field (small .mem page size above 255)
    Stopped,         // the sink did not take a piece (writing the file failed)
};

struct WriteResult {
    WriteError error = WriteError::None;
    Bytes bytes; // the exact file contents (empty on error)
    bool ok() const { return error == WriteError::None; }
};

// Takes a writer's output piece by piece, in order; returns false when the piece could not be
// written, which stops the writer (WriteError::Stopped). Writers check the image and settings
// before the first piece, so a refused write gives the sink nothing.
using Sink = std::function<bool(ConstBytes piece)>;

// Runs a writer into memory: the exact file bytes, or its error.
WriteResult collect(const std::function<WriteError(const Sink&)>& writer,
                    std::size_t expectedSize = 0);

// A positive multiple of 16 bytes: the image sizes the writers and readers take.
constexpr bool isImageSize(std::size_t n) {
    return n != 0 && n % kRowBytes == 0;
}

// A result that carries only its error.
inline ReadResult refusal(ReadError error) {
    ReadResult r;
    r.error = error;
    return r;
}
inline WriteResult refusal(WriteError error) {
    WriteResult r;
    r.error = error;
    return r;
}

// One-line English descriptions, for the converter tool, logs and error boxes.
std::string describe(const ReadResult& result);
std::string describe(WriteError error);
const char* name(ReadError error);
const char* name(ReadFlaw flaw);

// True for the refusals a window reports with its "Invalid Hex File" text.
bool isInvalidHexFile(ReadError error);

// The Delphi conversion error text for a field, as the framework shows it:
// "'$XY' is not a valid integer value".
std::string conversionErrorText(const ReadResult& result);

// "$" + text parsed as hex (Delphi StrToInt): hex digits of either case, nothing else;
// nullopt for an empty text, any other character or a value above 0xFFFFFFFF.
std::optional<std::uint32_t> parseHexText(std::string_view text);

// Window helpers for applying a .mem header after a read:
// the address byte 0xA0, 0xA2, ... 0xAE selects item 0 to 7; anything else leaves the selection.
std::optional<int> addressItem(std::uint32_t addressByte);
// The I2C EEPROM windows' page size list "1", "8", "16", "32", "64": items 0 to 4.
std::optional<int> i2cPageSizeItem(std::uint32_t pageSize);

} // namespace MemImage
