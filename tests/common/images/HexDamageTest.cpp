// Damaged and foreign .hex files through the shared reader: a file cut short or with a wrong
// checksum loads as far as its records go and says what is wrong; the end record ends the file,
// whatever other tools put after it; the one message every window shows names the file and the
// fault. Real files cut at every byte and files of other tools with lines after their end record
// are in ForeignHexTest.cpp; the converter's exit status and standard error for the same files
// are in ImageconvTest.cpp.

#include "images/ImageFile.h"
#include "images/MemImage.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

using namespace MemImage;
using ImageTest::bytesOf;

namespace {

// 00 01 ... 0F at 0x00 and 10 11 ... 1F at 0x10, as the writer writes them.
const std::string kRow0 = ":10000000000102030405060708090A0B0C0D0E0F78";
const std::string kRow1 = ":10001000101112131415161718191A1B1C1D1E1F68";
const std::string kRow2At20 = ":10002000A0A1A2A3A4A5A6A7A8A9AAABACADAEAF58";
const std::string kEnd = ":00000001FF";
const std::string kCrLf = "\r\n";

// The image of 64 bytes with rows 0 and 1 counting up, the rest FF.
Bytes twoRows() {
    Bytes image(64, 0xFF);
    for (std::size_t i = 0; i < 32; ++i) {
        image[i] = static_cast<std::uint8_t>(i);
    }
    return image;
}

struct Broken {
    const char* name;
    std::string file;
    ReadError error;
    ReadFlaw flaw;
    std::size_t line;
    std::string message; // ReadResult::message of a flaw; ReadResult::text of a refusal
    Bytes image;         // the image after the read (from 0x5A: unchanged on a refusal)
};

std::vector<Broken> brokenFiles() {
    Bytes firstRow(64, 0xFF);
    std::copy_n(twoRows().begin(), 16, firstRow.begin());
    const Bytes unchanged(64, 0x5A);
    return {
        {"cut_at_a_line_end_without_end_record", kRow0 + kCrLf + kRow1 + kCrLf, ReadError::None,
         ReadFlaw::NoEndRecord, 2, "it ends without an end record after line 2, as if cut short",
         twoRows()},
        {"cut_inside_a_checksum", kRow0 + kCrLf + kRow1.substr(0, kRow1.size() - 1),
         ReadError::None, ReadFlaw::MissingChecksum, 2, "line 2 ends before its checksum",
         twoRows()},
        {"cut_before_a_checksum", kRow0 + kCrLf + kRow1.substr(0, kRow1.size() - 2) + kCrLf,
         ReadError::None, ReadFlaw::MissingChecksum, 2, "line 2 ends before its checksum",
         twoRows()},
        {"wrong_checksum", kRow0.substr(0, kRow0.size() - 2) + "79" + kCrLf + kRow1 + kCrLf + kEnd,
         ReadError::None, ReadFlaw::BadChecksum, 1,
         "line 1 has the checksum \"79\", its bytes give 78", twoRows()},
        {"checksum_no_hex_number",
         kRow0 + kCrLf + kRow1.substr(0, kRow1.size() - 2) + "G8" + kCrLf + kEnd, ReadError::None,
         ReadFlaw::BadChecksum, 2, "line 2 has the checksum \"G8\", its bytes give 68", twoRows()},
        {"empty_file", "", ReadError::None, ReadFlaw::Empty, 0, "it holds no records",
         Bytes(64, 0xFF)},
        {"blank_lines_only", "\r\n  \r\n", ReadError::None, ReadFlaw::Empty, 0,
         "it holds no records", Bytes(64, 0xFF)},
        {"the_first_flaw_is_reported",
         kRow0.substr(0, kRow0.size() - 2) + "00" + kCrLf + kRow1 + kCrLf, ReadError::None,
         ReadFlaw::BadChecksum, 1, "line 1 has the checksum \"00\", its bytes give 78", twoRows()},
        {"binary_content",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10) +
             kCrLf,
         ReadError::InvalidHexLine, ReadFlaw::None, 1, "\\x7FELF\\x02\\x01\\x01\\x00\\x00\\x00",
         unchanged},
        {"cut_inside_a_record", kRow0 + kCrLf + kRow1.substr(0, 20), ReadError::BadRecordLength,
         ReadFlaw::None, 2, kRow1.substr(0, 20), unchanged},
        {"comment_lines_after_end_record",
         kRow0 + kCrLf + kRow1 + kCrLf + kEnd + kCrLf + ";PIC16F886" + kCrLf + ";CRC=8A1F" + kCrLf,
         ReadError::None, ReadFlaw::None, 0, "", twoRows()},
        {"second_image_after_end_record_not_read",
         kRow0 + kCrLf + kEnd + kCrLf + kRow1 + kCrLf + kRow2At20 + kCrLf + kEnd + kCrLf,
         ReadError::None, ReadFlaw::None, 0, "", firstRow},
        {"refusal_after_end_record_not_read",
         kRow0 + kCrLf + kRow1 + kCrLf + kEnd + kCrLf + "x\r\n:1", ReadError::None, ReadFlaw::None,
         0, "", twoRows()},
    };
}

