// The LED drivers' register export as a file: exact bytes of the title and register lines
// (blocks in file order, CR LF after every line, two upper-case hex digits), a save that replaces
// an older longer file whole, and a write stopped part-way that leaves the old file.

#include "panels/led/LedRegisterExport.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelmora;
using LedRegisterExport::Block;

namespace {
// Checks LedRegisterExport, which turns blocks, each a start register with its values, into a
// title line and one line per register, and its save, which writes that text to a path and reports
// an Outcome carrying ok and message. The helpers read and write files directly through QFile.
// fileBytes returns a marker text for a file it cannot open, so a missing file does not pass for
// empty or expected contents. The save tests check both the bytes left in the file and that the
// directory holds only the target afterwards.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opened and every byte was written, so a short seed file fails the ASSERT
// before the save is tried.
bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

TEST(LedRegisterExport, TitleThenOneLinePerRegisterInBlockOrder) {
    // Register numbers count up from each block's start, 0x1A then 0x1B, and the lower-case input
    // 0x0f comes out as 0F.
    const Block blocks[] = {{0x00, {0x91, 0x05}}, {0x1A, {0xE0, 0x0f}}, {0xFE, {0x1E}}};
    EXPECT_EQ(LedRegisterExport::text(QStringLiteral("PCA9685 Data File"), blocks).toStdString(),
              "PCA9685 Data File\r\n"
              "Register[0x00] = 0x91\r\n"
              "Register[0x01] = 0x05\r\n"
              "Register[0x1A] = 0xE0\r\n"
              "Register[0x1B] = 0x0F\r\n"
              "Register[0xFE] = 0x1E\r\n");
    // No blocks still gives the title and its CR LF.
    EXPECT_EQ(LedRegisterExport::text(QStringLiteral("T"), {}).toStdString(), "T\r\n");
}

TEST(LedRegisterExport, SaveReplacesALongerFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("regs.txt"));
    ASSERT_TRUE(put(path, QByteArray(4000, 'x')));
    const Block blocks[] = {{0x10, {0xAB}}};
    const SafeFile::Outcome saved = LedRegisterExport::save(path, QStringLiteral("T"), blocks);
    EXPECT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_EQ(fileBytes(path).toStdString(), "T\r\nRegister[0x10] = 0xAB\r\n");
    // Only the target is listed, so the save leaves no side file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("regs.txt")});
}

TEST(LedRegisterExport, AWriteStoppedPartWayLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("regs.txt"));
    const QByteArray old = "the file that was there\r\n";
    ASSERT_TRUE(put(path, old));
    std::vector<std::uint8_t> values(0x46, 0x5A);
    const Block blocks[] = {{0x00, values}};
    // Half of this size becomes a file-size limit that the save must hit part-way.
    const auto size = LedRegisterExport::text(QStringLiteral("PCA9685 Data File"), blocks).size();
    SafeFile::Outcome saved;
    {
        // The limit lasts only for this scope, so the checks below run with it lifted.
        const FileSizeLimit limit(static_cast<rlim_t>(size / 2));
        ASSERT_TRUE(limit.active());
        saved = LedRegisterExport::save(path, QStringLiteral("PCA9685 Data File"), blocks);
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.message.toStdString(), "regs.txt was not saved: File too large");
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("regs.txt")});
}
