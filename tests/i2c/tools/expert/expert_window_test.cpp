// The I2C expert window against the simulated adapter: exact frames, the send loops on virtual
// time, row operations, the editors and page files through the window.

#include "link/Transaction.h"
#include "support/ExpertBench.h"
#include "support/FullDisk.h"
#include "tools/MessageEditor.h"
#include "tools/Sequence.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace kelmora;

namespace {
using Col = MessageGridModel::Column;

TGridRecord write(const QString& address, const QString& data, const QString& stop = "Yes",
                  const QString& delay = "0", const QString& notes = {}) {
    return {address, "Write", data, stop, delay, notes};
}
TGridRecord read(const QString& address, int count, const QString& stop = "Yes",
                 const QString& delay = "0") {
    QStringList placeholders;
    for (int i = 0; i < count; ++i)
        placeholders << "FF";
    return {address, "Read", placeholders.join(','), stop, delay, {}};
}

QString sequenceTexts(TfrmMessage& window) {
    return window.edtSequence->text();
}

void setSequence(TfrmMessage& window, const QStringList& cells) {
    window.edtSequenceDblClick();
    QVERIFY(frmSequenceEditor && frmSequenceEditor->isVisible());
    for (int i = 0; i < TfrmSequenceEditor::Cells; ++i)
        frmSequenceEditor->grdSequencer->item(0, i)->setText(cells.value(i));
    frmSequenceEditor->btnClose->click();
}
} // namespace

class ExpertWindowTest : public QObject {
    Q_OBJECT
private slots:
    void framesOfMessagesAndTrigger();
    void repeatedStartAcrossMessagesWithoutStop();
    void sendAllWaitsTheDelaysAndStopsOnFailure();
    void statusElevenAndIgnoreAckLetTheLoopGoOn();
    void sequencePassesOverEmptyRecordsWithoutDelay();
    void readFillsItsDataCellOnlyFromAWholeReply();
    void sendContinuouslyEndsAfterItsPass();
    void closingDuringSendContinuouslyStopsTheLoop();
    void sendContinuouslyStopsWhenTheActiveAdapterChanges();
    void rowOperationsAtTheirLimits();
    void rowOperationsKeepRowsAndFramesInStep();
    void messageEditorLoadsAndWritesBack();
    void messageEditorFollowsItsMessage();
    void sequenceEditorRules();
    void pageFilesThroughTheWindow();
    void unsavedPageIsKeptUnlessSaved();
    void pageFilesThatCannotBeWrittenOrReadChangeNothing();
    void windowOpensOnceAndLooksRight();
};

