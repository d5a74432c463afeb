// Expert page files, the sequence text and the rules that build a stored frame from a row.

#include "pages/ExpertDataFile.h"
#include "support/FullDisk.h"
#include "ui/core/SequenceText.h"
#include "ui/core/Windows1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace kelmora;

namespace {

using Outcome = ExpertDataFile::Outcome;

// Tests the expert page file format in memory and on disk, along with the sequence text helpers
// and the Windows-1252 conversion. ExpertDataFile::write turns grid rows and a sequence string
// into file bytes. read parses those bytes back into rows, rebuilt message records and sequence
// entries, or refuses them with an outcome and an error text. save and load carry the same bytes
// to and from disk, with file checks around them. The helpers build input lines in Windows-1252
// with CRLF ends, unless another end is passed.
QByteArray lines(const QStringList& text, const char* end = "\r\n") {
    QByteArray bytes;
    for (const QString& line : text)
        bytes += toWindows1252(line) + end;
    return bytes;
}

// Joins count copies of item, so repeated("5A", 3) gives 5A,5A,5A; an empty separator gives a
// plain run of characters, as used for notes.
QString repeated(const QString& item, int count, const QString& separator = ",") {
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << item;
    return parts.join(separator);
}

// Entries count 01 to 64 and then start again at 01, so each entry stays in range and only the
// count can make a sequence too long. Each entry takes three characters with its comma, so 64
// entries make 191 characters and 100 make 299.
QString sequenceOf(int count) {
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << QStringLiteral("%1").arg((i - 1) % 64 + 1, 2, 10, QLatin1Char('0'));
    return parts.join(',');
}

// The rows cover a write, a read, a row with notes alone, and notes with characters outside ASCII.
// The field order here is the grid's, which differs from the file order shown in the next test.
const std::vector<TGridRecord> SamplePage{
    {"A0", "Write", "00,10,20", "No", "5", "set the pointer"},
    {"A0", "Read", "FF,FF,FF", "Yes", "0", ""},
    {"", "", "", "", "", "a row with notes alone"},
    {"4E", "Write", "01", "Yes", "250", "Grüße, 5 €"},
};

// The file lists the address, direction, STOP answer and number before the data bytes. It adds
// Comments only where a row has notes and writes notes in Windows-1252, so ü is FC, ß is DF and €
// is 80. The sequence line comes last.
TEST(ExpertDataFile, WritesThePageLineByLine) {
    std::vector<TGridRecord> rows = SamplePage;
    rows.insert(rows.begin() + 2, TGridRecord{}); // an empty row is left out
    const QByteArray expected = QByteArray("Expert Mode Data File\r\n"
                                           "A0,Write,No,5,00,10,20,Comments: set the pointer\r\n"
                                           "A0,Read,Yes,0,FF,FF,FF\r\n"
                                           ",,,,,Comments: a row with notes alone\r\n"
                                           "4E,Write,Yes,250,01,Comments: Gr\xFC\xDF"
                                           "e, 5 \x80\r\n"
                                           "Sequence:01,02,04\r\n");
    EXPECT_EQ(ExpertDataFile::write(rows, "01,02,04"), expected);
}

TEST(ExpertDataFile, ReadsBackWhatItWrites) {
    // The sequence is given out of order to show that it is kept as written, not sorted.
    const auto result = ExpertDataFile::read(ExpertDataFile::write(SamplePage, "04,01,02"));
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    const ExpertDataFile::Page& page = result.page;
    EXPECT_EQ(page.rows, SamplePage);
    EXPECT_EQ(page.sequence, QString("04,01,02"));
    EXPECT_EQ(page.sequenceEntries, (std::vector<int>{4, 1, 2}));

    // The frames are rebuilt from the texts: a write without STOP, a read at the read address,
    // an empty record for the row with notes alone.
    EXPECT_EQ(page.records[1].frame(),
              (TAdapterFrame{0x01, 0x01, 0x00, 0x03, 0xA0, 0x00, 0x10, 0x20}));
    // Records count from 1, one per row. In these frames the byte before the address is the number
    // of data bytes (3, then 3 to read, then 1), and the read row's A0 appears as A1.
    EXPECT_EQ(page.records[2].frame(), (TAdapterFrame{0x01, 0x20, 0x00, 0x03, 0xA1}));
    EXPECT_EQ(page.records[3], TI2CMessage{});
    EXPECT_EQ(page.records[4].frame(), (TAdapterFrame{0x01, 0x00, 0x00, 0x01, 0x4E, 0x01}));
    // Index 5 lies past the four rows and holds an empty record.
    EXPECT_EQ(page.records[5], TI2CMessage{});
}

TEST(ExpertDataFile, AcceptsEachHeaderAndNothingElse) {
    const QStringList body{"A0,Write,Yes,0,01"};
    for (const char* header :
         {"Expert Mode Data File", "Ostrevan Data File", "TarveshNT Data File"})
        EXPECT_EQ(ExpertDataFile::read(lines(QStringList{header} + body)).outcome, Outcome::Read)
            << header;
    // The header must match exactly: a trailing space, a different case, an empty line or a
    // message line in its place is refused, and so is an empty input.
    for (const char* header : {"Expert Mode Data File ", "expert mode data file", "SPI Data File 2",
                               "", "A0,Write,Yes,0,01"})
        EXPECT_EQ(ExpertDataFile::read(lines(QStringList{header} + body)).outcome,
                  Outcome::InvalidHeader)
            << '"' << header << '"';
    EXPECT_EQ(ExpertDataFile::read(QByteArray()).outcome, Outcome::InvalidHeader);
}

TEST(ExpertDataFile, ReadsLinesEndedByLineFeedAlone) {
    const QStringList text{"Expert Mode Data File", "A0,Write,Yes,3,01,02", "Sequence:01"};
    const auto crlf = ExpertDataFile::read(lines(text));
    // The same text with bare LF ends must give the same rows and records as with CRLF, and the
    // last data field must carry no stray CR.
    const auto lf = ExpertDataFile::read(lines(text, "\n"));
    ASSERT_EQ(lf.outcome, Outcome::Read);
    EXPECT_EQ(lf.page.rows, crlf.page.rows);
    EXPECT_EQ(lf.page.records, crlf.page.records);
    EXPECT_EQ(lf.page.rows[0].DataString, "01,02");
    // A last line without its end is read as well.
    const auto open =
        ExpertDataFile::read(QByteArray("Expert Mode Data File\nA0,Write,Yes,3,01,02"));
    EXPECT_EQ(open.page.rows, crlf.page.rows);
}

TEST(ExpertDataFile, PassesOverCommentsAndBlankLinesAndTakesTheSequenceAnywhere) {
    // A line starting with // and lines that are empty or only spaces are skipped, and the
    // sequence line is taken even when it comes before the messages.
    const auto result =
        ExpertDataFile::read(lines({"Ostrevan Data File", "Sequence:01,10", "// first message",
                                    "   ", "", "A0,Write,Yes,0,01", "A0,Read,No,0,FF"}));
    ASSERT_EQ(result.outcome, Outcome::Read);
    EXPECT_EQ(result.page.rows.size(), 2u);
    EXPECT_EQ(result.page.sequenceEntries, (std::vector<int>{1, 10}));
    // Index 2 is the second message, because skipped lines make no record.
    EXPECT_EQ(result.page.records[2].Command, 0x21);

    // A file without a sequence line leaves the sequence to the window; without messages it
    // gives one empty row.
    const auto bare = ExpertDataFile::read(lines({"Expert Mode Data File"}));
    ASSERT_EQ(bare.outcome, Outcome::Read);
    // Without a sequence line the optional stays empty rather than holding an empty string, and a
    // page without messages still has one blank row.
    EXPECT_FALSE(bare.page.sequence.has_value());
    EXPECT_EQ(bare.page.rows, std::vector<TGridRecord>(1));
}

TEST(ExpertDataFile, RebuildsFramesByTheEditorsRules) {
    const auto result = ExpertDataFile::read(
        lines({"Expert Mode Data File", "A0,Read,Yes,0,FF,FF,FF",
               "A1,Read,Yes,0,FF",                      // typed with bit 0 set already
               "A0,Write,Yes,0," + repeated("5A", 59),  // 64-byte frame: one packet
               "A0,Write,Yes,0," + repeated("5A", 60),  // 65 bytes: two packets
               "A0,Write,Yes,0," + repeated("5A", 124), // three packets
               "A0,Write,No,0,"}));                     // no data bytes at all
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    const TMessageTable& records = result.page.records;
    // For a read, Count is the number of bytes to read, taken from the three FF placeholders.
    EXPECT_EQ(records[1].Count, 3);
    EXPECT_EQ(records[1].PacketCount, 1);
    EXPECT_EQ(records[2].SlaveAddress, 0xA1); // not 0xA2: another chip
    // A frame is five header bytes plus the data, cut into 64-byte packets: 5+59 = 64 is one
    // packet, 5+60 = 65 is two, and 5+124 = 129 is three.
    EXPECT_EQ(records[3].PacketCount, 1);
    EXPECT_EQ(records[4].PacketCount, 2);
    EXPECT_EQ(records[4].frame().size(), 65u);
    EXPECT_EQ(records[5].PacketCount, 3);
    // A write with no data bytes still gives a frame: the header alone, with a count of 0.
    EXPECT_EQ(records[6].frame(), (TAdapterFrame{0x01, 0x01, 0x00, 0x00, 0xA0}));
}

TEST(ExpertDataFile, ReadsNotesUpTo255Characters) {
    const QString notes = repeated("n", 300, "");
    const auto result = ExpertDataFile::read(
        lines({"Expert Mode Data File", "A0,Write,Yes,0,01,Comments: " + notes}));
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    // Notes longer than 255 characters are cut, not refused.
    EXPECT_EQ(result.page.rows[0].Comments, notes.left(255));
    // The sequence text is cut at 255 characters too, which is beyond 64 entries.
    EXPECT_EQ(ExpertDataFile::read(lines({"Expert Mode Data File", "Sequence:" + sequenceOf(100)}))
                  .outcome,
              Outcome::Refused);
}

// Each limit is tried from both sides. 64 messages and 129 data bytes pass, and one more of either
// is refused. The FF placeholders of a read count toward the same byte limit. Sequence entries
// must be two digits from 01 to 64, with at most 64 of them. The address must be hex within a
// byte, and Write or Read must match in case.
TEST(ExpertDataFile, RefusesWhatThePageCannotHold) {
    const QString header = "Expert Mode Data File";
    QStringList full{header};
    for (int i = 0; i < 64; ++i)
        full << "A0,Write,Yes,0,01";
    struct Case {
        const char* name;
        QStringList text;
        bool refused;
    } cases[] = {
        {"64 messages", full, false},
        {"65 messages", full + QStringList{"A0,Write,Yes,0,01"}, true},
        {"129 data bytes", {header, "A0,Write,Yes,0," + repeated("01", 129)}, false},
        {"130 data bytes", {header, "A0,Write,Yes,0," + repeated("01", 130)}, true},
        {"130 bytes to read", {header, "A0,Read,Yes,0," + repeated("FF", 130)}, true},
        {"64 sequence entries", {header, "Sequence:" + sequenceOf(64)}, false},
        {"65 sequence entries", {header, "Sequence:" + sequenceOf(65)}, true},
        {"sequence entry 00", {header, "Sequence:01,00,02"}, true},
        {"sequence entry 65", {header, "Sequence:65"}, true},
        {"sequence entry no number", {header, "Sequence:01,0x"}, true},
        {"sequence of one digit", {header, "Sequence:1,2"}, true},
        {"address no number", {header, "G0,Write,Yes,0,01"}, true},
        {"address beyond a byte", {header, "1A0,Write,Yes,0,01"}, true},
        {"empty address", {header, ",Write,Yes,0,01"}, true},
        {"data byte no number", {header, "A0,Write,Yes,0,01,G2"}, true},
        {"neither write nor read", {header, "A0,write,Yes,0,01"}, true},
        {"notes alone", {header, ",,,,,Comments: kept"}, false},
        {"no fields at all", {header, ",,,,"}, false},
    };
    for (const Case& c : cases) {
        const auto result = ExpertDataFile::read(lines(c.text));
        EXPECT_EQ(result.outcome, c.refused ? Outcome::Refused : Outcome::Read) << c.name;
        // Each refusal carries an error text, and each accepted page carries none.
        EXPECT_EQ(result.error.isEmpty(), !c.refused) << c.name;
    }
    EXPECT_EQ(ExpertDataFile::read(lines({header, "A0,Write,Yes,0,01,G2"})).error,
              "Line 2: '$G2' is not a valid integer value");
}

// Every byte from 0x20 up must survive decoding and encoding, including 0x80 to 0x9F, where
// Windows-1252 differs from Latin-1. A character with no Windows-1252 byte becomes ?.
TEST(ExpertDataFile, EveryByteOfTheCodePageReadsBackAsWritten) {
    QByteArray all;
    for (int b = 0x20; b < 0x100; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    EXPECT_EQ(fromWindows1252("\x80\x9F\xE9"), QString::fromUtf8("€Ÿé"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("中")), "?");
}

// Saving and opening page files on disk.
class ExpertPageFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A file that cannot be opened reads as empty.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An ASSERT inside a void helper stops only the helper, so a failed put is reported while the
    // calling test goes on.
    static void put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A full page: 64 messages of 129 bytes with 255 characters of notes.
    static std::vector<TGridRecord> fullPage() {
        // Every row sits at the accepted limits: 64 rows, 129 data bytes and 255 characters of
        // notes.
        return std::vector<TGridRecord>(64, TGridRecord{"A0", "Write", repeated("5A", 129), "No",
                                                        "65535", repeated("n", 255, "")});
    }
    QTemporaryDir dir;
};

TEST_F(ExpertPageFile, SavesAndLoadsThePage) {
    ASSERT_TRUE(ExpertDataFile::save(path("page.txt"), SamplePage, "01,04").ok);
    EXPECT_EQ(contents(path("page.txt")), ExpertDataFile::write(SamplePage, "01,04"));
    const auto result = ExpertDataFile::load(path("page.txt"));
    ASSERT_EQ(result.outcome, Outcome::Read) << result.error.toStdString();
    EXPECT_EQ(result.page.rows, SamplePage);
    // The largest page is far below the limit of what is read.
    EXPECT_LT(ExpertDataFile::write(fullPage(), sequenceOf(64)).size(), 48 * 1024);
}

// A save that stops part-way (a file size limit; a full disk where a tmpfs can be mounted) fails,
// names the file and the reason, and leaves the page file that was there as it was.
TEST_F(ExpertPageFile, ASaveThatStopsPartWayKeepsTheOldFile) {
    const QByteArray page = ExpertDataFile::write(fullPage(), "01");
    // 1000 stops the write early. One byte short of the page stops it at the very end, so a
    // failure on the final write is covered too.
    for (const qint64 limit : {qint64{1000}, page.size() - 1}) {
        put(path("page.txt"), "Expert Mode Data File\r\nA0,Write,Yes,0,01\r\n");
        const QByteArray old = contents(path("page.txt"));
        SafeFile::Outcome saved;
        {
            // The limit holds only inside this block, so the checks and the next put run without
            // it.
            const FileSizeLimit sizeLimit(static_cast<rlim_t>(limit));
            ASSERT_TRUE(sizeLimit.active());
            saved = ExpertDataFile::save(path("page.txt"), fullPage(), "01");
        }
        EXPECT_FALSE(saved.ok) << limit;
        EXPECT_EQ(saved.message, "page.txt was not saved: File too large");
        EXPECT_EQ(contents(path("page.txt")), old);
        // Only page.txt may remain, so the save must leave no partial or temporary file beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.txt"});
    }
    SmallTmpfs disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs privileges";
    const QString onDisk = disk.filePath("page.txt");
    put(onDisk, "Expert Mode Data File\r\n");
    // The old one-line file is in place, and the disk is filled so that the full page cannot be
    // saved.
    ASSERT_TRUE(disk.fillUpTo(8192));
    const SafeFile::Outcome saved = ExpertDataFile::save(onDisk, fullPage(), "01");
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, "page.txt was not saved: No space left on device");
    EXPECT_EQ(contents(onDisk), "Expert Mode Data File\r\n");
}

