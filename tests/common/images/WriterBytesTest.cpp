// Exact file bytes of every writer, for the windows of both programs.

#include "images/MemImage.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace MemImage;
using ImageTest::bytesOf;
using ImageTest::counting;
using ImageTest::filled;
using ImageTest::textOf;

// The .bin writer adds nothing to the image, so the file bytes are exactly the 32 counting bytes
// handed in.
TEST(BinImageWrite, IsTheImageItself) {
    const Bytes image = counting(32);
    const WriteResult w = BinImage::write(image);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.bytes, image);
}

// An image size must be a positive multiple of 16: both 15 bytes and the empty image give
// BadImageSize.
TEST(BinImageWrite, RefusesSizesThatAreNoMultipleOf16) {
    EXPECT_EQ(BinImage::write(filled(15, 0)).error, WriteError::BadImageSize);
    EXPECT_EQ(BinImage::write(Bytes{}).error, WriteError::BadImageSize);
}

// One Intel HEX data record holds 0x10 bytes at address 0000 with type 00, followed by the
// checksum. The checksum is the two's complement of the byte sum: 0x10 + (0+1+…+15 = 0x78) = 0x88,
// so it is 0x78. Each line ends in CR LF, and the end record closes the file.
TEST(HexImageWrite, SixteenCountingBytes) {
    const WriteResult w = HexImage::write(counting(16));
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n");
}

// Rows whose 16 bytes are all 0xFF are left out, so an erased 256-byte image writes only the end
// record.
TEST(HexImageWrite, ErasedImageIsTheEndRecordAlone) {
    const WriteResult w = HexImage::write(filled(256, 0xFF));
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), ":00000001FF\r\n");
}

// Only the row at 0x100 holds data, so the file has one record with address 0100. Its checksum
// falls by one to 0x77, because the address byte adds 0x01 to the sum.
TEST(HexImageWrite, RowAt0x100Of512ByteImage) {
    Bytes image = filled(512, 0xFF);
    for (int i = 0; i < 16; ++i) {
        image[0x100 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    const WriteResult w = HexImage::write(image);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), ":10010000000102030405060708090A0B0C0D0E0F77\r\n:00000001FF\r\n");
}

// Rows 0 and 2 stay all 0xFF and are skipped. A single non-FF byte keeps its whole row, written in
// upper-case hex. The checksum of row 1 is 0x10 + 0x10 + 0xAB + 15×0xFF = 0xFBC, whose low byte
// 0xBC gives 0x44.
TEST(HexImageWrite, UpperCaseAndAllFfRowsLeftOut) {
    Bytes image = filled(64, 0xFF);
    image[0x10] = 0xab; // row 1
    image[0x3F] = 0xcd; // row 3, last byte
    const WriteResult w = HexImage::write(image);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), ":10001000ABFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF44\r\n"
                               ":10003000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFCD02\r\n"
                               ":00000001FF\r\n");
}

// The top row of a 64 KB image still fits the 16-bit record address FFF0, so no extended record is
// written.
TEST(HexImageWrite, LastRowOf64KbUsesAddressFFF0) {
    Bytes image = filled(65536, 0xFF);
    image[65535] = 0x00;
    const WriteResult w = HexImage::write(image);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), ":10FFF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0010\r\n:00000001FF\r\n");
}

