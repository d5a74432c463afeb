// The flash programmer reads its file through a buffer of at least 64 KB: Write All and Verify of
// a file of many pages make one read of the file for each 64 KB of it (and one that finds its
// end), each asking at least 64 KB, not one a page or a block. Every read call of this process
// passes through the test's own read(), which notes those of the image file with the length each
// asked, whatever code makes them.

#include "spi/tools/memory/SpiMemRig.h"

#include <QTemporaryDir>
#include <QTest>

#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace pardune;

namespace {

// The file whose reads are noted, and the length each of its reads asked.
struct FileReads {
    std::mutex lock;
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::size_t> asked;

    void watch(const QString& path) {
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        const std::scoped_lock hold(lock);
        device = st.st_dev;
        inode = st.st_ino;
        asked.clear();
    }
    std::vector<std::size_t> take() {
        const std::scoped_lock hold(lock);
        return std::exchange(asked, {});
    }
    void note(int fd, std::size_t count) {
        struct stat st {};
        if (inode == 0 || ::fstat(fd, &st) != 0)
            return;
        const std::scoped_lock hold(lock);
        if (st.st_ino == inode && st.st_dev == device)
            asked.push_back(count);
    }
};
FileReads fileReads;

// "8 reads asking 65536, 65536, ...": what the reads of the file were.
QByteArray said(const std::vector<std::size_t>& asked) {
    QByteArray text = QByteArray::number(qsizetype(asked.size())) + " reads asking";
    for (std::size_t i = 0; i < asked.size() && i < 4; ++i)
        text += (i ? ", " : " ") + QByteArray::number(qulonglong(asked[i]));
    return text + (asked.size() > 4 ? ", ..." : "");
}

// At least 64 KB a read: the 512 KB file in 8 reads, with one more that finds its end.
constexpr std::size_t LeastRead = 64 * 1024;
constexpr std::size_t MostReads = 512 / 64 + 1;

QByteArray readsFault(const char* command, const std::vector<std::size_t>& asked) {
    const bool small = std::any_of(asked.begin(), asked.end(),
                                   [](std::size_t count) { return count < LeastRead; });
    if (asked.empty() || small || asked.size() > MostReads)
        return QByteArray(command) + " read the 512 KB file in " + said(asked) +
               " (at most 9, each asking at least 65536)";
    return {};
}

} // namespace

// The process's read(): the kernel's, with the reads of the watched file noted.
extern "C" ssize_t read(int fd, void* buffer, std::size_t count) {
    fileReads.note(fd, count);
    return ssize_t(::syscall(SYS_read, fd, buffer, count));
}

class FlashFileReadsTest : public QObject {
    Q_OBJECT
private slots:
    void fewReadsOfTheFile();
};

void FlashFileReadsTest::fewReadsOfTheFile() {
    QTemporaryDir files;
    // 512 KB: 8,192 pages of 64 bytes to write, 2,048 blocks of 256 bytes to verify.
    const Bytes data = pattern(512 * 1024, 3);
    const QString path = writeImage(files, "flash.bin", data);
    SpiMemRig rig("M25P16");
    auto* window = rig.open<TfrmLargeFlash>("mnu2M");
    rig.dialogs.files.push_back({path, 1});
    window->mnuOpenClick();
    QCOMPARE(window->lblFileSize->text(), QStringLiteral("524288"));

    fileReads.watch(path);
    SpiMemRig::click(window, "btnWrite");
    const QByteArray writeFault = readsFault("Write All", fileReads.take());
    QCOMPARE(rig.message(), Complete);
    QVERIFY(std::equal(data.begin(), data.end(), rig.chip->contents().begin()));
    QVERIFY2(writeFault.isEmpty(), writeFault.constData());

    SpiMemRig::click(window, "btnVerify");
    const QByteArray verifyFault = readsFault("Verify", fileReads.take());
    QCOMPARE(rig.message(), Verified);
    QVERIFY2(verifyFault.isEmpty(), verifyFault.constData());
}

QTEST_MAIN(FlashFileReadsTest)
#include "flash_file_reads_test.moc"