void ExpertWindowTest::framesOfMessagesAndTrigger() {
    ExpertBench bench;
    bench.ram.contents()[2] = 0x5A;
    bench.ram.contents()[3] = 0xC3;
    bench.kit.adapter(bench.adapter).firmware().setTriggerInput(true);
    TfrmMessage& w = *bench.window;
    const QString bytes60 = QStringList(60, "11").join(',');
    bench.putRow(1, write("A0", "00,12,34"));
    bench.putRow(2, write("A0", "00", "No"));
    bench.putRow(3, read("A0", 2));
    bench.putRow(4, read("A1", 2, "No")); // typed with bit 0 set: the same chip
    bench.putRow(5, write("60", "01"));   // nobody there
    bench.putRow(6, write("A0", bytes60));
    const Bytes data60(60, 0x11);
    Bytes frame60 = Frame::i2cWrite(0xA0, data60);

    struct Case {
        const char* name;
        std::function<void()> act;
        Bytes out;
        Bytes in;
    } cases[] = {
        {"write with STOP",
         [&] {
             w.setCurrentRow(1);
             w.btnSendOne->click();
         },
         Frame::i2cWrite(0xA0, Bytes{0x00, 0x12, 0x34}),
         {0x00}},
        {"write without STOP",
         [&] {
             w.setCurrentRow(2);
             w.btnSendOne->click();
         },
         Frame::i2cWrite(0xA0, Bytes{0x00}, false),
         {0x00}},
        {"read with STOP",
         [&] {
             w.setCurrentRow(3);
             w.btnSendOne->click();
         },
         {0x01, 0x20, 0x00, 0x02, 0xA1},
         {0x00, 0x12, 0x34}},
        {"read without STOP, odd address",
         [&] {
             w.setCurrentRow(4);
             w.btnSendOne->click();
         },
         {0x01, 0x21, 0x00, 0x02, 0xA1},
         {0x00, 0x5A, 0xC3}},
        {"write to nobody",
         [&] {
             w.setCurrentRow(5);
             w.btnSendOne->click();
         },
         {0x01, 0x00, 0x00, 0x01, 0x60, 0x01},
         {0x01}},
        {"write of 60 bytes in two packets",
         [&] {
             w.setCurrentRow(6);
             w.btnSendOne->click();
         },
         frame60,
         {0x00}},
        {"trigger out high", [&] { w.btnTriggerHigh->click(); }, {0x01, 0x87}, {}},
        {"trigger out low", [&] { w.btnTriggerLow->click(); }, {0x01, 0x86}, {}},
        {"trigger input", [&] { w.btnRead->click(); }, {0x01, 0x83}, {0x01}},
    };
    QCOMPARE(frame60.size(), std::size_t(65));
    QCOMPARE(frame60[0], std::uint8_t(2));
    for (const Case& c : cases) {
        bench.kit.frameLog().clear();
        c.act();
        const auto out = bench.outFrames();
        QVERIFY2(out.size() == 1, c.name);
        QVERIFY2(out[0] == c.out, c.name);
        const auto in = bench.inReplies();
        QVERIFY2(in.size() == (c.in.empty() ? 0u : 1u), c.name);
        if (!c.in.empty())
            QVERIFY2(in[0] == c.in, c.name);
    }
    // The reads showed their bytes; the write to nobody its status; the trigger its labels.
    QCOMPARE(bench.data(3), QString("12,34"));
    QCOMPARE(bench.data(4), QString("5A,C3")); // on from where the read before stopped
    QCOMPARE(w.lblTriggerOut->text(), QString("GPIO Low"));
    QCOMPARE(w.lblTrigger->text(), QString("Input High"));
    QCOMPARE(w.lblTrigger->palette().color(QPalette::Window), QColor(0x00, 0x80, 0x00));
    QCOMPARE(w.lblTrigger->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(bench.kit.adapter(bench.adapter).firmware().triggerOutput(), false);
    // Send Message shows no progress; the trigger buttons no status.
    QCOMPARE(w.lblSending->text(), QString("Idle"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(0));

    // Trigger input low, then an input read that fails: yellow, caption kept.
    bench.kit.adapter(bench.adapter).firmware().setTriggerInput(false);
    w.btnRead->click();
    QCOMPARE(w.lblTrigger->text(), QString("Input Low"));
    bench.kit.injectFault(bench.adapter, Fault::EmptyIn);
    w.btnRead->click();
    QCOMPARE(w.lblTrigger->text(), QString("Input Low"));
    QCOMPARE(w.lblTrigger->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x00));
}

void ExpertWindowTest::repeatedStartAcrossMessagesWithoutStop() {
    ExpertBench bench;
    for (int i = 0; i < 4; ++i)
        bench.ram.contents()[0x10 + i] = std::uint8_t(0xD0 + i);
    bench.putRow(1, write("A0", "10", "No"));
    bench.putRow(2, read("A0", 4));
    setSequence(*bench.window, {"1", "2"});
    QCOMPARE(sequenceTexts(*bench.window), QString("01,02"));
    bench.window->btnSequence->click();
    QCOMPARE(bench.outFrames(), (std::vector<Bytes>{{0x01, 0x01, 0x00, 0x01, 0xA0, 0x10},
                                                    {0x01, 0x20, 0x00, 0x04, 0xA1}}));
    QCOMPARE(bench.data(2), QString("D0,D1,D2,D3"));
    QCOMPARE(bench.window->lblSending->text(), QString("Done"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(0));
}

void ExpertWindowTest::sendAllWaitsTheDelaysAndStopsOnFailure() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putRow(1, write("A0", "00,01", "Yes", "5"));
    bench.putRow(2, write("A0", "02", "Yes", "-3")); // no wait, and no hang either
    // Row 3 stays empty and is passed over.
    bench.putRow(4, write("A0", "03", "Yes", "250"));
    w.btnSendAll->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(3));
    QCOMPARE(bench.clock.sleepsMs(), (std::vector<std::uint64_t>{5, 250}));
    QCOMPARE(w.lblSending->text(), QString("Done"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(0));

    // A data byte nobody acknowledges (status 2) stops the run at its message; Ignore Ack does
    // not change that.
    bench.putRow(2, write("A2", "00,55", "Yes", "7"));
    w.btnIgnore->click();
    QVERIFY(w.btnIgnore->isChecked());
    bench.kit.frameLog().clear();
    bench.clock.sleepsUs.clear();
    w.btnSendAll->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(2));
    QCOMPARE(bench.clock.sleepsMs(), (std::vector<std::uint64_t>{5}));
    QCOMPARE(w.lblSending->text(), QString("Sending Msg# 2"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(2));

    // A delay that is no number stops the run with the conversion error; the button works on.
    bench.putRow(2, write("A0", "02", "Yes", "x5"));
    bench.kit.frameLog().clear();
    w.btnSendAll->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(2));
    QCOMPARE(bench.dialogs.lastText(), QString("'x5' is not a valid integer value"));
    bench.kit.frameLog().clear();
    w.btnSendAll->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(2));
}

void ExpertWindowTest::statusElevenAndIgnoreAckLetTheLoopGoOn() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putRow(1, write("A0", "00"));
    bench.putRow(2, write("60", "01")); // nobody answers
    bench.putRow(3, write("A0", "01"));

    // Without Ignore Ack the unacknowledged address stops the run.
    w.btnSendAll->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(2));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(1));

    // "Ignore Ack" down: status 1 counts as 0, the run goes on.
    w.btnIgnore->click();
    bench.kit.frameLog().clear();
    w.btnSendAll->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(3));
    QCOMPARE(w.lblSending->text(), QString("Done"));

    // The adapter's own ignore-acknowledge mode answers 11, which counts as success.
    w.btnIgnore->click();
    QVERIFY(!w.btnIgnore->isChecked());
    std::vector<std::uint8_t> reply;
    QCOMPARE(query(bench.frame->link(), Frame::setIgnoreAck(true), 1, reply), 1u);
    bench.kit.frameLog().clear();
    setSequence(w, {"2", "3"});
    w.btnSequence->click();
    QCOMPARE(bench.inReplies(), (std::vector<Bytes>{{11}, {0}}));
    QCOMPARE(w.lblSending->text(), QString("Done"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(0));
}

