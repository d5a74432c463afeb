// Pardune's memory windows when things go wrong: a frame that does not go out whole, a reply
// that lacks bytes, an opcode that is no hex number, and the flash window's file that was never
// chosen, has gone, has changed or is larger than the chip.

#include "SpiMemRig.h"

#include "ui/core/HexText.h"

#include <QFile>
#include <QTemporaryDir>

using namespace pardune;

class SpiMemoryFailuresTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    void unsentFramesAndShortReplies();
    void conversionErrorEndsTheBusyState();
    void flashFileProblems();
};

void SpiMemoryFailuresTest::unsentFramesAndShortReplies() {
    const QString untouched = QStringLiteral("<untouched>");
    const struct {
        const char* launcher;
        const char* model;
        const char* button;
        QString unsent;
        QString shortReply;
    } cases[] = {
        {"mnu4K", "25LC040A", "btnReadOne", NotDetected, NotDetected},
        {"mnu4K", "25LC040A", "btnRead", VerifyError, VerifyError},
        {"mnu4K", "25LC040A", "btnVerify", VerifyError, VerifyError},
        {"mnu4K", "25LC040A", "btnWriteOne", NotDetected, Complete},
        {"mnu4K", "25LC040A", "btnWrite", NotDetected, Complete},
        {"mnu8Kx8", "25LC640", "btnReadOne", untouched, untouched},
        {"mnu8Kx8", "25LC640", "btnRead", NotDetected, NotDetected},
        {"mnu8Kx8", "25LC640", "btnVerify", NotDetected, NotDetected},
        {"mnu8Kx8", "25LC640", "btnWriteOne", NotDetected, Complete},
        {"mnu8Kx8", "25LC640", "btnWrite", NotDetected, Complete},
        {"mnu128k", "25LC1024", "btnReadOne", NoHardware, NoHardware},
        {"mnu128k", "25LC1024", "btnRead", NotDetected, NotDetected},
        {"mnu128k", "25LC1024", "btnVerify", NotDetected, NotDetected},
        {"mnu128k", "25LC1024", "btnWrite", NotDetected, Complete},
    };
    for (const auto& c : cases) {
        for (const bool unsent : {true, false}) {
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(c.launcher), QLatin1String(c.button),
                                          unsent ? "unsent" : "short reply");
            SpiMemRig rig(c.model);
            auto* window = rig.open(c.launcher);
            // The chip differs from the grid everywhere: a Verify that compared would fail.
            rig.chip->contents() = Bytes(rig.chip->contents().size(), 0x00);
            const Bytes before(window->image()->bytes().begin(), window->image()->bytes().end());
            rig.frame->setMessage(untouched);
            rig.kit.injectFault(0, unsent ? Fault::ShortOut : Fault::ShortIn);
            SpiMemRig::click(window, c.button);
            const QString& expected = unsent ? c.unsent : c.shortReply;
            QVERIFY2(rig.message() == expected, qPrintable(name + ": " + rig.message()));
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

void SpiMemoryFailuresTest::conversionErrorEndsTheBusyState() {
    const struct {
        const char* launcher;
        const char* model;
        const char* edit;
        const char* button;
    } cases[] = {
        {"mnu4K", "25LC040A", "edtReadOpCode", "btnRead"},
        {"mnu4K", "25LC040A", "edtWREN", "btnWrite"},
        {"mnu8Kx8", "25LC640", "edtWriteOpCode", "btnWrite"},
        {"mnu8Kx8", "25LC640", "edtReadOpCode", "btnVerify"},
        {"mnu128k", "25LC1024", "edtReadOpCode", "btnReadOne"},
        {"mnu128k", "25LC1024", "edtBE", "btnWriteBE"},
        {"mnu128k", "25LC1024", "edtRDSR", "btnReadRDSR"},
    };
    for (const auto& c : cases) {
        SpiMemRig rig(c.model);
        auto* window = rig.open(c.launcher);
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

void SpiMemoryFailuresTest::flashFileProblems() {
    QTemporaryDir folder;
    auto write = [&](const char* name, std::size_t size) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        const Bytes data = pattern(size, 7);
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<qint64>(size));
        return path;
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
        {"file larger than the chip", Oversized, QStringLiteral("Data file too large")},
    };
    for (const auto& c : cases) {
        for (const char* button : {"btnWrite", "btnVerify"}) {
            SpiMemRig rig("M25P16");
            auto* window = rig.open<TfrmLargeFlash>("mnu2M");
            const QString path =
                write("image.bin", c.problem == Oversized ? 2 * 1024 * 1024 + 1 : 4096);
            if (c.problem != NoFile) {
                rig.dialogs.files.push_back({path, 1});
                window->mnuOpenClick();
            }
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

QTEST_MAIN(SpiMemoryFailuresTest)
#include "spi_memory_failures_test.moc"
