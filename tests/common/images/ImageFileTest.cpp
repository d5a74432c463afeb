// Reading and saving image files on disk: saves never destroy the file that was there, and say
// truthfully, naming the file, whether they succeeded; the readers' open rules, and what they
// refuse before reading (pipes, devices, folders, files beyond any image).

#include "images/ImageFile.h"
#include "images/ImageDialogs.h"
#include "support/FullDisk.h"
#include "support/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace MemImage;

namespace {

// Any open failure returns an empty vector without failing the test, so a file that was never
// written compares as empty.
Bytes fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// Each test gets its own temporary directory, which is removed together with the QTemporaryDir.
class ImageFile : public ::testing::Test {
protected:
    // An ASSERT failing in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImageFile, SaveWritesTheExactBytes) {
    const Bytes image = ImageTest::randomImage(256, 1);
    const SaveResult s = saveImageFile(path("a.hex"), Format::Hex, MemVariant::Small, image);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // The file's bytes equal the writer's output, so saving adds nothing to the encoded image.
    EXPECT_EQ(fileBytes(path("a.hex")), HexImage::write(image).bytes);
}

// The save replaces the file rather than writing over it in place: no 768-byte tail of 0x11 is
// left after the 256 new bytes.
TEST_F(ImageFile, SavingA256ByteBinOverA1KbFileLeaves256Bytes) {
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(1024, 0x11)).ok);
    ASSERT_TRUE(saveImageFile(path("a.bin"), Format::Bin, MemVariant::Small, Bytes(256, 0x22)).ok);
    EXPECT_EQ(fileBytes(path("a.bin")), Bytes(256, 0x22));
}

// The replacement takes the old file's permission bits: 0640, set before the second save, is still
// there after it.
TEST_F(ImageFile, SaveKeepsThePermissionsOfTheFileItReplaces) {
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(16, 1)).ok);
    ASSERT_EQ(chmod(QFile::encodeName(path("a.bin")).constData(), 0640), 0);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), Bytes(32, 2)).ok);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path("a.bin")).constData(), &st), 0);
    // Masking with 07777 keeps only the permission, setuid, setgid and sticky bits, dropping the
    // file-type bits from st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fileBytes(path("a.bin")), Bytes(32, 2));
}

TEST_F(ImageFile, SaveIntoAMissingFolderFailsTruthfully) {
    const SaveResult s = saveFileBytes(path("no/such/folder/a.bin"), Bytes(16, 0));
    EXPECT_FALSE(s.ok);
    // The message names the file by its base name, not its path, and no file or folder is created.
    EXPECT_TRUE(s.message.startsWith("a.bin was not saved: ")) << s.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("no/such/folder/a.bin")));
}

TEST_F(ImageFile, SaveOverAFolderFailsTruthfully) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const SaveResult s = saveFileBytes(path("sub"), Bytes(16, 0));
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(QFileInfo(path("sub")).isDir());
}

// Every writer, small files (which sit in the write buffer until the end) and large ones.
struct WriterCase {
    const char* name;
    Format format;
    MemVariant variant;
    std::size_t size;
};
// One case per writer and size. The names are both the target file names and the trace labels. The
// .mem cases pair each variant with a size: 2048 for Small, 4096 for LargeKelmora, 65536 for
// LargePardune.
const WriterCase kWriters[] = {
    {"a.bin", Format::Bin, MemVariant::Small, 256},
    {"b.bin", Format::Bin, MemVariant::Small, 65536},
    {"a.hex", Format::Hex, MemVariant::Small, 256},
    {"b.hex", Format::Hex, MemVariant::Small, 65536},
    {"a.mem", Format::Mem, MemVariant::Small, 2048},
    {"b.mem", Format::Mem, MemVariant::LargeKelmora, 4096},
    {"c.mem", Format::Mem, MemVariant::LargePardune, 65536},
    {"a.csv", Format::Csv, MemVariant::Small, 256},
    {"b.csv", Format::Csv, MemVariant::Small, 65536},
};
const MemSettings kSettings{.deviceAddress = 0xA2, .pageSize = 16, .writeTimeMs = 5};