void ExpertWindowTest::sequencePassesOverEmptyRecordsWithoutDelay() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putRow(1, write("A0", "00", "Yes", "3"));
    bench.putRow(2, write("A0", "01", "Yes", "40"));
    bench.putRow(3, write("A0", "02", "Yes", "9"));
    w.setCurrentRow(2);
    w.mnuClearClick();                          // row 2 and its frame emptied
    setSequence(w, {"1", "2", "3", "2", "40"}); // 40 lies beyond the page's rows
    w.btnSequence->click();
    QCOMPARE(bench.outFrames(), (std::vector<Bytes>{{0x01, 0x00, 0x00, 0x01, 0xA0, 0x00},
                                                    {0x01, 0x00, 0x00, 0x01, 0xA0, 0x02}}));
    QCOMPARE(bench.clock.sleepsMs(), (std::vector<std::uint64_t>{3, 9}));
    QCOMPARE(w.lblSending->text(), QString("Done"));

    // An empty sequence: "Done" at once, nothing sent, the status bar left as it was.
    setSequence(w, {});
    QCOMPARE(sequenceTexts(w), QString());
    bench.frame->ResetWarning();
    bench.kit.frameLog().clear();
    w.lblSending->setText("Idle");
    w.btnSequence->click();
    QVERIFY(bench.outFrames().empty());
    QCOMPARE(w.lblSending->text(), QString("Done"));
    QCOMPARE(bench.panel0(), QString());
}

void ExpertWindowTest::readFillsItsDataCellOnlyFromAWholeReply() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    for (int i = 0; i < 8; ++i)
        bench.ram.contents()[std::size_t(i)] = 0x42;
    bench.putRow(1, read("A0", 2));
    bench.putRow(2, read("60", 2)); // nobody: the status byte alone comes back
    setSequence(w, {"1"});

    bench.kit.injectFault(bench.adapter, Fault::ShortIn);
    w.btnSequence->click();
    QCOMPARE(bench.data(1), QString("FF,FF"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(Status::NoHardwareConnected));

    w.btnSequence->click();
    QCOMPARE(bench.data(1), QString("42,42"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(0));

    w.setCurrentRow(2);
    w.btnSendOne->click();
    QCOMPARE(bench.data(2), QString("FF,FF"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(1));

    // A frame that does not go out whole: 170 for a read, 255 for a write.
    bench.kit.injectFault(bench.adapter, Fault::ShortOut);
    w.setCurrentRow(1);
    w.btnSendOne->click();
    QCOMPARE(bench.panel0(), ExpertBench::statusText(170));
    bench.putRow(3, write("A0", "00"));
    bench.kit.injectFault(bench.adapter, Fault::ShortOut);
    w.btnSendOne->click();
    QCOMPARE(bench.panel0(), ExpertBench::statusText(255));
}

void ExpertWindowTest::sendContinuouslyEndsAfterItsPass() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putRow(1, write("A0", "00", "Yes", "1"));
    bench.putRow(2, write("A0", "01", "Yes", "2"));
    setSequence(w, {"1", "2"});

    // The second click arrives while the loop processes the window's events after a pass.
    QMetaObject::invokeMethod(w.btnSendContinuous, "click", Qt::QueuedConnection);
    w.btnSendContinuous->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(2));
    QCOMPARE(bench.clock.sleepsMs(), (std::vector<std::uint64_t>{1, 2}));
    QCOMPARE(w.btnSendContinuous->text(), QString("Send Continuously"));
    QCOMPARE(w.lblSending->text(), QString("Sending Msg # 2")); // no "Done"

    // A failure ends the loop at once, before any event is processed.
    bench.putRow(2, write("A2", "00,01"));
    bench.kit.frameLog().clear();
    setSequence(w, {"1", "2", "1"});
    w.btnSendContinuous->click();
    QCOMPARE(bench.outFrames().size(), std::size_t(2));
    QCOMPARE(w.btnSendContinuous->text(), QString("Send Continuously"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(2));
}

void ExpertWindowTest::closingDuringSendContinuouslyStopsTheLoop() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putRow(1, write("A0", "00"));
    setSequence(w, {"1"});
    w.ExpertModified = true;
    bench.dialogs.answers.push_back(QMessageBox::No); // "Save changes?" once the loop has ended
    int passes = 0;
    QMdiSubWindow* sub = w.subWindow();
    QMetaObject::invokeMethod(sub, "close", Qt::QueuedConnection);
    QTimer::singleShot(0, bench.frame.get(), [&] { passes = int(bench.outFrames().size()); });
    w.btnSendContinuous->click(); // returns once the close ended the loop
    QVERIFY(bench.window);
    QCOMPARE(passes, 1);
    QCOMPARE(bench.outFrames().size(), std::size_t(1));
    ExpertBench::settle();
    QVERIFY(!bench.window);
    QCOMPARE(bench.dialogs.texts(), QStringList{"Save changes?"});
    QCOMPARE(bench.frame->deviceWindowCount(), 0);
}

