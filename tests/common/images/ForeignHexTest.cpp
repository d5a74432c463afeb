// .hex files written by other tools (GNU objcopy, srec_cat) read to the same bytes: committed
// fixtures, and files made by the tools at test time when they are installed.

#include "images/ImageFile.h"
#include "images/MemImage.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace MemImage;

namespace {

Bytes fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return {};
    }
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

QString fixture(const char* name) {
    return QStringLiteral(IMAGES_FIXTURE_DIR "/") + QString::fromLatin1(name);
}

// The image a window of n bytes shows after reading `hex`: .hex readers start from all FF.
Bytes readHex(const Bytes& hex, std::size_t n, ReadResult* result = nullptr) {
    Bytes grid(n, 0x5A);
    const ReadResult r = HexImage::read(hex, grid);
    EXPECT_TRUE(r.ok()) << describe(r);
    EXPECT_EQ(r.flaw, ReadFlaw::None) << r.message; // a whole file of another tool is no damage
    if (result != nullptr) {
        *result = r;
    }
    return grid;
}

Bytes placed(const Bytes& bin, std::size_t n, std::size_t at) {
    Bytes image(n, 0xFF);
    std::copy(bin.begin(), bin.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    return image;
}

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace

TEST(ForeignHexFixtures, ObjcopyReadsToTheSameBytes) {
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    ASSERT_EQ(bin.size(), 1024u);
    EXPECT_TRUE(readHex(fileBytes(fixture("pattern1k_objcopy.hex")), 1024) == bin);
}

TEST(ForeignHexFixtures, SrecCatReadsToTheSameBytes) {
    // srec_cat starts with an extended linear address record ":020000040000FA", whose payload a
    // reader that ignores record types would store at addresses 0 and 1.
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    EXPECT_TRUE(readHex(fileBytes(fixture("pattern1k_srec_cat.hex")), 1024) == bin);
}

TEST(ForeignHexFixtures, ObjcopyWithStartRecordAtOffset) {
    // objcopy --change-addresses 0x100 adds ":0400000300000100F8" (start segment address).
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    EXPECT_TRUE(readHex(fileBytes(fixture("pattern1k_at100_objcopy.hex")), 2048) ==
                placed(bin, 2048, 0x100));
}

TEST(ForeignHexFixtures, SrecCatAtOffset) {
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    EXPECT_TRUE(readHex(fileBytes(fixture("pattern1k_at200_srec_cat.hex")), 2048) ==
                placed(bin, 2048, 0x200));
}

TEST(ForeignHexFixtures, StartAddressRecordsAtAddress0AreSkipped) {
    // Both end with a start address record at address 0 (objcopy ":0400000300001234B3", srec_cat
    // ":0400000512345678E3"); stored as data, it would overwrite the image's first 4 bytes.
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    EXPECT_TRUE(readHex(fileBytes(fixture("pattern1k_start03_objcopy.hex")), 1024) == bin);
    EXPECT_TRUE(readHex(fileBytes(fixture("pattern1k_start05_srec_cat.hex")), 1024) == bin);
}

TEST(ForeignHexFixtures, TooSmallDeviceIsRefusedNotCorrupted) {
    // The objcopy file at 0x100 holds data up to 0x4FF: a 1 KB window refuses it ("Invalid Hex
    // File Address") and keeps its grid.
    Bytes grid(1024, 0x5A);
    const ReadResult r = HexImage::read(fileBytes(fixture("pattern1k_at100_objcopy.hex")), grid);
    EXPECT_EQ(r.error, ReadError::InvalidHexAddress);
    EXPECT_TRUE(grid == Bytes(1024, 0x5A));
}

TEST(ForeignHexFixtures, OurHexReadByUsIsTheSameAsTheirs) {
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    const WriteResult ours = HexImage::write(bin);
    ASSERT_TRUE(ours.ok());
    EXPECT_TRUE(readHex(ours.bytes, 1024) ==
                readHex(fileBytes(fixture("pattern1k_objcopy.hex")), 1024));
}

class ForeignHexTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString makeBin(std::size_t n, unsigned seed) {
        const QString p = path("image.bin");
        image = ImageTest::randomImage(n, seed);
        EXPECT_TRUE(saveFileBytes(p, image).ok);
        return p;
    }
    QTemporaryDir dir;
    Bytes image;
};

