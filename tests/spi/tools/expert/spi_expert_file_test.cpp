// SPI expert page files and the rules that build a stored 0x61 frame from a Data text.

#include "pages/SPIDataFile.h"
#include "support/FullDisk.h"
#include "ui/core/Windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pardune;

namespace {

using Outcome = SPIDataFile::Outcome;
using Bytes = std::vector<std::uint8_t>;

// Each line is converted to Windows-1252 and given the terminator, the last line included, so
// lines({"A", "B"}) gives "A\r\nB\r\n"; passing "\n" builds a file whose lines end in line feeds
// alone.
QByteArray lines(const QStringList& text, const char* end = "\r\n") {
    QByteArray bytes;
    for (const QString& line : text)
        bytes += toWindows1252(line) + end;
    return bytes;
}

// Joins `count` copies of `item`. For example, repeated("01", 3) is "01,01,01", an empty separator
// gives runs such as "nnn", and a count of 0 gives an empty text.
QString repeated(const QString& item, int count, const QString& separator = ",") {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << item;
    return parts.join(separator);
}

// Shorthand for the bytes a message sends, so each test compares whole frames.
Bytes frameOf(const TSPIMessage& message) {
    return message.frame();
}

// The page of the file format's own example: one message 9F 00 00 with delay 5 and the note
// "id", its reply 00 EF 40, and the sequence 01.
const std::vector<TGridRecord> ExamplePage{{"9F,00,00", "5", "id"}, {"00,EF,40", "", ""}};
// The message line holds the delay, then the Data bytes, then the notes after "Comments: ". The
// MISO line starts with its empty delay field, hence the leading comma, and has no notes field
// because its notes are empty.
const QByteArray ExampleFile = "SPI Data File 2\r\n"
                               "5,9F,00,00,Comments: id\r\n"
                               ",00,EF,40\r\n"
                               "Sequence:01\r\n";

// Each pair is (byte count, packets). Every pair agrees with one packet per started 64 bytes of
// the count plus four frame bytes: 60 + 4 = 64 takes one packet, 61 + 4 = 65 takes two, and 0
// still takes one. The static count and the record built from bytes must give the same answer.
TEST(SpiMessage, PacketCountFollowsTheFrameLength) {
    const std::pair<int, int> cases[] = {{0, 1},   {1, 1},   {60, 1}, {61, 2},
                                         {124, 2}, {125, 3}, {129, 3}};
    for (const auto& [count, packets] : cases) {
        EXPECT_EQ(SpiExpert::messagePacketCount(count), packets) << count;
        const TSPIMessage message = SpiExpert::messageFromBytes(Bytes(std::size_t(count), 0x5A));
        EXPECT_EQ(message.PacketCount, packets) << count;
        if (count > 0) { // the frame as sent agrees with the stored record
            EXPECT_EQ(frameOf(message)[0], packets) << count;
        }
    }
}

// The frame is the packet count, 0x61, 0x00 and the byte count, then the data. For 61 bytes that
// is 4 + 61 = 65 bytes, starting with two packets.
TEST(SpiMessage, FrameIsTheFirstCountPlusFourBytesOfTheRecord) {
    const TSPIMessage small = SpiExpert::messageFromBytes(Bytes{0x05, 0xFF, 0xFF});
    EXPECT_EQ(frameOf(small), (Bytes{0x01, 0x61, 0x00, 0x03, 0x05, 0xFF, 0xFF}));
    const TSPIMessage large = SpiExpert::messageFromBytes(Bytes(61, 0xA5));
    const Bytes frame = frameOf(large);
    ASSERT_EQ(frame.size(), 65u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x02, 0x61, 0x00, 61}));
    // The frame must equal the record's own first 65 bytes in memory. TSPIMessage therefore has to
    // keep its header fields first and its data right after them with no padding; reordering its
    // members breaks this check.
    const auto* record = reinterpret_cast<const std::uint8_t*>(&large);
    EXPECT_EQ(frame, Bytes(record, record + 65));
}

