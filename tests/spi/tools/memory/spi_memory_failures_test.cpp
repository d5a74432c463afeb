// Pardune's memory windows when things go wrong: a frame that does not go out whole, a reply
// that lacks bytes, an opcode that is no hex number, and the flash window's file that was never
// chosen, has gone, has changed or is larger than the chip.

#include "SpiMemRig.h"

#include "ui/core/HexText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pardune;

namespace {
// The memory windows the faults are tried on: each opened from its item, with a memory of its size
// and addressing kind on the adapter.
struct MemoryItem {
    const char* launcher;
    const char* model;
};
constexpr MemoryItem OneAddressByte{"mnu4K", "25LC040A"}; // address bit 8 rides in the opcode
constexpr MemoryItem TwoAddressBytes{"mnu8Kx8", "25LC640"};
constexpr MemoryItem ThreeAddressBytes{"mnu128k", "25LC1024"};
constexpr MemoryItem Flash{"mnu2M", "M25P16"};
} // namespace

class SpiMemoryFailuresTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void unsentFramesAndShortReplies();
    void aPageWriteWithoutItsAnswerFailsAndStopsWriteAll();
    void conversionErrorEndsTheBusyState();
    void eachOperationChecksOnlyTheOpcodesItSends();
    void flashFileProblems();
    void flashOpenRefusesWhatItCannotStream();
    void flashWriteAllStopsWhereTheFileEnds();
};

void SpiMemoryFailuresTest::unsentFramesAndShortReplies() {
    const QString untouched = QStringLiteral("<untouched>");
    const struct {
        MemoryItem memory;
        const char* button;
        QString status; // the same whether the frame did not go out whole or its reply came short
    } cases[] = {
        {OneAddressByte, "btnReadOne", NotDetected},   {OneAddressByte, "btnRead", VerifyError},
        {OneAddressByte, "btnVerify", VerifyError},    {OneAddressByte, "btnWriteOne", NotDetected},
        {OneAddressByte, "btnWrite", NotDetected},     {TwoAddressBytes, "btnReadOne", untouched},
        {TwoAddressBytes, "btnRead", NotDetected},     {TwoAddressBytes, "btnVerify", NotDetected},
        {TwoAddressBytes, "btnWriteOne", NotDetected}, {TwoAddressBytes, "btnWrite", NotDetected},
        {ThreeAddressBytes, "btnReadOne", NoHardware}, {ThreeAddressBytes, "btnRead", NotDetected},
        {ThreeAddressBytes, "btnVerify", NotDetected}, {ThreeAddressBytes, "btnWrite", NotDetected},
    };
    for (const auto& c : cases) {
        for (const bool unsent : {true, false}) {
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(c.memory.launcher), QLatin1String(c.button),
                                          unsent ? "unsent" : "short reply");
            SpiMemRig rig(c.memory.model);
            auto* window = rig.open(c.memory.launcher);
            // The chip differs from the grid everywhere: a Verify that compared would fail.
            rig.chip->contents() = Bytes(rig.chip->contents().size(), 0x00);
            const Bytes before(window->image()->bytes().begin(), window->image()->bytes().end());
            rig.frame->setMessage(untouched);
            rig.kit.injectFault(0, unsent ? Fault::ShortOut : Fault::ShortIn);
            SpiMemRig::click(window, c.button);
            QVERIFY2(rig.message() == c.status, qPrintable(name + ": " + rig.message()));
            // No cell took a byte that did not come; no difference was reported for it.
            QVERIFY2(Bytes(window->image()->bytes().begin(), window->image()->bytes().end()) ==
                         before,
                     qPrintable(name));
            QVERIFY2(rig.dialogs.messages.empty(), qPrintable(name));
            QVERIFY2(!window->isDetached(window->btnRead) && !window->isDetached(window->btnWrite),
                     qPrintable(name));
            QVERIFY2(rig.frame->pnlStatusBar->panelWidth(1) == 0, qPrintable(name));
        }
    }
}