TEST_F(ForeignHexTools, Objcopy64Kb) {
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (objcopy.isEmpty()) {
        GTEST_SKIP() << "objcopy not installed";
    }
    const QString bin = makeBin(65536, 11);
    ASSERT_TRUE(run(objcopy, {"-I", "binary", "-O", "ihex", bin, path("o.hex")}));
    EXPECT_TRUE(readHex(fileBytes(path("o.hex")), 65536) == image);
}

TEST_F(ForeignHexTools, ObjcopyAtOffsetInLargerWindow) {
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (objcopy.isEmpty()) {
        GTEST_SKIP() << "objcopy not installed";
    }
    const QString bin = makeBin(4096, 12);
    ASSERT_TRUE(run(objcopy, {"-I", "binary", "-O", "ihex", "--change-addresses", "0x3000", bin,
                              path("o.hex")}));
    EXPECT_TRUE(readHex(fileBytes(path("o.hex")), 32768) == placed(image, 32768, 0x3000));
}

TEST_F(ForeignHexTools, SrecCat64Kb) {
    const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    if (srec.isEmpty()) {
        GTEST_SKIP() << "srec_cat not installed (apt-get install srecord)";
    }
    const QString bin = makeBin(65536, 13);
    ASSERT_TRUE(run(srec, {bin, "-Binary", "-Output", path("s.hex"), "-Intel"}));
    EXPECT_TRUE(readHex(fileBytes(path("s.hex")), 65536) == image);
}

TEST_F(ForeignHexTools, SrecCat255ByteRecordsAndCrLf) {
    const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    if (srec.isEmpty()) {
        GTEST_SKIP() << "srec_cat not installed (apt-get install srecord)";
    }
    const QString bin = makeBin(8192, 14);
    ASSERT_TRUE(run(srec, {bin, "-Binary", "-Output", path("s.hex"), "-Intel", "-Output_Block_Size",
                           "255", "-Line_Termination", "CRLF"}));
    EXPECT_TRUE(readHex(fileBytes(path("s.hex")), 8192) == image);
}

TEST_F(ForeignHexTools, ObjcopyStartAddresses) {
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    if (objcopy.isEmpty()) {
        GTEST_SKIP() << "objcopy not installed";
    }
    const QString bin = makeBin(2048, 16);
    // A start below 1 MB gives a type 03 record, a higher one a type 05 record.
    for (const char* start : {"0x1234", "0x12345678"}) {
        ASSERT_TRUE(
            run(objcopy, {"-I", "binary", "-O", "ihex", "--set-start", start, bin, path("o.hex")}));
        EXPECT_TRUE(readHex(fileBytes(path("o.hex")), 2048) == image) << start;
    }
}

TEST_F(ForeignHexTools, SrecCatStartAddress) {
    const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    if (srec.isEmpty()) {
        GTEST_SKIP() << "srec_cat not installed (apt-get install srecord)";
    }
    const QString bin = makeBin(2048, 17);
    ASSERT_TRUE(run(srec, {bin, "-Binary", "-execution-start-address", "0x12345678", "-Output",
                           path("s.hex"), "-Intel"}));
    EXPECT_TRUE(readHex(fileBytes(path("s.hex")), 2048) == image);
}

TEST_F(ForeignHexTools, SrecCatReadsOurHex) {
    // The other direction: srec_cat converts our .hex (FF rows left out) back to the image.
    const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    if (srec.isEmpty()) {
        GTEST_SKIP() << "srec_cat not installed (apt-get install srecord)";
    }
    image = ImageTest::randomImage(4096, 15);
    const WriteResult w = HexImage::write(image);
    ASSERT_TRUE(saveFileBytes(path("ours.hex"), w.bytes).ok);
    ASSERT_TRUE(run(srec, {path("ours.hex"), "-Intel", "-fill", "0xFF", "0", "4096", "-Output",
                           path("back.bin"), "-Binary"}));
    EXPECT_TRUE(fileBytes(path("back.bin")) == image);
}

