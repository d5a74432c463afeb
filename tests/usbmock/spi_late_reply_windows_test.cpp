// A reply answers only its own frame in Pardune's windows, whenever the adapter sends it: SPI
// replies carry no status byte, so a reply taken for another frame's would pass unnoticed. After a
// Read All whose reply comes 60 ms, 4.5 s, 9 s or 11 s after its time-out, with the next Read All
// at once or after the user took 30 s over each box, no Read All of the 8 KB EEPROM window shows
// another frame's reply as success, at the adapter's clock or at the slowest the user can set
// (125 kHz): each one fails with nothing of that reply shown, or shows the chip; the first that
// succeeds is the one the adapter's timing allows, and every later one succeeds. After a Read All
// whose reply came as its time-out ended or behind a stalled IN, the next Read All of the 64 KB
// window shows the chip, and the status register read after a late reply shows the chip's status
// register. Built twice, on the simulated kit and on the libusb path, with the same expectations.

#include "spi/tools/memory/SpiMemRig.h"
#include "support/FramesRun.h"
#include "support/LateReplyCases.h"

#include "shell/SPI_Config.h"

#include <algorithm>

using namespace pardune;

namespace {

Bytes gridOf(SpiMemoryWindow* window) {
    return Bytes(window->image()->bytes().begin(), window->image()->bytes().end());
}

QStringList listed(const std::vector<std::string>& outcomes) {
    QStringList list;
    for (const std::string& outcome : outcomes)
        list << QString::fromStdString(outcome);
    return list;
}

// The boxes that said a reply was an earlier command's.
long earlierReplyBoxes(const ScriptedDialogs& dialogs) {
    const QString earlierReply = QStringLiteral(
        "The adapter's reply belonged to an earlier command; this command was not completed.");
    return std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                         [&](const ScriptedDialogs::Message& m) { return m.text == earlierReply; });
}

// A Read All with other bytes in the chip (`seed`), so that a reply of an earlier frame shows:
// "ok", "failed" (showing nothing that is not the chip's), or what it showed wrongly.
std::string readAll(SpiMemRig& rig, SpiMemoryWindow* window, unsigned seed) {
    const std::size_t size = rig.chip->contents().size();
    rig.chip->contents() = pattern(size, seed);
    window->image()->assign(Bytes(size, 0));
    SpiMemRig::click(window, "btnRead");
    const Bytes shown = gridOf(window);
    if (rig.message() != Complete && !rig.message().contains("clRed"))
        return "status " + rig.message().toStdString();
    return readAllOutcome(rig.chip->contents(), shown, rig.message() == Complete);
}

// The user opens the SPI configuration dialog, picks 125 kHz and clicks OK.
void setSlowestClock(SpiMemRig& rig) {
    rig.frame->mnuConfig->trigger();
    rig.settle();
    QVERIFY(frmConfig);
    const auto item = frmConfig->rdgFrequency->items().indexOf(QStringLiteral("125 kHz"));
    QVERIFY(item >= 0);
    frmConfig->rdgFrequency->click(static_cast<int>(item));
    frmConfig->btnOK->click();
    flushDeletes();
}

} // namespace

class SpiLateReplyWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }

    // Each late-reply case at the adapter's clock (1 MHz) and at 125 kHz; at 125 kHz also with one
    // and two spare OUT buffers in the adapter, the reply 4.5 s, 9 s and 11 s late and the Read
    // Alls sent at once.
    void readAllShowsNoOtherFramesReply_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("slowest");
        QTest::addColumn<int>("spare");
        for (const bool slowest : {false, true})
            for (std::size_t i = 0; i < lateReplyCases().size(); ++i)
                QTest::addRow("%s%s", slowest ? "125 kHz: " : "", lateReplyCases()[i].name.c_str())
                    << static_cast<int>(i) << slowest << 0;
        for (const int spare : {1, 2})
            for (std::size_t i = 0; i < lateReplyCases().size(); ++i)
                if (lateReplyCases()[i].boxMs == 0 && lateReplyCases()[i].lateMs >= 4500)
                    QTest::addRow("125 kHz, %d spare buffers: %s", spare,
                                  lateReplyCases()[i].name.c_str())
                        << static_cast<int>(i) << true << spare;
    }
    void readAllShowsNoOtherFramesReply() {
        QFETCH(int, index);
        QFETCH(bool, slowest);
        QFETCH(int, spare);
        const LateReplyCase& c = lateReplyCases()[static_cast<std::size_t>(index)];
        SpiMemRig rig("25LC640");
        auto* window = rig.open("mnu8Kx8");
        rig.kit.setUsbSide(0, {.spareOutBuffers = static_cast<std::uint32_t>(spare)});
        if (slowest) {
            setSlowestClock(rig);
            QCOMPARE(rig.firmware().spiClock(), std::uint8_t{3});
            QCOMPARE(rig.panel(TfrmMain::ClockPanel), spiStatus("clBlue", "125 KHz"));
        }
        if (c.boxMs)
            rig.dialogs.letQueuedWorkRun([&rig, &c] { rig.clock.sleepMs(c.boxMs); });
        unsigned seed = 33;
        const auto next = [&] { return readAll(rig, window, ++seed); };
        rig.kit.delayReply(0, TransferTimeoutMs + c.lateMs);
        QCOMPARE(QString::fromStdString(next()), QStringLiteral("failed"));
        if (spare) {
            QCOMPARE(QString::fromStdString(notRecovered(next)), QString());
            return;
        }
        QCOMPARE(listed(commandOutcomes(next)), listed(expectedOutcomes(c)));
        // The Read All whose frame the adapter takes as the late reply comes reads that reply and
        // then its own: it says so. After a box of 30 s the late reply is thrown away unread.
        QCOMPARE(earlierReplyBoxes(rig.dialogs), c.boxMs ? 0L : 1L);
    }

    // A Write All with pages of 64 (frames of two packets) whose first page the adapter's
    // controller takes only in part (the OUT ends after its first packet): Write All fails, the
    // adapter runs no frame made of two commands' bytes, the Read All after it shows the chip or
    // fails showing nothing else, and the next one succeeds.
    void cutPageWriteThenReadAll() {
        SpiMemRig rig("25LC080");
        auto* window = rig.open("mnu8K");
        auto* page = SpiMemRig::child<QComboBox>(window, "cmbPageSize");
        page->setCurrentIndex(page->findText(QStringLiteral("64")));
        QCOMPARE(page->currentText(), QStringLiteral("64"));
        window->image()->assign(pattern(rig.chip->contents().size(), 7));
        SimAdapter& adapter = rig.kit.adapter(0);
        adapter.recordFrames(true);
        rig.kit.injectFault(0, Fault::ShortOut);
        SpiMemRig::click(window, "btnWrite");
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        const std::string next = readAll(rig, window, 40);
        QVERIFY2(next == "ok" || next == "failed", next.c_str());
        QCOMPARE(QString::fromStdString(readAll(rig, window, 41)), QStringLiteral("ok"));
        QCOMPARE(QString::fromStdString(frameOfTwoCommands(adapter)), QString());
    }

    // An adapter that ends each reply of whole packets with a zero-length packet: every Read All of
    // the 8 KB window (blocks of 256, four whole packets) shows the chip.
    void zeroLengthPacketsAfterWholePacketReplies() {
        SpiMemRig rig("25LC640");
        auto* window = rig.open("mnu8Kx8");
        rig.kit.setUsbSide(0, {.zeroLengthPackets = true});
        std::vector<std::string> outcomes;
        for (unsigned seed = 50; seed < 54; ++seed)
            outcomes.push_back(readAll(rig, window, seed));
        QCOMPARE(listed(outcomes), listed(std::vector<std::string>(outcomes.size(), "ok")));
    }

    void readAllAfterAFailedRead_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("reply as the time-out ends") << int(Fault::LateReply);
        QTest::newRow("stalled IN") << int(Fault::StallIn);
    }
    void readAllAfterAFailedRead() {
        QFETCH(int, fault);
        SpiMemRig rig("25LC512");
        auto* window = rig.open("mnu64Kx8");
        rig.chip->contents() = pattern(65536, 31);

        rig.kit.injectFault(0, static_cast<Fault>(fault));
        SpiMemRig::click(window, "btnRead");
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        QVERIFY(!rig.dialogs.messages.empty());

        rig.dialogs.messages.clear();
        SpiMemRig::click(window, "btnRead");
        QCOMPARE(rig.message(), Complete);
        QCOMPARE(QString::fromStdString(firstDifference(rig.contents(), gridOf(window))),
                 QString());
        QVERIFY(rig.dialogs.messages.empty());
        window->image()->assign(Bytes(65536, 0));
        SpiMemRig::click(window, "btnRead");
        QCOMPARE(rig.message(), Complete);
        QCOMPARE(QString::fromStdString(firstDifference(rig.contents(), gridOf(window))),
                 QString());
    }

    // The late reply is the first block's; the status register read that follows shows the
    // chip's status register (00), not the block's second byte.
    void statusRegisterAfterALateReply() {
        SpiMemRig rig("25LC512");
        auto* window = rig.open("mnu64Kx8");
        rig.chip->contents() = pattern(65536, 32);
        rig.chip->contents()[1] = 0x5A;
        rig.kit.injectFault(0, Fault::LateReply);
        SpiMemRig::click(window, "btnRead");
        QVERIFY2(rig.message().contains("clRed"), qPrintable(rig.message()));
        rig.dialogs.messages.clear();
        SpiMemRig::click(window, "btnReadRDSR");
        QCOMPARE(window->instructions->edtRDSR_Data->text(), QStringLiteral("00"));
        QCOMPARE(rig.chip->status(), 0x00);
        QVERIFY(rig.dialogs.messages.empty());
    }
};

QTEST_MAIN(SpiLateReplyWindowsTest)
#include "spi_late_reply_windows_test.moc"