// The adapter answers every page frame with two bytes: a page whose answer is lost, empty or
// short failed, and Write All stops there with "Hardware Not Detected" in every window that
// writes pages, the flash programmer included.
void SpiMemoryFailuresTest::aPageWriteWithoutItsAnswerFailsAndStopsWriteAll() {
    QTemporaryDir folder;
    const QString image = writeImage(folder, "image.bin", pattern(1000, 3));
    const struct {
        MemoryItem memory;
        const char* button;
    } windows[] = {
        {OneAddressByte, "btnWrite"},
        {OneAddressByte, "btnWriteOne"},
        {TwoAddressBytes, "btnWrite"},
        {TwoAddressBytes, "btnWriteOne"},
        {ThreeAddressBytes, "btnWrite"},
        {ThreeAddressBytes, "btnWriteOne"},
        {Flash, "btnWrite"},
    };
    const struct {
        const char* name;
        Fault fault;
        bool timeOutBox; // the link says the read failed
    } faults[] = {
        {"answer lost", Fault::NoAnswer, true},
        {"empty answer", Fault::EmptyIn, false},
        {"short answer", Fault::ShortIn, false},
    };
    for (const auto& w : windows) {
        for (const auto& f : faults) {
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(w.memory.launcher), QLatin1String(w.button),
                                          QLatin1String(f.name));
            SpiMemRig rig(w.memory.model);
            QWidget* window = rig.openWithFile(w.memory.launcher, image);
            rig.frames();
            rig.dialogs.messages.clear();
            rig.frame->setMessage(QStringLiteral("<untouched>"));
            rig.kit.injectFault(0, f.fault);
            SpiMemRig::click(window, w.button);
            const auto sent = rig.frames();
            // The first page frame went whole; nothing followed it.
            QVERIFY2(sent.size() == 1, qPrintable(name));
            QVERIFY2(sent[0][1] == 0x63, qPrintable(name));
            QVERIFY2(rig.message() == NotDetected, qPrintable(name + ": " + rig.message()));
            QVERIFY2(rig.dialogs.messages.size() == (f.timeOutBox ? 1u : 0u), qPrintable(name));
            QVERIFY2(rig.frame->pnlStatusBar->panelWidth(1) == 0, qPrintable(name));
        }
    }
}

void SpiMemoryFailuresTest::conversionErrorEndsTheBusyState() {
    const struct {
        MemoryItem memory;
        const char* edit;
        const char* button;
    } cases[] = {
        {OneAddressByte, "edtReadOpCode", "btnRead"},
        {OneAddressByte, "edtWREN", "btnWrite"},
        {TwoAddressBytes, "edtWriteOpCode", "btnWrite"},
        {TwoAddressBytes, "edtReadOpCode", "btnVerify"},
        {ThreeAddressBytes, "edtReadOpCode", "btnReadOne"},
        {ThreeAddressBytes, "edtBE", "btnWriteBE"},
        {ThreeAddressBytes, "edtRDSR", "btnReadRDSR"},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(c.memory.model);
        auto* window = rig.open(c.memory.launcher);
        SpiMemRig::child<QLineEdit>(window, c.edit)->setText(QStringLiteral("G1"));
        SpiMemRig::click(window, c.button);
        QVERIFY2(rig.frames().empty(), c.edit);
        QVERIFY2(rig.dialogs.lastText() == conversionErrorText(QStringLiteral("G1")), c.edit);
        QVERIFY2(!window->isDetached(window->btnRead) && !window->isDetached(window->btnWrite) &&
                     !window->stgMemory()->isBusy(),
                 c.edit);
        QVERIFY2(rig.frame->pnlStatusBar->panelWidth(1) == 0, c.edit);
    }
}

