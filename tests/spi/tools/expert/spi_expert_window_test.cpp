// The SPI expert window against the simulated adapter: exact frames, the send loops on virtual
// time, the trigger, row operations at their limits, the editors, page files and the questions
// about unsaved changes.

#include "SpiExpertBench.h"
#include "ui/blocks/TypingLimit.h"

#include "pages/SPIDataFile.h"
#include "tools/MessageEditor.h"
#include "tools/Sequence.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace pardune;

namespace {
// Expected bytes on the wire for one SPI exchange of `mosi`, built by Frame::spiExchange with the
// byte count, so the comparisons need not spell out each frame.
Bytes exchange(const Bytes& mosi) {
    return Frame::spiExchange(static_cast<std::uint16_t>(mosi.size()), mosi);
}

// Grid row 0 is the header row, so rows 1 to RowCount() - 1 are read. Message n has its MOSI row
// at 2n - 1 and its MISO row at 2n, and the list alternates their Data texts.
QStringList dataColumn(const TfrmMessage& window) {
    QStringList texts;
    for (int row = 1; row < window.RowCount(); ++row)
        texts << window.Cells(MessageGridModel::ColData, row);
    return texts;
}

// Lines are converted with toLatin1, so only Latin-1 text survives. The header line and the CR LF
// endings match the format SPIDataFile reads.
QByteArray pageFile(const QStringList& lines) {
    QByteArray bytes = "SPI Data File 2\r\n";
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Only the File and Edit menus are searched. A name found in neither ends the whole run through
// qFatal, so a renamed action shows up at once.
QAction* menuItem(TfrmMessage* window, const char* name) {
    for (QMenu* menu : {window->mnuFile, window->mnuEdit})
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                return action;
    qFatal("no menu item %s", name);
    return nullptr;
}

// A page of `messages` messages whose MOSI bytes are their numbers.
QByteArray numberedPage(int messages) {
    QStringList lines;
    for (int n = 1; n <= messages; ++n)
        lines << QStringLiteral("0,%1").arg(n, 2, 16, QLatin1Char('0')).toUpper()
              << QStringLiteral(",");
    return pageFile(lines);
}
} // namespace

class SpiExpertWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsFolder;

private slots:
    // Runs once: settings go to a temporary folder before the application is prepared, so no test
    // touches real settings.
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareParduneApplication(*qApp);
    }
    // Runs before every test: settings are cleared and the splash screen is turned off, so no
    // extra window opens before the frame.
    void init() {
        clearParduneSettings();
        QSettings(TfrmMain::Organisation, TfrmMain::Application).setValue("ShowSplash", false);
    }

    // A second menu trigger must reuse the window, leaving one MDI sub-window. A new page has 8
    // messages, which is 1 header row plus 2 × 8 = 17 rows. The message number stands only on the
    // MOSI row (Cells row 3 shows "2", row 4 nothing) and spans both rows.
    void opensOnceFromTheMenuWithANewPage() {
        SpiExpertBench bench;
        TfrmMessage* window = bench.window;
        QVERIFY(window);
        QVERIFY(window->subWindow()->isMaximized());
        QCOMPARE(window->windowTitle(), QStringLiteral("SPI Expert Mode"));
        bench.frame->mnuExpert->trigger();
        QCOMPARE(frmMessage.data(), window);
        QCOMPARE(bench.frame->mdiArea()->subWindowList().size(), 1);

        QCOMPARE(window->RowCount(), 17);
        QCOMPARE(window->grid().messageCount(), 8);
        for (int column = 0; column < MessageGridModel::ColumnCount; ++column)
            QCOMPARE(window->grdData->model()->headerData(column, Qt::Horizontal).toString(),
                     (QStringList{"Msg #", "I/O", "Data", "Delay", "Notes"}[column]));
        QCOMPARE(window->Cells(0, 3), QStringLiteral("2"));
        QCOMPARE(window->Cells(0, 4), QString());
        // View rows are one below the grid's Cells rows: view row 2 is Cells row 3, the MOSI row
        // of message 2.
        QCOMPARE(window->grdData->rowSpan(2, 0), 2);
        QCOMPARE(window->Cells(1, 3), QStringLiteral("MOSI"));
        QCOMPARE(window->Cells(1, 4), QStringLiteral("MISO"));
        QCOMPARE(window->grid().index(2, 1).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(0x80, 0x80, 0x00));
        // The sequence field is read-only here. It changes through setText in these tests or
        // through the sequence editor.
        QCOMPARE(window->edtSequence->text(), QStringLiteral("01,02,03,04,05,06,07,08,09,10"));
        QVERIFY(window->edtSequence->isReadOnly());
        QCOMPARE(window->edtRow->text(), QStringLiteral("Active Msg. = 1"));
        QCOMPARE(window->lblSending->text(), QStringLiteral("Idle"));
        QCOMPARE(window->lblTriggerOut->text(), QStringLiteral("GPIO4 ?"));
        QCOMPARE(window->lblTrigger->text(), QStringLiteral("Input State unkown"));
        QCOMPARE(window->RowPointer, 1u);
        QVERIFY(!window->ExpertModified);
        // The Data column takes what the other columns leave.
        const QTableView* grid = window->grdData;
        QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2) +
                     grid->columnWidth(3) + grid->columnWidth(4),
                 grid->viewport()->width());
    }

    // Pardune's windows leave panel 0 to the frame: neither activating nor closing the expert
    // window empties it.
    void closingLeavesTheStatusText() {
        SpiExpertBench bench;
        // ErrorMessage puts a status text in panel 0, so there is something a close could wipe.
        bench.frame->ErrorMessage(Status::Success);
        const QString shown = bench.frame->pnlStatusBar->panelText(0);
        QVERIFY(!shown.isEmpty());
        QPointer<TfrmMessage> window = bench.window;
        window->close();
        // The deferred deletion must run for the QPointer to become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
        QCOMPARE(bench.frame->pnlStatusBar->panelText(0), shown);
    }

    void sendMessageSendsTheStoredFrameAndShowsTheReply() {
        SpiExpertBench bench;
        bench.putMessage(1, "05,FF,FF");
        bench.chip.miso = {0x00, 0x00, 0x02};
        bench.frame->ErrorMessage(Status::InvalidTextFile);
        const QString before = bench.panel(0);
        // Row 2 is message 1's MISO row, and (2 + 1) / 2 = 1 picks message 1. The adapter gets the
        // stored record as it stands, the chip gets only the three data bytes, and its three
        // script bytes show as "00,00,02".
        bench.window->setCurrentRow(2); // the MISO row selects the same message
        bench.window->btnSendOne->click();
        QCOMPARE(bench.frames(), (std::vector<Bytes>{{0x01, 0x61, 0x00, 0x03, 0x05, 0xFF, 0xFF}}));
        QCOMPARE(bench.chip.transactions, (std::vector<Bytes>{{0x05, 0xFF, 0xFF}}));
        QCOMPARE(bench.data(2), QStringLiteral("00,00,02"));
        QCOMPARE(bench.panel(0), before); // no status
        // Send One never waits.
        QVERIFY(bench.waits.sleepsUs.empty());

        // 61 bytes: two packets, 65 bytes on the wire, 61 bytes back.
        bench.putMessage(2, QStringList(61, "A5").join(','));
        QCOMPARE(bench.window->I2C_Message_Data[2].PacketCount, 2);
        bench.window->btnSendOne->click();
        const std::vector<Bytes> sent = bench.frames();
        QCOMPARE(sent.size(), 1u);
        QCOMPARE(sent[0], exchange(Bytes(61, 0xA5)));
        QCOMPARE(sent[0].size(), 65u);
        QCOMPARE(bench.data(4), QStringList(61, "00").join(','));

        // An empty message sends nothing.
        bench.window->setCurrentRow(5);
        bench.window->btnSendOne->click();
        QVERIFY(bench.frames().empty());
    }

    // A reply shorter than the message: the result is 255, the MISO row keeps its text.
    void shortAndEmptyRepliesFail() {
        SpiExpertBench bench;
        bench.putMessage(1, "01,02");
        bench.window->grid().setCell(MessageGridModel::ColData, 2, "old");
        // Each injected fault hits only the next exchange, so every pass injects again, and the
        // last call, with no fault, succeeds. The MISO row keeps "old" after each failure and gets
        // the chip's "00,00" only on success.
        for (const Fault fault : {Fault::ShortIn, Fault::EmptyIn, Fault::ShortOut}) {
            bench.kit.injectFault(bench.adapter, fault);
            QCOMPARE(bench.window->ReceiveMessage(1), Status::HardwareNotDetected);
            QCOMPARE(bench.data(2), QStringLiteral("old"));
        }
        QCOMPARE(bench.window->ReceiveMessage(1), Status::Success);
        QCOMPARE(bench.data(2), QStringLiteral("00,00"));
    }

    void sendAllSendsEveryFilledMessageWithItsDelay() {
        SpiExpertBench bench;
        bench.putMessage(1, "01", "5");
        bench.putMessage(3, "03,33", "0");
        bench.putMessage(4, "04", "2");
        QStringList shown;
        bench.waits.onSleep = [&] { shown << bench.window->lblSending->text(); };
        // Messages 2 and 5 to 8 are empty and skipped. Delays are milliseconds slept after a
        // message: 5 gives 5000 µs, 2 gives 2000 µs and 0 gives no sleep at all. The caption "Sent
        // Msg # n" is already set during each sleep, and message 3's reply lands in its MISO row
        // 6.
        bench.window->btnSendAll->click();
        QCOMPARE(bench.frames(),
                 (std::vector<Bytes>{exchange({0x01}), exchange({0x03, 0x33}), exchange({0x04})}));
        QCOMPARE(bench.waits.sleepsUs, (std::vector<std::uint64_t>{5000, 2000}));
        QCOMPARE(shown, (QStringList{"Sent Msg # 1", "Sent Msg # 4"}));
        QCOMPARE(bench.window->lblSending->text(), QStringLiteral("Done"));
        QCOMPARE(bench.panel(0), SpiExpertBench::statusText(Status::Success));
        QCOMPARE(bench.data(6), QStringLiteral("00,00"));
    }

    void sendAllOnAnEmptyPageShowsDoneAndSuccess() {
        SpiExpertBench bench;
        // Even with nothing to send, the loop ends with "Done" and a success status.
        bench.window->btnSendAll->click();
        QVERIFY(bench.frames().empty());
        QCOMPARE(bench.window->lblSending->text(), QStringLiteral("Done"));
        QCOMPARE(bench.panel(0), SpiExpertBench::statusText(Status::Success));
    }

    void sendAllStopsAtAFailureOrADelayThatIsNoNumber() {
        SpiExpertBench bench;
        bench.putMessage(1, "01", "1");
        bench.putMessage(2, "02", "1");
        bench.putMessage(3, "03");
        // The fault is injected during message 1's sleep, so message 2's reply comes short. The
        // result is two frames, one sleep of 1000 µs, the failure's status, and the caption of the
        // last message that passed.
        bench.waits.onSleep = [&] { bench.kit.injectFault(bench.adapter, Fault::ShortIn); };
        bench.window->btnSendAll->click();
        QCOMPARE(bench.frames().size(), 2u);
        QCOMPARE(bench.panel(0), SpiExpertBench::statusText(Status::HardwareNotDetected));
        QCOMPARE(bench.window->lblSending->text(), QStringLiteral("Sent Msg # 1"));
        QCOMPARE(bench.waits.sleepsUs, (std::vector<std::uint64_t>{1000}));

        // Messages 1 and 2 go, the link's F0 before them (the short reply left the adapter out of
        // step), and Send All stops at the delay of message 3.
        bench.waits.onSleep = nullptr;
        // Row 3 is message 2's MOSI row, so this sets message 2's delay text to "x".
        bench.window->grid().setCell(MessageGridModel::ColDelay, 3, "x");
        bench.window->btnSendAll->click();
        QCOMPARE(bench.frames().size(), 3u);
        // The error box quotes the delay text as it stands, without the '$' that a Data text gets.
        QCOMPARE(bench.dialogs.lastText(), QStringLiteral("'x' is not a valid integer value"));
    }

    void sendSequenceFollowsTheEntries() {
        SpiExpertBench bench;
        bench.putMessage(1, "01", "0");
        bench.putMessage(3, "03", "7");
        // Entries 65 and 00 are outside 1 to 64 and are passed over with neither a frame nor a
        // caption. Entry 02 is an empty message, so it gets no frame but still gets its caption.
        bench.window->edtSequence->setText("03,02,65,00,01");
        QStringList shown;
        // The caption is read at each chip select, just before an exchange. It reads "Idle" before
        // message 3 and "Sending Msg # 2" before message 1, so each entry's caption is set after
        // its own exchange. Only message 3's delay of 7 ms is slept; message 1's delay of 0 is
        // not.
        bench.chip.onSelect = [&] { shown << bench.window->lblSending->text(); };
        bench.frame->ErrorMessage(Status::InvalidTextFile);
        const QString before = bench.panel(0);
        bench.window->btnSequence->click();
        QCOMPARE(bench.frames(), (std::vector<Bytes>{exchange({0x03}), exchange({0x01})}));
        QCOMPARE(bench.waits.sleepsUs, (std::vector<std::uint64_t>{7000}));
        // "Sending Msg # 2" also for the empty message; entries 65 and 00 are passed over.
        QCOMPARE(shown, (QStringList{"Idle", "Sending Msg # 2"}));
        QCOMPARE(bench.window->lblSending->text(), QStringLiteral("Sending Msg # 1"));
        // Send Sequence leaves panel 0 as it was.
        QCOMPARE(bench.panel(0), before);

        // An empty sequence does nothing; a failure stops without a status.
        bench.window->edtSequence->setText("");
        bench.window->btnSequence->click();
        QVERIFY(bench.frames().empty());
        bench.window->edtSequence->setText("01,03");
        // The fault hits the first entry, so the sequence stops after that one frame and message 3
        // is not sent.
        bench.kit.injectFault(bench.adapter, Fault::EmptyIn);
        bench.window->btnSequence->click();
        QCOMPARE(bench.frames().size(), 1u);
        QCOMPARE(bench.panel(0), before);
        // "0x" is no decimal entry, so the sequence stops with the conversion error box.
        bench.window->edtSequence->setText("0x");
        bench.window->btnSequence->click();
        QCOMPARE(bench.dialogs.lastText(), QStringLiteral("'0x' is not a valid integer value"));
    }

    // Each pass reads the sequence afresh; a click that arrives while the loop processes the
    // window events (once after each pass) ends it.
    void sendContinuouslyRunsPassesUntilClicked() {
        SpiExpertBench bench;
        bench.putMessage(1, "01");
        bench.putMessage(2, "02", "3");
        bench.window->edtSequence->setText("01");
        QStringList captions;
        // At the first select the sequence becomes "02,01", but the running pass has already read
        // "01". The second pass reads it afresh and sends 02 (with its 3 ms delay) and then 01. At
        // the third select a click is queued; it is delivered when the loop processes events after
        // that pass, so no third pass starts.
        bench.chip.onSelect = [&] {
            captions << bench.window->btnSendContinuous->text();
            if (bench.chip.transactions.size() == 1)
                bench.window->edtSequence->setText("02,01");
            if (bench.chip.transactions.size() == 3) // in the second pass
                QMetaObject::invokeMethod(bench.window->btnSendContinuous, "click",
                                          Qt::QueuedConnection);
        };
        bench.window->btnSendContinuous->click();
        QCOMPARE(bench.frames(),
                 (std::vector<Bytes>{exchange({0x01}), exchange({0x02}), exchange({0x01})}));
        // The button reads "Stop Sequencing" during each of the three exchanges.
        QCOMPARE(captions, QStringList(3, "Stop Sequencing"));
        QCOMPARE(bench.window->btnSendContinuous->text(), QStringLiteral("Send Continuously"));
        QCOMPARE(bench.waits.sleepsUs, (std::vector<std::uint64_t>{3000}));

        // A failure ends the loop at once.
        bench.chip.onSelect = nullptr;
        // The third argument keeps the fault on for every exchange until clearFaults, so only the
        // first exchange of the first pass goes out.
        bench.kit.injectFault(bench.adapter, Fault::ShortIn, true);
        bench.window->btnSendContinuous->click();
        bench.kit.clearFaults(bench.adapter);
        QCOMPARE(bench.frames().size(), 1u);
        QCOMPARE(bench.window->btnSendContinuous->text(), QStringLiteral("Send Continuously"));

        // An empty sequence: the loop only processes window events until it is clicked again.
        bench.window->edtSequence->setText("");
        // The queued click waits until the loop processes events. With nothing to send, that click
        // is the only thing that ends the loop.
        QMetaObject::invokeMethod(bench.window->btnSendContinuous, "click", Qt::QueuedConnection);
        bench.window->btnSendContinuous->click();
        QVERIFY(bench.frames().empty());
        QCOMPARE(bench.window->btnSendContinuous->text(), QStringLiteral("Send Continuously"));
    }

    // Closing the window while the loop runs (close box, File > Close, Close All) ends the loop
    // first; the window goes once it has ended.
    void closingTheWindowStopsSendContinuously() {
        // Each of the four routes closes the window while Send Continuously runs. The page is
        // marked unchanged first, so no question is asked.
        const std::function<void(TfrmMessage*)> closers[] = {
            [](TfrmMessage* w) { w->subWindow()->close(); },
            [](TfrmMessage* w) { w->mnuCloseClick(); },
            [](TfrmMessage* w) { w->mnuCloseAllClick(); },
            [](TfrmMessage* w) { w->mnuExitClick(); },
        };
        for (const auto& close : closers) {
            SpiExpertBench bench;
            bench.putMessage(1, "01");
            bench.window->ExpertModified = false;
            bench.window->edtSequence->setText("01");
            TfrmMessage* window = bench.window;
            bool asked = false;
            bench.chip.onSelect = [&] {
                // std::exchange flips `asked` on the first call, so only one close is queued. It
                // runs when the loop processes events after its first pass.
                if (!std::exchange(asked, true))
                    QMetaObject::invokeMethod(
                        window, [window, close] { close(window); }, Qt::QueuedConnection);
            };
            window->btnSendContinuous->click();
            // The window must outlive the loop: it is still there when click() returns and goes
            // only once the posted close and deletion run.
            QVERIFY(bench.window); // still there while the loop unwinds
            SpiExpertBench::settleClose();
            QVERIFY(!bench.window);
            QVERIFY(!frmMessage);
            // Only one frame goes out, because the close ended the loop before a second pass.
            QCOMPARE(bench.frames().size(), 1u);
            QVERIFY(bench.dialogs.messages.empty());
        }
    }

    void triggerOutputAndInput() {
        SpiExpertBench bench;
        bench.frame->ErrorMessage(Status::InvalidTextFile);
        const QString before = bench.panel(0);
        bench.window->btnTriggerHigh->click();
        QCOMPARE(bench.window->lblTriggerOut->text(), QStringLiteral("GPIO High"));
        QVERIFY(bench.firmware(bench.adapter).triggerOutput());
        bench.window->btnTriggerLow->click();
        QCOMPARE(bench.window->lblTriggerOut->text(), QStringLiteral("GPIO Low"));
        QVERIFY(!bench.firmware(bench.adapter).triggerOutput());
        // Both trigger frames are compared together after the two clicks, and the firmware's
        // output level follows each click.
        QCOMPARE(bench.frames(), (std::vector<Bytes>{{0x01, 0x87}, {0x01, 0x86}}));

        const struct {
            bool high;
            std::optional<Fault> fault;
            const char* text;
            QColor background;
        } cases[] = {
            {true, {}, "Input High", QColor(0x00, 0x80, 0x00)},
            {false, {}, "Input Low", QColor(0x00, 0x80, 0x00)},
            {true, Fault::EmptyIn, "Input Low", QColor(0xFF, 0xFF, 0x00)},
            {true, Fault::ShortOut, "Input Low", QColor(0xFF, 0xFF, 0x00)},
        };
        // Each case sets the simulated input, may inject a fault for the read, and checks the
        // caption and colours. A failed read shows "Input Low" on a background different from a
        // successful read's, and only successful reads have their text colour checked.
        for (const auto& c : cases) {
            bench.firmware(bench.adapter).setTriggerInput(c.high);
            if (c.fault)
                bench.kit.injectFault(bench.adapter, *c.fault);
            bench.window->btnRead->click();
            QCOMPARE(bench.window->lblTrigger->text(), QString::fromLatin1(c.text));
            QCOMPARE(bench.window->lblTrigger->palette().color(QPalette::Window), c.background);
            if (!c.fault)
                QCOMPARE(bench.window->lblTrigger->palette().color(QPalette::WindowText),
                         QColor(0xFF, 0xFF, 0xFF));
        }
        // frames() hands back what was sent since its last call, so the first frame here is that
        // of the first read.
        QCOMPARE(bench.frames().front(), (Bytes{0x01, 0x83}));
        // Neither the trigger buttons nor the reads touch panel 0.
        QCOMPARE(bench.panel(0), before);
    }

    void selectingAndOpeningTheEditors() {
        SpiExpertBench bench;
        TfrmMessage* window = bench.window;
        // Row 6 is message 3's MISO row, so (6 + 1) / 2 = 3 becomes RowPointer.
        window->setCurrentRow(6);
        QCOMPARE(window->RowPointer, 3u);
        QCOMPARE(window->edtRow->text(), QStringLiteral("Active Msg. = 3"));
        window->grdData->setFocus();
        // G neither opens the editor nor marks the page changed. C opens it and marks the page
        // changed.
        QTest::keyClick(window->grdData, Qt::Key_G);
        QVERIFY(!frmEditor);
        QVERIFY(!window->ExpertModified);
        QTest::keyClick(window->grdData, Qt::Key_C);
        QVERIFY(frmEditor && frmEditor->isVisible());
        QVERIFY(window->ExpertModified);
        QCOMPARE(frmEditor->windowTitle(), QStringLiteral("Message Editor - Msg # 3"));
        // Close hides the editor rather than deleting it, so frmEditor stays usable below.
        frmEditor->btnClose->click();
        QVERIFY(!frmEditor->isVisible());
        window->setCurrentRow(1);
        // View row 0 is Cells row 1, message 1's MOSI row. The click selects it before the double
        // click opens the editor there.
        const QModelIndex cell = window->grid().index(0, MessageGridModel::ColData);
        const QPoint at = window->grdData->visualRect(cell).center();
        QTest::mouseClick(window->grdData->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(window->grdData->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(frmEditor->windowTitle(), QStringLiteral("Message Editor - Msg # 1"));

        QTest::mouseDClick(window->edtSequence, Qt::LeftButton);
        QVERIFY(frmSequenceEditor && frmSequenceEditor->isVisible());
        QCOMPARE(frmSequenceEditor->windowTitle(), QStringLiteral("Sequence Editor"));
    }

    // The message editor: bytes from the stored frame, cells completed, frame rebuilt.
    void messageEditorEditsAMessage() {
        SpiExpertBench bench;
        // putMessage(2, ...) fills Cells row 3, and current row 4, its MISO row, opens the editor
        // on message 2. The editor takes its bytes from the stored record: three columns, with
        // column 3 hidden.
        bench.putMessage(2, "9F,00,00", "12", "id");
        bench.window->setCurrentRow(4);
        bench.window->grdDataDblClick();
        TfrmEditor* editor = frmEditor;
        QCOMPARE(editor->EditMessage, 2u);
        QCOMPARE(editor->spnBytes->value(), 3);
        QCOMPARE(editor->grdWrite->item(0, 1)->text(), QStringLiteral("00"));
        QVERIFY(editor->grdWrite->isColumnHidden(3));
        QCOMPARE(editor->edtDelay->value(), 12);
        QCOMPARE(editor->edtComments->text(), QStringLiteral("id"));
        // The byte count changes only through the spin buttons, because its text is read-only. The
        // delay stops at 60000.
        QVERIFY(editor->spnBytes->findChild<QLineEdit*>()->isReadOnly());
        QCOMPARE(editor->edtDelay->maximum(), 60000);

        // Typing a and leaving the cell gives 0A; keys other than hex digits are dropped.
        const auto typeInto = [editor](int column, std::initializer_list<Qt::Key> keys) {
            // Opens the cell for editing, types into its line editor, which takes two characters
            // at most, and then processes events so the edit ends.
            editor->grdWrite->setCurrentCell(0, column);
            editor->grdWrite->editItem(editor->grdWrite->item(0, column));
            auto* cell = qobject_cast<QLineEdit*>(editor->grdWrite->focusWidget());
            QVERIFY(cell);
            QCOMPARE(typingLimit(cell), 2);
            for (const Qt::Key key : keys)
                QTest::keyClick(cell, key);
            QCoreApplication::processEvents(); // Return ends the edit once control returns
        };
        // "a" is padded and upper-cased to "0A", "g" is no hex digit and is dropped, and Tab ends
        // the edit.
        typeInto(0, {Qt::Key_A, Qt::Key_G, Qt::Key_Tab});
        QCOMPARE(editor->grdWrite->item(0, 0)->text(), QStringLiteral("0A"));
        // An emptied cell: "FF" when its edit is ended with Return, "00" when the cursor leaves.
        typeInto(1, {Qt::Key_F, Qt::Key_Backspace, Qt::Key_Return});
        QCOMPARE(editor->grdWrite->item(0, 1)->text(), QStringLiteral("FF"));
        // Emptying the text directly and then moving the cursor away fills in "00".
        editor->grdWrite->item(0, 2)->setText("");
        editor->grdWrite->setCurrentCell(0, 2);
        editor->grdWrite->setCurrentCell(0, 1);
        QCOMPARE(editor->grdWrite->item(0, 2)->text(), QStringLiteral("00"));

        // Up to 61 bytes: the new columns show FF, the frame takes two packets.
        editor->spnBytes->setValue(61);
        QCOMPARE(editor->grdWrite->item(0, 60)->text(), QStringLiteral("FF"));
        editor->edtDelay->setValue(250);
        editor->edtComments->setText("read id");
        editor->btnClose->click();
        QVERIFY(!editor->isVisible());
        const TSPIMessage& message = bench.window->I2C_Message_Data[2];
        QCOMPARE(message.PacketCount, 2);
        QCOMPARE(message.Count, 61);
        QCOMPARE(message.Data[0], 0x0A);
        QCOMPARE(message.Data[1], 0xFF);
        QCOMPARE(message.Data[2], 0x00);
        QCOMPARE(bench.data(3), "0A,FF,00," + QStringList(58, "FF").join(','));
        QCOMPARE(bench.cell(MessageGridModel::ColDelay, 3), QStringLiteral("250"));
        QCOMPARE(bench.cell(MessageGridModel::ColNotes, 3), QStringLiteral("read id"));
        QCOMPARE(editor->EditData, bench.data(3));

        // A new message opens with one column FF and the spin buttons alone change its count.
        bench.window->setCurrentRow(9);
        bench.window->grdDataDblClick();
        QCOMPARE(editor->spnBytes->value(), 1);
        QCOMPARE(editor->grdWrite->item(0, 0)->text(), QStringLiteral("FF"));
        QCOMPARE(editor->edtDelay->value(), 0);
        editor->spnBytes->setValue(129);
        QCOMPARE(editor->spnBytes->value(), 129);
        editor->spnBytes->setValue(130);
        QCOMPARE(editor->spnBytes->value(), 129);
        editor->spnBytes->setValue(2);
        editor->close();
        QCOMPARE(bench.data(9), QStringLiteral("FF,FF"));
        QCOMPARE(bench.window->I2C_Message_Data[5].Count, 2);
    }

    // The editor stays on its message when rows move and drops its edit when the message goes.
    void messageEditorFollowsItsMessage() {
        SpiExpertBench bench;
        // Message 3's MOSI row is 5. The editor's message number follows Insert and Delete done on
        // other messages.
        bench.putMessage(3, "33");
        bench.window->setCurrentRow(5);
        bench.window->grdDataDblClick();
        TfrmEditor* editor = frmEditor;
        bench.window->setCurrentRow(1);
        // Insert adds an empty message after the active message 1, so message 3 moves to 4.
        bench.window->btnAddRowClick(); // a new message 2; ours becomes 4
        QCOMPARE(editor->EditMessage, 4u);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Message Editor - Msg # 4"));
        bench.window->setCurrentRow(3);
        // Row 3 is now the new empty message 2, and deleting it moves ours back to 3.
        bench.window->btnDeleteRowClick(); // ours becomes 3 again
        QCOMPARE(editor->EditMessage, 3u);
        editor->spnBytes->setValue(2);
        editor->close();
        // The editor writes to message 3 (row 5), and message 1 stays empty.
        QCOMPARE(bench.data(5), QStringLiteral("33,FF"));
        QCOMPARE(bench.data(1), QString());

        // Four ways to lose message 3: deleting it, Compact (its emptied cells make it drop), New,
        // and opening a 4-message page. ExpertModified is cleared before New and Open so that
        // neither asks about saving.
        const std::function<void(TfrmMessage*)> removals[] = {
            [](TfrmMessage* w) {
                w->setCurrentRow(5);
                w->btnDeleteRowClick();
            },
            [](TfrmMessage* w) { w->btnCompressClick(); },
            [](TfrmMessage* w) {
                w->ExpertModified = false; // the editor's opening set it
                w->btnNewClick();
            },
            [&bench](TfrmMessage* w) {
                w->ExpertModified = false;
                bench.open(bench.writeFile("page.txt", numberedPage(4)));
            },
        };
        for (const auto& remove : removals) {
            bench.window->ExpertModified = false;
            bench.window->btnNewClick();
            bench.putMessage(3, "33");
            bench.putMessage(4, "44");
            bench.window->setCurrentRow(5);
            bench.window->grdDataDblClick();
            // Emptying message 3's MOSI texts makes it an empty message for Compact, while message
            // 4 keeps its text.
            bench.window->grid().setCell(MessageGridModel::ColNotes, 5, QString());
            bench.window->grid().setCell(MessageGridModel::ColData, 5, QString());
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->EditMessage, 3u);
            remove(bench.window);
            // The editor hides and forgets its message, so closing it afterwards must leave the
            // grid as it was.
            QVERIFY(!editor->isVisible());
            QCOMPARE(editor->EditMessage, 0u);
            const QStringList before = dataColumn(*bench.window);
            editor->close();
            QCOMPARE(dataColumn(*bench.window), before);
        }
    }

    void editorsGoWithTheWindowWithoutWriting() {
        SpiExpertBench bench;
        bench.window->grdDataDblClick();
        bench.window->edtSequenceDblClick();
        QVERIFY(frmEditor && frmSequenceEditor);
        // Opening the editor marked the page changed, so closing the window asks. No lets it go,
        // and both editors are deleted with it.
        bench.dialogs.answers = {QMessageBox::No}; // the page the editor marked changed may go
        bench.window->subWindow()->close();
        SpiExpertBench::settleClose();
        QVERIFY(!bench.window);
        QVERIFY(!frmEditor);
        QVERIFY(!frmSequenceEditor);
    }

    void sequenceEditorBuildsTheSequence() {
        SpiExpertBench bench;
        bench.window->edtSequenceDblClick();
        TfrmSequenceEditor* editor = frmSequenceEditor;
        // There is one column per possible entry: the default sequence reaches column 9 with "10"
        // and leaves column 10 empty.
        QCOMPARE(editor->grdSequencer->columnCount(), 64);
        QCOMPARE(editor->grdSequencer->item(0, 9)->text(), QStringLiteral("10"));
        QCOMPARE(editor->grdSequencer->item(0, 10)->text(), QString());
        QVERIFY(editor->btnClose->isDefault());
        // Empty and blank-only cells, "0" and "00" are skipped, and the others are written as two
        // digits: "1" gives "01", "12" stays "12" and "007" gives "07", so the result is
        // "01,12,07".
        const QStringList cells{"1", "", "12", "0", "  ", "00", "007"};
        for (int i = 0; i < 64; ++i)
            editor->grdSequencer->item(0, i)->setText(cells.value(i));
        editor->btnClose->click();
        QCOMPARE(bench.window->edtSequence->text(), QStringLiteral("01,12,07"));
        QVERIFY(!editor->isVisible());

        bench.window->edtSequenceDblClick();
        QCOMPARE(editor->grdSequencer->item(0, 1)->text(), QStringLiteral("12"));
        // 65 is over the maximum, so the box is shown, the sequence text stays, and the editor
        // stays open for a correction.
        editor->grdSequencer->item(0, 3)->setText("65");
        editor->btnClose->click();
        QCOMPARE(bench.dialogs.lastText(),
                 QStringLiteral("The maximum Msg #\ris 64 in the Sequencer"));
        QCOMPARE(bench.window->edtSequence->text(), QStringLiteral("01,12,07"));
        QVERIFY(editor->isVisible());

        // Digits only.
        editor->grdSequencer->setFocus();
        editor->grdSequencer->setCurrentCell(0, 5);
        // Only digit keys are taken, so A leaves the cell empty.
        QTest::keyClick(editor->grdSequencer, Qt::Key_A);
        QCOMPARE(editor->grdSequencer->item(0, 5)->text(), QString());
    }

    void insertAndDeleteAtTheirLimits() {
        SpiExpertBench bench;
        bench.open(bench.writeFile("three.txt", numberedPage(3)));
        QCOMPARE(bench.window->grid().messageCount(), 3);
        // "MISO3" marks message 3's MISO row, so it can be followed through the Insert.
        bench.window->grid().setCell(MessageGridModel::ColData, 6, "MISO3");
        bench.window->setCurrentRow(3);
        // Row 3 is message 2. Insert adds an empty message 3 after it and moves message 3, with
        // its MISO text, number and row span, to message 4.
        bench.window->btnAddRowClick();
        QVERIFY(bench.window->ExpertModified);
        QCOMPARE(dataColumn(*bench.window),
                 (QStringList{"01", "", "02", "", "", "", "03", "MISO3"}));
        QCOMPARE(bench.window->I2C_Message_Data[3], TSPIMessage{});
        QCOMPARE(bench.window->I2C_Message_Data[4].Data[0], 0x03);
        QCOMPARE(bench.window->Cells(0, 7), QStringLiteral("4"));
        QCOMPARE(bench.window->grdData->rowSpan(6, 0), 2);

        // Deleting the last message makes the one before it the current one.
        bench.window->setCurrentRow(8);
        bench.window->btnDeleteRowClick();
        QCOMPARE(bench.window->grid().messageCount(), 3);
        QCOMPARE(bench.window->RowPointer, 3u);
        QCOMPARE(bench.window->currentRow(), 5);
        QCOMPARE(bench.window->I2C_Message_Data[4], TSPIMessage{});
        bench.window->setCurrentRow(1);
        // Deleting message 1 shifts the rest up, so "02" becomes message 1.
        bench.window->btnDeleteRowClick();
        QCOMPARE(dataColumn(*bench.window), (QStringList{"02", "", "", ""}));
        QCOMPARE(bench.window->I2C_Message_Data[1].Data[0], 0x02);
        bench.window->btnDeleteRowClick();
        bench.window->ExpertModified = false;
        bench.window->btnDeleteRowClick(); // one message is left
        // The deletes leave one empty message, and Compact keeps it: 1 header row + 2 = 3 rows.
        bench.window->btnCompressClick();
        QCOMPARE(bench.window->RowCount(), 3);

        // 64 messages: Insert does nothing.
        bench.window->ExpertModified = false;
        // 64 messages give 1 + 128 = 129 rows. Insert on a full page changes nothing, not even the
        // changed flag.
        bench.open(bench.writeFile("full.txt", numberedPage(64)));
        QCOMPARE(bench.window->RowCount(), 129);
        bench.window->setCurrentRow(39);
        bench.window->btnAddRowClick();
        QCOMPARE(bench.window->RowCount(), 129);
        QVERIFY(!bench.window->ExpertModified);

        // New keeps the active message 20, beyond the new page: Insert and Delete do nothing.
        bench.window->btnNewClick();
        QCOMPARE(bench.window->RowCount(), 17);
        QCOMPARE(bench.window->RowPointer, 20u);
        bench.window->btnAddRowClick();
        bench.window->btnDeleteRowClick();
        QCOMPARE(bench.window->RowCount(), 17);
        QVERIFY(!bench.window->ExpertModified);
        // Open does not reset it either.
        bench.open(bench.writeFile("three.txt", numberedPage(3)));
        QCOMPARE(bench.window->RowPointer, 20u);
        bench.window->btnDeleteRowClick();
        QCOMPARE(bench.window->grid().messageCount(), 3);
    }

    void clearCopyPasteAndCompact() {
        SpiExpertBench bench;
        bench.putMessage(1, "01", "1", "one");
        bench.putMessage(3, "03", "3", "three");
        // Message 5 has notes only. Message 1's MISO row gets all three texts, and message 3's
        // MISO row gets "CC".
        bench.putMessage(5, "", "", "notes only");
        bench.window->grid().setTexts(2, {"AA", "9", "miso note"});
        bench.window->grid().setCell(MessageGridModel::ColData, 6, "CC");

        bench.window->ExpertModified = false;
        bench.window->setCurrentRow(5);
        // Copying marks the page changed, although it leaves the grid as it was.
        bench.window->btnCopyClick();
        QVERIFY(bench.window->ExpertModified);
        QCOMPARE(bench.window->CopyRow, (TGridRecord{"03", "3", "three"}));
        // Pasting on a MISO row fills its message's MOSI row 15 and builds record 8.
        bench.window->setCurrentRow(16); // the MISO row of message 8
        bench.window->btnPasteClick();
        QCOMPARE(bench.window->grid().texts(15), (TGridRecord{"03", "3", "three"}));
        QCOMPARE(bench.window->I2C_Message_Data[8].Count, 1);

        // Clear MISO empties every MISO row whole, delay and notes included, and leaves the MOSI
        // rows alone.
        bench.window->btnClearMISOClick();
        QCOMPARE(bench.window->grid().texts(2), TGridRecord{});
        QCOMPARE(bench.data(6), QString());
        QCOMPARE(bench.data(1), QStringLiteral("01"));

        bench.window->ExpertModified = false;
        bench.window->setCurrentRow(15);
        // Clearing message 8 empties its texts and record without marking the page changed.
        bench.window->mnuClearClick();
        QCOMPARE(bench.window->grid().texts(15), TGridRecord{});
        QCOMPARE(bench.window->I2C_Message_Data[8], TSPIMessage{});
        QVERIFY(!bench.window->ExpertModified);

        // Compact keeps the messages with any text and makes message 1 the active one.
        bench.window->setCurrentRow(9);
        // Messages 1, 3 and 5 have text (message 5 has notes only), so they stay and are
        // renumbered 1 to 3; the cleared message 8 goes. Record 3 has Count 0, because message 5
        // has no Data.
        bench.window->btnCompressClick();
        QVERIFY(bench.window->ExpertModified);
        QCOMPARE(bench.window->grid().messageCount(), 3);
        QCOMPARE(dataColumn(*bench.window), (QStringList{"01", "", "03", "", "", ""}));
        QCOMPARE(bench.cell(MessageGridModel::ColNotes, 5), QStringLiteral("notes only"));
        QCOMPARE(bench.window->I2C_Message_Data[2].Data[0], 0x03);
        QCOMPARE(bench.window->I2C_Message_Data[3].Count, 0);
        QCOMPARE(bench.window->RowPointer, 1u);
        QCOMPARE(bench.window->currentRow(), 1);
    }

    // Ctrl+Ins, Ctrl+Del, Shift+Del, Ctrl+C and Ctrl+V reach the row operations.
    void shortCutsReachTheRowOperations() {
        SpiExpertBench bench;
        // The frame must be the active window for the shortcuts to reach the grid.
        bench.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(bench.frame));
        bench.putMessage(1, "01", "1", "one");
        bench.window->grdData->setFocus();
        bench.window->setCurrentRow(1);
        QTest::keyClick(bench.window->grdData, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(bench.window->CopyRow.DataString, QStringLiteral("01"));
        // Ctrl+Ins inserts a message (8 becomes 9), Shift+Del clears the current message, and
        // Ctrl+Del deletes it.
        QTest::keyClick(bench.window->grdData, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(bench.window->grid().messageCount(), 9);
        bench.window->setCurrentRow(3);
        QTest::keyClick(bench.window->grdData, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(bench.data(3), QStringLiteral("01"));
        QTest::keyClick(bench.window->grdData, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(bench.data(3), QString());
        QTest::keyClick(bench.window->grdData, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(bench.window->grid().messageCount(), 8);
    }

    // Every tool button and menu item reaches its handler.
    void toolButtonsAndMenuItemsReachTheirHandlers() {
        SpiExpertBench bench;
        TfrmMessage* window = bench.window;
        // Finds a tool button by name and ends the run when there is none. Below, name[0] == 'b'
        // picks the tool button and anything else the menu item, so each operation is driven both
        // ways.
        const auto button = [window](const char* name) {
            auto* found = window->findChild<QToolButton*>(QLatin1String(name));
            if (!found)
                qFatal("no tool button %s", name);
            return found;
        };
        const auto item = [window](const char* name) { return menuItem(window, name); };
        QCOMPARE(window->mergedMenus().size(), std::size_t(2));
        QStringList fileItems;
        for (QAction* action : window->mnuFile->actions())
            fileItems << action->text();
        QCOMPARE(fileItems,
                 (QStringList{"New", "Open", "Save As..", "Close", "Close All", "Exit"}));
        QCOMPARE(button("btnNew")->toolTip(), QStringLiteral("Open blank page"));
        QCOMPARE(window->btnRead->toolTip(), QStringLiteral("Read Input Pin"));

        bench.putMessage(1, "01", "1", "one");
        window->setCurrentRow(1);
        // Insert on message 1 adds one message each time. Delete at row 3 removes the message
        // there.
        for (const char* name : {"btnAddRow", "mnuInsertRow"}) {
            const int before = window->grid().messageCount();
            name[0] == 'b' ? button(name)->click() : item(name)->trigger();
            QCOMPARE(window->grid().messageCount(), before + 1);
        }
        for (const char* name : {"btnDeleteRow", "mnuDeleteRow"}) {
            const int before = window->grid().messageCount();
            window->setCurrentRow(3);
            name[0] == 'b' ? button(name)->click() : item(name)->trigger();
            QCOMPARE(window->grid().messageCount(), before - 1);
        }
        for (const char* copy : {"btnCopy", "mnuCopyRow"}) {
            window->setCurrentRow(1);
            copy[0] == 'b' ? button(copy)->click() : item(copy)->trigger();
            QCOMPARE(window->CopyRow.DataString, QStringLiteral("01"));
            window->CopyRow = {};
        }
        for (const char* paste : {"btnPaste", "mnuPasteRow"}) {
            // Each path pastes a different text, which shows which of the two did the paste.
            window->CopyRow = {paste[0] == 'b' ? "0B" : "0C", "", ""};
            window->setCurrentRow(3);
            paste[0] == 'b' ? button(paste)->click() : item(paste)->trigger();
            QCOMPARE(bench.data(3), window->CopyRow.DataString);
        }
        for (const char* clear : {"btnClearRow", "mnuClear"}) {
            window->setCurrentRow(3);
            clear[0] == 'b' ? button(clear)->click() : item(clear)->trigger();
            QCOMPARE(bench.data(3), QString());
        }
        for (const char* clear : {"btnClearMISO", "mnuClearMISO"}) {
            window->grid().setCell(MessageGridModel::ColData, 2, "AA");
            clear[0] == 'b' ? button(clear)->click() : item(clear)->trigger();
            QCOMPARE(bench.data(2), QString());
        }
        // By now only message 1 holds text, so Compact after an Insert leaves one message.
        for (const char* compact : {"btnCompress", "mnuCompactRows"}) {
            window->btnAddRowClick();
            compact[0] == 'b' ? button(compact)->click() : item(compact)->trigger();
            QCOMPARE(window->grid().messageCount(), 1);
        }
        window->btnSendAll->click();
        QCOMPARE(bench.panel(0), SpiExpertBench::statusText(Status::Success));
        QCOMPARE(bench.panel(0), html("clGreen", "Transmission successful"));

        // Each save takes its file from the queued dialog answer. A save clears the changed flag,
        // so the New and Open below ask nothing.
        for (const char* save : {"btnSave", "mnuSave"}) {
            const QString file = bench.path(QString::fromLatin1(save) + ".txt");
            bench.dialogs.files.push_back({file, 1});
            save[0] == 'b' ? button(save)->click() : item(save)->trigger();
            QVERIFY(QFile::exists(file));
        }
        // One message was left before; the menu item keeps it, while the button resets the page to
        // 8 messages.
        item("mnuNew")->trigger(); // the menu item has no handler of its own
        QCOMPARE(window->grid().messageCount(), 1);
        button("btnNew")->click();
        QCOMPARE(window->grid().messageCount(), 8);
        // Each Open loads the one-message page saved by the button, and the window takes the file
        // name as its title.
        for (const char* open : {"btnOpen", "mnuOpen"}) {
            window->btnNewClick();
            bench.dialogs.files.push_back({bench.path("btnSave.txt"), 1});
            open[0] == 'b' ? button(open)->click() : item(open)->trigger();
            QCOMPARE(window->grid().messageCount(), 1);
            QCOMPARE(window->windowTitle(), QStringLiteral("btnSave.txt"));
        }
        QVERIFY(bench.dialogs.messages.empty());
        button("btnClose")->click();
        SpiExpertBench::settleClose();
        QVERIFY(!bench.window);
        for (const char* close : {"mnuClose", "mnuCloseAll", "mnuExit"}) {
            SpiExpertBench again;
            menuItem(again.window, close)->trigger();
            SpiExpertBench::settleClose();
            QVERIFY(!again.window);
        }
    }

    // New with unsaved changes: the answer and the save's result decide.
    void newAsksAboutUnsavedChanges() {
        // Each case gives whether the page is changed, the queued answer to "Save changes?", how
        // the save dialog goes, whether New resets the page, and the title afterwards.
        enum class Save { None, Cancelled, Failed, Saved };
        const struct {
            bool modified;
            QMessageBox::StandardButton answer;
            Save save;
            bool reset;
            const char* caption;
        } cases[] = {
            {false, QMessageBox::NoButton, Save::None, true, "SPI Expert Mode"},
            {true, QMessageBox::Cancel, Save::None, false, "old.txt"},
            {true, QMessageBox::No, Save::None, true, "old.txt"},
            {true, QMessageBox::Yes, Save::Cancelled, false, "old.txt"},
            {true, QMessageBox::Yes, Save::Failed, false, "old.txt"},
            {true, QMessageBox::Yes, Save::Saved, true, "saved.txt"},
        };
        for (const auto& c : cases) {
            SpiExpertBench bench;
            bench.window->setCaption("old.txt");
            bench.putMessage(1, "01");
            bench.window->edtSequence->setText("01");
            bench.window->ExpertModified = c.modified;
            if (c.answer != QMessageBox::NoButton)
                bench.dialogs.answers.push_back(c.answer);
            // Cancelled has no queued file, so its dialog is cancelled. Failed names a file in a
            // folder that does not exist.
            if (c.save == Save::Saved)
                bench.dialogs.files.push_back({bench.path("saved.txt"), 1});
            if (c.save == Save::Failed)
                bench.dialogs.files.push_back({bench.path("no/such/folder/x.txt"), 1});
            bench.window->btnNewClick();
            // The question is asked only for a changed page.
            QCOMPARE(bench.dialogs.messages.empty(), !c.modified);
            if (c.modified)
                QCOMPARE(bench.dialogs.messages.front().text, QStringLiteral("Save changes?"));
            // A reset page has an empty message 1, an empty record and is unchanged. Otherwise the
            // page, the record and the changed flag stay.
            QCOMPARE(bench.data(1).isEmpty(), c.reset);
            QCOMPARE(bench.window->I2C_Message_Data[1].Count == 0, c.reset);
            QCOMPARE(bench.window->ExpertModified, !c.reset);
            // The title goes back to "SPI Expert Mode" only when New runs without a question.
            // After No it keeps "old.txt", and after a save it is the saved file's name.
            QCOMPARE(bench.window->windowTitle(), QString::fromLatin1(c.caption));
            // New keeps the sequence text in every case.
            QCOMPARE(bench.window->edtSequence->text(), QStringLiteral("01"));
            if (c.reset) {
                QCOMPARE(bench.window->RowCount(), 17);
                // A reset page has no records left to send.
                bench.window->btnSendAll->click();
                QVERIFY(bench.frames().empty());
            }
            // Message 1 has an empty delay, so its saved line starts with the comma: ",01".
            if (c.save == Save::Saved)
                QVERIFY(SpiExpertBench::contents(bench.path("saved.txt"))
                            .startsWith("SPI Data File 2\r\n,01\r\n"));
        }
    }

    void closeAsksAboutUnsavedChanges() {
        enum class Save { None, Cancelled, Saved };
        const struct {
            bool modified;
            QMessageBox::StandardButton answer;
            Save save;
            bool closed;
        } cases[] = {
            {false, QMessageBox::NoButton, Save::None, true},
            {true, QMessageBox::Cancel, Save::None, false},
            {true, QMessageBox::No, Save::None, true},
            {true, QMessageBox::Yes, Save::Cancelled, false},
            {true, QMessageBox::Yes, Save::Saved, true},
        };
        // Each case gives whether the page is changed, the queued answer, whether the save goes
        // ahead, and whether the window must be gone afterwards.
        for (const auto& c : cases) {
            SpiExpertBench bench;
            bench.window->ExpertModified = c.modified;
            if (c.answer != QMessageBox::NoButton)
                bench.dialogs.answers.push_back(c.answer);
            if (c.save == Save::Saved)
                bench.dialogs.files.push_back({bench.path("saved.txt"), 1});
            bench.window->mnuCloseClick();
            SpiExpertBench::settleClose();
            // The window goes when the page is unchanged, after No, or after a save. Cancel or a
            // cancelled save keeps it.
            QCOMPARE(bench.window.isNull(), c.closed);
            QCOMPARE(bench.dialogs.messages.size(), c.modified ? 1u : 0u);
            QCOMPARE(QFile::exists(bench.path("saved.txt")), c.save == Save::Saved);
        }
        // The close box, Close All and Exit ask as File > Close does: Cancel keeps the window and
        // its work, No lets it go.
        const std::pair<const char*, std::function<void(TfrmMessage*)>> closers[] = {
            {"close box", [](TfrmMessage* w) { w->subWindow()->close(); }},
            {"Close All", [](TfrmMessage* w) { w->mnuCloseAllClick(); }},
            {"Exit", [](TfrmMessage* w) { w->mnuExitClick(); }},
        };
        // Cancel first keeps the window and its changed flag, and No then lets it close. Both
        // questions have the same text.
        for (const auto& [name, close] : closers) {
            SpiExpertBench bench;
            bench.window->ExpertModified = true;
            bench.dialogs.answers = {QMessageBox::Cancel};
            close(bench.window);
            SpiExpertBench::settleClose();
            QVERIFY2(bench.window && bench.window->ExpertModified, name);
            bench.dialogs.answers = {QMessageBox::No};
            close(bench.window);
            SpiExpertBench::settleClose();
            QVERIFY2(!bench.window, name);
            QCOMPARE(bench.dialogs.texts(), QStringList({"Save changes?", "Save changes?"}));
        }
    }

    void saveAndOpenAPage() {
        SpiExpertBench bench;
        bench.open(bench.writeFile(
            "example.txt", pageFile({"5,9F,00,00,Comments: id", ",00,EF,40", "Sequence:01"})));
        QCOMPARE(bench.window->windowTitle(), QStringLiteral("example.txt"));
        const FileDialogSpec& request = bench.dialogs.fileDialogs.back();
        QCOMPARE(request.title, QStringLiteral("Open data file"));
        QCOMPARE(request.filter, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        QCOMPARE(request.defaultExt, QStringLiteral("txt"));
        // The file holds one message, so the grid has 1 + 2 = 3 rows, and message 1 has 3 bytes.
        QCOMPARE(bench.window->RowCount(), 3);
        QCOMPARE(bench.window->grid().texts(1), (TGridRecord{"9F,00,00", "5", "id"}));
        QCOMPARE(bench.data(2), QStringLiteral("00,EF,40"));
        QCOMPARE(bench.window->edtSequence->text(), QStringLiteral("01"));
        QCOMPARE(bench.window->I2C_Message_Data[1].Count, 3);
        QVERIFY(!bench.window->ExpertModified);
        // Send Sequence sends message 1. The chip's script is empty, so its reply 00,00,00
        // replaces "00,EF,40" in the MISO row, and that is what the save below writes.
        bench.window->btnSequence->click();
        QCOMPARE(bench.frames(), (std::vector<Bytes>{exchange({0x9F, 0x00, 0x00})}));

        bench.window->grid().setCell(MessageGridModel::ColNotes, 1, "http://x");
        bench.window->ExpertModified = true;
        bench.dialogs.files.push_back({bench.path("again.txt"), 1});
        // The save dialog's filter differs in case from the open dialog's and asks before
        // overwriting. The save clears the changed flag and gives the window the new file's name.
        bench.window->mnuSaveClick();
        const FileDialogSpec& save = bench.dialogs.fileDialogs.back();
        QCOMPARE(save.filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
        QVERIFY(save.overwritePrompt);
        QCOMPARE(save.defaultExt, QStringLiteral("txt"));
        QVERIFY(!bench.window->ExpertModified);
        QCOMPARE(bench.window->windowTitle(), QStringLiteral("again.txt"));
        QCOMPARE(SpiExpertBench::contents(bench.path("again.txt")),
                 QByteArray("SPI Data File 2\r\n5,9F,00,00,Comments: http://x\r\n,00,00,00\r\n"
                            "Sequence:01\r\n"));
        // Reopening the saved file reads back the note with "//" and keeps one message.
        bench.window->btnNewClick();
        bench.open(bench.path("again.txt"));
        QCOMPARE(bench.window->grid().texts(1), (TGridRecord{"9F,00,00", "5", "http://x"}));
        QCOMPARE(bench.data(2), QStringLiteral("00,00,00"));
        QCOMPARE(bench.window->RowCount(), 3);

        // A cancelled save dialog writes nothing.
        bench.window->ExpertModified = true;
        bench.window->mnuSaveClick();
        QVERIFY(bench.window->ExpertModified);
        bench.window->ExpertModified = false;
    }

    // A note is one line of the page: a line break pasted into the editor's note becomes a
    // blank, and the page saved and opened again sends what it sent before and no MISO row.
    void notesKeepToOneLine() {
        SpiExpertBench bench;
        bench.putMessage(1, "9F,00,00");
        bench.putMessage(2, "05");
        bench.window->setCurrentRow(1);
        bench.window->grdDataDblClick();
        TfrmEditor* editor = frmEditor;
        editor->edtComments->clear();
        // insert stands for a paste into the note: CR LF and LF each become one blank, giving
        // "read the id ".
        editor->edtComments->insert(QStringLiteral("read\r\nthe id\n"));
        QCOMPARE(editor->edtComments->text(), QStringLiteral("read the id "));
        editor->close();
        QCOMPARE(bench.cell(MessageGridModel::ColNotes, 1), QStringLiteral("read the id "));
        // A note set by other means is written on its row all the same.
        bench.window->grid().setCell(MessageGridModel::ColNotes, 3, "status\rregister");
        bench.window->ExpertModified = true;
        bench.dialogs.files.push_back({bench.path("notes.txt"), 1});
        bench.window->mnuSaveClick();
        const QByteArray file = SpiExpertBench::contents(bench.path("notes.txt"));
        // The file has one line per grid row (16 for 8 messages) plus the header and sequence
        // lines, 18 in all, each ended by CR LF. Equal CR and LF counts show that no CR was left
        // inside a note.
        QCOMPARE(file.count('\n'), bench.window->RowCount() - 1 + 2);
        QCOMPARE(file.count('\r'), file.count('\n'));
        bench.window->btnNewClick();
        bench.open(bench.path("notes.txt"));
        // Message 1 gets delay "0" from the editor, whose delay started at 0.
        QCOMPARE(bench.window->grid().texts(1), (TGridRecord{"9F,00,00", "0", "read the id "}));
        QCOMPARE(bench.window->grid().texts(3), (TGridRecord{"05", "", "status register"}));
        // Drops what was recorded so far, so the comparison sees only the frames of Send All.
        bench.frames();
        bench.window->btnSendAllClick();
        // Only the two messages with Data are sent, so no MISO row became a message.
        QCOMPARE(bench.frames(),
                 (std::vector<Bytes>{exchange({0x9F, 0x00, 0x00}), exchange({0x05})}));
    }

    void openRefusesWhatIsNoPage() {
        SpiExpertBench bench;
        bench.putMessage(1, "01");
        // The page is marked unchanged so that Open asks nothing; `before` is what a refused file
        // must leave.
        bench.window->ExpertModified = false;
        bench.window->edtSequence->setText("01");
        const QStringList before = dataColumn(*bench.window);

        // A wrong header shows the InvalidTextFile status and keeps the grid, but the title still
        // becomes the file name and the page stays unchanged.
        bench.open(bench.writeFile("old.txt", "SPI Data File 1\r\n5,9F\r\n,\r\n"));
        QCOMPARE(bench.panel(0), SpiExpertBench::statusText(Status::InvalidTextFile));
        QCOMPARE(bench.panel(0), html("clRed", "Invalid Text File"));
        QCOMPARE(dataColumn(*bench.window), before);
        QCOMPARE(bench.window->windowTitle(), QStringLiteral("old.txt"));
        QVERIFY(!bench.window->ExpertModified);

        bench.window->setCaption("kept");
        // ResetWarning clears the earlier status, so the next status is shown afresh.
        bench.frame->ResetWarning();
        // 65 messages are one more than a page takes, so the file is refused with the same status
        // and the grid kept; this time the title stays.
        bench.open(bench.writeFile("big.txt", numberedPage(65)));
        QCOMPARE(bench.panel(0), SpiExpertBench::statusText(Status::InvalidTextFile));
        QCOMPARE(dataColumn(*bench.window), before);
        QCOMPARE(bench.window->windowTitle(), QStringLiteral("kept"));

        // A conversion error: its error box, and the lines before stay.
        bench.open(bench.writeFile("bad.txt", pageFile({"1,01", ",", "2,0G", ","})));
        QCOMPARE(bench.dialogs.lastText(), QStringLiteral("'$0G' is not a valid integer value"));
        QCOMPARE(dataColumn(*bench.window), (QStringList{"01", ""}));
        QCOMPARE(bench.window->windowTitle(), QStringLiteral("bad.txt"));
        QCOMPARE(bench.window->edtSequence->text(), QStringLiteral("01"));

        // Cancelling the dialog changes nothing.
        bench.window->ExpertModified = false;
        // No file is queued, so the open dialog is cancelled.
        bench.window->mnuOpenClick();
        QCOMPARE(dataColumn(*bench.window), (QStringList{"01", ""}));
    }

    // Open with unsaved changes asks Yes or No; a save that does not happen stops the Open.
    void openAsksAboutUnsavedChanges() {
        const QByteArray page = pageFile({"0,42", ","});
        for (const bool saved : {false, true}) {
            SpiExpertBench bench;
            const QString file = bench.writeFile("page.txt", page);
            bench.window->ExpertModified = true;
            bench.dialogs.answers.push_back(QMessageBox::Yes);
            // The first queued file answers the save dialog, where an empty path cancels it; the
            // second answers the open dialog.
            bench.dialogs.files.push_back({saved ? bench.path("saved.txt") : QString(), 1});
            bench.dialogs.files.push_back({file, 1});
            bench.window->mnuOpenClick();
            // The question offers Yes and No only, with no Cancel.
            QCOMPARE(bench.dialogs.messages.front().buttons, QMessageBox::Yes | QMessageBox::No);
            // When the save is cancelled, the Open stops: message 1 stays empty and the page stays
            // changed. A save lets it load "42".
            QCOMPARE(bench.data(1), saved ? QStringLiteral("42") : QString());
            QCOMPARE(bench.window->ExpertModified, !saved);
        }
        SpiExpertBench bench;
        bench.window->ExpertModified = true;
        // No skips the save and loads the page, which is then unchanged.
        bench.dialogs.answers.push_back(QMessageBox::No);
        bench.open(bench.writeFile("page.txt", page));
        QCOMPARE(bench.data(1), QStringLiteral("42"));
        QVERIFY(!bench.window->ExpertModified);
    }
};

QTEST_MAIN(SpiExpertWindowTest)
#include "spi_expert_window_test.moc"