// Data texts are comma-separated hex bytes in either case, so "1f" gives 0x1F. An empty text is a
// valid 0-byte message, an item that is no hex fails with its text shown behind a '$', and 129
// bytes is the most a message takes.
TEST(SpiMessage, DataTextsBecomeRecords) {
    QString error;
    const auto message = SpiExpert::messageFromData("03,00,1f", &error);
    ASSERT_TRUE(message);
    EXPECT_EQ(frameOf(*message), (Bytes{0x01, 0x61, 0x00, 0x03, 0x03, 0x00, 0x1F}));
    const auto empty = SpiExpert::messageFromData("", &error);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Count, 0);
    EXPECT_FALSE(SpiExpert::messageFromData("03,G0", &error));
    EXPECT_EQ(error, "'$G0' is not a valid integer value");
    EXPECT_TRUE(SpiExpert::messageFromData(repeated("01", 129), &error));
    EXPECT_FALSE(SpiExpert::messageFromData(repeated("01", 130), &error));
}

// records is indexed by message number from 1, so records[1] is the message of the first row pair.
// The MISO row never becomes a record, which leaves every record from 2 to MaxMessages empty.
TEST(SPIDataFile, WritesTheExampleByteForByteAndReadsItBack) {
    EXPECT_EQ(SPIDataFile::write(ExamplePage, "01"), ExampleFile);
    const auto result = SPIDataFile::read(ExampleFile);
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    EXPECT_EQ(result.page.rows, ExamplePage);
    EXPECT_EQ(result.page.sequence, "01");
    const TSPIMessage& message = result.page.records[1];
    EXPECT_EQ(frameOf(message), (Bytes{0x01, 0x61, 0x00, 0x03, 0x9F, 0x00, 0x00}));
    for (int n = 2; n <= SpiExpert::MaxMessages; ++n)
        EXPECT_EQ(result.page.records[n], TSPIMessage{}) << n;
}

// The header is compared whole: another version number, a trailing blank, an empty first line or
// an unrelated title are all refused, and so is a file with no bytes.
TEST(SPIDataFile, RefusesAnotherFirstLine) {
    for (const char* first : {"SPI Data File 1", "SPI Data File 2 ", "", "Expert Mode Data File"}) {
        const auto result = SPIDataFile::read(lines({first, "5,9F", ",00"}));
        EXPECT_EQ(result.outcome, Outcome::InvalidHeader) << first;
    }
    EXPECT_EQ(SPIDataFile::read(QByteArray()).outcome, Outcome::InvalidHeader);
}

// The sequence line stands before the rows here and is still taken. Blank and blank-only lines are
// skipped rather than read as empty rows, so the four row lines give exactly two messages, the
// second of them "02,03" with Count 2.
TEST(SPIDataFile, LineFeedsAloneBlankLinesAndTheSequenceAnywhere) {
    const QByteArray file = lines(
        {"SPI Data File 2", "Sequence:02,01", "", "   ", "1,01", ",AA", "2,02,03", ",BB,CC", ""},
        "\n");
    const auto result = SPIDataFile::read(file);
    ASSERT_EQ(result.outcome, Outcome::Read);
    EXPECT_EQ(result.page.sequence, "02,01");
    EXPECT_EQ(result.page.rows,
              (std::vector<TGridRecord>{
                  {"01", "1", ""}, {"AA", "", ""}, {"02,03", "2", ""}, {"BB,CC", "", ""}}));
    EXPECT_EQ(result.page.records[2].Count, 2);
}

// A line is a comment when "//" stands before its notes; notes may hold "//" themselves, and a
// page whose note is an address reads back row for row, so no MISO row turns into a frame.
TEST(SPIDataFile, CommentLinesAndNotesWithSlashes) {
    // The line "//,02,Comments: old" is dropped whole, so it does not shift the pairing: "2,03"
    // still becomes message 2 and ",BB" its MISO row.
    const auto commented =
        SPIDataFile::read(lines({"SPI Data File 2", "// a comment", "1,01", ",AA",
                                 "//,02,Comments: old", "2,03,Comments: x//y", ",BB"}));
    ASSERT_EQ(commented.outcome, Outcome::Read);
    EXPECT_EQ(commented.page.rows,
              (std::vector<TGridRecord>{
                  {"01", "1", ""}, {"AA", "", ""}, {"03", "2", "x//y"}, {"BB", "", ""}}));

    // Writing and reading back must give the same four rows. records[3] stays empty because the
    // page holds only two messages.
    const std::vector<TGridRecord> page{
        {"9F", "0", "see http://x"}, {"C2", "", ""}, {"05,00", "0", ""}, {"00,03", "", ""}};
    const auto back = SPIDataFile::read(SPIDataFile::write(page, "01,02"));
    ASSERT_EQ(back.outcome, Outcome::Read);
    EXPECT_EQ(back.page.rows, page);
    EXPECT_EQ(back.page.records[1].Count, 1);
    EXPECT_EQ(back.page.records[2].Count, 2);
    EXPECT_EQ(back.page.records[3], TSPIMessage{});
}

