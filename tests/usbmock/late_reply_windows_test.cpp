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
#include "support/KelmoraBench.h"
#include "support/LateReplyCases.h"
#include "support/MemRig.h"

#include "link/I2cRoutines.h"
#include "shell/Bitrate.h"

#include <QFocusEvent>
#include <QSpinBox>

#include <algorithm>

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

// Kelmora with one adapter, `model` at A0 and the EEPROM window of `size` bytes open on it.
struct MemoryBench : KelmoraBench {
    int id = addAdapter("QV2000123456");
    SerialMemory& chip;
    MemoryWindow* window = nullptr;

    MemoryBench(const char* model, int size)
        : chip(kit.adapter(id).i2c().add(
              0x50, std::make_unique<SerialMemory>(*findMemoryType(model), clock))) {
        start();
        frame->resize(1200, 800);
        window = launchMemoryWindow(*frame, size, true);
    }
    ~MemoryBench() { window->MemoryModified = false; }

    QString message() const { return panel(0); }
};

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
    // and 2 KB windows at 15.7 kHz.
    void readAllShowsNoOtherFramesReply_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("slowest");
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
                    << static_cast<int>(i) << QString::fromLatin1(w.model) << w.size << w.slowest;
    }
    void readAllShowsNoOtherFramesReply() {
        QFETCH(int, index);
        QFETCH(QString, model);
        QFETCH(int, size);
        QFETCH(bool, slowest);
        const LateReplyCase& c = lateReplyCases()[static_cast<std::size_t>(index)];
        const auto n = static_cast<std::size_t>(size);
        MemoryBench bench(model.toLatin1().constData(), size);
        if (slowest) {
            setSlowestClock(bench);
            QCOMPARE(bench.kit.adapter(bench.id).firmware().sclHigh(), std::uint8_t{255});
            QCOMPARE(bench.kit.adapter(bench.id).firmware().sclLow(), std::uint8_t{255});
            QCOMPARE(bench.panel(5), html("clBlue", "16 kHz"));
        }
        boxesTake(bench.dialogs, bench.clock, c.boxMs);
        const Bytes& chip = bench.chip.contents();
        unsigned seed = 30;
        const auto readAll = [&] {
            // The chip holds other bytes at each Read All, so that a reply of an earlier one shows.
            bench.chip.contents() = pattern(n, ++seed);
            bench.window->image()->assign(Bytes(n, 0));
            bench.window->btnReadClick();
            const Bytes shown = gridOf(bench.window, n);
            if (bench.message() == Successful)
                return shown == chip ? std::string("ok")
                                     : "success, " + firstDifference(chip, shown);
            if (!bench.message().contains("clRed"))
                return "status " + bench.message().toStdString();
            // A failed Read All shows no byte that is not the chip's.
            Bytes chipOrNothing = shown;
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (shown[i] != 0)
                    chipOrNothing[i] = chip[i];
            return shown == chipOrNothing ? std::string("failed")
                                          : "failed, " + firstDifference(chipOrNothing, shown);
        };
        bench.kit.delayReply(bench.id, TransferTimeoutMs + c.lateMs);
        QCOMPARE(QString::fromStdString(readAll()), QStringLiteral("failed"));
        QCOMPARE(listed(commandOutcomes(readAll)), listed(expectedOutcomes(c)));
        // The command whose frame the adapter takes as the late reply comes reads that reply and
        // then its own: it says so. After a box of 30 s the late reply is thrown away unread.
        QCOMPARE(earlierReplyBoxes(bench.dialogs), c.boxMs ? 0L : 1L);
    }

    // Reads of the output register (A5) and the polarity register (3C) in turn.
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
        const auto read = [&] {
            const bool output = n++ % 2 == 0;
            const char* field = output ? "edtOutput" : "edtPolarity";
            const QString chipValue = output ? QStringLiteral("A5") : QStringLiteral("3C");
            const QString before = text(window, field);
            click(window, output ? "btnReg1Read" : "btnReg2Read");
            const QString shown = text(window, field);
            const std::string shows = std::string(field) + " shows " + shown.toStdString();
            if (rig.status() == statusText(0))
                return shown == chipValue ? std::string("ok") : "success, " + shows;
            if (!rig.status().contains("clRed"))
                return "status " + rig.status().toStdString();
            return shown == before ? std::string("failed") : "failed, " + shows;
        };
        rig.kit.delayReply(rig.id, TransferTimeoutMs + c.lateMs);
        QCOMPARE(QString::fromStdString(read()), QStringLiteral("failed"));
        QCOMPARE(listed(commandOutcomes(read)), listed(expectedOutcomes(c)));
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