// What cannot be a page file is refused before a byte is read: a pipe (which would hold the
// window until someone writes to it), a device, a folder, a file beyond the largest page.
TEST_F(ExpertPageFile, RefusesWhatIsNoPageFileBeforeReadingIt) {
    // A pipe, a folder and an 8 GiB file are made in the folder. Resizing sets the file's size
    // without writing its bytes.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    QFile sparse(path("sparse.txt"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(qint64{8} << 30));
    sparse.close();
    const QString notAFile =
        "was not opened: it is not a regular file (a folder, a device or a pipe)";
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {path("pipe.txt"), "pipe.txt " + notAFile},
        {"/dev/zero", "zero " + notAFile},
        {path("folder.txt"), "folder.txt " + notAFile},
        {path("sparse.txt"), "sparse.txt was not opened: it holds 8589934592 bytes, more than "
                             "the 1048576 bytes a file of this kind can hold"},
        {path("missing.txt"), "missing.txt was not opened: No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto result = ExpertDataFile::load(c.file);
        // Each is refused as NotRead with the file's own name at the start of the message. A
        // missing file gets the system's error text.
        EXPECT_EQ(result.outcome, Outcome::NotRead) << c.file.toStdString();
        EXPECT_EQ(result.error, c.message);
    }
    // Up to the limit a file is read: comment lines fill it.
    QByteArray big = "Expert Mode Data File\r\nA0,Write,Yes,0,01\r\n";
    // Each comment line is 66 bytes. Lines are added while they fit, then spaces pad the file to
    // exactly MaxFileBytes, so the last line is blank and skipped.
    const QByteArray comment = "// " + QByteArray(61, 'c') + "\r\n";
    while (big.size() + comment.size() <= ExpertDataFile::MaxFileBytes)
        big += comment;
    big += QByteArray(ExpertDataFile::MaxFileBytes - big.size(), ' ');
    put(path("big.txt"), big);
    EXPECT_EQ(ExpertDataFile::load(path("big.txt")).outcome, Outcome::Read);
    // One byte past the limit is refused.
    put(path("big.txt"), big + " ");
    EXPECT_EQ(ExpertDataFile::load(path("big.txt")).outcome, Outcome::NotRead);
}