// A field never breaks its line: each line break (CR LF, CR or LF) in a field is written as a
// blank, and a line ended by CR alone is a line of its own when read, so no MISO row is ever read
// as a message.
TEST(SPIDataFile, LineBreaksInFieldsNeverBreakTheLine) {
    const std::vector<TGridRecord> page{{"9F", "5", "two\r\nlines"},
                                        {"00", "", "cr\ronly"},
                                        {"05", "1\n", "lf\nonly\n"},
                                        {"00", "", ""}};
    // "two\r\nlines" becomes "two lines" because CR LF counts as one break. The delay "1\n"
    // becomes "1 " and is written that way before the comma.
    const QByteArray file = SPIDataFile::write(page, "01,02");
    EXPECT_EQ(file, "SPI Data File 2\r\n"
                    "5,9F,Comments: two lines\r\n"
                    ",00,Comments: cr only\r\n"
                    "1 ,05,Comments: lf only \r\n"
                    ",00\r\n"
                    "Sequence:01,02\r\n");
    const auto back = SPIDataFile::read(file);
    ASSERT_EQ(back.outcome, Outcome::Read) << back.error.toStdString();
    EXPECT_EQ(back.page.rows, (std::vector<TGridRecord>{{"9F", "5", "two lines"},
                                                        {"00", "", "cr only"},
                                                        {"05", "1 ", "lf only "},
                                                        {"00", "", ""}}));
    EXPECT_EQ(back.page.records[2].Count, 1);
    // Each "\r\n" is one break, while "\n\r" is an LF followed by a CR, which makes two breaks. So
    // "a\r\n\r\nb\n\rc" gives "a  b  c" with two blanks at each place.
    EXPECT_EQ(SPIDataFile::oneLine("a\r\n\r\nb\n\rc"), "a  b  c");

    // Every line here ends with CR alone, and each is still read as a line of its own: the header,
    // message 1 with delay 5, its MISO row and the sequence.
    const auto crOnly = SPIDataFile::read("SPI Data File 2\r5,9F\r,00,EF\rSequence:01\r");
    ASSERT_EQ(crOnly.outcome, Outcome::Read);
    EXPECT_EQ(crOnly.page.rows, (std::vector<TGridRecord>{{"9F", "5", ""}, {"00,EF", "", ""}}));
    EXPECT_EQ(crOnly.page.sequence, "01");
}

// A row line without a comma is all Data; one that reads "Comments: ..." is written back without
// the comma that would make it notes.
TEST(SPIDataFile, ADataTextThatReadsLikeNotesReadsBackAsWritten) {
    // "Comments: x" has no comma, so it is the whole Data of message 1's MISO row. "Comments:
    // y,Comments: z" splits at the first comma into Data "Comments: y" and notes "z".
    const QByteArray file = lines({"SPI Data File 2", "0,9F", "Comments: x", "1,05",
                                   "Comments: y,Comments: z", "Sequence:01"});
    const auto result = SPIDataFile::read(file);
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    const std::vector<TGridRecord> rows{
        {"9F", "0", ""}, {"Comments: x", "", ""}, {"05", "1", ""}, {"Comments: y", "", "z"}};
    EXPECT_EQ(result.page.rows, rows);
    // Writing these rows gives back the very bytes that were read, so both odd MISO lines are
    // written without a leading comma.
    EXPECT_EQ(SPIDataFile::write(rows, "01"), file);
    const auto again = SPIDataFile::read(SPIDataFile::write(rows, "01"));
    EXPECT_EQ(again.page.rows, rows);
}

