// A reply answers only its own frame in Kelmora's windows, whenever the adapter sends it. After a
// read whose reply comes 60 ms, 4.5 s, 9 s or 11 s after its time-out, with the next command sent
// at once or after the user took 30 s over each box, no command of a register window (PCA9554) or
// of a memory window's Read All shows another frame's reply as success: each one fails with
// nothing of that reply shown, or shows the chip; the first that succeeds is the one the adapter's
// timing allows, and every later one succeeds. The Read All runs at the adapter's clock and at the
// slowest the user can set (15.7 kHz), where a block keeps the bus busy 75 ms (the 128-byte
// window's) or 149 ms (the 2 KB window's) before its reply comes. After a Read All whose reply
// came as its time-out ended or behind a stalled IN, the next Read All shows the chip. Built
// twice, on the simulated kit and on the libusb path, with the same expectations.

#include "support/ExpanderRig.h"
#include "support/FramesRun.h"
#include "support/KelmoraBench.h"
#include "support/LateReplyCases.h"
#include "support/MemRig.h"

#include "emulator/ChipModels.h"

#include "link/I2cRoutines.h"
#include "shell/Bitrate.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QSpinBox>

#include <algorithm>
#include <functional>

using namespace kelmora;

namespace {

const QString Successful = statusText("clGreen", "Transmission successful");
const QString EarlierReply = QStringLiteral(
    "The adapter's reply belonged to an earlier command; this command was not completed.");

Bytes gridOf(MemoryWindow* window, std::size_t size) {
    const auto& bytes = window->image()->bytes();
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

QStringList listed(const std::vector<std::string>& outcomes) {
    QStringList list;
    for (const std::string& outcome : outcomes)
        list << QString::fromStdString(outcome);
    return list;
}

void caseRows() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < lateReplyCases().size(); ++i)
        QTest::newRow(lateReplyCases()[i].name.c_str()) << static_cast<int>(i);
}

// A user who takes `ms` over every box.
void boxesTake(ScriptedDialogs& dialogs, VirtualClock& clock, std::uint32_t ms) {
    if (ms)
        dialogs.letQueuedWorkRun([&clock, ms] { clock.sleepMs(ms); });
}

// The boxes that said a reply was an earlier command's.
long earlierReplyBoxes(const ScriptedDialogs& dialogs) {
    return std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                         [](const ScriptedDialogs::Message& m) { return m.text == EarlierReply; });
}

// Kelmora with one adapter, `model` at A0 and the EEPROM (or RAM) window of `size` bytes open on
// it.
struct MemoryBench : KelmoraBench {
    int id = addAdapter("QV2000123456");
    SerialMemory& chip;
    std::size_t size;
    MemoryWindow* window = nullptr;

    MemoryBench(const char* model, int bytes, bool eeprom = true)
        : chip(kit.adapter(id).i2c().add(
              0x50, std::make_unique<SerialMemory>(*findMemoryType(model), clock))),
          size(static_cast<std::size_t>(bytes)) {
        start();
        frame->resize(1200, 800);
        window = launchMemoryWindow(*frame, bytes, eeprom);
    }
    ~MemoryBench() { window->MemoryModified = false; }

    QString message() const { return panel(0); }

    // A Read All with other bytes in the chip (`seed`), so that a reply of an earlier frame shows:
    // "ok", "failed" (showing nothing that is not the chip's), or what it showed wrongly.
    std::string readAll(unsigned seed) {
        chip.contents() = pattern(size, seed);
        window->image()->assign(Bytes(size, 0));
        window->btnReadClick();
        const Bytes shown = gridOf(window, size);
        if (message() != Successful && !message().contains("clRed"))
            return "status " + message().toStdString();
        return readAllOutcome(chip.contents(), shown, message() == Successful);
    }
};

// The `n`-th read of a PCA9554 window (from 0): the output register (A5), the polarity register
// (3C) and the configuration register (FF at power-on) in turn, so that no read meets a reply of
// the read two before it; `status` the status panel after it.
std::string registerRead(QWidget* window, int n, const std::function<QString()>& status) {
    static const struct {
        const char* field;
        const char* button;
        const char* chipValue;
    } registers[] = {{"edtOutput", "btnReg1Read", "A5"},
                     {"edtPolarity", "btnReg2Read", "3C"},
                     {"edtConfig", "btnReg3Read", "FF"}};
    const auto& r = registers[n % 3];
    const QString before = text(window, r.field);
    click(window, r.button);
    const QString shown = text(window, r.field);
    const std::string shows = std::string(r.field) + " shows " + shown.toStdString();
    if (status() == statusText(0))
        return shown == QLatin1String(r.chipValue) ? std::string("ok") : "success, " + shows;
    if (!status().contains("clRed"))
        return "status " + status().toStdString();
    return shown == before ? std::string("failed") : "failed, " + shows;
}

