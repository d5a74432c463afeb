// Reading and saving image files on disk: saves never destroy the file that was there, and say
// truthfully whether they succeeded; the readers' open rules and size limits.

#include "images/ImageFile.h"
#include "images/ImageDialogs.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MemImage;

namespace {

Bytes fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

class ImageFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImageFile, SaveWritesTheExactBytes) {
    const Bytes image = ImageTest::randomImage(256, 1);
    const SaveResult s = saveImageFile(path("a.hex"), Format::Hex, MemVariant::Small, image);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(fileBytes(path("a.hex")), HexImage::write(image).bytes);
}

TEST_F(ImageFile, SavingA256ByteBinOverA1KbFileLeaves256Bytes) {
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(1024, 0x11)).ok);
    ASSERT_TRUE(saveImageFile(path("a.bin"), Format::Bin, MemVariant::Small, Bytes(256, 0x22)).ok);
    EXPECT_EQ(fileBytes(path("a.bin")), Bytes(256, 0x22));
}

TEST_F(ImageFile, SaveKeepsThePermissionsOfTheFileItReplaces) {
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(16, 1)).ok);
    ASSERT_EQ(chmod(QFile::encodeName(path("a.bin")).constData(), 0640), 0);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(32, 2)).ok);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path("a.bin")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fileBytes(path("a.bin")), Bytes(32, 2));
}

TEST_F(ImageFile, SaveIntoAMissingFolderFailsTruthfully) {
    const SaveResult s = saveFileBytes(path("no/such/folder/a.bin"), Bytes(16, 0));
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("no/such/folder/a.bin")));
}

TEST_F(ImageFile, SaveOverAFolderFailsTruthfully) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const SaveResult s = saveFileBytes(path("sub"), Bytes(16, 0));
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(QFileInfo(path("sub")).isDir());
}

TEST_F(ImageFile, FailedWriteLeavesThePreviousFileWhole) {
    // A file size limit makes the write of the new contents fail half-way (EFBIG): the old file
    // must still be there, whole, and the save must say it failed.
    const Bytes old = ImageTest::randomImage(2048, 2);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), old).ok);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult s = saveFileBytes(path("a.bin"), Bytes(65536, 0x00));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(s.ok);
    EXPECT_FALSE(s.message.isEmpty());
    EXPECT_EQ(fileBytes(path("a.bin")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")})
        << "no temporary file left";
}

TEST_F(ImageFile, SaveRefusesAnImageTheFormatCannotHold) {
    ASSERT_TRUE(saveFileBytes(path("a.mem"), Bytes(10, 7)).ok);
    const SaveResult s =
        saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, Bytes(4096, 0));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message.toStdString(), "this format cannot hold an image of this size");
    EXPECT_EQ(fileBytes(path("a.mem")), Bytes(10, 7));
}

TEST_F(ImageFile, SaveOverAReadOnlyFileFailsAndKeepsIt) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(16, 1)).ok);
    ASSERT_TRUE(QFile::setPermissions(path("a.bin"), QFileDevice::ReadOwner));
    const SaveResult s = saveFileBytes(path("a.bin"), Bytes(32, 2));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(fileBytes(path("a.bin")), Bytes(16, 1));
}

TEST_F(ImageFile, LoadReadsEveryFormat) {
    const Bytes image = ImageTest::randomImage(2048, 3);
    for (const Format f : {Format::Bin, Format::Hex, Format::Mem, Format::Csv}) {
        const QString p = path("img.") + QString::fromLatin1(extension(f).data(), 3);
        ASSERT_TRUE(saveImageFile(p, f, MemVariant::Small, image,
                                  {.deviceAddress = 0xA2, .pageSize = 8, .writeTimeMs = 5})
                        .ok);
        Bytes grid(2048, 0);
        const ReadResult r = loadImageFile(p, f, MemVariant::Small, grid);
        ASSERT_TRUE(r.ok()) << describe(r);
        EXPECT_TRUE(grid == image) << extension(f);
    }
}

TEST_F(ImageFile, LoadOfAMissingFile) {
    Bytes grid(256, 0x5A);
    const ReadResult r = loadImageFile(path("missing.bin"), Format::Bin, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::CannotOpen);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(grid == Bytes(256, 0x5A));
}

TEST_F(ImageFile, SmallMemReaderNeedsReadWriteAndCreatesNothing) {
    Bytes grid(256, 0x5A);
    const ReadResult r = loadImageFile(path("missing.mem"), Format::Mem, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::CannotOpen);
    EXPECT_EQ(r.message, "Failed to open or create file");
    EXPECT_FALSE(QFileInfo::exists(path("missing.mem")));
    EXPECT_EQ(openRuleFor(Format::Mem, MemVariant::Small), OpenRule::ReadWriteShared);
    EXPECT_EQ(openRuleFor(Format::Mem, MemVariant::LargeKelmora), OpenRule::ReadOnly);
    EXPECT_EQ(openRuleFor(Format::Bin, MemVariant::Small), OpenRule::ReadOnly);
}

TEST_F(ImageFile, SmallMemReaderRefusesAReadOnlyFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens any file for writing";
    }
    ASSERT_TRUE(saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, Bytes(256, 1)).ok);
    ASSERT_TRUE(QFile::setPermissions(path("a.mem"), QFileDevice::ReadOwner));
    Bytes grid(256, 0x5A);
    const ReadResult r = loadImageFile(path("a.mem"), Format::Mem, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::CannotOpen);
    EXPECT_EQ(r.message, "Failed to open or create file");
    EXPECT_TRUE(grid == Bytes(256, 0x5A));
}

TEST_F(ImageFile, LoadingASmallMemLeavesTheFileUnchanged) {
    ASSERT_TRUE(saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, Bytes(256, 1)).ok);
    const Bytes before = fileBytes(path("a.mem"));
    Bytes grid(256, 0);
    ASSERT_TRUE(loadImageFile(path("a.mem"), Format::Mem, MemVariant::Small, grid).ok());
    EXPECT_EQ(fileBytes(path("a.mem")), before);
}

TEST_F(ImageFile, BinaryReadersReadNoMoreThanTheyNeed) {
    // A 3 MB .bin in a 256-byte window: read at most N + 1 bytes, report it as truncated.
    ASSERT_TRUE(saveFileBytes(path("big.bin"), ImageTest::counting(3 << 20)).ok);
    const FileBytes fb =
        readFileBytes(path("big.bin"), readLimit(Format::Bin, MemVariant::Small, 256));
    EXPECT_EQ(fb.bytes.size(), 257u);
    EXPECT_TRUE(fb.beyondLimit);
    Bytes grid(256, 0);
    const ReadResult r = loadImageFile(path("big.bin"), Format::Bin, MemVariant::Small, grid);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.truncated);
    EXPECT_TRUE(grid == ImageTest::counting(256));
}

TEST_F(ImageFile, TextFileFarBeyondAnyImageIsRefused) {
    const std::size_t limit = readLimit(Format::Hex, MemVariant::Small, 16);
    Bytes junk(limit + 1, '\n');
    ASSERT_TRUE(saveFileBytes(path("big.hex"), junk).ok);
    Bytes grid(16, 0x5A);
    const ReadResult r = loadImageFile(path("big.hex"), Format::Hex, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::FileTooLarge);
    EXPECT_TRUE(grid == Bytes(16, 0x5A));
    junk.pop_back();
    ASSERT_TRUE(saveFileBytes(path("big.hex"), junk).ok);
    EXPECT_TRUE(loadImageFile(path("big.hex"), Format::Hex, MemVariant::Small, grid).ok())
        << "exactly the limit";
}