TEST(HexImageWrite, ImagesAbove64KbGetExtendedLinearAddressRecords) {
    // Only the converter tool writes such images; a record before the first row of each further
    // 64 KB segment that holds data, none for the first.
    Bytes image = filled(0x20020, 0xFF);
    const Bytes row = counting(16);
    // The rows at 0 and 0x10000 each begin a segment, and the row at 0x20010 sits one row into the
    // third segment. Each is written with only the low 16 bits of its address, after a type-04
    // record that carries the upper 16 bits (0001, then 0002).
    for (const std::size_t at : {std::size_t{0}, std::size_t{0x10000}, std::size_t{0x20010}}) {
        std::copy(row.begin(), row.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const WriteResult w = HexImage::write(image);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                               ":020000040001F9\r\n"
                               ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                               ":020000040002F8\r\n"
                               ":10001000000102030405060708090A0B0C0D0E0F68\r\n"
                               ":00000001FF\r\n");
    // Reading the file back must place all three rows at their full addresses, which needs the 04
    // records.
    Bytes back(image.size(), 0);
    ASSERT_TRUE(HexImage::read(w.bytes, back).ok());
    EXPECT_TRUE(back == image);
}

// writeTo hands the output to a sink in pieces. Joined together, the pieces must equal the bytes
// write() returns, and a sink that returns false ends the write.
TEST(Writers, HandTheSinkTheSameBytesInPiecesAndStopWhenItRefuses) {
    const Bytes image = ImageTest::randomImage(256 * 1024, 9);
    for (const Format f : {Format::Bin, Format::Hex, Format::Csv}) {
        SCOPED_TRACE(std::string(extension(f)));
        Bytes pieces;
        std::size_t largest = 0;
        EXPECT_EQ(writeTo(f, MemVariant::Small, image, {},
                          [&](ConstBytes piece) {
                              pieces.insert(pieces.end(), piece.begin(), piece.end());
                              largest = std::max(largest, piece.size());
                              return true;
                          }),
                  WriteError::None);
        EXPECT_EQ(pieces, write(f, MemVariant::Small, image).bytes);
        // The image is handed on as it is; text goes in blocks, never whole.
        if (f == Format::Bin) {
            EXPECT_EQ(largest, image.size());
        } else {
            EXPECT_LE(largest, 65536u);
            // The lower bound shows that text blocks are filled to near 64 KB rather than sent one
            // line at a time.
            EXPECT_GT(largest, 65536u - 256);
        }
        std::size_t offered = 0;
        // This sink refuses the first piece, so the writer must return Stopped after offering
        // exactly one piece.
        EXPECT_EQ(writeTo(f, MemVariant::Small, image, {},
                          [&](ConstBytes) {
                              ++offered;
                              return false;
                          }),
                  WriteError::Stopped);
        EXPECT_EQ(offered, 1u) << "nothing after a refused piece";
    }
    // A 256 KB image has no .mem form in the small variant, so writeTo reports SizeNotInFormat.
    EXPECT_EQ(writeTo(Format::Mem, MemVariant::Small, image, {}, [](ConstBytes) { return true; }),
              WriteError::SizeNotInFormat);
}

// The small .mem layout is an 18-byte signature text, then device address, page size, write time
// and a zero byte. After that comes the image size as two little-endian bytes (2048 → 00 08), then
// the image itself, for 24 + 2048 = 2072 bytes.
TEST(SmallMemImageWrite, TwoKbEepromAtA4Page16Time10) {
    Bytes image = counting(2048);
    const WriteResult w =
        SmallMemImage::write(image, {.deviceAddress = 0xA4, .pageSize = 16, .writeTimeMs = 10});
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.bytes.size(), 2072u);
    Bytes expected = bytesOf("OstrevanSmallEE2KB");
    for (const std::uint8_t b : {0xA4, 0x10, 0x0A, 0x00, 0x00, 0x08}) {
        expected.push_back(b);
    }
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(w.bytes, expected);
}

// Each supported size has its own signature. The file is always size + 24 bytes, and bytes 22–23
// hold the size low byte first, e.g. 512 → 00 02.
TEST(SmallMemImageWrite, SignatureAndFileSizeOfEverySize) {
    const std::pair<std::size_t, const char*> sizes[] = {
        {16, "OstrevanSmallEE016"},  {128, "OstrevanSmallEE128"},  {256, "OstrevanSmallEE256"},
        {512, "OstrevanSmallEE512"}, {1024, "OstrevanSmallEE1KB"}, {2048, "OstrevanSmallEE2KB"}};
    for (const auto& [n, sig] : sizes) {
        const WriteResult w = SmallMemImage::write(filled(n, 0x00), {}); // the RAM window
        ASSERT_TRUE(w.ok()) << n;
        EXPECT_EQ(w.bytes.size(), n + 24);
        EXPECT_EQ(textOf(Bytes(w.bytes.begin(), w.bytes.begin() + 18)), sig);
        EXPECT_EQ(w.bytes[22], n & 0xFF);
        EXPECT_EQ(w.bytes[23], n >> 8);
    }
}

