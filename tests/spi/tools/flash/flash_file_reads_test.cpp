// The flash programmer reads its file through a buffer: Write All and Verify of a file of many
// pages make a few reads of the file, not one a page or a block. The reads are counted by the
// system (read calls of this process, /proc/self/io), whatever reads them.

#include "spi/tools/memory/SpiMemRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pardune;

namespace {

// The read calls this process has made so far; -1 where the system does not count them.
qint64 readCalls() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

class FlashFileReadsTest : public QObject {
    Q_OBJECT
private slots:
    void fewReadsOfTheFile();
};

void FlashFileReadsTest::fewReadsOfTheFile() {
    if (readCalls() < 0)
        QSKIP("the system does not count read calls");
    QTemporaryDir files;
    // 512 KB: 8,192 pages of 64 bytes to write, 2,048 blocks of 256 bytes to verify.
    const Bytes data = pattern(512 * 1024, 3);
    const QString path = writeImage(files, "flash.bin", data);
    SpiMemRig rig("M25P16");
    auto* window = rig.open<TfrmLargeFlash>("mnu2M");
    rig.dialogs.files.push_back({path, 1});
    window->mnuOpenClick();
    QCOMPARE(window->lblFileSize->text(), QStringLiteral("524288"));

    qint64 before = readCalls();
    SpiMemRig::click(window, "btnWrite");
    const qint64 writeReads = readCalls() - before;
    QCOMPARE(rig.message(), Complete);
    QVERIFY(std::equal(data.begin(), data.end(), rig.chip->contents().begin()));
    // 8 reads of 64 KB and the one that finds the end, and what else the process reads.
    QVERIFY2(writeReads < 64, qPrintable(QStringLiteral("Write All: %1 reads").arg(writeReads)));

    before = readCalls();
    SpiMemRig::click(window, "btnVerify");
    const qint64 verifyReads = readCalls() - before;
    QCOMPARE(rig.message(), Verified);
    QVERIFY2(verifyReads < 64, qPrintable(QStringLiteral("Verify: %1 reads").arg(verifyReads)));
}

QTEST_MAIN(FlashFileReadsTest)
#include "flash_file_reads_test.moc"