// The late-reply cases of commands sent at once, the reply 4.5 s or more after its time-out: those
// that keep frames waiting in spare buffers.
std::vector<std::size_t> spareBufferCases() {
    std::vector<std::size_t> cases;
    for (std::size_t i = 0; i < lateReplyCases().size(); ++i)
        if (lateReplyCases()[i].boxMs == 0 && lateReplyCases()[i].lateMs >= 4500)
            cases.push_back(i);
    return cases;
}

// A PCA9554 at 0x40 on the bench's bus with A5 in its output register and 3C in its polarity
// register, and its window open on it.
QWidget* openPca9554(MemoryBench& bench) {
    bench.kit.adapter(bench.id).i2c().add(0x20, makeChip("PCA9554", bench.clock));
    if (I2CWriteByte(bench.frame->link(), 0x40, 0x01, 0xA5) != 0 ||
        I2CWriteByte(bench.frame->link(), 0x40, 0x02, 0x3C) != 0)
        qFatal("the PCA9554 took no write");
    auto* window = new TfrmPCA9554(bench.frame);
    window->showInFrame();
    window->cmbAddress->select(0);
    Pca9554::DeviceAddress = 0x40;
    return window;
}

void focus(QWidget* control, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &event);
}

// The user opens the bit-rate dialog, raises both SCL dividers with Page Up as far as they go
// and clicks OK.
void setSlowestClock(KelmoraBench& bench) {
    bench.frame->BitRate->trigger();
    QVERIFY(frmBitrate);
    for (QSpinBox* divider : {frmBitrate->spnSCLh, frmBitrate->spnSCLl}) {
        focus(divider, true);
        while (divider->value() < divider->maximum())
            QTest::keyClick(divider, Qt::Key_PageUp);
        focus(divider, false);
    }
    frmBitrate->btnOK->click();
    flushDeletes();
}

} // namespace

class LateReplyWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() { isolateSettings(settingsFolder); }
    void init() { clearKelmoraSettings(); }

    // Each late-reply case in the 2 KB window at the adapter's clock (100 kHz), and in the 128-byte
    // and 2 KB windows at 15.7 kHz; at 15.7 kHz also with one and two spare OUT buffers in the
    // adapter, the reply 4.5 s, 9 s and 11 s late and the Read Alls sent at once.
    void readAllShowsNoOtherFramesReply_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("slowest");
        QTest::addColumn<int>("spare");
        const struct {
            const char* name;
            const char* model;
            int size;
            bool slowest;
        } windows[] = {
            {"2 KB", "24LC16", 2048, false},
            {"128 bytes at 15.7 kHz", "24LC01", 128, true},
            {"2 KB at 15.7 kHz", "24LC16", 2048, true},
        };
        for (const auto& w : windows)
            for (std::size_t i = 0; i < lateReplyCases().size(); ++i)
                QTest::addRow("%s: %s", w.name, lateReplyCases()[i].name.c_str())
                    << static_cast<int>(i) << QString::fromLatin1(w.model) << w.size << w.slowest
                    << 0;
        for (const auto& w : windows)
            for (const int spare : {1, 2})
                for (const std::size_t i : spareBufferCases())
                    if (w.slowest)
                        QTest::addRow("%s, %d spare buffers: %s", w.name, spare,
                                      lateReplyCases()[i].name.c_str())
                            << static_cast<int>(i) << QString::fromLatin1(w.model) << w.size << true
                            << spare;
    }
    void readAllShowsNoOtherFramesReply() {
        QFETCH(int, index);
        QFETCH(QString, model);
        QFETCH(int, size);
        QFETCH(bool, slowest);
        QFETCH(int, spare);
        const LateReplyCase& c = lateReplyCases()[static_cast<std::size_t>(index)];
        MemoryBench bench(model.toLatin1().constData(), size);
        bench.kit.setUsbSide(bench.id, {.spareOutBuffers = static_cast<std::uint32_t>(spare)});
        if (slowest) {
            setSlowestClock(bench);
            QCOMPARE(bench.kit.adapter(bench.id).firmware().sclHigh(), std::uint8_t{255});
            QCOMPARE(bench.kit.adapter(bench.id).firmware().sclLow(), std::uint8_t{255});
            QCOMPARE(bench.panel(5), html("clBlue", "16 kHz"));
        }
        boxesTake(bench.dialogs, bench.clock, c.boxMs);
        unsigned seed = 30;
        const auto readAll = [&] { return bench.readAll(++seed); };
        bench.kit.delayReply(bench.id, TransferTimeoutMs + c.lateMs);
        QCOMPARE(QString::fromStdString(readAll()), QStringLiteral("failed"));
        if (spare) {
            QCOMPARE(QString::fromStdString(notRecovered(readAll)), QString());
            return;
        }
        QCOMPARE(listed(commandOutcomes(readAll)), listed(expectedOutcomes(c)));
        // The command whose frame the adapter takes as the late reply comes reads that reply and
        // then its own: it says so. After a box of 30 s the late reply is thrown away unread.
        QCOMPARE(earlierReplyBoxes(bench.dialogs), c.boxMs ? 0L : 1L);
    }

    // Reads of the output, polarity and configuration registers in turn.
    void registerReadsShowNoOtherFramesReply_data() { caseRows(); }
    void registerReadsShowNoOtherFramesReply() {
        QFETCH(int, index);
        const LateReplyCase& c = lateReplyCases()[static_cast<std::size_t>(index)];
        ExpanderRig rig;
        QCOMPARE(I2CWriteByte(rig.frame->link(), 0x40, 0x01, 0xA5), 0);
        QCOMPARE(I2CWriteByte(rig.frame->link(), 0x40, 0x02, 0x3C), 0);
        auto* window = rig.pca9554Window(0, 0x40);
        boxesTake(rig.dialogs, rig.clock, c.boxMs);
        int n = 0;
        const auto read = [&] { return registerRead(window, n++, [&] { return rig.status(); }); };
        rig.kit.delayReply(rig.id, TransferTimeoutMs + c.lateMs);
        QCOMPARE(QString::fromStdString(read()), QStringLiteral("failed"));
        QCOMPARE(listed(commandOutcomes(read)), listed(expectedOutcomes(c)));
    }

    // A register read of a PCA9554 window at 15.7 kHz answered 4.5 s, 9 s or 11 s late, with one
    // and two spare OUT buffers in the adapter; then, at once, a Read All of the 2 KB window (its
    // block of 256 waits in a spare buffer and runs for 149 ms after the late reply) and register
    // reads. The reply after the late one is the block's, long after a register read's bus time.
    void registerReadsWithSpareBuffersShowNoOtherFramesReply_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("spare");
        for (const int spare : {1, 2})
            for (const std::size_t i : spareBufferCases())
                QTest::addRow("%d spare buffers: %s", spare, lateReplyCases()[i].name.c_str())
                    << static_cast<int>(i) << spare;
    }
    void registerReadsWithSpareBuffersShowNoOtherFramesReply() {
        QFETCH(int, index);
        QFETCH(int, spare);
        const LateReplyCase& c = lateReplyCases()[static_cast<std::size_t>(index)];
        MemoryBench bench("24LC16", 2048);
        QWidget* window = openPca9554(bench);
        bench.kit.setUsbSide(bench.id, {.spareOutBuffers = static_cast<std::uint32_t>(spare)});
        setSlowestClock(bench);
        QCOMPARE(bench.panel(5), html("clBlue", "16 kHz"));
        int n = 0;
        const auto read = [&] { return registerRead(window, n++, [&] { return bench.panel(0); }); };
        unsigned seed = 30;
        const auto command = [&] { return n == 1 && seed == 30 ? bench.readAll(++seed) : read(); };
        bench.kit.delayReply(bench.id, TransferTimeoutMs + c.lateMs);
        QCOMPARE(QString::fromStdString(read()), QStringLiteral("failed"));
        QCOMPARE(QString::fromStdString(notRecovered(command)), QString());
    }

    // A Write All whose first block of more than one packet the adapter's controller takes only in
    // part (the OUT ends after half its packets): the EEPROM window's page write, the large RAM
    // window's block. Write All fails; the adapter runs no frame made of two commands' bytes; the
    // Read All after it shows the chip or fails showing nothing else, and the next one succeeds.
    void cutWriteAllThenReadAll_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("eeprom");
        QTest::addColumn<int>("page");
        QTest::newRow("32 KB EEPROM, pages of 64")
            << QStringLiteral("24LC256") << 32768 << true << 64;
        QTest::newRow("4 KB large RAM") << QStringLiteral("RAM4K") << 4096 << false << 0;
    }
    void cutWriteAllThenReadAll() {
        QFETCH(QString, model);
        QFETCH(int, size);
        QFETCH(bool, eeprom);
        QFETCH(int, page);
        MemoryBench bench(model.toLatin1().constData(), size, eeprom);
        if (page) {
            bench.window->cmbPageSize->setCurrentText(QString::number(page));
            QCOMPARE(bench.window->cmbPageSize->currentText(), QString::number(page));
        }
        bench.window->image()->assign(pattern(bench.size, 7));
        SimAdapter& adapter = bench.kit.adapter(bench.id);
        adapter.recordFrames(true);
        bench.kit.injectFault(bench.id, Fault::ShortOut);
        bench.window->btnWriteClick();
        QVERIFY2(bench.message().contains("clRed"), qPrintable(bench.message()));
        const std::string next = bench.readAll(40);
        QVERIFY2(next == "ok" || next == "failed", next.c_str());
        QCOMPARE(QString::fromStdString(bench.readAll(41)), QStringLiteral("ok"));
        QCOMPARE(QString::fromStdString(frameOfTwoCommands(adapter)), QString());
    }

    // An adapter that ends each reply of whole packets with a zero-length packet: after a reply of
    // 64 bytes (63 bytes of the memory read through the link), every register read of the PCA9554
    // window and every Read All of the 2 KB window shows the chip.
    void zeroLengthPacketsAfterWholePacketReplies() {
        MemoryBench bench("24LC16", 2048);
        QWidget* window = openPca9554(bench);
        bench.kit.setUsbSide(bench.id, {.zeroLengthPackets = true});
        bench.chip.contents() = pattern(2048, 9);
        std::vector<std::uint8_t> reply;
        QCOMPARE(I2CReadArray(bench.frame->link(), 0xA0, 0x00, 63, reply).status, 0);
        QCOMPARE(Bytes(reply.begin() + 1, reply.end()),
                 Bytes(bench.chip.contents().begin(), bench.chip.contents().begin() + 63));
        int n = 0;
        std::vector<std::string> outcomes;
        for (int i = 0; i < CommandsAfterTheFault; ++i)
            outcomes.push_back(registerRead(window, n++, [&] { return bench.panel(0); }));
        for (unsigned seed = 50; seed < 53; ++seed)
            outcomes.push_back(bench.readAll(seed));
        QCOMPARE(listed(outcomes), listed(std::vector<std::string>(outcomes.size(), "ok")));
    }

    void readAllAfterAFailedRead_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("reply as the time-out ends") << int(Fault::LateReply);
        QTest::newRow("stalled IN") << int(Fault::StallIn);
    }
    void readAllAfterAFailedRead() {
        QFETCH(int, fault);
        MemRig rig;
        SerialMemory& chip = rig.add(0x50, "24LC512");
        chip.contents() = pattern(65536, 30);
        MemoryWindow* window = rig.open(65536, true);
        window->cmbAddress->setEditText("A0");

        rig.kit.injectFault(rig.id, static_cast<Fault>(fault));
        window->btnReadClick();
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        QVERIFY(!rig.dialogs.messages.empty());

        rig.dialogs.messages.clear();
        window->btnReadClick();
        QCOMPARE(rig.message(), Successful);
        QCOMPARE(QString::fromStdString(firstDifference(chip.contents(), gridOf(window, 65536))),
                 QString());
        QVERIFY(rig.dialogs.messages.empty());
        // And once more: nothing of the failure is left over.
        window->image()->assign(Bytes(65536, 0));
        window->btnReadClick();
        QCOMPARE(rig.message(), Successful);
        QCOMPARE(QString::fromStdString(firstDifference(chip.contents(), gridOf(window, 65536))),
                 QString());
    }

    // The late reply is the output register's (FF at power-on); the polarity read that follows
    // shows the polarity register (00).
    void registerReadAfterALateReply() {
        ExpanderRig rig;
        auto* window = rig.pca9554Window(0, 0x40);
        rig.fault(Fault::LateReply);
        click(window, "btnReg1Read");
        QVERIFY2(rig.status().contains("clRed"), qPrintable(rig.status()));
        rig.dialogs.messages.clear();
        click(window, "btnReg2Read");
        QCOMPARE(rig.status(), statusText(0));
        QCOMPARE(text(window, "edtPolarity"), QStringLiteral("00"));
        QCOMPARE(rig.pca9554.reg(2), 0x00);
        click(window, "btnReg1Read");
        QCOMPARE(text(window, "edtOutput"), QStringLiteral("FF"));
        QVERIFY(rig.dialogs.messages.empty());
    }
};

QTEST_MAIN(LateReplyWindowsTest)
#include "late_reply_windows_test.moc"