// The loop sends to the bus of the adapter it was started on: another adapter plugged in leaves
// it running; another one made active ends it before its next pass, with the failure status.
void ExpertWindowTest::sendContinuouslyStopsWhenTheActiveAdapterChanges() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    AdapterConfig second;
    second.serial = "QV2000654321";
    const int other = bench.kit.addAdapter(second);
    bench.kit.adapter(other).i2c().add(
        0x50, std::make_unique<SerialMemory>(*findMemoryType("RAM256"), bench.clock));
    bench.putRow(1, write("A0", "00"));
    setSequence(w, {"1"});
    bench.kit.frameLog().clear();

    // Pass 1, then the attach work of the new adapter (the first one stays active), pass 2, then
    // the user's choice of the new adapter: the loop ends there.
    int passesBeforeChange = 0;
    QTimer::singleShot(0, bench.frame.get(), [&] {
        bench.kit.sync();
        QTimer::singleShot(0, bench.frame.get(), [&] {
            passesBeforeChange = int(bench.outFrames().size());
            bench.frame->ChooseActiveDevice(2);
            // Should the loop go on, the user stops it (and the status tells).
            QTimer::singleShot(0, bench.frame.get(), [&] {
                if (w.btnSendContinuous->text() != QString("Send Continuously"))
                    w.btnSendContinuous->click();
            });
        });
    });
    w.btnSendContinuous->click();
    QCoreApplication::processEvents();
    QCOMPARE(w.btnSendContinuous->text(), QString("Send Continuously"));
    QCOMPARE(bench.panel0(), ExpertBench::statusText(Status::HardwareNotDetected));
    QVERIFY(passesBeforeChange >= 2);
    for (const FrameRecord& record : bench.kit.frameLog().records())
        if (record.direction != TransferDirection::Control) // the adapters' serial strings
            QCOMPARE(record.adapter, bench.adapter);        // nothing went to the other bus
    QCOMPARE(int(bench.outFrames().size()), passesBeforeChange);

    // Started again, it runs on the adapter now active; a change with no loop running shows
    // nothing.
    bench.kit.frameLog().clear();
    QMetaObject::invokeMethod(w.btnSendContinuous, "click", Qt::QueuedConnection);
    w.btnSendContinuous->click();
    QCOMPARE(bench.panel0(), ExpertBench::statusText(Status::Success));
    QCOMPARE(bench.kit.frameLog().records().front().adapter, other);
    bench.frame->ChooseActiveDevice(1);
    QCOMPARE(bench.panel0(), ExpertBench::statusText(Status::Success));
}

void ExpertWindowTest::rowOperationsAtTheirLimits() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QCOMPARE(w.RowCount(), 9);
    while (w.RowCount() < 65)
        w.btnAddRowClick();
    w.setCurrentRow(64);
    bench.putRow(64, write("A0", "64"));
    w.btnAddRowClick();
    QCOMPARE(w.RowCount(), 65);
    QCOMPARE(bench.data(64), QString("64"));
    QCOMPARE(w.I2C_Message_Data[64].Data[0], std::uint8_t(0x64));

    // Compact removes the empty rows, keeps the last row even when it is empty.
    w.btnCompressClick();
    QCOMPARE(w.RowCount(), 2);
    QCOMPARE(bench.cell(Col::ColNumber, 1), QString("1"));
    QCOMPARE(w.I2C_Message_Data[1].Data[0], std::uint8_t(0x64));
    QCOMPARE(w.I2C_Message_Data[64], TI2CMessage{});
    w.setCurrentRow(1);
    w.mnuClearClick();
    w.btnCompressClick();
    QCOMPARE(w.RowCount(), 2);
    w.btnDeleteRowClick();
    QCOMPARE(w.RowCount(), 2);
    QCOMPARE(bench.cell(Col::ColStart, 1), QString("ST"));
}