TEST_F(ImageFile, EveryWriterStoppedByAFileSizeLimitKeepsTheOldFile) {
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        const QString target = path(c.name);
        const Bytes oldImage = ImageTest::randomImage(c.size, 2);
        ASSERT_TRUE(saveImageFile(target, c.format, c.variant, oldImage, kSettings).ok);
        const Bytes old = fileBytes(target);
        const Bytes image = ImageTest::randomImage(c.size, 3);
        // write() gives the exact bytes the save would put on disk. Halving them puts the stop
        // inside the write: for the 256-byte .bin the limit is 128.
        const std::size_t newSize = write(c.format, c.variant, image, kSettings).bytes.size();
        SaveResult s;
        {
            // The new contents stop half-way with EFBIG.
            const FileSizeLimit limit(newSize / 2);
            // The limit lives only inside this block, so the checks and later cases run without
            // it. active() guards against a limit that could not be set, which would let the test
            // pass without testing anything.
            ASSERT_TRUE(limit.active());
            s = saveImageFile(target, c.format, c.variant, image, kSettings);
        }
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.message.toStdString(), std::string(c.name) + " was not saved: File too large");
        EXPECT_EQ(fileBytes(target), old);
        // After case k (counting from 0), exactly k + 1 target files exist; a leftover temporary
        // file would raise the count.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1 + (&c - kWriters))
            << "no temporary file left";
    }
}

TEST_F(ImageFile, EveryWriterOnAFullDiskKeepsTheOldFile) {
    // A small tmpfs gives a real ENOSPC; mounting it needs privileges, so the test is skipped
    // without them.
    SmallTmpfs disk(128);
    if (!disk.mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs privileges";
    }
    for (const WriterCase& c : kWriters) {
        SCOPED_TRACE(c.name);
        const QString target = disk.filePath(QString::fromLatin1(c.name));
        const Bytes old = ImageTest::bytesOf("the file that was there\r\n");
        // Removing the filler frees the space the previous case filled, so the old file can be
        // written.
        QFile::remove(disk.filePath(QStringLiteral(".filler")));
        ASSERT_TRUE(saveFileBytes(target, old).ok);
        const Bytes image = ImageTest::randomImage(c.size, 4);
        const std::size_t newSize = write(c.format, c.variant, image, kSettings).bytes.size();
        // The disk is filled with half the new size as the argument, so the save runs out of space
        // part way.
        ASSERT_TRUE(disk.fillUpTo(static_cast<qint64>(newSize / 2)));
        const SaveResult s = saveImageFile(target, c.format, c.variant, image, kSettings);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.message.toStdString(),
                  std::string(c.name) + " was not saved: No space left on device");
        EXPECT_EQ(fileBytes(target), old);
        // Removing the target keeps its space from counting against the next case.
        QFile::remove(target);
    }
}

TEST_F(ImageFile, SaveFileBytesStoppedPartWayKeepsTheOldFile) {
    const Bytes old = ImageTest::randomImage(2048, 2);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), old).ok);
    // Both a 4096-byte and a 65536-byte save stop at the 1024-byte limit, and only a.bin is left
    // in the folder.
    for (const std::size_t size : {std::size_t{4096}, std::size_t{65536}}) {
        SaveResult s;
        {
            const FileSizeLimit limit(1024);
            s = saveFileBytes(path("a.bin"), Bytes(size, 0x00));
        }
        EXPECT_FALSE(s.ok) << size;
        EXPECT_EQ(s.message.toStdString(), "a.bin was not saved: File too large");
        EXPECT_EQ(fileBytes(path("a.bin")), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")})
            << "no temporary file left";
    }
}

TEST_F(ImageFile, SaveRefusesAnImageTheFormatCannotHold) {
    ASSERT_TRUE(saveFileBytes(path("a.mem"), Bytes(10, 7)).ok);
    // A Small .mem cannot hold 4096 bytes, so the save is refused and the 10-byte file stays as it
    // was.
    const SaveResult s =
        saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, Bytes(4096, 0));
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message.toStdString(),
              "a.mem was not saved: this format cannot hold an image of this size");
    EXPECT_EQ(fileBytes(path("a.mem")), Bytes(10, 7));
}

TEST_F(ImageFile, SaveOverAReadOnlyFileFailsAndKeepsIt) {
    // File permissions do not stop root, so the refused write could not be shown.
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
        // Every extension here has three characters, so taking three from extension(f) gives the
        // whole extension.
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
    // The grid is pre-filled with 0x5A so that any write by a refused load would show.
    Bytes grid(256, 0x5A);
    const ReadResult r = loadImageFile(path("missing.bin"), Format::Bin, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::CannotOpen);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(grid == Bytes(256, 0x5A));
}

