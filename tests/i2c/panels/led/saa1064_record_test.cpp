// The display driver's data file: the exact 21 bytes, and what the reader makes of files that are
// too short, carry another signature or hold a whole record.

#include "formats/Saa1064Record.h"

#include <gtest/gtest.h>

using namespace kelmora::Saa1064File;

namespace {
// Builds the reference record; only the address varies, and the control byte and four digits are
// fixed, so bytes 15 to 20 of the result are known.
QByteArray record(std::uint8_t address = 0x74) {
    TSAA1064FileRecord r;
    r.Address = address;
    r.Control = 0x7F;
    r.Digits = {0x01, 0x81, 0xFF, 0x00};
    return toBytes(r);
}
} // namespace

// The 15 signature bytes come first, then address 0x74 at offset 15, control 0x7F at 16 and the
// four digits at 17 to 20, giving 15 + 1 + 1 + 4 = 21; a default record has the same size.
TEST(Saa1064Record, WritesTheTwentyOneBytes) {
    EXPECT_EQ(record().toHex(' ').toUpper(),
              QByteArray("53 41 41 31 30 36 34 64 61 74 61 66 69 6C 65 74 7F 01 81 FF 00"));
    EXPECT_EQ(toBytes({}).size(), RecordSize);
}

TEST(Saa1064Record, RoundTrip) {
    const Parsed parsed = parse(record());
    ASSERT_EQ(parsed.outcome, Outcome::Record);
    EXPECT_EQ(parsed.record.Address, 0x74);
    EXPECT_EQ(parsed.record.Control, 0x7F);
    EXPECT_EQ(parsed.record.Digits, (std::array<std::uint8_t, 4>{0x01, 0x81, 0xFF, 0x00}));
    // Writing the parsed record again must give back the input byte for byte.
    EXPECT_EQ(toBytes(parsed.record), record());
}

TEST(Saa1064Record, OutcomeByLengthAndSignature) {
    struct Case {
        QByteArray bytes;
        Outcome outcome;
    };
    QByteArray otherSignature = record();
    // Offset 14 is the last signature byte, so only the signature differs.
    otherSignature[14] = 'E';
    // Up to 17 bytes, even none, is a short header, and 18 to 20 bytes is a short record. Bytes
    // past 21 are ignored. From 18 bytes on, a wrong signature is reported before shortness, and
    // the last row swaps in another 15-byte signature.
    const Case cases[] = {
        {QByteArray(), Outcome::ShortHeader},
        {record().left(17), Outcome::ShortHeader},
        {record().left(18), Outcome::ShortRecord},
        {record().left(19), Outcome::ShortRecord},
        {record().left(20), Outcome::ShortRecord},
        {record(), Outcome::Record},
        {record() + QByteArray("tail of an older file"), Outcome::Record},
        {otherSignature, Outcome::BadSignature},
        {otherSignature.left(18), Outcome::BadSignature},
        {QByteArray("saa1064datafile") + record().mid(15), Outcome::BadSignature},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.bytes).outcome, c.outcome) << c.bytes.toHex(' ').toStdString();
}

TEST(Saa1064Record, AddressesOfTheList) {
    // List indices step by two addresses: 0x70 gives 0 and 0x76 gives (0x76 - 0x70) / 2 = 3. Odd
    // addresses and addresses past the list give -1.
    EXPECT_EQ(addressIndex(0x70), 0);
    EXPECT_EQ(addressIndex(0x76), 3);
    for (int other : {0x00, 0x71, 0x78, 0xFF})
        EXPECT_EQ(addressIndex(static_cast<std::uint8_t>(other)), -1) << other;
}