void ExpertWindowTest::rowOperationsKeepRowsAndFramesInStep() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QCOMPARE(w.ActiveMessage, 0);
    QCOMPARE(w.edtRow->text(), QString("Active Msg. = 00"));
    bench.putRow(1, write("A0", "01"));
    QCOMPARE(w.ActiveMessage, 0); // no row selected yet
    // Clear works on the current row (row 1 here), whatever was selected last.
    w.mnuClearClick();
    QCOMPARE(w.I2C_Message_Data[1], TI2CMessage{});
    QCOMPARE(bench.cell(Col::ColAddress, 1), QString());
    QCOMPARE(bench.cell(Col::ColStart, 1), QString("ST"));

    for (int row = 1; row <= 3; ++row)
        bench.putRow(row, write("A0", QString("0%1").arg(row)));
    QCOMPARE(w.edtRow->text(), QString("Active Msg. = 3"));
    QCOMPARE(w.ActiveMessage, 3);
    w.ExpertModified = false;

    // Insert below row 2: old message 3 becomes message 4 with its frame.
    w.setCurrentRow(2);
    w.btnAddRowClick();
    QVERIFY(w.ExpertModified);
    QCOMPARE(w.RowCount(), 10);
    QCOMPARE(bench.data(3), QString());
    QCOMPARE(w.I2C_Message_Data[3], TI2CMessage{});
    QCOMPARE(bench.data(4), QString("03"));
    QCOMPARE(w.I2C_Message_Data[4].Data[0], std::uint8_t(3));
    QCOMPARE(bench.cell(Col::ColNumber, 4), QString("4"));

    // Delete message 1: everything moves up, the last frame is cleared.
    w.setCurrentRow(1);
    w.btnDeleteRowClick();
    QCOMPARE(bench.data(1), QString("02"));
    QCOMPARE(w.I2C_Message_Data[1].Data[0], std::uint8_t(2));
    QCOMPARE(w.I2C_Message_Data[3].Data[0], std::uint8_t(3));
    QCOMPARE(w.I2C_Message_Data[64], TI2CMessage{});

    // Copy and Paste carry the texts and rebuild the frame.
    w.setCurrentRow(3);
    w.btnCopyClick();
    w.setCurrentRow(5);
    w.btnPasteClick();
    QCOMPARE(w.grid().texts(5), w.grid().texts(3));
    QCOMPARE(w.I2C_Message_Data[5], w.I2C_Message_Data[3]);

    // Paste of a row without address: the conversion error after the texts were written.
    w.setCurrentRow(7);
    w.btnCopyClick();
    w.setCurrentRow(5);
    w.btnPasteClick();
    QCOMPARE(bench.dialogs.lastText(), QString("'$' is not a valid integer value"));
    QCOMPARE(bench.data(5), QString());

    // Compact from the bottom up: rows without any text go with their frames.
    w.btnCompressClick();
    QCOMPARE(w.RowCount(), 3);
    QCOMPARE(bench.data(2), QString("03"));
    QCOMPARE(w.I2C_Message_Data[2].Data[0], std::uint8_t(3));
    QCOMPARE(w.I2C_Message_Data[3], TI2CMessage{});
    QCOMPARE(w.I2C_Message_Data[5], TI2CMessage{});

    // The Edit menu carries the same operations with their shortcuts.
    const auto action = [&](const char* name) { return w.findChild<QAction*>(name); };
    QCOMPARE(action("mnuInsertRow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    QCOMPARE(action("mnuDeleteRow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QCOMPARE(action("mnuClear")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QCOMPARE(action("mnuCopyRow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(action("mnuPasteRow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(action("mnuNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(action("mnuOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(action("mnuSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(action("mnuExit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    action("mnuInsertRow")->trigger();
    QCOMPARE(w.RowCount(), 4);
}

void ExpertWindowTest::messageEditorLoadsAndWritesBack() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    w.setCurrentRow(2);
    w.ExpertModified = false;
    w.grdDataDblClick();
    QVERIFY(w.ExpertModified);
    QVERIFY(frmEditor && frmEditor->isVisible());
    TfrmEditor& e = *frmEditor;
    QCOMPARE(e.windowTitle(), QString("Message Editor - Msg # 2"));
    QCOMPARE(e.edtAddress->text(), QString("A0"));
    QCOMPARE(e.cmbRW->currentText(), QString("Write"));
    QCOMPARE(e.spnBytes->value(), 1);
    QCOMPARE(e.grdWrite->item(0, 0)->text(), QString("FF"));
    QCOMPARE(e.cmbStop->currentText(), QString("Yes"));
    QCOMPARE(e.edtDelay->value(), 0);
    e.btnOK->click();
    QVERIFY(!e.isVisible());
    QCOMPARE(w.grid().texts(2), (TGridRecord{"A0", "Write", "FF", "Yes", "0", ""}));
    QCOMPARE(w.I2C_Message_Data[2].frame(), (TAdapterFrame{0x01, 0x00, 0x00, 0x01, 0xA0, 0xFF}));

    // Packets by byte count; a read is one packet at the read address.
    struct Case {
        int bytes;
        int rw;
        std::uint8_t packets;
    } cases[] = {{59, 0, 1}, {60, 0, 2}, {123, 0, 2}, {124, 0, 3}, {129, 0, 3}, {129, 1, 1}};
    for (const Case& c : cases) {
        w.grdDataDblClick();
        e.spnBytes->setValue(c.bytes);
        QCOMPARE(e.grdWrite->item(0, c.bytes - 1)->text(), QString("FF"));
        e.cmbRW->setCurrentIndex(c.rw);
        e.close();
        QCOMPARE(w.I2C_Message_Data[2].PacketCount, c.packets);
        QCOMPARE(int(w.I2C_Message_Data[2].Count), c.bytes);
        QCOMPARE(w.I2C_Message_Data[2].SlaveAddress, std::uint8_t(c.rw ? 0xA1 : 0xA0));
    }

    // Typed cells: an emptied cell is "00" when the cursor leaves its column, "FF" when the
    // editor closes; one digit gets a "0" in front; stepping down keeps the hidden cells.
    w.grdDataDblClick();
    QCOMPARE(e.spnBytes->value(), 129);
    e.spnBytes->setValue(3);
    e.cmbRW->setCurrentIndex(0);
    e.cmbStop->setCurrentIndex(1);
    e.edtAddress->setText("4E");
    e.edtDelay->setValue(12);
    e.edtNotes->setText("three bytes");
    e.grdWrite->setCurrentCell(0, 0);
    e.grdWrite->item(0, 0)->setText("");
    e.grdWrite->setCurrentCell(0, 1);
    QCOMPARE(e.grdWrite->item(0, 0)->text(), QString("00"));
    e.grdWrite->item(0, 1)->setText("7");
    e.grdWrite->item(0, 2)->setText(" ");
    QVERIFY(e.grdWrite->isColumnHidden(3));
    e.close();
    QCOMPARE(w.grid().texts(2),
             (TGridRecord{"4E", "Write", "00,07,FF", "No", "12", "three bytes"}));
    QCOMPARE(e.EditData, QString("00,07,FF"));
    QCOMPARE(w.I2C_Message_Data[2].frame(),
             (TAdapterFrame{0x01, 0x01, 0x00, 0x03, 0x4E, 0x00, 0x07, 0xFF}));

    // The key filter lets the letter S through; closing then fails after the row was written,
    // and the message keeps no frame: it sends nothing until texts that make one are closed.
    w.grdDataDblClick();
    e.edtAddress->setText("S0");
    e.close();
    QVERIFY(e.isVisible());
    QCOMPARE(bench.dialogs.lastText(), QString("'$S0' is not a valid integer value"));
    QCOMPARE(bench.cell(Col::ColAddress, 2), QString("S0"));
    QVERIFY(w.I2C_Message_Data[2] == TI2CMessage{});
    e.edtAddress->setText("4E");
    e.close();
    QVERIFY(!e.isVisible());
    QCOMPARE(w.I2C_Message_Data[2].frame(),
             (TAdapterFrame{0x01, 0x01, 0x00, 0x03, 0x4E, 0x00, 0x07, 0xFF}));

    // A hex key in the grid opens the editor too; other keys do not.
    w.setCurrentRow(5);
    QTest::keyClick(w.grdData, Qt::Key_G);
    QVERIFY(!e.isVisible());
    QTest::keyClick(w.grdData, Qt::Key_7);
    QVERIFY(e.isVisible());
    QCOMPARE(e.EditMessage, 5);
}

void ExpertWindowTest::messageEditorFollowsItsMessage() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    for (int row = 1; row <= 4; ++row)
        bench.putRow(row, write("A0", QString("0%1").arg(row)));
    w.setCurrentRow(3);
    w.grdDataDblClick();
    TfrmEditor& e = *frmEditor;
    e.edtNotes->setText("edited");

    w.setCurrentRow(1);
    w.btnAddRowClick(); // message 3 becomes 4
    QCOMPARE(e.EditMessage, 4);
    w.setCurrentRow(2);
    w.btnDeleteRowClick(); // ... and 3 again
    QCOMPARE(e.EditMessage, 3);
    w.btnCompressClick();
    QCOMPARE(e.EditMessage, 3);
    QCOMPARE(e.windowTitle(), QString("Message Editor - Msg # 3"));
    e.close();
    QCOMPARE(bench.cell(Col::ColNotes, 3), QString("edited"));
    QCOMPARE(bench.data(3), QString("03"));

    // Its message removed: the edit is dropped.
    w.grdDataDblClick();
    e.edtNotes->setText("dropped");
    w.btnDeleteRowClick();
    QVERIFY(!e.isVisible());
    QCOMPARE(e.EditMessage, 0);
    for (int row = 1; row < w.RowCount(); ++row)
        QVERIFY(bench.cell(Col::ColNotes, row) != "dropped");

    // New drops it as well; the expert window takes its editors with it.
    w.setCurrentRow(1);
    w.grdDataDblClick();
    bench.dialogs.answers.push_back(QMessageBox::No);
    w.btnNewClick();
    QVERIFY(!e.isVisible());
    w.grdDataDblClick();
    w.edtSequenceDblClick();
    QVERIFY(frmEditor && frmSequenceEditor);
    bench.dialogs.answers.push_back(QMessageBox::No);
    w.mnuCloseClick();
    ExpertBench::settle();
    QVERIFY(!bench.window);
    QVERIFY(!frmEditor);
    QVERIFY(!frmSequenceEditor);
}

void ExpertWindowTest::sequenceEditorRules() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    setSequence(w, {"5", "", "0", "7"});
    QCOMPARE(w.edtSequence->text(), QString("05,07"));
    QCOMPARE(w.SequencerArray[1], 5);
    QCOMPARE(w.SequencerArray[2], 7);
    QVERIFY(!frmSequenceEditor->isVisible());

    // Reopened, it shows the entries from the first cell on.
    w.edtSequenceDblClick();
    QCOMPARE(frmSequenceEditor->grdSequencer->item(0, 1)->text(), QString("07"));
    QCOMPARE(frmSequenceEditor->grdSequencer->item(0, 3)->text(), QString());

    // 65 is refused with the message; the editor stays, nothing changes.
    frmSequenceEditor->grdSequencer->item(0, 2)->setText("65");
    frmSequenceEditor->btnClose->click();
    QCOMPARE(bench.dialogs.lastText(), QString("The maximum Msg #\ris 64 in the Sequencer"));
    QVERIFY(frmSequenceEditor->isVisible());
    QCOMPARE(w.edtSequence->text(), QString("05,07"));

    // Closed without OK it keeps its cells; an empty sequence shows them as they were.
    frmSequenceEditor->grdSequencer->item(0, 2)->setText("64");
    frmSequenceEditor->close();
    QCOMPARE(w.edtSequence->text(), QString("05,07"));
    w.edtSequence->clear();
    w.edtSequenceDblClick();
    QCOMPARE(frmSequenceEditor->grdSequencer->item(0, 2)->text(), QString("64"));
    frmSequenceEditor->btnClose->click();
    QCOMPARE(w.edtSequence->text(), QString("05,07,64"));

    // A double click on the sequence field opens it.
    frmSequenceEditor->hide();
    QTest::mouseDClick(w.edtSequence, Qt::LeftButton);
    QVERIFY(frmSequenceEditor->isVisible());
}

void ExpertWindowTest::pageFilesThroughTheWindow() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.txt");
    bench.putRow(1, write("A0", "00,01", "No", "5", "first"));
    bench.putRow(3, write("A0", "02"));
    w.setCurrentRow(4);
    w.CopyRow = {"", "", "", "", "", "notes alone"};
    w.btnPasteClick(); // the conversion error; the texts are in
    bench.putRow(5, read("A1", 2));
    setSequence(w, {"1", "5"});
    const TMessageTable frames = w.I2C_Message_Data;

    bench.dialogs.files.push_back({path});
    w.mnuSaveClick();
    QVERIFY(!w.ExpertModified);
    QCOMPARE(w.windowTitle(), QString("page.txt"));
    QCOMPARE(bench.dialogs.fileDialogs.back().filter,
             QString("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Expert Mode Data File\r\n"
                                        "A0,Write,No,5,00,01,Comments: first\r\n"
                                        "A0,Write,Yes,0,02\r\n"
                                        ",,,,,Comments: notes alone\r\n"
                                        "A1,Read,Yes,0,FF,FF\r\n"
                                        "Sequence:01,05\r\n"));
    file.close();

    // It reads back as written: row 2 was empty and is gone, the sequence stays as it was.
    w.btnNewClick(); // saved: nothing to ask
    QCOMPARE(w.windowTitle(), QString("I²C Expert Mode"));
    bench.dialogs.files.push_back({path});
    w.mnuOpenClick();
    QCOMPARE(bench.dialogs.fileDialogs.back().title, QString("Open data file"));
    QCOMPARE(w.RowCount(), 5);
    QCOMPARE(w.grid().texts(1), (TGridRecord{"A0", "Write", "00,01", "No", "5", "first"}));
    QCOMPARE(w.grid().texts(3), (TGridRecord{"", "", "", "", "", "notes alone"}));
    QCOMPARE(w.I2C_Message_Data[1], frames[1]);
    QCOMPARE(w.I2C_Message_Data[2], frames[3]);
    QCOMPARE(w.I2C_Message_Data[4], frames[5]);
    QCOMPARE(w.edtSequence->text(), QString("01,05"));
    QCOMPARE(w.SequencerArray[2], 5);

    // A refused file changes nothing: not the page, the caption or the unsaved state.
    const QString bad = dir.filePath("bad.txt");
    const auto refuse = [&](const QByteArray& bytes) {
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        w.ExpertModified = true;
        bench.dialogs.answers.push_back(QMessageBox::No);
        bench.dialogs.files.push_back({bad});
        w.mnuOpenClick();
        QCOMPARE(w.windowTitle(), QString("page.txt"));
        QVERIFY(w.ExpertModified);
        QCOMPARE(w.RowCount(), 5);
        QCOMPARE(w.I2C_Message_Data[1], frames[1]);
        QCOMPARE(w.edtSequence->text(), QString("01,05"));
    };
    bench.frame->ResetWarning();
    refuse("Expert Mode Data File \r\nA0,Write,Yes,0,01\r\n");
    QCOMPARE(bench.panel0(), ExpertBench::statusText(Status::InvalidTextFile));
    refuse("Expert Mode Data File\r\nA0,Write,Yes,0,01\r\nG0,Write,Yes,0,01\r\nSequence:02\r\n");
    QCOMPARE(bench.dialogs.lastText(),
             QString("bad.txt was not opened.\nLine 3: '$G0' is not a valid integer value"));
    refuse("Expert Mode Data File\r\nSequence:01,00\r\n");
    refuse("Expert Mode Data File\r\nA0,Write,Yes,0," + QByteArray("01,").repeated(130) + "\r\n");
}

void ExpertWindowTest::unsavedPageIsKeptUnlessSaved() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QTemporaryDir dir;
    bench.putRow(1, write("A0", "01"));
    QVERIFY(w.ExpertModified);

    // New: Cancel, or Yes with the save dialog cancelled, or a save that fails, keep the page.
    bench.dialogs.answers.push_back(QMessageBox::Cancel);
    w.btnNewClick();
    bench.dialogs.answers.push_back(QMessageBox::Yes);
    w.btnNewClick(); // no file chosen
    bench.dialogs.answers.push_back(QMessageBox::Yes);
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bench.dialogs.files.push_back({dir.filePath("file/page.txt")}); // below a file: cannot save
    w.btnNewClick();
    QCOMPARE(bench.dialogs.texts().size(), 4); // three questions and the failed save
    QVERIFY(bench.dialogs.lastText().startsWith("page.txt was not saved"));
    QCOMPARE(bench.data(1), QString("01"));
    QVERIFY(w.ExpertModified);

    // Close: the same.
    bench.dialogs.answers.push_back(QMessageBox::Yes);
    w.mnuCloseClick();
    ExpertBench::settle();
    QVERIFY(bench.window);
    bench.dialogs.answers.push_back(QMessageBox::Cancel);
    w.mnuCloseClick();
    ExpertBench::settle();
    QVERIFY(bench.window);

    // Open asks with Yes and No; Yes with the save cancelled opens nothing.
    bench.dialogs.answers.push_back(QMessageBox::Yes);
    const auto dialogsBefore = bench.dialogs.fileDialogs.size();
    w.mnuOpenClick();
    QCOMPARE(bench.dialogs.fileDialogs.size(), dialogsBefore + 1); // the save dialog alone
    QCOMPARE(bench.dialogs.messages.back().buttons, QMessageBox::Yes | QMessageBox::No);

    // Yes and a save that works: New clears the page, keeps the saved name and the sequence.
    setSequence(w, {"1"});
    bench.dialogs.answers.push_back(QMessageBox::Yes);
    bench.dialogs.files.push_back({dir.filePath("kept.txt")});
    w.btnNewClick();
    QVERIFY(QFile::exists(dir.filePath("kept.txt")));
    QCOMPARE(w.windowTitle(), QString("kept.txt"));
    QCOMPARE(w.RowCount(), 9);
    QCOMPARE(bench.data(1), QString());
    QCOMPARE(w.I2C_Message_Data[1], TI2CMessage{});
    QCOMPARE(w.edtSequence->text(), QString("01"));
    QVERIFY(!w.ExpertModified);
    // Without unsaved changes New restores the caption and asks nothing.
    const auto asked = bench.dialogs.messages.size();
    w.btnNewClick();
    QCOMPARE(w.windowTitle(), QString("I²C Expert Mode"));
    QCOMPARE(bench.dialogs.messages.size(), asked);
}

// A save that stops part-way (here a file size limit) says so and keeps both the old file and the
// unsaved state; a pipe, a device or an oversized file is refused unread and changes nothing.
void ExpertWindowTest::pageFilesThatCannotBeWrittenOrReadChangeNothing() {
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.txt");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("Expert Mode Data File\r\nA0,Write,Yes,0,01\r\n");
    }
    for (int row = 1; row <= 8; ++row)
        bench.putRow(row, write("A0", QStringList(129, "5A").join(','), "Yes", "0",
                                QString(255, QLatin1Char('n'))));
    QVERIFY(w.ExpertModified);
    const QString caption = w.windowTitle();
    bench.dialogs.files.push_back({path});
    {
        const FileSizeLimit limit(1024);
        QVERIFY(limit.active());
        w.mnuSaveClick();
    }
    QCOMPARE(bench.dialogs.lastText(), QString("page.txt was not saved: File too large"));
    QVERIFY(w.ExpertModified);
    QCOMPARE(w.windowTitle(), caption);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("Expert Mode Data File\r\nA0,Write,Yes,0,01\r\n"));

    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600) == 0);
    const QString notAFile = " was not opened: it is not a regular file (a folder, a device or a "
                             "pipe)";
    for (const auto& [file, text] : {std::pair{dir.filePath("pipe.txt"), "pipe.txt" + notAFile},
                                     std::pair{QString("/dev/zero"), "zero" + notAFile}}) {
        bench.dialogs.answers.push_back(QMessageBox::No); // unsaved changes: not saved
        bench.dialogs.files.push_back({file});
        w.mnuOpenClick();
        QCOMPARE(bench.dialogs.lastText(), text);
        QVERIFY(w.ExpertModified);
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(bench.data(1), QStringList(129, "5A").join(','));
    }
}