TEST(SequenceText, CellsBecomeTheSequence) {
    struct Case {
        QStringList cells;
        QString text;
        std::vector<int> entries;
    } cases[] = {
        {{"5", "", "0", "7"}, "05,07", {5, 7}},
        {{" 12 ", "", "", "64"}, "12,64", {12, 64}},
        {{"007", "00", "1"}, "07,01", {7, 1}},
        {{}, "", {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto sequence = SequenceText::fromCells(c.cells, &error);
        ASSERT_TRUE(sequence.has_value()) << c.cells.join('|').toStdString();
        EXPECT_EQ(sequence->text, c.text);
        EXPECT_EQ(sequence->entries, c.entries);
    }
    QString error;
    // 65 is refused, and the message carries a carriage return between its two parts.
    EXPECT_FALSE(SequenceText::fromCells({"1", "65"}, &error).has_value());
    EXPECT_EQ(error, "The maximum Msg #\ris 64 in the Sequencer");
}

TEST(SequenceText, EntriesAndDecimals) {
    EXPECT_EQ(SequenceText::entryCount(""), 0);
    EXPECT_EQ(SequenceText::entryCount("01"), 1);
    EXPECT_EQ(SequenceText::entryCount("01,02,10"), 3);
    // entryText counts from 1: entry 3 of 01,02,10 is 10.
    EXPECT_EQ(SequenceText::entryText("01,02,10", 3), "10");
    EXPECT_EQ(SequenceText::parseDecimal("250"), 250);
    EXPECT_EQ(SequenceText::parseDecimal(" 7"), 7);
    EXPECT_EQ(SequenceText::parseDecimal("-3"), -3);
    // A leading space is allowed but a trailing one is not. An empty text, a sign alone, an
    // exponent or an eleven-digit value is refused.
    for (const char* bad : {"", "7 ", "1e3", "99999999999", "-"})
        EXPECT_FALSE(SequenceText::parseDecimal(bad).has_value()) << bad;
}

} // namespace