// An opcode that is no hex number stops the operations that send it, and only those: a bad
// write opcode leaves the reads alone, a bad read opcode the writes.
void SpiMemoryFailuresTest::eachOperationChecksOnlyTheOpcodesItSends() {
    QTemporaryDir folder;
    const QString image = writeImage(folder, "image.bin", Bytes(512, 0x5A));
    const struct {
        MemoryItem memory;
        const char* edit;
        const char* button;
        QString status;
    } cases[] = {
        {OneAddressByte, "edtWriteOpCode", "btnRead", Complete},
        {OneAddressByte, "edtWREN", "btnReadOne", Complete},
        {OneAddressByte, "edtWriteOpCode", "btnVerify", VerifyError},
        {OneAddressByte, "edtReadOpCode", "btnWrite", Complete},
        {OneAddressByte, "edtReadOpCode", "btnWriteOne", Complete},
        {TwoAddressBytes, "edtWREN", "btnRead", Complete},
        {TwoAddressBytes, "edtReadOpCode", "btnWrite", Complete},
        {ThreeAddressBytes, "edtWriteOpCode", "btnRead", Successful},
        {ThreeAddressBytes, "edtWREN", "btnReadOne", Successful},
        {ThreeAddressBytes, "edtReadOpCode", "btnWriteOne", Complete},
        {Flash, "edtReadOpCode", "btnWrite", Complete},
        {Flash, "edtWriteOpCode", "btnVerify", VerifyError},
        {Flash, "edtWREN", "btnVerify", VerifyError},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(c.memory.launcher), QLatin1String(c.edit),
                                      QLatin1String(c.button));
        SpiMemRig rig(c.memory.model);
        QWidget* window = rig.openWithFile(c.memory.launcher, image);
        // The chip differs from the grid and the file: a Verify ends at its first byte.
        rig.chip->contents() = Bytes(rig.chip->contents().size(), 0x00);
        rig.frames();
        rig.dialogs.messages.clear();
        SpiMemRig::child<QLineEdit>(window, c.edit)->setText(QStringLiteral("G1"));
        SpiMemRig::click(window, c.button);
        QVERIFY2(!rig.frames().empty(), qPrintable(name));
        // No conversion error; Verify's difference box is the only box.
        for (const auto& box : rig.dialogs.messages)
            QVERIFY2(box.text.startsWith(QStringLiteral("Device failed Verify")),
                     qPrintable(name + ": " + box.text));
        QVERIFY2(rig.message() == c.status, qPrintable(name + ": " + rig.message()));
    }
}

void SpiMemoryFailuresTest::flashFileProblems() {
    QTemporaryDir folder;
    auto write = [&](const char* name, std::size_t size) {
        return writeImage(folder, name, pattern(size, 7));
    };
    enum Problem { NoFile, Vanished, Changed, Oversized };
    const struct {
        const char* name;
        Problem problem;
        QString box;
    } cases[] = {
        {"no file chosen", NoFile, QStringLiteral("Data file not specified")},
        {"file gone", Vanished, QString()},
        {"file changed its size", Changed, QString()},
        {"file grown larger than the chip", Oversized,
         QStringLiteral("image.bin was not opened: it holds 2097153 bytes, more than the 2097152 "
                        "bytes a file of this kind can hold")},
    };
    for (const auto& c : cases) {
        for (const char* button : {"btnWrite", "btnVerify"}) {
            SpiMemRig rig(Flash.model);
            auto* window = rig.open<TfrmLargeFlash>(Flash.launcher);
            const QString path = write("image.bin", 4096);
            if (c.problem != NoFile) {
                rig.dialogs.files.push_back({path, 1});
                window->mnuOpenClick();
            }
            if (c.problem == Oversized)
                write("image.bin", 2 * 1024 * 1024 + 1);
            if (c.problem == Vanished)
                QFile::remove(path);
            if (c.problem == Changed)
                write("image.bin", 4000);
            rig.frames();
            rig.frame->ResetWarning();
            SpiMemRig::click(window, button);
            QVERIFY2(rig.frames().empty(), c.name);
            QVERIFY2(rig.dialogs.messages.size() == 1, c.name);
            if (!c.box.isNull())
                QVERIFY2(rig.dialogs.lastText() == c.box, c.name);
            const QString expected =
                std::strcmp(button, "btnVerify") == 0 ? NotCompleted : QString();
            QVERIFY2(rig.message() == expected,
                     qPrintable(QString::fromLatin1(c.name) + ": " + rig.message()));
            QVERIFY2(!window->isBusy(), c.name);
        }
    }
}