// An end record after an extended address record whose base lies beyond the image: the end
// record carries no data, so nothing of it falls outside the image. The file reads as its data
// record, as objcopy and srec_cat read it.
TEST_F(ForeignHexTools, EndRecordAfterABaseBeyondTheImage) {
    const std::string data = ":10000000000102030405060708090A0B0C0D0E0F78\r\n";
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"linear.hex", data + ":020000040001F9\r\n:00000001FF\r\n"},  // base 0x10000
        {"segment.hex", data + ":020000021000EC\r\n:00000001FF\r\n"}, // base 0x10000
        {"far.hex", data + ":02000004FFFFFC\r\n:00000001FF\r\n"},     // base 0xFFFF0000
    };
    Bytes expected(256, 0xFF);
    for (std::uint8_t i = 0; i < 16; ++i) {
        expected[i] = i;
    }
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("objcopy"));
    const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(readHex(ImageTest::bytesOf(f.text), 256) == expected);
        const QString hex = path(f.name);
        ASSERT_TRUE(saveFileBytes(hex, ImageTest::bytesOf(f.text)).ok);
        const Bytes data16(expected.begin(), expected.begin() + 16);
        if (!objcopy.isEmpty()) {
            ASSERT_TRUE(run(objcopy, {"-I", "ihex", "-O", "binary", hex, path("o.bin")}));
            EXPECT_TRUE(fileBytes(path("o.bin")) == data16) << "objcopy reads it otherwise";
        }
        if (!srec.isEmpty()) {
            ASSERT_TRUE(run(srec, {hex, "-Intel", "-Output", path("s.bin"), "-Binary"}));
            EXPECT_TRUE(fileBytes(path("s.bin")) == data16) << "srec_cat reads it otherwise";
        }
    }
}

namespace {
const std::string kEndRecord = ":00000001FF";
} // namespace

// A real file cut at every byte: no piece short of its end record reads as a whole file. Each
// is refused or reported damaged; only the pieces that hold the end record read clean, and read
// as the whole file does.
TEST(ForeignHexCut, NoPieceOfARealFilePassesAsWhole) {
    const Bytes file = fileBytes(fixture("pattern1k_objcopy.hex"));
    ASSERT_FALSE(file.empty());
    const std::string text(file.begin(), file.end());
    const std::size_t endRecord = text.rfind(kEndRecord);
    ASSERT_NE(endRecord, std::string::npos);
    Bytes whole(1024, 0x5A);
    ASSERT_TRUE(HexImage::read(file, whole).ok());
    ASSERT_EQ(whole, fileBytes(fixture("pattern1k.bin")));
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        Bytes image(1024, 0x5A);
        const ReadResult r = HexImage::read(ConstBytes(file).first(cut), image);
        if (cut >= endRecord + kEndRecord.size()) {
            EXPECT_TRUE(r.ok() && r.flaw == ReadFlaw::None && image == whole) << "cut at " << cut;
        } else {
            EXPECT_TRUE(!r.ok() || r.flaw != ReadFlaw::None) << "cut at " << cut << " passed";
        }
    }
}

// Files of other tools with comments after the end record (as one PIC compiler writes them) and
// a second image pasted after the end record read as the first image alone, as objcopy reads
// them.
TEST(ForeignHexAfterEnd, EndRecordEndsTheFile) {
    const Bytes bin = fileBytes(fixture("pattern1k.bin"));
    const Bytes objcopy = fileBytes(fixture("pattern1k_objcopy.hex"));
    ASSERT_EQ(bin.size(), 1024u);
    Bytes withComments = objcopy;
    for (const char* line : {";PIC16F886\r\n", ";CRC=5A3C\r\n"}) {
        const Bytes b = ImageTest::bytesOf(line);
        withComments.insert(withComments.end(), b.begin(), b.end());
    }
    Bytes twoImages = objcopy;
    const Bytes second = fileBytes(fixture("pattern1k_at200_srec_cat.hex"));
    twoImages.insert(twoImages.end(), second.begin(), second.end());
    for (const Bytes* file : {&withComments, &twoImages}) {
        Bytes image(4096, 0x5A);
        const ReadResult r = HexImage::read(*file, image);
        ASSERT_TRUE(r.ok()) << describe(r);
        EXPECT_EQ(r.flaw, ReadFlaw::None) << r.message;
        Bytes expected(4096, 0xFF);
        std::copy(bin.begin(), bin.end(), expected.begin());
        EXPECT_TRUE(image == expected);
    }
}