// Three row lines leave message 2 without a MISO line, and the page is padded with an empty MISO
// row to four rows. A file with no rows still gives one empty message pair (two rows), and an
// empty "Sequence:" gives an empty sequence.
TEST(SPIDataFile, RowsComeInPairs) {
    const auto odd = SPIDataFile::read(lines({"SPI Data File 2", "1,01", ",AA", "2,02"}));
    ASSERT_EQ(odd.outcome, Outcome::Read);
    ASSERT_EQ(odd.page.rows.size(), 4u);
    EXPECT_EQ(odd.page.rows[3], TGridRecord{});
    const auto none = SPIDataFile::read(lines({"SPI Data File 2", "Sequence:"}));
    ASSERT_EQ(none.outcome, Outcome::Read);
    EXPECT_EQ(none.page.rows.size(), 2u);
    EXPECT_EQ(none.page.sequence, "");
}

// Notes are read up to 255 characters; a sequence text that long holds more than 64 entries.
TEST(SPIDataFile, NotesAreReadUpTo255Characters) {
    // A 300-character note keeps its first 255 characters. Ninety entries of "01" make a
    // 269-character sequence, more than the 64 entries allowed, so that file is refused.
    const QString longNote = repeated("n", 300, "");
    const auto result =
        SPIDataFile::read(lines({"SPI Data File 2", "1,01,Comments: " + longNote, ","}));
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    EXPECT_EQ(result.page.rows[0].Comments, longNote.left(255));
    const auto sequence = SPIDataFile::read(
        lines({"SPI Data File 2", "1,01", ",", "Sequence:" + repeated("01", 90)}));
    EXPECT_EQ(sequence.outcome, Outcome::Refused);
}

// The data of a MOSI row that is no hex stops the reading with the conversion error; what was
// read before stays.
TEST(SPIDataFile, AConversionErrorKeepsTheLinesReadBefore) {
    // "ZZ" stands in a MISO row, whose Data is only text and is kept as it is. "0G" is the Data of
    // message 2, so reading stops there with rows 1 and 2 kept, record 1 built, record 2 empty,
    // and the sequence line, read first, kept.
    const auto result = SPIDataFile::read(
        lines({"SPI Data File 2", "Sequence:01", "1,01", ",ZZ", "2,0G", ",", "3,03", ","}));
    ASSERT_EQ(result.outcome, Outcome::ConversionError);
    EXPECT_EQ(result.error, "'$0G' is not a valid integer value");
    EXPECT_EQ(result.page.rows, (std::vector<TGridRecord>{{"01", "1", ""}, {"ZZ", "", ""}}));
    EXPECT_EQ(result.page.records[1].Count, 1);
    EXPECT_EQ(result.page.records[2], TSPIMessage{});
    EXPECT_EQ(result.page.sequence, "01");
}

// A page beyond what the window holds is refused whole.
TEST(SPIDataFile, RefusesWhatThePageCannotHold) {
    // rows(count, data) writes `count` row lines alternating "0,<data>" and ",". An even count
    // therefore gives count / 2 messages: 128 lines are 64 messages, the most a page takes.
    auto rows = [](int count, const QString& data = "01") {
        QStringList text{"SPI Data File 2"};
        for (int i = 0; i < count; ++i)
            text << (i % 2 == 0 ? "0," + data : QStringLiteral(","));
        return text;
    };
    struct Case {
        const char* what;
        QStringList file;
        Outcome outcome;
    };
    // The limits checked are 64 messages, 129 bytes in any row (MOSI or MISO) and at most 64
    // sequence entries, each from 01 to 64: "64" is accepted, while "65", "00" and "xx" are
    // refused. A bad sequence line followed by a good one still reads.
    const Case cases[] = {
        {"128 message lines", rows(128), Outcome::Read},
        {"129 message lines", rows(129), Outcome::Refused},
        {"129 bytes", rows(2, repeated("01", 129)), Outcome::Read},
        {"130 bytes", rows(2, repeated("01", 130)), Outcome::Refused},
        {"130 bytes in a MISO row",
         QStringList{"SPI Data File 2", "0,01", "," + repeated("01", 130)}, Outcome::Refused},
        {"64 entries", rows(2) << "Sequence:" + repeated("64", 64), Outcome::Read},
        {"65 entries", rows(2) << "Sequence:" + repeated("01", 65), Outcome::Refused},
        {"entry 65", rows(2) << "Sequence:01,65", Outcome::Refused},
        {"entry 00", rows(2) << "Sequence:00", Outcome::Refused},
        {"entry xx", rows(2) << "Sequence:xx", Outcome::Refused},
        {"a later good sequence",
         rows(2) << "Sequence:99"
                 << "Sequence:01",
         Outcome::Read},
    };
    // A refused file must always say why, so every Refused case also needs a non-empty error.
    for (const Case& c : cases) {
        const auto result = SPIDataFile::read(lines(c.file));
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        if (c.outcome == Outcome::Refused) {
            EXPECT_FALSE(result.error.isEmpty()) << c.what;
        }
    }
}