TEST_F(ImageFile, SmallMemReaderNeedsReadWriteAndCreatesNothing) {
    Bytes grid(256, 0x5A);
    // A Small .mem is opened read-write and shared (openRuleFor below), yet opening a missing file
    // creates nothing. The other rules shown are read-only.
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
    // Since reading a Small .mem needs write access, a file the owner may only read is refused.
    ASSERT_TRUE(saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, Bytes(256, 1)).ok);
    ASSERT_TRUE(QFile::setPermissions(path("a.mem"), QFileDevice::ReadOwner));
    Bytes grid(256, 0x5A);
    const ReadResult r = loadImageFile(path("a.mem"), Format::Mem, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::CannotOpen);
    EXPECT_EQ(r.message, "Failed to open or create file");
    EXPECT_TRUE(grid == Bytes(256, 0x5A));
}

// Opening the file read-write does not change it.
TEST_F(ImageFile, LoadingASmallMemLeavesTheFileUnchanged) {
    ASSERT_TRUE(saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, Bytes(256, 1)).ok);
    const Bytes before = fileBytes(path("a.mem"));
    Bytes grid(256, 0);
    ASSERT_TRUE(loadImageFile(path("a.mem"), Format::Mem, MemVariant::Small, grid).ok());
    EXPECT_EQ(fileBytes(path("a.mem")), before);
}

TEST_F(ImageFile, BinaryFilesOfALargerWindowLoadInPart) {
    // A 64 KB .bin in a 256-byte window: the first 256 bytes, reported as truncated.
    ASSERT_TRUE(saveFileBytes(path("big.bin"), ImageTest::counting(65536)).ok);
    Bytes grid(256, 0);
    const ReadResult r = loadImageFile(path("big.bin"), Format::Bin, MemVariant::Small, grid);
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_TRUE(r.truncated);
    EXPECT_TRUE(grid == ImageTest::counting(256));
}