// The flash programmer's Open takes only a regular file the chip can hold: a folder, a pipe, a
// device or a larger file is refused before a byte is read, with a box naming the file and the
// reason, and the window keeps the file it had.
void SpiMemoryFailuresTest::flashOpenRefusesWhatItCannotStream() {
    QTemporaryDir folder;
    const QString good = writeImage(folder, "good.bin", Bytes(4096, 0x11));
    const QString pipe = folder.filePath(QStringLiteral("pipe.bin"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString large = folder.filePath(QStringLiteral("large.bin"));
    {
        QFile f(large);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(2 * 1024 * 1024 + 1));
    }
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.bin")));
    const QString notRegular =
        QStringLiteral("it is not a regular file (a folder, a device or a pipe)");
    const struct {
        QString path;
        QString box;
    } cases[] = {
        {pipe, QStringLiteral("pipe.bin was not opened: ") + notRegular},
        {QStringLiteral("/dev/zero"), QStringLiteral("zero was not opened: ") + notRegular},
        {folder.filePath(QStringLiteral("folder.bin")),
         QStringLiteral("folder.bin was not opened: ") + notRegular},
        {large, QStringLiteral("large.bin was not opened: it holds 2097153 bytes, more than the "
                               "2097152 bytes a file of this kind can hold")},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(Flash.model);
        auto* window = rig.open<TfrmLargeFlash>(Flash.launcher);
        rig.dialogs.files.push_back({good, 1});
        window->mnuOpenClick();
        const QString caption = window->windowTitle();
        rig.dialogs.messages.clear();
        rig.dialogs.files.push_back({c.path, 1});
        window->mnuOpenClick();
        QVERIFY2(rig.dialogs.lastText() == c.box, qPrintable(rig.dialogs.lastText()));
        QCOMPARE(rig.dialogs.messages.size(), 1u);
        QCOMPARE(window->DataFileName, good);
        QCOMPARE(window->lblFileName->text(), QStringLiteral("good.bin"));
        QCOMPARE(window->lblFileSize->text(), QStringLiteral("4096"));
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(rig.frames().empty());
        // Write All still writes the file that was chosen before.
        rig.dialogs.messages.clear();
        SpiMemRig::click(window, "btnWrite");
        QCOMPARE(rig.message(), Complete);
        QCOMPARE(rig.frames().size(), 4096u / 64);
    }
}

// A file that ends while Write All streams it (it shrank after it was chosen) stops Write All
// with a box naming the file and saying what was written; the adapter is not blamed.
void SpiMemoryFailuresTest::flashWriteAllStopsWhereTheFileEnds() {
    QTemporaryDir folder;
    const QString path = writeImage(folder, "image.bin", pattern(131072, 5));
    // A chip that cuts the file short when its first page has been written: to 300 bytes
    // beyond the 64 KB the programmer reads at once.
    struct Cutter : SpiDevice {
        QString file;
        int writes = 0;
        bool writing = false;
        bool first = true;
        void select() override { first = true; }
        std::uint8_t transfer(std::uint8_t mosi) override {
            if (first)
                writing = mosi == 0x02;
            first = false;
            return 0xFF;
        }
        void deselect() override {
            if (writing && ++writes == 1)
                QFile::resize(file, 65536 + 300);
            writing = false;
        }
    };
    SpiMemRig rig(nullptr);
    auto& cutter = rig.firmware().spi().add(std::make_unique<Cutter>());
    cutter.file = path;
    auto* window = rig.open<TfrmLargeFlash>("mnu2M");
    window->cmbPageSize->setCurrentIndex(2); // 256 bytes
    rig.dialogs.files.push_back({path, 1});
    window->mnuOpenClick();
    rig.frames();
    rig.frame->setMessage(QStringLiteral("<untouched>"));
    SpiMemRig::click(window, "btnWrite");
    const auto sent = rig.frames();
    QCOMPARE(sent.size(), 257u); // no page sent short
    QCOMPARE(cutter.writes, 257);
    QCOMPARE(rig.dialogs.messages.size(), 1u);
    QCOMPARE(rig.dialogs.lastText(),
             QStringLiteral("image.bin ended after 65836 of its 131072 bytes; its first 65792 "
                            "bytes were written to the chip (to address 0x100FF)."));
    QCOMPARE(rig.message(), QString());
    QCOMPARE(rig.frame->pnlStatusBar->panelWidth(1), 0);
    QVERIFY(!window->isBusy());
}

QTEST_MAIN(SpiMemoryFailuresTest)
#include "spi_memory_failures_test.moc"
