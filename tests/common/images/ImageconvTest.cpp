// The converter tool: conversions, exit codes and messages.

#include "images/ImageFile.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MemImage;

namespace {

// What one run of the tool left behind. exitCode stays -1 when the child did not finish within the
// wait or did not exit normally, so a test expecting 0, 1 or 2 fails instead of matching a
// leftover value.
struct ToolRun {
    int exitCode = -1;
    // Everything the child wrote to standard error, compared whole or searched for a phrase;
    // standard output is never read.
    std::string err;
};

// Each test gets its own temporary folder, removed with the fixture. Every run of the tool starts
// with that folder as its working directory, so relative names such as "sub/x.mem" land inside it.
class Imageconv : public ::testing::Test {
protected:
    // Without the folder every path() below would name nothing, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Starts the tool at IMAGECONV_PATH with the arguments as given and waits up to 30 seconds. A
    // run that does not finish records a failure and returns the default ToolRun.
    ToolRun run(QStringList args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(IMAGECONV_PATH), args);
        ToolRun r;
        if (!p.waitForFinished(30000)) {
            ADD_FAILURE() << "imageconv did not finish";
            return r;
        }
        // A crash or kill gives no usable exit code, so it becomes -1, which no test expects.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = p.readAllStandardError().toStdString();
        return r;
    }
    // A file that does not exist or cannot be opened reads as empty Bytes. Comparing two outputs
    // that were both never written would therefore pass, and the exit code checks beside the
    // comparisons cover that.
    Bytes bytes(const char* name) {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray a = f.readAll();
        return Bytes(a.begin(), a.end());
    }
    QTemporaryDir dir;
};

} // namespace

// A chain bin → hex → mem → csv → bin. Each step's output is compared with what the library writer
// makes of the same image, and the last step with the start, so the tool neither adds nor drops
// bytes on the way. --size 0x1000 is taken as hex: it has to equal the 4096 used in the other
// steps for the .csv to match.
TEST_F(Imageconv, ConvertsThroughEveryFormatAndBack) {
    const Bytes image = ImageTest::randomImage(4096, 21);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), image).ok);
    EXPECT_EQ(run({"--size", "4096", path("a.bin"), path("b.hex")}).exitCode, 0);
    EXPECT_EQ(bytes("b.hex"), HexImage::write(image).bytes);
    // --address A2, --page-size 32 and --write-time 10 must reach the .mem header as deviceAddress
    // 0xA2, pageSize 32 and writeTimeMs 10, which the comparison with LargeMemImage::write below
    // checks.
    EXPECT_EQ(run({"--size", "4096", "--address", "A2", "--page-size", "32", "--write-time", "10",
                   path("b.hex"), path("c.mem")})
                  .exitCode,
              0);
    EXPECT_EQ(bytes("c.mem"), LargeMemImage::write(
                                  image, {.deviceAddress = 0xA2, .pageSize = 32, .writeTimeMs = 10})
                                  .bytes);
    EXPECT_EQ(run({"--size", "0x1000", path("c.mem"), path("d.csv")}).exitCode, 0);
    EXPECT_EQ(bytes("d.csv"), CsvImage::write(image).bytes);
    EXPECT_EQ(run({"--size", "4096", path("d.csv"), path("e.bin")}).exitCode, 0);
    EXPECT_EQ(bytes("e.bin"), image);
}

// A 256-byte small .mem with settings A6/16/7 is converted to .mem with nothing but --size. It
// must come out byte for byte the same, so the header settings are taken from the input and the
// small layout is chosen at this size.
TEST_F(Imageconv, MemSettingsCarryOverAndSmallLayoutBySize) {
    const Bytes image = ImageTest::randomImage(256, 22);
    ASSERT_TRUE(saveFileBytes(path("a.mem"),
                              SmallMemImage::write(
                                  image, {.deviceAddress = 0xA6, .pageSize = 16, .writeTimeMs = 7})
                                  .bytes)
                    .ok);
    EXPECT_EQ(run({"--size", "256", path("a.mem"), path("b.mem")}).exitCode, 0);
    EXPECT_EQ(bytes("b.mem"), bytes("a.mem"));
    // One file name only, with --mem large at size 256: the tool must answer with the usage exit
    // code 2.
    EXPECT_EQ(run({"--size", "256", "--mem", "large", path("a.bin.mem")}).exitCode, 2);
}