// A page size and write time of zero are kept as zero bytes, and 128 is stored as 80 00.
TEST(SmallMemImageWrite, RamWindowWritesZeroPageAndTime) {
    const WriteResult w = SmallMemImage::write(
        filled(128, 0x33), {.deviceAddress = 0xA8, .pageSize = 0, .writeTimeMs = 0});
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(Bytes(w.bytes.begin() + 18, w.bytes.begin() + 24), (Bytes{0xA8, 0, 0, 0, 0x80, 0}));
}

TEST(SmallMemImageWrite, SpiSixteenByteWindowPage8Time10) {
    // Pardune's 16-byte window: "OstrevanSmallEE016", address byte, 08, 0A, 00, 10, 00, 16 bytes.
    const WriteResult w =
        SmallMemImage::write(counting(16), {.deviceAddress = 0, .pageSize = 8, .writeTimeMs = 10});
    ASSERT_TRUE(w.ok());
    // 16 + 24 = 40 bytes; byte 18, the address byte, is not checked here.
    ASSERT_EQ(w.bytes.size(), 40u);
    EXPECT_EQ(textOf(Bytes(w.bytes.begin(), w.bytes.begin() + 18)), "OstrevanSmallEE016");
    EXPECT_EQ(Bytes(w.bytes.begin() + 19, w.bytes.begin() + 24),
              (Bytes{0x08, 0x0A, 0x00, 0x10, 0x00}));
    EXPECT_EQ(Bytes(w.bytes.begin() + 24, w.bytes.end()), counting(16));
}

// 512 = 0x0200 is stored low byte first, as 00 then 02, and the file is 512 + 24 = 536 bytes.
TEST(SmallMemImageWrite, Spi512ByteWindowSizeBytes) {
    const WriteResult w = SmallMemImage::write(
        filled(512, 0xFF), {.deviceAddress = 0, .pageSize = 16, .writeTimeMs = 5});
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.bytes.size(), 536u);
    EXPECT_EQ(w.bytes[22], 0x00);
    EXPECT_EQ(w.bytes[23], 0x02);
}

// Sizes that have no signature (4096, 32) give SizeNotInFormat. A page size of 256 does not fit
// its one header byte and gives ValueOutOfRange.
TEST(SmallMemImageWrite, RefusesSizesWithoutSignatureAndWidePageSizes) {
    EXPECT_EQ(SmallMemImage::write(filled(4096, 0), {}).error, WriteError::SizeNotInFormat);
    EXPECT_EQ(SmallMemImage::write(filled(32, 0), {}).error, WriteError::SizeNotInFormat);
    EXPECT_EQ(SmallMemImage::write(filled(16, 0),
                                   {.deviceAddress = 0xA0, .pageSize = 256, .writeTimeMs = 0})
                  .error,
              WriteError::ValueOutOfRange);
}

// The combo text is read as hex into one byte. Text that is not hex, is empty, or is above 0xFF
// (as with "1A0") gives 0xA0 instead.
TEST(SmallMemImageWrite, AddressByteFromTheComboText) {
    EXPECT_EQ(SmallMemImage::addressByteFromText("A4"), 0xA4);
    EXPECT_EQ(SmallMemImage::addressByteFromText("a5"), 0xA5); // bit 0 left as typed
    EXPECT_EQ(SmallMemImage::addressByteFromText("7"), 0x07);
    EXPECT_EQ(SmallMemImage::addressByteFromText("ZZ"), 0xA0);
    EXPECT_EQ(SmallMemImage::addressByteFromText(""), 0xA0);
    EXPECT_EQ(SmallMemImage::addressByteFromText("1A0"), 0xA0);
}

