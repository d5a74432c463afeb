#pragma once
// The LED display driver window's data file: 21 bytes, no header or padding beyond these fields.
//
//   offset 0, 15 bytes  "SAA1064datafile" (ASCII, no terminator)
//   15  the chip's 8-bit address (70, 72, 74 or 76)
//   16  the control register
//   17 to 20  digits 1 to 4
//
// No widgets here: the window runs the dialogs and applies what parse() found.

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace kelmora::Saa1064File {

constexpr int RecordSize = 21;
// The window first reads this much and checks the signature before it reads the whole record.
constexpr int HeaderSize = 18;
constexpr int SignatureSize = 15;
constexpr char SignatureText[] = "SAA1064datafile";

struct TSAA1064FileRecord {
    std::uint8_t Address = 0;
    std::uint8_t Control = 0;
    std::array<std::uint8_t, 4> Digits{};
};

// The file's 21 bytes.
QByteArray toBytes(const TSAA1064FileRecord& record);

enum class Outcome {
    ShortHeader,  // fewer than 18 bytes: the first read already fails
    BadSignature, // the first 15 bytes are not the signature
    ShortRecord,  // the signature is right, but the file ends before byte 21
    Record,       // a whole record
};

struct Parsed {
    Outcome outcome = Outcome::ShortHeader;
    TSAA1064FileRecord record; // valid for Outcome::Record
};

// Reads the start of a file (its first 21 bytes, or all of a shorter one).
Parsed parse(QByteArrayView head);

// The addresses a record may hold, in the order of the window's address list.
constexpr std::array<std::uint8_t, 4> Addresses{0x70, 0x72, 0x74, 0x76};
// The list index of `address`; -1 for another value.
int addressIndex(std::uint8_t address);

} // namespace kelmora::Saa1064File