TEST_F(Imageconv, PardunesLargeMemRulesAndFill) {
    const Bytes image = ImageTest::randomImage(1024, 23);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), image).ok);
    // Pardune's EEPROM window writes LargeMemImage from 1 KB on.
    EXPECT_EQ(
        run({"--size", "1024", "--program", "pardune", path("a.bin"), path("b.mem")}).exitCode, 0);
    // With --program pardune and no settings given, the header written holds device address 0xA0,
    // page size 0 and write time 0.
    EXPECT_EQ(bytes("b.mem"),
              LargeMemImage::write(image, {.deviceAddress = 0xA0, .pageSize = 0, .writeTimeMs = 0})
                  .bytes);
    // Pardune refuses a large .mem shorter than 26 + N; Kelmora loads it partly.
    const ToolRun refused =
        run({"--size", "2048", "--program", "pardune", path("b.mem"), path("c.bin")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("shorter than header and image"), std::string::npos) << refused.err;
    EXPECT_FALSE(QFile::exists(path("c.bin")));
    // The same file read with --mem large and no --program loads what it has, warns and exits 0.
    const ToolRun partly =
        run({"--size", "2048", "--mem", "large", "--fill", "00", path("b.mem"), path("c.bin")});
    EXPECT_EQ(partly.exitCode, 0);
    EXPECT_NE(partly.err.find("warning"), std::string::npos);
    // The 1024 loaded bytes come first, then 0x00 from --fill for the 1024 the file did not cover;
    // --fill sets the grid the read starts from.
    Bytes expected = image;
    expected.resize(2048, 0x00);
    EXPECT_EQ(bytes("c.bin"), expected);
}