class HexDamage : public ::testing::TestWithParam<Broken> {};

TEST_P(HexDamage, ReadsAsFarAsItsRecordsGoAndSaysWhatIsWrong) {
    const Broken& c = GetParam();
    Bytes image(64, 0x5A);
    const ReadResult r = HexImage::read(bytesOf(c.file), image);
    EXPECT_EQ(r.error, c.error) << describe(r);
    EXPECT_EQ(r.flaw, c.flaw) << name(r.flaw);
    EXPECT_EQ(r.partial, c.flaw != ReadFlaw::None);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(c.error == ReadError::None ? r.message : r.text, c.message);
    EXPECT_TRUE(image == c.image) << "image differs";

    // Read from a file in pieces, as the windows and the converter read it: the same.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.hex"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file.data(), static_cast<qint64>(c.file.size()));
    }
    Bytes grid(64, 0x5A);
    const ReadResult fromFile = loadImageFile(path, Format::Hex, MemVariant::Small, grid);
    EXPECT_EQ(fromFile.error, r.error);
    EXPECT_EQ(fromFile.flaw, r.flaw);
    EXPECT_EQ(fromFile.line, r.line);
    EXPECT_EQ(fromFile.message, r.message);
    EXPECT_TRUE(grid == image);
}

INSTANTIATE_TEST_SUITE_P(Files, HexDamage, ::testing::ValuesIn(brokenFiles()),
                         [](const ::testing::TestParamInfo<Broken>& p) { return p.param.name; });

} // namespace

// The one message of a refused or damaged file names the file and the fault.
TEST(HexDamageMessage, NamesTheFileAndTheFault) {
    Bytes image(64, 0);
    const ReadResult cut = HexImage::read(bytesOf(kRow0 + kCrLf), image);
    EXPECT_EQ(readMessage(QStringLiteral("/tmp/dir/boot.hex"), cut),
              QStringLiteral("boot.hex is damaged: it ends without an end record after line 1, "
                             "as if cut short; only what it holds was loaded"));
    EXPECT_EQ(describe(cut),
              "the file is damaged: it ends without an end record after line 1, as if cut short");
    const ReadResult binary = HexImage::read(bytesOf("\x01\x02zz"), image);
    EXPECT_EQ(readMessage(QStringLiteral("/tmp/dir/boot.hex"), binary),
              QStringLiteral("boot.hex was not opened: Invalid Hex File: a line does not start "
                             "with ':' (line 1): \"\\x01\\x02zz\""));
    const ReadResult whole = HexImage::read(bytesOf(kRow0 + kCrLf + kEnd), image);
    EXPECT_EQ(readMessage(QStringLiteral("boot.hex"), whole), QString());
}