// What the readers refuse before reading a byte: a pipe (which would block the window until
// someone writes to it), a device (which never ends), a folder, and a file larger than any
// image of its format; the image is unchanged.
TEST_F(ImageFile, ReadersRefuseWhatIsNoImageFileBeforeReadingIt) {
    // mkfifo makes a named pipe.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // /dev/zero stands for a device; the three things are refused by kind before any read.
    const QString things[] = {path("pipe"), QStringLiteral("/dev/zero"), path("folder")};
    for (const Format f : {Format::Bin, Format::Hex, Format::Mem, Format::Csv}) {
        // Both variants are run because open rules and size limits depend on the variant.
        for (const MemVariant v : {MemVariant::Small, MemVariant::LargeKelmora}) {
            for (const QString& thing : things) {
                SCOPED_TRACE(thing.toStdString() + " as ." + std::string(extension(f)));
                Bytes grid(1024, 0x5A);
                const ReadResult r = loadImageFile(thing, f, v, grid);
                EXPECT_EQ(r.error, ReadError::NotRegularFile);
                EXPECT_EQ(describe(r), "the file was not read: it is not a regular file (a folder, "
                                       "a device or a pipe)");
                EXPECT_TRUE(grid == Bytes(1024, 0x5A));
            }
            // A sparse file one byte beyond the limit: refused by its size, none of it read.
            const std::size_t limit = fileLimit(f, v, 1024);
            QFile sparse(path("sparse"));
            ASSERT_TRUE(sparse.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(sparse.resize(static_cast<qint64>(limit) + 1));
            sparse.close();
            Bytes grid(1024, 0x5A);
            const ReadResult r = loadImageFile(path("sparse"), f, v, grid);
            EXPECT_EQ(r.error, ReadError::FileTooLarge) << extension(f);
            EXPECT_NE(describe(r).find("bytes a file of this kind can hold"), std::string::npos)
                << describe(r);
            EXPECT_TRUE(grid == Bytes(1024, 0x5A));
        }
    }
    // A really large sparse file (4 GB) is refused as quickly.
    QFile huge(path("huge.bin"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 4 << 30 bytes is 4 GiB.
    ASSERT_TRUE(huge.resize(qint64{4} << 30));
    huge.close();
    Bytes grid(65536, 0x5A);
    EXPECT_EQ(loadImageFile(path("huge.bin"), Format::Bin, MemVariant::Small, grid).error,
              ReadError::FileTooLarge);
}

TEST_F(ImageFile, LimitsAllowTheLargestWindowsFileAndNoMore) {
    // The file of the largest window of a format loads in a smaller window.
    EXPECT_EQ(fileLimit(Format::Bin, MemVariant::Small, 16), std::size_t{1} << 20);
    EXPECT_EQ(fileLimit(Format::Mem, MemVariant::Small, 16), 24u + 65536);
    EXPECT_EQ(fileLimit(Format::Mem, MemVariant::LargeKelmora, 4096), 26u + 65536);
    EXPECT_EQ(fileLimit(Format::Bin, MemVariant::Small, 16u << 20), 16u << 20);
    // A 64 KiB .mem of the large variant loads into a 4096-byte window, reported as truncated.
    ASSERT_TRUE(saveImageFile(path("64k.mem"), Format::Mem, MemVariant::LargeKelmora,
                              ImageTest::counting(65536))
                    .ok);
    Bytes grid(4096, 0);
    const ReadResult r =
        loadImageFile(path("64k.mem"), Format::Mem, MemVariant::LargeKelmora, grid);
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_TRUE(r.truncated);

    // Exactly the limit is read; one byte more is not.
    const std::size_t limit = fileLimit(Format::Hex, MemVariant::Small, 16);
    // The file holds nothing but newlines, exactly the limit of them.
    Bytes junk(limit, '\n');
    ASSERT_TRUE(saveFileBytes(path("big.hex"), junk).ok);
    Bytes hexGrid(16, 0x5A);
    EXPECT_TRUE(loadImageFile(path("big.hex"), Format::Hex, MemVariant::Small, hexGrid).ok());
    // One byte over the limit: refused by size, with both counts in the message and the grid
    // unchanged.
    junk.push_back('\n');
    ASSERT_TRUE(saveFileBytes(path("big.hex"), junk).ok);
    hexGrid.assign(16, 0x5A);
    const ReadResult refused =
        loadImageFile(path("big.hex"), Format::Hex, MemVariant::Small, hexGrid);
    EXPECT_EQ(refused.error, ReadError::FileTooLarge);
    EXPECT_EQ(describe(refused), "the file was not read: it holds " + std::to_string(limit + 1) +
                                     " bytes, more than the " + std::to_string(limit) +
                                     " bytes a file of this kind can hold");
    EXPECT_TRUE(hexGrid == Bytes(16, 0x5A));
}

// A new image read from a file (the converter's way: a .bin goes straight into the image) is what
// loadImageFile() makes of an image of `fill`.
TEST_F(ImageFile, NewImageFromAFileIsTheLoadIntoAFilledImage) {
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.bin")).constData(), 0600), 0);
    ASSERT_TRUE(saveFileBytes(path("short.bin"), ImageTest::counting(100)).ok);
    ASSERT_TRUE(saveFileBytes(path("exact.bin"), ImageTest::counting(256)).ok);
    ASSERT_TRUE(saveFileBytes(path("long.bin"), ImageTest::counting(4096)).ok);
    ASSERT_TRUE(
        saveImageFile(path("a.hex"), Format::Hex, MemVariant::Small, ImageTest::counting(128)).ok);
    ASSERT_TRUE(
        saveImageFile(path("a.mem"), Format::Mem, MemVariant::Small, ImageTest::counting(128)).ok);
    // For each case, the expected result is loadImageFile into a 256-byte grid filled with 0x5A.
    // loadNewImage, given the same size and fill, must match it in error, flags, message and
    // bytes. The cases are a short, an exact and a long .bin, a missing file, a pipe, a .hex and a
    // .mem.
    for (const char* name :
         {"short.bin", "exact.bin", "long.bin", "missing.bin", "pipe.bin", "a.hex", "a.mem"}) {
        SCOPED_TRACE(name);
        // Every name here has a known extension, so the optional is never empty.
        const Format f = *formatFromFileName(name);
        Bytes expected(256, 0x5A);
        const ReadResult want = loadImageFile(path(name), f, MemVariant::Small, expected);
        QByteArray image;
        const ReadResult got = loadNewImage(path(name), f, MemVariant::Small, 256, 0x5A, image);
        EXPECT_EQ(got.error, want.error);
        EXPECT_EQ(got.partial, want.partial);
        EXPECT_EQ(got.truncated, want.truncated);
        EXPECT_EQ(got.message, want.message);
        EXPECT_EQ(Bytes(image.begin(), image.end()), expected);
    }
}

// A file read in pieces comes whole and in order, in pieces no larger than asked; what is no
// file, or too large a file, is refused before any piece is handed over; the taker may stop.
TEST_F(ImageFile, FilesReadInPiecesComeWholeAndInOrder) {
    // 3500 bytes in pieces of at most 1000 arrive as 1000, 1000, 1000 and 500.
    const Bytes bytes = ImageTest::randomImage(3500, 7);
    ASSERT_TRUE(saveFileBytes(path("a.bin"), bytes).ok);
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.bin")).constData(), 0600), 0);
    Bytes got;
    std::vector<qsizetype> sizes;
    // The taker returns true to ask for the next piece.
    const auto collect = [&](QByteArrayView piece) {
        got.insert(got.end(), piece.begin(), piece.end());
        sizes.push_back(piece.size());
        return true;
    };
    SafeFile::Head h =
        SafeFile::readPieces(path("a.bin"), 3500, collect, SafeFile::Access::ReadOnly, 1000);
    EXPECT_TRUE(h.ok());
    EXPECT_EQ(h.bytesRead, 3500);
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(sizes, (std::vector<qsizetype>{1000, 1000, 1000, 500}));

    sizes.clear();
    // A taker returning false stops the read after one piece, and the read still counts as ok.
    h = SafeFile::readPieces(
        path("a.bin"), 3500, [&](QByteArrayView piece) { return collect(piece) && false; },
        SafeFile::Access::ReadOnly, 1000);
    EXPECT_TRUE(h.ok());
    EXPECT_EQ(sizes, (std::vector<qsizetype>{1000}));

    // A max one byte under the size gives TooLarge, the pipe NotRegularFile, the missing file
    // CannotOpen. None of them reaches the taker, and each message starts with the file name and
    // "was not opened: ".
    for (const auto& [name, max, failure] :
         {std::tuple{"a.bin", 3499, SafeFile::ReadFailure::TooLarge},
          std::tuple{"pipe.bin", 3500, SafeFile::ReadFailure::NotRegularFile},
          std::tuple{"missing.bin", 3500, SafeFile::ReadFailure::CannotOpen}}) {
        SCOPED_TRACE(name);
        sizes.clear();
        h = SafeFile::readPieces(path(name), max, collect);
        EXPECT_EQ(h.failure, failure);
        EXPECT_TRUE(h.message.startsWith(QString::fromLatin1(name) + " was not opened: "));
        EXPECT_TRUE(sizes.empty());
    }
}

// A .hex file of many pieces (the converter's 4 MB image: 11 MB of text) reads in one pass to
// its image; one refused in a later piece gives the line and text of its fault and leaves the
// new image all `fill`, and the grid of loadImageFile() as it was.
TEST_F(ImageFile, LargeHexFilesReadInOnePass) {
    // 4 << 20 bytes is 4 MiB.
    constexpr std::size_t n = std::size_t{4} << 20;
    const Bytes image = ImageTest::randomImage(n, 11);
    ASSERT_TRUE(saveImageFile(path("big.hex"), Format::Hex, MemVariant::Small, image).ok);
    QByteArray loaded;
    ReadResult r = loadNewImage(path("big.hex"), Format::Hex, MemVariant::Small, n, 0x00, loaded);
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_FALSE(r.partial);
    EXPECT_FALSE(r.truncated);
    EXPECT_TRUE(Bytes(loaded.begin(), loaded.end()) == image);

    // Line 200,000 (some 9 MB into the file) loses its colon.
    QFile file(path("big.hex"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    qsizetype at = 0;
    for (int line = 1; line < 200000; ++line) {
        at = text.indexOf('\n', at) + 1;
    }
    // The check puts the fault beyond 8 MiB, well past the first pieces of the read.
    ASSERT_GT(at, qsizetype{8} << 20);
    // The line runs up to its '\r', since the writer ends lines with CR LF.
    const QByteArray line = text.mid(at, text.indexOf('\r', at) - at);
    text[at] = '#';
    ASSERT_TRUE(saveFileBytes(path("bad.hex"), Bytes(text.begin(), text.end())).ok);
    r = loadNewImage(path("bad.hex"), Format::Hex, MemVariant::Small, n, 0x00, loaded);
    EXPECT_EQ(r.error, ReadError::InvalidHexLine);
    EXPECT_EQ(r.line, 200000u);
    // The error text is the line's first 24 characters, here '#' and 23 more, with "..." added
    // when the line is longer.
    EXPECT_EQ(r.text, "#" + line.mid(1, 23).toStdString() + (line.size() > 24 ? "..." : ""));
    // A refused file leaves the new image all fill (0x00), even though earlier lines were valid.
    EXPECT_TRUE(Bytes(loaded.begin(), loaded.end()) == Bytes(n, 0x00));
    Bytes grid(n, 0x5A);
    r = loadImageFile(path("bad.hex"), Format::Hex, MemVariant::Small, grid);
    EXPECT_EQ(r.error, ReadError::InvalidHexLine);
    EXPECT_EQ(r.line, 200000u);
    // The refused load leaves the grid all 0x5A.
    EXPECT_TRUE(grid == Bytes(n, 0x5A));
}