TEST_F(Imageconv, BadInputIsRefusedWithItsReasonAndWritesNothing) {
    ASSERT_TRUE(saveFileBytes(
                    path("bad.hex"),
                    ImageTest::bytesOf(":10000000000102030405060708090A0B0C0D0E0F78\r\nhello\r\n"))
                    .ok);
    // An out.bin already present, three bytes of 9; a refused read must leave it as it was.
    ASSERT_TRUE(saveFileBytes(path("out.bin"), Bytes(3, 9)).ok);
    const ToolRun r = run({"--size", "256", path("bad.hex"), path("out.bin")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Invalid Hex File"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_EQ(bytes("out.bin"), Bytes(3, 9)) << "the existing output is kept";

    // A .csv field that is no hex byte is refused with its text quoted in the message.
    ASSERT_TRUE(saveFileBytes(path("bad.csv"), ImageTest::bytesOf("00,XY\r\n")).ok);
    const ToolRun c = run({"--size", "16", path("bad.csv"), path("out.bin")});
    EXPECT_EQ(c.exitCode, 1);
    EXPECT_NE(c.err.find("\"XY\""), std::string::npos) << c.err;

    // An input that does not exist stops the run with exit 1.
    const ToolRun missing = run({"--size", "16", path("missing.bin"), path("out.hex")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
}

TEST_F(Imageconv, ReadsAReadOnlySmallMem) {
    // The windows' small .mem reader wants write access; the tool does not.
    if (geteuid() == 0) {
        // Root may open the file for writing despite its mode, so the read-only case cannot be
        // made.
        GTEST_SKIP() << "root opens any file for writing";
    }
    const Bytes image = ImageTest::randomImage(128, 24);
    ASSERT_TRUE(saveFileBytes(path("a.mem"), SmallMemImage::write(image, {}).bytes).ok);
    // Only the owner may read and no one may write, so a reader that opens its input for writing
    // would fail here.
    ASSERT_TRUE(QFile::setPermissions(path("a.mem"), QFileDevice::ReadOwner));
    EXPECT_EQ(run({"--size", "128", path("a.mem"), path("b.bin")}).exitCode, 0);
    EXPECT_EQ(bytes("b.bin"), image);
}

// 100 bytes for a 256-byte device is a partial input. Under --strict that is an error with exit 1;
// with -q the same run prints nothing to standard error.
TEST_F(Imageconv, StrictRefusesPartialInput) {
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(100, 1)).ok);
    EXPECT_EQ(run({"--size", "256", "--strict", path("a.bin"), path("b.hex")}).exitCode, 1);
    EXPECT_EQ(run({"--size", "256", "-q", path("a.bin"), path("b.hex")}).err, "");
}

// A damaged .hex file (cut at a line end, cut inside a checksum, a wrong checksum, empty) is an
// error under --strict and a warning without it, each naming the file and the fault; nothing is
// written under --strict.
TEST_F(Imageconv, DamagedHexIsAnErrorUnderStrictAndAWarningWithout) {
    // Two 16-byte data records. row1 carries no line end, so the cases can cut it where they need.
    const std::string row0 = ":10000000000102030405060708090A0B0C0D0E0F78\r\n";
    const std::string row1 = ":10001000101112131415161718191A1B1C1D1E1F68";
    const struct {
        const char* file;
        std::string text;
        const char* fault;
    } cases[] = {
        {"cut.hex", row0 + row1 + "\r\n",
         "the file is damaged: it ends without an end record after line 2, as if cut short"},
        {"cutsum.hex", row0 + row1.substr(0, row1.size() - 1),
         "the file is damaged: line 2 ends before its checksum"},
        {"sum.hex", row0 + row1.substr(0, row1.size() - 2) + "69\r\n:00000001FF\r\n",
         "the file is damaged: line 2 has the checksum \"69\", its bytes give 68"},
        {"empty.hex", "", "the file is damaged: it holds no records"},
    };
    for (const auto& c : cases) {
        const QString in = path(c.file);
        ASSERT_TRUE(saveFileBytes(in, ImageTest::bytesOf(c.text)).ok);
        const std::string shown = in.toStdString();
        // Removed first, so the existence check after the strict run sees this case's output and
        // not the last case's.
        QFile::remove(path("out.bin"));
        const ToolRun strict = run({"--size", "256", "--strict", in, path("out.bin")});
        EXPECT_EQ(strict.exitCode, 1) << c.file;
        // The whole message is fixed: "imageconv: ", the path as given, ": ", the fault and "
        // (--strict)".
        EXPECT_EQ(strict.err, "imageconv: " + shown + ": " + c.fault + " (--strict)\n");
        EXPECT_FALSE(QFile::exists(path("out.bin"))) << c.file;
        // Without --strict the same file is a warning with exit 0, and a full 256-byte output is
        // written.
        const ToolRun lenient = run({"--size", "256", in, path("out.bin")});
        EXPECT_EQ(lenient.exitCode, 0) << c.file;
        EXPECT_EQ(lenient.err, "imageconv: warning: " + shown + ": " + c.fault + "\n");
        EXPECT_EQ(bytes("out.bin").size(), 256u) << c.file;
    }
    // Comment lines after the end record are no damage, and a second image there is not read.
    ASSERT_TRUE(
        saveFileBytes(
            path("pic.hex"),
            ImageTest::bytesOf(row0 + ":00000001FF\r\n;PIC16F886\r\n;CRC=2D41\r\n" + row1 + "\r\n"))
            .ok);
    // After the end record come comment lines and one more data record. None of them counts as
    // damage or is read, even under --strict.
    const ToolRun pic = run({"--size", "256", "--strict", path("pic.hex"), path("pic.bin")});
    EXPECT_EQ(pic.exitCode, 0);
    EXPECT_EQ(pic.err, "");
    // Only row0 lands: bytes 0 to 15 hold 0..15, and the other 240 stay at 0xFF, the value a .hex
    // read starts from.
    Bytes expected(256, 0xFF);
    for (std::size_t i = 0; i < 16; ++i)
        expected[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(bytes("pic.bin"), expected);
}

// 131072 bytes is more than a .mem can carry. The save fails with exit 1, the exact message names
// the output, and no file is left.
TEST_F(Imageconv, OutputTheFormatCannotHold) {
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(131072, 1)).ok);
    const ToolRun r = run({"--size", "131072", path("a.bin"), path("b.mem")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "imageconv: " + path("b.mem").toStdString() +
                         " was not saved: this format cannot hold an image of this size\n");
    EXPECT_FALSE(QFile::exists(path("b.mem")));
}

// A 1 MiB image lies beyond 16-bit addresses, so the .hex needs extended address records. The
// written file must equal HexImage::write and must read back to the same bytes.
TEST_F(Imageconv, ImagesAbove64KbGoToHexWithExtendedAddressesAndBack) {
    const Bytes image = ImageTest::randomImage(1 << 20, 25);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), image).ok);
    EXPECT_EQ(run({"--size", "0x100000", path("a.bin"), path("b.hex")}).exitCode, 0);
    EXPECT_EQ(bytes("b.hex"), HexImage::write(image).bytes);
    EXPECT_EQ(run({"--size", "0x100000", path("b.hex"), path("c.bin")}).exitCode, 0);
    EXPECT_EQ(bytes("c.bin"), image);
}

// A write that fails part-way: the tool says so, names the file and the reason, exits with 1 and
// leaves the file that was there as it was. The child runs under a file size limit.
TEST_F(Imageconv, OutputStoppedPartWayKeepsTheOldFile) {
    // A 64 KiB image against a child limit of 32768 bytes per file, so every one of the four
    // outputs stops part-way.
    const Bytes image = ImageTest::randomImage(65536, 26);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), image).ok);
    for (const char* out : {"old.hex", "old.csv", "old.mem", "old.bin"}) {
        SCOPED_TRACE(out);
        const Bytes old = ImageTest::bytesOf("the file that was there\n");
        ASSERT_TRUE(saveFileBytes(path(out), old).ok);
        QProcess p;
        // Runs in the child before the tool starts. With SIGXFSZ ignored, a write past
        // RLIMIT_FSIZE fails with EFBIG instead of killing the process, so the tool can report
        // "File too large" and exit 1. The soft and hard limits are both 32768.
        p.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{32768, 32768};
            setrlimit(RLIMIT_FSIZE, &small);
        });
        p.start(QStringLiteral(IMAGECONV_PATH), {"--size", "65536", path("a.bin"), path(out)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  "imageconv: " + path(out).toStdString() + " was not saved: File too large\n");
        // The old content must survive the failed save unchanged.
        EXPECT_EQ(bytes(out), old);
    }
    // a.bin plus the four old.* files make five; a sixth would be a temporary file left behind by
    // a failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5) << "no temporary file left";
}