// Bytes 0x20 to 0xFF give 224 characters, below the 255-character limit, so left(255) keeps the
// whole note. "€" lies outside Latin-1 and survives only because the file is written and read as
// Windows-1252.
TEST(SPIDataFile, EveryCharacterOfTheCodePageReadsBackAsWritten) {
    QString note;
    for (int byte = 0x20; byte < 0x100; ++byte)
        note += fromWindows1252(QByteArray(1, char(byte)));
    const std::vector<TGridRecord> page{{"01", "7", note}, {"", "", "€ and ü"}};
    const auto result = SPIDataFile::read(SPIDataFile::write(page, ""));
    ASSERT_EQ(result.outcome, Outcome::Read);
    EXPECT_EQ(result.page.rows[0].Comments, note.left(255));
    EXPECT_EQ(result.page.rows[1].Comments, "€ and ü");
}

// Each test gets a fresh temporary folder, removed with the fixture. put() asserts that the whole
// byte array was written, so a short write stops the test.
class SpiPageFile : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // 128 rows at every limit: 129 bytes of Data, the editor's largest delay 60000 and
    // 255-character notes.
    static std::vector<TGridRecord> fullPage() {
        return std::vector<TGridRecord>(
            128, TGridRecord{repeated("5A", 129), "60000", repeated("n", 255, "")});
    }
    QTemporaryDir dir;
};

TEST_F(SpiPageFile, SavesAndLoadsThePage) {
    // save writes what write() builds, so the file must match ExampleFile byte for byte.
    ASSERT_TRUE(SPIDataFile::save(path("page.txt"), ExamplePage, "01").ok);
    EXPECT_EQ(contents(path("page.txt")), ExampleFile);
    const auto result = SPIDataFile::load(path("page.txt"));
    ASSERT_EQ(result.outcome, Outcome::Read);
    EXPECT_EQ(result.page.rows, ExamplePage);
    const auto full = SPIDataFile::read(SPIDataFile::write(fullPage(), repeated("64", 64)));
    ASSERT_EQ(full.outcome, Outcome::Read);
    EXPECT_EQ(full.page.rows, fullPage());
    // Each full row line is 660 bytes: 6 for the delay and comma, 386 for the Data, 11 + 255 for
    // the notes and 2 for the line end. 128 of them come to 84,480 bytes, under the 86,016
    // checked.
    EXPECT_LT(SPIDataFile::write(fullPage(), repeated("64", 64)).size(), 84 * 1024);
    const auto missing = SPIDataFile::load(path("none.txt"));
    EXPECT_EQ(missing.outcome, Outcome::NotRead);
    // A missing file gives NotRead and an error that starts with the bare file name, not its path.
    EXPECT_TRUE(missing.error.startsWith("none.txt was not opened"));
}

// A save that stops part-way fails, names the file and the reason, and leaves the page file
// that was there as it was.
TEST_F(SpiPageFile, ASaveThatStopsPartWayKeepsTheOldFile) {
    const QByteArray page = SPIDataFile::write(fullPage(), "01");
    // Two size limits: 1000 bytes stops the save early, and one byte short of the full page stops
    // it at its very last byte.
    for (const qint64 limit : {qint64{1000}, page.size() - 1}) {
        put(path("page.txt"), ExampleFile);
        SafeFile::Outcome saved;
        {
            // The limit holds only inside this block, so the put() before it and the reads after
            // it are not limited. active() must be true, or the save would not be stopped at all.
            const FileSizeLimit sizeLimit(static_cast<rlim_t>(limit));
            ASSERT_TRUE(sizeLimit.active());
            saved = SPIDataFile::save(path("page.txt"), fullPage(), "01");
        }
        EXPECT_FALSE(saved.ok) << limit;
        // The message names only the file name and the system's reason text.
        EXPECT_EQ(saved.message, "page.txt was not saved: File too large");
        EXPECT_EQ(contents(path("page.txt")), ExampleFile);
        // No other file may be left in the folder after the failed save.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.txt"});
    }
}

} // namespace
