// The adapter side of Kelmora's frame window: the adapter items and their rebuild on attach and
// detach, the status query, the supplies with the power warning, ignore-acknowledge and the About
// box.

#include "support/KelmoraBench.h"

#include "emulator/RegisterChip.h"
#include "link/Frames.h"
#include "shell/About.h"
#include "ui/frame/SupplyItems.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <utility>

using namespace kelmora;

namespace {
// Answers the power warning: OK or Cancel, with the check box as given.
std::function<int(QDialog*)> answerWarning(bool ok, bool keepWarning = true) {
    return [ok, keepWarning](QDialog* dialog) {
        dialog->findChild<QCheckBox*>("chbShow")->setChecked(keepWarning);
        dialog->findChild<QPushButton*>(ok ? "btnFill" : "AdvGlowButton1")->click();
        return dialog->result();
    };
}

std::vector<FrameRecord> transfers(SimulatedKit& kit) {
    std::vector<FrameRecord> result;
    for (const FrameRecord& record : kit.frameLog().records())
        if (record.direction != TransferDirection::Control)
            result.push_back(record);
    return result;
}
} // namespace

class AdapterTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    void initTestCase() { isolateSettings(settingsFolder); }
    void init() { clearKelmoraSettings(); }

    // The work of an arrival or a departure runs on the GUI thread some time after the kit
    // reported it. An adapter that came and went, or went and came back, before that work ran
    // changes the items at no moment: the items are built for the adapters there when the work
    // runs, not for the count of the kit's report.
    void lateAdapterWorkCountsTheAdaptersOfItsRun_data() {
        QTest::addColumn<bool>("visitorPlugged"); // the visitor is plugged in at the start
        QTest::addColumn<QStringList>("items");   // the items, at every moment
        QTest::newRow("an arrival, the adapter gone again") << false << QStringList{"SN QV20"};
        QTest::newRow("a departure, the adapter back again")
            << true << QStringList{"SN QV20", "SN AB99"};
    }
    void lateAdapterWorkCountsTheAdaptersOfItsRun() {
        QFETCH(bool, visitorPlugged);
        QFETCH(QStringList, items);
        KelmoraBench bench;
        bench.addAdapter("QV2000123456", 0x2000);
        const int visitor = bench.addAdapter("AB99XYZ", 0x2003, 0x19, visitorPlugged);
        TfrmMain& frame = bench.start();
        QCOMPARE(bench.adapterCaptions(), items);
        for (bool plug : {!visitorPlugged, visitorPlugged}) {
            if (plug)
                bench.kit.plug(visitor);
            else
                bench.kit.unplug(visitor);
            bench.kit.sync();
        }

        // The items as they stand between one piece of the frame's posted work and the next.
        struct Snapshots : QObject {
            KelmoraBench* bench = nullptr;
            QList<QStringList> seen;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::MetaCall)
                    seen << bench->adapterCaptions();
                return false;
            }
        } snapshots;
        snapshots.bench = &bench;
        frame.installEventFilter(&snapshots);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        frame.removeEventFilter(&snapshots);
        snapshots.seen << bench.adapterCaptions();
        QVERIFY(snapshots.seen.size() >= 3); // before the first work, before the second, after
        for (int run = 0; run < snapshots.seen.size(); ++run)
            QVERIFY2(snapshots.seen[run] == items,
                     qPrintable("adapter items [" + snapshots.seen[run].join(", ") + "] once " +
                                QString::number(run) +
                                " of the frame's queued calls had run, while " + items.join(", ") +
                                " are plugged in"));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    }

    void twoAdaptersListedInAttachOrder() {
        KelmoraBench bench;
        const int first = bench.addAdapter("QV2000123456", 0x2000);
        const int second = bench.addAdapter("AB99XYZ", 0x2003);
        TfrmMain& frame = bench.start();
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20", "SN AB99"}));
        QVERIFY(frame.mnuDevice1.isNull()); // replaced by the first rebuild
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        QVERIFY(!bench.adapterItem("SN AB99")->isChecked());
        QCOMPARE(frame.SelectedDevice, QStringLiteral("SN QV20"));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(first));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));

        // Choosing the second makes it active with the pipes of its product.
        bench.adapterItem("SN AB99")->trigger();
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(second));
        QCOMPARE(frame.link().readPipe(), 0x83u);
        QCOMPARE(frame.link().writePipe(), 0x03u);
        QCOMPARE(frame.SelectedDevice, QStringLiteral("SN AB99"));
        QVERIFY(bench.adapterItem("SN AB99")->isChecked());
        QVERIFY(!bench.adapterItem("SN QV20")->isChecked());

        // It stays active while the first is unplugged and plugged in again.
        bench.unplug(first);
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN AB99"}));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(second));
        bench.plug(first);
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN AB99", "SN QV20"}));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(second));
        QVERIFY(bench.adapterItem("SN AB99")->isChecked());
        QCOMPARE(frame.SelectedDevice, QStringLiteral("SN AB99"));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    }

    // One of three adapters answers every frame at once with no data. The start and a choice of
    // that adapter show no box: its status query fails as a read that got no byte does, which
    // shows nothing (the query shows no status), and nothing timed out. The other adapters are
    // listed and work.
    void anAdapterThatAnswersWithNoDataShowsNoBox() {
        KelmoraBench bench;
        bench.addAdapter("QV2000123456", 0x2000);
        const int empty = bench.addAdapter("AB99XYZ", 0x2003);
        bench.addAdapter("CD77XYZ", 0x2000);
        bench.kit.injectFault(empty, Fault::EmptyIn, true);
        TfrmMain& frame = bench.start();
        QCOMPARE(bench.dialogs.texts(), QStringList{});
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20", "SN AB99", "SN CD77"}));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(0));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
        bench.adapterItem("SN AB99")->trigger();
        QCOMPARE(bench.dialogs.texts(), QStringList{});
        QCOMPARE(bench.panel(0), QString());
        QCOMPARE(bench.panel(5), html("clBlue", "100 kHz")); // its clock never came
        bench.adapterItem("SN CD77")->trigger();
        QCOMPARE(bench.dialogs.texts(), QStringList{});
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(2));
        QVERIFY(frame.link().lastError() == LinkError::None); // its status query was answered
    }

    // An adapter whose firmware sends its replies in pieces (its answer to 0xF0 too) gets each
    // reply whole after every choice of it, whose revision query asks two bytes and uses one: a
    // write to an address where no chip is shows the address not acknowledged (status 1), and
    // each register read shows its own register.
    void anAdapterThatSendsPiecesGetsEachReplyWhole() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        RegisterChip& chip = bench.kit.adapter(id).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        for (int r = 0; r < 256; ++r)
            chip.setReg(std::uint8_t(r), std::uint8_t(0x80 + 3 * r));
        bench.kit.setUsbSide(id, {.replyInPieces = true});
        TfrmMain& frame = bench.start();
        for (int choice = 0; choice < 2; ++choice) {
            frame.ChooseActiveDevice(1);
            QCOMPARE(frame.I2CWriteByte(0x44, 0, 0), TAdapterStatus(1));
            for (const std::uint8_t reg : {7, 8}) {
                std::vector<std::uint8_t> buffer;
                QCOMPARE(frame.I2CReadByte(0x40, reg, buffer).status, TAdapterStatus(0));
                QCOMPARE(buffer.at(1), std::uint8_t(0x80 + 3 * reg));
            }
        }
        QCOMPARE(bench.dialogs.texts(), QStringList{});
    }

    void chosenAdapterUnpluggedLeavesTheOtherActive() {
        KelmoraBench bench;
        const int first = bench.addAdapter("QV2000123456", 0x2000);
        const int second = bench.addAdapter("AB99XYZ", 0x2003);
        TfrmMain& frame = bench.start();
        bench.adapterItem("SN AB99")->trigger();
        bench.unplug(second);
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20"}));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(first));
        QCOMPARE(frame.link().readPipe(), 0x82u);
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        QCOMPARE(frame.SelectedDevice, QStringLiteral("SN QV20"));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    }

    // The adapter chosen leaves at its status query; the error box lets its departure in. The
    // departure is handled once the click is, and the item clicked goes with the rebuild then.
    void chosenAdapterLeavesWhileItsBoxIsOpen() {
        KelmoraBench bench;
        bench.letBoxesRunQueuedWork();
        const int first = bench.addAdapter("QV2000123456");
        const int second = bench.addAdapter("QV2100000001", 0x2003);
        TfrmMain& frame = bench.start();
        bench.kit.injectFault(second, Fault::UnplugAtOut);
        bench.adapterItem("SN QV21")->trigger();
        QVERIFY(bench.dialogs.lastText().startsWith("WDU_Transfer() failed"));
        bench.settle();
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20"}));
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        QCOMPARE(frame.SelectedDevice, QStringLiteral("SN QV20"));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(first));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
        QVERIFY(frame.mnuIgnoreAck->isEnabled());
    }

    // A rebuild asks every adapter in turn; the third leaves at its status query and the second
    // is unplugged while that box is open. Their departures wait for the rebuild to end: one
    // item an adapter, the one plugged checked and active.
    void departuresWhileARebuildsBoxIsOpen() {
        KelmoraBench bench;
        const int first = bench.addAdapter("QV2000123456");
        const int second = bench.addAdapter("QV2100000001");
        const int third = bench.addAdapter("QV2200000002", 0x2000, 0x19, false);
        TfrmMain& frame = bench.start();
        bool unplugged = false;
        bench.dialogs.letQueuedWorkRun([&] {
            if (!std::exchange(unplugged, true))
                bench.kit.unplug(second);
            bench.kit.sync();
        });
        bench.kit.injectFault(third, Fault::UnplugAtOut);
        bench.plug(third);
        QVERIFY(unplugged);
        QCOMPARE(bench.adapterCaptions(), (QStringList{"SN QV20"}));
        QVERIFY(bench.adapterItem("SN QV20")->isChecked());
        QCOMPARE(frame.SelectedDevice, QStringLiteral("SN QV20"));
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(first));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
        bench.adapterItem("SN QV20")->trigger();
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(first));
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
    }

    void lastAdapterUnpluggedRestoresTheStartState() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        bench.kit.adapter(id).firmware().receive(Frame::supply3V3(true));
        bench.kit.adapter(id).firmware().receive(Frame::setBitRate(10, 10));
        TfrmMain& frame = bench.start();
        frame.setMessage(html("clGreen", "Transmission successful"));
        QCOMPARE(bench.panel(5), html("clBlue", "400 kHz"));
        QVERIFY(frame.mnu3VPower->isChecked());
        bench.unplug(id);
        const QList<QAction*> options = frame.mnuOptions->actions();
        QCOMPARE(options.size(), 7);
        QVERIFY(options.last()->isSeparator());
        QCOMPARE(frame.link().activeDevice(), DeviceHandle{0});
        const QString start[] = {QString(),
                                 QString(),
                                 html("clRed", "Hardware Not Detected"),
                                 html("clGray", "3.3V Off"),
                                 html("clGray", "5.0V Off"),
                                 html("clGray", "100 kHz")};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(bench.panel(i), start[i]);
        QVERIFY(!frame.mnu3VPower->isChecked());
        QVERIFY(!frame.mnu5VPower->isChecked());
        QCOMPARE(frame.I2CFrequency, 100);
        QCOMPARE(frame.I2SCLH, 40);
        QCOMPARE(frame.I2SCLL, 40);
    }

    void statusQueryFrames() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456", 0x2000, 0x19);
        TfrmMain& frame = bench.start();
        bench.kit.frameLog().clear();
        frame.ChooseActiveDevice(1);
        const std::vector<FrameRecord> log = transfers(bench.kit);
        const std::vector<std::pair<TransferDirection, Bytes>> expected{
            {TransferDirection::Out, {0x01, 0xF7}},
            {TransferDirection::In, {0x28, 0x28, 0x01, 0x01, 0x00}},
            {TransferDirection::Out, {0x01, 0xF0}},
            {TransferDirection::In, {0x19, 0x00}},
            {TransferDirection::Out, {0x01, 0x44}},
            {TransferDirection::In, {0x00, 0x00}},
        };
        QCOMPARE(log.size(), expected.size());
        for (std::size_t i = 0; i < log.size(); ++i) {
            QCOMPARE(log[i].direction, expected[i].first);
            QCOMPARE(log[i].bytes, expected[i].second);
            QCOMPARE(log[i].adapter, id);
        }
        QCOMPARE(bench.panel(0), QString()); // the query shows no status
    }

    void revisionDecidesIgnoreAcknowledge_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<bool>("offered");
        QTest::newRow("0x18") << 0x18 << false;
        QTest::newRow("0x19") << 0x19 << true;
        QTest::newRow("0x25") << 0x25 << true;
    }
    void revisionDecidesIgnoreAcknowledge() {
        QFETCH(int, revision);
        QFETCH(bool, offered);
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456", 0x2000, std::uint8_t(revision));
        bench.kit.adapter(id).firmware().receive(Frame::setIgnoreAck(true));
        TfrmMain& frame = bench.start();
        QCOMPARE(frame.mnuIgnoreAck->isEnabled(), offered);
        QCOMPARE(frame.mnuIgnoreAck->isChecked(), offered);
        QCOMPARE(bench.sent({0x01, 0x44}), offered);
        QCOMPARE(frame.CommandReply[0], std::uint8_t(offered ? 1 : revision));
    }

    void statusReplyFillsThePanels_data() {
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<bool>("on3V3");
        QTest::addColumn<bool>("on5V");
        QTest::addColumn<QString>("clock");
        QTest::newRow("40 40 0 1") << 40 << 40 << true << false << QStringLiteral("100 kHz");
        QTest::newRow("64 64 1 0") << 64 << 64 << false << true << QStringLiteral("62 kHz");
        QTest::newRow("10 10 0 0") << 10 << 10 << true << true << QStringLiteral("400 kHz");
    }
    void statusReplyFillsThePanels() {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(bool, on3V3);
        QFETCH(bool, on5V);
        QFETCH(QString, clock);
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        Firmware& firmware = bench.kit.adapter(id).firmware();
        firmware.receive(Frame::setBitRate(std::uint8_t(high), std::uint8_t(low)));
        firmware.receive(Frame::supply3V3(on3V3));
        firmware.receive(Frame::supply5V(on5V));
        TfrmMain& frame = bench.start();
        QCOMPARE(bench.panel(5), QString::fromStdString(panelHtml("clBlue", clock.toStdString())));
        QCOMPARE(bench.panel(3), on3V3 ? html("clGreen", "3.3V On") : html("clRed", "3.3V Off"));
        QCOMPARE(bench.panel(4), on5V ? html("clGreen", "5.0V On") : html("clRed", "5.0V Off"));
        QCOMPARE(frame.mnu3VPower->isChecked(), on3V3);
        QCOMPARE(frame.mnu5VPower->isChecked(), on5V);
        QCOMPARE(frame.I2SCLH, std::uint8_t(high));
        QCOMPARE(frame.I2SCLL, std::uint8_t(low));
    }

    void dividersAddingUpToZeroKeepThePreviousClock() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        Firmware& firmware = bench.kit.adapter(id).firmware();
        firmware.receive(Frame::setBitRate(10, 10));
        TfrmMain& frame = bench.start();
        QCOMPARE(frame.I2CFrequency, 400);
        firmware.receive(Frame::setBitRate(0, 0));
        firmware.receive(Frame::supply5V(true));
        frame.ChooseActiveDevice(1);
        QCOMPARE(frame.I2CFrequency, 400);
        QCOMPARE(frame.I2SCLH, std::uint8_t(10));
        QCOMPARE(bench.panel(5), html("clBlue", "400 kHz"));
        QCOMPARE(bench.panel(4), html("clGreen", "5.0V On")); // the rest of the reply counts
    }

    void unansweredStatusQueryLeavesThePanels() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        frame.supplies().showState(SupplyItems::Supply3V3, true);
        bench.kit.injectFault(id, Fault::EmptyIn);
        frame.ChooseActiveDevice(1);
        QCOMPARE(bench.panel(2), html("clGreen", "Hardware Detected"));
        QCOMPARE(bench.panel(3), html("clGreen", "3.3V On"));
        QCOMPARE(bench.panel(5), html("clBlue", "100 kHz"));
        QVERIFY(frame.mnu3VPower->isChecked());
    }

    // Another adapter becomes active and its status reply comes short. Without its spare fifth
    // byte it is taken: the four bytes used came. With less, the clock and the supplies keep what
    // they showed. Either way the revision and the ignore-acknowledge flag are still asked, so
    // the item never shows the previous adapter's mode. When the query itself did not go out the
    // adapter cannot be asked at all, and the item is off. After an empty reply the link brings
    // the adapter in step with its own 0xF0 before the next query.
    void ignoreAcknowledgeFollowsTheNewAdapter_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("revision");
        QTest::addColumn<bool>("flagOn");
        QTest::addColumn<int>("asked"); // frames sent: F7, then F0, then 44
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("taken");  // the status reply
        QTest::addColumn<bool>("inStep"); // the link's 0xF0 after the status query
        QTest::newRow("the spare byte short, mode off")
            << int(Fault::ShortIn) << 0x19 << false << 3 << true << false << true << false;
        QTest::newRow("the spare byte short, mode on")
            << int(Fault::ShortIn) << 0x25 << true << 3 << true << true << true << false;
        QTest::newRow("empty, revision 0x18")
            << int(Fault::EmptyIn) << 0x18 << false << 2 << false << false << false << true;
        QTest::newRow("query not sent")
            << int(Fault::ShortOut) << 0x19 << false << 1 << false << false << false << false;
    }
    void ignoreAcknowledgeFollowsTheNewAdapter() {
        QFETCH(int, fault);
        QFETCH(int, revision);
        QFETCH(bool, flagOn);
        QFETCH(int, asked);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QFETCH(bool, taken);
        QFETCH(bool, inStep);
        KelmoraBench bench;
        const int first = bench.addAdapter("QV2000123456", 0x2000, 0x19);
        const int second = bench.addAdapter("AB99XYZ", 0x2000, std::uint8_t(revision));
        Firmware& old = bench.kit.adapter(first).firmware();
        old.receive(Frame::setIgnoreAck(true));
        old.receive(Frame::setBitRate(10, 10));
        old.receive(Frame::supply3V3(true));
        Firmware& next = bench.kit.adapter(second).firmware();
        next.receive(Frame::setIgnoreAck(flagOn));
        next.receive(Frame::setBitRate(64, 64));
        TfrmMain& frame = bench.start();
        QVERIFY(frame.mnuIgnoreAck->isEnabled() && frame.mnuIgnoreAck->isChecked());

        bench.kit.frameLog().clear();
        bench.kit.injectFault(second, static_cast<Fault>(fault));
        bench.adapterItem("SN AB99")->trigger();
        QCOMPARE(frame.link().activeDevice(), bench.kit.handleOf(second));
        std::vector<Bytes> queries{{0x01, 0xF7}, {0x01, 0xF0}, {0x01, 0x44}};
        if (fault == int(Fault::ShortOut))
            queries[0] = {}; // its one packet not taken
        queries.resize(std::size_t(asked));
        if (inStep)
            queries.insert(queries.begin() + 1, Bytes{0x01, 0xF0});
        QCOMPARE(bench.outFrames(), queries);
        QCOMPARE(frame.mnuIgnoreAck->isEnabled(), enabled);
        QCOMPARE(frame.mnuIgnoreAck->isChecked(), checked);
        if (taken) {
            // The new adapter's dividers (64 and 64: 62.5 kHz, halves to the even neighbour) and
            // supplies (off).
            QCOMPARE(bench.panel(5), html("clBlue", "62 kHz"));
            QCOMPARE(frame.I2SCLH, std::uint8_t(64));
            QCOMPARE(frame.I2CFrequency, 62);
            QVERIFY(!frame.mnu3VPower->isChecked());
        } else {
            // No byte of the short status reply was taken: the dividers and the supplies as they
            // were (panel 5 shows the 100 kHz every attach starts with).
            QCOMPARE(bench.panel(5), html("clBlue", "100 kHz"));
            QCOMPARE(frame.I2SCLH, std::uint8_t(10));
            QCOMPARE(frame.I2CFrequency, 400);
            QVERIFY(frame.mnu3VPower->isChecked());
        }
        QCOMPARE(bench.panel(0), QString()); // the query shows no status
    }

    void switchingASupplyOnWarnsFirst() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        Firmware& firmware = bench.kit.adapter(id).firmware();
        bench.kit.frameLog().clear();

        bench.dialogs.dialogHandlers.push_back(answerWarning(false));
        frame.mnu3VPower->trigger();
        QCOMPARE(bench.dialogs.dialogsShown, (std::vector<QString>{"dlgWarning"}));
        QVERIFY(bench.outFrames().empty()); // Cancel sends nothing
        QVERIFY(!frame.mnu3VPower->isChecked());

        bench.dialogs.dialogHandlers.push_back(answerWarning(true));
        frame.mnu3VPower->trigger();
        QCOMPARE(bench.outFrames(), (std::vector<Bytes>{{0x01, 0x71}}));
        QVERIFY(firmware.supply3V3On());
        QVERIFY(frame.mnu3VPower->isChecked());
        QCOMPARE(bench.panel(3), html("clGreen", "3.3V On"));

        frame.mnu3VPower->trigger(); // switching off never warns
        QCOMPARE(bench.dialogs.dialogsShown.size(), std::size_t{2});
        QCOMPARE(bench.outFrames().back(), (Bytes{0x01, 0x70}));
        QVERIFY(!frame.mnu3VPower->isChecked());
        QCOMPARE(bench.panel(3), html("clRed", "3.3V Off"));
        QVERIFY(frame.ShowWarning);
    }

    void clearingTheWarningsCheckBox() {
        KelmoraBench bench;
        bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        // Cleared and cancelled: nothing changes, the next switch-on warns again.
        bench.dialogs.dialogHandlers.push_back(answerWarning(false, false));
        frame.mnu5VPower->trigger();
        QVERIFY(frame.ShowWarning);
        QVERIFY(!frame.mnu5VPower->isChecked());
        // Cleared and OK: switched on, later switch-ons are not warned.
        bench.dialogs.dialogHandlers.push_back(answerWarning(true, false));
        frame.mnu5VPower->trigger();
        QVERIFY(!frame.ShowWarning);
        QVERIFY(frame.mnu5VPower->isChecked());
        QCOMPARE(bench.panel(4), html("clGreen", "5.0V On"));
        frame.mnu5VPower->trigger();
        frame.Enable5VOutputPower1->trigger(); // the context menu's item acts on the same
        QCOMPARE(bench.dialogs.dialogsShown.size(), std::size_t{2});
        QVERIFY(frame.mnu5VPower->isChecked());
        QCOMPARE(bench.outFrames().back(), (Bytes{0x01, 0x75}));
    }

    void supplyWithoutAdapter() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        frame.ShowWarning = false;
        frame.mnu3VPower->trigger();
        QCOMPARE(bench.dialogs.texts(), (QStringList{"No Hardware connected"}));
        QVERIFY(!frame.mnu3VPower->isChecked());
        QCOMPARE(bench.panel(3), html("clRed", "3.3V Off"));
    }

    void ignoreAcknowledgeItem() {
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456");
        TfrmMain& frame = bench.start();
        bench.kit.frameLog().clear();
        frame.mnuIgnoreAck->trigger();
        QVERIFY(frame.mnuIgnoreAck->isChecked());
        QVERIFY(bench.kit.adapter(id).firmware().ignoreAck());
        frame.mnuIgnoreAck->trigger();
        QVERIFY(!frame.mnuIgnoreAck->isChecked());
        QCOMPARE(bench.outFrames(), (std::vector<Bytes>{{0x01, 0x43, 0x01}, {0x01, 0x43, 0x00}}));

        bench.unplug(id);
        frame.mnuIgnoreAck->setEnabled(true);
        frame.mnuIgnoreAck->trigger();
        QVERIFY(frame.mnuIgnoreAck->isChecked()); // the item keeps its new check
        QCOMPARE(bench.dialogs.lastText(), QStringLiteral("No Hardware connected"));
        QCOMPARE(bench.panel(0), html("clRed", "Hardware Not Detected"));
    }

    void aboutBoxWithoutAdapter() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        QString version, firmware;
        bench.dialogs.dialogHandlers.push_back([&](QDialog* dialog) {
            version = dialog->findChild<QLabel*>("Version")->text();
            firmware = dialog->findChild<QLabel*>("lblFirmware")->text();
            dialog->findChild<QPushButton*>("btnOK")->click();
            return dialog->result();
        });
        frame.AboutItem->trigger();
        QCOMPARE(bench.dialogs.dialogsShown, (std::vector<QString>{"AboutBox"}));
        QCOMPARE(version, QStringLiteral("Software Version:  " PROJECT_VERSION_STRING));
        QCOMPARE(firmware, QStringLiteral("Firmware Version:"));
        QVERIFY(bench.outFrames().empty());
        QVERIFY(AboutBox.isNull()); // freed, the next opening makes a fresh one

        TAboutBox unversioned(frame, aboutBoxSpec(QString()));
        unversioned.FormShow();
        QCOMPARE(unversioned.Version->text(), QStringLiteral("No version information found"));
        QCOMPARE(unversioned.windowTitle(), QStringLiteral("About Kelmora Caldrin"));
    }

    void aboutBoxWithAdapter_data() {
        QTest::addColumn<int>("revision");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0x19") << 0x19 << false << QStringLiteral("Firmware Revision: 1.9");
        QTest::newRow("0x25") << 0x25 << false << QStringLiteral("Firmware Revision: 2.5");
        QTest::newRow("0x4A") << 0x4A << false << QStringLiteral("Firmware Revision: 4.10");
        QTest::newRow("not sent") << 0x19 << true << QStringLiteral("Firmware Version:");
    }
    void aboutBoxWithAdapter() {
        QFETCH(int, revision);
        QFETCH(bool, fault);
        QFETCH(QString, shown);
        KelmoraBench bench;
        const int id = bench.addAdapter("QV2000123456", 0x2000, std::uint8_t(revision));
        TfrmMain& frame = bench.start();
        bench.kit.frameLog().clear();
        if (fault)
            bench.kit.injectFault(id, Fault::ShortOut);
        QString firmware;
        bench.dialogs.dialogHandlers.push_back([&](QDialog* dialog) {
            firmware = dialog->findChild<QLabel*>("lblFirmware")->text();
            return int(QDialog::Accepted);
        });
        frame.AboutItem->trigger();
        QCOMPARE(firmware, shown);
        const std::vector<FrameRecord> log = transfers(bench.kit);
        QCOMPARE(log.size(), std::size_t{fault ? 1u : 2u}); // no reply is read after a short frame
        QCOMPARE(log.front().direction, TransferDirection::Out);
        if (!fault)
            QCOMPARE(log.front().bytes, (Bytes{0x01, 0xF0}));
    }

    void aboutBoxLinksFollowTheSettings() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        {
            TAboutBox box(frame, aboutBoxSpec());
            for (const char* name : {"lblOrder", "lblSales", "lblSupport", "lblUpdate", "lblOrders",
                                     "lblEmail", "lblTechnical", "lblUpdates", "lblFax"})
                QVERIFY2(box.findChild<QLabel*>(name)->isHidden(), name);
        }
        QSettings settings(TfrmMain::Organisation, TfrmMain::Application);
        settings.setValue("Maker/WebAddress", "https://maker.example/");
        settings.setValue("Maker/SalesMail", "sales@maker.example");
        settings.setValue("Maker/SupportMail", "support@maker.example");
        settings.sync();
        TAboutBox box(frame, aboutBoxSpec());
        QCOMPARE(box.lblOrder->text(), QStringLiteral("https://maker.example/shop/"));
        QVERIFY(!box.lblOrder->isHidden() && !box.lblOrders->isHidden());
        QVERIFY(box.lblFax->isHidden()); // no telephone number set
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        QDesktopServices::setUrlHandler("mailto", &recorder, "open");
        for (QLabel* link : {box.lblOrder, box.lblSales, box.lblSupport, box.lblUpdate})
            QTest::mouseClick(link, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(
            recorder.urls,
            (QList<QUrl>{QUrl("https://maker.example/shop/"), QUrl("mailto:sales@maker.example"),
                         QUrl("mailto:support@maker.example"),
                         QUrl("https://maker.example/manuals-and-downloads/")}));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(box.lblSales, &enter);
        QVERIFY(box.lblSales->styleSheet().contains("#008000"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(box.lblSales, &leave);
        QVERIFY(box.lblSales->styleSheet().contains("#0000FF"));
    }

    void warningDialogText() {
        KelmoraBench bench;
        TfrmMain& frame = bench.start();
        QStringList lines;
        bool checked = false;
        QString title;
        bench.dialogs.dialogHandlers.push_back([&](QDialog* dialog) {
            title = dialog->windowTitle();
            lines = dialog->findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
            checked = dialog->findChild<QCheckBox*>("chbShow")->isChecked();
            return int(QDialog::Rejected);
        });
        frame.mnu5VPower->trigger();
        QCOMPARE(title, QStringLiteral("Warning !"));
        QCOMPARE(lines,
                 (QStringList{"Important note:", "", "The total current used by the hardware and ",
                              "your target system cannot exceed 100mA.",
                              "The hardware uses approximately 60mA, ",
                              "therefore, you can use up to 40mA for your ", "target application.",
                              "It is up to you to ensure that the current limits are ",
                              "not exceeded."}));
        QVERIFY(checked);
    }
};

QTEST_MAIN(AdapterTest)
#include "adapter_test.moc"