// The large .mem layout is 18 leading bytes (zero in this case), then the device address and a
// zero byte. Then come write time, image size and page size, two little-endian bytes each. 65536
// does not fit in 16 bits and is stored as FFFF, so the file is 65536 + 26 = 65562 bytes.
TEST(LargeMemImageWrite, SixtyFourKbRamWindowAtA0) {
    const WriteResult w = LargeMemImage::write(
        filled(65536, 0x11), {.deviceAddress = 0xA0, .pageSize = 0, .writeTimeMs = 0});
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.bytes.size(), 65562u);
    EXPECT_EQ(Bytes(w.bytes.begin(), w.bytes.begin() + 18), filled(18, 0x00));
    EXPECT_EQ(Bytes(w.bytes.begin() + 18, w.bytes.begin() + 26),
              (Bytes{0xA0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}));
}

// Address 0xA3 is written as 0xA2. Write time 0x0203 becomes 03 02, size 4096 = 0x1000 becomes 00
// 10, and page size 0x0120 becomes 20 01.
TEST(LargeMemImageWrite, EepromHeaderClearsBit0AndStoresLittleEndian) {
    const WriteResult w = LargeMemImage::write(
        counting(4096), {.deviceAddress = 0xA3, .pageSize = 0x0120, .writeTimeMs = 0x0203});
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.bytes.size(), 4096u + 26);
    EXPECT_EQ(Bytes(w.bytes.begin() + 18, w.bytes.begin() + 26),
              (Bytes{0xA2, 0x00, 0x03, 0x02, 0x00, 0x10, 0x20, 0x01}));
    EXPECT_EQ(Bytes(w.bytes.begin() + 26, w.bytes.end()), counting(4096));
}

// The SPI window also stores a 64 KB size as FFFF, at bytes 22–23.
TEST(LargeMemImageWrite, SpiSixtyFourKbSizeIsFFFF) {
    const WriteResult w = LargeMemImage::write(
        filled(65536, 0), {.deviceAddress = 0, .pageSize = 128, .writeTimeMs = 5});
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.bytes.size(), 65562u);
    EXPECT_EQ(w.bytes[22], 0xFF);
    EXPECT_EQ(w.bytes[23], 0xFF);
}

// 64 KB is the largest size the large header allows, so one extra row is refused.
TEST(LargeMemImageWrite, RefusesImagesAbove64Kb) {
    EXPECT_EQ(LargeMemImage::write(filled(65536 + 16, 0), {}).error, WriteError::SizeNotInFormat);
}

// The CSV file starts with the UTF-8 byte-order mark. It then has 16 upper-case hex bytes per
// line, separated by commas, each line ending in CR LF, with no header line and no quotes.
TEST(CsvImageWrite, BomCrLfNoHeaderNoQuotes) {
    Bytes image = counting(32);
    image[31] = 0xAB;
    const WriteResult w = CsvImage::write(image);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(textOf(w.bytes), "\xEF\xBB\xBF"
                               "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F\r\n"
                               "10,11,12,13,14,15,16,17,18,19,1A,1B,1C,1D,1E,AB\r\n");
}

// Each line is 16×2 digits + 15 commas + CR LF = 49 bytes. 1 MB / 16 gives 65536 lines, plus the
// 3-byte mark.
TEST(CsvImageWrite, OneMegabyteImageOfTheThreeByteAddressWindow) {
    const WriteResult w = CsvImage::write(filled(1 << 20, 0xFF));
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.bytes.size(), 3u + (1u << 16) * 49u);
}

// write() picks the writer from the format and, for .mem, from the variant: Small goes to
// SmallMemImage and LargePardune to LargeMemImage.
TEST(FormatDispatch, WriteChoosesTheWriterAndMemVariant) {
    const Bytes image = counting(256);
    EXPECT_EQ(write(Format::Bin, MemVariant::Small, image).bytes, BinImage::write(image).bytes);
    EXPECT_EQ(write(Format::Hex, MemVariant::Small, image).bytes, HexImage::write(image).bytes);
    EXPECT_EQ(write(Format::Csv, MemVariant::Small, image).bytes, CsvImage::write(image).bytes);
    const MemSettings s{.deviceAddress = 0xA2, .pageSize = 8, .writeTimeMs = 10};
    EXPECT_EQ(write(Format::Mem, MemVariant::Small, image, s).bytes,
              SmallMemImage::write(image, s).bytes);
    EXPECT_EQ(write(Format::Mem, MemVariant::LargePardune, image, s).bytes,
              LargeMemImage::write(image, s).bytes);
}