// Every message that names a file names it as the user gave it, folders and all.
TEST_F(Imageconv, MessagesNameThePathAsGiven) {
    // b8.bin is 16 bytes, a full device for --size 16; short.bin is 8 bytes, half of one; sub is
    // an existing folder.
    ASSERT_TRUE(saveFileBytes(path("b8.bin"), Bytes(16, 8)).ok);
    ASSERT_TRUE(saveFileBytes(path("short.bin"), Bytes(8, 8)).ok);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Each case gives arguments relative to the temporary folder, the exit code, and the first
    // line expected on standard error. They cover a missing output folder, paths through "..", a
    // missing input, a short input's warning, and two names without an image extension, one of
    // them a folder.
    const struct {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{"--size", "16", "b8.bin", "notadir/x.hex"},
         1,
         "imageconv: notadir/x.hex was not saved: No such file or directory\n"},
        {{"--size", "16", "./sub/../b8.bin", "sub/../sub/x.mem"}, 0, ""},
        {{"--size", "16", "sub/missing.bin", "x.hex"},
         1,
         "imageconv: sub/missing.bin: cannot open the file: No such file or directory\n"},
        {{"--size", "16", "./short.bin", "x.hex"},
         0,
         "imageconv: warning: ./short.bin: loaded; the file is shorter than the device, the rest "
         "of the image is unchanged\n"},
        {{"--size", "16", "sub/x.txt", "x.hex"},
         2,
         "imageconv: \"sub/x.txt\" has no image extension (.bin, .hex, .mem or .csv)\n"},
        {{"--size", "16", "b8.bin", "sub"},
         2,
         "imageconv: \"sub\" has no image extension (.bin, .hex, .mem or .csv)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The first line: a usage error goes on with the usage.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
    }
}

TEST_F(Imageconv, InputThatIsNoFileIsRefusedWithoutReadingIt) {
    // A named pipe: opening it to read would wait for a writer, so the 30-second wait would run
    // out unless the tool refuses by file type before reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.bin")).constData(), 0600), 0);
    const ToolRun pipe = run({"--size", "256", path("pipe.bin"), path("out.hex")});
    EXPECT_EQ(pipe.exitCode, 1);
    EXPECT_NE(pipe.err.find("not a regular file"), std::string::npos) << pipe.err;
    // resize makes a 16 GiB (1 << 34 bytes) file without writing its data. The tool must refuse it
    // by its size, with exit 1 and no output.
    QFile sparse(path("sparse.hex"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(qint64{1} << 34));
    sparse.close();
    const ToolRun big = run({"--size", "256", path("sparse.hex"), path("out.bin")});
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_NE(big.err.find("more than the"), std::string::npos) << big.err;
    EXPECT_FALSE(QFile::exists(path("out.bin")));
}

// Every usage error exits with 2, and --help with 0.
TEST_F(Imageconv, UsageErrors) {
    EXPECT_EQ(run({}).exitCode, 2);
    EXPECT_EQ(run({"--help"}).exitCode, 0);
    EXPECT_EQ(run({path("a.bin"), path("b.hex")}).exitCode, 2); // no size
    EXPECT_EQ(run({"--size", "100", path("a.bin"), path("b.hex")}).exitCode,
              2); // not a multiple of 16
    EXPECT_EQ(run({"--size", "x", path("a.bin"), path("b.hex")}).exitCode, 2);
    EXPECT_EQ(run({"--size", "256", path("a.txt"), path("b.hex")}).exitCode,
              2);                                                 // no image extension
    EXPECT_EQ(run({"--size", "256", path("a.bin")}).exitCode, 2); // one file
    // An unknown option.
    EXPECT_EQ(run({"--size", "256", "--bogus", path("a.bin"), path("b.hex")}).exitCode, 2);
    // 1FF does not fit in one byte.
    EXPECT_EQ(run({"--size", "256", "--fill", "1FF", path("a.bin"), path("b.hex")}).exitCode, 2);
    // An unknown program name.
    EXPECT_EQ(run({"--size", "256", "--program", "x", path("a.bin"), path("b.hex")}).exitCode, 2);
    // The usage error names its reason on standard error.
    const ToolRun r = run({"--size", "256", path("a.txt"), path("b.hex")});
    EXPECT_NE(r.err.find("has no image extension"), std::string::npos) << r.err;
}