void ExpertWindowTest::windowOpensOnceAndLooksRight() {
    ExpertBench bench;
    TfrmMessage* first = bench.window;
    QCOMPARE(first->windowTitle(), QString("I²C Expert Mode"));
    QVERIFY(first->subWindow()->isMaximized());
    QCOMPARE(first->lblTriggerOut->text(), QString("GPIO ?"));
    QCOMPARE(first->lblTrigger->text(), QString("Input State unkown"));
    QCOMPARE(first->btnIgnore->text(), QString("Ignore Ack"));
    QCOMPARE(first->btnIgnore->toolTip(), QString("Ignore Acknowledge"));
    QCOMPARE(first->lblSending->text(), QString("Idle"));
    // The window has no activate handler: the status text stays when it is brought forward.
    bench.frame->ErrorMessage(2);
    QCOMPARE(launchExpertMode(*bench.frame), first);
    QCOMPARE(bench.frame->deviceWindowCount(), 1);
    QCOMPARE(bench.panel0(), ExpertBench::statusText(2));
    // Its File and Edit menus join the frame's menu bar.
    QVERIFY(first->mnuFile && first->mnuEdit);
    QCOMPARE(first->mergedMenus().size(), std::size_t(2));
}

QTEST_MAIN(ExpertWindowTest)
#include "expert_window_test.moc"
